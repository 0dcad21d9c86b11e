// Setting up positions from FEN strings and EPD files, and checking FEN
// text before it is set up. The reader (setup_fen_position) is lenient and never writes outside the board, but it cannot tell
// a position that was meant from one it pieced together out of a malformed
// text.
#pragma once

#include "game.h"

// Sets up the position of the FEN on the game; its history starts again
// there. Missing fields take their defaults (White to move, no castling,
// no en-passant square, move 1).
void setup_fen_position(gamestate_t *game, const char *str);
// A new game record set up at the FEN, or null.
gamestate_t *load_fen_position(const char *str);
// A new game record set up at line n (from 0) of an EPD file, or null when
// the file cannot be read or has no line.
gamestate_t *load_epd_file(const char *filename, int n);

// What makes the text no FEN the reader can be trusted with, or null: the
// placement must be eight ranks of eight squares, and the fields must be
// separated by blanks, not tabs (a tab would be read as part of a field).
const char *find_fen_text_fault(const char *str);
