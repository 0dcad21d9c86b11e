// Passed pawns: a count-and-rank term that grows as pieces come off, two
// connected passers far advanced against at most a rook, and a per-pawn
// bonus by how freely each passer can run.
#pragma once

#include <cstdint>

#include "board.h"
#include "evaluate.h"

struct gamestate_t;

// side_to_move: side index. White's score minus Black's.
int evaluate_passed_pawns(gamestate_t *game, const pawn_structure_t *pawns, const int king_square[2], int side_to_move,
                          const int majors[2], const int minors[2], const attack_t *attack);

// Two connected passers of attacker on its last three ranks that the
// defending king cannot catch, against no more than a rook: worth 600 more.
// Returns true (and changes ev) when it applies.
bool evaluate_pawn_duo(const board_t *board, bitboard_t connected_free, int side_to_move, int attacker, int *ev);

// The quality index of one passer: how freely it runs, capped at 16.
int passed_pawn_quality(const board_t *board, const attack_t *attack, int side, int square, int side_to_move);
