// Single-threaded placeholder until the parallel search lands: no helper
// threads exist, so nothing ever splits and nothing needs stopping.
#include "smp/smp.h"

#include <unistd.h>

void init_threads(int) {}
void kill_threads() {}
void wake_all_threads() {}
void sleep_all_threads() {}
void share_static_psq(const combined_psq_t &) {}
void copy_game_history(const gamestate_t *) {}
void split(gamestate_t *, movelist_t *, int, int *, int *, int, int, int *, move_t *) {}
bool thread_should_stop(int) { return false; }
int get_number_of_threads() { return 0; }
int get_number_of_cores()
{
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}
