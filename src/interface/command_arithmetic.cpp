#include "interface/command_arithmetic.h"

#include <algorithm>
#include <cstring>

#include "interface/line_text.h"
#include "pieces.h"

namespace {

// The time held back so that the engine never plays on its last tenth of a second.
constexpr int CLOCK_RESERVE_MSEC = 100;

// The largest table budget, in megabytes: the most the UCI Hash option
// offers. A larger request gets this much rather than an allocation the
// machine cannot give (or a byte count that wraps).
constexpr uint64_t MAX_MEGABYTES = 4096;

}  // namespace

int clamp_clock_msec(double msec)
{
  if (!(msec > 0)) return 0;  // a clock run below zero, or no number at all
  return msec >= MAX_CLOCK_MSEC ? MAX_CLOCK_MSEC : static_cast<int>(msec);
}

int clamp_increment_msec(double msec)
{
  if (!(msec > 0)) return 0;
  return msec >= MAX_INCREMENT_MSEC ? MAX_INCREMENT_MSEC : static_cast<int>(msec);
}

bool read_level(const char *text, level_t *result)
{
  level_t level = {0, 0, 0};
  double minutes = 0, seconds = 0, increment = 0;
  const char *p = text;
  if (!read_int(p, &level.moves, &p) || level.moves < 0) return false;
  if (!read_decimal(p, &minutes, &p) || minutes < 0) return false;
  // The seconds follow the colon at once, as in 0:30.
  if (*p == ':' && (!read_decimal(p + 1, &seconds, &p) || seconds < 0)) return false;
  // What follows the time in its field (as in 25+5, a later control
  // announced) is not read.
  while (*p && *p != ' ' && *p != '\t') p++;
  // The increment may be left out; a field that is there must be a number.
  if (*skip_blanks(p) && (!read_decimal(p, &increment, &p) || increment < 0)) return false;
  int base = clamp_clock_msec((60 * minutes + seconds) * 1000);
  level.increment_msec = clamp_increment_msec(1000 * increment);
  // A control that gives no time at all would have the engine move unsearched.
  if (base == 0 && level.increment_msec == 0) return false;
  if (level.increment_msec == 0 && base > CLOCK_RESERVE_MSEC) base -= CLOCK_RESERVE_MSEC;
  level.time_msec = base;
  *result = level;
  return true;
}

bool read_clock_time(const char *text, int *msec)
{
  double centiseconds;
  if (!read_decimal(text, &centiseconds)) return false;
  int t = clamp_clock_msec(10 * centiseconds);
  if (t > CLOCK_RESERVE_MSEC) t -= CLOCK_RESERVE_MSEC;
  *msec = t;
  return true;
}

bool read_time_per_move(const char *text, int *msec)
{
  double seconds;
  if (!read_decimal(text, &seconds) || !(seconds > 0)) return false;
  // At least a millisecond, so that a tiny time still asks for a search.
  *msec = std::max(1, clamp_clock_msec(1000 * seconds));
  return true;
}

size_t node_limit_for_rate(int nps, int time_per_move)
{
  if (nps <= 0 || time_per_move <= 0) return 0;
  return static_cast<size_t>(static_cast<uint64_t>(nps) * static_cast<uint64_t>(time_per_move) / 1000);
}

size_t hash_entries_for_megabytes(uint64_t megabytes)
{
  if (megabytes > MAX_MEGABYTES) megabytes = MAX_MEGABYTES;
  uint64_t bytes = megabytes * 1048576;
  if (bytes > 10485760) bytes -= 5242880;
  return static_cast<size_t>(bytes / 16);
}

int moves_to_go_for(int movestotc, size_t moves_played, uint8_t my_colour)
{
  if (movestotc == 0) return 0;
  // Moves the engine's side has made so far.
  long made = static_cast<long>(moves_played / 2);
  if (my_colour == WHITE && (moves_played & 1)) made++;
  return static_cast<int>(movestotc - made % movestotc);
}
