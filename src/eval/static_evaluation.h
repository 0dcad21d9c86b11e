// The steps of the static evaluation before the special endings, for the
// driver and for tests that check what a rule does to the score it gets.
#pragma once

#include <cstdint>

#include "eval/eval_state.h"

struct gamestate_t;
struct tapered_trace_t;

// Empties the caches of game that hold scores computed before the last
// rebuild of the derived tables.
void refresh_evaluation_caches(gamestate_t *game);

// Fills st and returns the score (White's point of view) as it stands when
// the special endings are tried. *pawns receives the pawn structure, or
// null when a bare king decided the score (then *decided is true and the
// score is final).
// With trace, the counts of the tapered terms are recorded.
int evaluate_general_terms(gamestate_t *game, uint8_t side_to_move, eval_state_t *st, const pawn_structure_t **pawns,
                           bool *decided, tapered_trace_t *trace = nullptr);

// The rest of the static evaluation after the general terms gave ev (and
// st, decided): the special endings, the material that cannot win and the
// fifty-move fade. White's point of view.
int finish_evaluation(const gamestate_t *game, const eval_state_t *st, int ev, bool decided);
