// History heuristics and the history-reduction table of a game record.
//
// The histories learn, for quiet moves and for captures, how often and how
// deeply a move refuted the position it was played in: the move that cut
// gains, the moves of the same kind tried before it and in vain lose. Every
// update pulls an entry towards its bound (h += b - h * |b| / HISTORY_MAX),
// so entries stay within +-HISTORY_MAX and old knowledge fades as new comes
// in, without any rescaling. Quiet moves are scored by three tables: by
// side, piece and destination; by the opponent's last move (piece and
// destination) and by the side's own move before it. Captures are scored
// by piece, destination and captured piece.
//
// The history-reduction table remembers, per side, piece type and
// destination, whether a move kept failing to raise alpha: such moves may
// be searched one ply shallower.
#pragma once

#include "game.h"
#include "move.h"
#include "search/order_tables.h"

inline constexpr int HISTORY_MAX = 16384;

// Every history entry 0, every history-reduction entry 100.
void clear_history(gamestate_t *game);

// The piece of a move as the continuation and capture tables count it.
inline int history_piece_index(move_t move)
{
  return side_index(get_move_player(move)) * 6 + decode_piece_type(get_move_piece(move));
}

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

// The entry of move after the earlier move before (0: none, and no entry).
inline const int16_t *continuation_entry(const gamestate_t *game, move_t before, move_t move)
{
  if (!before) return nullptr;
  return &move_order_tables(game)->continuation_history[history_piece_index(before)][get_move_destination(before)]
                                                      [history_piece_index(move)][get_move_destination(move)];
}

inline int16_t *continuation_entry(gamestate_t *game, move_t before, move_t move)
{
  return const_cast<int16_t *>(continuation_entry(static_cast<const gamestate_t *>(game), before, move));
}

inline int captured_type(move_t move)
{
  const int type = decode_piece_type(get_captured_piece(move));
  return type < 6 ? type : PAWN;
}

inline int get_capture_history_score(const gamestate_t *game, move_t move)
{
  return load_shared(move_order_tables(game)->capture_history[history_piece_index(move)]
                                                             [get_move_destination(move)][captured_type(move)]);
}

// What the three quiet tables together say of a quiet move: prev_move the
// opponent's last move, my_prev_move the side's own before it (0 when
// unknown or a null move).
int quiet_history_score(const gamestate_t *game, move_t move, move_t prev_move, move_t my_prev_move);

// The bonus (and malus) of a cut-off at draft (in eighths of a ply).
int history_bonus(int draft);

// Credits a quiet move with bonus (negative: a malus) in all three tables.
void update_quiet_history(gamestate_t *game, move_t move, move_t prev_move, move_t my_prev_move, int bonus);
// Credits a capture (or a promotion) with bonus.
void update_capture_history(gamestate_t *game, move_t move, int bonus);

// After a cut-off: the move that cut gains, the moves tried before it lose
// (quiet moves only when the cut came from a quiet move, captures always).
// Nothing is learnt in check, where most moves are forced.
void update_histories_after_cutoff(gamestate_t *game, move_t best, int draft, move_t prev_move, move_t my_prev_move,
                                   const move_t *quiets_tried, int num_quiets, const move_t *captures_tried,
                                   int num_captures);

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
