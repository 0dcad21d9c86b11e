// The log: a text file that records every line read by the command loop
// ("< "), every line sent to an interface ("> "), the engine's own notes
// (two blanks) and the start of each game. Written as it happens and
// flushed at once, so it survives a crash.
#pragma once

#include "board.h"

// Opens the log for appending unless one is open already; false when the
// file cannot be opened (the program then runs without a log).
bool open_log_file(const char *filename);
bool log_file_is_open();

// Prints the text on standard output and copies it into the log. Every
// line meant for an interface goes through here.
void log_xboard_output(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Writes an engine note into the log only.
void log_engine_output(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A line read by the command loop.
void log_input_line(const char *line);
// The start of a game, numbered from 1.
void log_game_start(int number);
// A move that could not be read or played, with the position it was tried in.
void log_illegal_move(const char *move_text, const board_t *board);
