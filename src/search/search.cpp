// The full-width alpha-beta search below the root: a fail-soft principal
// variation search. A node goes through its stages in this order: table
// probe, endgame tables, horizon (quiescence), static score and improving,
// reverse futility, null move, razoring, ProbCut, internal iterative
// deepening, singular extension, check extension, first move, move loop
// (late-move reductions by history; late-move, futility, history and
// exchange pruning near the leaves), table store. Remaining depth (draft)
// is counted in eighths of a ply.
#include "search/search.h"

#include <algorithm>

#include "evaluate.h"
#include "hash/hashtable.h"
#include "inline/game.h"
#include "movegen.h"
#include "search/clock_poll.h"
#include "search/draw.h"
#include "search/history.h"
#include "search/killer.h"
#include "search/late_move_reduction.h"
#include "search/move_order.h"
#include "search/principal_variation.h"
#include "search/quiescence.h"
#include "search/table_store.h"
#include "search/tablebase_probe.h"
#include "search/zugzwang.h"
#include "smp/node_limit.h"
#include "smp/smp.h"

namespace {

// The deepest ply index searched full-width; deeper nodes are evaluated.
constexpr int MAX_FULL_WIDTH_DEPTH = 59;
// The static score slot of a node before the evaluation was asked for.
constexpr int NOT_EVALUATED = -MATE_SCORE;
constexpr int FIRST_MOVE_SCORE = 16000;
// The moves of a node remembered for the histories' malus.
constexpr int MAX_TRIED_MOVES = 64;

// Near the leaves, a static score this far above beta per ply of draft
// (a ply less when the position improved) is taken as a cut-off without a
// search.
constexpr int STATIC_CUTOFF_DRAFT = 7 * PLY;
constexpr int STATIC_CUTOFF_MARGIN = 85;
// Null move: the draft is reduced by three plies, a ply per four plies of
// draft, and a ply per so much of static score above beta (at most so many).
constexpr int NULL_MOVE_SCORE_STEP = 200;
constexpr int NULL_MOVE_SCORE_PLIES = 2;
// ProbCut: from this draft, captures are tried against beta plus the
// margin at a draft reduced by so much.
constexpr int PROBCUT_DRAFT = 5 * PLY;
constexpr int PROBCUT_MARGIN = 200;
constexpr int PROBCUT_REDUCTION = 4 * PLY;
// Late-move pruning: up to this draft (in plies), the quiet moves after
// (3 + plies²) legal moves are not searched, half as many when the
// position did not improve.
constexpr int LATE_MOVE_PRUNING_PLIES = 8;
inline int late_move_count(int plies, bool improving) { return (3 + plies * plies) / (improving ? 1 : 2); }
// Futility pruning of quiet moves whose reduced draft is below so many
// plies: the static score plus a margin does not reach alpha.
constexpr int FUTILITY_PLIES = 7;
constexpr int FUTILITY_BASE = 100;
constexpr int FUTILITY_PER_PLY = 90;
// History pruning: quiet moves with a reduced draft below so many plies
// whose history is below minus so much per ply of draft.
constexpr int HISTORY_PRUNING_PLIES = 3;
constexpr int HISTORY_PRUNING_PER_PLY = 3000;
// Exchange pruning: quiet moves (reduced draft below so many plies) that
// lose more than the margin times the reduced draft squared; captures (up
// to so many plies of draft) that lose more than the margin per ply.
constexpr int QUIET_EXCHANGE_PLIES = 8;
constexpr int QUIET_EXCHANGE_MARGIN = 30;
constexpr int CAPTURE_EXCHANGE_PLIES = 6;
constexpr int CAPTURE_EXCHANGE_MARGIN = 100;
// A table move whose lower bound no other move reaches, even a little below
// it and at half the draft, is the one move that holds the node and is
// searched a ply deeper. Asked from this draft on, of an entry at most three
// plies shallower than the node, with a margin of so much per ply of draft.
constexpr int SINGULAR_DRAFT = 6 * PLY;
constexpr int SINGULAR_ENTRY_SLACK = 3;
constexpr int SINGULAR_MARGIN = 2;

inline bool search_must_stop(const gamestate_t *game)
{
  return abort_search.load(std::memory_order_relaxed) || thread_should_stop(game->thread_id);
}

// The fifty-move count of the position before the last move: a null move
// leaves no count of its own, so this one is always valid.
inline int fifty_counter_before_last_move(const gamestate_t *game)
{
  return game->fifty_counter[game->moves_played ? game->moves_played - 1 : 0];
}

// Fifty-move rule, repetition, or bare minor pieces. The fifty-move draw
// comes with the hundredth half-move without a capture or a pawn move (or
// lies behind, in the position before the last move); a mate on that move
// still counts. A null move ends the count, as it ends the search for
// repetitions.
bool legal_draw(const gamestate_t *game, int depth, int fifty, int *score)
{
  const bool reversible_last_move =
      game->moves_played && !is_irreversible_move(game->move_list[game->moves_played - 1]);
  const bool fifty_moves = fifty >= 100 || (fifty == 99 && reversible_last_move);
  if (!fifty_moves && !position_repeated(game) && !material_draw(game->board)) return false;
  *score = 0;
  if (fifty_moves && game->board->in_check) {
    movelist_t movelist;
    generate_moves(&movelist, game->board, game->side_to_move);
    if (movelist.num_moves == 0) *score = depth - MATE_SCORE;
  }
  return true;
}

// A table cut-off: the table move is parked at the head of the node's
// (empty) line, and the line is marked as ending in the table.
inline void store_pv(gamestate_t *game, int depth, move_t hash_move)
{
  if (hash_move) {
    game->principle_variation[depth + 1][depth + 1] = hash_move;
    game->length_of_variation[depth + 1] = depth + 1;
  }
  game->hash_hit[depth + 1] = true;
}

inline void remember_good_move(gamestate_t *game, move_t move, move_t prev_move, move_t my_prev_move)
{
  if (game->board->in_check || is_promotion_move(move)) return;
  store_counter_move(game, prev_move, move);
  store_combo_move(game, my_prev_move, move);
}

}  // namespace

