// Positions the engine refuses to play.
#include <gtest/gtest.h>

#include "interface/position_check.h"
#include "vesk.h"

namespace {

struct InterfacePositionCheck : testing::Test {
  static void SetUpTestSuite() { initialise_vesk(); }
};

}  // namespace

TEST_F(InterfacePositionCheck, FaultsOfFenPositions)
{
  struct {
    const char *fen;
    const char *fault;  // null: playable
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},
      {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", nullptr},
      {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", nullptr},  // the side to move may be in check
      {"4k3/8/8/8/8/8/8/4K3 w KQkq e3 0 1", nullptr},  // odd fields, still playable
      {"", "White has no king"},
      {"8/8/8/8/8/8/8/4K3 w - - 0 1", "Black has no king"},
      {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "White has more than one king"},
      {"3kk3/8/8/8/8/8/8/4K3 w - - 0 1", "Black has more than one king"},
      {"4k3/8/8/8/8/8/4r3/4K3 b - - 0 1", "the side not to move is in check"},
      {"3Pk3/8/8/8/8/8/8/4K3 w - - 0 1", "pawns on the first or eighth rank"},
      {"4k3/8/8/8/8/8/8/4K2p b - - 0 1", "pawns on the first or eighth rank"},
      {"4k3/8/8/QQQQQQQQ/QQQQQQQQ/8/8/3K4 w - - 0 1", "White has more than 16 men"},
      {"4k3/pppppppp/pppppppp/8/8/8/8/4K3 w - - 0 1", "Black has more than 16 men"},
  };
  for (const auto &c : cases) {
    const char *fault = find_fen_position_fault(c.fen);
    if (c.fault)
      EXPECT_STREQ(fault, c.fault) << c.fen;
    else
      EXPECT_EQ(fault, nullptr) << c.fen << ": " << fault;
  }
}
