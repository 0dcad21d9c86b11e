// Constant tables of the evaluation terms.
#pragma once

// Per doubled pawn, by the number of major pieces left (capped at 4): doubled
// pawns hurt most in the ending, where they cannot be hidden.
inline constexpr int double_pawn_penalty[5] = {38, 32, 25, 16, 6};

// How much each piece type counts when sizing the king table.
inline constexpr int piece_attack_weight[6] = {1, 8, 8, 12, 24, 8};

// By number of isolated pawns.
inline constexpr int isolated_penalty[11] = {0, 12, 24, 36, 48, 60, 72, 84, 96, 108, 120};

// By number of backward (and of unsupported) pawns.
inline constexpr int backward_penalty[11] = {0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70};

// Per candidate passed pawn, by its rank from its own side.
inline constexpr int candidate_bonus[8] = {0, 5, 10, 15, 30, 50, 50, 0};

// The first pawns of a side are worth less than a full pawn each.
inline constexpr int few_pawn_penalty[9] = {0, 25, 35, 40, 45, 50, 50, 50, 50};
