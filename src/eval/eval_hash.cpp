/*
 * Allocates, clears, probes and fills the cache of evaluation scores. A key selects two adjacent
 * words, the one at its index and the one after it, so neighbouring indices share a word. A probe
 * reads both; a store puts the new score in the first and may push the entry found there into the
 * second. Creating or clearing a table also stamps it with the current evaluation_generation.
 */
#include "eval/eval_hash.h"

#include <cstdlib>
#include <new>

eval_hash_table_t *create_eval_hash_table(size_t nelem)
{
  auto *table = static_cast<eval_hash_table_t *>(std::calloc(1, sizeof(eval_hash_table_t)));
  if (!table) return nullptr;
  // Two spare words, so that the slot after the last index exists.
  void *words = std::calloc(nelem + 2, sizeof(std::atomic<eval_hash_t>));
  if (!words) {
    std::free(table);
    return nullptr;
  }
  static_assert(sizeof(std::atomic<eval_hash_t>) == sizeof(eval_hash_t));
  table->data = static_cast<std::atomic<eval_hash_t> *>(words);
  // Starts the lifetime of the atomics in the raw calloc memory.
  for (size_t i = 0; i < nelem + 2; i++) new (&table->data[i]) std::atomic<eval_hash_t>(0);
  // The index is key & (number_of_elements - 1), so nelem has to be a power of two: 1000 would
  // give the mask 999, which leaves some slots unreachable.
  table->number_of_elements = nelem;
  table->generation.store(evaluation_generation, std::memory_order_relaxed);
  return table;
}

void clear_eval_hash_table(eval_hash_table_t *table)
{
  if (!table) return;
  for (size_t i = 0; i < table->number_of_elements + 2; i++) table->data[i].store(0, std::memory_order_relaxed);
  table->generation.store(evaluation_generation, std::memory_order_relaxed);
}

void destroy_eval_hash_table(eval_hash_table_t *table)
{
  if (!table) return;
  std::free(table->data);
  std::free(table);
}

bool query_eval_table_entry(const eval_hash_table_t *table, uint64_t key, int16_t *score)
{
  if (!table) return false;
  const uint64_t lock = map_key_to_lock(key);
  const size_t index = map_key_to_index(table, key);
  for (size_t slot = index; slot <= index + 1; slot++) {
    eval_hash_t word = table->data[slot].load(std::memory_order_relaxed);
    if (map_key_to_lock(word) == lock) {
      *score = extract_score(word);
      return true;
    }
  }
  return false;
}

void store_eval_hash_entry(eval_hash_table_t *table, uint64_t key, int16_t score)
{
  if (!table) return;
  const uint64_t lock = map_key_to_lock(key);
  const size_t index = map_key_to_index(table, key);
  // The cast to uint16_t stops a negative score from sign-extending into the lock: -1 is stored as
  // 0xffff, and extract_score turns it back into -1.
  const eval_hash_t word = lock | (static_cast<uint16_t>(score) & 0xffffu);
  std::atomic<eval_hash_t> &first = table->data[index];
  std::atomic<eval_hash_t> &second = table->data[index + 1];

  const eval_hash_t old_first = first.load(std::memory_order_relaxed);
  // Same lock: overwrite in place, as moving the old word down would evict another position's
  // entry for nothing.
  if (map_key_to_lock(old_first) == lock) {
    first.store(word, std::memory_order_relaxed);
    return;
  }
  // The newer entry always takes the first slot; the one it displaces moves
  // to the second, where the key's own older entry may be sitting.
  second.store(old_first, std::memory_order_relaxed);
  first.store(word, std::memory_order_relaxed);
}
