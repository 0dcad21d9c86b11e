// The arithmetic of the time, depth, node and memory commands, and the
// number readers under them.
#include <gtest/gtest.h>

#include <climits>

#include "interface/command_arithmetic.h"
#include "interface/line_text.h"
#include "pieces.h"

// Tests the conversions that turn command arguments into milliseconds, nodes, table entries and
// move counts, and the text helpers beneath them. The functions are called directly, with no loop
// state and no game. The number readers return whether they accepted the text and deliver the
// value through a pointer, so the tests look at both the answer and the variable. Accepted values
// too large for their range are expected at a limit, not wrapped.
TEST(InterfaceArithmetic, LevelGivesClockMovesAndIncrement)
{
  // The reserve is 100 ms: "40 5 0" is 5 * 60000 = 300000, less 100. The zeros in refused rows are
  // placeholders and are not compared.
  struct {
    const char *text;
    bool read;
    int moves, time_msec, increment_msec;
  } cases[] = {
      {"40 5 0", true, 40, 299900, 0},       // 5 minutes less the reserve
      {"0 2 12", true, 0, 120000, 12000},    // no reserve with an increment
      {"40 0:30 0", true, 40, 29900, 0},     // minutes:seconds
      {"40 1:30 2.5", true, 40, 90000, 2500},
      {"0 0.05 0", true, 0, 3000 - 100, 0},  // fractions of a minute
      {"1 0:00.1 0", true, 1, 100, 0},       // 100 ms keep no reserve
      {"40 5", true, 40, 299900, 0},         // a missing increment counts as 0
      {"0 0 5", true, 0, 0, 5000},           // an increment alone
      {"40 25+5 0", true, 40, 1499900, 0},   // the text after the time in its field is not read
      {"40 0:30x 2", true, 40, 30000, 2000},
      {"40 99999999999 0", true, 40, MAX_CLOCK_MSEC - 100, 0},  // held at the longest clock, no wrap
      {"0 1 99999999999", true, 0, 60000, MAX_INCREMENT_MSEC},
      // Refused, the setting left as it was.
      {"", false, 0, 0, 0},
      {"nonsense", false, 0, 0, 0},
      {"x y z", false, 0, 0, 0},
      {"40", false, 0, 0, 0},
      {"40 5 x", false, 0, 0, 0},
      {"40 0: 0", false, 0, 0, 0},
      {"-2147483648 1 0", false, 0, 0, 0},
      {"0 -5 -3", false, 0, 0, 0},
      {"0 5 -3", false, 0, 0, 0},
      {"40 0 0", false, 0, 0, 0},  // no time at all
  };
  for (const auto &c : cases) {
    // No accepted row expects -1, so a moves field still at -1 after a refusal shows that the
    // reader did not write it.
    level_t level = {-1, -1, -1};
    EXPECT_EQ(read_level(c.text, &level), c.read) << c.text;
    if (!c.read) {
      EXPECT_EQ(level.moves, -1) << c.text;
      continue;
    }
    EXPECT_EQ(level.moves, c.moves) << c.text;
    EXPECT_EQ(level.time_msec, c.time_msec) << c.text;
    EXPECT_EQ(level.increment_msec, c.increment_msec) << c.text;
  }
}

TEST(InterfaceArithmetic, TimeIsCentisecondsLessAReserve)
{
  // Hundredths of a second become milliseconds times ten, and the reserve of 100 comes off only
  // above 100 ms: "10" stays 100, while "11" is 110 - 100 = 10. A negative clock is accepted as 0,
  // unlike a negative time in a level command.
  struct {
    const char *text;
    bool read;
    int msec;
  } cases[] = {
      {"30000", true, 299900}, {"5", true, 50}, {"10", true, 100}, {"11", true, 10},
      {"1e12", true, MAX_CLOCK_MSEC - 100}, {"-300", true, 0}, {"", false, 0}, {"nan", false, 0},
  };
  for (const auto &c : cases) {
    int msec = 0;
    EXPECT_EQ(read_clock_time(c.text, &msec), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(msec, c.msec) << c.text;
    }
  }
}

