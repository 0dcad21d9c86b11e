// The root driver: orders the root moves, may take a book move, and
// otherwise searches every root move in an iterative-deepening loop, with
// an aspiration window on the best move and null windows on the others.
#include "computer/computer.h"

#include <pthread.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "book/book_choice.h"
#include "computer/legal_move.h"
#include "computer/pv_insertion.h"
#include "computer/pv_output.h"
#include "eval/syzygy.h"
#include "evaluate.h"
#include "hash/hashtable.h"
#include "inline/game.h"
#include "misc/genrand.h"
#include "movegen.h"
#include "search/history.h"
#include "search/move_order.h"
#include "search/principal_variation.h"
#include "search/search.h"
#include "smp/node_limit.h"
#include "smp/smp.h"
#include "timer/timer.h"

bool root_is_mate = false;
bool stop_analysing = false;

namespace {

constexpr int MAX_ITERATIONS = 60;
// Illegal root moves sort behind every real score.
constexpr int ILLEGAL_MOVE_SCORE = -48000;
constexpr int ASPIRATION_WINDOW = 25;
constexpr int FIRST_WIDENING = 50;
// Each further failure of the best move widens its side of the window so
// many times more.
constexpr int WIDENING_GROWTH = 2;
// On a game clock: a best score that falls this far from one iteration to
// the next, or a new best move after this depth, asks for more time; a best
// move that stood this many iterations for less.
constexpr int SCORE_DROP = 20;
constexpr int UNSTABLE_FROM_DEPTH = 4;
constexpr int SETTLED_ITERATIONS = 4;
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
  tablebase_root_t tables;   // what the endgame tables say of the root
};

// A root move's score as shown: the tables' verdict unless a mate was found.
int shown_score(const root_moves_t &root, int m) { return tablebase_shown_score(root.tables, root.score[m]); }

// The line of one root move, as the search of that move left it.
struct root_line_t {
  int length;
  move_t move[MAX_PLY];
  int quiescence_depth;
  bool hash_hit;
};

