// The UCI dialect. Its commands are recognised only in UCI mode, in which
// the engine never moves on its own: it searches on "go" and answers with
// "bestmove".
#include "interface/uci.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "computer/computer.h"
#include "eval/syzygy.h"
#include "hash/hashtable.h"
#include "import/fen.h"
#include "inline/game.h"
#include "interface/commands.h"
#include "interface/input_handlers.h"
#include "interface/line_text.h"
#include "interface/log.h"
#include "interface/position_check.h"
#include "interface/tablebase_report.h"
#include "interface/tell_user.h"
#include "misc/input_reader.h"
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

// Clock values are held within what the clock's int arithmetic can take
// (about three days on a clock, eighteen hours of increment), so that a
// hostile or mistaken number cannot wrap into nonsense. A clock below zero
// (a GUI that lets the engine overstep) means "move at once".
constexpr int MAX_CLOCK_MSEC = 1 << 28;
constexpr int MAX_INCREMENT_MSEC = 1 << 26;

int clock_msec(int value) { return std::clamp(value, -MAX_CLOCK_MSEC, MAX_CLOCK_MSEC); }
int increment_msec(int value) { return std::clamp(value, 0, MAX_INCREMENT_MSEC); }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The word as a word of the line: "mate" is not found in "checkmate".
const char *find_word(const char *line, const char *word)
{
  const size_t length = std::strlen(word);
  for (const char *p = std::strstr(line, word); p; p = std::strstr(p + 1, word)) {
    const bool starts = p == line || is_blank(p[-1]);
    if (starts && (p[length] == '\0' || is_blank(p[length]))) return p;
  }
  return nullptr;
}

bool has_word(const char *line, const char *word) { return find_word(line, word) != nullptr; }

// The number after a "go" parameter; false when the parameter is absent or
// has no number.
bool go_parameter(const char *line, const char *name, int *value)
{
  const char *word = find_word(line, name);
  return word && read_int(word + std::strlen(name), value);
}

// A mate in n moves is 2n - 1 half-moves deep, and the depth limit counts
// half-moves.
int plies_for_mate_in(int moves)
{
  if (moves <= 0) return moves;
  return moves > DEFAULT_DEPTH / 2 ? DEFAULT_DEPTH : 2 * moves - 1;
}

// The moves the GUI could have sent instead, in its own notation.
std::string legal_moves_text(const gamestate_t *game)
{
  movelist_t moves;
  generate_legal_moves(&moves, game->board, game->side_to_move);
  std::string list;
  char text[8];
  for (int n = 0; n < moves.num_moves; n++) {
    if (n) list += ' ';
    list += coordinate_move_string(moves.move[n], text);
  }
  return list;
}

// The moves after "searchmoves", up to the first word that is no legal move.
int read_searchmoves(const gamestate_t *game, const char *line, move_t *moves)
{
  const char *word = find_word(line, "searchmoves");
  if (!word) return 0;
  int count = 0;
  const char *p = skip_blanks(word + std::strlen("searchmoves"));
  while (*p && count < MAX_MOVES) {
    const size_t length = std::strcspn(p, " \t");
    const move_t move = read_move_text(game, p, length, COORDINATES_ONLY);
    if (!move) break;
    moves[count++] = move;
    p = skip_blanks(p + length);
  }
  return count;
}

// The GUI ends a "go infinite" with "stop", and a "go ponder" with "stop"
// or "ponderhit". The input handler leaves its marks in the game: after
// "stop" the search reads no more input, after "ponderhit" the clock of the
// line runs.
bool gui_released(const gamestate_t *game, const go_limits_t &go)
{
  if (!game->check_keyboard) return true;
  return go.ponder && !go.infinite && !game->awaiting_ponderhit;
}

