// Reading FEN text as the position commands do: text the reader cannot be
// trusted with and positions the engine cannot play are refused; what the
// pieces do not support (an en-passant square no pawn can use, a castling
// right without its king or rook) is dropped.
#include <gtest/gtest.h>

#include <string>

#include "export/fen.h"
#include "interface/position_check.h"
#include "support.h"

TEST(InterfacePositionCheck, ReadingFenText)
{
  struct {
    const char *fen;
    const char *fault;    // null: set up
    const char *written;  // the FEN written back after setting up, "\n" dropped
  } cases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr,
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", nullptr, "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
    {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", nullptr, "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1"},  // the side to move may be in check
    {"4k3/8/8/8/8/8/8/4K3 w", nullptr, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    // En-passant squares: kept where a pawn can take, dropped otherwise
    // (wrong rank, the square or the pawn's origin occupied, no pawn to
    // take or none to take with).
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", nullptr, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"},
    {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", nullptr, "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1"},
    {"4k3/8/8/8/4p3/8/3P4/4K3 w - e3 0 1", nullptr, "4k3/8/8/8/4p3/8/3P4/4K3 w - - 0 1"},
    {"4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", nullptr, "4k3/8/8/3pP3/8/8/8/4K3 b - - 0 1"},
    {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", nullptr, "4k3/8/3n4/3pP3/8/8/8/4K3 w - - 0 1"},
    {"4k3/3n4/8/3pP3/8/8/8/4K3 w - d6 0 1", nullptr, "4k3/3n4/8/3pP3/8/8/8/4K3 w - - 0 1"},
    {"4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1", nullptr, "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1"},
    {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", nullptr, "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1"},
    {"4k3/8/8/8/8/8/8/4K3 w KQkq e3 0 1", nullptr, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    // Castling rights stand only with their king and rook at home.
    {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", nullptr, "r3k2r/8/8/8/8/8/8/R4K1R w kq - 0 1"},
    {"1r2k2r/8/8/8/8/8/8/R3K2N w KQkq - 0 1", nullptr, "1r2k2r/8/8/8/8/8/8/R3K2N w Qk - 0 1"},
    // Blanks around the fields; a tab only after the last one.
    {"4k3/8/8/8/8/8/8/4K3  w  -  -  0  1", nullptr, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1\t", nullptr, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    {"4k3/8/8/8/8/8/8/4K3 b - - bm Kd2; id \"a\tb\";", nullptr, "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
    // Malformed text.
    {"4k3/8/8/8/8/8/8/4K3\tb\t-\t-\t0\t1", "a tab between the fields (they are separated by blanks)", nullptr},
    {"4k3/8/8/8/8/8/8/4K3 w - -\t0 1", "a tab between the fields (they are separated by blanks)", nullptr},
    {"4k4/8/8/8/8/8/8/4K3 w - - 0 1", "a rank of more than eight squares", nullptr},
    {"4k3/9/8/8/8/8/8/4K3 w - - 0 1", "a rank of more than eight squares", nullptr},
    {"4k3/8/8/8/8/8/7/4K3 w - - 0 1", "a rank of fewer than eight squares", nullptr},
    {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "a rank of fewer than eight squares", nullptr},
    {"4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", "more than eight ranks", nullptr},
    {"4k3/8/8/8/8/8/4K3 w - - 0 1", "fewer than eight ranks", nullptr},
    {"", "fewer than eight ranks", nullptr},
    {"garbage", "fewer than eight ranks", nullptr},
    // Positions the engine cannot play.
    {"8/8/8/8/8/8/8/4K3 w - - 0 1", "Black has no king", nullptr},
    {"8/8/8/8/8/8/8/8 w - - 0 1", "White has no king", nullptr},
    {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "White has more than one king", nullptr},
    {"3kk3/8/8/8/8/8/8/4K3 w - - 0 1", "Black has more than one king", nullptr},
    {"4k3/8/8/8/8/8/4r3/4K3 b - - 0 1", "the side not to move is in check", nullptr},
    {"3Pk3/8/8/8/8/8/8/4K3 w - - 0 1", "pawns on the first or eighth rank", nullptr},
    {"4k3/8/8/8/8/8/8/4K2p b - - 0 1", "pawns on the first or eighth rank", nullptr},
    {"4k3/8/8/QQQQQQQQ/QQQQQQQQ/8/8/3K4 w - - 0 1", "White has more than 16 men", nullptr},
    {"4k3/pppppppp/pppppppp/8/8/8/8/4K3 w - - 0 1", "Black has more than 16 men", nullptr},
  };
  for (const auto &c : cases) {
    const char *fault = find_fen_position_fault(c.fen);
    if (c.fault) {
      EXPECT_STREQ(fault, c.fault) << c.fen;
    } else {
      EXPECT_EQ(fault, nullptr) << c.fen << ": " << fault;
      EXPECT_EQ(make_fen_string(game_from_fen(c.fen).get(), nullptr), std::string(c.written) + "\n") << c.fen;
    }
  }
}
