// The UCI dialect's own work beyond the dispatch handlers: the options,
// replaying the moves of a "position" line, reading the limits of a "go"
// line, and the "bestmove" answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game.h"
#include "interface/command_loop.h"

// Sets the game back to its first position and plays the coordinate moves
// of the text (e2e4 e7e5 e7e8q ...). A move that matches no legal move of
// its position ends the replay, and the moves before it stay played.
// Returns null when every move was played, else the text from the move that
// was not. moves may be null.
const char *replay_game(gamestate_t *game, const char *moves);

// The limits a "go" line gives, as it gives them, whatever their order.
struct go_limits_t {
  std::optional<int> movetime;      // milliseconds for this move
  std::optional<int> time_left[2];  // wtime, btime
  int time_inc[2];                  // winc, binc; 0 when not given
  int movestogo;                    // 0 when not given
  std::optional<int> depth;         // half-moves
  std::optional<int> mate;          // moves
  uint64_t nodes;                   // 0 when not given
  bool infinite;                    // the GUI ends the search with "stop"
  bool ponder;                      // the GUI ends it with "ponderhit" or "stop"
  int num_searchmoves;              // the root moves to choose from; 0: all
  move_t searchmoves[MAX_MOVES];
};
go_limits_t read_go_limits(const gamestate_t *game, const char *line);

// The clock that stops a search.
enum go_clock_t { GO_NO_CLOCK, GO_MOVETIME, GO_GAME_CLOCK };

// The search a "go" line asks for, derived once from its limits. A time for
// the move holds whatever else is given; else the side to move's clock does;
// with neither, depth, nodes and mate search without a clock, and a line
// without any limit takes five seconds. Depth, nodes, mate and the clock
// stop the search at whichever comes first. "infinite" lifts the clock, and
// "ponder" holds it until "ponderhit".
struct go_budget_t {
  int depth;               // depth limit of the root driver
  uint64_t nodes;          // 0: no node limit
  go_clock_t clock;        // with "ponder", the clock from "ponderhit" on
  int movetime;            // with GO_MOVETIME
  bool ended_by_gui;       // "infinite" or "ponder": the answer waits for the GUI
  bool lone_move_at_once;  // a clock alone rules: a single legal move needs no search
  bool book_move;          // no depth, node, mate or infinite search is asked: the book may answer
};
go_budget_t go_budget(const go_limits_t &limits, int side);

// What handle_uci_go works from: the line's limits and the budget derived
// from them.
struct go_command_t {
  go_limits_t limits;
  go_budget_t budget;
};

// Reads a "go" line, derives its budget and installs the game's clock.
go_command_t apply_go_parameters(loop_state_t *loop, gamestate_t *game, const char *line);

// The answer to a "go": "bestmove e2e4 ponder e7e5" after the move just
// played, or "bestmove 0000" when the root driver played none. The buffer
// needs 32 characters.
char *bestmove_text(const gamestate_t *game, bool played, char *buffer);

// A "setoption name <id> [value <x>]" line: the name with its words
// separated by single blanks, and the value text without the blanks around
// it. False when the line names no option.
struct setoption_t {
  std::string name;
  std::string value;
  bool has_value;
};
bool read_setoption(const char *line, setoption_t *option);

// Transposition-table entries for the Hash option's megabytes: the table
// takes the whole budget (the table is then rounded down to a power of two).
size_t hash_entries_for_option(int megabytes);
