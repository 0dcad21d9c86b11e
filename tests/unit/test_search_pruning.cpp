// Pruning of the later moves of a move loop near the leaves: which moves
// are dropped without a search and which are always searched.
#include <gtest/gtest.h>

#include "hash/hashtable.h"
#include "search/search.h"
#include "test_search_helpers.h"

using namespace search_test;

namespace {

// White to move: Qxd6 loses the queen to cxd6, a3 is quiet, Qh5+ a quiet
// check.
const char *const position = "4k3/2p5/3p4/4p3/8/8/P7/3QK3 w - - 0 1";

struct pruning_case {
  const char *name;
  const char *move;
  int plies;          // the node's draft
  bool pv_node;
  int static_margin;  // the node's static score less alpha
  int order;          // the move's ordering score
  int legal_moves;    // the move's number among the legal moves
  bool mate_alpha;    // alpha is a mate score
  bool lost_so_far;   // the best line so far is mated
  bool pruned;
};

const pruning_case cases[] = {
    {"futile quiet move", "a3", 1, false, -500, 500, 2, false, false, true},
    {"futile quiet move in the PV", "a3", 1, true, -500, 500, 2, false, false, false},
    {"futile quiet check", "Qh5+", 1, false, -500, 500, 2, false, false, false},
    {"futile killer", "a3", 1, false, -500, 1100, 2, false, false, false},
    {"futile quiet move while a mate is looked for", "a3", 1, false, -500, 500, 2, true, false, false},
    {"futile quiet move when every line so far is mated", "a3", 1, false, -500, 500, 2, false, true, false},
    {"late quiet move", "a3", 1, false, 500, 500, 5, false, false, true},
    {"early quiet move", "a3", 1, false, 500, 500, 2, false, false, false},
    {"losing capture near the leaves", "Qxd6", 2, false, 500, -875, 2, false, false, true},
    {"losing capture in the PV", "Qxd6", 2, true, 500, -875, 2, false, false, false},
    {"losing capture far from the leaves", "Qxd6", 12, false, 500, -875, 2, false, false, false},
};

TEST(SearchPruning, LaterMovesNearTheLeaves)
{
  for (const pruning_case &c : cases) {
    game_ptr game = new_game(position);
    gamestate_t *g = game.get();
    g->root_moves_played = static_cast<int>(g->moves_played);
    g->root_board = g->board;
    abort_search = false;
    const int alpha = c.mate_alpha ? MATE_SCORE - 20 : 0;
    const int beta = c.pv_node ? alpha + 300 : alpha + 1;
    // A node one ply below the root that improved on its side's last position.
    const move_loop_t loop =
        node_move_loop(g, 1, c.plies * PLY, c.pv_node, 0, false, alpha + c.static_margin, true);
    const int best_score = c.lost_so_far ? 20 - MATE_SCORE : alpha - 50;
    int score = 0;
    const move_outcome_t outcome = search_later_move(g, loop, find_move(g, c.move), c.order, c.legal_moves, alpha,
                                                     beta, best_score, &score);
    EXPECT_EQ(outcome, c.pruned ? move_outcome_t::pruned : move_outcome_t::searched) << c.name;
    // The move was taken back either way.
    EXPECT_EQ(g->moves_played, 0u) << c.name;
  }
}

}  // namespace
