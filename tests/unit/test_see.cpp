// Static exchange evaluation on small positions, one per rule of the
// exchange: early return for cheap-takes-dear, full sequences, x-rays
// behind the first attacker, the king that may not recapture into a
// defended square, and en passant.
#include <gtest/gtest.h>

#include "evaluate.h"
#include "test_search_helpers.h"

using namespace search_test;

namespace {

struct see_case {
  const char *name;
  const char *fen;
  const char *move;
  int expected;
};

const see_case see_cases[] = {
  // A pawn taking a knight is scored at once, defended or not.
  {"pawn takes undefended knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "exd5", 325 - 50},
  {"pawn takes defended knight", "4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "exd5", 325 - 50},
  {"rook takes queen", "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "Rxd5", 975 - 275},
  {"knight takes bishop defended by a pawn", "4k3/8/2p5/3b4/8/4N3/8/4K3 w - - 0 1", "Nxd5", 0},
  {"knight takes undefended bishop", "4k3/8/8/3b4/8/4N3/8/4K3 w - - 0 1", "Nxd5", 325},
  {"queen takes pawn defended by a pawn", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "Qxd5", 100 - 975},
  // The second rook stands behind the first: only the recomputation after
  // the first rook has left finds it.
  {"rook takes rook with a rook behind", "3r3k/3r4/8/8/8/8/3R4/3R3K w - - 0 1", "Rxd7", 550},
  {"rook takes rook without support", "3r3k/3r4/8/8/8/8/3R4/7K w - - 0 1", "Rxd7", 0},
  {"quiet knight move onto a pawn-guarded square", "4k3/8/2p5/8/8/4N3/8/4K3 w - - 0 1", "Nd5", -325},
  {"quiet move to a safe square", "4k3/8/8/8/8/4N3/8/4K3 w - - 0 1", "Nd5", 0},
  // The king cannot take back while the rook still attacks the square.
  {"king may not recapture into a defended square", "6k1/5p2/8/8/8/5Q2/8/5RK1 w - - 0 1", "Qxf7", 100},
  {"king recaptures an undefended attacker", "6k1/5p2/8/8/8/5Q2/8/6K1 w - - 0 1", "Qxf7", 100 - 975},
  // En passant frees the captured pawn's square, opening the file for the
  // rook behind.
  {"en passant opens the file behind the captured pawn", "k2r4/8/8/3pP3/8/8/8/K2R4 w - d6 0 1", "exd6", 100},
  {"promotion is valued as a pawn move", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8=Q", 0},
  {"promotion onto a guarded square", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8=Q", -100},
};

// How a failure and the test list show a case (rather than its bytes).
void PrintTo(const see_case &c, std::ostream *os) { *os << c.move << " in " << c.fen; }

class SeeTest : public ::testing::TestWithParam<see_case> {};

TEST_P(SeeTest, ExchangeValue)
{
  const see_case &c = GetParam();
  game_ptr game = new_game(c.fen);
  move_t move = find_move(game.get(), c.move);
  ASSERT_NE(move, 0u);
  EXPECT_EQ(static_exchange_evaluation(game->board, move), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SeeTest, ::testing::ValuesIn(see_cases), [](const auto &info) {
  std::string name = info.param.name;
  for (char &ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

}  // namespace
