// Moves, and who plays them.
#include "game.h"
#include "inline/game.h"
#include "interface/command_arithmetic.h"
#include "interface/commands.h"
#include "interface/input_move.h"
#include "interface/log.h"

void handle_move(loop_state_t *loop, const char *line)
{
  if (!input_move(loop->game, line))
    log_xboard_output("Illegal move: %s\n", line);
}

void handle_force(loop_state_t *loop, const char *) { loop->in_play = false; }

void handle_go(loop_state_t *loop, const char *)
{
  gamestate_t *game = loop->game;
  loop->my_colour = game->side_to_move;
  loop->in_play = true;
  if (game->movestotc) game->movestogo = moves_to_go_for(game->movestotc, game->moves_played, loop->my_colour);
}

void handle_undo(loop_state_t *loop, const char *) { takeback(loop->game); }

void handle_remove(loop_state_t *loop, const char *)
{
  takeback(loop->game);
  takeback(loop->game);
}

void handle_hint(loop_state_t *loop, const char *)
{
  char text[16];
  if (loop->game->ponder_move) log_xboard_output("Hint: %s\n", move_string(loop->game->ponder_move, text));
}
