// The Polyglot key of a position and the book-file reader.
#include <fcntl.h>

#include <map>
#include <random>

#include "book/book.h"
#include "export/fen.h"
#include "import/fen.h"
#include "movegen.h"
#include "test_book_files.h"

namespace {

class BookReader : public testing::Test {
 protected:
  static void SetUpTestSuite() { initialise_once(); }
};

// Published reference keys of the Polyglot format, each reached both by
// playing the moves and by reading the FEN.
TEST_F(BookReader, KeysMatchThePublishedValues)
{
  struct {
    std::vector<const char *> moves;
    const char *fen;
    uint64_t key;
  } cases[] = {
    {{}, START_FEN, 0x463b96181691fc9cull},
    // No black pawn beside e4: the en-passant file is not keyed, even though
    // the FEN names e3.
    {{"e2e4"}, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0x823c9b50fd114196ull},
    {{"e2e4", "d7d5"}, "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", 0x0756b94461c50fb0ull},
    {{"e2e4", "d7d5", "e4e5"}, "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", 0x662fafb965db29d4ull},
    // The white pawn on e5 could take f5 en passant: the f-file is keyed.
    {{"e2e4", "d7d5", "e4e5", "f7f5"}, "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
     0x22a48b5a8e47ff78ull},
    // A king move gives up both castling rights of its side.
    {{"e2e4", "d7d5", "e4e5", "f7f5", "Ke2"}, "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3",
     0x652a607ca3f242c1ull},
    {{"e2e4", "d7d5", "e4e5", "f7f5", "Ke2", "Kf7"}, "rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4",
     0x00fdd303c946bdd9ull},
    {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"}, "rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3",
     0x3c8123ea7b067637ull},
    // The a1 rook has moved: White keeps only the short castling.
    {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "Ra3"},
     "rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4", 0x5c3f9b829b279560ull},
  };
  for (const auto &c : cases) {
    gamestate_t *played = game_after(START_FEN, c.moves);
    gamestate_t *read = load_fen_position(c.fen);
    EXPECT_EQ(key_of(played), c.key) << c.fen;
    EXPECT_EQ(key_of(read), c.key) << c.fen;
    end_game(played);
    end_game(read);
  }
}

// Every position up to two half-moves from the start: 421 distinct keys.
std::vector<gamestate_t *> positions_near_start()
{
  std::vector<gamestate_t *> games;
  gamestate_t *root = load_fen_position(START_FEN);
  games.push_back(game_after(START_FEN, {}));
  movelist_t first;
  generate_legal_moves(&first, root->board, root->side_to_move);
  for (int i = 0; i < first.num_moves; i++) {
    playmove(root, first.move[i]);
    games.push_back(load_fen_position(make_fen_string(root, nullptr)));
    movelist_t second;
    generate_legal_moves(&second, root->board, root->side_to_move);
    for (int j = 0; j < second.num_moves; j++) {
      playmove(root, second.move[j]);
      games.push_back(load_fen_position(make_fen_string(root, nullptr)));
      takeback(root);
    }
    takeback(root);
  }
  end_game(root);
  return games;
}

std::vector<polyglot_position_t> walk_entries(polyglot_book_t *book, const gamestate_t *game)
{
  std::vector<polyglot_position_t> found;
  for (polyglot_position_t *e = get_polyglot_book_move(book, game->board, game->side_to_move); e;
       e = get_next_polyglot_book_move(book)) {
    found.push_back(*e);
    free_polyglot_book_move(e);
    if (found.size() > 100) break;
  }
  return found;
}

