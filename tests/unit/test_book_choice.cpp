// Choosing the engine's move from the book: decoding entries against the
// legal moves, the weighted draw and the rule for leaving the book.
#include <algorithm>
#include <cmath>

#include "book/book.h"
#include "book/book_choice.h"
#include "import/fen.h"
#include "misc/genrand.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "test_book_files.h"

namespace {

class BookChoice : public testing::Test {
 protected:
  static void SetUpTestSuite() { initialise_once(); }

  temp_file_t file;
  gamestate_t *game = nullptr;

  // Makes g the fixture's game, with the named book.
  void open_book(gamestate_t *g, const char *path)
  {
    game = g;
    game->book = open_opening_book(path);
    ASSERT_NE(game->book, nullptr) << path;
  }
  // The same with a book of these entries, written for the test.
  void give_book(gamestate_t *g, const std::vector<polyglot_position_t> &entries)
  {
    write_book(file.path, entries);
    open_book(g, file.path.c_str());
  }
  void TearDown() override { end_game(game); }

  std::vector<book_candidate_t> candidates_here(move_t *chosen = nullptr)
  {
    book_candidate_t list[MAX_MOVES];
    int n = -1;
    move_t move = choose_book_move(game, list, &n);
    if (chosen) *chosen = move;
    return std::vector<book_candidate_t>(list, list + std::max(n, 0));
  }

  move_t move_of(const char *text) { return move_string_to_move(game, text); }
};

// Weight 0 and an entry with no legal move are dropped; the rest keep the
// book's order and are drawn in proportion to their weights.
TEST_F(BookChoice, DrawsLegalEntriesByWeight)
{
  gamestate_t *g = game_after(START_FEN, {});
  uint64_t start = key_of(g);
  gamestate_t *other = game_after(START_FEN, {"e2e4"});
  uint64_t e4 = key_of(other);
  end_game(other);
  give_book(g, {{start - 1, book_move("a2", "a3"), 9, 0},
                {start, book_move("e2", "e4"), 1, 0},
                {start, book_move("g1", "f3"), 0, 0},
                {start, book_move("e2", "e5"), 7, 0},
                {start, book_move("d2", "d4"), 3, 0},
                {start + 1, book_move("b2", "b3"), 9, 0},
                {e4, book_move("e7", "e5"), 9, 0}});

  std::vector<book_candidate_t> list = candidates_here();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].move, move_of("e2e4"));
  EXPECT_EQ(list[0].weight, 1);
  EXPECT_EQ(list[1].move, move_of("d2d4"));
  EXPECT_EQ(list[1].weight, 3);

  sgenrand(20240601);
  const int draws = 4000;
  int e4_count = 0, d4_count = 0;
  for (int i = 0; i < draws; i++) {
    move_t chosen = 0;
    list = candidates_here(&chosen);
    ASSERT_EQ(list.size(), 2u) << "draw " << i;
    if (chosen == move_of("e2e4")) e4_count++;
    else if (chosen == move_of("d2d4")) d4_count++;
  }
  EXPECT_EQ(e4_count + d4_count, draws);
  // Expected 1000 and 3000; the standard deviation is about 27.
  EXPECT_NEAR(e4_count, draws / 4, 150);
  EXPECT_FALSE(game->out_book);
}

TEST_F(BookChoice, CastlingEntriesBecomeCastlingMoves)
{
  struct {
    const char *fen;
    const char *from, *to;
    int destination;
  } cases[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1", "h1", G1},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1", "a1", C1},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8", "h8", G8},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8", "a8", C8},
  };
  for (const auto &c : cases) {
    gamestate_t *g = load_fen_position(c.fen);
    give_book(g, {{key_of(g), book_move(c.from, c.to), 1, 0}});
    move_t chosen = 0;
    std::vector<book_candidate_t> list = candidates_here(&chosen);
    ASSERT_EQ(list.size(), 1u) << c.fen << " " << c.from << c.to;
    EXPECT_TRUE(is_castle_move(chosen));
    EXPECT_EQ(get_move_origin(chosen), parse_square(c.from[0], c.from[1]));
    EXPECT_EQ(get_move_destination(chosen), c.destination);
    end_game(game);
    game = nullptr;
  }
}

// Only the king castles: a rook on e1 going to h1 is an ordinary rook move.
TEST_F(BookChoice, RookFromE1IsNotCastling)
{
  gamestate_t *g = load_fen_position("4k3/8/8/8/8/8/8/K3R3 w - - 0 1");
  give_book(g, {{key_of(g), book_move("e1", "h1"), 1, 0}});
  move_t chosen = 0;
  ASSERT_EQ(candidates_here(&chosen).size(), 1u);
  EXPECT_FALSE(is_castle_move(chosen));
  EXPECT_EQ(get_move_origin(chosen), E1);
  EXPECT_EQ(get_move_destination(chosen), H1);
}

