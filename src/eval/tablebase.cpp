// This build has no endgame tablebases: the entry points report none.
#include "evaluate.h"

int initialise_tablebase(const char *, int, int) { return 0; }
void add_tablebase_path(const char *) {}
unsigned tablebase_flags() { return 0; }
