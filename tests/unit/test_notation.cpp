// Moves as text: writing both forms and reading every accepted form.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "export/fen.h"
#include "inline/game.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "support.h"

namespace {

// With a null buffer move_string supplies the storage itself. The text is copied into the returned
// string, so a later call cannot change it.
std::string long_form(move_t move) { return move_string(move, nullptr); }

// The short form depends on the other legal moves, so they are generated first: an origin file or
// rank is added where another listed move would otherwise read the same.
std::string san(const gamestate_t *game, move_t move)
{
  movelist_t ml;
  generate_legal_moves(&ml, game->board, game->side_to_move);
  char buffer[16];
  return short_move_string(move, &ml, buffer);
}

TEST(Notation, Writers)
{
  auto game = game_from_fen("r3k2r/1P6/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1");
  EXPECT_EQ(long_form(move_string_to_move(game.get(), "e1g1")), "O-O");
  EXPECT_EQ(long_form(move_string_to_move(game.get(), "e1c1")), "O-O-O");
  // Zero stands for no move and is written as three dots, not as an empty text.
  EXPECT_EQ(long_form(0), "...");
  move_t ep = move_string_to_move(game.get(), "e5d6");
  EXPECT_EQ(long_form(ep), "e5xd6ep");
  EXPECT_EQ(san(game.get(), ep), "exd6ep");
  move_t promotion = move_string_to_move(game.get(), "b7a8r");
  EXPECT_EQ(long_form(promotion), "b7xa8R");
  EXPECT_EQ(san(game.get(), promotion), "bxa8R");
  EXPECT_EQ(san(game.get(), move_string_to_move(game.get(), "b7b8q")), "b8Q");
  EXPECT_EQ(long_form(move_string_to_move(game.get(), "Ra1-a7")), "Ra1-a7");
}

TEST(Notation, Disambiguation)
{
  // Both knights reach d2 from different files, so the file letter settles it. Only the one on f3
  // reaches e5, so Ne5 needs no addition.
  auto knights = game_from_fen("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
  EXPECT_EQ(san(knights.get(), move_string_to_move(knights.get(), "b1d2")), "Nbd2");
  EXPECT_EQ(san(knights.get(), move_string_to_move(knights.get(), "f3d2")), "Nfd2");
  EXPECT_EQ(san(knights.get(), move_string_to_move(knights.get(), "f3e5")), "Ne5");
  // The rooks share the e-file, so a file letter would not tell them apart and the rank digit is
  // written instead.
  auto rooks = game_from_fen("4k3/8/8/8/8/4R3/8/K3R3 w - - 0 1");
  EXPECT_EQ(san(rooks.get(), move_string_to_move(rooks.get(), "e1e2")), "R1e2");
  EXPECT_EQ(san(rooks.get(), move_string_to_move(rooks.get(), "e3e2")), "R3e2");
  char buffer[16];
  // Without a move list there is nothing to compare with, so the origin is left out even though
  // both rooks reach e2.
  EXPECT_STREQ(short_move_string(move_string_to_move(rooks.get(), "e1e2"), nullptr, buffer), "Re2");
  // Neither the file nor the rank tells the queen on a1 from the others.
  auto queens = game_from_fen("4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1");
  // The queen on a1 shares its file with a3 and its rank with c1, so it needs both characters. The
  // one on a3 is alone on its rank and the one on c1 alone on its file, so a single character does
  // for each.
  EXPECT_EQ(san(queens.get(), move_string_to_move(queens.get(), "a1b2")), "Qa1b2");
  EXPECT_EQ(san(queens.get(), move_string_to_move(queens.get(), "a3b2")), "Q3b2");
  EXPECT_EQ(san(queens.get(), move_string_to_move(queens.get(), "c1b2")), "Qcb2");
}

// Each text names exactly the move it describes, or none: never another
// move, and never one of several that fit.
TEST(Notation, Reading)
{
  const char *const start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  // e7 can move to e8 or take on d8.
  const char *const promotion = "3n3k/4P3/8/8/8/8/8/4K3 w - - 0 1";
  const char *const castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  // The board is the same as in castling and only the rights differ, so O-O is refused here for
  // the missing right and not because of the squares.
  const char *const long_castling_only = "r3k2r/8/8/8/8/8/8/R3K2R w Q - 0 1";
  // Both knights stand on the first rank, so N1d2 stays ambiguous while Nbd2 does not.
  const char *const knights = "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1";  // both reach d2
  // Both rooks stand on the e-file, so Ree2 stays ambiguous while R1e2 does not.
  const char *const rooks = "4k3/8/8/8/8/4R3/8/K3R3 w - - 0 1";    // both reach e2
  const char *const en_passant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
  // The pawn on b2 and the bishop on d2 can both take on c3, so the case of the first letter
  // decides: bxc3 is the pawn, Bxc3 the bishop.
  const char *const captures = "4k3/8/8/4p3/8/2p2N2/1P1B4/4K3 w - - 0 1";
  struct {
    const char *fen, *text;
    const char *move;  // in the long form, or "" for none
    // Rows with three values keep this default. Under COORDINATES_ONLY the rows accept origin,
    // destination and a promotion letter in either case, with blanks around them, and refuse a
    // hyphen, an equals sign or a check mark.
    move_notations_t notations = ALL_NOTATIONS;
  } cases[] = {
    // Promotions give exactly the piece named, in any of the usual forms.
    {promotion, "e7e8q", "e7-e8Q"},
    {promotion, "e7e8Q", "e7-e8Q"},
    {promotion, "e7e8=Q", "e7-e8Q"},
    {promotion, "e7-e8=Q", "e7-e8Q"},
    {promotion, "e7-e8B", "e7-e8B"},
    {promotion, "e8=Q", "e7-e8Q"},
    {promotion, "e8Q", "e7-e8Q"},
    {promotion, "e8=q", "e7-e8Q"},
    {promotion, "e8=R+", "e7-e8R"},
    {promotion, "e8N", "e7-e8N"},
    {promotion, "exd8=N", "e7xd8N"},
    {promotion, "exd8B", "e7xd8B"},
    {promotion, "e7xd8=R", "e7xd8R"},
    {promotion, "e7d8n", "e7xd8N"},
    // ... and never a king or a pawn, nor a piece left to guess.
    {promotion, "e8=K", ""},
    {promotion, "e8=P", ""},
    {promotion, "e7e8k", ""},
    {promotion, "e7e8", ""},
    {promotion, "e7-e8", ""},
    {promotion, "e8", ""},
    {promotion, "exd8", ""},
    {promotion, "e8=", ""},
    {promotion, "e7e8x", ""},
    {promotion, "e8=Q=Q", ""},
    {promotion, "Ne8", ""},
    // Castling in letters, digits, coordinates and as a king move.
    {castling, "O-O", "O-O"},
    {castling, "0-0", "O-O"},
    {castling, "OO", "O-O"},
    {castling, "O-O+", "O-O"},
    {castling, "e1g1", "O-O"},
    {castling, "Ke1g1", "O-O"},
    {castling, "Kg1", "O-O"},
    {castling, "O-O-O", "O-O-O"},
    {castling, "0-0-0", "O-O-O"},
    {castling, "OOO", "O-O-O"},
    {castling, "e1c1", "O-O-O"},
    {castling, "e1h1", ""},
    {castling, "O-O-O-O", ""},
    {castling, "0-O", ""},
    {long_castling_only, "OOO", "O-O-O"},
    {long_castling_only, "O-O", ""},
    {long_castling_only, "OO", ""},
    {long_castling_only, "e1g1", ""},
    // Piece moves: the piece, its origin and the capture must all be so.
    {knights, "Nbd2", "Nb1-d2"},
    {knights, "Nfd2", "Nf1-d2"},
    {knights, "Nb1d2", "Nb1-d2"},
    {knights, "Nb1-d2", "Nb1-d2"},
    {knights, "Nc3", "Nb1-c3"},
    {knights, "Nd2", ""},
    {knights, "N1d2", ""},
    {knights, "Nc3d5", ""},
    {knights, "Nxd2", ""},
    {knights, "Nbxd2", ""},
    {knights, "Bd2", ""},
    {knights, "Bb1-d2", ""},
    {rooks, "R1e2", "Re1-e2"},
    {rooks, "R3e2", "Re3-e2"},
    {rooks, "Re1e2", "Re1-e2"},
    {rooks, "Re2", ""},
    {rooks, "Ree2", ""},
    {captures, "Nxe5", "Nf3xe5"},
    {captures, "Ne5", "Nf3xe5"},  // the capture mark may be left out
    {captures, "Nf3-e5", "Nf3xe5"},
    {captures, "Nf3xe5!?", "Nf3xe5"},
    {captures, "bxc3", "b2xc3"},
    {captures, "Bxc3", "Bd2xc3"},
    {captures, "b2c3", "b2xc3"},
    {captures, "xc3", ""},
    {captures, "bc3", ""},
    {captures, "Pxc3", "b2xc3"},
    {captures, "Nxg5", ""},
    // The rook on f1 and the king on e1 are generated before the knight.
    {"4k3/8/8/8/8/5p2/8/4KRN1 w - - 0 1", "Nxf3", "Ng1xf3"},
    {"4k3/8/8/8/8/5p2/8/4KRN1 w - - 0 1", "Rxf3", "Rf1xf3"},
    {"4k3/8/8/8/8/5p2/8/4KRN1 w - - 0 1", "Qxf3", ""},
    {"R3k3/8/8/8/8/8/8/4K3 w - - 0 1", "Qa5", ""},
    // En passant, with or without its mark.
    {en_passant, "exd6", "e5xd6ep"},
    {en_passant, "exd6ep", "e5xd6ep"},
    {en_passant, "exd6e.p.", "e5xd6ep"},
    {en_passant, "exd6 e.p.", "e5xd6ep"},
    {en_passant, "e5d6", "e5xd6ep"},
    {en_passant, "e5xd6ep", "e5xd6ep"},
    {en_passant, "e6ep", ""},
    {en_passant, "e5e6e.p.", ""},
    {en_passant, "ed6", ""},
    // Pawn moves and marks.
    {start, "e4", "e2-e4"},
    {start, "e2e4", "e2-e4"},
    {start, "e2-e4", "e2-e4"},
    {start, "Pe4", "e2-e4"},
    {start, " e4?! ", "e2-e4"},
    {start, "e4!!", "e2-e4"},
    {start, "Nf3+", "Ng1-f3"},
    {start, "Nf3#", "Ng1-f3"},
    {start, "Ng1f3", "Ng1-f3"},
    {start, "Ng1-f3", "Ng1-f3"},
    {start, "g1f3", "Ng1-f3"},
    {start, "g1-f3", "Ng1-f3"},
    {start, "Ng1xf3", ""},
    {start, "e2e4q", ""},
    {start, "e2e4 foo", ""},
    {start, "nf3", ""},
    {start, "E4", ""},
    {start, "e5", ""},
    {start, "Qa5", ""},
    // UCI interfaces send coordinates only.
    {start, "e2e4", "e2-e4", COORDINATES_ONLY},
    {start, " g1f3 ", "Ng1-f3", COORDINATES_ONLY},
    {start, "e2-e4", "", COORDINATES_ONLY},
    {start, "e4", "", COORDINATES_ONLY},
    {start, "Nf3", "", COORDINATES_ONLY},
    {start, "e2e4+", "", COORDINATES_ONLY},
    {castling, "e1g1", "O-O", COORDINATES_ONLY},
    {castling, "O-O", "", COORDINATES_ONLY},
    {promotion, "e7e8q", "e7-e8Q", COORDINATES_ONLY},
    {promotion, "e7d8N", "e7xd8N", COORDINATES_ONLY},
    {promotion, "e7e8", "", COORDINATES_ONLY},
    {promotion, "e7e8=q", "", COORDINATES_ONLY},
    {en_passant, "e5d6", "e5xd6ep", COORDINATES_ONLY},
  };
  for (const auto &c : cases) {
    auto game = game_from_fen(c.fen);
    move_t move = read_move_text(game.get(), c.text, std::strlen(c.text), c.notations);
    // A zero move is turned into an empty text here, because long_form would give three dots and
    // never match the empty expectation.
    EXPECT_EQ(move ? long_form(move) : "", c.move) << c.text << " in " << c.fen;
    // make_fen_string ends its text with a newline, hence the one added. The strings are compared
    // whole, so the FEN of a new row has to be in exactly the form the writer produces.
    EXPECT_EQ(make_fen_string(game.get(), nullptr), std::string(c.fen) + "\n") << "reading moved nothing";
  }
}

TEST(Notation, NonsenseReadsAsNoMove)
{
  auto game = new_game();
  // The texts include squares off the board, moves cut short and marks with no move behind them.
  // Each has to give zero rather than a nearby legal move.
  const char *texts[] = {"", "z9z9", "e2e9", "i2i4", "Ng1-z9", "Nz", "N", "O", "0-", "e", "exz5", "Kxx",
                         "e2-", "=Q", "xx", "R9a1", "P", "Px"};
  for (const char *text : texts) EXPECT_EQ(move_string_to_move(game.get(), text), 0u) << text;
  // This test gets no game, so it judges the text alone: e2e lacks the last rank digit, and Nf3 is
  // the short form.
  EXPECT_TRUE(move_is_long_algebraic("e2e4"));
  EXPECT_FALSE(move_is_long_algebraic("e2e"));
  EXPECT_FALSE(move_is_long_algebraic("Nf3"));
}

// Every legal move, written in either form, reads back as itself.
TEST(Notation, RoundTripInRandomGames)
{
  // A fixed seed makes mt19937 give the same numbers on every run, so a failing game can be
  // repeated. The loops visit at most 20 times 120, or 2400, positions.
  std::mt19937 rng(5);
  for (int round = 0; round < 20; round++) {
    auto game = new_game();
    for (int ply = 0; ply < 120; ply++) {
      movelist_t ml;
      generate_legal_moves(&ml, game->board, game->side_to_move);
      // An empty list means mate or stalemate. Leaving here also keeps the remainder by num_moves
      // below from dividing by zero.
      if (ml.num_moves == 0) break;
      for (int n = 0; n < ml.num_moves; n++) {
        move_t m = ml.move[n];
        char text[16];
        short_move_string(m, &ml, text);
        // The whole move value is compared, so the reader has to restore more than the two
        // squares: captured type, promotion piece and en-passant data must equal what the
        // generator set.
        ASSERT_EQ(move_string_to_move(game.get(), text), m) << text << " in " << make_fen_string(game.get(), nullptr);
        move_string(m, text);
        ASSERT_EQ(move_string_to_move(game.get(), text), m) << text << " in " << make_fen_string(game.get(), nullptr);
      }
      // The list still describes the position before this move, so the random pick is legal. The
      // next ply generates a new one.
      playmove(game.get(), ml.move[rng() % ml.num_moves]);
    }
  }
}

}  // namespace
