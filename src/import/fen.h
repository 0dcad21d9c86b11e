// Checking FEN text before it is set up. The reader itself (setup_fen_position,
// game.h) is lenient and never writes outside the board, but it cannot tell
// a position that was meant from one it pieced together out of a malformed
// text.
#pragma once

// What makes the text no FEN the reader can be trusted with, or null: the
// placement must be eight ranks of eight squares, and the fields must be
// separated by blanks, not tabs (a tab would be read as part of a field).
const char *find_fen_text_fault(const char *str);
