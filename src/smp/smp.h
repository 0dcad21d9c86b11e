// The parallel search: helper threads and young-brothers-wait split points.
#pragma once

#include "game.h"

inline constexpr int MAX_THREADS = 16;

void init_threads(int num_threads);
void kill_threads();
void wake_all_threads();
void sleep_all_threads();
void share_static_psq(const combined_psq_t &psq);
void copy_game_history(const gamestate_t *from);
// Offers the rest of a node's move list to idle threads; returns once every
// move handed out has been searched or the split point was stopped.
void split(gamestate_t *game, movelist_t *movelist, int static_score, int *alpha, int *beta, int depth, int draft,
           int *score, move_t *best_move);
bool thread_should_stop(int id);
int get_number_of_threads();
int get_number_of_cores();
