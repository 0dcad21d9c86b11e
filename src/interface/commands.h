// The handlers of the dispatch table, one per entry, grouped by the file
// that holds them. Each receives the loop state and the whole line.
#pragma once

#include "interface/command_loop.h"

// xboard.cpp: the XBoard dialect.
void handle_xboard(loop_state_t *loop, const char *line);
void handle_xboard_off(loop_state_t *loop, const char *line);
void handle_protover(loop_state_t *loop, const char *line);
void handle_option(loop_state_t *loop, const char *line);
void handle_egtpath(loop_state_t *loop, const char *line);
// tablebase_report.cpp: "egtpath syzygy PATH", whose directories replace
// those in use.
void handle_egtpath_syzygy(loop_state_t *loop, const char *line);
void handle_analyse(loop_state_t *loop, const char *line);
void handle_ping(loop_state_t *loop, const char *line);
void handle_variant(loop_state_t *loop, const char *line);
void handle_bk(loop_state_t *loop, const char *line);

// uci.cpp: the UCI dialect.
void handle_uci(loop_state_t *loop, const char *line);
void handle_uci_off(loop_state_t *loop, const char *line);
void handle_isready(loop_state_t *loop, const char *line);
void handle_setoption(loop_state_t *loop, const char *line);
void handle_ucinewgame(loop_state_t *loop, const char *line);
void handle_position(loop_state_t *loop, const char *line);
void handle_uci_go(loop_state_t *loop, const char *line);

// Lines that are accepted and change nothing.
void handle_ignored(loop_state_t *loop, const char *line);

// position_commands.cpp: setting up positions.
void handle_new(loop_state_t *loop, const char *line);
void handle_setboard(loop_state_t *loop, const char *line);
void handle_force_setboard(loop_state_t *loop, const char *line);
void handle_readfen(loop_state_t *loop, const char *line);

// display_commands.cpp: showing the position and the console's switches.
void handle_fen(loop_state_t *loop, const char *line);
void handle_board(loop_state_t *loop, const char *line);
void handle_board_switch(loop_state_t *loop, const char *line);
void handle_prompt_switch(loop_state_t *loop, const char *line);
void handle_unicode_switch(loop_state_t *loop, const char *line);
void handle_colour_switch(loop_state_t *loop, const char *line);

// console_commands.cpp: help, the shell escape and leaving.
void handle_help(loop_state_t *loop, const char *line);
void handle_shell(loop_state_t *loop, const char *line);
// The shell escape is for a person at the console: once an interface has
// announced itself ("xboard", "uci") it needs the start-up option -shell.
bool shell_allowed(const loop_state_t *loop);
void handle_quit(loop_state_t *loop, const char *line);

// play_commands.cpp: moves and who plays them.
void handle_move(loop_state_t *loop, const char *line);
void handle_force(loop_state_t *loop, const char *line);
void handle_go(loop_state_t *loop, const char *line);
void handle_undo(loop_state_t *loop, const char *line);
void handle_remove(loop_state_t *loop, const char *line);
void handle_playother(loop_state_t *loop, const char *line);
void handle_hint(loop_state_t *loop, const char *line);
void handle_draw(loop_state_t *loop, const char *line);
void handle_result(loop_state_t *loop, const char *line);

// clock_commands.cpp: search limits and time control.
void handle_sd(loop_state_t *loop, const char *line);
void handle_st_inf(loop_state_t *loop, const char *line);
void handle_st(loop_state_t *loop, const char *line);
void handle_level(loop_state_t *loop, const char *line);
void handle_pause(loop_state_t *loop, const char *line);
void handle_resume(loop_state_t *loop, const char *line);
void handle_time(loop_state_t *loop, const char *line);
void handle_nps(loop_state_t *loop, const char *line);
void handle_maxnodes(loop_state_t *loop, const char *line);
// Gives the game the time control last set, its clocks full again: a new
// game starts with the control of the last ("new" keeps "level" and "st").
void restart_time_control(loop_state_t *loop);

// engine_commands.cpp: tables, threads, book, pondering, output, evaluation.
void handle_memory(loop_state_t *loop, const char *line);
void handle_threads(loop_state_t *loop, const char *line);
void handle_book(loop_state_t *loop, const char *line);
void handle_egtbpath(loop_state_t *loop, const char *line);
void handle_random(loop_state_t *loop, const char *line);
void handle_ponder_off(loop_state_t *loop, const char *line);
void handle_ponder_on(loop_state_t *loop, const char *line);
void handle_post(loop_state_t *loop, const char *line);
void handle_nopost(loop_state_t *loop, const char *line);
void handle_eval(loop_state_t *loop, const char *line);
void handle_seteval(loop_state_t *loop, const char *line);

// test_commands.cpp: perft, self-tests, benchmarks and move lists.
void handle_lperft(loop_state_t *loop, const char *line);
void handle_perft(loop_state_t *loop, const char *line);
void handle_test_movegen(loop_state_t *loop, const char *line);
void handle_test_legal_movegen(loop_state_t *loop, const char *line);
void handle_test_checkmovegen(loop_state_t *loop, const char *line);
void handle_test_benchmark(loop_state_t *loop, const char *line);
void handle_test_smp(loop_state_t *loop, const char *line);
void handle_test_unknown(loop_state_t *loop, const char *line);
void handle_moves(loop_state_t *loop, const char *line);
void handle_pseudomoves(loop_state_t *loop, const char *line);
