// History heuristic and history-reduction tables of a game record.
//
// The history counts, per side, piece type and destination, how often and
// how deeply a quiet move refuted the position it was played in. The
// history-reduction table remembers, for the same keys, whether a move kept
// failing to raise alpha: such moves may be searched one ply shallower.
#pragma once

#include "game.h"
#include "move.h"
#include "search/order_tables.h"

// History scores and their maxima 0, every history-reduction entry 100.
void clear_history(gamestate_t *game);
// Halves every history score and both maxima; done before each search so
// that old knowledge fades.
void scale_history(gamestate_t *game);
// Credits a quiet move that caused a cut-off with weight.
void update_history(gamestate_t *game, move_t move, int weight);

// The move's entry in the tables the game's search orders its moves by.
inline int16_t &history_entry(gamestate_t *game, move_t move)
{
  return move_order_tables(game)->history[side_index(get_move_player(move))]
                                         [decode_piece_type(get_move_piece(move))][get_move_destination(move)];
}

inline int get_move_history_score(const gamestate_t *game, move_t move)
{
  return load_shared(move_order_tables(game)->history[side_index(get_move_player(move))]
                                                     [decode_piece_type(get_move_piece(move))]
                                                     [get_move_destination(move)]);
}

// The largest history magnitude of the mover's side, the scale of its scores.
inline int get_move_history_scale(const gamestate_t *game, move_t move)
{
  return load_shared(move_order_tables(game)->max_history[side_index(get_move_player(move))]);
}

inline int &history_reduction_entry(gamestate_t *game, move_t move)
{
  return game->history_reduce[side_index(get_move_player(move))][decode_piece_type(get_move_piece(move))]
                             [get_move_destination(move)];
}

inline int get_history_reduction_score(const gamestate_t *game, move_t move)
{
  return game->history_reduce[side_index(get_move_player(move))][decode_piece_type(get_move_piece(move))]
                             [get_move_destination(move)];
}

// After each move of a move loop: a move that raised alpha gains, one that
// did not loses a little. Only deep in the game tree, where both sides'
// previous moves are known.
void update_history_reduction_table(gamestate_t *game, move_t move, move_t prev_move, move_t my_prev_move,
                                    int score, int alpha);

// Asked with the move already made: true when a quiet, non-checking move
// out of a quiet position has failed often enough to be searched one ply
// shallower. Granting the reduction resets the entry to the threshold, so it
// has to fail again before the next one.
bool reduce_from_history(gamestate_t *game, move_t move, move_t prev_move, move_t my_prev_move, int static_score,
                         int alpha);
