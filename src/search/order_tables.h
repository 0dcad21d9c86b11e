// The history, counter and combination tables that order a thread's quiet
// moves. In a parallel search every thread reads and writes those of the
// game at the root, so that a refutation one thread finds orders the moves
// of the others as it would order a single thread's later moves: with a
// table each, every thread learns from a fraction of the tree only, and
// the threads' trees grow apart. The killers stay per thread (they belong
// to one line) and so do the history-reduction counts, which change at
// every move and would keep the threads fetching each other's cache lines.
//
// The threads meet in these tables without a lock: an entry is read and
// written whole, and an update that another thread's overwrites is lost,
// which costs a little ordering, never a wrong move.
#pragma once

#include <atomic>

#include "game.h"

inline gamestate_t *move_order_tables(gamestate_t *game)
{
  return game->order_tables ? game->order_tables : game;
}
inline const gamestate_t *move_order_tables(const gamestate_t *game)
{
  return game->order_tables ? game->order_tables : game;
}

template <typename T>
inline T load_shared(const T &entry)
{
  return std::atomic_ref<T>(const_cast<T &>(entry)).load(std::memory_order_relaxed);
}
template <typename T>
inline void store_shared(T &entry, T value)
{
  std::atomic_ref<T>(entry).store(value, std::memory_order_relaxed);
}
