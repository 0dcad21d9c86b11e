// The game states of a split point: what a node passes to its split point,
// and what a thread takes from there before it searches the node's moves.
#pragma once

#include "game.h"

// The split point's record borrows the node's history arrays and copies
// its position, tables, clock and limits; its statistics start at zero.
void copy_game_state_to_splitpoint(const gamestate_t *from, gamestate_t *to);
// A thread's game takes the history from the root to the split node and
// the node's context, but no clock: the main thread alone asks the clock.
// When to already uses the same arrays (a helper that splits a node of its
// own), the history is left as it is.
void copy_game_state_from_splitpoint(const gamestate_t *from, gamestate_t *to);
// A master that helps below its own node while it waits: to already holds
// the line up to and including ply node_ply, only the rest is copied.
void copy_game_state_below_node(const gamestate_t *from, gamestate_t *to, size_t node_ply);

// The search statistics of a game, to save and sum them (the deepest ply
// is the deepest of those summed).
struct search_statistics_t {
  uint64_t positions_evaluated, moves_searched, positions_in_hashtable, branches_pruned, branches_pruned_1st;
  int seldepth;
  uint64_t nodes_counted;
};

search_statistics_t get_search_statistics(const gamestate_t *game);
void set_search_statistics(gamestate_t *game, const search_statistics_t &statistics);
void add_search_statistics(gamestate_t *game, const search_statistics_t &statistics);
