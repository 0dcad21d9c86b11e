/*
 * Joins the reader's two flag tests without taking its lock.
 */
#include "misc/keypressed.h"

#include "misc/input_reader.h"

bool keyboard_input_waiting() { return input_line_waiting() || input_at_end(); }
