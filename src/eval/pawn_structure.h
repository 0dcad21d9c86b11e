// The pawn skeleton: its score and the square sets the other terms read,
// cached per pawn configuration in each game's pawn hash table.
#pragma once

#include "bitboard.h"
#include "evaluate.h"

struct gamestate_t;

// Squares attacked by White (north-moving) or Black pawns standing on the set.
inline bitboard_t white_pawn_attacks(bitboard_t pawns)
{
  return shift_bitboard_left_up(pawns) | shift_bitboard_right_up(pawns);
}
inline bitboard_t black_pawn_attacks(bitboard_t pawns)
{
  return shift_bitboard_left_down(pawns) | shift_bitboard_right_down(pawns);
}

// Each pawn's square and up to six squares straight ahead of it, stopping
// before the first blocker: how far the pawns can walk.
inline bitboard_t blocked_span_white(bitboard_t pawns, bitboard_t blockers)
{
  bitboard_t span = pawns, front = pawns;
  for (int i = 0; i < 6; i++) {
    front = shift_bitboard_row_up(front) & ~blockers;
    span |= front;
  }
  return span;
}

// Files holding a member of the set, as a byte (bit f for file f).
inline uint8_t occupied_files(bitboard_t set) { return static_cast<uint8_t>(fill_south(set) & 0xff); }

// The structure of the given pawns, keyed by key.
void compute_pawn_structure(pawn_structure_t *entry, bitboard_t white_pawns, bitboard_t black_pawns, uint64_t key);

// The entry for key, or null when the table does not hold it.
// Empties the cache and marks it filled under the current parameters.
void clear_pawn_hash_table(pawn_hash_table_t *table);

pawn_structure_t *query_pawn_table_entry(const pawn_hash_table_t *table, uint64_t key);

inline void prefetch_pawntable(const pawn_hash_table_t *table, uint64_t key)
{
  if (table) __builtin_prefetch(&table->data[key & (table->number_of_elements - 1)]);
}

// The structure of the game's current pawns, from the cache or freshly
// computed into it. Valid until this thread evaluates another structure
// that maps to the same entry.
const pawn_structure_t *evaluate_pawn_structure(gamestate_t *game);

// Passed pawns of both colours, straight from the board.
bitboard_t get_passed_pawns(const board_t *board);
