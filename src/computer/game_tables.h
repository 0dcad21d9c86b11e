// The tables a game record holds for thinking: the transposition table, the
// evaluation caches and the move-ordering history, and the game's book.
// Each is made and released by the module that owns it; these functions
// are what start_new_game and end_game call for them (set_game_tables).
#pragma once

#include "game.h"

// Fresh tables for a game being started: a transposition table and an
// evaluation cache of the game's table size (DEFAULT_HASH_SIZE when none
// was set), pawn-structure and piece-square caches, cleared history.
void create_game_tables(gamestate_t *game);
// Frees the tables the game holds and forgets them.
void release_game_tables(gamestate_t *game);
// Closes the game's book (it stays the record's until the game ends).
void close_game_book(gamestate_t *game);
