// Moves as text: writing them, and reading them in the notations an
// interface may send.
#pragma once

#include <cstddef>

#include "game.h"

// The move in the engine's long algebraic form (e2-e4, Ng1-f3, e5xd6, O-O;
// "..." for no move) into buffer, or into a buffer of this module that the
// next call overwrites when buffer is null.
char *move_string(move_t move, char *buffer);
// The move in SAN, told apart from the other moves of movelist (the legal
// moves of its position); buffer as for move_string.
char *short_move_string(move_t move, const movelist_t *movelist, char *buffer);
// The text begins with two squares (e2e4, e7e8q): the form of a coordinate
// move.
bool move_is_long_algebraic(const char *str);
// Prints every move of the list in long algebraic form, then a line end.
void print_movelist(const movelist_t *movelist);
// The legal move of the side to move that the text names in any notation
// below, or 0.
move_t move_string_to_move(gamestate_t *game, const char *move_str);

// The notations a reader accepts. A person at the console and an XBoard
// interface (coordinates, or SAN after "feature san=1") are read in every
// notation below; a UCI interface sends coordinates only (e2e4, e1g1,
// e7e8q), and nothing else is taken from it.
//   coordinates:      e2e4, e7e8q, e7e8Q, e7e8=Q, e1g1 (castling), e5d6 (en passant)
//   long algebraic:   e2-e4, e5xd6, e5xd6ep, e7-e8Q, Ng1-f3, Ng1f3, Ng1xf3
//   standard (SAN):   e4, exd6, exd6e.p., e8=Q, e8Q, exd8=N, Nf3, Nbd2, N1d2,
//                     Ng1f3, Nxe5, Kg1, O-O, O-O-O, 0-0, OO, OOO, Pe4
//   and, except for coordinates only, check, mate and comment marks at the
//   end (+ # ! ?).
enum move_notations_t { ALL_NOTATIONS, COORDINATES_ONLY };

// The legal move of the side to move that the text (length characters, not
// necessarily ending in a zero; surrounding blanks ignored) names, or 0 when
// it names none, or more than one, or is not in the accepted notations. A
// text never stands for a move other than the one it describes: the piece,
// origin, capture, promotion piece and en-passant marks it gives must all
// hold, and a promotion must name its piece (knight, bishop, rook or queen).
move_t read_move_text(const gamestate_t *game, const char *text, size_t length, move_notations_t notations);
