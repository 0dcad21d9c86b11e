// The parallel search against the single-thread search: for each position,
// a search to a fixed depth with one thread and then with each requested
// thread count, every search from an empty table and without randomness.
// Prints per position and thread count the time-to-depth speed-up and the
// node-count ratio, then their geometric means over the positions.
//
// Usage: bench-smp_speed-VARIANT [depth [threads ...]]   (default 12 2 4 8)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "computer/computer.h"
#include "game.h"
#include "smp/smp.h"
#include "timer/timer.h"
#include "vesk.h"

namespace {

// The parallel-search test position and middlegames of the benchmark.
const char *const positions[] = {
    "r2qkbnr/ppp2p1p/2n5/3P4/2BP1pb1/2N2p2/PPPQ2PP/R1B2RK1/ b - - 2 9",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    "rq3rk1/ppp2ppp/1bnpb3/3N2B1/3NP3/7P/PPPQ1PP1/2KR3R w - - 7 14",
    "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15",
    "r1bq1r1k/b1p1npp1/p2p3p/1p6/3PP3/1B2NN2/PP3PPP/R2Q1RK1 w - - 1 16",
};

struct result_t {
  uint64_t nodes;
  uint64_t microseconds;
};

result_t search(const char *fen, int depth)
{
  gamestate_t *game = create_game();
  start_new_game(game);
  game->random_ok = false;
  game->output_iteration = game->uci_output = game->xboard_output = nullptr;
  setup_fen_position(game, fen);
  const uint64_t start = get_timer();
  computer_play(game, depth);
  const result_t result = {game->moves_searched, get_timer() - start};
  end_game(game);
  return result;
}

}  // namespace

int main(int argc, char **argv)
{
  const int depth = argc > 1 ? std::atoi(argv[1]) : 12;
  std::vector<int> counts;
  for (int n = 2; n < argc; n++) counts.push_back(std::atoi(argv[n]));
  if (counts.empty()) counts = {2, 4, 8};
  initialise_vesk();

  std::vector<double> log_speed_up(counts.size()), log_nodes(counts.size());
  int row = 0;
  for (const char *fen : positions) {
    init_threads(1);
    const result_t single = search(fen, depth);
    std::printf("%d: %s\n   1 thread:  %11llu nodes %8.3f s\n", row++, fen,
                static_cast<unsigned long long>(single.nodes), single.microseconds / 1e6);
    for (size_t c = 0; c < counts.size(); c++) {
      init_threads(counts[c]);
      const result_t multi = search(fen, depth);
      const double speed_up = double(single.microseconds) / double(multi.microseconds);
      const double nodes = double(multi.nodes) / double(single.nodes);
      log_speed_up[c] += std::log(speed_up);
      log_nodes[c] += std::log(nodes);
      std::printf("  %2d threads: %11llu nodes %8.3f s   speed-up %5.2f   nodes %5.2f\n", counts[c],
                  static_cast<unsigned long long>(multi.nodes), multi.microseconds / 1e6, speed_up, nodes);
    }
    std::fflush(stdout);
  }
  init_threads(1);

  std::printf("depth %d, geometric means over %d positions:\n", depth, row);
  for (size_t c = 0; c < counts.size(); c++)
    std::printf("  %2d threads: speed-up %5.2f   nodes %5.2f\n", counts[c], std::exp(log_speed_up[c] / row),
                std::exp(log_nodes[c] / row));
  return 0;
}
