// Small helpers shared by the search tests: a game set up from a FEN with
// the engine's tables initialised, and moves looked up from text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "evaluate.h"
#include "game.h"
#include "hash/hashtable.h"
#include "import/fen.h"
#include "inline/game.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "vesk.h"

namespace search_test {

inline void initialise_once()
{
  static const bool done = [] {
    initialise_vesk();
    // The hand-computed values of the tests assume the hand-set evaluation.
    load_evaluation_parameter_set("classic");
    return true;
  }();
  (void)done;
}

// A started game in the position of fen, with a small table, no output, no
// clock, no input callback and no randomness.
inline gamestate_t *make_game(const char *fen, size_t table_size = 65536)
{
  initialise_once();
  gamestate_t *game = create_game();
  set_transposition_table_size(game, table_size);
  start_new_game(game);
  game->random_ok = false;
  game->output_iteration = game->uci_output = game->xboard_output = nullptr;
  setup_fen_position(game, fen);
  return game;
}

struct game_deleter {
  void operator()(gamestate_t *game) const { end_game(game); }
};
using game_ptr = std::unique_ptr<gamestate_t, game_deleter>;

inline game_ptr new_game(const char *fen, size_t table_size = 65536) { return game_ptr(make_game(fen, table_size)); }

// The legal move written as text (coordinates or SAN) in the game's position.
inline move_t find_move(gamestate_t *game, const char *text)
{
  move_t move = move_string_to_move(game, text);
  EXPECT_NE(move, 0u) << "no move " << text;
  return move;
}

// Plays a sequence of moves given as blank-separated text.
inline void play_moves(gamestate_t *game, const std::string &moves)
{
  size_t pos = 0;
  while (pos < moves.size()) {
    size_t end = moves.find(' ', pos);
    if (end == std::string::npos) end = moves.size();
    if (end > pos) {
      std::string text = moves.substr(pos, end - pos);
      move_t move = find_move(game, text.c_str());
      if (move) playmove(game, move);
    }
    pos = end + 1;
  }
}

}  // namespace search_test
