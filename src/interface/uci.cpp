// The UCI dialect. Its commands are recognised only in UCI mode, in which
// the engine never moves on its own: it searches on "go" and answers with
// "bestmove".
#include "interface/uci.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "computer/computer.h"
#include "inline/game.h"
#include "interface/command_arithmetic.h"
#include "interface/commands.h"
#include "interface/input_handlers.h"
#include "interface/line_text.h"
#include "interface/log.h"
#include "interface/position_check.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "smp/smp.h"
#include "timer/timer.h"
#include "vesk.h"

namespace {

const char *const START_POSITION = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Without a clock in the "go" line the engine takes five seconds a move.
constexpr int DEFAULT_MOVE_TIME = 5000;
constexpr int DEFAULT_DEPTH = 60;

bool contains(const char *line, const char *word) { return std::strstr(line, word) != nullptr; }

// The number after a "go" parameter and one separator; false when the
// parameter is absent or has no number.
bool go_parameter(const char *line, const char *name, int *value)
{
  const char *word = std::strstr(line, name);
  return word && read_int(text_from_character(word, std::strlen(name) + 2), value);
}

// A mate in n moves is 2n - 1 half-moves deep, and the depth limit counts
// half-moves.
int plies_for_mate_in(int moves)
{
  if (moves <= 0) return moves;
  return moves > DEFAULT_DEPTH / 2 ? DEFAULT_DEPTH : 2 * moves - 1;
}

void list_legal_moves_on_stderr(const gamestate_t *game)
{
  movelist_t moves;
  generate_legal_moves(&moves, game->board, game->side_to_move);
  char text[16];
  for (int n = 0; n < moves.num_moves; n++) std::fprintf(stderr, "%s ", move_string(moves.move[n], text));
  std::fprintf(stderr, "\n");
}

// Blocks until a line (or the end of input) can be read; false when
// standard input cannot be waited on at all.
bool wait_for_input()
{
  pollfd fd = {STDIN_FILENO, POLLIN, 0};
  int ready;
  while ((ready = poll(&fd, 1, -1)) < 0 && errno == EINTR) {
  }
  return ready > 0 && !(fd.revents & POLLNVAL);
}

// The GUI ends a "go infinite" with "stop", and a "go ponder" with "stop"
// or "ponderhit". The input handler leaves its marks in the game: after
// "stop" the search reads no more input, after "ponderhit" the clock runs
// (a ponder search starts without one).
bool released_by_gui(const gamestate_t *game, const go_command_t &go)
{
  if (!game->check_keyboard) return true;
  return go.ponder && game->check_clock;
}

// A search that the GUI must end can end on its own: a mate found, a single
// legal move, the depth limit reached. Its answer waits until the GUI
// releases it; meanwhile the engine goes on answering "isready" and
// "quit". At the end of input no release can come, and the answer goes.
void hold_answer_for_gui(gamestate_t *game, const go_command_t &go)
{
  if (!go.infinite && !go.ponder) return;
  while (!released_by_gui(game, go)) {
    if (!wait_for_input()) return;
    uci_keyboard_input_on_move(game);
    if (std::feof(stdin) || std::ferror(stdin)) return;
  }
}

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

void replay_game(gamestate_t *game, const char *moves)
{
  while (game->moves_played) takeback_no_check(game);
  if (!moves) return;
  const char *p = moves;
  for (;;) {
    p = skip_blanks(p);
    if (!*p) return;
    // Each move is a word of its own, in coordinates only. Only legal
    // moves are played: a move that left the mover's king in check would
    // give the opponent a king to take.
    const size_t length = std::strcspn(p, " \t");
    const move_t move = read_move_text(game, p, length, COORDINATES_ONLY);
    if (!move) {
      list_legal_moves_on_stderr(game);
      return;
    }
    p += length;
    make_room_for_move(game);
    playmove(game, move);
  }
}

go_command_t apply_go_parameters(loop_state_t *loop, gamestate_t *game, const char *line)
{
  go_command_t go = {DEFAULT_DEPTH, contains(line, "infinite"), contains(line, "ponder")};
  set_time_per_move(game, DEFAULT_MOVE_TIME);
  game->movestogo = 0;
  game->time_inc[0] = game->time_inc[1] = 0;

  int value;
  if (go_parameter(line, "movetime", &value)) {
    loop->time_per_move = value;
    set_time_per_move(game, value);
  }
  if (go_parameter(line, "movestogo", &value)) game->movestogo = value;
  if (go.infinite) set_infinite_time(game);
  if (go_parameter(line, "wtime", &value)) {
    game->time_left[0] = value;
    set_time_for_game(game);
  }
  if (go_parameter(line, "btime", &value)) {
    game->time_left[1] = value;
    set_time_for_game(game);
  }
  if (go_parameter(line, "winc", &value)) game->time_inc[0] = value;
  if (go_parameter(line, "binc", &value)) game->time_inc[1] = value;
  if (go_parameter(line, "mate", &value)) {
    go.depth = plies_for_mate_in(value);
    set_infinite_time(game);
  }
  if (go_parameter(line, "depth", &value)) {
    go.depth = value;
    set_infinite_time(game);
  }
  // Pondering runs without a limit until "ponderhit" puts the clock of
  // this line in force.
  if (go.ponder) set_infinite_time(game);
  return go;
}

char *bestmove_text(const gamestate_t *game, bool played, char *buffer)
{
  if (!played) {
    std::strcpy(buffer, "bestmove 0000\n");
    return buffer;
  }
  char move[8], reply[8];
  coordinate_move_string(game->move_list[game->moves_played - 1], move);
  if (game->ponder_move)
    std::snprintf(buffer, 32, "bestmove %s ponder %s\n", move, coordinate_move_string(game->ponder_move, reply));
  else
    std::snprintf(buffer, 32, "bestmove %s\n", move);
  return buffer;
}

void handle_position(loop_state_t *loop, const char *line)
{
  const char *blank = std::strchr(line, ' ');
  if (!blank) return;
  const char *text = skip_blanks(blank);
  const char *moves = std::strstr(text, "moves");
  const char *move_text = moves ? text_from_character(moves, 7) : nullptr;
  gamestate_t *game = loop->game;
  if (line_begins_with(text, "startpos")) {
    setup_fen_position(game, START_POSITION);
  } else if (line_begins_with(text, "fen")) {
    // The FEN ends where the moves begin, so that a FEN without its last
    // fields does not read a move as one of them.
    const char *start = text_from_character(text, 5);
    const std::string fen(start, moves && moves > start ? static_cast<size_t>(moves - start) : std::strlen(start));
    if (const char *fault = find_fen_position_fault(fen.c_str())) {
      log_xboard_output("info string Illegal position: %s\n", fault);
      return;
    }
    setup_fen_position(game, fen.c_str());
  } else {
    return;
  }
  replay_game(game, move_text);
}

void handle_uci_go(loop_state_t *loop, const char *line)
{
  gamestate_t *game = loop->game;
  const go_command_t go = apply_go_parameters(loop, game, line);
  game->check_keyboard = uci_keyboard_input_on_move;
  const bool played = computer_play(game, go.depth);
  hold_answer_for_gui(game, go);
  char answer[32];
  std::fputs(bestmove_text(game, played, answer), stdout);
}
