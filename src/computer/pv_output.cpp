#include "computer/pv_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>

#include "eval/syzygy.h"
#include "hash/hashtable.h"
#include "rules/move_text.h"
#include "square.h"
#include "timer/timer.h"

namespace {

const char *const promotion_letters[6] = {"", "n", "b", "r", "q", ""};

constexpr int CURRMOVE_AFTER_MSEC = 1000;

// One line of output, built piece by piece and sent to a channel whole.
struct line_t {
  char text[4096];
  size_t length = 0;

  void add(const char *format, ...) __attribute__((format(printf, 2, 3)))
  {
    if (length >= sizeof text - 1) return;
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(text + length, sizeof text - length, format, ap);
    va_end(ap);
    if (n > 0) length = std::min(length + static_cast<size_t>(n), sizeof text - 1);
  }
  void send(output_function_t channel) const { channel("%s", text); }
};

// XBoard's convention for mate scores: 100000 + N for a mate in N moves,
// -100000 - N when mated in N. The search scores a mate by its distance
// from the position after the root move, so the mating move itself is one
// ply further away.
int xboard_score(int score)
{
  if (score > MATE_BOUND) return 100000 + (MATE_SCORE - score + 2) / 2;
  if (score < -MATE_BOUND) return -100000 - (MATE_SCORE + score + 2) / 2;
  return score;
}

void add_coordinates(line_t &line, move_t move)
{
  line.add("%s%s%s", square_str[get_move_origin(move)], square_str[get_move_destination(move)],
           promotion_letters[is_promotion_move(move)]);
}

// "cp 25", or for a mate "mate 3" (the side to move mates in three moves)
// and "mate -2" (it is mated in two). A root score of 16001 - k is a mate k
// half-moves after the root position, the root move being the first.
void add_uci_score(line_t &line, int score)
{
  if (!mate_score(score)) {
    line.add("score cp %d ", score);
    return;
  }
  const int moves = (MATE_SCORE + 1 - std::abs(score) + 1) / 2;
  line.add("score mate %d ", score > 0 ? moves : -moves);
}

// With endgame tables in use, the positions found in them.
void add_tablebase_hits(line_t &line)
{
  if (largest_tablebase() > 0) line.add("tbhits %llu ", static_cast<unsigned long long>(tablebase_hits()));
}

void add_uci_statistics(line_t &line, const gamestate_t *game)
{
  line.add("nodes %llu time %d hashfull %d seldepth %d ", static_cast<unsigned long long>(game->moves_searched),
           peek_timer(game), table_fill(game->transposition_table), game->seldepth);
  add_tablebase_hits(line);
}

}  // namespace

int table_fill(const hash_table_t *table)
{
  if (!table || table->number_of_elements == 0) return 0;
  uint64_t fill = static_cast<uint64_t>(table->write_count.load(std::memory_order_relaxed)) * 1000 /
                  table->number_of_elements;
  return fill > 1000 ? 1000 : static_cast<int>(fill);
}

void print_book_choice(const gamestate_t *game, const book_candidate_t *candidates, int num_candidates,
                       const movelist_t *root_moves, uint64_t centiseconds)
{
  if (!game->xboard_output) return;
  long total = 0;
  for (int n = 0; n < num_candidates; n++) total += candidates[n].weight;
  line_t line;
  line.add("% 3d % 4d %5llu %9d (", 0, 0, static_cast<unsigned long long>(centiseconds), 0);
  for (int n = 0; n < num_candidates; n++) {
    char san[16];
    short_move_string(candidates[n].move, root_moves, san);
    double share = total ? 100.0 * candidates[n].weight / total : 0.0;
    line.add("%s%s %.2f%%", n ? ", " : "", san, share);
  }
  line.add(")\n");
  line.send(game->xboard_output);
}

void print_xboard_first_line(const gamestate_t *game, move_t move, int score, const movelist_t *root_moves,
                             uint64_t centiseconds)
{
  if (!game->xboard_output) return;
  const bool black = game->side_to_move == BLACK;
  char san[16];
  short_move_string(move, root_moves, san);
  line_t line;
  line.add("% 3d % 4d %5llu %9llu ", 1, xboard_score(score), static_cast<unsigned long long>(centiseconds),
           static_cast<unsigned long long>(game->moves_searched));
  line.add("   %zu. ", full_move_number(game));
  if (black) line.add("... ");
  line.add("%-5s", san);
  line.add("\n");
  line.send(game->xboard_output);
}

