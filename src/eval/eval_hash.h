// The evaluation cache: one 64-bit word per position, the upper 48 bits of
// the key as its lock and the score in the low 16 bits. The words carry
// their own check, so the threads of a search share one cache without a
// lock: a word torn or lost by a race is only a later miss.
#pragma once

#include <cstdint>

#include "evaluate.h"

inline uint64_t map_key_to_lock(uint64_t key) { return key & ~uint64_t(0xffff); }
inline size_t map_key_to_index(const eval_hash_table_t *table, uint64_t key)
{
  return key & (table->number_of_elements - 1);
}
// Empties the cache and marks it filled under the current parameters.
void clear_eval_hash_table(eval_hash_table_t *table);

inline int16_t extract_score(eval_hash_t word) { return static_cast<int16_t>(word & 0xffff); }
