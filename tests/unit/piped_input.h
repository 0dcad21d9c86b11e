// Standard input replaced by a pipe that a test writes to, the way an
// interface sends its lines to the engine.
#pragma once

#include <unistd.h>

#include <cstdio>

// Keeps the real standard input aside. The stream is made unbuffered, so
// that whatever it has not read is still in the pipe for the engine's
// zero-timeout poll to see.
inline int save_standard_input()
{
  const int saved = dup(STDIN_FILENO);
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  return saved;
}

inline void restore_standard_input(int saved)
{
  dup2(saved, STDIN_FILENO);
  close(saved);
  std::clearerr(stdin);
}

// A fresh pipe as standard input; returns its writing end, or -1.
inline int pipe_standard_input()
{
  int fds[2];
  if (pipe(fds) != 0) return -1;
  dup2(fds[0], STDIN_FILENO);
  close(fds[0]);
  std::clearerr(stdin);
  return fds[1];
}
