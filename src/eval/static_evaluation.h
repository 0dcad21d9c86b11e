// The steps of the static evaluation before the special endings, for the
// driver and for tests that check what a rule does to the score it gets.
#pragma once

#include <cstdint>

#include "eval/eval_state.h"

struct gamestate_t;

// Empties the caches of game that hold scores computed before the last
// rebuild of the derived tables.
void refresh_evaluation_caches(gamestate_t *game);

// Fills st and returns the score (White's point of view) as it stands when
// the special endings are tried. *pawns receives the pawn structure, or
// null when a bare king decided the score (then *decided is true and the
// score is final).
int evaluate_general_terms(gamestate_t *game, uint8_t side_to_move, eval_state_t *st, const pawn_structure_t **pawns,
                           bool *decided);
