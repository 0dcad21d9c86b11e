// Searches the sixteen benchmark positions to a fixed depth, each from an
// empty table and without randomness, and prints per position the nodes
// and the time, then the totals. Usage: bench-search_speed-VARIANT [depth]
#include <cstdio>
#include <cstdlib>

#include "computer/computer.h"
#include "game.h"
#include "import/fen.h"
#include "interface/benchmark_positions.h"
#include "timer/timer.h"
#include "vesk.h"


int main(int argc, char **argv)
{
  const int depth = argc > 1 ? std::atoi(argv[1]) : 10;
  initialise_vesk();
  uint64_t total = 0;
  const uint64_t t0 = get_timer();
  int row = 0;
  for (const char *fen : benchtests) {
    gamestate_t *game = create_game();
    start_new_game(game);
    game->random_ok = false;
    game->output_iteration = game->uci_output = game->xboard_output = nullptr;
    setup_fen_position(game, fen);
    const uint64_t t = get_timer();
    computer_play(game, depth);
    const uint64_t us = get_timer() - t;
    const uint64_t nodes = game->moves_searched;
    total += nodes;
    std::printf("%2d %12llu nodes %9.3f s  %s\n", row++, static_cast<unsigned long long>(nodes), us / 1e6, fen);
    end_game(game);
  }
  const uint64_t us = get_timer() - t0;
  std::printf("%llu nodes searched\n", static_cast<unsigned long long>(total));
  std::printf("Elapsed time %llu ms\n", static_cast<unsigned long long>(us / 1000));
  std::printf("%g nodes / s\n", 1000000.0 * static_cast<double>(total) / static_cast<double>(us));
  return 0;
}
