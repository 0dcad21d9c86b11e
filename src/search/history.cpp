#include "search/history.h"

#include <cstdlib>
#include <cstring>

namespace {

// A history entry at or above this many points is at the top of the scale.
constexpr int HISTORY_LIMIT = 16384;
// Entries below this are eligible for a reduction.
constexpr int HISTORY_REDUCTION_THRESHOLD = 50;
// A position this much better than alpha is not one to reduce moves in.
constexpr int HISTORY_REDUCTION_MARGIN = 24;

void halve_all_history(gamestate_t *game)
{
  for (auto &side : game->history)
    for (auto &type : side)
      for (int16_t &entry : type) entry = static_cast<int16_t>(entry / 2);
}

}  // namespace

void clear_history(gamestate_t *game)
{
  std::memset(game->history, 0, sizeof game->history);
  game->max_history[0] = game->max_history[1] = 0;
  for (auto &side : game->history_reduce)
    for (auto &type : side)
      for (int &entry : type) entry = 100;
}

void scale_history(gamestate_t *game)
{
  halve_all_history(game);
  game->max_history[0] = static_cast<int16_t>(game->max_history[0] / 2);
  game->max_history[1] = static_cast<int16_t>(game->max_history[1] / 2);
}

void update_history(gamestate_t *game, move_t move, int weight)
{
  if (game->board->in_check || is_promotion_move(move) || is_capture_move(move)) return;
  int side = side_index(get_move_player(move));
  int16_t &entry = history_entry(game, move);
  entry = static_cast<int16_t>(entry + weight);
  int magnitude = std::abs(static_cast<int>(entry));
  if (magnitude > game->max_history[side]) game->max_history[side] = static_cast<int16_t>(magnitude);
  if (game->max_history[side] > HISTORY_LIMIT) {
    game->max_history[side] = static_cast<int16_t>(game->max_history[side] / 2);
    halve_all_history(game);
  }
}

void update_history_reduction_table(gamestate_t *game, move_t move, move_t prev_move, move_t my_prev_move,
                                    int score, int alpha)
{
  if (!prev_move || !my_prev_move) return;
  history_reduction_entry(game, move) += score > alpha ? 5 : -1;
}

bool reduce_from_history(gamestate_t *game, move_t move, move_t, move_t, int static_score, int alpha)
{
  if (is_capture_move(move)) return false;
  if (game->board->in_check) return false;        // the move gives check
  if ((game->board - 1)->in_check) return false;  // the mover was in check
  if (static_score > alpha + HISTORY_REDUCTION_MARGIN) return false;
  int &entry = history_reduction_entry(game, move);
  if (entry >= HISTORY_REDUCTION_THRESHOLD) return false;
  entry = HISTORY_REDUCTION_THRESHOLD;
  return true;
}