// The promotion piece must match; a pawn reaching the last rank without one
// is no legal move.
TEST_F(BookChoice, PromotionsMatchTheirPiece)
{
  gamestate_t *g = load_fen_position("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  give_book(g, {{key_of(g), book_move("a7", "a8", 4), 1, 0},
                {key_of(g), book_move("a7", "a8", 0), 1, 0},
                {key_of(g), book_move("a7", "a8", 1), 1, 0},
                {key_of(g), book_move("a7", "a8", 7), 1, 0}});
  std::vector<book_candidate_t> list = candidates_here();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(is_promotion_move(list[0].move), QUEEN);
  EXPECT_EQ(is_promotion_move(list[1].move), KNIGHT);
}

TEST_F(BookChoice, EnPassantEntry)
{
  gamestate_t *g = game_after(START_FEN, {"e2e4", "d7d5", "e4e5", "f7f5"});
  give_book(g, {{key_of(g), book_move("e5", "f6"), 1, 0}});
  move_t chosen = 0;
  ASSERT_EQ(candidates_here(&chosen).size(), 1u);
  EXPECT_TRUE(is_capture_move(chosen));
  EXPECT_TRUE(is_enpassant_move(chosen));
}

// The book is left for good only when it has no entry at all for a position
// after the first ten half-moves; entries that give no move do not count.
TEST_F(BookChoice, LeavesTheBookOnlyOnAMissAfterTenHalfMoves)
{
  const char *shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  enum book_kind_t { NO_ENTRY, WEIGHT_ZERO, NO_LEGAL_MOVE };
  for (book_kind_t kind : {NO_ENTRY, WEIGHT_ZERO, NO_LEGAL_MOVE}) {
    for (size_t half_moves : {0u, 9u, 10u, 11u, 12u}) {
      std::vector<const char *> moves;
      for (size_t i = 0; i < half_moves; i++) moves.push_back(shuffle[i % 4]);
      gamestate_t *g = game_after(START_FEN, moves);
      uint64_t key = key_of(g);
      if (kind == NO_ENTRY) give_book(g, {{key ^ 1, book_move("e2", "e4"), 1, 0}});
      if (kind == WEIGHT_ZERO) give_book(g, {{key, book_move("e2", "e4"), 0, 0}});
      if (kind == NO_LEGAL_MOVE) give_book(g, {{key, book_move("e2", "e6"), 1, 0}});
      move_t chosen = 1;
      EXPECT_TRUE(candidates_here(&chosen).empty());
      EXPECT_EQ(chosen, 0u);
      EXPECT_EQ(game->out_book, kind == NO_ENTRY && half_moves > 10) << "kind " << kind << ", " << half_moves;
      end_game(game);
      game = nullptr;
    }
  }
}

TEST_F(BookChoice, ConsultedOnlyWhileInBookAndNotAnalysing)
{
  gamestate_t *g = game_after(START_FEN, {});
  give_book(g, {{key_of(g), book_move("e2", "e4"), 1, 0}});
  game->out_book = true;
  EXPECT_TRUE(candidates_here().empty());
  game->out_book = false;
  game->analysing = true;
  EXPECT_TRUE(candidates_here().empty());
  game->analysing = false;
  book_t *book = game->book;
  game->book = nullptr;
  EXPECT_TRUE(candidates_here().empty());
  EXPECT_FALSE(game->out_book);
  game->book = book;
  EXPECT_EQ(candidates_here().size(), 1u);
}

// The same position consulted twice in a row (a take-back, or a ponder search
// that ended in the book) offers all its moves both times.
TEST_F(BookChoice, RepeatedConsultationSeesEveryEntry)
{
  gamestate_t *g = game_after(START_FEN, {});
  give_book(g, {{key_of(g), book_move("e2", "e4"), 1, 0}, {key_of(g), book_move("d2", "d4"), 1, 0}});
  EXPECT_EQ(candidates_here().size(), 2u);
  EXPECT_EQ(candidates_here().size(), 2u);
  playmove(game, move_of("e2e4"));
  EXPECT_TRUE(candidates_here().empty());
  takeback(game);
  EXPECT_EQ(candidates_here().size(), 2u);
}

