// Standard input, owned by a thread of its own. The thread reads whole
// lines into a queue; the command loop and the in-search input handlers
// take them from there. While the engine thinks, the search only has to
// look at a flag to know whether a line waits.
#pragma once

#include <cstddef>

// One line of input at most, without its terminating zero. A longer line
// keeps its first MAX_INPUT_LINE characters; the rest up to its line end is
// dropped, so it never reaches the engine as a line of its own.
inline constexpr size_t MAX_INPUT_LINE = 65535;

// Starts the thread that reads standard input, unless it runs already.
// Lines are taken in the order they arrive, without their line end ("\n"
// or "\r\n").
void start_input_reader();
// Stops the thread and forgets what it queued, so that a new start reads
// a replaced standard input from the beginning.
void stop_input_reader();

// Holds the reader off standard input, for a program that reads the
// terminal itself (the shell escape), and lets it read again.
void pause_input_reader();
void resume_input_reader();

// A whole line waits to be taken. Safe to call from any thread; costs one
// atomic load.
bool input_line_waiting();
// The input has ended and every line of it has been taken.
bool input_at_end();
// Waits until a line can be taken: false at the end of input, or when no
// reader runs.
bool wait_for_input_line();

// Takes the next line (waiting for it) into a buffer of size bytes, cut to
// fit. *cut, when given, tells whether the line was longer than
// MAX_INPUT_LINE. False, with the buffer empty, at the end of input.
bool take_queued_line(char *buffer, size_t size, bool *cut = nullptr);
// Copies the next line without taking it; false when none waits.
bool peek_queued_line(char *buffer, size_t size);

// Lines queued since the reader started, for code that must know that
// what it wrote to standard input has arrived.
size_t input_lines_received();
