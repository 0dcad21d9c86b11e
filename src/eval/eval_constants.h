// Constant tables of the evaluation terms.
#pragma once

// How much each piece type counts when sizing the king table.
inline constexpr int piece_attack_weight[6] = {1, 8, 8, 12, 24, 8};

// The first pawns of a side are worth less than a full pawn each.
inline constexpr int few_pawn_penalty[9] = {0, 25, 35, 40, 45, 50, 50, 50, 50};
