/*
 * Computes a position's book key and finds its entries by binary search in the open file, one
 * 16-byte record per step. The book object carries the last key and entry index between calls, so
 * repeated lookups walk through one position's entries. A failed search clears the key and sets
 * the index to -1. Entries are returned as malloc copies that the caller releases.
 */
#include "pg_book/pg_book.h"

#include <cstdlib>
#include <new>

#include "pg_book/pg_key.h"

namespace {

constexpr int64_t ENTRY_SIZE = 16;

// Index of the last whole entry, or -1 when the file holds none.
int64_t last_entry_index(FILE *f)
{
  if (fseeko(f, 0, SEEK_END) != 0) return -1;
  off_t size = ftello(f);
  if (size < ENTRY_SIZE) return -1;
  // Division drops a trailing partial record: 40 bytes hold two whole entries, so the result is 1.
  return size / ENTRY_SIZE - 1;
}

bool read_entry_at(FILE *f, int64_t index, polyglot_position_t *entry)
{
  if (index < 0 || fseeko(f, off_t(index * ENTRY_SIZE), SEEK_SET) != 0) return false;
  return entry_from_file(f, entry);
}

polyglot_position_t *lookup_failed(polyglot_book_t *book)
{
  book->last_key = 0;
  book->offset = -1;
  return nullptr;
}

polyglot_position_t *copy_entry(const polyglot_position_t &entry)
{
  polyglot_position_t *copy = static_cast<polyglot_position_t *>(std::malloc(sizeof(polyglot_position_t)));
  if (copy) *copy = entry;
  return copy;
}

// A pawn of the side to move stands beside the pawn that has just made its
// double step, so that it could take it en passant.
bool en_passant_capture_possible(const board_t *board, uint8_t side_to_move)
{
  int ep = board->ep_square;
  int pushed;
  if (unpack_rank(ep) == 2)
    pushed = ep + 8;
  else if (unpack_rank(ep) == 5)
    pushed = ep - 8;
  else
    return false;
  bitboard_t bb = square_bitboards[pushed];
  // Each mask removes the shift that wraps round the board's edge: a pawn on h4 (31) shifted left
  // would land on a5 (32).
  bitboard_t beside = ((bb << 1) & board_minus_a) | ((bb >> 1) & board_minus_h);
  return beside & board->bbp[PAWN] & board->bbc[side_index(side_to_move)];
}

}  // namespace

bool int_from_file(FILE *f, int l, uint64_t *r)
{
  uint64_t value = 0;
  for (int i = 0; i < l; i++) {
    int c = std::getc(f);
    if (c == EOF) return false;
    // Earlier bytes move up by eight bits, so 0x12 and 0x34 give 0x1234. More than eight bytes
    // would push the first ones out.
    value = value << 8 | uint64_t(c);
  }
  *r = value;
  return true;
}

bool entry_from_file(FILE *f, polyglot_position_t *entry)
{
  uint64_t key, move, weight, learn;
  if (!int_from_file(f, 8, &key) || !int_from_file(f, 2, &move) || !int_from_file(f, 2, &weight) ||
      !int_from_file(f, 4, &learn))
    return false;
  entry->key = key;
  entry->move = uint16_t(move);
  entry->weight = uint16_t(weight);
  entry->learn = uint32_t(learn);
  return true;
}

polyglot_book_t *open_polyglot_opening_book(const char *filename)
{
  FILE *f = std::fopen(filename, "rb");
  if (!f) return nullptr;
  polyglot_book_t *book = new (std::nothrow) polyglot_book_t;
  if (!book) {
    std::fclose(f);
    return nullptr;
  }
  book->f = f;
  book->last_key = 0;
  book->offset = 0;
  return book;
}

void close_polyglot_opening_book(polyglot_book_t *book)
{
  if (!book) return;
  std::fclose(book->f);
  delete book;
}

uint64_t get_polyglot_key(const board_t *board, uint8_t side_to_move)
{
  uint64_t key = 0;

  for (bitboard_t occupied = get_occupied(board); occupied; occupied &= occupied - 1) {
    int square = forward_bitscan64(occupied);
    piece_t piece = get_piece(board, square);
    // The kind follows the table's order: a white knight is 2 * 1 + 1 = 3, so its numbers start at
    // index 192.
    int kind = 2 * decode_piece_type(piece) + (decode_piece_colour(piece) == WHITE ? 1 : 0);
    key ^= pg_key_piece[64 * kind + square];
  }

  // A right to castle survives as long as the king and that rook are unmoved.
  auto unmoved = [board](int a, int b) {
    bitboard_t both = square_bitboards[a] | square_bitboards[b];
    return (board->init & both) == both;
  };
  if (unmoved(E1, H1)) key ^= pg_key_castle[0];
  if (unmoved(E1, A1)) key ^= pg_key_castle[1];
  if (unmoved(E8, H8)) key ^= pg_key_castle[2];
  if (unmoved(E8, A8)) key ^= pg_key_castle[3];

  if (board->ep_square && en_passant_capture_possible(board, side_to_move))
    key ^= pg_key_enpassant[unpack_file(board->ep_square)];

  if (side_to_move == WHITE) key ^= *pg_key_side_to_move;
  return key;
}

polyglot_position_t *get_polyglot_book_move(polyglot_book_t *book, const board_t *board, uint8_t side_to_move)
{
  if (!book) return nullptr;

  uint64_t key = get_polyglot_key(board, side_to_move);
  // Once the walk has passed the last entry, offset is -1 while the key stays, so the same
  // position keeps giving null until a rewind or a lookup of another position.
  if (key == book->last_key) return book->offset >= 0 ? get_next_polyglot_book_move(book) : nullptr;
  book->last_key = key;

  // Binary search for the first entry whose key is not below the position's:
  // entries before lo are all below it, hi and everything after are not.
  int64_t hi = last_entry_index(book->f);
  polyglot_position_t candidate;
  // The loop never probes hi itself, so the last entry is read first. If every key is lower, it
  // remains the candidate and the key comparison after the loop rejects it.
  if (hi < 0 || !read_entry_at(book->f, hi, &candidate)) return lookup_failed(book);
  int64_t lo = -1;
  while (hi - lo > 1) {
    int64_t mid = (lo + hi) / 2;
    polyglot_position_t entry;
    if (!read_entry_at(book->f, mid, &entry)) return lookup_failed(book);
    if (entry.key < key) {
      lo = mid;
    } else {
      // An equal key also moves hi down, so the search ends on the first of a position's entries.
      hi = mid;
      candidate = entry;
    }
  }

  book->offset = hi;
  if (candidate.key != key) return lookup_failed(book);
  polyglot_position_t *copy = copy_entry(candidate);
  if (!copy) return lookup_failed(book);
  return copy;
}

polyglot_position_t *get_next_polyglot_book_move(polyglot_book_t *book)
{
  if (!book || book->offset < 0) return nullptr;
  book->offset++;
  polyglot_position_t entry;
  polyglot_position_t *copy = nullptr;
  // Equal keys are adjacent in the sorted file, so a different key or the end of the file finishes
  // the walk; a failed allocation does too.
  if (read_entry_at(book->f, book->offset, &entry) && entry.key == book->last_key) copy = copy_entry(entry);
  if (!copy) book->offset = -1;
  return copy;
}

void free_polyglot_book_move(polyglot_position_t *entry) { std::free(entry); }

void rewind_polyglot_opening_book(polyglot_book_t *book)
{
  if (!book) return;
  book->last_key = 0;
  book->offset = -1;
}
