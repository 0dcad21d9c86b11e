// Search limits and time control.
#include "interface/command_arithmetic.h"
#include "interface/commands.h"
#include "interface/line_text.h"
#include "interface/tell_user.h"
#include "timer/timer.h"

void handle_sd(loop_state_t *loop, const char *line)
{
  // The root driver caps the depth at what the search allows.
  int depth;
  if (!read_int(line + 2, &depth) || depth < 1) {
    report_command_error(loop, "bad depth", line);
    return;
  }
  loop->depth = depth;
}

void handle_st_inf(loop_state_t *loop, const char *)
{
  loop->time_control.kind = NO_TIME_LIMIT;
  set_infinite_time(loop->game);
}

void handle_st(loop_state_t *loop, const char *line)
{
  gamestate_t *game = loop->game;
  int msec;
  if (!read_time_per_move(text_from_character(line, 4), &msec)) {
    report_command_error(loop, "bad time per move", line);
    return;
  }
  loop->time_per_move = msec;
  loop->time_control.kind = TIME_PER_MOVE;
  set_time_per_move(game, loop->time_per_move);
  if (loop->nps > 0) game->max_nodes = node_limit_for_rate(loop->nps, loop->time_per_move);
}

void handle_level(loop_state_t *loop, const char *line)
{
  level_t level;
  if (!read_level(text_from_character(line, 7), &level)) {
    report_command_error(loop, "bad time control", line);
    return;
  }
  loop->time_control = time_control_t{GAME_CLOCK, level.moves, level.time_msec, level.increment_msec};
  restart_time_control(loop);
}

void restart_time_control(loop_state_t *loop)
{
  gamestate_t *game = loop->game;
  const time_control_t &control = loop->time_control;
  switch (control.kind) {
    case NO_TIME_CONTROL: break;
    case TIME_PER_MOVE:
      set_time_per_move(game, loop->time_per_move);
      if (loop->nps > 0) game->max_nodes = node_limit_for_rate(loop->nps, loop->time_per_move);
      break;
    case GAME_CLOCK:
      game->time_left[0] = game->time_left[1] = control.time_msec;
      game->movestotc = game->movestogo = control.moves;
      game->time_inc[0] = game->time_inc[1] = control.increment_msec;
      set_time_for_game(game);
      break;
    case NO_TIME_LIMIT: set_infinite_time(game); break;
  }
}

void handle_time(loop_state_t *loop, const char *line)
{
  int msec;
  if (!read_clock_time(text_from_character(line, 6), &msec)) {
    report_command_error(loop, "bad clock time", line);
    return;
  }
  loop->game->time_left[0] = loop->game->time_left[1] = msec;
  // An interface sends the clocks before every move whatever the control;
  // they rule the search only on a game clock, not against "st".
  const time_control_kind_t kind = loop->time_control.kind;
  if (kind == GAME_CLOCK || kind == NO_TIME_CONTROL) set_time_for_game(loop->game);
}

void handle_nps(loop_state_t *loop, const char *line)
{
  // A negative rate is none.
  int nps;
  if (!read_int(text_from_character(line, 5), &nps)) {
    report_command_error(loop, "bad node rate", line);
    return;
  }
  loop->nps = nps;
  loop->game->max_nodes = node_limit_for_rate(loop->nps, loop->time_per_move);
}

void handle_maxnodes(loop_state_t *loop, const char *line)
{
  // No number (or 0) lifts the limit; a word that is no number is refused
  // and leaves the limit as it was.
  uint64_t nodes = 0;
  const char *text = skip_blanks(text_from_character(line, 10));
  if (*text && !read_unsigned(text, &nodes)) {
    report_command_error(loop, "bad node count", line);
    return;
  }
  loop->game->max_nodes = static_cast<size_t>(nodes);
}

// The interface holds the game: the engine neither thinks nor ponders until
// "resume". A search of the engine's own move is paused by the input handler
// while it runs; between searches no clock of the engine runs.
void handle_pause(loop_state_t *loop, const char *) { loop->paused = true; }
void handle_resume(loop_state_t *loop, const char *) { loop->paused = false; }
