#include "misc/keypressed.h"

#include <poll.h>
#include <unistd.h>

bool keyboard_input_waiting()
{
  pollfd fd = {STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR));
}
