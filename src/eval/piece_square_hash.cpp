/*
 * Caches per-square piece tables under keys built from just the board features each table is filed
 * by. A key selects two neighbouring entries, and its lock tells whether one of them holds the
 * wanted table. Lookups count probes and claiming an entry counts misses, so a failed lookup
 * followed by a store adds one of each.
 */
#include "eval/piece_square_hash.h"

#include <cstdlib>
#include <cstring>

#include "eval/pawn_structure.h"
#include "game.h"

// nelem must be a power of two, because lookups mask the key with nelem - 1. With 1024 elements,
// index 1023 also reads entry 1024.
piece_square_hash_table_t *create_piece_hash_table(size_t nelem)
{
  auto *table = static_cast<piece_square_hash_table_t *>(std::calloc(1, sizeof(piece_square_hash_table_t)));
  if (!table) return nullptr;
  // Two spare entries, so that index + 1 always exists.
  table->data = static_cast<piece_square_table_t *>(std::calloc(nelem + 2, sizeof(piece_square_table_t)));
  if (!table->data) {
    std::free(table);
    return nullptr;
  }
  table->number_of_elements = nelem;
  table->generation = evaluation_generation;
  return table;
}

void clear_piece_hash_table(piece_square_hash_table_t *table)
{
  if (!table) return;
  std::memset(table->data, 0, (table->number_of_elements + 2) * sizeof(piece_square_table_t));
  table->generation = evaluation_generation;
}

void destroy_piece_hash_table(piece_square_hash_table_t *table)
{
  if (!table) return;
  std::free(table->data);
  std::free(table);
}

piece_square_table_t *query_piece_table_entry(piece_square_hash_table_t *table, uint64_t key)
{
  if (!table) return nullptr;
  table->probes++;
  const uint64_t lock = get_entry_lock(key);
  piece_square_table_t *entry = &table->data[key & (table->number_of_elements - 1)];
  if (entry[0].lock == lock) return &entry[0];
  if (entry[1].lock == lock) return &entry[1];
  return nullptr;
}

// Returns the first entry of the pair with its lock already set. Unless the key was present, the
// data is still that of the previous owner, so the caller must fill it before any lookup.
piece_square_table_t *get_free_piece_table_entry(piece_square_hash_table_t *table, uint64_t key)
{
  if (!table) return nullptr;
  const uint64_t lock = get_entry_lock(key);
  piece_square_table_t *entry = &table->data[key & (table->number_of_elements - 1)];
  if (entry[0].lock != lock && entry[1].lock != lock) table->misses++;
  if (entry[0].lock != lock && entry[1].lock == lock) {
    piece_square_table_t swap;
    std::memcpy(&swap, &entry[0], sizeof swap);
    std::memcpy(&entry[0], &entry[1], sizeof swap);
    std::memcpy(&entry[1], &swap, sizeof swap);
  }
  entry[0].lock = lock;
  return &entry[0];
}

void store_piece_table_entry(piece_square_hash_table_t *table, uint64_t key, const int8_t data[2][64])
{
  piece_square_table_t *entry = get_free_piece_table_entry(table, key);
  // The size comes from the entry because data, as a parameter, is only a pointer.
  if (entry) std::memcpy(entry->data, data, sizeof entry->data);
}

uint64_t get_bishop_table_key(const board_t *board)
{
  uint64_t key = board->pawn_hash ^ phase_table_key(board);
  // A pawn with an enemy man directly in front changes the key. The king numbers serve as markers
  // here: a white pawn on e4 facing a black man on e5 mixes in White's king number for e4.
  const bitboard_t white_pawns = board->bbp[PAWN] & board->bbc[0], black_pawns = board->bbp[PAWN] & board->bbc[1];
  for (bitboard_t b = white_pawns & shift_bitboard_row_down(board->bbc[1]); b; b &= b - 1)
    key ^= piece_key[0][KING][forward_bitscan64(b)];
  for (bitboard_t b = black_pawns & shift_bitboard_row_up(board->bbc[0]); b; b &= b - 1)
    key ^= piece_key[1][KING][forward_bitscan64(b)];
  return key;
}

// Only the kings' ranks enter the key, so king moves along a rank keep the same entry.
uint64_t get_rook_table_key_king_square(const board_t *board, const int king_square[2])
{
  return board->pawn_hash ^ phase_table_key(board) ^ piece_key[0][KING][unpack_rank(king_square[0])] ^
         piece_key[1][KING][unpack_rank(king_square[1])];
}

uint64_t get_king_table_key(const board_t *board, const int piece_count[2][6])
{
  // Piece counts take the place of squares as the index, and the mask keeps them within the 64
  // numbers.
  uint64_t key = board->pawn_hash;
  for (int side = 0; side < 2; side++)
    for (int type = KNIGHT; type <= QUEEN; type++) key ^= piece_key[side][type][piece_count[side][type] & 63];
  return key;
}
