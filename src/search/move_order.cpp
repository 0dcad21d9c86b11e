#include "search/move_order.h"

#include <algorithm>

#include "evaluate.h"
#include "search/history.h"
#include "search/killer.h"

namespace {

constexpr int HASH_MOVE_SCORE = 16000;
constexpr int MATE_KILLER_SCORE = 15900;
constexpr int OLD_MATE_KILLER_SCORE = 15800;
constexpr int WINNING_CAPTURE_BONUS = 1100;
constexpr int PROMOTION_BONUS = 1150;
constexpr int ROOK_PROMOTION_PENALTY = 200;
constexpr int KILLER_SCORE = 1100;
constexpr int OTHER_KILLER_SCORE = 1090;
constexpr int COMBO_SCORE = 1080;
constexpr int COUNTER_SCORE = 1000;
constexpr int NULL_KILLER_SCORE = 200;
constexpr int OLD_KILLER_BONUS = 1080;
constexpr int OLD_OTHER_KILLER_BONUS = 1070;
// Quiet moves out of check: this plus their history / divisor, at most the
// maximum.
constexpr int QUIET_BASE_SCORE = 500;
constexpr int QUIET_HISTORY_DIVISOR = 128;
constexpr int MAX_QUIET_SCORE = 990;
// Captures that gain or hold material by their history / divisor beside
// the exchange value; losing ones stay below every quiet move.
constexpr int CAPTURE_HISTORY_DIVISOR = 128;

// Rank counted from the mover's own back rank.
inline int relative_rank(int square, int side) { return side ? 7 - unpack_rank(square) : unpack_rank(square); }

// Quiet moves that have no special role: out of check by what the
// histories learnt of them, in check (where most moves are forced) by a
// slight preference for advancing moves of pieces far from home. The
// history part stays below the counter moves, above every losing capture.
int score_quiet_move(const gamestate_t *game, move_t move, int depth, int side, move_t prev_move,
                     move_t my_prev_move)
{
  int score = move == game->null_killer[depth] ? NULL_KILLER_SCORE : 0;
  // Killers of two plies earlier often work here too.
  if (depth > 2) {
    if (move == game->killer[0][depth - 2]) return score + OLD_KILLER_BONUS;
    if (move == game->killer[1][depth - 2]) return score + OLD_OTHER_KILLER_BONUS;
  }
  if (!game->board->in_check) {
    const int history = quiet_history_score(game, move, prev_move, my_prev_move) / QUIET_HISTORY_DIVISOR;
    return std::min(score + QUIET_BASE_SCORE + history, MAX_QUIET_SCORE);
  }
  if (score == 0) {
    int r1 = relative_rank(get_move_origin(move), side), r2 = relative_rank(get_move_destination(move), side);
    score = (16 * r1 + r2) / 4;
  }
  return score;
}

int score_move(const gamestate_t *game, move_t move, int depth, move_t hash_move, move_t prev_move,
               move_t my_prev_move)
{
  if (move == hash_move) return HASH_MOVE_SCORE;
  if (move == game->mate_killer[depth]) return MATE_KILLER_SCORE;
  if (depth > 2 && move == game->mate_killer[depth - 2]) return OLD_MATE_KILLER_SCORE;

  if (int promotion = is_promotion_move(move)) {
    int see = static_exchange_evaluation(game->board, move);
    if (see < 0) return see;
    return see + PROMOTION_BONUS + chess_piece_values[promotion] - (promotion == ROOK ? ROOK_PROMOTION_PENALTY : 0);
  }
  if (is_capture_move(move)) {
    const int see = static_exchange_evaluation(game->board, move);
    const int history = get_capture_history_score(game, move) / CAPTURE_HISTORY_DIVISOR;
    return see < 0 ? std::min(see + history / 2, -1) : see + WINNING_CAPTURE_BONUS + history;
  }

  int side = side_index(get_move_player(move));
  if (move == game->killer[0][depth]) return KILLER_SCORE;
  if (move == game->killer[1][depth] || move == game->killer[2][depth]) return OTHER_KILLER_SCORE;
  if (move == get_counter_move(game, prev_move, side)) return COUNTER_SCORE;
  if (move == get_combo_move(game, my_prev_move, side)) return COMBO_SCORE;
  return score_quiet_move(game, move, depth, side, prev_move, my_prev_move);
}

}  // namespace

int score_moves(const gamestate_t *game, movelist_t *movelist, int depth, move_t hash_move, move_t prev_move,
                move_t my_prev_move)
{
  int best = 0, best_score = -16000;
  for (int n = 0; n < movelist->num_moves; n++) {
    movelist->perm[n] = n;
    int score = score_move(game, movelist->move[n], depth, hash_move, prev_move, my_prev_move);
    movelist->score[n] = score;
    if (score > best_score) {
      best_score = score;
      best = n;
    }
  }
  return best;
}

int score_moves_qs(const gamestate_t *game, movelist_t *movelist, int)
{
  int best = 0, best_score = -16000;
  const int pawn = chess_piece_values[PAWN];
  for (int n = 0; n < movelist->num_moves; n++) {
    move_t move = movelist->move[n];
    movelist->perm[n] = n;
    // Quiet evasions keep this zero and so sort ahead of losing captures.
    int score = 0;
    if (int promotion = is_promotion_move(move)) {
      if (is_capture_move(move))
        score = chess_piece_values[promotion] - pawn +
                chess_piece_values[decode_piece_type(get_captured_piece(move))];
      else
        score = static_exchange_evaluation(game->board, move) + chess_piece_values[promotion] - pawn;
    } else if (is_capture_move(move)) {
      score = static_exchange_evaluation(game->board, move);
    }
    movelist->score[n] = score;
    if (score > best_score) {
      best_score = score;
      best = n;
    }
  }
  return best;
}

// Only perm changes. Scores 5, 9, 5 with perm 0, 1, 2 give perm 1, 2, 0: the strict comparison
// stops at an equal score, and the new item goes in front of it.
void sort_moves(int *perm, int num_moves, const int *score)
{
  for (int i = 1; i < num_moves; i++) {
    int item = perm[i];
    int key = score[item];
    int j = 0;
    while (j < i && score[perm[j]] > key) j++;
    for (int k = i; k > j; k--) perm[k] = perm[k - 1];
    perm[j] = item;
  }
}
