#include "computer/analyse.h"

#include "computer/computer.h"
#include "interface/input_handlers.h"
#include "misc/input_reader.h"
#include "misc/keypressed.h"
#include "timer/timer.h"

namespace {

constexpr int ANALYSIS_DEPTH = 60;

}  // namespace

bool computer_analyse(gamestate_t *game)
{
  bool (*const line_handler)(gamestate_t *) = game->check_keyboard;
  bool (*const saved_clock)(const gamestate_t *) = game->check_clock;
  // No time budget and no node limit (one may be left from "nps" and "st"):
  // only input stops the search.
  const size_t saved_max_nodes = game->max_nodes;
  game->max_nodes = 0;
  game->pondering = true;
  set_ponder_timer(game);
  stop_analysing = false;

  while (game->analysing && !stop_analysing) {
    // The search only looks for input; the line itself is read afterwards,
    // at the root, where a move or a take-back can be acted on.
    game->check_keyboard = interrupt_ponder;
    computer_play(game, ANALYSIS_DEPTH);
    // A search that stopped with nothing waiting ended by itself (its depth
    // reached): searching the same position again would only repeat it. The
    // command loop then waits for the next line.
    if (!keyboard_input_waiting()) break;
    if (line_handler) line_handler(game);
    // At the end of input every search would stop at once and no line
    // would ever come: leave it to the command loop to end the program.
    if (input_at_end()) break;
  }

  game->check_keyboard = line_handler;
  game->check_clock = saved_clock;
  game->max_nodes = saved_max_nodes;
  game->pondering = false;
  game->ponder_move = 0;
  return true;
}
