// The lines that tell which endgame tablebases were found, and the commands
// and options that give their directories.
#pragma once

#include "interface/command_loop.h"

// flags holds a 2-bit field per table size, bits 0-1 for 3 pieces up to
// bits 4-5 for 5 pieces (and on for 6 and 7): 0 none, 1 some, 2 or 3 all.
// One line per size from 3 to 5, and for 6 and 7 when some were found; the
// "egtbpath" command ends its lines with a full stop, start-up does not.
void print_tablebase_availability(unsigned flags, bool full_stop);

// Tells the user of each directory of the tablebase path in use that could
// not be read.
void tell_unreadable_tablebase_directories(const loop_state_t *loop);

// The UCI option SyzygyPath: the directories replace those in use; what
// could not be read, and what was found, is told as info strings.
void use_syzygy_path(loop_state_t *loop, const char *path);
