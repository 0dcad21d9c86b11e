#include "computer/analyse.h"

#include "computer/computer.h"

namespace {

constexpr int ANALYSIS_DEPTH = 60;

}  // namespace

bool computer_analyse(gamestate_t *game, bool (*input_check)(gamestate_t *game))
{
  bool (*const saved_keyboard)(gamestate_t *) = game->check_keyboard;
  bool (*const saved_clock)(const gamestate_t *) = game->check_clock;
  // No time budget and no node limit (one may be left from "nps" and "st"):
  // only input stops the search.
  const size_t saved_max_nodes = game->max_nodes;
  game->max_nodes = 0;
  game->pondering = true;
  // No clock: input alone ends the search, and the search answers the
  // lines that need not end it.
  game->check_clock = nullptr;
  stop_analysing = false;

  // The search answers the questions an interface asks while it analyses;
  // any other line is read by the command loop, at the root, where a move
  // or a take-back can be acted on.
  game->check_keyboard = input_check;
  if (game->analysing) computer_play(game, ANALYSIS_DEPTH);

  game->check_keyboard = saved_keyboard;
  game->check_clock = saved_clock;
  game->max_nodes = saved_max_nodes;
  game->pondering = false;
  game->ponder_move = 0;
  return true;
}
