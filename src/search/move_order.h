// Move ordering: every move of a freshly generated list gets a score, and
// the moves are handed out best first, picked one at a time or along the
// list's sorted permutation: the table move, mate killers, winning captures
// and promotions (by exchange value and capture history), killers, counter
// and combination moves, quiet moves by their histories, then losing
// captures.
#pragma once

#include <utility>

#include "game.h"
#include "move.h"

// Scores a full-width move list and returns the index (into move) of the
// best-scored move, the first of equals; 0 for an empty list. hash_move is
// the table move or 0, prev_move the opponent's last move (0 after a null
// move), my_prev_move the side's own move before it.
int score_moves(const gamestate_t *game, movelist_t *movelist, int depth, move_t hash_move, move_t prev_move,
                move_t my_prev_move);

// Scores a quiescence list (captures, queen promotions, evasions) by
// exchange value; returns the index of the best.
int score_moves_qs(const gamestate_t *game, movelist_t *movelist, int depth);

// Orders perm by descending score: an insertion sort in which equal scores
// end up later element first.
void sort_moves(int *perm, int num_moves, const int *score);

inline move_t get_next_move(movelist_t *movelist) { return movelist->move[movelist->perm[movelist->cur_move++]]; }

// Hands out the best-scored of the moves not yet handed out (the first of
// equals), without sorting the rest: most nodes that cut do so after a
// move or two.
inline move_t pick_next_move(movelist_t *movelist)
{
  int best = movelist->cur_move;
  for (int n = best + 1; n < movelist->num_moves; n++)
    if (movelist->score[movelist->perm[n]] > movelist->score[movelist->perm[best]]) best = n;
  std::swap(movelist->perm[movelist->cur_move], movelist->perm[best]);
  return get_next_move(movelist);
}

// The ordering score of the move last handed out.
inline int get_move_score(const movelist_t *movelist) { return movelist->score[movelist->perm[movelist->cur_move - 1]]; }
