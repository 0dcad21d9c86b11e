// The root driver: choosing the move for the side to move.
#pragma once

#include "game.h"

// Set when the side to move was checkmated at the root of the last search.
extern bool root_is_mate;
// Tells the analysis loop that further search of this position is pointless.
extern bool stop_analysing;

// The most best lines one search shows (the UCI option MultiPV).
inline constexpr int MAX_LINES = 32;

// What an interface may ask of the root beyond the depth: several best
// lines, each searched to an exact score and shown with its own line, and
// the root moves to choose from (a list without a legal move leaves all).
struct root_request_t {
  int lines = 1;
  const move_t *moves = nullptr;  // compared by squares and promotion piece
  int num_moves = 0;
  // A single legal move is played without a search: right under a clock,
  // wrong when a depth, a node count or the interface ends the search and
  // wants the move's true score.
  bool lone_move_at_once = true;
  // A book move answers at once; a search asked to a depth, a node count
  // or without end wants a searched move and its lines.
  bool book_move = true;
};

// Chooses (and unless analysing, plays) the move for the side to move.
// False when the game is over: repetition, fifty-move rule, or no legal move.
bool computer_play(gamestate_t *game, int max_depth);
bool computer_play(gamestate_t *game, int max_depth, const root_request_t &request);
