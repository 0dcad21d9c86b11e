// The root driver: orders the root moves, may take a book move, and
// otherwise searches every root move in an iterative-deepening loop, with
// an aspiration window on the best move and null windows on the others.
#include "computer/computer.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "book/book_choice.h"
#include "computer/legal_move.h"
#include "computer/pv_insertion.h"
#include "computer/pv_output.h"
#include "evaluate.h"
#include "hash/hashtable.h"
#include "inline/game.h"
#include "misc/genrand.h"
#include "movegen.h"
#include "search/history.h"
#include "search/move_order.h"
#include "search/principal_variation.h"
#include "search/search.h"
#include "smp/smp.h"
#include "timer/timer.h"

bool root_is_mate = false;
bool stop_analysing = false;

namespace {

constexpr int MAX_ITERATIONS = 60;
// Illegal root moves sort behind every real score.
constexpr int ILLEGAL_MOVE_SCORE = -48000;
constexpr int ASPIRATION_WINDOW = 50;
constexpr int FIRST_WIDENING = 100;
// A score this close to the mate score means a forced mate was seen.
constexpr int MATE_FOUND = 14999;
// The opening moves get a little noise so that games differ.
constexpr int RANDOM_OPENING_PLIES = 9;
constexpr unsigned RANDOM_SCORE_MASK = 127;

// The root moves and what the driver knows about each.
struct root_moves_t {
  movelist_t movelist;       // pseudo-legal moves of the root position
  int perm[MAX_MOVES];       // search order
  int score[MAX_MOVES];      // ordering score, then the latest search score
  int eval[MAX_MOVES];       // the initial shallow score
  int64_t nodes[MAX_MOVES];  // nodes spent on the move in the last iteration
  bool legal[MAX_MOVES];
  int legal_moves;
};

uint64_t centiseconds_since(uint64_t start_time) { return (get_timer() - start_time) / 10000; }

// A side whose king has moved, or that has no unmoved rook, will not castle
// any more: the evaluation stops asking how its king will get to safety.
void settle_castling(board_t *board)
{
  for (int side = 0; side < 2; side++) {
    const bitboard_t unmoved = board->bbc[side] & board->init;
    if (!(unmoved & board->bbp[KING]) || !(unmoved & board->bbp[ROOK])) board->did_castle[side] = true;
  }
}

// A search of draft 0 for each legal move (the quiescence search unless
// the move gives check); the table move goes first.
void score_root_moves(gamestate_t *game, root_moves_t &root, move_t hash_move, int hash_score)
{
  const uint8_t me = game->side_to_move;
  const bool noise = game->root_moves_played <= RANDOM_OPENING_PLIES && game->random_ok;
  root.legal_moves = root.movelist.num_moves;
  for (int n = 0; n < root.movelist.num_moves; n++) {
    const move_t move = root.movelist.move[n];
    root.perm[n] = n;
    root.nodes[n] = 0;
    playmove(game, move);
    root.legal[n] = !player_in_check(game, me);
    if (!root.legal[n]) {
      root.legal_moves--;
      root.score[n] = root.eval[n] = ILLEGAL_MOVE_SCORE;
      root.nodes[n] = ILLEGAL_MOVE_SCORE;
    } else {
      root.score[n] = root.eval[n] = -alphabeta(game, 0, 0, -MATE_SCORE, MATE_SCORE);
      if (move == hash_move) {
        root.eval[n] = hash_score;
        root.score[n] = hash_score + MATE_SCORE;
      } else if (noise) {
        root.score[n] += static_cast<int>(genrandui() & RANDOM_SCORE_MASK);
      }
    }
    takeback_no_check(game);
  }
}

// The legal root moves, against which moves are written in SAN.
void legal_root_moves(const root_moves_t &root, movelist_t *legal)
{
  legal->num_moves = legal->cur_move = 0;
  for (int n = 0; n < root.movelist.num_moves; n++)
    if (root.legal[n]) legal->move[legal->num_moves++] = root.movelist.move[n];
}

bool play_book_move(gamestate_t *game, const movelist_t &legal, uint64_t start_time)
{
  if (game->out_book || !game->book || game->analysing) return false;
  book_candidate_t candidates[MAX_MOVES];
  int num_candidates = 0;
  const move_t move = choose_book_move(game, candidates, &num_candidates);
  if (!move) return false;
  print_book_choice(game, candidates, num_candidates, &legal, centiseconds_since(start_time));
  playmove(game, move);
  return true;
}

// Searches one root move at the given iteration, widening the window until
// the score lies inside it. r is the reduction of a late quiet move, dropped
// as soon as the move fails high.
int search_root_move(gamestate_t *game, int depth, int n, int r, int alpha, int beta)
{
  int low_margin = FIRST_WIDENING, high_margin = FIRST_WIDENING;
  for (;;) {
    const int score = -alphabeta(game, 0, PLY * depth - r, -beta, -alpha);
    if (abort_search) return score;
    if (n == 0 && score <= alpha && alpha > -MATE_SCORE) {
      if (score > MATE_BOUND) {
        alpha = score - 2;
      } else {
        alpha = std::max(score - low_margin, -MATE_SCORE);
        low_margin = std::min(low_margin * 100, 2 * MATE_SCORE);
      }
      continue;
    }
    if (score >= beta && beta <= MATE_SCORE - 1) {
      r = 0;
      if (score <= MATE_BOUND) {
        beta = score + high_margin;
        high_margin = std::min(high_margin * 100, 2 * MATE_SCORE);
      } else {
        beta = score + depth;
      }
      beta = std::min(beta, MATE_SCORE);
      continue;
    }
    return score;
  }
}

// The best move first, the rest by the size of their last subtrees: a move
// that took much effort to refute is the likeliest to become best.
void order_by_node_count(root_moves_t &root, int best_move)
{
  // Counts are clamped to the sort's int keys; the best move stays above all.
  int key[MAX_MOVES];
  for (int n = 0; n < root.movelist.num_moves; n++)
    key[n] = static_cast<int>(std::clamp<int64_t>(root.nodes[n], ILLEGAL_MOVE_SCORE, INT_MAX - 1));
  key[best_move] = INT_MAX;
  root.score[best_move] += 1;
  sort_moves(root.perm, root.movelist.num_moves, key);
  root.score[root.perm[0]] -= 1;
}

}  // namespace

