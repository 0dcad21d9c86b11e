// Writing the principal variation back into the transposition table, so
// that the next iteration searches the same line first.
#pragma once

#include "game.h"

// Walks the root line from the root position and stores every position on
// it that the table does not know, with the line's score seen from that
// position. The walk ends early at a move that is not legal where it stands.
void insert_pv_in_transposition_table(gamestate_t *game, int score);
