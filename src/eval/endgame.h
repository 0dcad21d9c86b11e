// Endgame knowledge: the small endings in which the general terms misjudge
// the result. "Attacker" is the side trying to win, "defender" the other.
#pragma once

#include "board.h"
#include "eval/eval_state.h"

// Ranks plus files between two squares.
inline int king_distance(int a, int b)
{
  int dr = unpack_rank(a) - unpack_rank(b), df = unpack_file(a) - unpack_file(b);
  return (dr < 0 ? -dr : dr) + (df < 0 ? -df : df);
}

// True when the set has men both above and below the square's rank, or
// both left and right of its file.
inline bool square_separates_pieces(int square, bitboard_t set)
{
  const int rank = unpack_rank(square), file = unpack_file(square);
  return ((set & board_north_of_rank[rank]) && (set & board_south_of_rank[rank])) ||
         ((set & board_east_of_file[file]) && (set & board_west_of_file[file]));
}

// What a rule did with the score.
enum ending_result_t {
  ENDING_NOT_DECIDED,  // the rule does not apply; the score is unchanged
  ENDING_SCALED,       // the score was set or scaled; the evaluation goes on
  ENDING_FINAL,        // the score is final: skip the remaining ending checks
};

// One side has nothing but its king. True when this decides the score.
bool evaluate_lone_king(const board_t *board, const eval_state_t *st, int *ev);

// King and pawn against king; attacker owns the pawn. True for a draw.
bool evaluate_king_pawn_ending(const board_t *board, const eval_state_t *st, int attacker);

// The rules selected by the number of pieces on the board. True when the
// score is final and the generic drawish-material checks are skipped.
bool evaluate_special_endings(const board_t *board, const eval_state_t *st, int *ev);

ending_result_t evaluate_lone_bishop(const board_t *board, const eval_state_t *st, int attacker, int *ev);
ending_result_t evaluate_queen_pawn(const board_t *board, const eval_state_t *st, int attacker, int *ev);
ending_result_t evaluate_king_rook_king_pawn_ending(const board_t *board, const eval_state_t *st, int attacker, int *ev);
ending_result_t evaluate_king_rook_minor_ending(const board_t *board, const eval_state_t *st, int attacker, int *ev);
ending_result_t evaluate_queen_rook(const board_t *board, const eval_state_t *st, int attacker, int *ev);
ending_result_t evaluate_king_rook_pawn_rook_ending(const board_t *board, const eval_state_t *st, int attacker, int *ev);
ending_result_t evaluate_king_rook_pawn_queen_ending(const board_t *board, const eval_state_t *st, int attacker, int *ev);
ending_result_t evaluate_queen_two_knights(const board_t *board, const eval_state_t *st, int attacker, int *ev);
