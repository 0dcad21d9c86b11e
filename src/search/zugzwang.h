// Positions where passing a move may be the best thing a side could do, so
// that a null move would mislead the search.
#pragma once

#include "board.h"

// True when a null move is not to be trusted: pawn endings, no pawns at
// all, a side without a bishop, rook or queen, or a side whose pawns
// cannot step forward safely (every push blocked or onto a square an enemy
// pawn guards).
inline bool zugzwang_threat(const board_t *board)
{
  const bitboard_t white = board->bbc[0], black = board->bbc[1];
  const bitboard_t pawns = board->bbp[PAWN];
  const bitboard_t heavy = board->bbp[BISHOP] | board->bbp[ROOK] | board->bbp[QUEEN];

  if (!pawns) return true;
  // Pawn endings and knight endings are among these.
  if (!(white & heavy) || !(black & heavy)) return true;

  const bitboard_t empty = ~(white | black);
  const bitboard_t white_pawns = pawns & white, black_pawns = pawns & black;
  const bitboard_t white_guard = ((white_pawns & board_minus_a) << 7) | ((white_pawns & board_minus_h) << 9);
  const bitboard_t black_guard = ((black_pawns & board_minus_a) >> 9) | ((black_pawns & board_minus_h) >> 7);
  if (!((white_pawns << 8) & empty & ~black_guard)) return true;
  if (!((black_pawns >> 8) & empty & ~white_guard)) return true;
  return false;
}