// With several best lines: those of the iteration so far, best first, each
// a root move (an index into the movelist) with its line.
struct best_lines_t {
  int count;
  int index[MAX_LINES];
  root_line_t line[MAX_LINES];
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

bool same_move(move_t a, move_t b)
{
  return get_move_origin(a) == get_move_origin(b) && get_move_destination(a) == get_move_destination(b) &&
         is_promotion_move(a) == is_promotion_move(b);
}

// Leaves only the legal moves of the request's list to be searched; a list
// that holds none of them leaves every move. True when moves were left out.
bool restrict_root_moves(root_moves_t &root, const root_request_t &request)
{
  if (!request.moves) return false;
  auto listed = [&](move_t move) {
    for (int i = 0; i < request.num_moves; i++)
      if (same_move(request.moves[i], move)) return true;
    return false;
  };
  int kept = 0;
  for (int n = 0; n < root.movelist.num_moves; n++)
    if (root.legal[n] && listed(root.movelist.move[n])) kept++;
  if (kept == 0 || kept == root.legal_moves) return false;
  for (int n = 0; n < root.movelist.num_moves; n++) {
    if (!root.legal[n] || listed(root.movelist.move[n])) continue;
    root.legal[n] = false;
    root.score[n] = root.eval[n] = ILLEGAL_MOVE_SCORE;
    root.nodes[n] = ILLEGAL_MOVE_SCORE;
  }
  root.legal_moves = kept;
  return true;
}

// In the endgame tables only the moves that keep the best result are
// searched.
void keep_tablebase_moves(gamestate_t *game, root_moves_t &root)
{
  root.tables = tablebase_root_moves(game, &root.movelist, root.legal);
  for (int n = 0; n < root.movelist.num_moves; n++) {
    if (root.legal[n] || root.score[n] == ILLEGAL_MOVE_SCORE) continue;
    root.score[n] = root.eval[n] = ILLEGAL_MOVE_SCORE;
    root.nodes[n] = ILLEGAL_MOVE_SCORE;
    root.legal_moves--;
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
// the score lies inside it; only a move that needs an exact score widens it
// downwards. r is the reduction of a late quiet move, dropped as soon as the
// move fails high.
int search_root_move(gamestate_t *game, int depth, bool exact, int r, int alpha, int beta)
{
  int low_margin = FIRST_WIDENING, high_margin = FIRST_WIDENING;
  for (;;) {
    const int score = -alphabeta(game, 0, PLY * depth - r, -beta, -alpha);
    if (abort_search) return score;
    if (exact && score <= alpha && alpha > -MATE_SCORE) {
      // The best move fails low: its re-search deserves more time.
      allow_extra_time(game);
      if (score > MATE_BOUND) {
        alpha = score - 2;
      } else {
        alpha = std::max(score - low_margin, -MATE_SCORE);
        low_margin = std::min(low_margin * WIDENING_GROWTH, 2 * MATE_SCORE);
      }
      continue;
    }
    if (score >= beta && beta <= MATE_SCORE - 1) {
      r = 0;
      if (score <= MATE_BOUND) {
        beta = score + high_margin;
        high_margin = std::min(high_margin * WIDENING_GROWTH, 2 * MATE_SCORE);
      } else {
        beta = score + depth;
      }
      beta = std::min(beta, MATE_SCORE);
      continue;
    }
    return score;
  }
}

// Late quiet root moves are searched a ply (two, late in deep iterations)
// shallower until they show they are better; n is the move's place in the
// order, wanted the number of best lines.
int root_move_reduction(int n, int wanted, move_t move, int depth, bool root_in_check)
{
  if (n < wanted || is_capture_move(move) || is_promotion_move(move) || root_in_check) return 0;
  int r = 0;
  if (n > 2 && depth > 1) r += PLY;
  if (n > 10 && depth > 6) r += PLY;
  return r;
}

// With one best line, the root moves after the first only need to show
// whether they beat the best so far, and the search threads take them side
// by side. What they share for one iteration: the best move and score so
// far, the lock over them, and the game whose line and table the best move
// leads.
struct root_iteration_t {
  gamestate_t *game;
  root_moves_t *root;
  uint64_t root_key;
  int depth;
  bool root_in_check;
  pthread_mutex_t lock;
  int best_move, best_score;
};

// One later root move, searched on the game of the thread that took it. A
// move found better takes the lead with the line that thread found.
void search_later_root_move(gamestate_t *thread_game, int n, void *context)
{
  root_iteration_t &it = *static_cast<root_iteration_t *>(context);
  root_moves_t &root = *it.root;
  const int m = root.perm[n];
  const move_t move = root.movelist.move[m];
  const uint64_t nodes_before = thread_game->moves_searched;
  if (thread_game->thread_id == 0) print_uci_currmove(it.game, move);

  pthread_mutex_lock(&it.lock);
  const int expected = it.best_score;
  pthread_mutex_unlock(&it.lock);
  const int r = root_move_reduction(n, 1, move, it.depth, it.root_in_check);
  playmove(thread_game, move);
  const int score = search_root_move(thread_game, it.depth, false, r, expected, expected + 1);
  takeback_no_check(thread_game);
  if (abort_search) return;

  pthread_mutex_lock(&it.lock);
  root.score[m] = score;
  root.nodes[m] = static_cast<int64_t>(thread_game->moves_searched - nodes_before);
  if (score > it.best_score) {
    backup_root_variation(it.game, thread_game, move);
    it.best_move = m;
    store_table_entry(it.game->transposition_table, it.root_key, it.depth, score, HASH_TYPE_EXACT, move);
    it.best_score = score;
  }
  pthread_mutex_unlock(&it.lock);
}

// The share (per mille) of the last iteration's nodes spent on the best
// move: near all of them when the others were refuted at once.
int best_move_node_share(const root_moves_t &root, int best_move)
{
  int64_t total = 0;
  for (int n = 0; n < root.movelist.num_moves; n++)
    if (root.legal[n] && root.nodes[n] > 0) total += root.nodes[n];
  if (total == 0 || root.nodes[best_move] <= 0) return NEUTRAL_BEST_MOVE_SHARE;
  return static_cast<int>(root.nodes[best_move] * 1000 / total);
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

// The line that the search of a root move left in column 1, behind the move.
void keep_root_line(root_line_t &line, const gamestate_t *game, move_t move)
{
  line.length = std::max(game->length_of_variation[1], 1);
  line.move[0] = move;
  for (int i = 1; i < line.length; i++) line.move[i] = game->principle_variation[i][1];
  line.quiescence_depth = game->quiescence_depth_of_variation[1];
  line.hash_hit = game->hash_hit[1];
}

void show_root_line(gamestate_t *game, const root_line_t &line)
{
  for (int i = 0; i < line.length; i++) game->principle_variation[i][0] = line.move[i];
  game->length_of_variation[0] = line.length;
  game->quiescence_depth_of_variation[0] = line.quiescence_depth;
  game->hash_hit[0] = line.hash_hit;
}

int weakest_line_score(const best_lines_t &lines, const root_moves_t &root)
{
  return root.score[lines.index[lines.count - 1]];
}

// Puts the root move m, just searched, among the best lines when its score
// earns it a place; the weakest line falls off when all places are taken.
void add_best_line(best_lines_t &lines, int wanted, const root_moves_t &root, int m, const gamestate_t *game)
{
  int at = lines.count;
  while (at > 0 && root.score[lines.index[at - 1]] < root.score[m]) at--;
  if (at >= wanted) return;
  for (int i = std::min(lines.count, wanted - 1); i > at; i--) {
    lines.index[i] = lines.index[i - 1];
    lines.line[i] = lines.line[i - 1];
  }
  lines.index[at] = m;
  keep_root_line(lines.line[at], game, root.movelist.move[m]);
  if (lines.count < wanted) lines.count++;
}

// With several lines the next iteration searches the best lines first, in
// their order, and the other moves by the size of their last subtrees.
void order_by_lines(root_moves_t &root, const best_lines_t &lines)
{
  int key[MAX_MOVES];
  for (int n = 0; n < root.movelist.num_moves; n++)
    key[n] = static_cast<int>(std::clamp<int64_t>(root.nodes[n], ILLEGAL_MOVE_SCORE, INT_MAX - 1 - MAX_LINES));
  for (int i = 0; i < lines.count; i++) key[lines.index[i]] = INT_MAX - i;
  sort_moves(root.perm, root.movelist.num_moves, key);
}

void print_uci_lines(const gamestate_t *game, int iteration, const best_lines_t &lines, const root_moves_t &root,
                     uint64_t microseconds)
{
  print_uci_nps(game, microseconds);
  for (int i = 0; i < lines.count; i++)
    print_uci_line(game, iteration, i + 1, shown_score(root, lines.index[i]), lines.line[i].move, lines.line[i].length);
}

}  // namespace

bool computer_play(gamestate_t *game, int max_depth) { return computer_play(game, max_depth, root_request_t{}); }

bool computer_play(gamestate_t *game, int max_depth, const root_request_t &request)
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
  // Every root move is played, even where the rules end the line at once.
  game->seldepth = 1;
  start_node_count(game);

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
    // An interface shows the result of a game that is over: mated or drawn.
    print_uci_no_move(game, root_is_mate);
    return false;
  }

  movelist_t legal;
  legal_root_moves(root, &legal);
  const bool restricted = restrict_root_moves(root, request);
  keep_tablebase_moves(game, root);

  load_dynamic_psq(game);
  share_static_psq(game->dynamic_psq);
  sort_moves(root.perm, root.movelist.num_moves, root.score);
  int best_move = root.perm[0];
  // The table's bonus and the opening noise only choose the order: the
  // first iteration starts from the shallow scores, and they are what is
  // reported before it.
  for (int n = 0; n < root.movelist.num_moves; n++)
    if (root.legal[n]) root.score[n] = root.eval[n];

  // The book knows nothing of the moves an interface left out.
  if (!restricted && request.book_move && play_book_move(game, legal, game->start_time)) return true;

  print_xboard_first_line(game, root.movelist.move[best_move],
                          tablebase_shown_score(root.tables, root.eval[best_move]), &legal,
                          centiseconds_since(game->start_time));
  // A UCI interface has a score and a line even for a move played at once.
  print_uci_first_line(game, root.movelist.move[best_move], tablebase_shown_score(root.tables, root.eval[best_move]));
  if (root.legal_moves == 1 && request.lone_move_at_once && !game->analysing) {
    playmove(game, root.movelist.move[best_move]);
    return true;
  }

  copy_game_history(game);
  wake_all_threads();

  const bool root_in_check = game->board->in_check;
  const int last_depth = std::min(max_depth, MAX_ITERATIONS);
  // One line: the best move alone needs an exact score, the others only
  // need to show whether they beat it. Several lines: the first moves of
  // each iteration (the best lines of the last one) are searched exactly,
  // and the others are asked whether they beat the weakest line.
  const int wanted = std::clamp(request.lines, 1, MAX_LINES);
  best_lines_t best_lines;
  int mate_depth = 0;
  int shown_best_move = best_move;
  int previous_best_move = best_move, previous_score = root.score[best_move], settled_iterations = 0;
  for (int depth = 1; depth < last_depth; depth++) {
    int best_score = root.score[best_move];
    best_lines.count = 0;

    // With one line only the first move is searched here; the threads take
    // the others below.
    const int searched_here = wanted == 1 ? 1 : root.legal_moves;
    for (int n = 0; n < searched_here; n++) {
      const int m = root.perm[n];
      const move_t move = root.movelist.move[m];
      const uint64_t nodes_before = game->moves_searched;
      print_uci_currmove(game, move);

      const bool exact = wanted == 1 ? n == 0 : n < wanted;
      const int expected = wanted == 1 ? best_score : exact ? root.score[m] : weakest_line_score(best_lines, root);
      int alpha = expected, beta = expected + 1;
      if ((wanted == 1 ? m == best_move : exact) && expected <= MATE_BOUND) {
        alpha = expected - ASPIRATION_WINDOW;
        beta = expected + ASPIRATION_WINDOW;
      }

      const int r = root_move_reduction(n, wanted, move, depth, root_in_check);
      playmove(game, move);
      const int score = search_root_move(game, depth, exact, r, alpha, beta);
      takeback_no_check(game);
      if (abort_search) break;

      if (wanted == 1) {
        // The best move of the last iteration, searched first.
        backup_root_variation(game, move);
        root.score[m] = score;
        root.nodes[m] = static_cast<int64_t>(game->moves_searched - nodes_before);
        store_table_entry(game->transposition_table, root_key, depth, score, HASH_TYPE_EXACT, move);
        best_score = score;
      } else {
        root.score[m] = score;
        root.nodes[m] = static_cast<int64_t>(game->moves_searched - nodes_before);
        add_best_line(best_lines, wanted, root, m, game);
        best_move = best_lines.index[0];
        if (best_move == m) {
          show_root_line(game, best_lines.line[0]);
          store_table_entry(game->transposition_table, root_key, depth, score, HASH_TYPE_EXACT, move);
        }
        best_score = root.score[best_move];
      }
    }
    if (wanted == 1 && !abort_search) {
      root_iteration_t iteration{game, &root, root_key, depth, root_in_check, PTHREAD_MUTEX_INITIALIZER, best_move,
                                 best_score};
      split_root(game, 1, root.legal_moves, depth * PLY, root_split_t{search_later_root_move, &iteration});
      best_move = iteration.best_move;
      best_score = iteration.best_score;
    }
    if (abort_search) {
      // Stopped inside an iteration in which another move took the lead:
      // the interface is shown the line of the move that will be played.
      if (best_move != shown_best_move) {
        if (wanted == 1)
          print_uci_iteration(game, depth + 1, shown_score(root, best_move), get_timer() - game->start_time);
        else
          print_uci_lines(game, depth + 1, best_lines, root, get_timer() - game->start_time);
      } else {
        print_uci_totals(game, get_timer() - game->start_time);
      }
      break;
    }

    if (wanted == 1)
      order_by_node_count(root, best_move);
    else
      order_by_lines(root, best_lines);
    insert_pv_in_transposition_table(game, root.score[best_move]);

    if (wanted == 1)
      print_uci_iteration(game, depth + 1, shown_score(root, best_move), get_timer() - game->start_time);
    else
      print_uci_lines(game, depth + 1, best_lines, root, get_timer() - game->start_time);
    print_xboard_iteration(game, depth + 1, shown_score(root, best_move), centiseconds_since(game->start_time));
    shown_best_move = best_move;

    // A score from the mate bound on means a forced mate was seen.
    if (std::abs(best_score) >= MATE_BOUND) {
      const int distance = MATE_SCORE - std::abs(best_score);
      if (mate_depth == 0 || distance < mate_depth) mate_depth = distance;
      stop_analysing = true;
      // A line that ends in the table may be shorter than the mate it
      // leads to, and proves nothing about a shorter one.
      const bool line_is_whole = !game->hash_hit[0];
      if (mate_depth <= depth || (line_is_whole && game->length_of_variation[0] == mate_depth) || game->analysing)
        break;
      // A mate found but not yet proved shortest: search on.
    }
    if (game->check_keyboard && game->check_keyboard(game)) break;
    // A fixed time per move has nothing to save for later moves: the clock
    // stops the search at its end and the best move so far is played. On a
    // game clock, a best move in trouble earns more time, a best move that
    // has stood for several iterations less.
    const bool changed = best_move != previous_best_move;
    const bool dropped = depth > 1 && root.score[best_move] < previous_score - SCORE_DROP;
    if (dropped || (changed && depth > UNSTABLE_FROM_DEPTH)) allow_extra_time(game);
    settled_iterations = changed ? 0 : settled_iterations + 1;
    previous_best_move = best_move;
    previous_score = root.score[best_move];
    if (!may_start_iteration(game, settled_iterations >= SETTLED_ITERATIONS && !dropped,
                             wanted == 1 ? best_move_node_share(root, best_move) : NEUTRAL_BEST_MOVE_SHARE))
      break;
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
