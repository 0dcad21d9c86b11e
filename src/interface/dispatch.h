// The dispatch table: which command a line of input is. Entries are tried
// in order and the first that matches is carried out. A command is a word
// at the start of the line, never a word found somewhere inside it, so an
// argument (a name, a file name, a book path) cannot turn the line into
// another command.
#pragma once

#include "interface/command_loop.h"

enum match_rule_t {
  MATCH_EXACT,       // the line is the keyword
  MATCH_WORD,        // the line begins with the keyword, then a blank or its end
  MATCH_FIRST_CHAR,  // the line begins with the keyword's one character
  MATCH_ANY,         // any non-empty line
};

enum match_condition_t {
  ALWAYS,
  IN_UCI_MODE,  // only while UCI commands are recognised
  WITH_PROMPT,  // only while the prompt is shown
};

// What a line does when it arrives while the engine thinks on its own move
// (console and XBoard).
enum while_thinking_t {
  HELD_FOR_LATER,  // carried out after the move, in its turn
  CARRIED_OUT,     // its handler runs at once and the search goes on
  MOVES_NOW,       // the search stops and the best move found is played
  DROPPED,         // nothing: the clocks are dealt with after the move
  PAUSES_CLOCK,    // the clock stops until "resume"
  ENDS_PROGRAM,    // at once, without the move
};

struct keyword_t {
  const char *text;
  match_rule_t rule;
  while_thinking_t while_thinking = HELD_FOR_LATER;
};

typedef void (*command_handler_t)(loop_state_t *loop, const char *line);

struct command_t {
  keyword_t keywords[3];  // unused slots have a null text
  match_condition_t condition;
  command_handler_t handler;
};

bool keyword_matches(const keyword_t *keyword, const char *line);

// The first entry that claims the line, or null (empty lines match nothing);
// when keyword is given, it is set to the entry's keyword that matched.
const command_t *find_command(const loop_state_t *loop, const char *line, const keyword_t **keyword = nullptr);

// Carries the line out; false when no entry claims it.
bool dispatch_line(loop_state_t *loop, const char *line);

// The table itself, for inspection: its entries and their number.
const command_t *command_table();
int command_table_size();
