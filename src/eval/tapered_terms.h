// The tapered terms: tables of (middlegame, endgame) weights, each scored
// as a count times its weight, summed in two halves and blended once by the
// game phase. Every weight starts at 0; they are made to be fitted (see
// tune/tune_eval.cpp), which is why a position's counts can be recorded.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "evaluate.h"

// The tables, in the order of the weight vector.
#define VESK_TAPERED_TABLES(X)                                                                   \
  X(PSQ_PAWN, 64)              /* by square, from the own side */                               \
  X(PSQ_KNIGHT, 64)                                                                             \
  X(PSQ_BISHOP, 64)                                                                             \
  X(PSQ_ROOK, 64)                                                                               \
  X(PSQ_QUEEN, 64)                                                                              \
  X(PSQ_KING, 64)                                                                               \
  X(MOBILITY_KNIGHT, 9)        /* by safe squares reached */                                    \
  X(MOBILITY_BISHOP, 14)                                                                        \
  X(MOBILITY_ROOK, 15)                                                                          \
  X(MOBILITY_QUEEN, 28)                                                                         \
  X(KING_ATTACKERS, 8)         /* by enemy pieces reaching the king's zone */                   \
  X(KING_ATTACKER_WEIGHT, 4)   /* per such piece: knight, bishop, rook, queen */                \
  X(KING_SAFE_CHECK, 4)        /* per safe checking square of a knight, bishop, rook, queen */  \
  X(KING_WEAK_SQUARE, 1)       /* per zone square attacked and guarded by the king alone */     \
  X(THREAT_BY_PAWN, 4)         /* pawn attacks on a knight, bishop, rook, queen */              \
  X(THREAT_BY_MINOR, 2)        /* knight or bishop attacks on a rook, a queen */                \
  X(THREAT_BY_ROOK, 1)         /* rook attacks on a queen */                                    \
  X(THREAT_UNDEFENDED, 5)      /* attacks on an undefended pawn, knight, bishop, rook, queen */ \
  X(PASSER_RANK, 8)            /* by relative rank */                                           \
  X(PASSER_FREE_PATH, 8)       /* no man on the way to promotion, by rank */                    \
  X(PASSER_OWN_KING, 8)        /* own king's distance to the square in front */                 \
  X(PASSER_ENEMY_KING, 8)      /* enemy king's distance to the square in front */               \
  X(SIDE_TO_MOVE, 1)

enum tapered_table_t {
#define VESK_TAPERED_ENUM(name, size) TAPERED_##name,
  VESK_TAPERED_TABLES(VESK_TAPERED_ENUM)
#undef VESK_TAPERED_ENUM
  NUMBER_OF_TAPERED_TABLES
};

struct tapered_table_info_t {
  const char *name;
  int offset, size;  // place in the weight vector
};
extern const tapered_table_info_t tapered_tables[NUMBER_OF_TAPERED_TABLES];
extern const int NUMBER_OF_TAPERED_WEIGHTS;

// The weights, [index][0] the middlegame half and [index][1] the endgame
// half, starting with the values played by default (the set "tuned"; the
// set "classic" has them all 0).
extern int tapered_weights[][2];
extern const int tapered_tuned_weights[][2];
// False while every weight is 0: the terms are then skipped.
extern bool tapered_terms_active;
// True when the side to move weighs anything: a position's score then
// differs between the two sides to move by more than its sign.
extern bool tapered_side_to_move;
// Recomputes the two flags after the weights change.
void note_tapered_weights();

// The name of weight index ("PSQ_KNIGHT_E4", "MOBILITY_ROOK7", "SIDE_TO_MOVE")
// and the index of a name, or -1.
std::string tapered_weight_name(int index);
int find_tapered_weight(const char *name);

// A position's counts: per weight, White's count minus Black's.
struct tapered_trace_t {
  std::vector<std::pair<int, int>> counts;  // (weight index, count), each index once
  int phase;
};

// The blended score of the tapered terms (White's point of view). attack
// must hold every side's attacks (all_attacks included). With trace, the
// counts are recorded even while every weight is 0.
int evaluate_tapered_terms(const board_t *board, const pawn_structure_t *pawns, const attack_t *attack,
                           int side_to_move, int phase, tapered_trace_t *trace);

// The blend of the two sums at a phase, as the evaluation rounds it.
inline int blend_tapered(int mg, int eg, int phase) { return (mg * phase + eg * (MAX_PHASE - phase)) / MAX_PHASE; }
