#include "interface/command_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "computer/analyse.h"
#include "computer/computer.h"
#include "computer/ponder.h"
#include "export/fen.h"
#include "game.h"
#include "inline/game.h"
#include "interface/dispatch.h"
#include "interface/input_handlers.h"
#include "interface/line_text.h"
#include "interface/log.h"
#include "misc/keypressed.h"
#include "movegen.h"
#include "rules/move_text.h"

bool show_board = true;
bool prompt = true;
bool san = true;
bool may_ponder = false;
int num_games = 0;

namespace {

// The move just played by the engine, as SAN against the moves it had.
void announce_engine_move(const gamestate_t *game)
{
  move_t move = game->move_list[game->moves_played - 1];
  char text[16];
  if (san) {
    movelist_t legal;
    generate_legal_moves(&legal, game->board - 1, game->side_to_move ^ 0x80);
    log_xboard_output("move %s\n", short_move_string(move, &legal, text));
  } else {
    log_xboard_output("move %s\n", coordinate_move_string(move, text));
  }
}

void announce_game_end(const gamestate_t *game, bool mate)
{
  if (mate)
    log_xboard_output(game->side_to_move == BLACK ? "1-0 {White mates}\n" : "0-1 {Black mates}\n");
  else if (game->fifty_counter[game->moves_played] >= 100)
    log_xboard_output("1/2-1/2 {Draw by 50 move rule}\n");
  else if (draw_by_repetition(game))
    log_xboard_output("1/2-1/2 {Draw by repetition rule}\n");
  else
    log_xboard_output("1/2-1/2 {Stalemate}\n");
}

// The position whose result was announced last: it is announced once, not
// again after every later line.
bool result_announced(const loop_state_t *loop)
{
  const gamestate_t *game = loop->game;
  return loop->ended_at == game->moves_played + 1 && loop->ended_hash == game->board->hash;
}

void note_result_announced(loop_state_t *loop)
{
  loop->ended_at = loop->game->moves_played + 1;
  loop->ended_hash = loop->game->board->hash;
}

// A draw the player to move may claim: the position stands for the third
// time, or each side has made fifty moves without a capture or a pawn move.
// A mate or stalemate comes first; the caller has seen that there are moves.
bool claim_draw(loop_state_t *loop)
{
  const gamestate_t *game = loop->game;
  if (game->fifty_counter[game->moves_played] >= 100)
    log_xboard_output("1/2-1/2 {Draw by 50 move rule}\n");
  else if (count_repetition(game) >= 2)
    log_xboard_output("1/2-1/2 {Draw by repetition rule}\n");
  else
    return false;
  note_result_announced(loop);
  return true;
}

bool side_to_move_has_moves(const gamestate_t *game)
{
  movelist_t legal;
  generate_legal_moves(&legal, game->board, game->side_to_move);
  return legal.num_moves > 0;
}

// After the engine's move: a mate or stalemate it gave ends the game now,
// and a draw its move made is claimed.
void announce_end_after_engine_move(loop_state_t *loop)
{
  gamestate_t *game = loop->game;
  if (side_to_move_has_moves(game)) {
    claim_draw(loop);
    return;
  }
  announce_game_end(game, game->board->in_check);
  note_result_announced(loop);
}

void play_engine_move(loop_state_t *loop)
{
  gamestate_t *game = loop->game;
  if (result_announced(loop)) return;
  // A draw the rules give is claimed rather than played on.
  if (side_to_move_has_moves(game) && claim_draw(loop)) return;
  if (loop->nps >= 0 && loop->time_per_move == 0) {
    log_xboard_output("telluser Warning: specifying NPS without fixed time per move is not implemented\n");
    game->max_nodes = static_cast<size_t>(loop->nps);
  }
  game->pondering = false;
  log_engine_output("Searching position %s\n", make_fen_string(game, nullptr));
  if (!computer_play(game, loop->depth)) {
    announce_game_end(game, root_is_mate);
    note_result_announced(loop);
  } else if (engine_move_called_off()) {
    // The game the move was meant for is being ended or changed ("new",
    // "force", "undo", ...): the move is taken back unsent, and the command
    // loop carries out the line.
    takeback(game);
    game->ponder_move = 0;
  } else {
    announce_engine_move(game);
    if (game->movestogo) {
      game->movestogo--;
      if (game->movestogo == 0) game->movestogo = game->movestotc;
    }
    announce_end_after_engine_move(loop);
  }
}

// The opponent is to move and the engine has a reply in mind to think on.
bool will_ponder(const loop_state_t *loop)
{
  const gamestate_t *game = loop->game;
  return loop->in_play && !loop->paused && game->side_to_move != loop->my_colour && may_ponder && ponder_ok &&
         game->ponder_move && !lines_held();
}

}  // namespace

