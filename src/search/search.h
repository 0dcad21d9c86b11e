// The alpha-beta search below the root.
#pragma once

#include "game.h"
#include "search/move_loop.h"

// depth: ply index of the node (0 one root move deep); draft: remaining
// depth in eighths of a ply. Fail-soft; 0 once the search is being stopped.
// excluded: a move left out of the node's moves (the table move, whose
// rivals are being measured); the table then neither settles nor keeps the
// node, and the node is not cut short by its static score or a null move.
int alphabeta(gamestate_t *game, int depth, int draft, int alpha, int beta, move_t excluded = 0);

// The loop of the game's current position, a node of the given ply index
// and draft.
move_loop_t node_move_loop(const gamestate_t *game, int depth, int draft, bool pv_node, int extension,
                           bool mate_threat, int static_score, bool improving);

// Searches a move after the node's first as the node's loop does, whoever
// runs the loop: near the leaves a late, futile or losing move is pruned;
// otherwise a null-window search, reduced when the move is late, searched
// again at full draft when a reduced search beats alpha, and in the window
// (alpha, beta) when that beats alpha too. legal_moves: the move's number among the legal moves (1 for the
// first), best_score: the node's best so far. The move is made and taken
// back; its score lands in score unless the move is illegal or pruned.
move_outcome_t search_later_move(gamestate_t *game, const move_loop_t &loop, move_t move, int order, int legal_moves,
                                 int alpha, int beta, int best_score, int *score);
