// Perft speed: nodes per second of perft (pseudo-legal generation with the
// post-move legality test) and lperft (legal generation, counting the last
// ply) on a position. Usage: bench-perft_speed-VARIANT perft|lperft DEPTH FEN
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game.h"
#include "import/fen.h"
#include "rules/perft.h"
#include "timer/timer.h"
#include "vesk.h"

int main(int argc, char **argv)
{
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s perft|lperft DEPTH FEN\n", argv[0]);
    return 1;
  }
  bool legal = std::strcmp(argv[1], "lperft") == 0;
  int depth = std::atoi(argv[2]);
  initialise_vesk();
  gamestate_t *game = load_fen_position(argv[3]);
  uint64_t start = get_timer();
  uint64_t nodes = legal ? legal_perft(game, depth, 0) : perft(game, depth, 0);
  uint64_t elapsed = get_timer() - start;
  if (elapsed == 0) elapsed = 1;
  std::printf("%s %llu nodes %.3f s %.1f Mnps\n", argv[1], static_cast<unsigned long long>(nodes), elapsed / 1e6,
              static_cast<double>(nodes) / elapsed);
  end_game(game);
  return 0;
}