move_loop_t node_move_loop(const gamestate_t *game, int depth, int draft, bool pv_node, int extension,
                           bool mate_threat, int static_score, bool improving)
{
  const bool in_check = game->board->in_check;
  move_loop_t loop;
  loop.depth = depth;
  loop.draft = draft;
  loop.extension = extension;
  loop.static_score = static_score;
  loop.pv_node = pv_node;
  loop.in_check = in_check;
  loop.mate_threat = mate_threat;
  loop.improving = improving;
  loop.prune_late_moves = !pv_node && depth > 0 && !in_check;
  loop.me = game->side_to_move;
  loop.prev_move = game->moves_played > 1 ? game->move_list[game->moves_played - 1] : 0;
  loop.my_prev_move = game->moves_played > 2 ? game->move_list[game->moves_played - 2] : 0;
  loop.search_move = search_later_move;
  return loop;
}

move_outcome_t search_later_move(gamestate_t *game, const move_loop_t &loop, move_t move, int order, int legal_moves,
                                 int alpha, int beta, int best_score, int *score_out)
{
  const int depth = loop.depth, draft = loop.draft, extension = loop.extension, static_score = loop.static_score;
  const int plies = draft / PLY;
  const bool in_check = loop.in_check, mate_threat = loop.mate_threat, pv_node = loop.pv_node;
  const move_t prev_move = loop.prev_move, my_prev_move = loop.my_prev_move;
  const uint8_t me = loop.me;
  const bool quiet = !is_capture_move(move) && !is_promotion_move(move);
  const int history = quiet && !in_check ? quiet_history_score(game, move, prev_move, my_prev_move) : 0;

  // Pruning near the leaves, outside the principal variation, once a line
  // that is not lost has been found, and not while a shorter mate is being
  // looked for (the root trusts a mate found at the iteration's depth to be
  // the shortest). The draft the move would get after its late-move
  // reduction measures how far from the leaves it is.
  const bool may_prune = loop.prune_late_moves && best_score > -MATE_BOUND && !mate_score(alpha) && order < 1000;
  const int reduced_plies = std::max(plies - 2 - late_move_reduction_plies(plies, legal_moves), 0);
  // Late-move, futility and history pruning of quiet moves: after so many
  // moves the rest rarely matter, even a good move would not lift the score
  // to alpha, or the move has kept failing.
  const bool quiet_futile =
      may_prune && quiet &&
      ((plies <= LATE_MOVE_PRUNING_PLIES && legal_moves > late_move_count(plies, loop.improving)) ||
       (reduced_plies < FUTILITY_PLIES && static_score + FUTILITY_BASE + FUTILITY_PER_PLY * reduced_plies <= alpha) ||
       (reduced_plies < HISTORY_PRUNING_PLIES && history < -HISTORY_PRUNING_PER_PLY * plies));
  // Exchange pruning: the piece moved is simply lost, or the capture loses
  // too much. Promotions are never pruned.
  bool losing = false;
  if (may_prune && !quiet_futile && !is_promotion_move(move)) {
    if (quiet && reduced_plies < QUIET_EXCHANGE_PLIES)
      losing = static_exchange_evaluation(game->board, move) < -QUIET_EXCHANGE_MARGIN * reduced_plies * reduced_plies;
    else if (!quiet && plies <= CAPTURE_EXCHANGE_PLIES)
      losing = static_exchange_evaluation(game->board, move) < -CAPTURE_EXCHANGE_MARGIN * plies;
  }

  playmove(game, move);
  if (!in_check && move_leaves_player_in_check(game, move, me)) {
    takeback_no_check(game);
    return move_outcome_t::illegal;
  }
  // Checking moves are never pruned.
  if ((quiet_futile || losing) && !game->board->in_check) {
    takeback_no_check(game);
    return move_outcome_t::pruned;
  }
  game->moves_searched++;

  // Late-move reduction, or the history-reduction table's ply; never for a
  // move with an extension. While a shorter mate is looked for, the base
  // reduction alone.
  const bool mate_window = mate_score(alpha);
  int reduction = extension ? 0
                            : -reduce_late_moves(game, move, order, mate_threat, prev_move, draft, pv_node,
                                                 legal_moves, loop.improving || mate_window,
                                                 mate_window ? 0 : history);
  if (reduction > 0 && is_capture_move(move) && is_good_capture(game, depth, move)) reduction = 0;
  if (!extension && reduction == 0 && reduce_from_history(game, move, prev_move, my_prev_move, static_score, alpha))
    reduction = PLY;

  // A reduced move that beats alpha is searched again at its full draft,
  // its extension kept; one that still beats alpha in the principal
  // variation gets the full window.
  const int full_draft = draft - PLY + extension;
  int score = -alphabeta(game, depth + 1, full_draft - reduction, -alpha - 1, -alpha);
  if (reduction > 0 && score > alpha) score = -alphabeta(game, depth + 1, full_draft, -alpha - 1, -alpha);
  if (pv_node && score > alpha && score < beta) score = -alphabeta(game, depth + 1, full_draft, -beta, -alpha);
  takeback_no_check(game);
  *score_out = score;
  return move_outcome_t::searched;
}

