// The transposition table, shared by all search threads without locks.
//
// An entry is two 64-bit words; word 0 (lock and move) is stored XOR-ed
// with word 1 (score, depth, flags, generation), so an entry torn by two
// threads writing at once decodes to a wrong lock and is simply not found.
// Scores are stored by the conventions of game.h.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "game.h"

inline constexpr size_t DEFAULT_HASH_SIZE = 1048576;  // entries of a game's table unless told otherwise

inline constexpr uint8_t HASH_TYPE_EXACT = 1;
inline constexpr uint8_t HASH_TYPE_UPPER = 2;  // the true score is at most the stored one
inline constexpr uint8_t HASH_TYPE_LOWER = 4;  // the true score is at least the stored one

struct hash_table_entry_t {
  std::atomic<uint64_t> word[2];
};

struct hash_table_t {
  hash_table_entry_t *data;  // number_of_elements + 3 entries
  size_t number_of_elements; // a power of two
  uint8_t generation;
  // Stores since the last prepare_hashtable_search. The search threads add
  // theirs a batch at a time (count_table_stores): a count that every thread
  // wrote at every node would keep its cache line travelling between the
  // processors. On a line of its own, away from the fields above that every
  // probe reads.
  alignas(64) std::atomic<size_t> write_count;
};

// Mate scores are kept relative to the node that stores them.
inline int score_to_hashtable(int score, int depth)
{
  if (!mate_score(score)) return score;
  return score > 0 ? score + depth : score - depth;
}
inline int score_from_hashtable(int score, int depth)
{
  if (!mate_score(score)) return score;
  return score > 0 ? score - depth : score + depth;
}

hash_table_t *create_hash_table(size_t nelem);
void destroy_hash_table(hash_table_t *table);
// Gives the game an empty table of nelem entries rounded down to a power of
// two (at least 1), the size of its tables from now on; nothing for a null
// game.
void set_transposition_table_size(gamestate_t *game, size_t nelem);
// Writes an entry without counting it; the writer counts it later.
void write_table_entry(hash_table_t *table, uint64_t key, int depth, int score, unsigned flags, move_t best_move);
inline void count_table_stores(hash_table_t *table, size_t stores)
{
  if (table) table->write_count.fetch_add(stores, std::memory_order_relaxed);
}
// Writes an entry and counts it at once.
inline void store_table_entry(hash_table_t *table, uint64_t key, int depth, int score, unsigned flags,
                              move_t best_move)
{
  write_table_entry(table, key, depth, score, flags, best_move);
  count_table_stores(table, 1);
}
bool retrieve_table(const hash_table_t *table, uint64_t key, int *depth, int *score, unsigned *flags,
                    move_t *best_move);
void prepare_hashtable_search(hash_table_t *table);
size_t count_unused_table_entries(const hash_table_t *table);
