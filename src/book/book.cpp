#include "book/book.h"

// Placeholder until the polyglot reader lands: no book can be opened.
book_t *open_opening_book(const char *) { return nullptr; }
void close_opening_book(book_t *) {}
opening_position_t *get_book_move(book_t *, const board_t *, uint8_t) { return nullptr; }
opening_position_t *get_next_book_move(book_t *) { return nullptr; }
void free_book_move(opening_position_t *) {}
