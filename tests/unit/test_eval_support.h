// Shared helpers of the evaluation tests: positions from FEN, their colour
// mirror, and a fixture that restores the tunables.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "evaluate.h"
#include "game.h"
#include "import/fen.h"
#include "vesk.h"

// The engine's tables, with the hand-set ("classic") evaluation parameters
// that the hand-computed values of these tests assume.
inline void initialise_engine_once()
{
  static bool done = false;
  if (!done) {
    initialise_vesk();
    load_evaluation_parameter_set("classic");
    done = true;
  }
}

// A game set up from a FEN, with the root at the current position.
struct fen_game_t {
  gamestate_t *game;
  explicit fen_game_t(const std::string &fen)
  {
    initialise_engine_once();
    game = load_fen_position(fen.c_str());
    game->root_board = game->board;
  }
  ~fen_game_t() { end_game(game); }
  fen_game_t(const fen_game_t &) = delete;
  fen_game_t &operator=(const fen_game_t &) = delete;
  const board_t *board() const { return game->board; }
  int evaluate() { return static_evaluation(game, game->side_to_move, -16000, 16000); }
};

inline int evaluate_fen(const std::string &fen)
{
  fen_game_t g(fen);
  return g.evaluate();
}

// The same position with ranks flipped, colours exchanged and the other
// side to move.
inline std::string mirror_fen(const std::string &fen)
{
  std::string fields[6];
  size_t n = 0, pos = 0;
  while (n < 6 && pos <= fen.size()) {
    size_t next = fen.find(' ', pos);
    if (next == std::string::npos) next = fen.size();
    fields[n++] = fen.substr(pos, next - pos);
    pos = next + 1;
  }
  std::string ranks[8];
  int r = 0;
  for (char c : fields[0]) {
    if (c == '/') r++;
    else if (r < 8) ranks[r] += std::isalpha(static_cast<unsigned char>(c)) ? (std::isupper(c) ? char(std::tolower(c)) : char(std::toupper(c))) : c;
  }
  std::string placement;
  for (int i = 7; i >= 0; i--) placement += ranks[i] + (i ? "/" : "");
  std::string side = fields[1] == "b" ? "w" : "b";
  std::string castling;
  if (fields[2].empty() || fields[2] == "-") castling = "-";
  else {
    for (char c : std::string("KQkq")) {
      char mirrored = std::isupper(c) ? char(std::tolower(c)) : char(std::toupper(c));
      if (fields[2].find(mirrored) != std::string::npos) castling += c;
    }
  }
  std::string ep = fields[3].empty() ? "-" : fields[3];
  if (ep != "-" && ep.size() == 2) ep[1] = char('1' + ('8' - ep[1]));
  std::string result = placement + " " + side + " " + castling + " " + ep;
  for (size_t i = 4; i < n; i++) result += " " + fields[i];
  return result;
}

// Restores the classic tunables and the derived tables after a test changes
// them.
class EvalParameters : public ::testing::Test {
 protected:
  void SetUp() override { initialise_engine_once(); }
  void TearDown() override { load_evaluation_parameter_set("classic"); }
};

// A set from square names separated by blanks ("a2 h2").
inline bitboard_t squares(const char *names)
{
  bitboard_t set = 0;
  for (const char *p = names; p[0] && p[1];) {
    if (p[0] == ' ') {
      p++;
      continue;
    }
    set |= square_bitboards[parse_square(p[0], p[1])];
    p += 2;
  }
  return set;
}
