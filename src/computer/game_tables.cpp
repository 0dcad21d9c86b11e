/*
 * Allocates and frees the tables a game thinks with, keeping their pointers in the game record.
 * Creation overwrites those pointers without freeing what they held, so a game that already has
 * tables must be released first.
 */
#include "computer/game_tables.h"

#include "book/book.h"
#include "evaluate.h"
#include "hash/hashtable.h"
#include "search/history.h"

void create_game_tables(gamestate_t *game)
{
  // Zero means no size was set; the default is written back to the record, so both tables sized
  // from it below agree.
  if (game->default_hash_size == 0) game->default_hash_size = DEFAULT_HASH_SIZE;
  game->transposition_table = create_hash_table(game->default_hash_size);
  game->pawn_structure = create_pawn_hash_table(PAWN_CACHE_ENTRIES);
  // No evaluation term scores the queen from a table: it gets no cache.
  game->queen_psq = nullptr;
  game->rook_psq = create_piece_hash_table(PIECE_SQUARE_CACHE_ENTRIES);
  game->knight_psq = create_piece_hash_table(PIECE_SQUARE_CACHE_ENTRIES);
  game->bishop_psq = create_piece_hash_table(PIECE_SQUARE_CACHE_ENTRIES);
  game->king_psq = create_piece_hash_table(PIECE_SQUARE_CACHE_ENTRIES);
  game->eval_hash = create_eval_hash_table(game->default_hash_size);
  clear_history(game);
}

void release_game_tables(gamestate_t *game)
{
  destroy_hash_table(game->transposition_table);
  destroy_eval_hash_table(game->eval_hash);
  destroy_pawn_hash_table(game->pawn_structure);
  destroy_piece_hash_table(game->queen_psq);
  destroy_piece_hash_table(game->rook_psq);
  destroy_piece_hash_table(game->knight_psq);
  destroy_piece_hash_table(game->bishop_psq);
  destroy_piece_hash_table(game->king_psq);
  // The record outlives its tables, so no pointer to freed memory may stay in it;
  // default_hash_size is kept for the next creation.
  game->transposition_table = nullptr;
  game->eval_hash = nullptr;
  game->pawn_structure = nullptr;
  game->queen_psq = game->rook_psq = game->knight_psq = game->bishop_psq = game->king_psq = nullptr;
}

void close_game_book(gamestate_t *game) { close_opening_book(game->book); }
