// The quiescence search: at the leaves, the side to move either stands on
// its static evaluation or goes on with captures and queen promotions (any
// evasion when in check) until the position is quiet.
#include "search/quiescence.h"

#include <algorithm>

#include "evaluate.h"
#include "hash/hashtable.h"
#include "inline/game.h"
#include "movegen.h"
#include "search/clock_poll.h"
#include "search/draw.h"
#include "search/move_order.h"
#include "search/principal_variation.h"
#include "search/table_store.h"

namespace {

// A line that is quiet enough is cut after this many capture plies.
constexpr int QUIESCENCE_DRAFT_LIMIT = -20 * PLY;
// No single capture gains more than this beyond the value of what it takes.
constexpr int DELTA_MARGIN = 500;
// Nodes at this ply index or deeper are evaluated without a search, so that
// the node's column and its children's stay inside the ply tables.
constexpr int QUIESCENCE_PLY_LIMIT = MAX_PLY - 2;
constexpr int FIRST_MOVE_SCORE = 16000;

// A node that searched its captures leaves its result for the next visit.
// Later captures are only tested against the best so far, so a score above
// alpha is a lower bound, not an exact one. An entry of the full-width
// search already there is deeper and is kept.
inline void store_quiescence_result(gamestate_t *game, uint64_t key, int table_depth, int alpha_in, int depth,
                                    int score, move_t best)
{
  if (table_depth > 0) return;
  const unsigned bound = score > alpha_in ? HASH_TYPE_LOWER : HASH_TYPE_UPPER;
  store_search_result(game, key, 0, score_to_hashtable(score, depth), bound, best);
}

}  // namespace

int quiescence(gamestate_t *game, int depth, int draft, int alpha, int beta)
{
  game->length_of_variation[depth + 1] = depth + 1;
  game->quiescence_depth_of_variation[depth + 1] = -draft / PLY;
  game->seldepth = std::max(game->seldepth, depth + 1);

  const bool in_check = game->board->in_check;
  const uint8_t me = game->side_to_move;
  // Long check sequences end here, in or out of check.
  if (depth >= QUIESCENCE_PLY_LIMIT) return static_evaluation(game, me, alpha, beta);

  // Out of check, the table settles the node when its bound does, and
  // its move, if a capture worth making, is tried first.
  const uint64_t key = game->board->hash;
  const int alpha_in = alpha;
  move_t hash_move = 0;
  int table_depth = -1;
  if (!in_check) {
    int stored_depth, stored_score;
    unsigned flags;
    if (retrieve_table(game->transposition_table, key, &stored_depth, &stored_score, &flags, &hash_move)) {
      table_depth = stored_depth;
      game->positions_in_hashtable++;
      const int score = score_from_hashtable(stored_score, depth);
      if (stored_depth >= 0 && game->fifty_counter[game->moves_played] < FIFTY_MOVE_TABLE_LIMIT &&
          (((flags & (HASH_TYPE_LOWER | HASH_TYPE_EXACT)) && score >= beta) ||
           ((flags & (HASH_TYPE_UPPER | HASH_TYPE_EXACT)) && score <= alpha)))
        return score;
    }
  }

  int best_score;
  if (in_check) {
    best_score = alpha;
  } else {
    const int static_score = static_evaluation(game, me, alpha, beta);
    if (draft == QUIESCENCE_DRAFT_LIMIT) return static_score;
    if (static_score >= beta) return static_score;
    alpha = std::max(alpha, static_score);
    best_score = static_score;
  }

  count_evaluated_position(game);
  movelist_t movelist;
  generate_quiescence_moves(&movelist, game->board, me);
  // Mates are left to the full-width search; here a lack of moves is quiet.
  if (movelist.num_moves == 0) return best_score;

  int first = score_moves_qs(game, &movelist, depth);
  if (hash_move) {
    for (int n = 0; n < movelist.num_moves; n++)
      if (movelist.move[n] == hash_move && movelist.score[n] >= 0) first = n;
  }
  const int gain = std::max(movelist.score[first], 0);
  if (movelist.score[first] < 0 && !in_check) return best_score;
  if (!in_check && best_score + DELTA_MARGIN + gain < alpha) return best_score + DELTA_MARGIN + gain;

  move_t best = hash_move;
  auto finish = [&](int score) {
    if (!in_check) store_quiescence_result(game, key, table_depth, alpha_in, depth, score, best);
    return score;
  };

  movelist.score[first] = FIRST_MOVE_SCORE;
  move_t move = movelist.move[first];
  playmove(game, move);
  if (in_check || !move_leaves_player_in_check(game, move, me)) {
    game->moves_searched++;
    const int score = -quiescence(game, depth + 1, draft - PLY, -beta, -alpha);
    takeback_no_check(game);
    if (score > best_score) {
      best_score = score;
      alpha = std::max(alpha, score);
      backup_principle_variation(game, depth, move);
      best = move;
    }
  } else {
    takeback_no_check(game);
  }
  if (alpha >= beta) return finish(best_score);

  sort_moves(movelist.perm, movelist.num_moves, movelist.score);
  if (movelist.num_moves <= 1) return finish(best_score);

  // The rest only have to show that they beat the best so far.
  for (int n = 1; n < movelist.num_moves; n++) {
    const int index = movelist.perm[n];
    // Sorted: once the captures lose material, all the rest do.
    if (movelist.score[index] < 0 && !in_check) return finish(best_score);
    move = movelist.move[index];
    playmove(game, move);
    if (!in_check && move_leaves_player_in_check(game, move, me)) {
      takeback_no_check(game);
      continue;
    }
    game->moves_searched++;
    const int score = -quiescence(game, depth + 1, draft - PLY, -(alpha + 1), -alpha);
    takeback_no_check(game);
    if (score > best_score) {
      alpha = std::max(alpha, score);
      backup_principle_variation(game, depth, move);
      best = move;
      if (score >= beta) return finish(score);
      best_score = score;
    }
  }
  return finish(best_score);
}