int alphabeta(gamestate_t *game, int depth, int draft, int alpha, int beta, move_t excluded)
{
  const bool pv_node = beta - alpha > 1;
  const int alpha_in = alpha, beta_in = beta;
  const bool in_check = game->board->in_check;
  const uint8_t me = game->side_to_move;

  // The node's line starts empty; a node that stops early (a draw, a mate
  // too far away to matter) has no continuation to pass up.
  game->length_of_variation[depth + 1] = depth + 1;
  game->hash_hit[depth + 1] = false;

  // Draws, mate distance, the ply limit and the clock.
  const int fifty = fifty_counter_before_last_move(game);
  int draw_score;
  if (legal_draw(game, depth, fifty, &draw_score)) return draw_score;

  // No line can do better than mating at once or worse than being mated now.
  beta = std::min(beta, MATE_SCORE - 1 - depth);
  alpha = std::max(alpha, depth - MATE_SCORE);
  if (alpha >= beta) return alpha;

  if (depth > MAX_FULL_WIDTH_DEPTH) return static_evaluation(game, me, alpha, beta);

  if (game->max_nodes && node_limit_reached(game)) abort_search = true;
  if (game->check_keyboard && game->check_keyboard(game)) abort_search = true;
  poll_clock(game);
  if (search_must_stop(game)) return 0;

  // Table probe.
  const uint64_t key = game->board->hash;
  move_t hash_move = 0;
  // What the table holds, kept for the test of a single good move.
  int table_depth = -1, table_score = 0;
  unsigned table_flags = 0;
  // A search of the other moves than the table move: the entry describes
  // the node with that move, so it settles nothing here.
  if (!excluded) {
    int stored_depth, stored_score;
    unsigned flags;
    move_t stored_move;
    if (retrieve_table(game->transposition_table, key, &stored_depth, &stored_score, &flags, &stored_move)) {
      const int score = score_from_hashtable(stored_score, depth);
      game->positions_in_hashtable++;
      hash_move = stored_move;
      table_depth = stored_depth;
      table_score = score;
      table_flags = flags;
      // An entry searched at least as deep as asked for settles the node;
      // in the principal variation it must have been searched deeper, so
      // that the line shown stays whole more often.
      const bool deep_enough = pv_node ? stored_depth * PLY > draft : stored_depth * PLY >= draft;
      if (deep_enough && fifty < FIFTY_MOVE_TABLE_LIMIT) {
        // Exact scores are not trusted for cut-offs on the first two plies
        // of the principal variation, so that the line stays complete.
        const bool exact = flags == HASH_TYPE_EXACT;
        if ((exact && (depth > 1 || !pv_node)) || ((exact || flags == HASH_TYPE_UPPER) && score <= alpha) ||
            ((exact || flags == HASH_TYPE_LOWER) && score >= beta)) {
          store_pv(game, depth, hash_move);
          return score;
        }
      }
    }
  }

  // Endgame tables: few men left after a capture or pawn move.
  int tablebase_score;
  if (!excluded && probe_tablebase_in_search(game, depth, draft, alpha, beta, &tablebase_score))
    return tablebase_score;

  // Horizon: out of check, the quiescence search takes over.
  if (draft < PLY && !in_check) return quiescence(game, depth, 0, alpha, beta);

  int best_score = WORST_SCORE;
  count_evaluated_position(game);
  const move_t prev_move = game->moves_played > 1 ? game->move_list[game->moves_played - 1] : 0;
  const move_t my_prev_move = game->moves_played > 2 ? game->move_list[game->moves_played - 2] : 0;

  // Static score, and whether the side's position improved over its last
  // move. A table bound on the right side of it is the better estimate.
  int static_score = NOT_EVALUATED, estimate = NOT_EVALUATED;
  bool improving = false;
  if (!in_check) {
    static_score = static_evaluation(game, me, alpha, beta);
    improving = depth >= 2 && game->static_scores[depth - 2] != NOT_EVALUATED &&
                static_score > game->static_scores[depth - 2];
    estimate = static_score;
    if (table_depth >= 0 && !mate_score(table_score) && fifty < FIFTY_MOVE_TABLE_LIMIT &&
        (((table_flags & (HASH_TYPE_LOWER | HASH_TYPE_EXACT)) && table_score > estimate) ||
         ((table_flags & (HASH_TYPE_UPPER | HASH_TYPE_EXACT)) && table_score < estimate)))
      estimate = table_score;
  }
  game->static_scores[depth] = static_score;
  const int plies = draft / PLY;

  // Reverse futility: so far above beta near the leaves that no reply of
  // the opponent's will bring the score back.
  if (!pv_node && !in_check && !excluded && draft < STATIC_CUTOFF_DRAFT && !mate_score(beta)) {
    const int margin = STATIC_CUTOFF_MARGIN * (plies - improving);
    if (estimate - margin >= beta) return estimate - margin;
  }

  // Null move: if passing still keeps the score above beta, a real move
  // will too. When passing loses to a mate, the threat is worth a ply. Not
  // tried when the table already says the node will not reach beta.
  bool mate_threat = false;
  int extension = 0;
  const bool table_fails_low = (table_flags & HASH_TYPE_UPPER) && table_score < beta;
  if (!pv_node && !in_check && !excluded && prev_move && !mate_score(beta) && !zugzwang_threat(game->board) &&
      estimate >= beta && !table_fails_low) {
    const int null_plies =
        3 + draft / 32 + std::min((estimate - beta) / NULL_MOVE_SCORE_STEP, NULL_MOVE_SCORE_PLIES);
    const int null_draft = draft - PLY * null_plies;
    play_null_move(game);
    game->moves_searched++;
    const int score = -alphabeta(game, depth + 1, null_draft, -beta, 1 - beta);
    takeback_no_check(game);
    if (search_must_stop(game)) return 0;
    if (score >= beta && !mate_score(score)) {
      // The entry keeps the table move for the next visit's ordering.
      if (null_draft >= 1) store_search_result(game, key, null_draft / PLY, score, HASH_TYPE_LOWER, hash_move);
      return score;
    }
    const move_t threat = game->best_move[depth + 1];
    store_null_killer(game, depth + 1, threat);
    if (mate_score(score) && draft <= 5 * PLY) {
      store_mate_killer(game, threat, depth + 1, score);
      mate_threat = true;
      extension = PLY;
    }
  }

  // Razoring: far below alpha near the leaves, only captures can save the
  // position; if they do not, give up on it.
  if (!in_check && !excluded && (depth == 0 || game->num_moves[depth - 1] > 1) && draft < 4 * PLY &&
      !mate_score(beta)) {
    const int margin = plies * RAZOR_MARGIN_UNIT + (pv_node ? 50 : 0);
    if (static_score + margin < alpha) {
      const int score = quiescence(game, depth, 0, alpha - margin, beta - margin);
      if (score + margin < alpha) return score;
    }
  }

  // ProbCut: a capture that beats beta by a wide margin in a shallow search
  // would most likely beat beta in the full one too. Not when the table
  // already says the node stays below that margin.
  if (!pv_node && !in_check && !excluded && draft >= PROBCUT_DRAFT && !mate_score(beta)) {
    const int probcut_beta = beta + PROBCUT_MARGIN;
    const bool table_says_below = (table_flags & HASH_TYPE_UPPER) && table_score < probcut_beta &&
                                  table_depth * PLY >= draft - PROBCUT_REDUCTION;
    if (!table_says_below) {
      movelist_t captures;
      generate_quiescence_moves(&captures, game->board, me);
      score_moves_qs(game, &captures, depth);
      captures.cur_move = 0;
      while (captures.cur_move < captures.num_moves) {
        const move_t move = pick_next_move(&captures);
        // Sorted: once a capture cannot reach the margin, none of the rest can.
        if (static_score + get_move_score(&captures) < probcut_beta) break;
        if (!is_capture_move(move) && !is_promotion_move(move)) continue;
        playmove(game, move);
        if (move_leaves_player_in_check(game, move, me)) {
          takeback_no_check(game);
          continue;
        }
        game->moves_searched++;
        int score = -quiescence(game, depth + 1, 0, -probcut_beta, 1 - probcut_beta);
        if (score >= probcut_beta)
          score = -alphabeta(game, depth + 1, draft - PROBCUT_REDUCTION, -probcut_beta, 1 - probcut_beta);
        takeback_no_check(game);
        if (search_must_stop(game)) return 0;
        if (score >= probcut_beta && !mate_score(score)) {
          store_search_result(game, key, (draft - PROBCUT_REDUCTION + PLY) / PLY, score, HASH_TYPE_LOWER, move);
          return score;
        }
      }
    }
  }

  // Internal iterative deepening: without a table move, a shallower search
  // of the same node finds one.
  if (!hash_move && draft > 4 * PLY && pv_node) {
    game->best_move[depth] = 0;
    alphabeta(game, depth, draft / 2 + PLY, alpha_in, beta_in);
    if (search_must_stop(game)) return 0;
    hash_move = game->best_move[depth];
  }

  // Move generation and ordering.
  movelist_t movelist;
  generate_moves(&movelist, game->board, me);
  if (movelist.num_moves == 0) return in_check ? depth - MATE_SCORE : 0;
  game->num_moves[depth] = static_cast<uint8_t>(movelist.num_moves);

  if (excluded) hash_move = excluded;
  const int first = score_moves(game, &movelist, depth, hash_move, prev_move, my_prev_move);
  const bool table_move_first = hash_move && movelist.move[first] == hash_move;
  hash_move = movelist.move[first];
  movelist.score[first] = FIRST_MOVE_SCORE;

  // Singular extension: does the table move alone hold the node? The other
  // moves are searched at half the draft against a bound a little below
  // the table's score.
  int first_move_extension = 0;
  if (!excluded && !in_check && table_move_first && draft >= SINGULAR_DRAFT &&
      (table_flags == HASH_TYPE_LOWER || table_flags == HASH_TYPE_EXACT) &&
      table_depth + SINGULAR_ENTRY_SLACK >= plies && !mate_score(table_score)) {
    const int singular_beta = table_score - SINGULAR_MARGIN * plies;
    const uint8_t num_moves = game->num_moves[depth];
    const int score = alphabeta(game, depth, draft / 2, singular_beta - 1, singular_beta, hash_move);
    // The node's own line and static score start again.
    game->num_moves[depth] = num_moves;
    game->length_of_variation[depth + 1] = depth + 1;
    game->hash_hit[depth + 1] = false;
    game->static_scores[depth] = static_score;
    if (search_must_stop(game)) return 0;
    if (score < singular_beta) {
      first_move_extension = PLY;
    } else if (!pv_node && singular_beta >= beta) {
      // Another move reaches beta as well: two ways to the cut-off.
      return singular_beta;
    }
  }

  // Check extension, in the principal variation only: elsewhere a check
  // is searched to the same draft as any move (its reductions are small and
  // the singular extension finds checks that hold the node), so that runs
  // of checks no longer swell the tree. The single reply to a check gets
  // no ply of its own: a further ply for it would let a run of checks with
  // single replies go on without ever losing depth.
  if (in_check) {
    if (pv_node) extension += PLY;
    if (movelist.num_moves == 1) {
      game->moves_searched++;
      playmove(game, hash_move);
      const int score = -alphabeta(game, depth + 1, draft - PLY + extension, -beta, -alpha);
      takeback_no_check(game);
      if (search_must_stop(game)) return 0;
      if (score > alpha) backup_principle_variation(game, depth, hash_move);
      return score;
    }
  }

  int legal_moves = 0;
  bool split_ok = false;
  uint8_t hash_flag = HASH_TYPE_UPPER;
  move_t best = hash_move;
  move_t max_nodes_move = 0;
  uint64_t max_nodes = 0;
  bool cut_off = false;
  // The moves searched here that did not cut, for the histories' malus.
  move_t quiets_tried[MAX_TRIED_MOVES], captures_tried[MAX_TRIED_MOVES];
  int num_quiets = 0, num_captures = 0;
  const auto remember_tried = [&](move_t move) {
    if (is_capture_move(move) || is_promotion_move(move)) {
      if (num_captures < MAX_TRIED_MOVES) captures_tried[num_captures++] = move;
    } else if (num_quiets < MAX_TRIED_MOVES) {
      quiets_tried[num_quiets++] = move;
    }
  };

  // First move: the full window; a left-out table move is skipped,
  // and the other moves are searched as later moves are.
  bool first_move_legal = false;
  if (!excluded) {
    playmove(game, hash_move);
    first_move_legal = in_check || !move_leaves_player_in_check(game, hash_move, me);
    if (!first_move_legal) {
      takeback_no_check(game);
      game->num_moves[depth]--;
    }
  }
  if (first_move_legal) {
    const uint64_t nodes_before = game->moves_searched++;
    const int score = -alphabeta(game, depth + 1, draft - PLY + extension + first_move_extension, -beta, -alpha);
    takeback_no_check(game);
    if (search_must_stop(game)) return 0;
    best_score = score;
    max_nodes = game->moves_searched - nodes_before;
    max_nodes_move = hash_move;
    split_ok = true;
    legal_moves = 1;
    if (score > alpha) {
      remember_good_move(game, hash_move, prev_move, my_prev_move);
      alpha = score;
      backup_principle_variation(game, depth, hash_move);
      hash_flag = HASH_TYPE_EXACT;
    }
    if (alpha >= beta) {
      game->branches_pruned_1st++;
      cut_off = true;
    } else {
      remember_tried(hash_move);
    }
  }

  // Move loop.
  if (!cut_off) {
    // The first move searched leads the list; the others are picked best
    // first as the loop goes.
    std::swap(movelist.perm[0], movelist.perm[first]);
    movelist.cur_move = 1;
    const move_loop_t loop =
        node_move_loop(game, depth, draft, pv_node, extension, mate_threat, estimate, improving);
    // Other threads take the moves in the list's order: before the node
    // first offers them, the rest are sorted.
    bool rest_sorted = false;
    const auto split_rest = [&]() {
      if (!rest_sorted && get_number_of_threads() > 1) {
        sort_moves(movelist.perm + movelist.cur_move, movelist.num_moves - movelist.cur_move, movelist.score);
        rest_sorted = true;
      }
      split(game, &movelist, loop, &alpha, &beta, &best_score, &best);
    };
    // Idle threads take the remaining moves. A split that was abandoned
    // from above leaves results that must not reach the table.
    if (split_ok && !pv_node && draft >= MIN_SPLIT_DRAFT) {
      split_rest();
      if (search_must_stop(game)) return 0;
    }

    while (movelist.cur_move < movelist.num_moves && alpha < beta) {
      const move_t move = pick_next_move(&movelist);
      const int order = get_move_score(&movelist);

      const uint64_t nodes_before = game->moves_searched;
      int score;
      const move_outcome_t outcome =
          search_later_move(game, loop, move, order, legal_moves + 1, alpha, beta, best_score, &score);
      if (outcome == move_outcome_t::illegal) {
        game->num_moves[depth]--;
        continue;
      }
      legal_moves++;
      if (outcome == move_outcome_t::pruned) continue;

      const uint64_t nodes = game->moves_searched - nodes_before;
      if (nodes > max_nodes) {
        max_nodes = nodes;
        max_nodes_move = move;
      }
      if (search_must_stop(game)) return 0;

      update_history_reduction_table(game, move, prev_move, my_prev_move, score, alpha);

      if (score > best_score) {
        best_score = score;
        best = move;
        if (score > alpha) {
          remember_good_move(game, move, prev_move, my_prev_move);
          alpha = score;
          backup_principle_variation(game, depth, move);
          if (alpha >= beta) break;
          hash_flag = HASH_TYPE_EXACT;
        }
      }
      remember_tried(move);

      if (split_ok && draft >= MIN_SPLIT_DRAFT) {
        const int alpha_before_split = alpha;
        split_rest();
        if (search_must_stop(game)) return 0;
        // A move searched at the split point that raised alpha in the window
        // made the score exact, as it would have done here.
        if (alpha > alpha_before_split && alpha < beta) hash_flag = HASH_TYPE_EXACT;
      }
    }
    cut_off = alpha >= beta;
  }

  // Cut-off: the refutation is the move that made the cut, the last one
  // searched here or the one a split point found. It gains in the
  // histories, and the moves tried before it lose.
  if (cut_off) {
    store_killer(game, best, depth);
    store_mate_killer(game, best, depth, best_score);
    update_histories_after_cutoff(game, best, draft, prev_move, my_prev_move, quiets_tried, num_quiets,
                                  captures_tried, num_captures);
    store_good_capture(game, best, best_score, depth);
    hash_flag = HASH_TYPE_LOWER;
    game->branches_pruned++;
  }

  game->best_move[depth] = best;
  // The left-out move was the only legal one, or it settles the node alone.
  if (excluded) return legal_moves == 0 ? alpha : best_score;
  // Every move was illegal: stalemate.
  if (legal_moves == 0) return 0;
  // Table store.
  store_search_result(game, key, plies, score_to_hashtable(best_score, depth), hash_flag,
                      hash_flag == HASH_TYPE_UPPER ? max_nodes_move : best);
  return best_score;
}
