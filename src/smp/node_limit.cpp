#include "smp/node_limit.h"

#include <atomic>

namespace {

// The nodes that every thread of the current search has counted in.
std::atomic<uint64_t> search_nodes{0};

}  // namespace

void start_node_count(gamestate_t *game)
{
  game->nodes_counted = 0;
  search_nodes.store(0, std::memory_order_relaxed);
}

bool node_limit_reached(gamestate_t *game)
{
  // A thread's counts travel with its other statistics when a split point
  // ends, and what they already added to the total travels with them.
  const uint64_t fresh = game->moves_searched - game->nodes_counted;
  game->nodes_counted = game->moves_searched;
  const uint64_t total = fresh ? search_nodes.fetch_add(fresh, std::memory_order_relaxed) + fresh
                               : search_nodes.load(std::memory_order_relaxed);
  return total >= game->max_nodes;
}
