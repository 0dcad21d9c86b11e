// Probing the Syzygy endgame tables: win/draw/loss inside the search, and
// the choice among the root moves by distance to zero. Every call into the
// probing library goes through here, one at a time: the library keeps
// state of its own (tables opened on first use) without any locking.
#pragma once

#include <cstdint>

#include "game.h"
#include "move.h"

// Scores of positions the tables settle: far above any evaluation, below
// every mate score (beyond +-15000). A win is worth less the further from
// the root it is reached, so that the search heads for the nearest.
inline constexpr int TABLEBASE_WIN = 14000;
// A win or loss that the fifty-move rule turns into a draw, seen from the
// side that would win: a hair better than a plain draw.
inline constexpr int TABLEBASE_CURSED_WIN = 1;

// Whether this build can read tables at all.
bool tablebase_probing_available();

// Opens the tables found in the directories of path (separated by ':'),
// dropping those opened before; an empty path drops them all. Returns the
// largest number of men (kings included) that some table holds, 0 for none.
int load_tablebases(const char *path);
// The largest number of men that the tables opened hold, 0 for none.
int largest_tablebase();

// How the tables are used: the least draft, in plies, at which the search
// probes them (positions with fewer men than the largest tables are probed
// at any draft), and whether a win that takes more than fifty moves without
// a capture or pawn move counts as a draw.
void set_tablebase_probe_depth(int plies);
void set_tablebase_fifty_move_rule(bool on);

// Successful probes since the last root position was looked up.
uint64_t tablebase_hits();

// How the value of a position in the tables bounds its score: a win may
// still be a mate, worth more, and a loss a mate against.
enum tablebase_bound_t { TABLEBASE_EXACT, TABLEBASE_AT_LEAST, TABLEBASE_AT_MOST };

// For the search (search/tablebase_probe.h): a position of the node at ply
// index depth and the given draft, reached by a capture or a pawn move,
// whose men are all within the tables, is looked up. True when the tables
// have it: value and bound hold what they say.
bool probe_tablebase_value(const gamestate_t *game, int depth, int draft, int *value, tablebase_bound_t *bound);

// The root position in the tables.
struct tablebase_root_t {
  bool in_tables;
  int score;  // its value for the side to move, as the tables give it
};

// At the root: when the position is in the tables, only the moves that keep
// its best result stay legal (legal[n] is cleared for the others): a win by
// the moves that reach the next capture or pawn move soonest, so that it is
// won within the fifty-move rule; a draw by every move that keeps it; a loss
// by the moves that hold out longest. Also starts the count of tablebase
// hits afresh. Must not run while other threads probe.
tablebase_root_t tablebase_root_moves(gamestate_t *game, const movelist_t *moves, bool *legal);

// The score to show for the root: a mate the search found, otherwise what
// the tables say.
inline int tablebase_shown_score(const tablebase_root_t &root, int score)
{
  return root.in_tables && !mate_score(score) ? root.score : score;
}
