// One chess position in bitboard form, with its incremental keys, and the
// piece-moving primitives that keep the keys up to date.
#pragma once

#include <cstdint>
#include <cstdio>

#include "bitboard.h"
#include "hash/hashkey.h"
#include "pieces.h"

struct board_t {
  bitboard_t bbp[6];   // per piece type, both colours
  bitboard_t init;     // squares whose piece has not moved since the set-up
  bitboard_t bbc[2];   // all White (0) and all Black (1) pieces
  uint64_t hash;       // position key
  uint64_t pawn_hash;  // pawn-structure key
  int8_t ep_square;    // en-passant target, 0 for none
  bool in_check;       // the side to move is in check
  bool did_castle[2];  // per side index
  int piece_count;     // all men on the board, kings and pawns included
};

// The squares that must still be unmoved for each castling:
// [0][side] short (king and h-rook), [1][side] long (a-rook and king).
inline constexpr bitboard_t castle_mask[2][2] = {
  {0x90ull, 0x9000000000000000ull},
  {0x11ull, 0x1100000000000000ull},
};

inline bitboard_t get_occupied(const board_t *board) { return board->bbc[0] | board->bbc[1]; }
inline bitboard_t get_rook_movers(const board_t *board) { return board->bbp[QUEEN] | board->bbp[ROOK]; }
inline bitboard_t get_bishop_movers(const board_t *board) { return board->bbp[QUEEN] | board->bbp[BISHOP]; }

// The piece on an occupied square (must not be called for an empty one).
inline piece_t get_piece(const board_t *board, int square)
{
  bitboard_t bb = square_bitboards[square];
  piece_t colour = (board->bbc[1] & bb) ? BLACK : WHITE;
  if (board->bbp[PAWN] & bb) return PAWN | colour;
  if ((board->bbp[KNIGHT] | board->bbp[BISHOP]) & bb)
    return ((board->bbp[BISHOP] & bb) ? BISHOP : KNIGHT) | colour;
  if ((board->bbp[ROOK] | board->bbp[QUEEN]) & bb) return ((board->bbp[QUEEN] & bb) ? QUEEN : ROOK) | colour;
  return KING | colour;
}

// The side (index) may still castle at all: it has not castled, its king is
// unmoved and at least one of its rooks is unmoved.
inline bool may_castle(const board_t *board, int side)
{
  if (board->did_castle[side]) return false;
  bitboard_t own = board->bbc[side] & board->init;
  return (own & board->bbp[KING]) && (own & board->bbp[ROOK]);
}

inline void remove_known_piece(board_t *board, piece_t piece, int where)
{
  int side = piece_colour(piece), type = decode_piece_type(piece);
  bitboard_t bb = square_bitboards[where];
  board->bbc[side] &= ~bb;
  board->bbp[type] &= ~bb;
  board->init &= ~bb;
  board->hash ^= piece_key[side][type][where];
  if (type == PAWN) board->pawn_hash ^= piece_key[side][PAWN][where];
}

inline void move_piece(board_t *board, piece_t piece, int from, int to)
{
  int side = piece_colour(piece), type = decode_piece_type(piece);
  bitboard_t bb = square_bitboards[from] | square_bitboards[to];
  board->bbc[side] ^= bb;
  board->bbp[type] ^= bb;
  board->init &= ~bb;
  uint64_t key = piece_key[side][type][from] ^ piece_key[side][type][to];
  board->hash ^= key;
  if (type == PAWN) board->pawn_hash ^= key;
}

inline void place_promotion_piece(board_t *board, int where, piece_t piece)
{
  int side = piece_colour(piece), type = decode_piece_type(piece);
  bitboard_t bb = square_bitboards[where];
  board->bbc[side] |= bb;
  board->bbp[type] |= bb;
  board->hash ^= piece_key[side][type][where];
}

// Adds a piece during set-up from text; pawns also enter the pawn key.
inline void place_piece(board_t *board, int where, piece_t piece)
{
  int side = piece_colour(piece), type = decode_piece_type(piece);
  bitboard_t bb = square_bitboards[where];
  board->bbc[side] |= bb;
  board->bbp[type] |= bb;
  board->hash ^= piece_key[side][type][where];
  if (type == PAWN) board->pawn_hash ^= piece_key[side][PAWN][where];
}

// Moves the rook of a castling: rook_bits are its two squares within the
// back rank. The rook's displacement is keyed by castle_rook_key alone.
inline void castle_rook(board_t *board, int cidx, uint8_t rook_bits)
{
  bitboard_t bb = make_bitboard_row(rook_bits, cidx ? 7 : 0);
  board->bbp[ROOK] ^= bb;
  board->bbc[cidx] ^= bb;
  board->init &= ~bb;
  board->hash ^= castle_rook_key[cidx][rook_bits & 1];
}

void clear_board(board_t *board);

// Board printing for the console (src/rules/board).
extern bool ansi_colours;
extern bool unicode_board;
void print_board(const board_t *board);
void print_board_file(FILE *file, const board_t *board);
void print_bitboards(const board_t *board);
void print_bitboards_file(FILE *file, const board_t *board);
