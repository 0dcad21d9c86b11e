/*
 * Computes the log-product reductions once, during static initialisation, so a lookup needs no
 * floating-point work.
 */
#include "search/late_move_reduction.h"

#include <array>
#include <cmath>

namespace {

constexpr int TABLE_SIZE = 64;
// The larger, the gentler the growth.
constexpr double REDUCTION_DIVISOR = 3.0;

using reduction_table_t = std::array<std::array<int8_t, TABLE_SIZE>, TABLE_SIZE>;

reduction_table_t build_reduction_table()
{
  reduction_table_t table{};
  // Starts at 1 because log(0) is minus infinity; d = m = 8 gives 4.32 / 3, truncated to 1.
  for (int d = 1; d < TABLE_SIZE; d++)
    for (int m = 1; m < TABLE_SIZE; m++)
      table[d][m] = static_cast<int8_t>(std::log(d) * std::log(m) / REDUCTION_DIVISOR);
  return table;
}

const reduction_table_t reduction_table = build_reduction_table();

}  // namespace

int late_move_reduction_plies(int depth_plies, int move_number)
{
  // A depth of 0 or less reads row 1, which is all zeros.
  return reduction_table[std::clamp(depth_plies, 1, TABLE_SIZE - 1)][std::clamp(move_number, 1, TABLE_SIZE - 1)];
}
