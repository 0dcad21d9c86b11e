// Standard input replaced by a pipe that a test writes to, the way an
// interface sends its lines to the engine. The engine's reader thread reads
// the pipe; a test's lines count as sent once the reader has queued them.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "misc/input_reader.h"

// Keeps the real standard input aside.
inline int save_standard_input()
{
  stop_input_reader();
  return dup(STDIN_FILENO);
}

inline void restore_standard_input(int saved)
{
  stop_input_reader();
  dup2(saved, STDIN_FILENO);
  close(saved);
}

// A fresh pipe as standard input, with a reader of its own; returns its
// writing end, or -1.
inline int pipe_standard_input()
{
  stop_input_reader();
  int fds[2];
  if (pipe(fds) != 0) return -1;
  dup2(fds[0], STDIN_FILENO);
  close(fds[0]);
  start_input_reader();
  return fds[1];
}

// Writes the text to the pipe and waits (a few seconds at most) until the
// reader has queued every line of it. False when the write fails.
inline bool write_standard_input(int writer, const char *text)
{
  const size_t length = std::strlen(text);
  const size_t expected = input_lines_received() + static_cast<size_t>(std::count(text, text + length, '\n'));
  if (write(writer, text, length) != static_cast<ssize_t>(length)) return false;
  for (int n = 0; n < 5000 && input_lines_received() < expected; n++)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}
