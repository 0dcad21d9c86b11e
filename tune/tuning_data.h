// The tuners' data files: one quiet position a line,
//   FEN|moves from it to the quiet leaf|result for White[|strong engine's score for White]
// as tune-extract-positions and label_with_stockfish.py write them.
#pragma once

#include <string>
#include <vector>

#include "game.h"

struct tuning_line_t {
  board_t root;          // the position of the game
  board_t leaf;          // the quiet end of its quiescence line
  uint8_t side_to_move;  // of the leaf
  float result;          // for White
  bool has_reference;
  int reference;  // the strong engine's score for White, if the line has one
};

// Every readable line of the files, set up on the given game record; false,
// with a message on the standard error, when a file cannot be read.
bool read_tuning_lines(gamestate_t *game, const std::vector<std::string> &files, std::vector<tuning_line_t> *out);
