// Turning the numbers of the time, depth, node and memory commands into
// engine settings. Pure functions, so the arithmetic can be checked alone;
// each reads its numbers safely (line_text.h) and never wraps.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest clock and the largest increment the engine takes, in
// milliseconds: the time planning multiplies a clock by 4 and an increment
// by 31 in ints, which these keep far from overflowing.
inline constexpr int MAX_CLOCK_MSEC = 100 * 3600 * 1000;
inline constexpr int MAX_INCREMENT_MSEC = 3600 * 1000;

// A time from outside, in milliseconds, held between 0 and those limits
// (a clock that has run below zero counts as empty).
int clamp_clock_msec(double msec);
int clamp_increment_msec(double msec);

// A time control as "level" gives it.
struct level_t {
  int moves;           // moves per period; 0 when the whole game is one period
  int time_msec;       // on each clock at the start
  int increment_msec;  // added per move
};

// "level MOVES MINUTES INC" or "level MOVES MIN:SEC INC", from the text after
// "level ". A left-out increment counts as 0. False, with the level
// untouched, for a field that is no number, a negative one, or a control
// that gives no time at all. Without an increment 100 ms of a base above
// 100 ms are held back as a reserve.
bool read_level(const char *text, level_t *level);

// "time CSEC": the engine's clock in milliseconds, less a 100 ms reserve
// above 100 ms; false when the text holds no number.
bool read_clock_time(const char *text, int *msec);

// "st SECONDS": milliseconds per move; false when the text holds no number
// of seconds above 0.
bool read_time_per_move(const char *text, int *msec);

// The node limit that a node rate gives a fixed time per move.
size_t node_limit_for_rate(int nps, int time_per_move);

// Transposition-table entries (16 bytes each) for a memory budget in
// megabytes, 5 MB of which go to the other tables when it is above 10 MB.
size_t hash_entries_for_megabytes(uint64_t megabytes);

// Moves left to the time control when the engine takes over the side to
// move: the moves per period less those its side has already made in the
// current period. moves_played counts half-moves; my_colour is a player value.
int moves_to_go_for(int movestotc, size_t moves_played, uint8_t my_colour);