bool take_input_line(char *line)
{
  bool cut = false;
  if (!take_queued_line(line, MAX_INPUT_LINE + 1, &cut)) return false;
  trim(line);
  log_input_line(line);
  if (cut)
    log_xboard_output("Error (line too long): the characters after the first %zu are dropped\n", MAX_INPUT_LINE);
  return true;
}

bool peek_input_line(char *line)
{
  if (!peek_queued_line(line, MAX_INPUT_LINE + 1)) return false;
  trim(line);
  return true;
}

char *coordinate_move_string(move_t move, char *buffer)
{
  int promotion = is_promotion_move(move);
  std::snprintf(buffer, 6, "%s%s%s", square_str[get_move_origin(move)], square_str[get_move_destination(move)],
                promotion ? lower_piece_str[promotion] : "");
  return buffer;
}

void build_prompt(const loop_state_t *loop, char *buffer, size_t size)
{
  const gamestate_t *game = loop->game;
  std::snprintf(buffer, size, "#%zu%s%s%s>", game->moves_played, game->side_to_move == WHITE ? "w" : "b",
                loop->in_play ? "" : " (f)", player_in_check(game, game->side_to_move) ? "+" : "");
}

void after_line_step(loop_state_t *loop)
{
  gamestate_t *game = loop->game;
  // The lines held while the engine thought come first, as though they had
  // been typed after its move.
  if (loop->paused || loop->position_refused || lines_held()) return;
  if (loop->in_play) {
    game->check_keyboard = keyboard_input_on_move;
    if (game->side_to_move == loop->my_colour) {
      play_engine_move(loop);
    } else if (will_ponder(loop)) {
      // A ponder move that no longer fits the position is forgotten, or the
      // loop would skip its reads to ponder on it again and again.
      if (!computer_ponder(game, input_on_open_search, line_waits_for_command_loop)) game->ponder_move = 0;
    }
  }
  if (game->analysing) computer_analyse(game, input_on_open_search);
}

void process_line(loop_state_t *loop, const char *line)
{
  dispatch_line(loop, line);
  after_line_step(loop);
}

void run_command_loop(loop_state_t *loop)
{
  char input[MAX_INPUT_LINE + 1];
  char prompt_str[256];
  for (;;) {
    input[0] = prompt_str[0] = '\0';
    if (show_board) print_board(loop->game->board);
    if (prompt) {
      build_prompt(loop, prompt_str, sizeof prompt_str);
      std::fputs(prompt_str, stdout);
    }
    // When the engine would ponder and nothing waits, an empty line stands in
    // for the read, so that pondering starts at once.
    bool skip_read = will_ponder(loop) && !keyboard_input_waiting();
    if (!skip_read && !take_held_line(input) && !take_input_line(input)) {
      if (prompt) std::fputs("\n", stdout);
      end_game(loop->game);
      std::exit(0);
    }
    process_line(loop, input);
  }
}

void leave_program(loop_state_t *loop)
{
  end_game(loop->game);
  loop->game = nullptr;
  std::exit(0);
}
