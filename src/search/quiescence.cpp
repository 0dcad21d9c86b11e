// The quiescence search: at the leaves, the side to move either stands on
// its static evaluation or goes on with captures and queen promotions (any
// evasion when in check) until the position is quiet.
#include "search/search.h"

#include <algorithm>

#include "evaluate.h"
#include "hash/hashtable.h"
#include "inline/game.h"
#include "movegen.h"
#include "search/clock_poll.h"
#include "search/move_order.h"
#include "search/principal_variation.h"

namespace {

// A line that is quiet enough is cut after this many capture plies.
constexpr int QUIESCENCE_DRAFT_LIMIT = -20 * PLY;
// No single capture gains more than this beyond the value of what it takes.
constexpr int DELTA_MARGIN = 500;
// Nodes at this ply index or deeper are evaluated without a search, so that
// the node's column and its children's stay inside the ply tables.
constexpr int QUIESCENCE_PLY_LIMIT = MAX_PLY - 2;
constexpr int FIRST_MOVE_SCORE = 16000;

}  // namespace

int quiescence(gamestate_t *game, int depth, int draft, int alpha, int beta)
{
  game->length_of_variation[depth + 1] = depth + 1;
  game->quiescence_depth_of_variation[depth + 1] = -draft / PLY;

  const bool in_check = game->board->in_check;
  const uint8_t me = game->side_to_move;
  // Long check sequences end here, in or out of check.
  if (depth >= QUIESCENCE_PLY_LIMIT) return static_evaluation(game, me, alpha, beta);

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

  const int first = score_moves_qs(game, &movelist, depth);
  const int gain = std::max(movelist.score[first], 0);
  if (movelist.score[first] < 0 && !in_check) return best_score;
  if (!in_check && best_score + DELTA_MARGIN + gain < alpha) return best_score + DELTA_MARGIN + gain;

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
    }
  } else {
    takeback_no_check(game);
  }
  if (alpha >= beta) return best_score;

  sort_moves(movelist.perm, movelist.num_moves, movelist.score);
  if (movelist.num_moves <= 1) return best_score;

  // The rest only have to show that they beat the best so far.
  for (int n = 1; n < movelist.num_moves; n++) {
    const int index = movelist.perm[n];
    // Sorted: once the captures lose material, all the rest do.
    if (movelist.score[index] < 0 && !in_check) return best_score;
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
      if (score >= beta) return score;
      best_score = score;
    }
  }
  return best_score;
}