bool computer_play(gamestate_t *game, int max_depth)
{
  // The move chosen here is played on the game. A pondering search stands
  // on the move it expects, for which the ponder step made room.
  if (!game->pondering) make_room_for_move(game);
  game->extra_time = 0;
  game->running_clock = side_index(game->side_to_move);
  game->root_moves_played = static_cast<int>(game->moves_played);
  game->root_board = game->board;
  game->ponder_move = 0;
  root_is_mate = false;

  // A position the rules draw is played on all the same: whether the game
  // ends there is for the interface or the opponent to claim.

  start_clock(game);
  const uint64_t start_time = game->start_time;
  prepare_hashtable_search(game->transposition_table);

  std::memset(game->principle_variation, 0, sizeof game->principle_variation);
  std::memset(game->length_of_variation, 0, sizeof game->length_of_variation);
  std::memset(game->quiescence_depth_of_variation, 0, sizeof game->quiescence_depth_of_variation);
  std::memset(game->hash_hit, 0, sizeof game->hash_hit);

  root_moves_t root;
  generate_moves(&root.movelist, game->board, game->side_to_move);
  abort_search = false;
  game->positions_evaluated = game->moves_searched = game->positions_in_hashtable = 0;
  game->branches_pruned = game->branches_pruned_1st = 0;

  game->score[game->moves_played + 1] = static_cast<int16_t>(-game->score[game->moves_played]);
  settle_castling(game->board);

  const uint64_t root_key = game->board->hash;
  move_t hash_move = 0;
  int hash_score = 0;
  {
    int stored_depth;
    unsigned flags;
    if (!retrieve_table(game->transposition_table, root_key, &stored_depth, &hash_score, &flags, &hash_move)) {
      hash_move = 0;
      hash_score = 0;
    }
  }

  score_root_moves(game, root, hash_move, hash_score);
  if (root.legal_moves == 0) {
    stop_analysing = true;
    root_is_mate = game->board->in_check;
    return false;
  }

  load_dynamic_psq(game);
  share_static_psq(game->dynamic_psq);
  sort_moves(root.perm, root.movelist.num_moves, root.score);
  int best_move = root.perm[0];
  if (root.movelist.move[best_move] == hash_move) root.score[best_move] -= MATE_SCORE;

  movelist_t legal;
  legal_root_moves(root, &legal);
  if (play_book_move(game, legal, start_time)) return true;

  print_xboard_first_line(game, root.movelist.move[best_move], root.eval[best_move], &legal,
                          centiseconds_since(start_time));
  if (root.legal_moves == 1 && !game->analysing) {
    playmove(game, root.movelist.move[best_move]);
    return true;
  }

  copy_game_history(game);
  wake_all_threads();
  print_uci_first_line(game, root.score[best_move]);

  const bool root_in_check = game->board->in_check;
  const int last_depth = std::min(max_depth, MAX_ITERATIONS);
  int mate_depth = 0;
  for (int depth = 1; depth < last_depth; depth++) {
    int best_score = root.score[best_move];
    scale_history(game);

    for (int n = 0; n < root.legal_moves; n++) {
      const int m = root.perm[n];
      const move_t move = root.movelist.move[m];
      const uint64_t nodes_before = game->moves_searched;
      print_uci_currmove(game, move);

      int alpha = best_score, beta = best_score + 1;
      if (m == best_move && best_score <= MATE_BOUND) {
        alpha = best_score - ASPIRATION_WINDOW;
        beta = best_score + ASPIRATION_WINDOW;
      }

      // Late quiet moves are searched a ply (two, late in deep iterations)
      // shallower until they show they are better.
      int r = 0;
      if (!is_capture_move(move) && !is_promotion_move(move) && !root_in_check) {
        if (n > 2 && depth > 1) r += PLY;
        if (n > 10 && depth > 6) r += PLY;
      }

      playmove(game, move);
      const int score = search_root_move(game, depth, n, r, alpha, beta);
      takeback_no_check(game);
      if (abort_search) break;

      if (n == 0) backup_root_variation(game, move);
      root.score[m] = score;
      root.nodes[m] = static_cast<int64_t>(game->moves_searched - nodes_before);
      if (score > best_score && m != best_move) {
        backup_root_variation(game, move);
        best_move = m;
      }
      if (score > best_score || m == best_move) {
        store_table_entry(game->transposition_table, root_key, depth, score, HASH_TYPE_EXACT, move);
        best_score = score;
      }
    }
    if (abort_search) break;

    order_by_node_count(root, best_move);
    insert_pv_in_transposition_table(game, root.score[best_move]);

    print_uci_iteration(game, depth + 1, root.score[best_move], get_timer() - start_time);
    print_xboard_iteration(game, depth + 1, root.score[best_move], centiseconds_since(start_time));

    if (std::abs(best_score) > MATE_FOUND) {
      const int distance = MATE_SCORE - std::abs(best_score);
      if (mate_depth == 0 || distance < mate_depth) mate_depth = distance;
      stop_analysing = true;
      if (mate_depth <= depth || game->length_of_variation[0] == mate_depth || game->analysing) break;
      // A mate found but not yet proved shortest: search on.
    }
    if (game->check_keyboard && game->check_keyboard(game)) break;
    if (game->check_clock && peek_timer(game) > get_game_time_for_move(game) / 2) break;
  }

  sleep_all_threads();
  const move_t chosen = root.movelist.move[best_move];
  if (!game->analysing) playmove(game, chosen);
  if (drawn_by_rule(game)) {
    stop_analysing = true;
    return true;
  }
  if (!game->pondering && game->length_of_variation[0] > 1) {
    const move_t reply = game->principle_variation[1][0];
    if (game->analysing || is_legal_move(game, reply)) game->ponder_move = reply;
  }
  game->score[game->moves_played] = static_cast<int16_t>(root.score[best_move]);
  return true;
}
