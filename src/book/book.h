// The opening book front end: hides the book format from the engine.
#pragma once

#include <cstdint>

#include "board.h"

struct polyglot_book_t;

// One decoded book entry; released by the caller with free_book_move.
struct polyglot_position_t {
  uint64_t key;
  uint16_t move;
  uint16_t weight;
  uint32_t learn;
};
typedef polyglot_position_t opening_position_t;

struct book_t {
  uint32_t type;  // 1: polyglot, the only type
  polyglot_book_t *pg;
};

book_t *open_opening_book(const char *filename);
void close_opening_book(book_t *book);
opening_position_t *get_book_move(book_t *book, const board_t *board, uint8_t side_to_move);
opening_position_t *get_next_book_move(book_t *book);
void free_book_move(opening_position_t *entry);
