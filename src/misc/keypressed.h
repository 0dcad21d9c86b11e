// The non-blocking test for waiting input on standard input.
#pragma once

// True when standard input can be read without blocking: at least one
// character, or the end of input, is available. Safe to call from several
// threads at once.
bool keyboard_input_waiting();
