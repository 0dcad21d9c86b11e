// Shared set-up of the fuzz targets: the engine's tables are built once, and
// one game record is reused across inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game.h"
#include "hash/hashtable.h"
#include "inline/game.h"
#include "movegen.h"
#include "vesk.h"

inline gamestate_t *fuzz_game()
{
  static gamestate_t *game = [] {
    initialise_vesk();
    gamestate_t *g = create_game();
    set_transposition_table_size(g, 1024);
    start_new_game(g);
    return g;
  }();
  return game;
}

inline std::string fuzz_text(const uint8_t *data, size_t size) { return std::string(reinterpret_cast<const char *>(data), size); }

// Everything a position must satisfy after any text has been read.
inline void check_board_invariants(const gamestate_t *game)
{
  const board_t *b = game->board;
  bitboard_t all = 0;
  for (int t = PAWN; t <= KING; t++) {
    if (all & b->bbp[t]) __builtin_trap();
    all |= b->bbp[t];
  }
  if (all != (b->bbc[0] | b->bbc[1]) || (b->bbc[0] & b->bbc[1])) __builtin_trap();
  if (b->piece_count != popcount64(all)) __builtin_trap();
  if (b->ep_square < 0 || b->ep_square > 63) __builtin_trap();
  if (game->fifty_counter[game->moves_played] < 0) __builtin_trap();
}
