/*
 * Decides which command a line of input is and runs its handler. One ordered table joins keywords,
 * a condition and a handler in each row. find_command walks it from the top and stops at the first
 * row whose condition holds and one of whose keywords matches; dispatch_line then calls that row's
 * handler with the whole line, so the handler reads its own arguments. The lookup itself changes
 * no state, so a caller can learn what a line is, and how it behaves during a search, without
 * carrying it out. Moving a row can change which command a line becomes.
 */
#include "interface/dispatch.h"

#include <cstring>

#include "interface/commands.h"
#include "interface/line_text.h"

namespace {

constexpr match_rule_t EXACT = MATCH_EXACT;
constexpr match_rule_t WORD = MATCH_WORD;
constexpr match_rule_t FIRST = MATCH_FIRST_CHAR;

// Where two entries could claim one line the earlier wins: "st inf" before
// "st", "force setboard" before "force", the named tests before "test".
const command_t commands[] = {
  // Dialect switches and the UCI commands, recognised only in UCI mode.
  {{{"xboard", EXACT}, {"xboard on", EXACT}}, ALWAYS, handle_xboard},
  {{{"xboard off", EXACT}}, ALWAYS, handle_xboard_off},
  {{{"uci", EXACT}, {"uci on", EXACT}}, ALWAYS, handle_uci},
  {{{"uci off", EXACT}}, ALWAYS, handle_uci_off},
  {{{"isready", EXACT}}, IN_UCI_MODE, handle_isready},
  {{{"debug", WORD}}, IN_UCI_MODE, handle_ignored},
  {{{"setoption", WORD}}, IN_UCI_MODE, handle_setoption},
  {{{"ucinewgame", EXACT}}, IN_UCI_MODE, handle_ucinewgame},
  {{{"position", WORD}}, IN_UCI_MODE, handle_position},
  {{{"stop", EXACT}}, IN_UCI_MODE, handle_ignored},
  {{{"go", WORD}}, IN_UCI_MODE, handle_uci_go},
  {{{"ponderhit", WORD}}, IN_UCI_MODE, handle_ignored},

  {{{"help", WORD}}, ALWAYS, handle_help},
  {{{"protover", WORD}}, ALWAYS, handle_protover},
  {{{"new", EXACT}}, ALWAYS, handle_new},
  {{{"accepted", WORD}, {"rejected", WORD}}, ALWAYS, handle_ignored},
  {{{"option", WORD}}, ALWAYS, handle_option},
  {{{"egtpath syzygy", WORD}}, ALWAYS, handle_egtpath_syzygy},
  {{{"egtpath gaviota", WORD}}, ALWAYS, handle_egtpath},
  {{{"egtbpath", WORD}}, ALWAYS, handle_egtbpath},
  {{{"book", WORD}}, ALWAYS, handle_book},
  {{{"memory", WORD}}, ALWAYS, handle_memory},
  {{{"analyze", WORD}, {"analyse", WORD}}, ALWAYS, handle_analyse},
  {{{"force setboard", WORD}}, ALWAYS, handle_force_setboard},
  {{{"force", WORD}}, ALWAYS, handle_force},
  {{{"undo", WORD}}, ALWAYS, handle_undo},
  {{{"remove", WORD}, {"takeback", WORD}}, ALWAYS, handle_remove},
  {{{"setboard", WORD}}, ALWAYS, handle_setboard},
  {{{"seteval", WORD}}, ALWAYS, handle_seteval},

  {{{"lperft", WORD}}, ALWAYS, handle_lperft},
  {{{"perft", WORD}}, ALWAYS, handle_perft},
  {{{"test movegen", WORD}}, ALWAYS, handle_test_movegen},
  {{{"test legal movegen", WORD}}, ALWAYS, handle_test_legal_movegen},
  {{{"test checkmovegen", WORD}}, ALWAYS, handle_test_checkmovegen},
  {{{"test benchmark", WORD}}, ALWAYS, handle_test_benchmark},
  {{{"test smp", WORD}}, ALWAYS, handle_test_smp},
  {{{"test", WORD}}, ALWAYS, handle_test_unknown},

  {{{"sd", WORD}}, ALWAYS, handle_sd},
  {{{"threads", WORD}, {"cores", WORD}}, ALWAYS, handle_threads},
  {{{"go", WORD}}, ALWAYS, handle_go},
  {{{"playother", WORD}}, ALWAYS, handle_playother},
  {{{"st inf", WORD}}, ALWAYS, handle_st_inf},
  {{{"st", WORD}}, ALWAYS, handle_st},
  {{{"computer", WORD}, {"name", WORD}, {"rating", WORD}}, ALWAYS, handle_ignored},
  {{{"ics", WORD}}, ALWAYS, handle_ignored},
  {{{"variant", WORD}}, ALWAYS, handle_variant},
  {{{"random", WORD, CARRIED_OUT}}, ALWAYS, handle_random},
  {{{"easy", WORD, CARRIED_OUT}, {"ponder off", EXACT}}, ALWAYS, handle_ponder_off},
  {{{"hard", WORD, CARRIED_OUT}, {"ponder on", EXACT}}, ALWAYS, handle_ponder_on},
  {{{"post", WORD, CARRIED_OUT}}, ALWAYS, handle_post},
  {{{"nopost", WORD, CARRIED_OUT}}, ALWAYS, handle_nopost},
  {{{"?", FIRST, MOVES_NOW}}, ALWAYS, handle_ignored},
  {{{".", EXACT}}, ALWAYS, handle_ignored},
  {{{"hint", WORD}}, ALWAYS, handle_hint},
  {{{"bk", WORD}}, ALWAYS, handle_bk},
  {{{"draw", WORD}}, ALWAYS, handle_draw},
  {{{"pause", WORD, PAUSES_CLOCK}}, ALWAYS, handle_pause},
  {{{"resume", WORD}}, ALWAYS, handle_resume},
  {{{"otim", WORD, DROPPED}}, ALWAYS, handle_ignored},
  {{{"ping", WORD}}, ALWAYS, handle_ping},
  {{{"result", WORD}}, ALWAYS, handle_result},
  {{{"time", WORD, DROPPED}}, ALWAYS, handle_time},
  {{{"nps", WORD}}, ALWAYS, handle_nps},
  {{{"maxnodes", WORD}}, ALWAYS, handle_maxnodes},
  {{{"level", WORD}}, ALWAYS, handle_level},

  {{{"quit", EXACT, ENDS_PROGRAM}, {"exit", EXACT}, {"bye", EXACT}}, ALWAYS, handle_quit},
  {{{"eval", EXACT}}, ALWAYS, handle_eval},
  {{{"prompt on", WORD}, {"prompt off", WORD}}, ALWAYS, handle_prompt_switch},
  {{{"unicode on", WORD}, {"unicode off", WORD}}, ALWAYS, handle_unicode_switch},
  {{{"colour on", WORD}, {"colour off", WORD}}, ALWAYS, handle_colour_switch},
  {{{"board on", WORD}, {"board off", WORD}}, ALWAYS, handle_board_switch},
  {{{"board", EXACT}}, ALWAYS, handle_board},
  {{{"fen", EXACT}}, ALWAYS, handle_fen},
  {{{"moves", EXACT}}, ALWAYS, handle_moves},
  {{{"pseudomoves", EXACT}}, ALWAYS, handle_pseudomoves},
  {{{"readfen", WORD}, {"readepd", WORD}}, ALWAYS, handle_readfen},
  {{{"!", FIRST}}, WITH_PROMPT, handle_shell},

  // Whatever no entry above claims is a move, or else an unknown command;
  // outside UCI "stop" is one too, but makes the engine move now when it
  // comes while the engine thinks.
  {{{"stop", WORD, MOVES_NOW}, {"", MATCH_ANY}}, ALWAYS, handle_move},
};

// Computed from the array, so a new row needs no count kept in step by hand.
constexpr int number_of_commands = sizeof commands / sizeof commands[0];

// Tested afresh on every lookup, so a line that changes the mode decides how the next line is
// read. "go depth 5" reaches handle_uci_go while uci_mode is set; with it clear that row is
// skipped and the later "go" row sends the same line to handle_go.
bool condition_holds(const loop_state_t *loop, match_condition_t condition)
{
  switch (condition) {
    case IN_UCI_MODE: return loop->uci_mode;
    // The process-wide flag, not a field of the loop state. With it clear, "!ls" passes the shell
    // row by and ends in the last row, as a move for handle_move.
    case WITH_PROMPT: return prompt;
    default: return true;
  }
}

}  // namespace