// A search that the GUI must end can end on its own: a mate found, the
// depth limit reached. Its answer waits until the GUI releases it;
// meanwhile the engine goes on answering "isready" and "quit". At the end
// of input no release can come, and the answer goes (a search still under
// way stops there, and answers at once).
void hold_answer_for_gui(gamestate_t *game, const go_command_t &go)
{
  if (!go.budget.ended_by_gui) return;
  while (!gui_released(game, go.limits)) {
    if (!wait_for_input_line()) return;
    uci_keyboard_input_on_move(game);
  }
}

bool same_letters_ignoring_case(const std::string &a, const char *b)
{
  if (a.size() != std::strlen(b)) return false;
  for (size_t n = 0; n < a.size(); n++)
    if (std::tolower(static_cast<unsigned char>(a[n])) != std::tolower(static_cast<unsigned char>(b[n])))
      return false;
  return true;
}

// The options. A spin option's value reaches its setter held within the
// option's limits; a check option's as 1 or 0; a string option's as text.
enum option_type_t { OPTION_SPIN, OPTION_CHECK, OPTION_BUTTON, OPTION_STRING };

struct option_value_t {
  int number;
  const char *text;
};

typedef void (*option_setter_t)(loop_state_t *loop, option_value_t value);

struct uci_option_t {
  const char *name;
  option_type_t type;
  int default_number, min, max;  // spin options
  const char *default_text;      // check and string options
  bool announced;                // false for an older name kept for old settings
  option_setter_t set;           // null: accepted and ignored
};

// The megabytes of the table every game starts with.
constexpr int DEFAULT_HASH_MEGABYTES = static_cast<int>(DEFAULT_HASH_SIZE * sizeof(hash_table_entry_t) >> 20);
// The largest table: 2^27 entries (beside an evaluation cache of half its size).
constexpr int MAX_HASH_MEGABYTES = 2048;

// The size counts from now: the running game gets a table of the new size
// at once (a GUI that never sends "ucinewgame" would otherwise never have
// it), and every later game too.
void set_hash(loop_state_t *loop, option_value_t value)
{
  loop->hash_size = hash_entries_for_option(value.number);
  set_transposition_table_size(loop->game, loop->hash_size);
  if (!loop->game->transposition_table)
    log_xboard_output("info string No memory for a table of %d MB: the search runs without one\n", value.number);
}

void set_threads(loop_state_t *, option_value_t value)
{
  kill_threads();
  init_threads(value.number);
  if (show_board) std::printf("Started %d threads\n", get_number_of_threads());
}

void set_multipv(loop_state_t *loop, option_value_t value) { loop->multipv = value.number; }

void clear_hash(loop_state_t *loop, option_value_t)
{
  gamestate_t *game = loop->game;
  set_transposition_table_size(game, game->default_hash_size);
}

void set_log_file(loop_state_t *, option_value_t value)
{
  if (!*value.text || streq(value.text, "<empty>")) return;
  if (log_file_is_open())
    log_xboard_output("info string The log is open already\n");
  else if (!open_log_file(value.text))
    log_xboard_output("info string Cannot open the log file %s\n", value.text);
}

const uci_option_t uci_options[] = {
  {"Hash", OPTION_SPIN, DEFAULT_HASH_MEGABYTES, 1, MAX_HASH_MEGABYTES, nullptr, true, set_hash},
  {"Threads", OPTION_SPIN, 1, 1, MAX_THREADS, nullptr, true, set_threads},
  {"Cores", OPTION_SPIN, 1, 1, MAX_THREADS, nullptr, false, set_threads},
  {"Ponder", OPTION_CHECK, 0, 0, 0, "true", true, nullptr},
  {"MultiPV", OPTION_SPIN, 1, 1, MAX_LINES, nullptr, true, set_multipv},
  {"Clear Hash", OPTION_BUTTON, 0, 0, 0, nullptr, true, clear_hash},
  {"Log File", OPTION_STRING, 0, 0, 0, "<empty>", true, set_log_file},
  {"SyzygyPath", OPTION_STRING, 0, 0, 0, "<empty>", true,
   [](loop_state_t *loop, option_value_t value) { use_syzygy_path(loop, value.text); }},
  {"SyzygyProbeDepth", OPTION_SPIN, 1, 1, 100, nullptr, true,
   [](loop_state_t *, option_value_t value) { set_tablebase_probe_depth(value.number); }},
  {"Syzygy50MoveRule", OPTION_CHECK, 0, 0, 0, "true", true,
   [](loop_state_t *, option_value_t value) { set_tablebase_fifty_move_rule(value.number != 0); }},
};