// A broken book repeating one move more often than a position has moves
// fills the candidate list and no further.
TEST_F(BookChoice, CandidateListNeverOverflows)
{
  gamestate_t *g = game_after(START_FEN, {});
  std::vector<polyglot_position_t> entries(3 * MAX_MOVES, {key_of(g), book_move("e2", "e4"), 65535, 0});
  give_book(g, entries);
  std::vector<book_candidate_t> list(MAX_MOVES + 8, {0xdeadbeef, -1});
  int n = 0;
  move_t chosen = choose_book_move(game, list.data(), &n);
  EXPECT_EQ(n, MAX_MOVES);
  EXPECT_EQ(chosen, move_of("e2e4"));
  for (size_t i = MAX_MOVES; i < list.size(); i++) EXPECT_EQ(list[i].move, 0xdeadbeef);
}

// The book Debian ships with gnuchess (about 180,000 entries), checked
// against the entries read straight from the file.
class RealBook : public BookChoice {
 protected:
  static constexpr const char *PATH = "/usr/share/games/gnuchess/book.bin";
  std::vector<polyglot_position_t> all;

  void SetUp() override
  {
    FILE *f = std::fopen(PATH, "rb");
    if (!f) GTEST_SKIP() << PATH << " is not installed";
    polyglot_position_t e;
    while (entry_from_file(f, &e)) all.push_back(e);
    std::fclose(f);
  }

  std::vector<polyglot_position_t> entries_of(uint64_t key)
  {
    auto range = std::equal_range(all.begin(), all.end(), polyglot_position_t{key, 0, 0, 0},
                                  [](const polyglot_position_t &a, const polyglot_position_t &b) {
                                    return a.key < b.key;
                                  });
    return std::vector<polyglot_position_t>(range.first, range.second);
  }

  // Each candidate stands for a book entry of the position, in file order:
  // same origin square and weight.
  void expect_candidates_from(const std::vector<book_candidate_t> &list, const std::vector<polyglot_position_t> &book)
  {
    size_t next = 0;
    for (const book_candidate_t &c : list) {
      while (next < book.size() &&
             !(((book[next].move >> 6) & 63) == get_move_origin(c.move) && book[next].weight == c.weight))
        next++;
      ASSERT_LT(next, book.size()) << "candidate " << move_string(c.move, nullptr) << " is not in the book";
      next++;
    }
  }
};

TEST_F(RealBook, StartPositionFollowsTheWeights)
{
  ASSERT_TRUE(std::is_sorted(all.begin(), all.end(),
                             [](const polyglot_position_t &a, const polyglot_position_t &b) { return a.key < b.key; }));
  open_book(game_after(START_FEN, {}), PATH);

  std::vector<polyglot_position_t> book = entries_of(key_of(game));
  std::vector<book_candidate_t> list = candidates_here();
  size_t playable = std::count_if(book.begin(), book.end(), [](const polyglot_position_t &e) { return e.weight; });
  ASSERT_GT(playable, 1u);
  ASSERT_EQ(list.size(), playable);
  expect_candidates_from(list, book);

  double total = 0;
  for (const book_candidate_t &c : list) total += c.weight;
  sgenrand(4242);
  const int draws = 5000;
  std::vector<int> count(list.size());
  for (int i = 0; i < draws; i++) {
    move_t chosen = 0;
    candidates_here(&chosen);
    auto it = std::find_if(list.begin(), list.end(), [chosen](const book_candidate_t &c) { return c.move == chosen; });
    ASSERT_NE(it, list.end());
    count[it - list.begin()]++;
  }
  for (size_t i = 0; i < list.size(); i++) {
    double p = list[i].weight / total;
    double sigma = std::sqrt(draws * p * (1 - p));
    EXPECT_NEAR(count[i], draws * p, 5 * sigma + 5) << move_string(list[i].move, nullptr);
  }
}

// Games played from the book alone: every move drawn is a legal move the
// book holds for the position, until the book runs out.
TEST_F(RealBook, PlaysOnlyBookMovesInTheOpening)
{
  open_book(game_after(START_FEN, {}), PATH);
  sgenrand(77);
  size_t longest = 0;
  for (int n = 0; n < 100; n++) {
    setup_fen_position(game, START_FEN);
    game->out_book = false;
    for (int ply = 0; ply < 20; ply++) {
      move_t chosen = 0;
      std::vector<book_candidate_t> list = candidates_here(&chosen);
      if (!chosen) break;
      expect_candidates_from(list, entries_of(key_of(game)));
      movelist_t legal;
      generate_legal_moves(&legal, game->board, game->side_to_move);
      EXPECT_NE(std::find(legal.move, legal.move + legal.num_moves, chosen), legal.move + legal.num_moves);
      playmove(game, chosen);
    }
    longest = std::max(longest, game->moves_played);
  }
  EXPECT_GE(longest, 6u);
}

}  // namespace
