/*
 * Keeps the move-ordering scores learnt from cut-offs and decides from a separate table which
 * quiet moves to reduce. A cut-off turns its draft into one bonus, which is added for the move
 * that cut and subtracted for the moves tried before it; each such change goes through the same
 * bounded update. The reduction table runs on its own: the outcome of searched moves raises or
 * lowers an entry, and a granted reduction writes to it as well.
 */
#include "search/history.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Entries below this are eligible for a reduction.
constexpr int HISTORY_REDUCTION_THRESHOLD = 50;
// A position this much better than alpha is not one to reduce moves in.
constexpr int HISTORY_REDUCTION_MARGIN = 24;
// The largest bonus of one cut-off, reached from about eight plies of draft.
constexpr int MAX_HISTORY_BONUS = 1600;

// Pulls an entry towards +-HISTORY_MAX by bonus, the more gently the
// closer it already is.
inline void gravity_update(int16_t &entry, int bonus)
{
  // With h = 8192 and bonus 1600 the result is 8192 + 1600 - 800 = 8992; at h = 16384 the two
  // terms cancel. The bound, and the cast to 16 bits, hold only while |bonus| does not exceed
  // HISTORY_MAX.
  const int h = load_shared(entry);
  store_shared(entry, static_cast<int16_t>(h + bonus - h * std::abs(bonus) / HISTORY_MAX));
}

inline void update_continuation(gamestate_t *game, move_t before, move_t move, int bonus)
{
  // With no earlier move there is no entry, and the update is dropped.
  if (int16_t *entry = continuation_entry(game, before, move)) gravity_update(*entry, bonus);
}

}  // namespace

void clear_history(gamestate_t *game)
{
  std::memset(game->history, 0, sizeof game->history);
  std::memset(game->continuation_history, 0, sizeof game->continuation_history);
  std::memset(game->capture_history, 0, sizeof game->capture_history);
  // Starting at 100, an entry needs 51 net failures to fall below the threshold of 50.
  for (auto &side : game->history_reduce)
    for (auto &type : side)
      for (int &entry : type) entry = 100;
}

int quiet_history_score(const gamestate_t *game, move_t move, move_t prev_move, move_t my_prev_move)
{
  int score = get_move_history_score(game, move);
  if (const int16_t *entry = continuation_entry(game, prev_move, move)) score += load_shared(*entry);
  if (const int16_t *entry = continuation_entry(game, my_prev_move, move)) score += load_shared(*entry);
  return score;
}

int history_bonus(int draft)
{
  // Part plies are dropped: three plies give 24 * 9 + 32 * 3 = 312, while eight would give 1792
  // and are capped at 1600.
  const int plies = draft / PLY;
  return std::min(24 * plies * plies + 32 * plies, MAX_HISTORY_BONUS);
}

void update_quiet_history(gamestate_t *game, move_t move, move_t prev_move, move_t my_prev_move, int bonus)
{
  gravity_update(history_entry(game, move), bonus);
  update_continuation(game, prev_move, move, bonus);
  update_continuation(game, my_prev_move, move, bonus);
}

void update_capture_history(gamestate_t *game, move_t move, int bonus)
{
  gravity_update(move_order_tables(game)->capture_history[history_piece_index(move)][get_move_destination(move)]
                                                        [captured_type(move)],
                 bonus);
}

void update_histories_after_cutoff(gamestate_t *game, move_t best, int draft, move_t prev_move, move_t my_prev_move,
                                   const move_t *quiets_tried, int num_quiets, const move_t *captures_tried,
                                   int num_captures)
{
  if (game->board->in_check) return;
  const int bonus = history_bonus(draft);
  if (is_capture_move(best) || is_promotion_move(best)) {
    update_capture_history(game, best, bonus);
  } else {
    update_quiet_history(game, best, prev_move, my_prev_move, bonus);
    // The list may contain the cutting move itself, which must not lose what it has just gained.
    for (int n = 0; n < num_quiets; n++)
      if (quiets_tried[n] != best) update_quiet_history(game, quiets_tried[n], prev_move, my_prev_move, -bonus);
  }
  for (int n = 0; n < num_captures; n++)
    if (captures_tried[n] != best) update_capture_history(game, captures_tried[n], -bonus);
}

void update_history_reduction_table(gamestate_t *game, move_t move, move_t prev_move, move_t my_prev_move,
                                    int score, int alpha)
{
  if (!prev_move || !my_prev_move) return;
  // One success outweighs five failures.
  history_reduction_entry(game, move) += score > alpha ? 5 : -1;
}

bool reduce_from_history(gamestate_t *game, move_t move, move_t, move_t, int static_score, int alpha)
{
  if (is_capture_move(move)) return false;
  if (game->board->in_check) return false;        // the move gives check
  // The move is already made, so the previous board record holds the position it was played from.
  if ((game->board - 1)->in_check) return false;  // the mover was in check
  if (static_score > alpha + HISTORY_REDUCTION_MARGIN) return false;
  int &entry = history_reduction_entry(game, move);
  if (entry >= HISTORY_REDUCTION_THRESHOLD) return false;
  // Asking therefore changes the table: from 50, a single further failure makes the move eligible
  // again.
  entry = HISTORY_REDUCTION_THRESHOLD;
  return true;
}
