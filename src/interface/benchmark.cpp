/*
 * Runs one search to the given depth per benchmark position, each in its own game created and
 * ended inside the loop, adding up nodes until a search is aborted.
 */
#include "interface/benchmark.h"

#include <cstdio>

#include "computer/computer.h"
#include "import/fen.h"
#include "interface/benchmark_positions.h"
#include "timer/timer.h"

benchmark_result_t run_benchmark(int depth, bool (*check_keyboard)(gamestate_t *))
{
  benchmark_result_t result = {0, 0, false};
  uint64_t start = get_timer();
  for (const char *fen : benchtests) {
    gamestate_t *game = create_game();
    start_new_game(game);
    game->random_ok = false;
    game->check_keyboard = check_keyboard;
    setup_fen_position(game, fen);
    game->output_iteration = game->uci_output = game->xboard_output = nullptr;
    std::printf(".");
    std::fflush(stdout);
    computer_play(game, depth);
    uint64_t nodes = game->moves_searched;
    end_game(game);
    if (abort_search) {
      result.aborted = true;
      break;
    }
    result.nodes += nodes;
  }
  uint64_t end = get_timer();
  // A timer that has not advanced gives 1, and the test keeps the unsigned difference from
  // wrapping.
  result.microseconds = end > start ? end - start : 1;
  return result;
}
