// Choosing a book move at the root: entries are matched against the legal
// root moves and one is drawn with probability weight / total weight.
#pragma once

#include "game.h"

struct book_candidate_t {
  move_t move;
  int weight;
};

// Consults the game's book for the current position (only while out_book is
// clear, a book is open and the game is not being analysed). Fills the
// candidates in the order found and returns the drawn move, or 0 when the
// book gives none; sets out_book when the book has left the game for good.
move_t choose_book_move(gamestate_t *game, book_candidate_t candidates[MAX_MOVES], int *num_candidates);
