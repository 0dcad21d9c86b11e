#include "book/book_choice.h"

#include "book/book.h"
#include "misc/genrand.h"
#include "movegen.h"
#include "square.h"

namespace {

// Past this many half-moves a position the book does not know means the game
// has left the book for good; earlier, a transposition may still lead back.
constexpr size_t BOOK_RETURN_HORIZON = 10;

// The legal move a book entry stands for, or 0. Books write castling as the
// king taking its own rook (e1h1, e1a1, e8h8, e8a8); the engine moves the king
// two squares.
move_t find_book_move(const board_t *board, const movelist_t *movelist, uint16_t book_move)
{
  int to = book_move & 63;
  int from = (book_move >> 6) & 63;
  int promotion = (book_move >> 12) & 7;

  if ((from == E1 || from == E8) && (board->bbp[KING] & square_bitboards[from])) {
    if (to == from + 3) to = from + 2;
    else if (to == from - 4) to = from - 2;
  }

  for (int n = 0; n < movelist->num_moves; n++) {
    move_t move = movelist->move[n];
    if (get_move_origin(move) == from && get_move_destination(move) == to && is_promotion_move(move) == promotion)
      return move;
  }
  return 0;
}

}  // namespace

int list_book_moves(const gamestate_t *game, book_candidate_t candidates[MAX_MOVES], bool *known)
{
  return list_book_moves(game->book, game->board, game->side_to_move, candidates, known);
}

int list_book_moves(book_t *book, const board_t *board, uint8_t side_to_move, book_candidate_t candidates[MAX_MOVES],
                    bool *known)
{
  if (known) *known = false;
  if (!book) return 0;
  // Each consultation reads the position's entries from the first one, also
  // when the same position was consulted just before (after a take-back, or
  // when a ponder search on the expected reply ended in the book).
  rewind_opening_book(book);
  opening_position_t *entry = get_book_move(book, board, side_to_move);
  if (!entry) return 0;
  if (known) *known = true;

  movelist_t movelist;
  generate_legal_moves(&movelist, board, side_to_move);

  // A damaged book may repeat one move any number of times; the list holds as
  // many candidates as a position can have moves and ignores the rest.
  int n = 0;
  for (; entry; entry = get_next_book_move(book)) {
    move_t move = entry->weight ? find_book_move(board, &movelist, entry->move) : 0;
    if (move && n < MAX_MOVES) {
      candidates[n].move = move;
      candidates[n].weight = entry->weight;
      n++;
    }
    free_book_move(entry);
  }
  return n;
}

move_t choose_book_move(gamestate_t *game, book_candidate_t candidates[MAX_MOVES], int *num_candidates)
{
  *num_candidates = 0;
  if (game->out_book || !game->book || game->analysing) return 0;

  bool known;
  const int n = list_book_moves(game, candidates, &known);
  *num_candidates = n;
  if (!known && game->moves_played > BOOK_RETURN_HORIZON) game->out_book = true;
  if (n == 0) return 0;

  int total = 0;
  for (int i = 0; i < n; i++) total += candidates[i].weight;
  int r = int(genrandui() % uint32_t(total));
  int running = 0;
  for (int i = 0; i < n; i++) {
    running += candidates[i].weight;
    if (running > r) return candidates[i].move;
  }
  return 0;
}
