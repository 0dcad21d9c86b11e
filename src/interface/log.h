// The log: a text file that records every line of input ("< "), read by
// the command loop or while the engine thinks, every line sent to an
// interface ("> "), the engine's own notes (two blanks) and the start of
// each game. Written as it happens and flushed at once, so it survives a
// crash.
#pragma once

// Opens the log for appending unless one is open already ("-log", or an
// interface's option at any time); false when the file cannot be opened
// (the program then runs without a log).
bool open_log_file(const char *filename);
bool log_file_is_open();

// Prints the text on standard output and copies it into the log. Every
// line meant for an interface goes through here.
void log_xboard_output(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Writes an engine note into the log only.
void log_engine_output(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A line of input, as it is taken from standard input.
void log_input_line(const char *line);
// The start of a game, numbered from 1.
void log_game_start(int number);
