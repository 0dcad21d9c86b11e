// Perft, the move-generator self-tests, the benchmark, the parallel-search
// test and the move lists.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "computer/computer.h"
#include "import/fen.h"
#include "interface/benchmark.h"
#include "interface/commands.h"
#include "interface/input_handlers.h"
#include "interface/line_text.h"
#include "interface/movegen_test.h"
#include "interface/tell_user.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "rules/perft.h"
#include "smp/smp.h"
#include "timer/timer.h"

namespace {

// Every kind of check: by knight, bishop, rook, queen, pawn, discovered.
const char *const checkmovegen_position = "1B5N/8/3P4/R1N1k3/1Q6/4K3/3P4/4R3 w - - 0 1";

// A sharp middlegame with both sides' kings exposed. The placement ends in
// "/", which the FEN reader tolerates.
const char *const smp_position = "r2qkbnr/ppp2p1p/2n5/3P4/2BP1pb1/2N2p2/PPPQ2PP/R1B2RK1/ b - - 2 9";

// The shape shared by perft and legal_perft, so that run_perft can serve both commands.
typedef uint64_t (*perft_function_t)(gamestate_t *game, int depth, int root);

// "perft [depth [print depth]]": one line per depth, each timing that depth alone.
void run_perft(loop_state_t *loop, const char *line, const char *keyword, perft_function_t count)
{
  gamestate_t *game = loop->game;
  const char *p = argument_text(line, keyword);
  int depth = 6, print_depth = 0;
  // A word that is not a number is refused rather than counted to the default depth.
  if (*skip_blanks(p) && (!read_int(p, &depth, &p) || (*skip_blanks(p) && !read_int(p, &print_depth)))) {
    report_command_error(loop, "bad depth", line);
    return;
  }

  // Every ply of the count stands on its own board of the game history.
  int room = static_cast<int>(GAME_HISTORY - 1 - game->moves_played);
  if (depth > room) {
    std::printf("Perft depth %d does not fit the game history: at most %d plies are left\n", depth, room);
    return;
  }

  // A line typed meanwhile stops the count; the command loop reads it.
  bool (*const saved_keyboard)(gamestate_t *) = game->check_keyboard;
  game->check_keyboard = interrupt_on_line;
  abort_search = false;
  uint64_t t = get_timer();
  for (int n = 1; n <= depth; n++) {
    uint64_t nodes = count(game, n, print_depth);
    uint64_t u = get_timer();
    if (u == t) u = t + 1;
    if (abort_search) {
      std::printf("*** Aborted at depth %d\n", n);
      break;
    }
    std::printf("%2d %10lld %5.2f %12.2fnps\n", n, static_cast<long long>(nodes), (u - t) / 1000000.0,
                nodes * 1000000.0 / (u - t));
    t = u;
  }
  game->check_keyboard = saved_keyboard;
}

// A game of its own for a test search: no book, no time control, no
// randomness. A line typed meanwhile stops the search.
gamestate_t *create_test_game(const char *fen)
{
  // Each caller passes this game to end_game once it has read the results.
  gamestate_t *game = create_game();
  start_new_game(game);
  game->random_ok = false;
  game->check_keyboard = interrupt_on_line;
  setup_fen_position(game, fen);
  return game;
}

// What is kept of a test search after its game has ended.
struct timed_search_t {
  uint64_t nodes;
  uint64_t microseconds;
  bool aborted;  // stopped by a line typed meanwhile
};

// One search of the parallel-search test, with the current search threads.
timed_search_t time_test_search(int depth, bool show)
{
  gamestate_t *game = create_test_game(smp_position);
  // The heading names a single core, so show belongs with the run on one thread.
  if (show) {
    print_board(game->board);
    std::printf("Single core analysis:\n");
  }
  // Started after the setup and the printing, so that the search alone is timed.
  uint64_t start = get_timer();
  computer_play(game, depth);
  // Filled before end_game, because the node count lives in the game.
  timed_search_t result = {game->moves_searched, get_timer() - start, abort_search};
  end_game(game);
  return result;
}

void print_move_list(const movelist_t *list)
{
  std::printf("%d moves\n", list->num_moves);
  print_movelist(list);
}

}  // namespace

void handle_lperft(loop_state_t *loop, const char *line) { run_perft(loop, line, "lperft", legal_perft); }
void handle_perft(loop_state_t *loop, const char *line) { run_perft(loop, line, "perft", perft); }

