// Answers of the XBoard dialect that are also given while a search runs
// (analysis), about a position named by its board and side to move: the
// search may stand anywhere below it.
#pragma once

#include "game.h"

// The book moves of the position with their shares, one indented line each
// and an empty line at the end, as the interface shows them in a dialog.
void send_book_moves(book_t *book, const board_t *board, uint8_t side_to_move);
// "Hint: " with the move the game's transposition table holds best for
// the position, when it is legal there; nothing otherwise.
void send_best_move_hint(const gamestate_t *game, const board_t *board, uint8_t side_to_move);
