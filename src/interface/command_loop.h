// The command loop: its state, the console display flags, the prompt and
// the step after every line in which the engine moves, ponders or
// analyses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game.h"
#include "misc/input_reader.h"

// The time control last given, which every new game starts with again.
enum time_control_kind_t { NO_TIME_CONTROL, TIME_PER_MOVE, GAME_CLOCK, NO_TIME_LIMIT };
struct time_control_t {
  time_control_kind_t kind;
  int moves;           // GAME_CLOCK: moves per period, 0 for the whole game
  int time_msec;       // GAME_CLOCK: on each clock at the start
  int increment_msec;  // GAME_CLOCK: added per move
};

// Everything the loop carries from line to line (one record, owned by main).
struct loop_state_t {
  gamestate_t *game;     // the game of the main thread
  bool uci_mode;         // UCI commands are recognised
  bool in_play;          // the engine plays a side (clear in force mode)
  uint8_t my_colour;     // the side (player value) the engine plays
  int depth;             // depth limit handed to the root driver
  size_t hash_size;      // transposition-table entries for every new game
  int time_per_move;     // milliseconds given by "st"; only for the node-rate rule
  time_control_t time_control;  // set by "level", "st" and "st inf"
  int nps;               // node rate given by "nps"; negative for none
  char *pgbook_file;     // opening book file name (owned), or null
  int ncore;             // processors the process may run on
  int multipv;           // best lines a UCI search shows (0 counts as 1)
  bool position_refused; // the GUI's last position could not be set up
  bool paused;           // "pause": no thinking or pondering until "resume"
  bool interface_seen;   // "xboard" or "uci" was read: a program is driving the engine
  bool xboard_mode;      // "xboard" was read and not yet "xboard off"
  bool shell_opt_in;     // started with -shell: the shell escape stays allowed under an interface
  size_t ended_at;       // 1 + the half-moves of the position whose result was announced, 0 for none
  uint64_t ended_hash;   // and that position's hash key
};

// Process-wide state of the command interface.
extern bool show_board;  // print the board before each prompt
extern bool prompt;      // print the prompt; allows the "!" shell escape
extern bool san;         // announce the engine's moves in SAN, not coordinates
extern bool may_ponder;  // think on the opponent's time
extern int num_games;    // games started by "new" and "ucinewgame"

// The platform can test for waiting input without blocking.
inline constexpr bool ponder_ok = true;

// Lower-case letters of the piece types, for coordinate moves (e7e8q).
inline constexpr const char *lower_piece_str[6] = {"p", "n", "b", "r", "q", "k"};

// A move as the protocols write it: origin, destination and the lower-case
// promotion letter (e2e4, e7e8q). The buffer needs 6 characters.
char *coordinate_move_string(move_t move, char *buffer);

// The prompt, such as "#4w (f)+>", into a buffer of the given size.
void build_prompt(const loop_state_t *loop, char *buffer, size_t size);

// Takes the next line of input, waiting for it, into a buffer of
// MAX_INPUT_LINE + 1 characters: without its line end and leading white
// space, and written to the log. A line cut to fit is announced. False at
// the end of input. Every reader of input lines takes them here.
bool take_input_line(char *line);
// The line that take_input_line would take next, left where it is; false
// when no line waits.
bool peek_input_line(char *line);

// Runs one line (as take_input_line gives it): dispatch, then the
// after-line step.
void process_line(loop_state_t *loop, const char *line);

// Lets the engine move, ponder or analyse as the mode asks.
void after_line_step(loop_state_t *loop);

// Reads lines and runs them until the end of input.
void run_command_loop(loop_state_t *loop);

// Ends the game and the program with status 0.
[[noreturn]] void leave_program(loop_state_t *loop);
