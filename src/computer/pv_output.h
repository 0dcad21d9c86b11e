// Thinking output: the lines the root driver writes on the game's XBoard
// and UCI channels while it searches. A game whose channel is null gets
// nothing on it.
#pragma once

#include <cstdint>

#include "book/book_choice.h"
#include "game.h"
#include "move.h"

struct hash_table_t;

// Stores into the table since the search began, per thousand entries.
int table_fill(const hash_table_t *table);

// XBoard: the book moves the engine chose from, each with its share of the
// total weight. root_moves (the legal moves) disambiguate the SAN.
void print_book_choice(const gamestate_t *game, const book_candidate_t *candidates, int num_candidates,
                       const movelist_t *root_moves, uint64_t centiseconds);
// XBoard: the result of the initial scoring, before the iterations.
void print_xboard_first_line(const gamestate_t *game, move_t move, int score, const movelist_t *root_moves,
                             uint64_t centiseconds);
// XBoard: a completed iteration with the root line of the game's table.
void print_xboard_iteration(const gamestate_t *game, int iteration, int score, uint64_t centiseconds);

// UCI lines give scores in centipawns, or a mate as "mate N" in moves,
// negative when the side to move is mated.
// UCI: the result of the initial scoring, with the move it puts first (a
// search stopped this early has no other line to show).
void print_uci_first_line(const gamestate_t *game, move_t move, int score);
// UCI: a root without a legal move: the side to move is mated, or it is
// stalemate.
void print_uci_no_move(const gamestate_t *game, bool mated);
// UCI: the root move about to be searched, once the search has run a second.
void print_uci_currmove(const gamestate_t *game, move_t move);
// UCI: the node rate; microseconds since the search began.
void print_uci_nps(const gamestate_t *game, uint64_t microseconds);
// UCI: the nodes, time and rate of a search stopped after its last line,
// so that the interface is told what the whole search cost.
void print_uci_totals(const gamestate_t *game, uint64_t microseconds);
// UCI: a completed iteration: the node rate, then the root line of the game's table.
void print_uci_iteration(const gamestate_t *game, int iteration, int score, uint64_t microseconds);
// UCI: line number (from 1) of several best lines of a completed iteration.
void print_uci_line(const gamestate_t *game, int iteration, int number, int score, const move_t *moves, int length);