TEST(InterfaceArithmetic, TimePerMoveInSeconds)
{
  // No reserve is taken here. "0.0001" is a tenth of a millisecond and is raised to 1, so that a
  // positive time never becomes zero.
  struct {
    const char *text;
    bool read;
    int msec;
  } cases[] = {
      {"2.5", true, 2500}, {"5", true, 5000}, {"1e20", true, MAX_CLOCK_MSEC}, {"0.0001", true, 1},
      {"abc", false, 0},   {"", false, 0},    {"-5", false, 0},              {"0", false, 0},
  };
  for (const auto &c : cases) {
    int msec = -1;
    EXPECT_EQ(read_time_per_move(c.text, &msec), c.read) << c.text;
    // A refused text must leave the variable at its starting -1.
    EXPECT_EQ(msec, c.read ? c.msec : -1) << c.text;
  }
}

TEST(InterfaceArithmetic, NodeLimitFromNodeRate)
{
  // Nodes per second times milliseconds over 1000: 100000 * 5000 / 1000.
  EXPECT_EQ(node_limit_for_rate(100000, 5000), 500000u);
  // The product has to be formed in 64 bits before the division, since it is far beyond the range
  // of int.
  EXPECT_EQ(node_limit_for_rate(INT_MAX, INT_MAX), size_t(uint64_t(INT_MAX) * INT_MAX / 1000));
  EXPECT_EQ(node_limit_for_rate(0, 5000), 0u);
  EXPECT_EQ(node_limit_for_rate(100000, 0), 0u);
  // A negative rate must end at 0 and not turn into a huge unsigned limit.
  EXPECT_EQ(node_limit_for_rate(-5, 5000), 0u);
}

TEST(InterfaceArithmetic, MemoryInMegabytesGivesTableEntries)
{
  // An entry counts as 16 bytes, and at 64 MB a further 5 MB (5242880 bytes) is set aside first.
  // At 8 MB nothing is set aside: 8388608 / 16 = 524288.
  EXPECT_EQ(hash_entries_for_megabytes(64), (67108864u - 5242880u) / 16);  // 3866624
  EXPECT_EQ(hash_entries_for_megabytes(8), 524288u);
  EXPECT_EQ(hash_entries_for_megabytes(10), 655360u);  // 10 MB exactly keeps everything
  EXPECT_EQ(hash_entries_for_megabytes(0), 0u);
  // Budgets that wrap 32-bit arithmetic stay monotonic.
  EXPECT_EQ(hash_entries_for_megabytes(4096), (uint64_t(4096) * 1048576 - 5242880) / 16);
  // Beyond the largest Hash the UCI option offers, a request gets that much.
  EXPECT_EQ(hash_entries_for_megabytes(8192), hash_entries_for_megabytes(4096));
  // Multiplying this request by 1048576 would wrap, so it must be held at the limit before it is
  // turned into bytes.
  EXPECT_EQ(hash_entries_for_megabytes(UINT64_MAX), hash_entries_for_megabytes(4096));
}

TEST(InterfaceArithmetic, MovesToGoCountsTheEngineSidesMoves)
{
  EXPECT_EQ(moves_to_go_for(40, 0, WHITE), 40);
  // The second argument counts the moves of both sides. After 79 of them White has made 40 and
  // Black 39, so Black has one left.
  EXPECT_EQ(moves_to_go_for(40, 79, BLACK), 1);
  EXPECT_EQ(moves_to_go_for(40, 1, BLACK), 40);
  // An odd count with White to move: the game began with Black to move.
  EXPECT_EQ(moves_to_go_for(40, 1, WHITE), 39);
  // White has made 40 of 80 moves, which completes the period, so the count starts again at 40 and
  // not at 0.
  EXPECT_EQ(moves_to_go_for(40, 80, WHITE), 40);
  EXPECT_EQ(moves_to_go_for(40, 81, BLACK), 40);
  EXPECT_EQ(moves_to_go_for(0, 17, WHITE), 0);
}

