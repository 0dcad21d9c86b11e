// The UCI dialect. Its commands are recognised only in UCI mode, in which
// the engine never moves on its own: it searches on "go" and answers with
// "bestmove".
#include "interface/command_arithmetic.h"
#include "interface/commands.h"
#include "interface/line_text.h"
#include "interface/log.h"
#include "smp/smp.h"
#include "vesk.h"

#include <cstdio>
#include <cstring>

namespace {

// The number after "value" and one separator; false when there is none.
bool read_option_number(const char *line, uint64_t *value)
{
  const char *word = std::strstr(line, "value");
  return word && read_unsigned(text_from_character(word, 7), value);
}

}  // namespace

void handle_uci(loop_state_t *loop, const char *)
{
  prompt = show_board = san = false;
  set_xboard_output_function(nullptr);
  set_uci_output_function(log_xboard_output);
  log_xboard_output("\n");
  log_xboard_output("id name %s %s %s\n", PROGRAM_NAME, PROGRAM_VERSION, PROGRAM_ARCH);
  log_xboard_output("id author Quarvel\n");
  log_xboard_output("option name Hash type spin default 48 min 1 max 4096\n");
  log_xboard_output("option name Cores type spin default 1 min 1 max %d\n", MAX_THREADS);
  log_xboard_output("option name Ponder type check default true\n");
  log_xboard_output("uciok\n");
  loop->in_play = false;
  loop->uci_mode = true;
}

void handle_uci_off(loop_state_t *loop, const char *)
{
  set_xboard_output_function(log_xboard_output);
  set_uci_output_function(nullptr);
  loop->uci_mode = false;
}

void handle_isready(loop_state_t *, const char *) { log_xboard_output("readyok\n"); }

void handle_setoption_hash(loop_state_t *loop, const char *line)
{
  // The running game keeps its table; the next one gets the new size.
  uint64_t megabytes;
  if (read_option_number(line, &megabytes)) loop->hash_size = hash_entries_for_megabytes(megabytes);
}

void handle_setoption_cores(loop_state_t *, const char *line)
{
  uint64_t cores;
  if (!read_option_number(line, &cores)) return;
  kill_threads();
  if (cores > 0) init_threads(cores > MAX_THREADS ? MAX_THREADS : static_cast<int>(cores));
  if (show_board) std::printf("Started %d threads\n", get_number_of_threads());
}

void handle_ucinewgame(loop_state_t *loop, const char *)
{
  end_game(loop->game);
  gamestate_t *game = create_game();
  loop->game = game;
  set_transposition_table_size(game, loop->hash_size);
  start_new_game(game);
  num_games++;
  log_game_start(num_games);
}

// Setting up the position with its moves, and the search with its "go"
// parameters, come with the UCI dialect's own work; until then the lines
// are accepted and change nothing.
void handle_position(loop_state_t *, const char *) {}
void handle_uci_go(loop_state_t *, const char *) {}