bool keyword_matches(const keyword_t *keyword, const char *line)
{
  switch (keyword->rule) {
    // The whole line must agree, trailing blanks included: "new" starts a game, while "new game"
    // matches no keyword of its own and falls through to handle_move.
    case MATCH_EXACT: return std::strcmp(line, keyword->text) == 0;
    case MATCH_WORD: return line_begins_with_word(line, keyword->text);
    // Whatever follows the character is left to the handler, so "!ls -l" is claimed by "!" without
    // a blank between.
    case MATCH_FIRST_CHAR: return line[0] == keyword->text[0];
    // The keyword's text plays no part here; the table gives it as "", not null, because a null
    // text marks an unused slot.
    case MATCH_ANY: return line[0] != '\0';
  }
  // Reached only if the rule holds a value outside the enumeration.
  return false;
}

// The results point into the static table, so they stay valid and must not be freed. The matched
// pointer is written only on success; a caller that gets null back finds its own variable as it
// was.
const command_t *find_command(const loop_state_t *loop, const char *line, const keyword_t **matched)
{
  // The last row takes any non-empty line in every mode, so an empty line is the one input that
  // gives null.
  if (line[0] == '\0') return nullptr;
  for (const command_t &command : commands) {
    if (!condition_holds(loop, command.condition)) continue;
    for (const keyword_t &keyword : command.keywords) {
      // Each row has room for three keywords and the slots it doesn't fill are zeroed. The null
      // test has to come first, since keyword_matches reads through the text.
      if (!keyword.text || !keyword_matches(&keyword, line)) continue;
      // The keyword is handed back as well as the row because the behaviour during a search
      // belongs to the keyword: "quit" is ENDS_PROGRAM, while "exit" in the same row is
      // HELD_FOR_LATER.
      if (matched) *matched = &keyword;
      return &command;
    }
  }
  return nullptr;
}

// True means only that a row claimed the line. Handlers return nothing, so a refused or malformed
// argument still gives true.
bool dispatch_line(loop_state_t *loop, const char *line)
{
  const command_t *command = find_command(loop, line);
  if (!command) return false;
  command->handler(loop, line);
  return true;
}

const command_t *command_table() { return commands; }
int command_table_size() { return number_of_commands; }
