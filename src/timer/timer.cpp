#include "timer/timer.h"

#include <algorithm>
#include <ctime>

#include "misc/keypressed.h"

namespace {

constexpr int MOVE_OVERHEAD_MSEC = 50;

}  // namespace

uint64_t get_timer()
{
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

void start_clock(gamestate_t *game) { game->start_time = get_timer(); }

int peek_timer(const gamestate_t *game) { return static_cast<int>((get_timer() - game->start_time) / 1000); }

int get_game_time_for_move(const gamestate_t *game)
{
  if (game->pondering) return keyboard_input_waiting() ? 0 : UNLIMITED_TIME;
  if (game->time_per_move) return game->time_per_move;
  if (!game->check_clock) return UNLIMITED_TIME;

  // Plan for the moves left to the time control, or for a horizon that
  // shrinks from 35 to 20 moves as the game goes on.
  int n;
  if (game->movestogo) n = game->movestogo;
  else if (game->root_moves_played >= 20) n = 20;
  else n = game->root_moves_played + 15;
  if (n < 0) n = 10;

  const int left = game->time_left[game->running_clock];
  int t = left / n;
  int inc = game->time_inc[game->running_clock];
  if (inc) t = (4 * t) / 5 + (31 * inc) / 32;
  if (n <= 4) t = static_cast<int>(t * 0.95);  // a reserve when the time control is near
  // The increment comes only after the move: a low clock with a large
  // increment must not plan beyond what the clock holds, less the time the
  // move takes to reach the interface.
  if (left > 0 && t > left - MOVE_OVERHEAD_MSEC) t = std::max(left - MOVE_OVERHEAD_MSEC, 0);
  return t;
}

bool check_time_per_move_clock(const gamestate_t *game) { return peek_timer(game) >= game->time_per_move; }

bool check_time_for_game(const gamestate_t *game)
{
  const int budget = get_game_time_for_move(game);
  if (budget == UNLIMITED_TIME) return false;
  return peek_timer(game) >= budget + game->extra_time;
}

void allow_extra_time(gamestate_t *game)
{
  if (game->check_clock != check_time_for_game || game->pondering) return;
  const int budget = get_game_time_for_move(game);
  // Never more than a quarter of the clock for one move in all.
  const int room = game->time_left[game->running_clock] / 4 - budget;
  game->extra_time = std::max(0, std::min(budget, room));
}

bool may_start_iteration(const gamestate_t *game, bool settled, int best_move_share)
{
  if (!game->check_clock || game->check_clock == check_time_per_move_clock) return true;
  const int budget = get_game_time_for_move(game);
  if (budget == UNLIMITED_TIME) return true;
  // The next iteration takes about as long as all before it together.
  int64_t limit = (budget + game->extra_time) / 2;
  if (settled) limit = limit * 7 / 10;
  // Each tenth of the nodes above or below the neutral share takes or
  // gives a tenth of the time, by half at most.
  const int scale = std::clamp(1000 + NEUTRAL_BEST_MOVE_SHARE - best_move_share, 500, 1500);
  limit = limit * scale / 1000;
  return peek_timer(game) <= limit;
}

void set_time_per_move(gamestate_t *game, int msec)
{
  game->time_per_move = msec;
  game->check_clock = check_time_per_move_clock;
}

void set_time_for_game(gamestate_t *game)
{
  game->time_per_move = 0;
  game->check_clock = check_time_for_game;
}

void set_infinite_time(gamestate_t *game) { game->check_clock = nullptr; }

void hold_clock_until_ponderhit(gamestate_t *game)
{
  game->ponderhit_clock = game->check_clock;
  game->check_clock = nullptr;
  game->awaiting_ponderhit = true;
}

void start_ponderhit_clock(gamestate_t *game)
{
  if (!game->awaiting_ponderhit) return;
  game->awaiting_ponderhit = false;
  game->check_clock = game->ponderhit_clock;
}
