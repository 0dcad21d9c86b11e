// The UCI dialect's own work beyond the dispatch handlers: the options,
// replaying the moves of a "position" line, reading the limits of a "go"
// line, and the "bestmove" answer.
#pragma once

#include <cstdint>
#include <string>

#include "game.h"
#include "interface/command_loop.h"

// Sets the game back to its first position and plays the coordinate moves
// of the text (e2e4 e7e5 e7e8q ...). A move that matches no legal move of
// its position ends the replay: the legal moves are then listed on standard
// error and the moves before it stay played. Returns null when every move
// was played, else the text from the move that was not. moves may be null.
const char *replay_game(gamestate_t *game, const char *moves);

// What a "go" line asks of the search, beyond the clock it sets.
struct go_command_t {
  int depth;                     // depth limit for the root driver
  bool infinite;                 // the GUI ends the search with "stop"
  bool ponder;                   // the GUI ends it with "ponderhit" or "stop"
  uint64_t nodes;                // stop at about this many nodes; 0: no limit
  int num_searchmoves;           // the root moves to choose from; 0: all
  move_t searchmoves[MAX_MOVES];
};

// Reads the parameters of a "go" line and installs the game's clock from
// them. They are taken in a fixed order, whatever their order in the line,
// so that "wtime" and "btime" override "movetime", and "mate", "depth" and
// "ponder" lift every time limit. "nodes" lifts the five seconds a move
// that hold when the line gives no clock.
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
