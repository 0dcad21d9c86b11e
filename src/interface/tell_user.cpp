/*
 * Formats messages and puts the dialect's lead before them, as one output line each.
 */
#include "interface/tell_user.h"

#include <cstdarg>
#include <cstdio>

#include "interface/log.h"

void tell_user(const loop_state_t *loop, const char *format, ...)
{
  char text[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  const bool xboard = loop->interface_seen && !prompt;
  // UCI is tested first because handle_uci also sets interface_seen and clears prompt, which makes
  // xboard true as well.
  const char *lead = loop->uci_mode ? "info string " : xboard ? "telluser " : "";
  log_xboard_output("%s%s\n", lead, text);
}

void report_command_error(const loop_state_t *loop, const char *reason, const char *line)
{
  log_xboard_output("%sError (%s): %s\n", loop->uci_mode ? "info string " : "", reason, line);
}
