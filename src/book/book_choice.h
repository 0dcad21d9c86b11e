// Choosing a book move at the root: entries are matched against the legal
// root moves and one is drawn with probability weight / total weight.
#pragma once

#include "game.h"

struct book_candidate_t {
  move_t move;
  int weight;
};

// The book moves of the current position that are legal there, in the order
// found, with their weights; 0 without a book or when the book has none.
// known, when given, tells whether the book holds the position at all.
int list_book_moves(const gamestate_t *game, book_candidate_t candidates[MAX_MOVES], bool *known = nullptr);
// The same for a position given by its board and side to move.
int list_book_moves(book_t *book, const board_t *board, uint8_t side_to_move, book_candidate_t candidates[MAX_MOVES],
                    bool *known = nullptr);

// Consults the game's book for the current position (only while out_book is
// clear, a book is open and the game is not being analysed). Fills the
// candidates in the order found and returns the drawn move, or 0 when the
// book gives none; sets out_book when the book has left the game for good.
move_t choose_book_move(gamestate_t *game, book_candidate_t candidates[MAX_MOVES], int *num_candidates);
