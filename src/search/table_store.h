// The search's stores into the transposition table. Each search thread
// counts them in its own record and adds them to the table's count a batch
// at a time, so that the threads do not all write one cache line at every
// node; the "hashfull" figure lags by less than a batch per thread.
#pragma once

#include "game.h"
#include "hash/hashtable.h"

inline constexpr unsigned TABLE_STORE_BATCH = 64;

inline void store_search_result(gamestate_t *game, uint64_t key, int depth, int score, unsigned flags, move_t move)
{
  write_table_entry(game->transposition_table, key, depth, score, flags, move);
  if (++game->table_stores_pending < TABLE_STORE_BATCH) return;
  count_table_stores(game->transposition_table, game->table_stores_pending);
  game->table_stores_pending = 0;
}