// Books of many sizes hold one to three entries for a subset of the
// positions. Every position of the book, the file's first and last included,
// yields exactly its entries in file order; every other position (keys below,
// between and above the book's) yields none.
TEST_F(BookReader, FindsEveryPositionOfBooksOfAnySize)
{
  std::vector<gamestate_t *> games = positions_near_start();
  ASSERT_EQ(games.size(), 421u);
  std::mt19937 shuffle(7);
  std::shuffle(games.begin(), games.end(), shuffle);

  for (size_t size : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 17u, 33u, 100u, 421u}) {
    std::map<uint64_t, std::vector<polyglot_position_t>> expected;
    std::vector<polyglot_position_t> entries;
    for (size_t i = 0; i < size; i++) {
      uint64_t key = key_of(games[i]);
      for (size_t j = 0; j <= i % 3; j++) {
        polyglot_position_t e = {key, uint16_t(i * 4 + j), uint16_t(j + 1), uint32_t(i)};
        entries.push_back(e);
        expected[key].push_back(e);
      }
    }
    temp_file_t file;
    write_book(file.path, entries);
    polyglot_book_t *book = open_polyglot_opening_book(file.path.c_str());
    ASSERT_NE(book, nullptr);
    for (gamestate_t *game : games) {
      std::vector<polyglot_position_t> found = walk_entries(book, game);
      const std::vector<polyglot_position_t> &want = expected[key_of(game)];
      ASSERT_EQ(found.size(), want.size()) << "book of " << size << " positions";
      for (size_t k = 0; k < want.size(); k++) {
        EXPECT_EQ(found[k].key, want[k].key);
        EXPECT_EQ(found[k].move, want[k].move);
        EXPECT_EQ(found[k].weight, want[k].weight);
        EXPECT_EQ(found[k].learn, want[k].learn);
      }
    }
    close_polyglot_opening_book(book);
  }
  for (gamestate_t *game : games) end_game(game);
}

// A second query for the position just asked about hands out its next entry;
// a query for another position starts afresh.
TEST_F(BookReader, RepeatedQueriesWalkThePosition)
{
  gamestate_t *start = game_after(START_FEN, {});
  gamestate_t *e4 = game_after(START_FEN, {"e2e4"});
  temp_file_t file;
  write_book(file.path, {{key_of(start), 1, 1, 0}, {key_of(start), 2, 1, 0}, {key_of(start), 3, 1, 0},
                         {key_of(e4), 4, 1, 0}});
  polyglot_book_t *book = open_polyglot_opening_book(file.path.c_str());
  ASSERT_NE(book, nullptr);

  auto query = [book](const gamestate_t *game) {
    polyglot_position_t *e = get_polyglot_book_move(book, game->board, game->side_to_move);
    int move = e ? e->move : 0;
    free_polyglot_book_move(e);
    return move;
  };
  EXPECT_EQ(query(start), 1);
  EXPECT_EQ(query(start), 2);
  EXPECT_EQ(query(start), 3);
  EXPECT_EQ(query(start), 0);
  EXPECT_EQ(query(start), 0);
  EXPECT_EQ(get_next_polyglot_book_move(book), nullptr);
  EXPECT_EQ(query(e4), 4);
  EXPECT_EQ(query(start), 1);

  // Once a position is walked to its end, asking for further entries must not
  // start over at the top of the file.
  EXPECT_EQ(query(start), 2);
  EXPECT_EQ(query(start), 3);
  EXPECT_EQ(get_next_polyglot_book_move(book), nullptr);
  EXPECT_EQ(get_next_polyglot_book_move(book), nullptr);

  rewind_polyglot_opening_book(book);
  EXPECT_EQ(query(start), 1);

  close_polyglot_opening_book(book);
  end_game(start);
  end_game(e4);
}

// Files that hold no whole entry, or a partial entry after whole ones: the
// partial entry is never read as one.
TEST_F(BookReader, ShortAndTruncatedFiles)
{
  gamestate_t *start = game_after(START_FEN, {});
  polyglot_position_t entry = {key_of(start), 7, 1, 0};
  std::string whole = encode_entry(entry);
  struct {
    std::string bytes;
    size_t entries;
  } cases[] = {
    {"", 0},
    {whole.substr(0, 1), 0},
    {whole.substr(0, 15), 0},
    {whole, 1},
    {whole + whole.substr(0, 15), 1},
    {whole + whole + whole.substr(0, 8), 2},
  };
  for (const auto &c : cases) {
    temp_file_t file;
    write_bytes(file.path, c.bytes);
    polyglot_book_t *book = open_polyglot_opening_book(file.path.c_str());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(walk_entries(book, start).size(), c.entries) << c.bytes.size() << " bytes";
    close_polyglot_opening_book(book);
  }
  end_game(start);
}

