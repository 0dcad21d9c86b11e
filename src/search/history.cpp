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

// Of the tables themselves (the game's own, or the root game's that every
// search thread shares).
void halve_all_history(gamestate_t *tables)
{
  for (auto &side : tables->history)
    for (auto &type : side)
      for (int16_t &entry : type) store_shared(entry, static_cast<int16_t>(load_shared(entry) / 2));
}

void halve_max_history(gamestate_t *tables, int side)
{
  store_shared(tables->max_history[side], static_cast<int16_t>(load_shared(tables->max_history[side]) / 2));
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
  halve_max_history(game, 0);
  halve_max_history(game, 1);
}

void update_history(gamestate_t *game, move_t move, int weight)
{
  if (game->board->in_check || is_promotion_move(move) || is_capture_move(move)) return;
  gamestate_t *tables = move_order_tables(game);
  int side = side_index(get_move_player(move));
  int16_t &entry = history_entry(game, move);
  const int16_t value = static_cast<int16_t>(load_shared(entry) + weight);
  store_shared(entry, value);
  int magnitude = std::abs(static_cast<int>(value));
  if (magnitude > load_shared(tables->max_history[side]))
    store_shared(tables->max_history[side], static_cast<int16_t>(magnitude));
  if (load_shared(tables->max_history[side]) > HISTORY_LIMIT) {
    halve_max_history(tables, side);
    halve_all_history(tables);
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
