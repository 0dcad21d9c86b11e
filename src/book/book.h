// The opening book front end: hides the book format from the engine.
#pragma once

#include <cstdint>

#include "board.h"
#include "pg_book/pg_book.h"

typedef polyglot_position_t opening_position_t;

struct book_t {
  uint32_t type;  // 1: polyglot, the only type
  polyglot_book_t *pg;
};

// Null for a null name or a file that cannot be opened; prints nothing.
book_t *open_opening_book(const char *filename);
void close_opening_book(book_t *book);
// Entries of one position in file order: the first, then the next until null.
// Each entry is the caller's to release with free_book_move.
opening_position_t *get_book_move(book_t *book, const board_t *board, uint8_t side_to_move);
opening_position_t *get_next_book_move(book_t *book);
void free_book_move(opening_position_t *entry);
// Makes the next get_book_move start at the position's first entry, even
// for the position asked for just before.
void rewind_opening_book(book_t *book);
