// Any sequence of command lines, in every mode, is answered and the loop
// goes on: no crash, no hang, no write outside an array.
//
// The lines reach the engine the way a GUI sends them: through standard
// input, whose lines the command loop and the in-search input handlers both
// take.
// Lines that end the program, run the shell or start the long built-in
// tests are left out, and every search is held to a few thousand nodes.
// Analysis, which searches until input arrives, is not entered.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "hash/hashtable.h"
#include "import/fen.h"
#include "interface/command_loop.h"
#include "interface/dispatch.h"
#include "interface/input_handlers.h"
#include "interface/log.h"
#include "misc/input_reader.h"

namespace {

const size_t SEARCH_NODES = 3000;
const int SEARCH_DEPTH = 3;

loop_state_t *fuzz_loop()
{
  static loop_state_t loop = [] {
    loop_state_t l = {};
    initialise_vesk();
    int null_output = open("/dev/null", O_WRONLY);
    dup2(null_output, STDOUT_FILENO);
    close(null_output);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    set_default_output_function(nullptr);
    set_xboard_output_function(log_xboard_output);
    l.ncore = 2;
    return l;
  }();
  return &loop;
}

// Each input starts from the initial position in the console mode. The game
// record is kept from one input to the next (a fresh one costs its caches).
void start_fresh(loop_state_t *loop)
{
  if (!loop->game) {
    loop->game = create_game();
    set_transposition_table_size(loop->game, 4096);
    start_new_game(loop->game);
  }
  setup_fen_position(loop->game, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  loop->game->analysing = loop->game->pondering = false;
  loop->game->ponder_move = 0;
  loop->hash_size = 4096;
  loop->depth = 60;
  loop->time_per_move = 0;
  loop->nps = -1;
  loop->my_colour = BLACK;
  loop->in_play = true;
  loop->uci_mode = false;
  loop->position_refused = false;
  loop->time_control = time_control_t{};
  show_board = prompt = san = true;
  may_ponder = false;
}

bool starts_with(const char *line, const char *keyword) { return std::strncmp(line, keyword, std::strlen(keyword)) == 0; }

// Lines the fuzzer does not send: they end the process (quit; pause, which
// waits for resume until the end of input), run the shell, write files, or
// run long tests.
bool left_out(const char *line)
{
  for (const char *word : {"quit", "exit", "bye"})
    if (std::strstr(line, word)) return true;
  if (std::strstr(line, "pause") || line[0] == '!') return true;
  // The UCI option that opens a log file of any name (option names are
  // read without regard to case).
  if (starts_with(line, "setoption") && strcasestr(line, "log")) return true;
  for (const char *test : {"test movegen", "test legal movegen", "test benchmark", "test smp"})
    if (starts_with(line, test)) return true;
  // Perft only as "perft N" with a small N (without a number it runs to 6).
  if (starts_with(line, "perft") || starts_with(line, "lperft")) {
    const char *p = line + (line[0] == 'l' ? 6 : 5);
    if (*p++ != ' ') return true;  // the character after the keyword is skipped unread
    while (*p == ' ') p++;
    return !(*p >= '0' && *p <= '3' && !(p[1] >= '0' && p[1] <= '9'));
  }
  return false;
}

void bound_searches(loop_state_t *loop)
{
  gamestate_t *game = loop->game;
  if (game->max_nodes == 0 || game->max_nodes > SEARCH_NODES) game->max_nodes = SEARCH_NODES;
  loop->depth = std::min(loop->depth, SEARCH_DEPTH);
  if (loop->nps > static_cast<int>(SEARCH_NODES) || loop->nps < 0) loop->nps = -1;
  game->analysing = false;
}

// Replaces standard input by a pipe holding the text and a final "stop",
// which releases a search that waits for one, and waits until the engine's
// reader has queued all of it. The pipe stays open, so the engine sees no
// end of input, only no more lines once all is read.
int feed_standard_input(const std::string &text, int previous_writer)
{
  stop_input_reader();
  if (previous_writer >= 0) close(previous_writer);
  int fds[2];
  if (pipe(fds) != 0) return -1;
  std::string data = text + "\nstop\n";
  fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
  if (write(fds[1], data.data(), data.size()) < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  dup2(fds[0], STDIN_FILENO);
  close(fds[0]);
  start_input_reader();
  const size_t lines = static_cast<size_t>(std::count(data.begin(), data.end(), '\n'));
  while (input_lines_received() < lines) usleep(100);
  return fds[1];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static int writer = -1;
  loop_state_t *loop = fuzz_loop();
  std::string text;
  // Keep only the lines the fuzzer may send.
  size_t start = 0;
  std::string input = fuzz_text(data, size);
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string line = input.substr(start, end - start);
    std::string trimmed = line;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\v\f"));
    if (!left_out(trimmed.c_str())) {
      text += line + "\n";
      // A UCI search that only the GUI may end ("go infinite", "go
      // ponder") waits for "stop" even when it has finished: each "go" is
      // followed by one, as a GUI would send it in time.
      if (starts_with(trimmed.c_str(), "go")) text += "stop\n";
    }
    start = end + 1;
  }
  writer = feed_standard_input(text, writer);
  if (writer < 0) return 0;
  start_fresh(loop);

  // The lines held while the engine thought come before those still
  // waiting, as in the command loop.
  static char line[MAX_INPUT_LINE + 1];
  while (take_held_line(line) || (input_line_waiting() && take_input_line(line))) {
    bound_searches(loop);
    dispatch_line(loop, line);
    bound_searches(loop);
    after_line_step(loop);
    check_board_invariants(loop->game);
  }
  return 0;
}
