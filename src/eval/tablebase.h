// Where the endgame tables are read from, and which of them were found.
#pragma once

#include <string>
#include <vector>

// Replaces the directories the tables are read from, separated by ':'. An
// empty path, or "<empty>", reads none.
void set_tablebase_path(const char *path);

// The directories of the path in use that could be read.
const std::vector<std::string> &tablebase_directories();
// Those that could not be read (missing, not a directory, or no
// permission): they are left out.
const std::vector<std::string> &unreadable_tablebase_directories();

// Two bits per number of men, from 3 men in bits 0-1 to 7 men in bits 8-9:
// 0 none of the tables of that size found, 1 some, 2 all.
inline constexpr int SMALLEST_TABLEBASE = 3;
inline constexpr int LARGEST_TABLEBASE = 7;
inline unsigned tablebase_field(unsigned flags, int men) { return (flags >> (2 * (men - SMALLEST_TABLEBASE))) & 3; }
