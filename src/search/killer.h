// Killer moves: quiet moves that refuted a position at the same ply
// elsewhere in the tree, the moves that led to mate, the threat a null move
// revealed, and the counter and combination moves keyed by earlier moves.
#pragma once

#include "game.h"
#include "move.h"
#include "search/order_tables.h"

// A quiet move that caused a cut-off at ply depth becomes the newest of the
// three killers of that ply.
void store_killer(gamestate_t *game, move_t move, int depth);
// A move whose line scored a mate for its side.
void store_mate_killer(gamestate_t *game, move_t move, int depth, int best_score);
// The opponent's best reply to a null move: the threat in the position.
void store_null_killer(gamestate_t *game, int depth, move_t move);
bool is_killer(const gamestate_t *game, int depth, move_t move);

// The answer to the opponent's move prev_move that raised alpha.
inline void store_counter_move(gamestate_t *game, move_t prev_move, move_t move)
{
  if (prev_move)
    store_shared(move_order_tables(game)->counter[get_move_origin(prev_move)][get_move_destination(prev_move)]
                                                 [side_index(get_move_player(move))],
                 move);
}

// The follow-up to the side's own move my_prev_move that raised alpha.
inline void store_combo_move(gamestate_t *game, move_t my_prev_move, move_t move)
{
  if (my_prev_move)
    store_shared(move_order_tables(game)->combo[get_move_origin(my_prev_move)][get_move_destination(my_prev_move)]
                                               [side_index(get_move_player(move))],
                 move);
}

// The counter and combination moves stored for side (0 white, 1 black).
inline move_t get_counter_move(const gamestate_t *game, move_t prev_move, int side)
{
  return load_shared(
      move_order_tables(game)->counter[get_move_origin(prev_move)][get_move_destination(prev_move)][side]);
}
inline move_t get_combo_move(const gamestate_t *game, move_t my_prev_move, int side)
{
  return load_shared(
      move_order_tables(game)->combo[get_move_origin(my_prev_move)][get_move_destination(my_prev_move)][side]);
}

// Hooks for remembering captures that proved good; nothing is kept yet.
inline void store_good_capture(gamestate_t *, move_t, int, int) {}
inline bool is_good_capture(const gamestate_t *, int, move_t) { return false; }
