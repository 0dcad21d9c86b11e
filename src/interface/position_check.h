// Positions the engine refuses to play. The FEN reader accepts any text
// (dropping an en-passant square or a castling right that the pieces do
// not support), but the search relies on one king per side, on the side
// that has just moved not being left in check, on pawns between the second
// and seventh ranks and on at most sixteen men a side. Every command that
// sets up a position from text asks here first and keeps the old position
// when the new one is unplayable or its text malformed.
#pragma once

#include <cstdint>

#include "board.h"

// What makes the position unplayable, or null when it can be played.
// side_to_move is a player value (WHITE or BLACK).
const char *find_position_fault(const board_t *board, uint8_t side_to_move);

// The same for the position a FEN text sets up (read as setup_fen_position
// reads it), after the faults of the text itself (find_fen_text_fault).
const char *find_fen_position_fault(const char *fen);

// Answers a refused position: "Illegal position: ..." at the console, and
// the same as a "tellusererror" for an interface (no prompt shown).
void report_unplayable_position(const char *fault);
