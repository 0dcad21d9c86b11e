// The lines that tell which endgame tablebases were found.
#pragma once

// flags holds a 2-bit field per table size, bits 0-1 for 3 pieces up to
// bits 4-5 for 5 pieces: 0 none, 1 some, 2 or 3 all. One line per size;
// the "egtbpath" command ends its lines with a full stop, start-up does not.
void print_tablebase_availability(unsigned flags, bool full_stop);
