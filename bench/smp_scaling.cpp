// How the parallel search scales: for each thread count, the sixteen
// benchmark positions are searched to a fixed depth, each from an empty
// table and without randomness, and compared with one thread. Printed per
// thread count: the time-to-depth speed-up and the node-count ratio
// (geometric means over the positions), nodes per second per thread
// against one thread, the helpers' idle share, splits per second, the share
// of split points that ended in a cut-off, helpers taken per split as it
// opens and threads joining it later, waits for the global lock per split,
// the main thread's share of time waiting for helpers, the processor time
// used per second, and resident memory (with the growth per extra thread).
//
// Each thread count runs in a process of its own, so that its memory
// figures start from nothing. The load of the machine is printed before
// and after: on a shared machine the times (and so the speed-ups) suffer
// from other work, the node ratios, idle shares and split counts much less.
//
// Usage: bench-smp_scaling-VARIANT [-p FILE COUNT] [depth [repeats [threads ...]]]
//        (default depth 12, 1 repeat, 1 2 4 8 16 threads; one thread, whose
//        search never varies, runs once; counts above the
//        machine's processors are capped)
//
// With -p, COUNT positions spread evenly over the FEN or EPD lines of FILE
// take the place of the benchmark's (at most MAX_POSITIONS). The node ratio
// of one position swings with the iteration at which a search happens to
// find a gain, so sixteen positions leave the mean uncertain by about 0.1;
// a hundred or more narrow it enough to tell small changes apart.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "game.h"
#include "import/fen.h"
#include "interface/benchmark_positions.h"
#include "smp/smp.h"
#include "timer/timer.h"
#include "vesk.h"

