// The tunable evaluation parameters: one line each, with the value the
// engine plays with, the hand-set value it started from and the range that
// "seteval" and the tuner accept. Adding a tunable is one line here; the
// global of that name, its "seteval" key and its place in the parameter
// sets follow from it.
//
// X(NAME, classic, tuned, tuned_eg, low, high)
//   classic: the hand-set value (the set named "classic", which the unit
//            tests load) of both halves; tuned, tuned_eg: the middlegame and
//            endgame values played by default (the set named "tuned");
//            low..high: the values accepted, for each half.
//
// Every tunable is a pair: the global NAME holds its middlegame half and
// NAME_EG its endgame half. The evaluation blends the two by the game
// phase (see evaluation_tables in evaluate.h); the search margins
// (FUTILITY..., RAZOR_MARGIN_UNIT) and the piece values the search reads
// are the middlegame halves.
//
// Weights named ..._MOBILITY, ..._XCENTRE and ..._CENTRE of the sliders
// are in quarter points per square, so that a tuner can move them in
// small steps. The ranges keep the derived and piece-square tables inside
// their 8-bit entries, and the king-attack penalty (at most about 5,000 for
// one side) far below the mate scores.
#pragma once

#define VESK_EVALUATION_PARAMETERS(X)                                                          \
  /* Material */                                                                            \
  X(PAWN_BASE, 100, 100, 100, 0, 300)                                                       \
  X(MINOR_BASE, 325, 325, 325, 0, 800)                                                      \
  X(ROOK_BASE, 550, 550, 550, 0, 1200)                                                      \
  X(QUEEN_BASE, 975, 975, 975, 0, 2000)                                                     \
  X(EXCHANGE_BASE, 50, 53, 112, -127, 127)                                                  \
  X(MEXCHANGE_BASE, 50, 50, 50, -63, 63)                                                    \
  X(EVAL_BISHOP_PAIR, 50, 16, 85, -300, 300)                                                \
  X(ROOK_ADVANTAGE_BASE, 100, 70, 127, -127, 127)                                           \
  X(MINOR_ADVANTAGE_BASE, 90, 113, 126, -127, 127)                                          \
  X(KNIGHT_VALUE_SCALE, 4, 1, 14, -50, 50)                                                  \
  X(ROOK_VALUE_SCALE, 0, -3, 16, -50, 50)                                                   \
  X(RAZOR_MARGIN_UNIT, 320, 320, 320, 0, 2000)                                              \
  X(FUTILITY1, 0, 0, 0, 0, 3000)                                                            \
  X(FUTILITY2, 300, 300, 300, 0, 3000)                                                      \
  X(FUTILITY3, 500, 500, 500, 0, 3000)                                                      \
  X(FUTILITY4, 900, 900, 900, 0, 3000)                                                      \
  X(FUTILITY5, 1500, 1500, 1500, 0, 3000)                                                   \
  X(PAWN_COUNT_VALUE_ADJUST0, 0, 216, -106, -300, 300)                                      \
  X(PAWN_COUNT_VALUE_ADJUST1, 0, 159, -54, -300, 300)                                       \
  X(PAWN_COUNT_VALUE_ADJUST2, 0, 62, -17, -300, 300)                                        \
  X(PAWN_COUNT_VALUE_ADJUST3, 0, 0, 0, -300, 300)                                           \
  X(PAWN_COUNT_VALUE_ADJUST4, 0, 0, 0, -300, 300)                                           \
  X(PAWN_COUNT_VALUE_ADJUST5, 0, -4, 6, -300, 300)                                          \
  X(PAWN_COUNT_VALUE_ADJUST6, 0, 19, -7, -300, 300)                                         \
  X(PAWN_COUNT_VALUE_ADJUST7, 0, 50, -13, -300, 300)                                        \
  X(PAWN_COUNT_VALUE_ADJUST8, 0, 90, -10, -300, 300)                                        \
  /* With five pieces or fewer the side ahead gains per pawn, loses per piece */            \
  X(ENDING_PAWN_BONUS, 4, -6, 21, -30, 30)                                                  \
  X(ENDING_PIECE_PENALTY, 2, -12, 30, -30, 30)                                              \
  /* Castling: the right lost since the root, or not used yet */                            \
  X(CASTLING_LOST, 40, 20, -1, -50, 150)                                                    \
  X(CASTLING_PENDING, 20, -50, 36, -50, 100)                                                \
  /* Pawn structure */                                                                      \
  X(PAWN_CENTRE, 20, -5, 3, -50, 80)                                                        \
  X(PAWN_CENTRE_ADVANCED, 5, 6, -2, -50, 80)                                                \
  X(PAWN_C3_SUPPORT, 5, 10, -8, -30, 30)                                                    \
  X(PAWN_C4, 10, -2, -2, -30, 50)                                                           \
  X(PAWN_ROOK_FILE, 15, 29, -17, -30, 60)                                                   \
  X(PAWN_ISLAND, 5, 19, 3, -20, 40)                                                         \
  X(PAWN_RANK4, 1, -30, 31, -30, 120)                                                       \
  X(PAWN_RANK5, 2, -23, 38, -30, 120)                                                       \
  X(PAWN_RANK6, 8, -21, 87, -30, 120)                                                       \
  X(PAWN_RANK7, 24, 34, 61, -30, 120)                                                       \
  X(PAWN_DEFENDED, 1, 7, 7, -10, 30)                                                        \
  X(CANDIDATE_RANK2, 5, -6, 10, -20, 150)                                                   \
  X(CANDIDATE_RANK3, 10, 8, 16, -20, 150)                                                   \
  X(CANDIDATE_RANK4, 15, 11, 35, -20, 150)                                                  \
  X(CANDIDATE_RANK5, 30, 0, 81, -20, 150)                                                   \
  X(CANDIDATE_RANK6, 50, 77, 65, -20, 150)                                                  \
  X(CANDIDATE_RANK7, 50, 50, 50, -20, 150)                                                  \
  X(ISOLATED_PAWN, 12, 11, 11, -10, 60)                                                     \
  X(BACKWARD_PAWN, 7, 12, 12, -10, 60)                                                      \
  X(UNSUPPORTED_PAWN, 7, 1, 1, -10, 60)                                                     \
  X(DOUBLED_PAWN0, 38, 25, 88, -20, 100)                                                    \
  X(DOUBLED_PAWN1, 32, 23, 77, -20, 100)                                                    \
  X(DOUBLED_PAWN2, 25, 33, 33, -20, 100)                                                    \
  X(DOUBLED_PAWN3, 16, -20, 49, -20, 100)                                                   \
  X(DOUBLED_PAWN4, 6, 29, 15, -20, 100)                                                     \
  X(PASSER_BLOCKADE, 10, 36, 14, -30, 60)                                                   \
  X(PASSER_OWN_BLOCKADE, 7, 18, -23, -30, 60)                                               \
  X(STRONG_SQUARE, 15, 8, -23, -30, 60)                                                     \
  /* Knights */                                                                             \
  X(KNIGHT_FORWARD, 2, 8, 8, -20, 30)                                                       \
  X(KNIGHT_OUTPOST, 15, 29, 12, -30, 60)                                                    \
  X(KNIGHT_OUTPOST_STEP1, 7, 7, 7, -10, 30)                                                 \
  X(KNIGHT_OUTPOST_STEP2, 8, 8, 8, -10, 30)                                                 \
  X(KNIGHT_OUTPOST_STEP3, 9, 15, 15, -10, 30)                                               \
  X(KNIGHT_BLOCKADE, 3, 9, 9, -10, 30)                                                      \
  X(KNIGHT_WEAK_PAWN, 1, 7, 7, -10, 30)                                                     \
  X(KNIGHT_TRAPPED, 50, 31, 127, 0, 127)                                                    \
  X(KNIGHT_ONE_EXIT, 20, 18, 60, -20, 60)                                                   \
  X(KNIGHT_TWO_EXITS, 10, 11, 7, -20, 60)                                                   \
  /* Bishops */                                                                             \
  X(BISHOP_OUTPOST, 15, 21, 0, -30, 60)                                                     \
  X(BISHOP_BAD_FIXED, 15, 9, 28, -20, 40)                                                   \
  X(BISHOP_BAD_MOBILE, 10, 0, 17, -20, 40)                                                  \
  X(BISHOP_CENTRE_PAWN_UNMOVED, 5, 11, 11, -20, 30)                                         \
  X(BISHOP_FIANCHETTO, 15, 23, 42, -20, 50)                                                 \
  X(BISHOP_FIANCHETTO_OPEN, 8, -16, 32, -20, 50)                                            \
  X(BISHOP_TRAPPED, 127, 13, 127, 0, 127)                                                   \
  X(BISHOP_TRAPPED_THIRD, 80, 10, 11, 0, 127)                                               \
  X(BISHOP_MOBILITY, 4, 9, 9, -20, 40)                                                      \
  X(BISHOP_XCENTRE, 4, 9, 9, -20, 40)                                                       \
  X(BISHOP_XRAY_XCENTRE, 2, 2, 2, -20, 40)                                                  \
  X(BISHOP_CENTRE, 4, 10, 10, -20, 40)                                                      \
  /* Rooks */                                                                               \
  X(ROOK_SEVENTH, 20, 60, 23, -20, 60)                                                      \
  X(ROOK_SEVENTH_KING, 40, -20, 25, -20, 100)                                               \
  X(ROOK_KING_RANK, 20, -20, 47, -20, 60)                                                   \
  X(ROOK_OPEN_FILE, 25, 53, 7, -20, 60)                                                     \
  X(ROOK_HALF_OPEN, 10, 28, 6, -20, 40)                                                     \
  X(ROOK_HALF_OPEN_BEHIND, 2, -4, -4, -20, 30)                                              \
  X(ROOK_CLOSED_FILE, 5, -1, -1, -20, 40)                                                   \
  X(ROOK_RAM, 5, -13, 8, -20, 30)                                                           \
  X(ROOK_BLOCKS_PASSER, 7, 1, 1, -20, 40)                                                   \
  X(ROOK_BLOCKS_PASSER_FAR, 3, 3, 3, -20, 40)                                               \
  X(ROOK_BEHIND_PASSER, 20, 5, 51, -20, 60)                                                 \
  X(ROOK_BEHIND_DEFENDED_ROOK_PAWN, 7, 13, 13, -20, 30)                                     \
  X(ROOK_MOBILITY, 4, 10, 10, -20, 40)                                                      \
  X(ROOK_CONNECTED_FILE, 10, 27, 16, -20, 40)                                               \
  X(ROOK_CONNECTED_RANK, 5, -3, 24, -20, 40)                                                \
  /* Queens */                                                                              \
  X(QUEEN_MOBILITY, 8, 10, 10, -20, 40)                                                     \
  /* King: the pawn shield and the attack on its zone */                                    \
  X(SHELTER_OPEN_FILE, 50, 82, 82, -20, 120)                                                \
  X(SHELTER_HALF_OPEN_FILE, 20, 33, 33, -20, 80)                                            \
  X(SHELTER_OPEN_NEIGHBOUR, 25, 41, 41, -20, 80)                                            \
  X(SHELTER_HALF_OPEN_NEIGHBOUR, 10, 16, 16, -20, 60)                                       \
  X(SHELTER_DIAGONAL, 8, 0, 10, -20, 40)                                                    \
  X(KING_SAFETY_SCALE, 625, 638, 638, 0, 1000)                                              \
  X(KING_SAFETY_MIDPOINT, 18, 23, 23, 4, 40)                                                \
  X(KING_SAFETY_STEEPNESS, 15, 19, 19, 5, 50)                                               \
  X(KING_SAFETY_WEIGHT, 8, 13, 13, 0, 16)                                                   \
  X(KING_SAFETY_MIN_PHASE, 6, 2, 2, 2, 12)                                                  \
  /* Passed pawns */                                                                        \
  X(PASSER_BASE, 15, -20, 30, -20, 60)                                                      \
  X(PASSER_RANK, 2, 6, 6, -10, 20)                                                          \
  X(PASSER_ENDGAME_RANK, 8, -10, -10, -10, 40)                                              \
  X(PASSED_PAWN_BONUS_SCALE, 250, 215, 215, 0, 600)                                         \
  X(PASSED_PAWN_BONUS_CENTRE, 65, 70, 70, 10, 160)                                          \
  X(PAWN_DUO, 600, 526, 413, 0, 1000)                                                       \
  /* Loose pieces (per cent of the largest one's value) and square control */              \
  X(HANGING_ONE, 5, 5, 5, 0, 50)                                                            \
  X(HANGING_SEVERAL, 50, 16, 8, 0, 100)                                                     \
  X(SQUARE_CONTROL, 2, 2, 2, -10, 20)                                                       \
  X(SQUARE_CONTROL_FORWARD, 2, 6, 6, -10, 20)

#define VESK_DECLARE_EVALUATION_PARAMETER(name, classic, tuned, tuned_eg, low, high) extern int name, name##_EG;
// Despite their upper-case names these are variables that can change while the program runs, so
// they cannot serve as array sizes, case labels or other constant expressions, and a table
// computed from them keeps its old contents until it is computed again. Numbered names such as
// PAWN_COUNT_VALUE_ADJUST0 to PAWN_COUNT_VALUE_ADJUST8 are separate variables, not an array: their
// order in the list promises nothing about their addresses, so they must not be reached by
// indexing from the first. The helper is undefined straight afterwards, which keeps its name out
// of the including files.
VESK_EVALUATION_PARAMETERS(VESK_DECLARE_EVALUATION_PARAMETER)
#undef VESK_DECLARE_EVALUATION_PARAMETER
