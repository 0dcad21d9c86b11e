// What the engine does with input that arrives while it thinks. The search
// asks the game's check_keyboard callback at every node of the main thread;
// a true answer stops the search and the best move found so far is played.
#pragma once

#include "game.h"

// The engine's own move (console and XBoard): a line that steers the
// search ("?", "stop", "post", "pause", "quit", ...) acts at once; a line
// that calls the move off stops the search and is left waiting; any other
// line (a move typed ahead, "fen", "draw", ...) is held and carried out
// after the move.
bool keyboard_input_on_move(gamestate_t *game);
// Lines held while the engine thought wait to be carried out.
bool lines_held();
// A line waits for the command loop: one held, or one not yet read.
bool line_waits_for_command_loop();
// Takes the first of them into a buffer of MAX_INPUT_LINE + 1 characters;
// false when none is held.
bool take_held_line(char *line);
// A UCI "go": "ponderhit", "stop" and "quit".
bool uci_keyboard_input_on_move(gamestate_t *game);
// A UCI "go infinite" or "go ponder", which the GUI ends: the same, and
// the end of input (the GUI is gone) stops the search as "stop" does.
bool uci_input_on_open_search(gamestate_t *game);
// Pondering and the searches of analysis. A line that asks nothing of the
// position searched ("ping", "pause", "hint", "bk", "post", "nopost"; in
// analysis also ".")
// is read and answered at once, and the search goes on; any other line
// stops the search and is left for the command loop.
bool input_on_open_search(gamestate_t *game);
bool line_is_answered_in_search(const char *line, bool analysing);
// The long built-in tests (perft, benchmarks): true as soon as a line
// waits, which the command loop then reads. The end of input does not stop
// them: "perft 7" piped in runs to its end.
bool interrupt_on_line(gamestate_t *game);

// A line that ends the engine's thinking on its own move without a move:
// the game the move is meant for is being ended or changed ("new",
// "force", "setboard", "undo", "remove", "takeback", "result"). Such a line
// is left for the command loop to carry out.
bool line_calls_off_engine_move(const char *line);
// Such a line is the next line of input.
bool engine_move_called_off();