void handle_test_movegen(loop_state_t *, const char *) { test_movegen(false, interrupt_on_line); }
void handle_test_legal_movegen(loop_state_t *, const char *) { test_movegen(true, interrupt_on_line); }

void handle_test_checkmovegen(loop_state_t *, const char *)
{
  // A separate game keeps the user's running game and its position untouched.
  gamestate_t *game = create_game();
  start_new_game(game);
  setup_fen_position(game, checkmovegen_position);
  print_board(game->board);
  movelist_t list;
  generate_checking_moves(&list, game->board, game->side_to_move, false);
  print_movelist(&list);
  end_game(game);
}

void handle_test_benchmark(loop_state_t *loop, const char *line)
{
  int depth = 10;
  const char *p = skip_blanks(line + std::strlen("test benchmark"));
  if (*p && !read_int(p, &depth)) {
    report_command_error(loop, "bad depth", line);
    return;
  }
  benchmark_result_t run = run_benchmark(depth, interrupt_on_line);
  if (run.aborted) std::printf("\n*** Aborted");
  std::printf("\n");
  std::printf("%" PRIu64 " nodes searched\n", run.nodes);
  std::printf("Elapsed time %" PRIu64 " ms\n", run.microseconds / 1000);
  std::printf("%g nodes / s\n", 1000000.0 * static_cast<double>(run.nodes) / static_cast<double>(run.microseconds));
}

void handle_test_smp(loop_state_t *loop, const char *line)
{
  int cores = loop->ncore / 2, depth = 12;
  const char *p = skip_blanks(line + std::strlen("test smp"));
  // "-" keeps the default thread count; a word that is no number is refused.
  bool readable = true;
  if (*p == '-')
    p++;
  else if (*p)
    readable = read_int(p, &cores, &p);
  p = skip_blanks(p);
  if (readable && *p) readable = read_int(p, &depth);
  if (!readable) {
    report_command_error(loop, "bad thread count or depth", line);
    return;
  }

  int threads = get_number_of_threads();
  init_threads(1);
  timed_search_t single = time_test_search(depth, true);
  if (single.aborted) {
    init_threads(threads);
    std::printf("\n*** Aborted in the single-core search: %" PRIu64 " nodes searched\n", single.nodes);
    return;
  }
  init_threads(cores);
  std::printf("Analysis using %d cores:\n", cores);
  timed_search_t multi = time_test_search(depth, false);
  init_threads(threads);
  if (multi.aborted) {
    std::printf("\n*** Aborted in the multi-core search\n");
    std::printf("Single core:     %-10" PRIu64 " nodes searched\n", single.nodes);
    std::printf("Single core time %" PRIu64 " ms\n", single.microseconds / 1000);
    return;
  }

  std::printf("\n");
  std::printf("Single core:     %-10" PRIu64 " nodes searched\n", single.nodes);
  std::printf("Multi-core:      %-10" PRIu64 " nodes searched\n", multi.nodes);
  std::printf("Single core time %" PRIu64 " ms\n", single.microseconds / 1000);
  std::printf("Multi-core time  %" PRIu64 " ms\n", multi.microseconds / 1000);
  float nodes_ratio = single.nodes ? static_cast<float>(multi.nodes) / static_cast<float>(single.nodes) : 0.0f;
  float speed_up = multi.microseconds ? static_cast<float>(single.microseconds) / static_cast<float>(multi.microseconds) : 0.0f;
  std::printf("Relative node counts (multi/single): %.2f\n", nodes_ratio);
  std::printf("Parallel speed-up (time-to-depth):   %.2f\n", speed_up);
}

void handle_test_unknown(loop_state_t *, const char *line)
{
  std::printf("Unknown test: %s\n", text_from_character(line, 5));
}

void handle_moves(loop_state_t *loop, const char *)
{
  movelist_t list;
  generate_legal_moves(&list, loop->game->board, loop->game->side_to_move);
  print_move_list(&list);
}

// Pseudo-legal moves may leave the mover's own king in check, so this count can exceed that of
// handle_moves for the same position.
void handle_pseudomoves(loop_state_t *loop, const char *)
{
  movelist_t list;
  generate_moves(&list, loop->game->board, loop->game->side_to_move);
  print_move_list(&list);
}
