// The tuners' data files: one quiet position a line,
//   FEN|moves from it to the quiet leaf|result for White[|strong engine's score for White]
// as tune-extract-positions and label_with_stockfish.py write them.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "game.h"

struct tuning_line_t {
  board_t root;          // the position of the game
  board_t leaf;          // the quiet end of its quiescence line
  uint8_t side_to_move;  // of the leaf
  float result;          // for White
  bool has_reference;
  int reference;  // the strong engine's score for White, if the line has one
};

// Every readable line of the files, set up on the given game record; false,
// with a message on the standard error, when a file cannot be read.
bool read_tuning_lines(gamestate_t *game, const std::vector<std::string> &files, std::vector<tuning_line_t> *out);

// The expected result for White of a score for White, on the scale k.
inline double sigmoid(double k, double score) { return 1.0 / (1.0 + std::pow(10.0, -k * score / 400.0)); }

// The scale that turns the strong engine's scores into expected results
// best, fitted to the game results of the positions that have one.
template <typename Position>
double fit_reference_scale(const std::vector<Position> &positions)
{
  auto error = [&](double k) {
    double sum = 0;
    size_t n = 0;
    for (const Position &p : positions) {
      if (!p.has_reference) continue;
      const double d = p.result - sigmoid(k, p.reference);
      sum += d * d;
      n++;
    }
    return n ? sum / double(n) : 0;
  };
  // Golden-section search.
  double a = 0.05, b = 4.0;
  const double r = (std::sqrt(5.0) - 1) / 2;
  while (b - a > 0.0005) {
    const double c = b - r * (b - a), d = a + r * (b - a);
    if (error(c) < error(d)) b = d;
    else a = c;
  }
  return (a + b) / 2;
}
