/*
 * Implements a fixed-size hash table probed in buckets of three consecutive entries. The low bits
 * of a key choose the first slot and its high 32 bits form the lock that identifies the position,
 * so writing and retrieving must derive both in the same way. Writers pack the fields into two
 * words and readers unpack them through decode. Apart from creation, the functions accept a null
 * table, so a failed allocation leaves a game that simply finds nothing.
 */
#include "hash/hashtable.h"

#include <cstdlib>
#include <new>

#include "game.h"

namespace {

struct decoded_entry_t {
  uint32_t lock;
  move_t best_move;
  int16_t score;
  int16_t depth;
  uint8_t flags;
  uint8_t generation;
};

inline uint64_t map_key_to_index(const hash_table_t *table, uint64_t key)
{
  // The mask works as a modulo only because the element count is a power of two: with 8 entries, a
  // key ending in binary 1111 gives index 7.
  return key & (table->number_of_elements - 1);
}
inline uint32_t map_key_to_lock(uint64_t key) { return static_cast<uint32_t>(key >> 32); }

inline decoded_entry_t decode(const hash_table_entry_t &entry)
{
  uint64_t w1 = entry.word[1].load(std::memory_order_relaxed);
  uint64_t w0 = entry.word[0].load(std::memory_order_relaxed) ^ w1;
  decoded_entry_t e;
  e.lock = static_cast<uint32_t>(w0);
  e.best_move = static_cast<move_t>(w0 >> 32);
  e.score = static_cast<int16_t>(w1 & 0xffff);
  e.depth = static_cast<int16_t>((w1 >> 16) & 0xffff);
  e.flags = static_cast<uint8_t>((w1 >> 32) & 0xff);
  e.generation = static_cast<uint8_t>((w1 >> 40) & 0xff);
  return e;
}

}  // namespace

hash_table_t *create_hash_table(size_t nelem)
{
  if (nelem == 0) return nullptr;
  hash_table_t *table = new (std::nothrow) hash_table_t;
  if (!table) return nullptr;
  // A bucket may start at the last index and run past it: with 8 entries, index 7 probes slots 7,
  // 8 and 9, so the extra entries keep that inside the allocation.
  table->data = static_cast<hash_table_entry_t *>(std::calloc(nelem + 3, sizeof(hash_table_entry_t)));
  if (!table->data) {
    delete table;
    return nullptr;
  }
  table->number_of_elements = nelem;
  table->write_count = 0;
  table->generation = 0;
  return table;
}

void destroy_hash_table(hash_table_t *table)
{
  if (!table) return;
  std::free(table->data);
  delete table;
}

void write_table_entry(hash_table_t *table, uint64_t key, int depth, int score, unsigned flags, move_t best_move)
{
  if (!table) return;
  hash_table_entry_t *bucket = table->data + map_key_to_index(table, key);
  uint32_t lock = map_key_to_lock(key);

  // The same position is overwritten wherever it sits, whatever its depth;
  // otherwise the shallowest or oldest of the three slots makes room.
  int target = -1;
  decoded_entry_t slot[3];
  for (int n = 0; n < 3; n++) {
    slot[n] = decode(bucket[n]);
    if (slot[n].lock == lock) {
      target = n;
      break;
    }
  }
  // No lock matched, so the loop above ran to its end and all three slots are decoded.
  if (target < 0) {
    target = 0;
    for (int n = 1; n < 3; n++) {
      if (slot[n].depth < slot[target].depth || slot[n].generation < table->generation || slot[n].generation == 0)
        target = n;
    }
  }

  // Going through uint16_t stops a negative value from spreading its sign bits over the higher
  // fields: a score of -5 is packed as 0xfffb, and decode's int16_t cast restores it.
  uint64_t w1 = uint64_t(uint16_t(score)) | uint64_t(uint16_t(depth)) << 16 | uint64_t(flags & 0xff) << 32 |
                uint64_t(table->generation) << 40;
  uint64_t w0 = uint64_t(lock) | uint64_t(best_move) << 32;
  bucket[target].word[0].store(w0 ^ w1, std::memory_order_relaxed);
  bucket[target].word[1].store(w1, std::memory_order_relaxed);
}

bool retrieve_table(const hash_table_t *table, uint64_t key, int *depth, int *score, unsigned *flags,
                    move_t *best_move)
{
  if (!table) return false;
  const hash_table_entry_t *bucket = table->data + map_key_to_index(table, key);
  uint32_t lock = map_key_to_lock(key);
  for (int n = 0; n < 3; n++) {
    decoded_entry_t e = decode(bucket[n]);
    if (e.lock == lock) {
      *depth = e.depth;
      *score = e.score;
      *flags = e.flags;
      *best_move = e.best_move;
      return true;
    }
  }
  return false;
}

void prepare_hashtable_search(hash_table_t *table)
{
  if (!table) return;
  table->generation++;
  table->write_count = 0;
}

size_t count_unused_table_entries(const hash_table_t *table)
{
  if (!table || table->number_of_elements == 0) return 0;
  size_t unused = 0;
  for (size_t n = 0; n < table->number_of_elements; n++)
    if (decode(table->data[n]).generation == 0) unused++;
  return unused;
}

void set_transposition_table_size(gamestate_t *game, size_t nelem)
{
  if (!game) return;
  // Comparing with nelem / 2 keeps the doubling from overflowing. For 1000 the size stops at 512,
  // since 512 exceeds 500; for 0 it stays 1.
  size_t size = 1;
  while (size <= nelem / 2) size *= 2;
  game->default_hash_size = size;
  destroy_hash_table(game->transposition_table);
  game->transposition_table = create_hash_table(size);
}