void announce_option(const uci_option_t &option)
{
  switch (option.type) {
    case OPTION_SPIN:
      log_xboard_output("option name %s type spin default %d min %d max %d\n", option.name, option.default_number,
                        option.min, option.max);
      break;
    case OPTION_CHECK:
      log_xboard_output("option name %s type check default %s\n", option.name, option.default_text);
      break;
    case OPTION_BUTTON: log_xboard_output("option name %s type button\n", option.name); break;
    case OPTION_STRING:
      log_xboard_output("option name %s type string default %s\n", option.name, option.default_text);
      break;
  }
}

// The value of a setoption line for the option; false when it has none
// that the option can take (a line without "value" changes nothing).
bool option_value(const uci_option_t &option, const setoption_t &line, option_value_t *value)
{
  value->number = 0;
  value->text = line.value.c_str();
  switch (option.type) {
    case OPTION_BUTTON: return true;
    case OPTION_STRING: return line.has_value;
    case OPTION_CHECK:
      value->number = same_letters_ignoring_case(line.value, "true");
      return line.has_value && (value->number || same_letters_ignoring_case(line.value, "false"));
    case OPTION_SPIN:
      if (!line.has_value || !read_int(value->text, &value->number)) return false;
      value->number = std::clamp(value->number, option.min, option.max);
      return true;
  }
  return false;
}

// A position the GUI sent that cannot be played: "go" answers "bestmove
// 0000" until the next position is set up, rather than search whatever
// the game held before.
void refuse_position(loop_state_t *loop, const std::string &reason)
{
  loop->position_refused = true;
  log_xboard_output("info string %s\n", reason.c_str());
}

}  // namespace

size_t hash_entries_for_option(int megabytes)
{
  megabytes = std::clamp(megabytes, 1, MAX_HASH_MEGABYTES);
  return (static_cast<size_t>(megabytes) << 20) / sizeof(hash_table_entry_t);
}

bool read_setoption(const char *line, setoption_t *option)
{
  const char *name = find_word(line, "name");
  if (!name) return false;
  const char *value = find_word(name + 4, "value");
  option->name.clear();
  const char *end = value ? value : name + std::strlen(name);
  for (const char *p = skip_blanks(name + 4); p < end;) {
    const size_t length = std::min(std::strcspn(p, " \t"), static_cast<size_t>(end - p));
    if (!option->name.empty()) option->name += ' ';
    option->name.append(p, length);
    p = skip_blanks(p + length);
  }
  option->has_value = value != nullptr;
  option->value = value ? skip_blanks(value + 5) : "";
  option->value.resize(std::strlen(cut_trailing_blanks(option->value.data())));
  return !option->name.empty();
}

void handle_uci(loop_state_t *loop, const char *)
{
  loop->interface_seen = true;
  prompt = show_board = san = false;
  // The game already running speaks UCI too: a GUI may send "ucinewgame"
  // only between games, or never.
  set_xboard_output_from_now(loop->game, nullptr);
  set_uci_output_from_now(loop->game, log_xboard_output);
  log_xboard_output("\n");
  log_xboard_output("id name %s %s %s\n", PROGRAM_NAME, PROGRAM_VERSION, PROGRAM_ARCH);
  log_xboard_output("id author Quarvel\n");
  for (const uci_option_t &option : uci_options)
    if (option.announced) announce_option(option);
  log_xboard_output("uciok\n");
  loop->in_play = false;
  loop->uci_mode = true;
}

