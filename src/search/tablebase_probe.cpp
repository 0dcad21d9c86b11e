/*
 * Turns an endgame-table bound into a node cutoff, keeping it in the transposition table; a bound
 * that leaves the window open returns false and stores nothing.
 */
#include "search/tablebase_probe.h"

#include <algorithm>

#include "eval/syzygy.h"
#include "hash/hashtable.h"

bool probe_tablebase_in_search(gamestate_t *game, int depth, int draft, int alpha, int beta, int *score)
{
  int value;
  tablebase_bound_t bound;
  if (!probe_tablebase_value(game, depth, draft, &value, &bound)) return false;
  // A win may still be a mate: searched on when only a mate would matter.
  if (!(bound == TABLEBASE_EXACT || (bound == TABLEBASE_AT_LEAST && value >= beta) ||
        (bound == TABLEBASE_AT_MOST && value <= alpha)))
    return false;
  const uint8_t flags = bound == TABLEBASE_EXACT ? HASH_TYPE_EXACT : bound == TABLEBASE_AT_LEAST ? HASH_TYPE_LOWER
                                                                                                 : HASH_TYPE_UPPER;
  // Draft counts eighths of a ply, so 20 gives 2 + 6 = 8, capped below MAX_PLY.
  const int stored_depth = std::min(draft / PLY + 6, MAX_PLY - 1);
  // Move 0: no move was searched here.
  store_table_entry(game->transposition_table, game->board->hash, stored_depth, score_to_hashtable(value, depth), flags,
                    0);
  *score = value;
  return true;
}
