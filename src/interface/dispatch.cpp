#include "interface/dispatch.h"

#include <cstring>

#include "interface/commands.h"

namespace {

constexpr match_rule_t EXACT = MATCH_EXACT;
constexpr match_rule_t PREFIX = MATCH_PREFIX;
constexpr match_rule_t CONTAINS = MATCH_CONTAINS;
constexpr match_rule_t FIRST = MATCH_FIRST_CHAR;

// The order matters: the contains rule lets an earlier entry claim lines
// meant for a later one ("sd" before "go", "st inf" before "st ").
const command_t commands[] = {
  // Dialect switches and the UCI commands, recognised only in UCI mode.
  {{{"xboard", EXACT}, {"xboard on", EXACT}}, ALWAYS, handle_xboard},
  {{{"xboard off", EXACT}}, ALWAYS, handle_xboard_off},
  {{{"uci", EXACT}, {"uci on", EXACT}}, ALWAYS, handle_uci},
  {{{"uci off", EXACT}}, ALWAYS, handle_uci_off},
  {{{"isready", EXACT}}, IN_UCI_MODE, handle_isready},
  {{{"debug", PREFIX}}, IN_UCI_MODE, handle_ignored},
  {{{"setoption", PREFIX}}, IN_UCI_MODE, handle_setoption},
  {{{"ucinewgame", EXACT}}, IN_UCI_MODE, handle_ucinewgame},
  {{{"position", CONTAINS}}, IN_UCI_MODE, handle_position},
  {{{"stop", EXACT}}, IN_UCI_MODE, handle_ignored},
  {{{"go", PREFIX}}, IN_UCI_MODE, handle_uci_go},
  {{{"ponderhit", CONTAINS}}, IN_UCI_MODE, handle_ignored},

  {{{"help", CONTAINS}}, ALWAYS, handle_help},
  {{{"protover", CONTAINS}}, ALWAYS, handle_protover},
  {{{"new", EXACT}}, ALWAYS, handle_new},
  {{{"accepted", PREFIX}, {"rejected", PREFIX}}, ALWAYS, handle_ignored},
  {{{"option", PREFIX}}, ALWAYS, handle_option},
  {{{"egtpath gaviota", PREFIX}}, ALWAYS, handle_egtpath},
  {{{"egtbpath", PREFIX}}, ALWAYS, handle_egtbpath},
  {{{"book", PREFIX}}, ALWAYS, handle_book},
  {{{"memory", PREFIX}}, ALWAYS, handle_memory},
  {{{"analyze", CONTAINS}, {"analyse", CONTAINS}}, ALWAYS, handle_analyse},
  {{{"force setboard", CONTAINS}}, ALWAYS, handle_force_setboard},
  {{{"force", PREFIX}}, ALWAYS, handle_force},
  {{{"undo", PREFIX}}, ALWAYS, handle_undo},
  {{{"remove", CONTAINS}, {"takeback", CONTAINS}}, ALWAYS, handle_remove},
  {{{"setboard", PREFIX}}, ALWAYS, handle_setboard},
  {{{"seteval", PREFIX}}, ALWAYS, handle_seteval},

  {{{"lperft", PREFIX}}, ALWAYS, handle_lperft},
  {{{"perft", PREFIX}}, ALWAYS, handle_perft},
  {{{"test movegen", PREFIX}}, ALWAYS, handle_test_movegen},
  {{{"test legal movegen", PREFIX}}, ALWAYS, handle_test_legal_movegen},
  {{{"test checkmovegen", PREFIX}}, ALWAYS, handle_test_checkmovegen},
  {{{"test benchmark", PREFIX}}, ALWAYS, handle_test_benchmark},
  {{{"test smp", PREFIX}}, ALWAYS, handle_test_smp},
  {{{"test", PREFIX}}, ALWAYS, handle_test_unknown},

  {{{"sd", CONTAINS}}, ALWAYS, handle_sd},
  {{{"threads", CONTAINS}, {"cores", CONTAINS}}, ALWAYS, handle_threads},
  {{{"go", CONTAINS}}, ALWAYS, handle_go},
  {{{"st inf", CONTAINS}}, ALWAYS, handle_st_inf},
  {{{"st ", CONTAINS}}, ALWAYS, handle_st},
  {{{"computer", PREFIX}, {"name", PREFIX}, {"rating", PREFIX}}, ALWAYS, handle_ignored},
  {{{"random", CONTAINS}}, ALWAYS, handle_random},
  {{{"easy", CONTAINS}, {"ponder off", EXACT}}, ALWAYS, handle_ponder_off},
  {{{"hard", CONTAINS}, {"ponder on", EXACT}}, ALWAYS, handle_ponder_on},
  {{{"post", PREFIX}}, ALWAYS, handle_post},
  {{{"nopost", PREFIX}}, ALWAYS, handle_nopost},
  {{{"?", FIRST}}, ALWAYS, handle_ignored},
  {{{"hint", PREFIX}}, ALWAYS, handle_hint},
  {{{"otim", PREFIX}}, ALWAYS, handle_ignored},
  {{{"ping", PREFIX}}, ALWAYS, handle_ping},
  {{{"result", PREFIX}}, ALWAYS, handle_ignored},
  {{{"time", PREFIX}}, ALWAYS, handle_time},
  {{{"nps", CONTAINS}}, ALWAYS, handle_nps},
  {{{"maxnodes", CONTAINS}}, ALWAYS, handle_maxnodes},
  {{{"level", PREFIX}}, ALWAYS, handle_level},

  {{{"quit", EXACT}, {"exit", EXACT}, {"bye", EXACT}}, ALWAYS, handle_quit},
  {{{"eval", EXACT}}, ALWAYS, handle_eval},
  {{{"prompt on", PREFIX}, {"prompt off", PREFIX}}, ALWAYS, handle_prompt_switch},
  {{{"unicode on", PREFIX}, {"unicode off", PREFIX}}, ALWAYS, handle_unicode_switch},
  {{{"colour on", PREFIX}, {"colour off", PREFIX}}, ALWAYS, handle_colour_switch},
  {{{"board on", PREFIX}, {"board off", PREFIX}}, ALWAYS, handle_board_switch},
  {{{"board", EXACT}}, ALWAYS, handle_board},
  {{{"fen", EXACT}}, ALWAYS, handle_fen},
  {{{"moves", EXACT}}, ALWAYS, handle_moves},
  {{{"pseudomoves", EXACT}}, ALWAYS, handle_pseudomoves},
  {{{"readfen", CONTAINS}, {"readepd", CONTAINS}}, ALWAYS, handle_readfen},
  {{{"!", FIRST}}, WITH_PROMPT, handle_shell},

  // Whatever no entry above claims is a move.
  {{{"", MATCH_ANY}}, ALWAYS, handle_move},
};

constexpr int number_of_commands = sizeof commands / sizeof commands[0];

bool condition_holds(const loop_state_t *loop, match_condition_t condition)
{
  switch (condition) {
    case IN_UCI_MODE: return loop->uci_mode;
    case WITH_PROMPT: return prompt;
    default: return true;
  }
}

}  // namespace

bool keyword_matches(const keyword_t *keyword, const char *line)
{
  switch (keyword->rule) {
    case MATCH_EXACT: return std::strcmp(line, keyword->text) == 0;
    case MATCH_PREFIX: return std::strncmp(line, keyword->text, std::strlen(keyword->text)) == 0;
    case MATCH_CONTAINS: return std::strstr(line, keyword->text) != nullptr;
    case MATCH_FIRST_CHAR: return line[0] == keyword->text[0];
    case MATCH_ANY: return line[0] != '\0';
  }
  return false;
}

const command_t *find_command(const loop_state_t *loop, const char *line)
{
  if (line[0] == '\0') return nullptr;
  for (const command_t &command : commands) {
    if (!condition_holds(loop, command.condition)) continue;
    for (const keyword_t &keyword : command.keywords)
      if (keyword.text && keyword_matches(&keyword, line)) return &command;
  }
  return nullptr;
}

bool dispatch_line(loop_state_t *loop, const char *line)
{
  const command_t *command = find_command(loop, line);
  if (!command) return false;
  command->handler(loop, line);
  return true;
}

const command_t *command_table() { return commands; }
int command_table_size() { return number_of_commands; }
