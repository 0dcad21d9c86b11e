// Moves, who plays them, and the offers and results of a game.
#include <cctype>
#include <cstring>

#include "computer/legal_move.h"
#include "game.h"
#include "inline/game.h"
#include "interface/command_arithmetic.h"
#include "interface/commands.h"
#include "interface/input_move.h"
#include "interface/log.h"
#include "interface/xboard.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "search/draw.h"

namespace {

// The engine takes a draw offer when its last search saw it at least this
// far behind.
constexpr int DRAW_ACCEPT_MARGIN = 50;

// Could the first word of the line be meant as a move, in any of the forms
// people and programs type (e2e4, e7e8q, Nf3, exd8=Q, Ng1-f3, e5xd6ep, O-O,
// 0-0-0), right or wrong (i2i4)? Only such a line is answered as an illegal
// move when it is not one; any other line is a command the engine does not know.
bool looks_like_move(const char *line)
{
  const size_t length = std::strcspn(line, " \t");
  bool square = false;
  for (size_t i = 0; i < length; i++) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (!std::isalnum(c) && !std::strchr("-=+#!?:.", c)) return false;
    if (std::isalpha(c) && i + 1 < length && std::isdigit(static_cast<unsigned char>(line[i + 1]))) square = true;
  }
  // Castling names no square.
  const bool castling = length >= 2 && std::strchr("Oo0", line[0]) && std::strchr("-Oo0", line[1]);
  return square || castling;
}

void report_unknown_command(const loop_state_t *loop, const char *line)
{
  if (loop->uci_mode)
    log_xboard_output("info string Unknown command: %s\n", line);
  else
    log_xboard_output("Error (unknown command): %s\n", line);
}

// The score of the engine's latest search, when the engine made one of the
// last two moves of the game (the root driver stores it after the move).
bool latest_engine_score(const loop_state_t *loop, int *score)
{
  const gamestate_t *game = loop->game;
  for (size_t back = 0; back < 2 && back < game->moves_played; back++) {
    const size_t after = game->moves_played - back;
    if (get_move_player(game->move_list[after - 1]) != loop->my_colour) continue;
    *score = game->score[after];
    return true;
  }
  return false;
}

}  // namespace

void handle_move(loop_state_t *loop, const char *line)
{
  if (!looks_like_move(line)) {
    report_unknown_command(loop, line);
    return;
  }
  if (input_move(loop->game, line)) return;
  if (lacks_promotion_piece(loop->game, line))
    log_xboard_output("Illegal move (promotion piece missing: add Q, R, B or N): %s\n", line);
  else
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

// The engine takes the side that is not to move: it waits (pondering, when
// allowed) for the opponent's move and then answers it.
void handle_playother(loop_state_t *loop, const char *)
{
  gamestate_t *game = loop->game;
  loop->my_colour = game->side_to_move ^ 0x80;
  loop->in_play = true;
  if (game->movestotc) game->movestogo = moves_to_go_for(game->movestotc, game->moves_played, loop->my_colour);
}

void handle_undo(loop_state_t *loop, const char *) { takeback(loop->game); }

void handle_remove(loop_state_t *loop, const char *)
{
  takeback(loop->game);
  takeback(loop->game);
}

// The reply the engine expects, when it is a move of the current position,
// in SAN as interfaces read it; in analysis the move it holds best.
void handle_hint(loop_state_t *loop, const char *)
{
  gamestate_t *game = loop->game;
  if (game->analysing) {
    send_best_move_hint(game, game->board, game->side_to_move);
    return;
  }
  if (!is_legal_move(game, game->ponder_move)) return;
  movelist_t legal;
  generate_legal_moves(&legal, game->board, game->side_to_move);
  char text[16];
  log_xboard_output("Hint: %s\n", short_move_string(game->ponder_move, &legal, text));
}

// The opponent offers a draw. Accepting is answering with an offer of one's
// own; declining is saying nothing.
void handle_draw(loop_state_t *loop, const char *)
{
  if (!loop->in_play) return;
  int score = 0;
  const bool behind = latest_engine_score(loop, &score) && score <= -DRAW_ACCEPT_MARGIN;
  if (behind || material_draw(loop->game->board)) log_xboard_output("offer draw\n");
}

// The game is over: the engine plays no further move in it.
void handle_result(loop_state_t *loop, const char *) { loop->in_play = false; }
