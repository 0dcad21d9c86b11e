// Helpers for the opening-book tests: books written into temporary files,
// and games reached by a list of moves.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game.h"
#include "import/fen.h"
#include "inline/game.h"
#include "pg_book/pg_book.h"
#include "rules/move_text.h"
#include "square.h"
#include "vesk.h"

inline void initialise_once()
{
  static bool done = false;
  if (!done) initialise_vesk();
  done = true;
}

// A file in the test's temporary directory, removed when the test ends.
struct temp_file_t {
  std::string path;
  temp_file_t()
  {
    std::string pattern = testing::TempDir() + "vesk_book_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd >= 0) close(fd);
    path = name.data();
  }
  ~temp_file_t() { std::remove(path.c_str()); }
  temp_file_t(const temp_file_t &) = delete;
  temp_file_t &operator=(const temp_file_t &) = delete;
};

// The move field of a book entry: origin and destination as text, and the
// promotion piece (0 none, 1 knight, 2 bishop, 3 rook, 4 queen).
inline uint16_t book_move(const char *from, const char *to, int promotion = 0)
{
  int f = parse_square(from[0], from[1]), t = parse_square(to[0], to[1]);
  return uint16_t(promotion << 12 | f << 6 | t);
}

inline std::string encode_entry(const polyglot_position_t &e)
{
  std::string bytes;
  auto put = [&bytes](uint64_t value, int size) {
    for (int i = size - 1; i >= 0; i--) bytes.push_back(char((value >> (8 * i)) & 0xff));
  };
  put(e.key, 8);
  put(e.move, 2);
  put(e.weight, 2);
  put(e.learn, 4);
  return bytes;
}

inline void write_bytes(const std::string &path, const std::string &bytes)
{
  FILE *f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

// Writes the entries sorted by key as a book file; entries of one key keep
// the order they were given in.
inline void write_book(const std::string &path, std::vector<polyglot_position_t> entries)
{
  std::stable_sort(entries.begin(), entries.end(),
                   [](const polyglot_position_t &a, const polyglot_position_t &b) { return a.key < b.key; });
  std::string bytes;
  for (const polyglot_position_t &e : entries) bytes += encode_entry(e);
  write_bytes(path, bytes);
}

// A game from a FEN text and then the given moves (coordinates or SAN).
inline gamestate_t *game_after(const char *fen, const std::vector<const char *> &moves)
{
  gamestate_t *game = load_fen_position(fen);
  for (const char *text : moves) {
    move_t move = move_string_to_move(game, text);
    EXPECT_NE(move, 0u) << text;
    if (move) playmove(game, move);
  }
  return game;
}

inline constexpr const char *START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

inline uint64_t key_of(const gamestate_t *game) { return get_polyglot_key(game->board, game->side_to_move); }
