// Shared helpers for the unit tests: the engine's tables are built once per
// process, and games are made from FEN strings and released automatically.
#pragma once

#include <memory>
#include <string>

#include "evaluate.h"
#include "game.h"
#include "import/fen.h"
#include "interface/command_loop.h"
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

// The process-wide state of the command interface (the output channels
// every new game takes, the console flags), kept when a fixture starts and
// put back when it ends: the handlers a test runs change it ("analyze"
// turns thinking output on), and the next test must not find it so.
struct interface_state_keeper_t {
  output_function_t iteration = default_iteration_output, uci = default_uci_output, xboard = default_xboard_output;
  bool board = show_board, prompt_on = prompt, san_on = san, ponder = may_ponder;
  int games = num_games;

  ~interface_state_keeper_t()
  {
    set_default_output_function(iteration);
    set_uci_output_function(uci);
    set_xboard_output_function(xboard);
    show_board = board;
    prompt = prompt_on;
    san = san_on;
    may_ponder = ponder;
    num_games = games;
  }
};