void print_xboard_iteration(const gamestate_t *game, int iteration, int score, uint64_t centiseconds)
{
  if (!game->xboard_output) return;
  line_t line;
  line.add("% 3d % 4d %5llu %9llu ", iteration, xboard_score(score), static_cast<unsigned long long>(centiseconds),
           static_cast<unsigned long long>(game->moves_searched));
  // Black's moves share the number of the White move before them.
  const size_t number = full_move_number(game);
  int f = 0;
  if (game->side_to_move == BLACK) {
    line.add("   %zu. ... ", number);
    f = 1;
  }
  for (int i = 0; i < game->length_of_variation[0]; i++) {
    if ((i + f) % 2 == 0) line.add("%zu. ", number + (i + f) / 2);
    char san[16];
    line.add("%s ", short_move_string(game->principle_variation[i][0], nullptr, san));
  }
  line.add("\n");
  line.send(game->xboard_output);
}

void print_uci_first_line(const gamestate_t *game, move_t move, int score)
{
  if (!game->uci_output) return;
  line_t line;
  line.add("info depth 1 ");
  add_uci_score(line, score);
  line.add("nodes %llu time %u hashfull %d seldepth %d ", static_cast<unsigned long long>(game->moves_searched),
           static_cast<unsigned>(peek_timer(game)), table_fill(game->transposition_table), game->seldepth);
  add_tablebase_hits(line);
  line.add("pv ");
  add_coordinates(line, move);
  line.add(" \n");
  line.send(game->uci_output);
}

void print_uci_currmove(const gamestate_t *game, move_t move)
{
  // In the first second an interface could not show the moves as fast as
  // they pass.
  if (!game->uci_output || peek_timer(game) < CURRMOVE_AFTER_MSEC) return;
  line_t line;
  line.add("info currmove ");
  add_coordinates(line, move);
  line.add("\n");
  line.send(game->uci_output);
}

void print_uci_no_move(const gamestate_t *game, bool mated)
{
  if (!game->uci_output) return;
  game->uci_output("info depth 0 score %s 0\n", mated ? "mate" : "cp");
}

void print_uci_nps(const gamestate_t *game, uint64_t microseconds)
{
  if (!game->uci_output) return;
  // The rate divides by the time less one microsecond; never by zero.
  const long long span = microseconds > 1 ? static_cast<long long>(microseconds - 1) : 1;
  const long long nodes = static_cast<long long>(game->moves_searched);
  game->uci_output("info nps %lld\n", nodes * 1000000 / span);
}

void print_uci_totals(const gamestate_t *game, uint64_t microseconds)
{
  if (!game->uci_output) return;
  const long long span = microseconds > 1 ? static_cast<long long>(microseconds - 1) : 1;
  const long long nodes = static_cast<long long>(game->moves_searched);
  game->uci_output("info nodes %lld time %d nps %lld\n", nodes, peek_timer(game), nodes * 1000000 / span);
}

void print_uci_iteration(const gamestate_t *game, int iteration, int score, uint64_t microseconds)
{
  if (!game->uci_output) return;
  print_uci_nps(game, microseconds);
  line_t line;
  line.add("info depth %d ", iteration);
  add_uci_score(line, score);
  add_uci_statistics(line, game);
  line.add("pv ");
  for (int i = 0; i < game->length_of_variation[0]; i++) {
    add_coordinates(line, game->principle_variation[i][0]);
    line.add(" ");
  }
  line.add("\n");
  line.send(game->uci_output);
}

void print_uci_line(const gamestate_t *game, int iteration, int number, int score, const move_t *moves, int length)
{
  if (!game->uci_output) return;
  line_t line;
  line.add("info depth %d multipv %d ", iteration, number);
  add_uci_score(line, score);
  add_uci_statistics(line, game);
  line.add("pv ");
  for (int i = 0; i < length; i++) {
    add_coordinates(line, moves[i]);
    line.add(" ");
  }
  line.add("\n");
  line.send(game->uci_output);
}