TEST_F(BookReader, MissingFilesAndNullBooks)
{
  gamestate_t *start = game_after(START_FEN, {});
  EXPECT_EQ(open_polyglot_opening_book((testing::TempDir() + "no_such_dir/no_such.bin").c_str()), nullptr);
  EXPECT_EQ(open_opening_book((testing::TempDir() + "no_such_book.bin").c_str()), nullptr);
  EXPECT_EQ(open_opening_book(nullptr), nullptr);
  EXPECT_EQ(get_book_move(nullptr, start->board, start->side_to_move), nullptr);
  EXPECT_EQ(get_next_book_move(nullptr), nullptr);
  EXPECT_EQ(get_polyglot_book_move(nullptr, start->board, start->side_to_move), nullptr);
  EXPECT_EQ(get_next_polyglot_book_move(nullptr), nullptr);
  close_opening_book(nullptr);
  close_polyglot_opening_book(nullptr);
  free_book_move(nullptr);
  end_game(start);
}

// The front end hands out the reader's entries unchanged.
TEST_F(BookReader, FrontEndPassesEntriesThrough)
{
  gamestate_t *start = game_after(START_FEN, {});
  temp_file_t file;
  write_book(file.path, {{key_of(start), book_move("e2", "e4"), 5, 9}, {key_of(start), book_move("d2", "d4"), 3, 0}});
  book_t *book = open_opening_book(file.path.c_str());
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->type, 1u);
  opening_position_t *first = get_book_move(book, start->board, start->side_to_move);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->move, book_move("e2", "e4"));
  EXPECT_EQ(first->weight, 5);
  EXPECT_EQ(first->learn, 9u);
  opening_position_t *second = get_next_book_move(book);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->move, book_move("d2", "d4"));
  EXPECT_EQ(get_next_book_move(book), nullptr);
  free_book_move(first);
  free_book_move(second);
  close_opening_book(book);
  end_game(start);
}

// Arbitrary bytes are read as entries like any others: lookups end, return
// only entries of the position asked for, and touch nothing outside.
TEST_F(BookReader, ArbitraryBytesAreHarmless)
{
  std::vector<gamestate_t *> games = {game_after(START_FEN, {}), game_after(START_FEN, {"e2e4"}),
                                      game_after(START_FEN, {"d2d4", "d7d5"})};
  std::mt19937 noise(11);
  for (size_t size : {0u, 5u, 16u, 17u, 160u, 4099u, 65536u}) {
    std::string bytes;
    for (size_t i = 0; i < size; i++) bytes.push_back(char(noise() & 0xff));
    // Plant the start position's key at a few whole and broken offsets.
    std::string start_key = encode_entry({key_of(games[0]), 0, 0, 0}).substr(0, 8);
    for (size_t at : {size_t(0), size / 2, size / 2 + 3})
      if (at + 8 <= size) bytes.replace(at, 8, start_key);
    temp_file_t file;
    write_bytes(file.path, bytes);
    polyglot_book_t *book = open_polyglot_opening_book(file.path.c_str());
    ASSERT_NE(book, nullptr);
    for (const gamestate_t *game : games)
      for (int repeat = 0; repeat < 3; repeat++)
        for (const polyglot_position_t &e : walk_entries(book, game)) EXPECT_EQ(e.key, key_of(game));
    close_polyglot_opening_book(book);
  }
  // A directory opens as a file on some systems but cannot be read.
  polyglot_book_t *book = open_polyglot_opening_book(testing::TempDir().c_str());
  if (book) {
    EXPECT_TRUE(walk_entries(book, games[0]).empty());
    close_polyglot_opening_book(book);
  }
  for (gamestate_t *game : games) end_game(game);
}

// Entries beyond 4 GiB: the last entries of a sparse file of 5 GiB whose
// first part reads as entries of key 0, below every real key.
TEST_F(BookReader, FindsEntriesBeyondFourGigabytes)
{
  gamestate_t *start = game_after(START_FEN, {});
  temp_file_t file;
  const off_t size = off_t(5) << 30;
  std::string tail = encode_entry({key_of(start), 1, 1, 0}) + encode_entry({key_of(start), 2, 1, 0});
  int fd = open(file.path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, size), 0);
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), size - off_t(tail.size())), ssize_t(tail.size()));
  close(fd);

  polyglot_book_t *book = open_polyglot_opening_book(file.path.c_str());
  ASSERT_NE(book, nullptr);
  std::vector<polyglot_position_t> found = walk_entries(book, start);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].move, 1);
  EXPECT_EQ(found[1].move, 2);
  EXPECT_EQ(book->offset, -1);
  close_polyglot_opening_book(book);
  end_game(start);
}

}  // namespace