void handle_uci_off(loop_state_t *loop, const char *)
{
  set_xboard_output_from_now(loop->game, log_xboard_output);
  set_uci_output_from_now(loop->game, nullptr);
  loop->uci_mode = false;
}

void handle_isready(loop_state_t *, const char *) { log_xboard_output("readyok\n"); }

void handle_setoption(loop_state_t *loop, const char *line)
{
  setoption_t request;
  if (!read_setoption(line, &request)) {
    log_xboard_output("info string No option named in: %s\n", line);
    return;
  }
  for (const uci_option_t &option : uci_options) {
    if (!same_letters_ignoring_case(request.name, option.name)) continue;
    option_value_t value;
    // A value the option cannot take is reported, and the option keeps its
    // setting; a line without a value leaves it as it is.
    if (!option.set) return;
    if (option_value(option, request, &value))
      option.set(loop, value);
    else if (!request.value.empty())
      report_command_error(loop, "bad option value", line);
    return;
  }
  log_xboard_output("info string Unknown option: %s\n", request.name.c_str());
}

void handle_ucinewgame(loop_state_t *loop, const char *)
{
  end_game(loop->game);
  gamestate_t *game = create_game();
  loop->game = game;
  set_transposition_table_size(game, loop->hash_size);
  start_new_game(game);
  loop->position_refused = false;
  num_games++;
  log_game_start(num_games);
}

const char *replay_game(gamestate_t *game, const char *moves)
{
  while (game->moves_played) takeback_no_check(game);
  if (!moves) return nullptr;
  const char *p = moves;
  for (;;) {
    p = skip_blanks(p);
    if (!*p) return nullptr;
    // Each move is a word of its own, in coordinates only. Only legal
    // moves are played: a move that left the mover's king in check would
    // give the opponent a king to take.
    const size_t length = std::strcspn(p, " \t");
    const move_t move = read_move_text(game, p, length, COORDINATES_ONLY);
    if (!move) return p;
    p += length;
    make_room_for_move(game);
    playmove(game, move);
  }
}

go_limits_t read_go_limits(const gamestate_t *game, const char *line)
{
  go_limits_t go = {};
  int value;
  if (go_parameter(line, "movetime", &value)) go.movetime = clock_msec(value);
  if (go_parameter(line, "wtime", &value)) go.time_left[0] = clock_msec(value);
  if (go_parameter(line, "btime", &value)) go.time_left[1] = clock_msec(value);
  if (go_parameter(line, "winc", &value)) go.time_inc[0] = increment_msec(value);
  if (go_parameter(line, "binc", &value)) go.time_inc[1] = increment_msec(value);
  if (go_parameter(line, "movestogo", &value)) go.movestogo = std::max(value, 0);
  if (go_parameter(line, "depth", &value)) go.depth = value;
  if (go_parameter(line, "mate", &value)) go.mate = value;
  uint64_t nodes;
  const char *word = find_word(line, "nodes");
  if (word && read_unsigned(word + std::strlen("nodes"), &nodes)) go.nodes = std::max<uint64_t>(nodes, 1);
  go.infinite = has_word(line, "infinite");
  go.ponder = has_word(line, "ponder");
  go.num_searchmoves = read_searchmoves(game, line, go.searchmoves);
  return go;
}

