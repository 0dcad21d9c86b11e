// The Polyglot Random64 table: the 781 numbers every Polyglot book is keyed
// with. Pieces take 768 of them (64 squares for each of the twelve kinds,
// black pawn 0, white pawn 1, ..., white king 11), then come the four
// castling rights, the eight en-passant files and the side to move.
#pragma once

#include <cstdint>

extern const uint64_t pg_key[781];

inline constexpr const uint64_t *pg_key_piece = pg_key;               // [64 * kind + square]
inline constexpr const uint64_t *pg_key_castle = pg_key + 768;        // K, Q, k, q
inline constexpr const uint64_t *pg_key_enpassant = pg_key + 772;     // file a to h
inline constexpr const uint64_t *pg_key_side_to_move = pg_key + 780;  // White to move
