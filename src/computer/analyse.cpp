#include "computer/analyse.h"

#include "computer/computer.h"
#include "interface/input_handlers.h"
#include "misc/input_reader.h"
#include "timer/timer.h"

namespace {

constexpr int ANALYSIS_DEPTH = 60;

}  // namespace

bool computer_analyse(gamestate_t *game)
{
  bool (*const line_handler)(gamestate_t *) = game->check_keyboard;
  bool (*const saved_clock)(const gamestate_t *) = game->check_clock;
  game->pondering = true;  // no time budget: only input stops the search
  set_ponder_timer(game);
  stop_analysing = false;

  while (game->analysing && !stop_analysing) {
    // The search only looks for input; the line itself is read afterwards,
    // at the root, where a move or a take-back can be acted on.
    game->check_keyboard = interrupt_ponder;
    computer_play(game, ANALYSIS_DEPTH);
    if (line_handler) line_handler(game);
    // At the end of input every search would stop at once and no line
    // would ever come: leave it to the command loop to end the program.
    if (input_at_end()) break;
  }

  game->check_keyboard = line_handler;
  game->check_clock = saved_clock;
  game->pondering = false;
  game->ponder_move = 0;
  return true;
}