go_budget_t go_budget(const go_limits_t &go, int side)
{
  go_budget_t budget = {};
  budget.depth = DEFAULT_DEPTH;
  if (go.depth) budget.depth = std::min(budget.depth, *go.depth);
  if (go.mate) budget.depth = std::min(budget.depth, plies_for_mate_in(*go.mate));
  budget.nodes = go.nodes;
  const bool other_limit = go.depth || go.mate || go.nodes;
  if (go.infinite) {
    budget.clock = GO_NO_CLOCK;
  } else if (go.movetime) {
    budget.clock = GO_MOVETIME;
    budget.movetime = *go.movetime;
  } else if (go.time_left[side]) {
    budget.clock = GO_GAME_CLOCK;
  } else if (!other_limit && !go.infinite && !go.ponder) {
    budget.clock = GO_MOVETIME;
    budget.movetime = DEFAULT_MOVE_TIME;
  }
  budget.ended_by_gui = go.infinite || go.ponder;
  budget.lone_move_at_once = budget.clock != GO_NO_CLOCK && !other_limit && !budget.ended_by_gui;
  budget.book_move = !other_limit && !go.infinite;
  return budget;
}

go_command_t apply_go_parameters(loop_state_t *loop, gamestate_t *game, const char *line)
{
  go_command_t go;
  go.limits = read_go_limits(game, line);
  go.budget = go_budget(go.limits, side_index(game->side_to_move));
  for (int side = 0; side < 2; side++) {
    if (go.limits.time_left[side]) game->time_left[side] = *go.limits.time_left[side];
    game->time_inc[side] = go.limits.time_inc[side];
  }
  game->movestogo = go.limits.movestogo;
  if (go.limits.movetime) loop->time_per_move = *go.limits.movetime;

  switch (go.budget.clock) {
    case GO_MOVETIME: set_time_per_move(game, go.budget.movetime); break;
    case GO_GAME_CLOCK: set_time_for_game(game); break;
    case GO_NO_CLOCK:
      game->time_per_move = 0;
      set_infinite_time(game);
      break;
  }
  game->awaiting_ponderhit = false;
  if (go.limits.ponder && !go.limits.infinite) hold_clock_until_ponderhit(game);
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
  const char *text = blank ? skip_blanks(blank) : "";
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
      refuse_position(loop, std::string("Illegal position: ") + fault);
      return;
    }
    setup_fen_position(game, fen.c_str());
  } else {
    refuse_position(loop, std::string("No position in: ") + line);
    return;
  }
  if (const char *refused = replay_game(game, move_text)) {
    refuse_position(loop, "Illegal move: " + std::string(refused, std::strcspn(refused, " \t")));
    // Only UCI lines go to a GUI: the moves it could have sent are one too.
    log_xboard_output("info string Legal moves: %s\n", legal_moves_text(game).c_str());
    return;
  }
  loop->position_refused = false;
}

void handle_uci_go(loop_state_t *loop, const char *line)
{
  gamestate_t *game = loop->game;
  const go_command_t go = apply_go_parameters(loop, game, line);
  game->check_keyboard = go.budget.ended_by_gui ? uci_input_on_open_search : uci_keyboard_input_on_move;
  // The node limit of the line belongs to this search alone; a standing
  // limit ("maxnodes") still caps it.
  const size_t max_nodes = game->max_nodes;
  if (go.budget.nodes && (!max_nodes || go.budget.nodes < max_nodes))
    game->max_nodes = static_cast<size_t>(go.budget.nodes);
  root_request_t request;
  request.lines = std::max(loop->multipv, 1);
  request.lone_move_at_once = go.budget.lone_move_at_once;
  request.book_move = go.budget.book_move;
  if (go.limits.num_searchmoves) {
    request.moves = go.limits.searchmoves;
    request.num_moves = go.limits.num_searchmoves;
  }
  const size_t moves_before = game->moves_played;
  const bool played = !loop->position_refused && computer_play(game, go.budget.depth, request);
  game->max_nodes = max_nodes;
  hold_answer_for_gui(game, go);
  char answer[32];
  bestmove_text(game, played, answer);
  // The GUI owns the game: the next "go" searches the position the last
  // "position" set up, not the one after the engine's own move.
  if (played && game->moves_played > moves_before) takeback_no_check(game);
  log_xboard_output("%s", answer);
}
