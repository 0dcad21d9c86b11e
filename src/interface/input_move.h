// Playing a move typed by the user or sent by an interface.
#pragma once

#include "game.h"

// Plays the move the text names, in any notation a person or an XBoard
// interface uses (coordinates such as e2e4 or e7e8q, the engine's long form
// such as Ng1-f3, or SAN such as Nf3, e8=Q or O-O; rules/move_text.h).
// False, with nothing played, when the text is empty, there is no game, or
// the text names no legal move or more than one.
bool input_move(gamestate_t *game, const char *text);

// The text would name a legal move if it said which piece a pawn reaching
// the last rank becomes (b8, b7b8, bxa8+): the one thing it lacks.
bool lacks_promotion_piece(gamestate_t *game, const char *text);
