// Shared helpers for the unit tests: the engine's tables are built once per
// process, and games are made from FEN strings and released automatically.
#pragma once

#include <memory>
#include <string>

#include "evaluate.h"
#include "game.h"
#include "vesk.h"

inline void init_engine_once()
{
  static bool done = [] {
    initialise_vesk();
    // The hand-computed values of the tests assume the hand-set evaluation.
    load_evaluation_parameter_set("classic");
    return true;
  }();
  (void)done;
}

struct game_deleter {
  void operator()(gamestate_t *game) const { end_game(game); }
};
using game_ptr = std::unique_ptr<gamestate_t, game_deleter>;

inline game_ptr game_from_fen(const std::string &fen)
{
  init_engine_once();
  game_ptr game(load_fen_position(fen.c_str()));
  game->root_board = game->board;
  return game;
}

inline game_ptr new_game()
{
  init_engine_once();
  game_ptr game(create_game());
  start_new_game(game.get());
  game->root_board = game->board;
  return game;
}
