// A node's move loop as the search hands it to the threads that share it:
// the parallel search runs the loop's own step for each move it hands out,
// and so needs nothing more of the search.
#pragma once

#include <cstdint>

#include "game.h"

enum class move_outcome_t { illegal, pruned, searched };

struct move_loop_t;

// Searches one move after the node's first as the node's loop does
// (search_later_move).
typedef move_outcome_t (*move_search_t)(gamestate_t *game, const move_loop_t &loop, move_t move, int order,
                                        int legal_moves, int alpha, int beta, int best_score, int *score);

// What a node's move loop needs to search its moves after the first; a
// split point carries it to the threads that share the loop.
struct move_loop_t {
  int depth, draft;
  int extension;     // every move's: a ply in check, one more against a mate threat
  int static_score;  // the node's estimate of its score; not computed in check
  bool pv_node, in_check, mate_threat;
  bool improving;            // the static score is above that of two plies before
  bool prune_late_moves;     // late, futile or losing moves need not be searched
  uint8_t me;                // the side to move
  move_t prev_move, my_prev_move;
  move_search_t search_move;  // the step for each move
};
