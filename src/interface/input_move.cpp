/*
 * All refusals come before make_room_for_move and playmove, so neither runs for text that yields
 * no move.
 */
#include "interface/input_move.h"

#include "game.h"
#include "inline/game.h"
#include "interface/line_text.h"

bool input_move(gamestate_t *game, const char *text)
{
  if (!game || !text) return false;
  text = skip_blanks(text);
  if (!*text) return false;
  move_t move = move_string_to_move(game, text);
  if (!move) return false;
  make_room_for_move(game);
  playmove(game, move);
  return true;
}
