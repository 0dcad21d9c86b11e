// Position text: FEN reading and writing, EPD files, and the game record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "export/fen.h"
#include "hash/hashtable.h"
#include "import/fen.h"
#include "inline/game.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "support.h"

namespace {

const char *const start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The writer's text ends in a newline, so the expected strings of these tests carry one too.
std::string fen_of(const gamestate_t *game) { return make_fen_string(game, nullptr); }

TEST(Fen, RoundTrips)
{
  // Missing fields are written out with defaults, a dash for castling and en passant, 0 for the
  // clock and 1 for the move number, so in and out differ where the input is short.
  struct {
    const char *in, *out;
  } cases[] = {
    {start_fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"},
    {"4k3/8/8/8/8/8/8/4K2R w K - 5 40", "4k3/8/8/8/8/8/8/4K2R w K - 5 40\n"},
    {"4k3/8/8/8/8/8/8/4K2R b K - 126 90", "4k3/8/8/8/8/8/8/4K2R b K - 126 90\n"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b Qk - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R b Qk - 0 1\n"},
    {"8/8/8/3pP3/8/8/8/k6K w - d6 0 1", "8/8/8/3pP3/8/8/8/k6K w - d6 0 1\n"},
    {"4k3/8/8/8/8/8/8/4K3 b", "4k3/8/8/8/8/8/8/4K3 b - - 0 1\n"},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1\n"},
    // A castling letter without its king and rook is not written back.
    {"4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1\n"},
  };
  for (auto &c : cases) EXPECT_EQ(fen_of(game_from_fen(c.in).get()), c.out) << c.in;
}

TEST(Fen, FieldsAndKeys)
{
  auto game = game_from_fen("4k3/8/8/8/8/8/8/4K2R w K - 5 40");
  // init holds the squares of men that count as unmoved; for a set-up position these are only the
  // king and rook behind a castling right.
  EXPECT_EQ(game->board->init, square_bitboards[E1] | square_bitboards[H1]);
  EXPECT_EQ(game->fifty_counter[0], 5);

  auto black = game_from_fen("4k3/8/8/8/8/8/8/4K3 b");
  EXPECT_EQ(black->side_to_move, BLACK);
  EXPECT_EQ(black->board->ep_square, 0);
  EXPECT_EQ(black->fifty_counter[0], 0);
  auto white = game_from_fen("4k3/8/8/8/8/8/8/4K3 w");
  // Two positions that differ only in the side to move have keys that differ by exactly
  // side_to_move_key.
  EXPECT_EQ(black->board->hash, white->board->hash ^ side_to_move_key);

  // The pawn on e5 can capture on d6, so the square is recorded and its key is mixed into the
  // hash.
  auto ep = game_from_fen("8/8/8/3pP3/8/8/8/k6K w - d6 0 1");
  auto no_ep = game_from_fen("8/8/8/3pP3/8/8/8/k6K w - - 0 1");
  EXPECT_EQ(ep->board->ep_square, D6);
  EXPECT_EQ(ep->board->hash, no_ep->board->hash ^ en_passant_key[D6]);

  // Only a castling right the pieces support marks its squares unmoved:
  // not the knight's h1 here, which would stand for a right to castle short.
  EXPECT_EQ(game_from_fen("4k3/8/8/8/8/8/8/R3K2N w KQ - 0 1")->board->init, square_bitboards[A1] | square_bitboards[E1]);
  // An en-passant square no pawn can use is not recorded, nor in the key:
  // d2 does not take "en passant" on e3 here.
  auto no_use = game_from_fen("4k3/8/8/8/4p3/8/3P4/4K3 w - e3 0 1");
  EXPECT_EQ(no_use->board->ep_square, 0);
  EXPECT_EQ(no_use->board->hash, game_from_fen("4k3/8/8/8/4p3/8/3P4/4K3 w - - 0 1")->board->hash);
  // 0 stands for no such move: the pawn could reach e3 only by capturing, and the square is empty.
  EXPECT_EQ(move_string_to_move(no_use.get(), "d2e3"), 0u);

  auto check = game_from_fen("4k3/8/8/8/8/8/8/4K2r w - - 0 1");
  EXPECT_TRUE(check->board->in_check);
  EXPECT_EQ(check->board->piece_count, 3);
}

TEST(Fen, MoveNumbersFollowThePlayedMoves)
{
  auto game = new_game();
  playmove(game.get(), move_string_to_move(game.get(), "e4"));
  // The pawn's double step leaves no en-passant square, since no black pawn can capture on e3.
  EXPECT_EQ(fen_of(game.get()), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n");
  playmove(game.get(), move_string_to_move(game.get(), "Nf6"));
  EXPECT_EQ(fen_of(game.get()), "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 2\n");
  const char *moves[] = {"Ke2", "Rg8", "Ke1", "Rh8"};
  for (const char *m : moves) playmove(game.get(), move_string_to_move(game.get(), m));
  // The four moves return king and rook home, yet the rights they lost stay lost: White keeps
  // none, Black only the queen's side. Six half-moves in all, the last five without pawn move or
  // capture, give clock 5 and move 4.
  EXPECT_EQ(fen_of(game.get()), "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w q - 5 4\n");
}

TEST(Fen, MoveNumbersGoOnFromTheSetUpPosition)
{
  struct {
    const char *fen;
    std::vector<const char *> moves;
    const char *tail;  // the clock and move number written after the moves
  } cases[] = {
    {"4k3/8/8/8/8/8/8/4K2R w K - 5 40", {"Kd1"}, "6 40"},
    {"4k3/8/8/8/8/8/8/4K2R w K - 5 40", {"Kd1", "Kd7"}, "7 41"},
    {"4k3/8/8/8/8/8/8/4K2R b K - 126 90", {"Kd7"}, "127 91"},
    {"4k3/8/8/8/8/8/8/4K2R b K - 126 90", {"Kd7", "Kd1"}, "128 91"},
    // No move number, or none a game can have: the count starts at 1.
    {"4k3/8/8/8/8/8/8/4K2R b K - 3", {"Kd7"}, "4 2"},
    {"4k3/8/8/8/8/8/8/4K2R w K - 3 0", {}, "3 1"},
    {"4k3/8/8/8/8/8/8/4K2R w K - 3 -12", {}, "3 1"},
    {"4k3/8/8/8/8/8/8/4K2R w K - 3 x", {}, "3 1"},
    {"4k3/8/8/8/8/8/8/4K2R w K - - 7", {}, "0 7"},
    {"4k3/8/8/8/8/8/8/4K2R w K - 3 99999999999", {}, "3 2147483647"},
  };
  for (const auto &c : cases) {
    auto game = game_from_fen(c.fen);
    for (const char *move : c.moves) playmove(game.get(), move_string_to_move(game.get(), move));
    const std::string fen = fen_of(game.get());
    // Cuts out the last two fields: the inner rfind finds the blank before the move number, the
    // outer one the blank before the clock, so "6 40" and the newline remain.
    EXPECT_EQ(fen.substr(fen.rfind(' ', fen.rfind(' ') - 1) + 1), std::string(c.tail) + "\n") << c.fen;
  }
}

TEST(Fen, MalformedTextIsReadSafely)
{
  const char *texts[] = {
    "",
    "pppppppppppppppppppppppppppp/pppppppppppppppppp/ppppppppppppppp w",
    "8/8/8/8/8/8/8/8/8/8/8/8/K w",
    "88888888k/K w",
    "kK/87/Kk w",
    "4k3/8/8/8/8/8/8/4K3 w - z9 0 1",
    "4k3/8/8/8/8/8/8/4K3 w - e 0 1",
    "4k3/8/8/8/8/8/8/4K3 w - - 300 1",
    "4k3/8/8/8/8/8/8/4K3 w - - -7 1",
    "????????",
  };
  for (const char *text : texts) {
    auto game = game_from_fen(text);
    const board_t *b = game->board;
    // Whatever the text, the board must stay consistent: the piece sets may not overlap, their
    // union must equal that of the two colour sets, and no square may have both colours.
    bitboard_t all = 0;
    for (int t = PAWN; t <= KING; t++) {
      EXPECT_EQ(all & b->bbp[t], 0u) << text;  // one man per square
      all |= b->bbp[t];
    }
    EXPECT_EQ(all, b->bbc[0] | b->bbc[1]) << text;
    EXPECT_EQ(b->bbc[0] & b->bbc[1], 0u) << text;
    EXPECT_GE(game->fifty_counter[0], 0) << text;
    // An en-passant square is either absent, stored as 0, or within board_ep, so z9 and a lone e
    // must not leave a stray index.
    EXPECT_TRUE(b->ep_square == 0 || (square_bitboards[b->ep_square] & board_ep)) << text;
  }
  EXPECT_EQ(game_from_fen("4k3/8/8/8/8/8/8/4K3 w - - 300 1")->fifty_counter[0], 300);
  // Large clocks are kept, as 300 is above, up to MAX_FIFTY_COUNT, where the number is cut off
  // instead of overflowing.
  EXPECT_EQ(game_from_fen("4k3/8/8/8/8/8/8/4K3 w - - 99999999999 1")->fifty_counter[0], MAX_FIFTY_COUNT);
}

TEST(Fen, EpdFiles)
{
  // Both builds' tests run at once: each process writes its own file.
  std::string path = testing::TempDir() + "vesk_positions_" + std::to_string(getpid()) + ".epd";
  FILE *f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fprintf(f, "%s bm e4;\n4k3/8/8/8/8/8/8/4K2R w K - 0 1 id \"two\";\n", start_fen);
  std::fclose(f);
  init_engine_once();
  // Positions are counted from 0, so 1 is the second line.
  game_ptr second(load_epd_file(path.c_str(), 1));
  ASSERT_TRUE(second);
  EXPECT_EQ(fen_of(second.get()), "4k3/8/8/8/8/8/8/4K2R w K - 0 1\n");
  game_ptr last(load_epd_file(path.c_str(), 9));  // past the end: the last line read
  ASSERT_TRUE(last);
  EXPECT_EQ(fen_of(last.get()), "4k3/8/8/8/8/8/8/4K2R w K - 0 1\n");

  write_epd_file(second.get(), path.c_str());
  f = std::fopen(path.c_str(), "r");
  char text[256] = {0};
  ASSERT_EQ(std::fread(text, 1, sizeof text - 1, f) > 0, true);
  std::fclose(f);
  // The FEN text brings its own newline and the file writer adds another, hence the blank line.
  EXPECT_STREQ(text, "4k3/8/8/8/8/8/8/4K2R w K - 0 1\n\n");

  // Opening for writing empties the file; an empty file and, after the removal below, a missing
  // one both give null.
  f = std::fopen(path.c_str(), "w");
  std::fclose(f);
  EXPECT_EQ(load_epd_file(path.c_str(), 0), nullptr);
  std::remove(path.c_str());
  EXPECT_EQ(load_epd_file(path.c_str(), 0), nullptr);
}

TEST(GameRecord, Lifecycle)
{
  auto game = new_game();
  const board_t *b = game->board;
  EXPECT_EQ(game->board, game->board_list);
  EXPECT_EQ(game->moves_played, 0u);
  EXPECT_EQ(game->side_to_move, WHITE);
  EXPECT_EQ(b->init, get_occupied(b));
  EXPECT_EQ(b->piece_count, 32);
  EXPECT_FALSE(b->in_check);
  // The key is rebuilt from the men alone: at the start neither White to move nor the full
  // castling rights add anything to it.
  uint64_t hash = 0;
  for (int sq = 0; sq < 64; sq++)
    if (get_occupied(b) & square_bitboards[sq])
      hash ^= piece_key[piece_colour(get_piece(b, sq))][decode_piece_type(get_piece(b, sq))][sq];
  EXPECT_EQ(b->hash, hash);
  EXPECT_EQ(game->history_reduce[1][QUEEN][63], 100);

  struct {
    size_t asked, stored;
  } sizes[] = {{1000000, 524288}, {1048576, 1048576}, {0, 1}, {3, 2}};
  // The table size is rounded down to a power of two, 1000000 to 2^19 = 524288 and 3 to 2, while 0
  // becomes 1.
  for (auto &s : sizes) {
    set_transposition_table_size(game.get(), s.asked);
    EXPECT_EQ(game->default_hash_size, s.stored);
    EXPECT_EQ(game->transposition_table->number_of_elements, s.stored);
  }
  // A null game must be accepted by both calls without a crash.
  set_transposition_table_size(nullptr, 10);
  end_game(nullptr);

  // Starting again in the same record gives a fresh game without leaking.
  playmove(game.get(), move_string_to_move(game.get(), "e4"));
  start_new_game(game.get());
  EXPECT_EQ(game->moves_played, 0u);
  EXPECT_EQ(fen_of(game.get()), std::string(start_fen) + "\n");
}

TEST(GameRecord, StartsAtThePositionOfTheStartFen)
{
  auto started = new_game();
  auto from_fen = game_from_fen(start_fen);
  // Both boards were cleared whole before the men were placed.
  EXPECT_EQ(std::memcmp(started->board, from_fen->board, sizeof(board_t)), 0);
  EXPECT_EQ(started->side_to_move, from_fen->side_to_move);
  EXPECT_EQ(started->fifty_counter[0], from_fen->fifty_counter[0]);
  // A FEN at move 1 with White to move must give the same half-move offset as a new game.
  EXPECT_EQ(started->half_moves_before_history, from_fen->half_moves_before_history);
  EXPECT_EQ(full_move_number(started.get()), 1u);
}

}  // namespace