namespace {

constexpr int MAX_POSITIONS = 512;

struct position_result_t {
  double nodes, seconds;  // means over the repeats
};

// Passed whole from the child process that measured it.
struct run_t {
  position_result_t position[MAX_POSITIONS];
  smp_statistics_t smp;
  double seconds, processor_seconds;  // totals over every search
  double resident_mb, peak_mb;
};

uint64_t processor_time()
{
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

// VmRSS or VmHWM of this process, in MB.
double status_mb(const char *field)
{
  FILE *f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double mb = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') mb = std::atof(line + n + 1) / 1024.0;
  std::fclose(f);
  return mb;
}

void print_load(const char *when)
{
  FILE *f = std::fopen("/proc/loadavg", "r");
  char text[128] = "?";
  if (f) {
    if (!std::fgets(text, sizeof text, f)) std::strcpy(text, "?\n");
    std::fclose(f);
  }
  std::printf("load average %s: %s", when, text);
}

// The positions searched: the benchmark's, or those taken from a file.
struct position_list_t {
  std::vector<std::string> fen;
  std::string source = "benchmark";
};

// A line of FEN or EPD as FEN: its four position fields, and the two move
// counts when they follow; an EPD line's operations are dropped.
std::string position_fields(const char *line)
{
  std::string text;
  int fields = 0;
  for (const char *p = line; *p && fields < 6;) {
    while (*p == ' ' || *p == '\t') p++;
    const char *start = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') p++;
    if (p == start) break;
    const std::string field(start, p);
    if (fields >= 4 && field.find_first_not_of("0123456789") != std::string::npos) break;
    text += (fields ? " " : "") + field;
    fields++;
  }
  return text;
}

// COUNT lines spread evenly over FILE, checked as FEN.
bool read_positions(const char *file, int count, position_list_t *list)
{
  FILE *f = std::fopen(file, "r");
  if (!f) {
    std::printf("cannot open %s\n", file);
    return false;
  }
  std::vector<std::string> lines;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    const std::string text = position_fields(line);
    if (text.empty() || text[0] == '#') continue;
    if (const char *fault = find_fen_text_fault(text.c_str())) {
      std::printf("%s: skipped \"%s\": %s\n", file, text.c_str(), fault);
      continue;
    }
    lines.push_back(text);
  }
  std::fclose(f);
  count = std::min({count, static_cast<int>(lines.size()), MAX_POSITIONS});
  if (count < 1) {
    std::printf("no positions in %s\n", file);
    return false;
  }
  list->fen.clear();
  for (int i = 0; i < count; i++) list->fen.push_back(lines[static_cast<size_t>(i) * lines.size() / count]);
  list->source = file;
  return true;
}

// The searches of one thread count; runs in a process of its own.
run_t measure(const position_list_t &positions, int threads, int depth, int repeats)
{
  initialise_vesk();
  init_threads(threads);
  clear_smp_statistics();
  run_t run = {};
  const uint64_t processor_start = processor_time();
  for (size_t p = 0; p < positions.fen.size(); p++) {
    for (int r = 0; r < repeats; r++) {
      gamestate_t *game = create_game();
      start_new_game(game);
      game->random_ok = false;
      game->output_iteration = game->uci_output = game->xboard_output = nullptr;
      setup_fen_position(game, positions.fen[p].c_str());
      const uint64_t start = get_timer();
      computer_play(game, depth);
      const double seconds = (get_timer() - start) / 1e6;
      run.position[p].seconds += seconds / repeats;
      run.position[p].nodes += static_cast<double>(game->moves_searched) / repeats;
      run.seconds += seconds;
      end_game(game);
    }
  }
  run.processor_seconds = (processor_time() - processor_start) / 1e6;
  run.smp = get_smp_statistics();
  run.resident_mb = status_mb("VmRSS");
  run.peak_mb = status_mb("VmHWM");
  init_threads(1);
  return run;
}

// Runs measure in a child process and reads its result back.
bool measure_apart(const position_list_t &positions, int threads, int depth, int repeats, run_t *run)
{
  int channel[2];
  if (pipe(channel) != 0) return false;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(channel[0]);
    const run_t result = measure(positions, threads, depth, repeats);
    const char *bytes = reinterpret_cast<const char *>(&result);
    for (size_t done = 0; done < sizeof result;) {
      const ssize_t n = write(channel[1], bytes + done, sizeof result - done);
      if (n <= 0) _exit(1);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(channel[1]);
  char *bytes = reinterpret_cast<char *>(run);
  size_t done = 0;
  while (done < sizeof *run) {
    const ssize_t n = read(channel[0], bytes + done, sizeof *run - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return done == sizeof *run && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
  position_list_t positions;
  for (int p = 0; p < NUM_BENCHTESTS; p++) positions.fen.push_back(benchtests[p]);
  if (argc > 1 && std::strcmp(argv[1], "-p") == 0) {
    if (argc < 4 || std::atoi(argv[3]) < 1) {
      std::printf("-p needs a file and a count of at least 1\n");
      return 1;
    }
    if (!read_positions(argv[2], std::atoi(argv[3]), &positions)) return 1;
    argc -= 3;
    argv += 3;
  }
  const int num_positions = static_cast<int>(positions.fen.size());
  const int depth = argc > 1 ? std::atoi(argv[1]) : 12;
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  const int cores = get_number_of_cores();
  std::vector<int> counts;
  for (int n = 3; n < argc; n++) counts.push_back(std::atoi(argv[n]));
  if (counts.empty()) counts = {2, 4, 8, 16};
  for (int &n : counts) n = std::clamp(n, 2, std::min(cores, MAX_THREADS));
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  counts.insert(counts.begin(), 1);

  std::printf("depth %d, %d repeat%s, %d positions from %s, %d processors\n", depth, repeats,
              repeats > 1 ? "s" : "", num_positions, positions.source.c_str(), cores);
  print_load("before");
  std::vector<run_t> runs(counts.size());
  for (size_t c = 0; c < counts.size(); c++) {
    // One thread searches the same tree every time: once is enough.
    if (!measure_apart(positions, counts[c], depth, counts[c] == 1 ? 1 : repeats, &runs[c])) {
      std::printf("the run with %d threads failed\n", counts[c]);
      return 1;
    }
    std::printf("%2d threads: %.1f s\n", counts[c], runs[c].seconds);
  }
  print_load("after");

  const run_t &single = runs[0];
  // Rates from the means over the repeats: one thread runs fewer of them.
  double single_nodes = 0, single_seconds = 0;
  for (int p = 0; p < num_positions; p++) {
    single_nodes += single.position[p].nodes;
    single_seconds += single.position[p].seconds;
  }
  const double single_rate = single_nodes / single_seconds;

  std::printf("\n| threads | speed-up | node ratio | nodes/s per thread | helpers idle | splits/s "
              "| cut-offs per split | helpers per split | late joins per split | lock waits per split "
              "| main thread waiting | processors busy | resident MB | MB per extra thread |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (size_t c = 0; c < counts.size(); c++) {
    const run_t &run = runs[c];
    const int n = counts[c];
    double log_speed_up = 0, log_nodes = 0, nodes = 0, seconds = 0;
    int measured = 0;
    for (int p = 0; p < num_positions; p++) {
      nodes += run.position[p].nodes;
      seconds += run.position[p].seconds;
      // A position decided without a search (a bare king each) has no ratio.
      if (single.position[p].nodes <= 0 || run.position[p].nodes <= 0 || run.position[p].seconds <= 0) continue;
      log_speed_up += std::log(single.position[p].seconds / run.position[p].seconds);
      log_nodes += std::log(run.position[p].nodes / single.position[p].nodes);
      measured++;
    }
    measured = std::max(measured, 1);
    const double splits = static_cast<double>(run.smp.splits);
    const double per_split = splits > 0 ? 1.0 / splits : 0.0;
    char growth[32] = "";
    if (n > 1) std::snprintf(growth, sizeof growth, "%.1f", (run.resident_mb - single.resident_mb) / (n - 1));
    std::printf("| %d | %.2f | %.2f | %.2f | %.1f%% | %.0f | %.3f | %.2f | %.2f | %.3f | %.1f%% | %.1f | %.0f | %s |\n",
                n, std::exp(log_speed_up / measured), std::exp(log_nodes / measured),
                nodes / seconds / n / single_rate,
                run.smp.helpers_awake_microseconds
                    ? 100.0 * run.smp.helpers_idle_microseconds / run.smp.helpers_awake_microseconds
                    : 0.0,
                splits / run.seconds, run.smp.cut_splits * per_split, run.smp.helpers_taken * per_split,
                run.smp.late_joins * per_split, run.smp.lock_waits * per_split,
                100.0 * run.smp.main_idle_microseconds / 1e6 / run.seconds, run.processor_seconds / run.seconds,
                run.resident_mb, growth);
  }
  std::printf("\nper position, seconds (speed-up) with each thread count:\n");
  for (int p = 0; p < num_positions; p++) {
    std::printf("%2d:", p);
    for (size_t c = 0; c < counts.size(); c++)
      std::printf(" %7.2f (%4.2f, nodes %4.2f)", runs[c].position[p].seconds,
                  single.position[p].seconds / runs[c].position[p].seconds,
                  runs[c].position[p].nodes / single.position[p].nodes);
    std::printf("\n");
  }
  return 0;
}
