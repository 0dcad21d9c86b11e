// What one evaluation knows about the material, shared by the driver and
// the endgame rules. Per-side arrays are indexed by side index.
#pragma once

#include "evaluate.h"

struct eval_state_t {
  eval_info_t ei;
  int material[2];        // piece values plus the worth of the pawns
  int pawns[2];
  int minors[2];          // knights and bishops
  int majors[2];          // rooks, and queens counting two
  int pieces[2];          // knights, bishops, rooks and queens
  int piece_types[2];     // 1 + the number of kinds pawn to queen present
  int mate_potential[2];  // majors + minors / 2 + bishops / 2
  bool can_win[2];
  int king_square[2];
  int side_to_move;       // side index
  int psq;                // the positional part: the piece terms' sum
  int phase;              // the game phase, 0 to MAX_PHASE
  const evaluation_tables_t *tables;  // the weights and tables of that phase
};
