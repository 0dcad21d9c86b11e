// Vesk Dorrin: start-up, command-line options, and the command loop.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book.h"
#include "evaluate.h"
#include "game.h"
#include "hash/hashtable.h"
#include "interface/benchmark.h"
#include "interface/command_loop.h"
#include "interface/log.h"
#include "interface/tablebase_report.h"
#include "misc/input_reader.h"
#include "smp/smp.h"
#include "vesk.h"

namespace {

// Depth of the search benchmark run by "bench" on the command line.
constexpr int BENCH_DEPTH = 10;

// A depth for "bench": a number from 1 to 999, digits only.
bool read_bench_depth(const char *text, int *depth)
{
  size_t length = std::strlen(text);
  if (length == 0 || length > 3 || std::strspn(text, "0123456789") != length) return false;
  int value = std::atoi(text);
  if (value < 1) return false;
  *depth = value;
  return true;
}

// "-book FILE" names the opening book, "-log [FILE]" opens the log, "-shell"
// keeps the console's shell escape under an interface, "bench [DEPTH]" asks
// for the search benchmark instead of the command loop (its depth, else 0);
// any other argument ends the program.
void read_command_line(int argc, char **argv, loop_state_t *loop, int *bench_depth)
{
  for (int n = 1; n < argc; n++) {
    if (std::strstr(argv[n], "-book")) {
      if (n + 1 >= argc) {
        std::fprintf(stderr, "error: no book specified\n");
        std::exit(0);
      }
      std::free(loop->pgbook_file);
      loop->pgbook_file = strdup(argv[++n]);
    } else if (std::strstr(argv[n], "-log")) {
      const char *name = "vesk.log";
      if (n + 1 < argc && argv[n + 1][0] != '-') name = argv[++n];
      // A log that cannot be opened leaves the program without one.
      if (!log_file_is_open()) open_log_file(name);
    } else if (std::strcmp(argv[n], "-shell") == 0) {
      loop->shell_opt_in = true;
    } else if (std::strcmp(argv[n], "bench") == 0) {
      *bench_depth = BENCH_DEPTH;
      if (n + 1 < argc && read_bench_depth(argv[n + 1], bench_depth)) n++;
    } else {
      std::fprintf(stderr, "Unknown option: %s\n", argv[n]);
      std::exit(0);
    }
  }
}

}  // namespace

int main(int argc, char **argv)
{
  // Unbuffered from the start: every text shows at once. Standard input
  // belongs to its reader thread from now on.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  start_input_reader();

  loop_state_t loop = {};
  loop.depth = 60;
  loop.time_per_move = 0;
  loop.nps = -1;

  std::printf("%s version %s %s, built %s\n", PROGRAM_NAME, PROGRAM_VERSION, PROGRAM_ARCH, build_date());
  std::printf("Type 'help' for a list of commands and help topics\n");
  initialise_vesk();

  loop.ncore = get_number_of_cores();
  std::printf("Machine has %d core%s\n", loop.ncore, loop.ncore >= 2 ? "s" : "");
  // Between searches the helpers sleep: at the end they are woken to end.
  // ("quit" during a search ends the process without them.)
  std::atexit(kill_threads);
  std::printf("Locks are implemented as %s\n", "POSIX spinlock");

  if (unsigned flags = initialise_tablebase("gtb", 0, 0)) print_tablebase_availability(flags, false);

  int bench_depth = 0;
  read_command_line(argc, argv, &loop, &bench_depth);
  if (bench_depth > 0) {
    // The check that testing frameworks make of a build: the benchmark's
    // node total (the same on every run) and its speed, then the end.
    benchmark_result_t run = run_benchmark(bench_depth, nullptr);
    std::printf("\nBench: %" PRIu64 " nodes %" PRIu64 " nps\n", run.nodes, run.nodes * 1000000 / run.microseconds);
    return 0;
  }

  set_default_output_function(nullptr);
  set_xboard_output_function(log_xboard_output);

  loop.game = create_game();
  loop.game->book = loop.pgbook_file ? open_opening_book(loop.pgbook_file) : nullptr;
  if (loop.pgbook_file)
    std::printf(loop.game->book ? "Using opening book %s\n" : "Cannot open opening book %s\n", loop.pgbook_file);
  set_transposition_table_size(loop.game, DEFAULT_HASH_SIZE);
  start_new_game(loop.game);

  loop.hash_size = DEFAULT_HASH_SIZE;
  loop.my_colour = BLACK;
  loop.in_play = true;
  loop.uci_mode = false;

  run_command_loop(&loop);
  return 0;
}
