// Move generation: order, evasions, castling, promotions, en passant.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inline/game.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "rules/perft.h"
#include "support.h"

namespace {

// Keeps the order of the move list, which the order checks depend on. Each element owns its text,
// so one buffer can serve every move.
std::vector<std::string> texts(const movelist_t &ml)
{
  std::vector<std::string> out;
  char buffer[16];
  for (int n = 0; n < ml.num_moves; n++) out.push_back(move_string(ml.move[n], buffer));
  return out;
}

bool contains(const std::vector<std::string> &list, const std::string &text)
{
  return std::find(list.begin(), list.end(), text) != list.end();
}

movelist_t legal(const gamestate_t *game)
{
  movelist_t ml;
  generate_legal_moves(&ml, game->board, game->side_to_move);
  return ml;
}

movelist_t pseudo(const gamestate_t *game)
{
  movelist_t ml;
  generate_moves(&ml, game->board, game->side_to_move);
  return ml;
}

TEST(MoveGeneration, InitialPositionOrder)
{
  auto game = new_game();
  auto list = texts(pseudo(game.get()));
  ASSERT_EQ(list.size(), 20u);
  // Four knight moves take indexes 0 to 3 and eight single pushes 4 to 11, so index 12 is the
  // first double push, h2-h4, and index 19 the last, a2-a4.
  std::vector<std::string> first = {"Ng1-h3", "Ng1-f3", "Nb1-c3", "Nb1-a3", "h2-h3", "g2-g3"};
  EXPECT_TRUE(std::equal(first.begin(), first.end(), list.begin()));
  EXPECT_EQ(list[12], "h2-h4");
  EXPECT_EQ(list.back(), "a2-a4");
  movelist_t ml = pseudo(game.get());
  int n = validate_move(&ml, E2, E4);
  ASSERT_GE(n, 0);
  EXPECT_TRUE(is_doublep_move(ml.move[n]));
  EXPECT_EQ(get_ep_square(ml.move[n]), 0);
  // validate_move gives the index of the matching move, or -1 both for a move not in the list and
  // for a null list.
  EXPECT_EQ(validate_move(&ml, E2, E5), -1);
  EXPECT_EQ(validate_move(nullptr, E2, E4), -1);
}

TEST(MoveGeneration, DoublePushRecordsEnPassantOnlyWhenCapturable)
{
  // After e2-e4 the pawn on d4 could take on e3, the square passed over, so here the push has to
  // carry that square.
  auto game = game_from_fen("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
  movelist_t ml = pseudo(game.get());
  int n = validate_move(&ml, E2, E4);
  ASSERT_GE(n, 0);
  EXPECT_EQ(get_ep_square(ml.move[n]), E3);
}

TEST(MoveGeneration, DoubleCheckAllowsOnlyKingMoves)
{
  // The rook on a1 checks along the rank and the bishop on b4 along the diagonal through d2. A
  // block or capture answers just one of them, so the king has to move.
  auto game = game_from_fen("4k3/8/8/8/1b6/8/8/r3K2R w K - 0 1");
  ASSERT_TRUE(game->board->in_check);
  movelist_t ml = legal(game.get());
  for (int n = 0; n < ml.num_moves; n++) EXPECT_EQ(decode_piece_type(get_move_piece(ml.move[n])), KING);
}

TEST(MoveGeneration, CastlingRules)
{
  struct {
    const char *fen;
    bool short_castle, long_castle;
  } cases[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
    {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, false},   // in check
    {"5rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},     // f1 attacked
    {"2r3k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},    // c1 attacked
    {"1r4k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},     // b1 may be attacked
    {"6k1/8/8/8/8/8/8/RN2K1NR w KQ - 0 1", false, false},   // blocked
    {"6k1/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},      // no rights
    {"6k1/8/8/8/8/8/6p1/R3K2R w KQ - 0 1", false, true},    // pawn attacks f1
  };
  for (auto &c : cases) {
    auto game = game_from_fen(c.fen);
    // Castling is looked up in the pseudo-legal list, so the generator itself has to refuse it out
    // of check or across an attacked square, without help from a legality filter.
    auto list = texts(pseudo(game.get()));
    EXPECT_EQ(contains(list, "O-O"), c.short_castle) << c.fen;
    EXPECT_EQ(contains(list, "O-O-O"), c.long_castle) << c.fen;
  }
}

TEST(MoveGeneration, Promotions)
{
  auto game = game_from_fen("k7/4P3/8/8/8/8/8/K7 w - - 0 1");
  movelist_t all, queen_only;
  all.num_moves = queen_only.num_moves = 0;
  // The last argument selects promotion pieces by bit: 0x1e sets bits 1 to 4 and gives knight,
  // bishop, rook and queen in that order, while 0x10 leaves just the queen.
  generate_moves_mask(&all, game->board, game->board->bbp[PAWN], board_all, WHITE, 0x1e);
  generate_moves_mask(&queen_only, game->board, game->board->bbp[PAWN], board_all, WHITE, 0x10);
  EXPECT_EQ(texts(all), (std::vector<std::string>{"e7-e8N", "e7-e8B", "e7-e8R", "e7-e8Q"}));
  EXPECT_EQ(texts(queen_only), (std::vector<std::string>{"e7-e8Q"}));
}

TEST(MoveGeneration, EnPassantThatExposesTheKing)
{
  // Along the rank (a real game can reach this one) ...
  auto rank = game_from_fen("8/8/8/KPp4r/8/8/8/7k w - c6 0 1");
  // The capture takes both b5 and c5 off the rank at once, opening the line from the rook on h5 to
  // the king on a5. Neither pawn is pinned alone, so an ordinary pin test would not see it.
  EXPECT_FALSE(contains(texts(legal(rank.get())), "b5xc6ep"));
  EXPECT_TRUE(contains(texts(pseudo(rank.get())), "b5xc6ep"));
  EXPECT_EQ(legal_perft(rank.get(), 1, 0), perft(rank.get(), 1, 0));
  // ... and along a diagonal through the captured pawn, which only a set-up
  // position can hold: neither generator path may count it.
  auto diagonal = game_from_fen("7k/8/4b3/3pP3/8/1K6/8/8 w - d6 0 1");
  EXPECT_FALSE(contains(texts(legal(diagonal.get())), "e5xd6ep"));
  EXPECT_EQ(legal_perft(diagonal.get(), 1, 0), perft(diagonal.get(), 1, 0));
  // An en-passant square with no pawn to take is never used.
  auto bogus = game_from_fen("4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1");
  EXPECT_FALSE(contains(texts(pseudo(bogus.get())), "e5xd6ep"));
}

TEST(MoveGeneration, EvasionByEnPassant)
{
  // The pawn on d5 gives the check, yet the capture lands on d6. Evasions limited to moves onto
  // the checker's square would miss it.
  auto game = game_from_fen("8/8/8/3pP3/4K3/8/8/7k w - d6 0 1");
  ASSERT_TRUE(game->board->in_check);
  EXPECT_TRUE(contains(texts(legal(game.get())), "e5xd6ep"));
}

TEST(MoveGeneration, QuiescenceListOfQuietPosition)
{
  auto game = game_from_fen("r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1");
  movelist_t ml;
  generate_quiescence_moves(&ml, game->board, WHITE);
  EXPECT_EQ(texts(ml), (std::vector<std::string>{"O-O"}));
  auto promo = game_from_fen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  generate_quiescence_moves(&ml, promo->board, WHITE);
  EXPECT_EQ(texts(ml), (std::vector<std::string>{"b7-b8Q"}));
}

TEST(MoveGeneration, CheckMoveExists)
{
  auto game = game_from_fen("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  movelist_t ml = pseudo(game.get());
  for (int n = 0; n < ml.num_moves; n++) {
    move_t m = ml.move[n];
    // is_promotion_move is compared with a piece type, not used as a plain flag: check_move_exists
    // has to accept queen promotions and refuse the lesser ones.
    bool underpromotion = is_promotion_move(m) && is_promotion_move(m) != QUEEN;
    EXPECT_EQ(check_move_exists(m, game->board), !underpromotion) << move_string(m, nullptr);
  }
  int n = validate_move(&ml, A7, B8);
  ASSERT_GE(n, 0);
  // The lookup goes by origin and destination, which all promotions on b8 share, so the piece is
  // set to a queen before the checks.
  move_t capture = set_promotion_piece(ml.move[n], QUEEN);
  EXPECT_TRUE(check_move_exists(capture, game->board));
  EXPECT_FALSE(check_move_exists(capture & ~(7u << 28), game->board));  // wrong captured type
  EXPECT_FALSE(check_move_exists(capture & ~MOVE_CAPTURE, game->board));
}

TEST(MoveGeneration, CheckingMoves)
{
  auto game = game_from_fen("1B5N/8/3P4/R1N1k3/1Q6/4K3/3P4/4R3 w - - 0 1");
  movelist_t ml;
  generate_checking_moves(&ml, game->board, WHITE, false);
  auto list = texts(ml);
  for (int n = 0; n < ml.num_moves; n++) {
    playmove(game.get(), ml.move[n]);
    EXPECT_TRUE(game->board->in_check) << list[n];
    // The listed moves all belong to the starting position, so each is taken back before the next
    // is played.
    takeback_no_check(game.get());
  }
  EXPECT_TRUE(contains(list, "Nc5-d3"));  // a discovered check by the rook on a5
}

TEST(MoveGeneration, PseudoLegalListNeverOverflows)
{
  auto game = game_from_fen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/3Q4/kBNN1KB1 w - - 0 1");
  movelist_t ml = pseudo(game.get());
  // The expected count is the capacity itself. Raising MAX_MOVES or thinning out the position can
  // leave the list short of full and fail this check.
  EXPECT_EQ(ml.num_moves, MAX_MOVES);
}

}  // namespace
