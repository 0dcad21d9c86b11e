// The test for waiting input: whether the engine, while it thinks, has
// something on standard input to look at.
#pragma once

// True when a whole line, or the end of input, waits to be taken from the
// reader of standard input. Costs a couple of atomic loads; safe to call
// from several threads at once.
bool keyboard_input_waiting();
