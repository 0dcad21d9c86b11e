// Pieces and sides.
//
// A piece_t holds the type in bits 0-6 and the colour in bit 7. A side is
// carried in two forms: the player (WHITE 0 / BLACK 128, exactly the colour
// bit, flipped with ^ 0x80) and the side index (0 White, 1 Black) used to
// index per-colour arrays.
#pragma once

#include <cstdint>

typedef uint8_t piece_t;

enum piece_type_t : uint8_t { PAWN = 0, KNIGHT = 1, BISHOP = 2, ROOK = 3, QUEEN = 4, KING = 5 };

inline constexpr uint8_t WHITE = 0;
inline constexpr uint8_t BLACK = 128;

inline constexpr const char *piece_str[6] = {"P", "N", "B", "R", "Q", "K"};

// Piece values in centipawns; the evaluation's initialisation rewrites them
// from its material parameters. Read by ordering, exchange evaluation and
// evaluation.
extern int chess_piece_values[6];

inline uint8_t decode_piece_colour(piece_t piece) { return piece & 0x80; }
inline uint8_t decode_piece_type(piece_t piece) { return piece & 0x7f; }
inline int piece_colour(piece_t piece) { return (piece >> 7) & 1; }
inline int side_index(uint8_t player) { return player >> 7; }
