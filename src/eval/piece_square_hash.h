// The piece-square caches: per game and piece kind, the tables that score
// rooks, knights, bishops and the king, keyed by exactly what each table
// depends on. A key lives at its index or the one after it.
#pragma once

#include <cstdint>

#include "board.h"
#include "evaluate.h"

// The lock of a key: its top 56 bits, so the lock's own top byte is 0.
inline uint64_t get_lock(uint64_t key) { return key >> 8; }

// An entry stores its key's lock with this mark in the free top byte, so
// that a zero-filled, never-written entry matches no key at all (not even
// the key 0 of every pawnless position).
inline constexpr uint64_t written_entry_mark = uint64_t(1) << 63;
inline uint64_t get_entry_lock(uint64_t key) { return get_lock(key) | written_entry_mark; }

// Empties the cache and marks it filled under the current parameters.
void clear_piece_hash_table(piece_square_hash_table_t *table);

piece_square_table_t *query_piece_table_entry(piece_square_hash_table_t *table, uint64_t key);

// The entry that key is to use: its own entry if present (moved forward to
// the key's index when found one slot late), else the entry at the index,
// taken over. The lock is set; the data are left for the caller to fill.
piece_square_table_t *get_free_piece_table_entry(piece_square_hash_table_t *table, uint64_t key);

void store_piece_table_entry(piece_square_hash_table_t *table, uint64_t key, const int8_t data[2][64]);

inline void prefetch_piecetable(const piece_square_hash_table_t *table, uint64_t key)
{
  if (table) __builtin_prefetch(&table->data[key & (table->number_of_elements - 1)]);
}

// The weights of the knight, bishop and rook tables are those of the game
// phase: each key holds the phase, drawn from the pawn keys of the first
// and last ranks, where no pawn stands.
inline uint64_t phase_table_key(const board_t *board)
{
  const int phase = game_phase(board);
  return piece_key[phase / 16][PAWN][phase % 16 < 8 ? phase % 16 : 48 + phase % 16];
}

// Knight tables depend on the pawns alone (and the phase).
inline uint64_t get_knight_table_key(const board_t *board) { return board->pawn_hash ^ phase_table_key(board); }

// Bishop tables depend on the pawns, on which of them are blocked, and on
// the phase.
uint64_t get_bishop_table_key(const board_t *board);

// Rook tables depend on the pawns, on the ranks of both kings and on the
// phase.
uint64_t get_rook_table_key_king_square(const board_t *board, const int king_square[2]);

// King tables depend on the pawns and on the piece counts of both sides.
uint64_t get_king_table_key(const board_t *board, const int piece_count[2][6]);
