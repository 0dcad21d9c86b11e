// The move-generator self-test: the perft counts of fixed positions (en
// passant, castling, promotions, checks and pins, each for both colours)
// against their known totals.
#include "interface/movegen_test.h"

#include <cstdio>

#include "import/fen.h"
#include "rules/perft.h"

namespace {

// One row of the self-test: a position, how deep to count from it, and the total the count must
// give.
struct position_signature_t {
  const char *fen;
  // In plies, and chosen row by row: 3 to 8, the deeper ones mostly where few pieces keep the tree
  // small.
  int depth;
  // Must match exactly; a difference of one node fails the test.
  uint64_t nodes;
};

// The first 32 rows come in pairs, the same position with board and colours swapped, so both rows
// of a pair carry the same depth and total; a change to one must be made to the other. The null
// position at the end stops the loop.
const position_signature_t perftests[] = {
  {"3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 6, 1134888},
  {"8/8/8/8/k1p4R/8/3P4/3K4 w - - 0 1", 6, 1134888},
  {"8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 6, 1015133},
  {"8/b2p2k1/8/2P5/8/4K3/8/8 b - - 0 1", 6, 1015133},
  {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 6, 1440467},
  {"8/5k2/8/2Pp4/2B5/1K6/8/8 w - d6 0 1", 6, 1440467},
  {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", 6, 661072},
  {"4k2r/8/8/8/8/8/8/5K2 b k - 0 1", 6, 661072},
  {"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 6, 803711},
  {"r3k3/8/8/8/8/8/8/3K4 b q - 0 1", 6, 803711},
  {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4, 1274206},
  {"r3k2r/7b/8/8/8/8/1B4BQ/R3K2R b KQkq - 0 1", 4, 1274206},
  {"r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 4, 1720476},
  {"r3k2r/8/5Q2/8/8/3q4/8/R3K2R w KQkq - 0 1", 4, 1720476},
  {"2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 6, 3821001},
  {"3K4/8/8/8/8/8/4p3/2k2R2 b - - 0 1", 6, 3821001},
  {"8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 5, 1004658},
  {"5K2/8/1Q6/2N5/8/1p2k3/8/8 w - - 0 1", 5, 1004658},
  {"4k3/1P6/8/8/8/8/K7/8 w - - 0 1", 6, 217342},
  {"8/k7/8/8/8/8/1p6/4K3 b - - 0 1", 6, 217342},
  {"8/P1k5/K7/8/8/8/8/8 w - - 0 1", 6, 92683},
  {"8/8/8/8/8/k7/p1K5/8 b - - 0 1", 6, 92683},
  {"K1k5/8/P7/8/8/8/8/8 w - - 0 1", 6, 2217},
  {"8/8/8/8/8/p7/8/k1K5 b - - 0 1", 6, 2217},
  {"8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 7, 567584},
  {"8/8/8/8/1k6/8/K1p5/8 b - - 0 1", 7, 567584},
  {"8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4, 23527},
  {"8/5k2/8/5N2/5Q2/2K5/8/8 w - - 0 1", 4, 23527},
  {"1k6/1b6/8/8/7R/8/8/4K2R b K - 0 1", 5, 1063513},
  {"4k2r/8/8/7r/8/8/1B6/1K6 w k - 0 1", 5, 1063513},
  {"1k6/8/8/8/R7/1n6/8/R3K3 b Q - 0 1", 5, 346695},
  {"r3k3/8/1N6/r7/8/8/8/1K6 w q - 0 1", 5, 346695},
  {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603},
  {"rnbqkb1r/pp1p1ppp/2p5/4P3/2B5/8/PPP1NnPP/RNBQK2R w KQkq - 0 6", 3, 53392},
  {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 7, 178633661},
  {"8/5p2/8/2k3P1/p3K3/8/1P6/8 b - -", 8, 64451405},
  {"r3k2r/pb3p2/5npp/n2p4/1p1PPB2/6P1/P2N1PBP/R3K2R w KQkq -", 5, 29179893},
  {nullptr, 0, 0},
};

}  // namespace

// Either generator path, picked by the flag, is held to the same totals. The first mismatch or an
// interruption ends the run with false.
bool test_movegen(bool legal, bool (*check_keyboard)(gamestate_t *game))
{
  // The flag is shared with the searches; left set from an earlier one, it would make the first
  // row count as aborted.
  abort_search = false;
  for (int row = 0; perftests[row].fen; row++) {
    gamestate_t *game = create_game();
    start_new_game(game);
    setup_fen_position(game, perftests[row].fen);
    game->check_keyboard = check_keyboard;
    printf(".");
    fflush(stdout);
    uint64_t nodes = legal ? legal_perft(game, perftests[row].depth, 0) : perft(game, perftests[row].depth, 0);
    // Asked before the totals are compared, since an interrupted count is incomplete and would
    // look like a generator error.
    if (abort_search) {
      // Rows count from 0, so the index equals the rows already passed: stopped in the third row,
      // it prints 2.
      printf("\n*** Aborted: %d positions passed\n", row);
      end_game(game);
      return false;
    }
    if (nodes != perftests[row].nodes) {
      // Here the same index names the failing row itself, again from 0.
      printf("\n*** Failed at position %d (%s):\n", row, perftests[row].fen);
      printf("    Expected %llu nodes, got %llu nodes\n", static_cast<unsigned long long>(perftests[row].nodes),
             static_cast<unsigned long long>(nodes));
      end_game(game);
      return false;
    }
    end_game(game);
  }
  printf("\nOk.\n");
  return true;
}
