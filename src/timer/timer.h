// The engine's clock: microsecond readings, the budget of one move, and the
// clock checks that the search asks whether it must stop.
#pragma once

#include <cstdint>

#include "game.h"

inline constexpr int UNLIMITED_TIME = 2147483647;

uint64_t get_timer();
void start_clock(gamestate_t *game);
int peek_timer(const gamestate_t *game);
int get_game_time_for_move(const gamestate_t *game);
bool check_time_per_move_clock(const gamestate_t *game);
bool check_time_for_game(const gamestate_t *game);

// On a game clock, a move whose best line is in trouble (its score dropped,
// the best move changed) may take up to twice its budget: extra_time holds
// what is granted beyond the budget for the current search.
void allow_extra_time(gamestate_t *game);
// The share (per mille) of the last iteration's nodes that the best move
// took, at which the time left to start iterations is neither cut nor
// lengthened.
inline constexpr int NEUTRAL_BEST_MOVE_SHARE = 500;

// Whether another iteration is worth starting: on a fixed time per move the
// clock alone stops the search; on a game clock not after half the budget
// (with any extra time), and sooner when the best move has long stood
// (settled). A best move that took most of the last iteration's nodes
// (best_move_share, per mille) had little to fear from the others and
// stops sooner; one that took few, later. The time saved goes to later
// moves.
bool may_start_iteration(const gamestate_t *game, bool settled, int best_move_share = NEUTRAL_BEST_MOVE_SHARE);

void set_time_per_move(gamestate_t *game, int msec);
void set_time_for_game(gamestate_t *game);
void set_infinite_time(gamestate_t *game);

// A UCI ponder search: the clock just installed is held back until
// "ponderhit" starts it (its time counts from the start of the search).
void hold_clock_until_ponderhit(gamestate_t *game);
void start_ponderhit_clock(gamestate_t *game);
