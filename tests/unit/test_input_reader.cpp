// The reader of standard input: whole lines, in order, without their line
// ends, cut at the length limit, and the end of input only after the last
// line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "misc/input_reader.h"
#include "misc/keypressed.h"
#include "piped_input.h"

namespace {

struct InputReader : testing::Test {
  static void SetUpTestSuite() { saved_stdin = save_standard_input(); }
  static void TearDownTestSuite() { restore_standard_input(saved_stdin); }
  void SetUp() override
  {
    writer = pipe_standard_input();
    ASSERT_GE(writer, 0);
  }
  void TearDown() override { end_input(); }

  void feed(const std::string &text) { ASSERT_TRUE(write_standard_input(writer, text.c_str())); }
  void end_input()
  {
    if (writer >= 0) close(writer);
    writer = -1;
  }
  // The next line, or "<end>" at the end of input; "<cut>" marks a line that
  // was longer than the limit.
  std::string next()
  {
    bool cut;
    if (!take_queued_line(line, sizeof line, &cut)) return "<end>";
    return std::string(line) + (cut ? "<cut>" : "");
  }

  static inline int saved_stdin = -1;
  static inline char line[MAX_INPUT_LINE + 1];
  int writer = -1;
};

}  // namespace

TEST_F(InputReader, LinesComeWholeInOrderWithoutTheirLineEnds)
{
  feed("xboard\r\nuci\n\r\n\nquit\r\n");
  for (const char *expected : {"xboard", "uci", "", "", "quit"}) EXPECT_EQ(next(), expected);
  EXPECT_FALSE(input_line_waiting());
  // A line written in pieces waits only once it is complete.
  feed("pi");
  EXPECT_FALSE(input_line_waiting());
  feed("ng 1\n");
  EXPECT_TRUE(input_line_waiting());
  EXPECT_EQ(next(), "ping 1");
}

TEST_F(InputReader, AnOverlongLineIsOneLineCutToTheLimit)
{
  // Without the cut, the end of the line would come as a line of its own.
  const std::string ping = "ping " + std::string(MAX_INPUT_LINE - 5, 'y');
  feed(ping + "e2e4\nfen\n");
  EXPECT_EQ(next(), ping + "<cut>");
  EXPECT_EQ(next(), "fen");
  // At the limit exactly, with or without a carriage return, nothing is cut.
  const std::string full(MAX_INPUT_LINE, 'x');
  feed(full + "\n" + full + "\r\n" + full + "y\r\n");
  EXPECT_EQ(next(), full);
  EXPECT_EQ(next(), full);
  EXPECT_EQ(next(), full + "<cut>");
  EXPECT_FALSE(input_line_waiting());
}

TEST_F(InputReader, TheEndComesAfterTheLastLine)
{
  feed("e2e4\nlast line");
  EXPECT_FALSE(input_at_end());
  end_input();
  EXPECT_EQ(next(), "e2e4");
  EXPECT_TRUE(wait_for_input_line()) << "a last line without its line end is a line";
  EXPECT_FALSE(input_at_end());
  EXPECT_EQ(next(), "last line");
  EXPECT_TRUE(input_at_end());
  EXPECT_FALSE(input_line_waiting());
  EXPECT_TRUE(keyboard_input_waiting()) << "the end of input is there to be met";
  EXPECT_FALSE(wait_for_input_line());
  EXPECT_EQ(next(), "<end>");
}

TEST_F(InputReader, PeekingLeavesTheLine)
{
  char peeked[16];
  EXPECT_FALSE(peek_queued_line(peeked, sizeof peeked));
  feed("force\nnew\n");
  ASSERT_TRUE(peek_queued_line(peeked, sizeof peeked));
  EXPECT_STREQ(peeked, "force");
  EXPECT_EQ(next(), "force");
  EXPECT_EQ(next(), "new");
}

TEST_F(InputReader, APausedReaderLeavesStandardInputAlone)
{
  // What a shell command run from the console reads is its own.
  pause_input_reader();
  ASSERT_EQ(write(writer, "ls\n", 3), 3);
  char text[8] = {};
  EXPECT_EQ(read(STDIN_FILENO, text, sizeof text - 1), 3);
  EXPECT_STREQ(text, "ls\n");
  resume_input_reader();
  feed("fen\n");
  EXPECT_EQ(next(), "fen");
}
