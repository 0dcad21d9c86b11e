/*
 * Puts a Polyglot book behind a format-neutral handle: opening wraps the reader in a book_t,
 * lookups forward to that reader, and closing releases both.
 */
#include "book/book.h"

#include <new>

namespace {

constexpr uint32_t POLYGLOT_BOOK = 1;

}  // namespace

book_t *open_opening_book(const char *filename)
{
  if (!filename) return nullptr;
  polyglot_book_t *pg = open_polyglot_opening_book(filename);
  if (!pg) return nullptr;
  // The non-throwing new lets a failed allocation close the reader already opened and return null,
  // like the other failures.
  book_t *book = new (std::nothrow) book_t;
  if (!book) {
    close_polyglot_opening_book(pg);
    return nullptr;
  }
  book->type = POLYGLOT_BOOK;
  book->pg = pg;
  return book;
}

void close_opening_book(book_t *book)
{
  if (!book) return;
  // The reader goes first, since its pointer is lost once the handle is deleted.
  close_polyglot_opening_book(book->pg);
  delete book;
}

opening_position_t *get_book_move(book_t *book, const board_t *board, uint8_t side_to_move)
{
  if (!book) return nullptr;
  return get_polyglot_book_move(book->pg, board, side_to_move);
}

opening_position_t *get_next_book_move(book_t *book)
{
  if (!book) return nullptr;
  return get_next_polyglot_book_move(book->pg);
}

void free_book_move(opening_position_t *entry) { free_polyglot_book_move(entry); }

void rewind_opening_book(book_t *book)
{
  if (book) rewind_polyglot_opening_book(book->pg);
}
