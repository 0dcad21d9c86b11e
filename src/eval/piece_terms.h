// The piece terms of the evaluation. Each returns White's score minus
// Black's and records the squares its pieces attack for the later terms.
// Rooks, knights, bishops and the king are scored from piece-square tables
// built per pawn structure (and king ranks, material or blocked pawns) and
// kept in the game's piece-square caches.
#pragma once

#include <cstdint>

#include "evaluate.h"

struct gamestate_t;

int evaluate_rooks(gamestate_t *game, const pawn_structure_t *pawns, const int king_square[2], attack_t *attack);
int evaluate_knights(gamestate_t *game, const pawn_structure_t *pawns, const int king_square[2], attack_t *attack);
int evaluate_bishops(gamestate_t *game, const pawn_structure_t *pawns, const int king_square[2], attack_t *attack);
int evaluate_queens(gamestate_t *game, const pawn_structure_t *pawns, const int king_square[2], attack_t *attack);
// Runs last: reads the attacks of every other term from ei.
int evaluate_king(gamestate_t *game, const pawn_structure_t *pawns, const int king_square[2], const int majors[2],
                  const int minors[2], eval_info_t *ei);

// The table builders behind the terms (the halves of sides without built[s]
// hold only what every side gets).
void build_knight_table(int8_t data[2][64], const board_t *board, const pawn_structure_t *pawns, const bool built[2]);
void build_bishop_table(int8_t data[2][64], const board_t *board, const pawn_structure_t *pawns, const bool built[2]);
void build_rook_table(int8_t data[2][64], const board_t *board, const pawn_structure_t *pawns,
                      const int king_square[2]);
void build_king_table(int8_t data[2][64], int phase, const int piece_count[2][6]);

// The two king-safety terms of side, before their scaling by the phase:
// the pawn shield (files and diagonals open in front of the king) and the
// attack on the king's zone with the given weight.
int pawn_shelter_penalty(const board_t *board, const pawn_structure_t *pawns, int side, int king);
int king_attack_penalty(const board_t *board, const pawn_structure_t *pawns, const attack_t *attack, int side,
                        int king, int weight);

// Table entries are bytes. Additions hold at the ends of a byte: a square
// that collects many bonuses (or penalties) stays the best (or worst) one,
// where wrapping round would turn it into the worst (or best).
inline void add_to_entry(int8_t &entry, int value)
{
  const int sum = entry + value;
  entry = static_cast<int8_t>(sum < -128 ? -128 : sum > 127 ? 127 : sum);
}

// The rank index counted from the side's own first rank.
inline int relative_rank(int side, int square) { return side ? 7 - unpack_rank(square) : unpack_rank(square); }

