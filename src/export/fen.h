// Writing the position as text: FEN strings and EPD files.
#pragma once

#include "game.h"

// The FEN of the game's current position, with its fifty-move count and
// move number, into buffer, or into a buffer of this module that the next
// call overwrites when buffer is null.
char *make_fen_string(const gamestate_t *game, char *buffer);
// Writes the FEN as the one line of the file (replacing it); nothing when
// the file cannot be written.
void write_epd_file(const gamestate_t *game, const char *filename);