TEST(InterfaceLineText, ChompAndTrim)
{
  // The text from the line end on is cut by chomp, and trim drops only leading blanks, so the
  // blank after e2e4 survives.
  char a[] = "  \t e2e4 \nrest";
  EXPECT_STREQ(trim(chomp(a)), "e2e4 ");
  char b[] = "\r\v\f";
  EXPECT_STREQ(trim(b), "");
  char c[] = "quit";
  EXPECT_STREQ(trim(chomp(c)), "quit");
  char d[] = "xboard\r\n";
  EXPECT_STREQ(chomp(d), "xboard");
  char e[] = " book a b \t ";
  EXPECT_STREQ(cut_trailing_blanks(e), " book a b");
  char f[] = " \t";
  EXPECT_STREQ(cut_trailing_blanks(f), "");
}

TEST(InterfaceLineText, FirstWord)
{
  EXPECT_TRUE(line_begins_with_word("go", "go"));
  EXPECT_TRUE(line_begins_with_word("go depth 5", "go"));
  EXPECT_TRUE(line_begins_with_word("ping\t7", "ping"));
  // The word must be followed by a blank, a tab or the end of the text. Leading blanks are not
  // skipped, so a line has to be trimmed before it is matched.
  EXPECT_FALSE(line_begins_with_word("gone", "go"));
  EXPECT_FALSE(line_begins_with_word(" go", "go"));
  EXPECT_FALSE(line_begins_with_word("g", "go"));
}

TEST(InterfaceLineText, ArgumentText)
{
  EXPECT_STREQ(argument_text("memory 64", "memory"), "64");
  // A missing argument is an empty string, not a null pointer.
  EXPECT_STREQ(argument_text("memory", "memory"), "");
  EXPECT_STREQ(argument_text("memory ", "memory"), "");
  // Positions count from 1: the fifth character of "test foo" is the blank. A position past the
  // end gives an empty string.
  EXPECT_STREQ(text_from_character("test foo", 5), " foo");
  EXPECT_STREQ(text_from_character("ping", 6), "");
}

TEST(InterfaceLineText, NumbersHoldAtTheirLimits)
{
  int n = 0;
  EXPECT_TRUE(read_int(" 42", &n));
  EXPECT_EQ(n, 42);
  EXPECT_TRUE(read_int("99999999999999999999", &n));
  EXPECT_EQ(n, INT_MAX);
  EXPECT_TRUE(read_int("-99999999999999999999", &n));
  EXPECT_EQ(n, INT_MIN);
  EXPECT_FALSE(read_int("x1", &n));
  EXPECT_FALSE(read_int("-", &n));

  uint64_t u = 0;
  EXPECT_TRUE(read_unsigned("123456789012", &u));
  EXPECT_EQ(u, 123456789012u);
  EXPECT_TRUE(read_unsigned("999999999999999999999999", &u));
  EXPECT_EQ(u, UINT64_MAX);
  // The standard strtoull accepts a minus sign and negates the result as unsigned, so the sign
  // needs a check of its own.
  EXPECT_FALSE(read_unsigned("-5", &u));  // no wrap to a huge number

  double d = 0;
  EXPECT_TRUE(read_decimal("2.5x", &d));
  EXPECT_EQ(d, 2.5);
  // Infinity is refused, whether written out or reached by overflow as in 1e999, whereas the
  // integer readers accept an overlong number and hold it at the limit.
  EXPECT_FALSE(read_decimal("inf", &d));
  EXPECT_FALSE(read_decimal("1e999", &d));
  // Converting a double outside the range of int is undefined in C++, so the value must be held at
  // the limit before the cast.
  EXPECT_EQ(truncate_to_int(1e300), INT_MAX);
  EXPECT_EQ(truncate_to_int(-2.9), -2);
}
