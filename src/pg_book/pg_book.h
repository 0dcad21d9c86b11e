// Reading Polyglot opening books: fixed 16-byte entries sorted by a 64-bit
// position key. Lookups seek in the file and never load it, so books of any
// size work.
#pragma once

#include <cstdint>
#include <cstdio>

#include "board.h"

// One decoded book entry; released by the caller with free_polyglot_book_move.
struct polyglot_position_t {
  uint64_t key;
  uint16_t move;    // destination bits 0-5, origin bits 6-11, promotion bits 12-14
  uint16_t weight;  // relative frequency; 0 means never play it
  uint32_t learn;   // read and ignored
};

struct polyglot_book_t {
  FILE *f;
  uint64_t last_key;  // the position last looked up, 0 after a failed lookup
  int64_t offset;     // index of the entry last handed out, -1 when the position has no more
};

polyglot_book_t *open_polyglot_opening_book(const char *filename);
void close_polyglot_opening_book(polyglot_book_t *book);

uint64_t get_polyglot_key(const board_t *board, uint8_t side_to_move);

// The first entry of the position. Asking again for the position just looked
// up walks on: it returns the next entry, as get_next_polyglot_book_move does.
polyglot_position_t *get_polyglot_book_move(polyglot_book_t *book, const board_t *board, uint8_t side_to_move);
polyglot_position_t *get_next_polyglot_book_move(polyglot_book_t *book);
void free_polyglot_book_move(polyglot_position_t *entry);

// Forgets the position last looked up, so that the next lookup starts again
// at its first entry.
void rewind_polyglot_opening_book(polyglot_book_t *book);

// Big-endian reads at the current file position; false when the file ends first.
bool int_from_file(FILE *f, int l, uint64_t *r);
bool entry_from_file(FILE *f, polyglot_position_t *entry);
