// The 32-bit packed move and the fixed-capacity move list.
//
//  bits  0-5  origin            bits 16-21 special square (destination; for
//  bits  6-11 destination                  en passant the captured pawn's
//  bits 12-14 moving piece type            square; for a double push the
//  bit  15    mover's colour               square passed over, or 0)
//  bits 22-24 promotion type    bit 25 capture   bit 26 double push
//  bit  27    castling          bits 28-30 captured type
//
// 0 is "no move" and also the null move in the game history.
#pragma once

#include <cstdint>

#include "bitboard.h"
#include "pieces.h"

typedef uint32_t move_t;

inline constexpr move_t MOVE_CAPTURE = 0x02000000;
inline constexpr move_t MOVE_DOUBLE_PUSH = 0x04000000;
inline constexpr move_t MOVE_CASTLE = 0x08000000;

// The largest number of moves of a legal chess position.
inline constexpr int MAX_MOVES = 218;

struct movelist_t {
  move_t move[MAX_MOVES];
  int score[MAX_MOVES];
  int perm[MAX_MOVES];
  int num_moves;
  int cur_move;
};

inline move_t encode_normal_move(piece_t piece, int from, int to)
{
  return move_t(from) | move_t(to) << 6 | move_t(piece & 7) << 12 | move_t(piece & 0x80) << 8 |
         move_t(to) << 16;
}
inline move_t encode_doublep_move(piece_t piece, int from, int to, int ep)
{
  return move_t(from) | move_t(to) << 6 | move_t(piece & 7) << 12 | move_t(piece & 0x80) << 8 |
         MOVE_DOUBLE_PUSH | move_t(ep) << 16;
}
inline move_t encode_enpassant_capture(piece_t piece, int from, int to, int ep)
{
  return move_t(from) | move_t(to) << 6 | move_t(piece & 7) << 12 | move_t(piece & 0x80) << 8 |
         MOVE_CAPTURE | move_t(ep) << 16;
}
inline move_t encode_promotion_move(piece_t tpiece, int from, int to)
{
  return move_t(from) | move_t(to) << 6 | move_t(tpiece & 0x80) << 8 | move_t(tpiece & 7) << 22 |
         move_t(to) << 16;
}
inline move_t encode_castling(piece_t piece, int from, int to)
{
  return encode_normal_move(piece, from, to) | MOVE_CASTLE;
}
inline move_t set_capture_flag(move_t m) { return m | MOVE_CAPTURE; }
inline move_t set_promotion_piece(move_t m, piece_t tpiece)
{
  return (m & ~(move_t(7) << 22)) | move_t(tpiece & 7) << 22;
}

inline int get_move_origin(move_t move) { return move & 63; }
inline int get_move_destination(move_t move) { return (move >> 6) & 63; }
inline uint8_t get_move_player(move_t move) { return (move >> 8) & 0x80; }
inline piece_t get_move_piece(move_t move) { return ((move >> 12) & 7) | ((move >> 8) & 0x80); }
inline piece_t get_captured_piece(move_t move)
{
  return ((move >> 28) & 7) | (((move >> 8) & 0x80) ^ 0x80);
}
inline int get_capture_square(move_t move) { return (move >> 16) & 63; }
inline int get_ep_square(move_t move) { return (move & MOVE_DOUBLE_PUSH) ? (move >> 16) & 63 : 0; }
inline piece_t get_promotion_piece(move_t move) { return ((move >> 22) & 7) | ((move >> 8) & 0x80); }
inline int is_promotion_move(move_t move) { return (move >> 22) & 7; }
inline bool is_capture_move(move_t move) { return move & MOVE_CAPTURE; }
inline bool is_castle_move(move_t move) { return move & MOVE_CASTLE; }
inline bool is_doublep_move(move_t move) { return move & MOVE_DOUBLE_PUSH; }
// Meaningful for captures only, where it singles out en passant.
inline bool is_enpassant_move(move_t move) { return ((move >> 16) & 63) != ((move >> 6) & 63); }
inline uint8_t get_castle_flags(move_t move)
{
  return unpack_file(get_move_destination(move)) == 6 ? castlek_rook_bits : castleq_rook_bits;
}
// Captures and pawn moves reset the fifty-move count. The null move (0) has
// the moving type PAWN and so counts as irreversible too.
inline bool is_irreversible_move(move_t move)
{
  return is_capture_move(move) || ((move >> 12) & 7) == PAWN;
}
