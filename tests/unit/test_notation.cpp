// Moves as text: writing both forms and reading every accepted form.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "inline/game.h"
#include "movegen.h"
#include "support.h"

namespace {

std::string long_form(move_t move) { return move_string(move, nullptr); }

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
  auto knights = game_from_fen("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
  EXPECT_EQ(san(knights.get(), move_string_to_move(knights.get(), "b1d2")), "Nbd2");
  EXPECT_EQ(san(knights.get(), move_string_to_move(knights.get(), "f3d2")), "Nfd2");
  EXPECT_EQ(san(knights.get(), move_string_to_move(knights.get(), "f3e5")), "Ne5");
  auto rooks = game_from_fen("4k3/8/8/8/8/4R3/8/K3R3 w - - 0 1");
  EXPECT_EQ(san(rooks.get(), move_string_to_move(rooks.get(), "e1e2")), "R1e2");
  EXPECT_EQ(san(rooks.get(), move_string_to_move(rooks.get(), "e3e2")), "R3e2");
  char buffer[16];
  EXPECT_STREQ(short_move_string(move_string_to_move(rooks.get(), "e1e2"), nullptr, buffer), "Re2");
}

TEST(Notation, ReadingPromotionsAndCastling)
{
  auto game = game_from_fen("7k/4P3/8/8/8/8/8/R3K2R w KQ - 0 1");
  struct {
    const char *text;
    int promotion;
  } promotions[] = {
    {"e7e8", KNIGHT}, {"e7e8q", QUEEN}, {"e7e8r", ROOK}, {"e8=Q", QUEEN}, {"e8Q", QUEEN}, {"e8", QUEEN},
    {"e8=R", ROOK},   {"e8=n", KNIGHT}, {"e8N", KNIGHT}, {"e7-e8=B", BISHOP}, {"e7-e8N", KNIGHT},
  };
  for (auto &c : promotions) {
    move_t move = move_string_to_move(game.get(), c.text);
    ASSERT_NE(move, 0u) << c.text;
    EXPECT_EQ(is_promotion_move(move), c.promotion) << c.text;
  }
  move_t long_castle = move_string_to_move(game.get(), "O-O-O");
  EXPECT_TRUE(is_castle_move(long_castle));
  EXPECT_EQ(long_castle, move_string_to_move(game.get(), "e1c1"));
  EXPECT_EQ(move_string_to_move(game.get(), "O-O+"), move_string_to_move(game.get(), "e1g1"));
  EXPECT_EQ(move_string_to_move(game.get(), "0-0"), move_string_to_move(game.get(), "e1g1"));
}

TEST(Notation, ReadingPieceMoves)
{
  // The rook on f1 can take on f3 too, and is generated first.
  auto game = game_from_fen("4k3/8/8/8/8/5p2/8/4KRN1 w - - 0 1");
  move_t nxf3 = move_string_to_move(game.get(), "Nxf3");
  ASSERT_NE(nxf3, 0u);
  EXPECT_EQ(decode_piece_type(get_move_piece(nxf3)), KNIGHT);
  EXPECT_EQ(move_string_to_move(game.get(), "Qa5"), 0u);
  EXPECT_EQ(move_string_to_move(game.get(), "Ra5"), 0u);
  EXPECT_EQ(long_form(move_string_to_move(game.get(), "Rf1xf3")), "Rf1xf3");
  auto knights = game_from_fen("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
  EXPECT_EQ(get_move_origin(move_string_to_move(knights.get(), "Nfd2")), F3);
  EXPECT_EQ(get_move_origin(move_string_to_move(knights.get(), "Nbxd2")), 0u + B1);
  auto rooks = game_from_fen("4k3/8/8/8/8/4R3/8/K3R3 w - - 0 1");
  EXPECT_EQ(get_move_origin(move_string_to_move(rooks.get(), "R3e2")), E3);
  EXPECT_EQ(get_move_origin(move_string_to_move(rooks.get(), "R1e2")), E1);
}

TEST(Notation, NonsenseReadsAsNoMove)
{
  auto game = new_game();
  const char *texts[] = {"", "z9z9", "e2e9", "i2i4", "Ng1-z9", "Nz", "N", "O", "0-", "e", "exz5", "Kxx",
                         "e2-", "=Q", "xx", "R9a1", "P", "Px"};
  for (const char *text : texts) EXPECT_EQ(move_string_to_move(game.get(), text), 0u) << text;
  EXPECT_TRUE(move_is_long_algebraic("e2e4"));
  EXPECT_FALSE(move_is_long_algebraic("e2e"));
  EXPECT_FALSE(move_is_long_algebraic("Nf3"));
}

// Every legal move, written in either form, reads back as itself.
TEST(Notation, RoundTripInRandomGames)
{
  std::mt19937 rng(5);
  for (int round = 0; round < 20; round++) {
    auto game = new_game();
    for (int ply = 0; ply < 120; ply++) {
      movelist_t ml;
      generate_legal_moves(&ml, game->board, game->side_to_move);
      if (ml.num_moves == 0) break;
      for (int n = 0; n < ml.num_moves; n++) {
        move_t m = ml.move[n];
        char text[16];
        short_move_string(m, &ml, text);
        ASSERT_EQ(move_string_to_move(game.get(), text), m) << text << " in " << make_fen_string(game.get(), nullptr);
        move_string(m, text);
        ASSERT_EQ(move_string_to_move(game.get(), text), m) << text << " in " << make_fen_string(game.get(), nullptr);
      }
      playmove(game.get(), ml.move[rng() % ml.num_moves]);
    }
  }
}

}  // namespace
