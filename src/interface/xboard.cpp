// The XBoard dialect (Chess Engine Communication Protocol, version 2).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book.h"
#include "book/book_choice.h"
#include "evaluate.h"
#include "hash/hashtable.h"
#include "interface/commands.h"
#include "interface/line_text.h"
#include "interface/log.h"
#include "eval/syzygy.h"
#include "interface/tablebase_report.h"
#include "interface/tell_user.h"
#include "interface/xboard.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "vesk.h"

namespace {

// The value of an engine option: the text after the first "=", without
// surrounding blanks; false when the line holds no "=".
bool read_option_value(const char *line, char *value, size_t size)
{
  // Splitting at the first "=" lets the value itself contain further "=" characters.
  const char *equals = std::strchr(line, '=');
  if (!equals) return false;
  std::snprintf(value, size, "%s", skip_blanks(equals + 1));
  cut_trailing_blanks(value);
  return true;
}

}  // namespace

void handle_xboard(loop_state_t *loop, const char *)
{
  loop->interface_seen = true;
  loop->xboard_mode = true;
  // These switches are shared with the terminal display; handle_egtpath, for one, checks prompt
  // before it prints its table.
  prompt = show_board = san = false;
  // One dialect reports at a time: installing this function goes with clearing the UCI one.
  set_xboard_output_function(log_xboard_output);
  set_uci_output_function(nullptr);
  log_xboard_output("\n");
}

void handle_xboard_off(loop_state_t *loop, const char *)
{
  loop->xboard_mode = false;
  // All three switches become true, whatever they were before handle_xboard cleared them.
  prompt = show_board = san = true;
  log_xboard_output("\n");
}

void handle_protover(loop_state_t *loop, const char *)
{
  log_xboard_output("feature setboard=1 smp=1 time=1 sigint=0 colors=0 ping=1 memory=1 analyze=1 pause=1 nps=1 "
                    "myname=\"%s %s\" myversion=\"[%s %s %s]\"\n",
                    PROGRAM_NAME, PROGRAM_VERSION, PROGRAM_VERSION, build_date(), PROGRAM_ARCH);
  log_xboard_output("feature option=\"Opening book (polyglot) -file %s\"\n",
                    loop->pgbook_file ? loop->pgbook_file : "");
  // The interface is told of tablebase support only if this engine can probe them.
  if (tablebase_probing_available()) log_xboard_output("feature egt=\"syzygy\"\n");
  // This has to come last, since "done=1" tells the interface that the feature list is complete.
  log_xboard_output("feature done=1\n");
}

void handle_option(loop_state_t *loop, const char *line)
{
  // XBoard treats lines starting with "#" as comments, so this echo is not taken for an answer.
  log_xboard_output("# %s\n", line);
  const char *option = text_from_character(line, 8);
  char value[MAX_INPUT_LINE + 1];
  if (std::strstr(option, "Opening book (polyglot)")) {
    if (!read_option_value(line, value, sizeof value)) return;
    log_xboard_output("# %s\n", value);
    // A line without "=" has returned by now and keeps the current book. From here the old book
    // and its name are given up, and both pointers are cleared so that the early return below
    // leaves neither dangling.
    std::free(loop->pgbook_file);
    close_opening_book(loop->game->book);
    loop->game->book = nullptr;
    loop->pgbook_file = nullptr;
    // An empty file name (the interface's file field cleared) is no book.
    if (!value[0]) return;
    // value lives on the stack, so the loop keeps its own copy, which the next book option frees.
    // The name stays set even if opening fails.
    loop->pgbook_file = strdup(value);
    loop->game->book = open_opening_book(loop->pgbook_file);
    if (!loop->game->book) tell_user(loop, "Cannot open opening book %s", value);
  } else if (std::strstr(option, "GaviotaTbPath")) {
    if (read_option_value(line, value, sizeof value)) add_tablebase_path(value);
  } else {
    report_command_error(loop, "unknown option", line);
  }
}

void handle_egtpath(loop_state_t *, const char *line)
{
  add_tablebase_path(skip_blanks(text_from_character(line, 17)));
  unsigned flags = tablebase_flags();
  // The table is for a terminal user; in XBoard mode prompt is off and nothing is printed.
  if (flags && prompt) print_tablebase_availability(flags, true);
}

void handle_analyse(loop_state_t *loop, const char *)
{
  if (!loop->game) return;
  // The analysis reports every iteration, from the position at hand on.
  set_xboard_output_from_now(loop->game, log_xboard_output);
  loop->game->analysing = true;
  loop->in_play = false;
}

// The argument is echoed so that the interface can match each pong to its ping.
void handle_ping(loop_state_t *, const char *line) { log_xboard_output("pong %s\n", argument_text(line, "ping")); }

// The engine plays standard chess only.
void handle_variant(loop_state_t *, const char *line)
{
  if (!streq(line, "variant normal")) log_xboard_output("Error (variant not supported): %s\n", line);
}

// Each share is the move's weight out of the sum of all listed weights, so the sum is taken in a
// first pass: weights 3 and 1 print as 75.00% and 25.00%. The legal moves are generated because
// the short notation is built against them.
void send_book_moves(book_t *book, const board_t *board, uint8_t side_to_move)
{
  book_candidate_t candidates[MAX_MOVES];
  const int n = list_book_moves(book, board, side_to_move, candidates);
  long total = 0;
  for (int i = 0; i < n; i++) total += candidates[i].weight;
  movelist_t legal;
  generate_legal_moves(&legal, board, side_to_move);
  for (int i = 0; i < n; i++) {
    char san[16];
    log_xboard_output(" %s %.2f%%\n", short_move_string(candidates[i].move, &legal, san),
                      100.0 * candidates[i].weight / total);
  }
  if (n == 0) log_xboard_output(" no book moves\n");
  log_xboard_output("\n");
}

void send_best_move_hint(const gamestate_t *game, const board_t *board, uint8_t side_to_move)
{
  int depth, score;
  unsigned flags;
  move_t best = 0;
  // An entry can exist without a move; best is then 0 and no hint is given.
  if (!retrieve_table(game->transposition_table, board->hash, &depth, &score, &flags, &best) || !best) return;
  movelist_t legal;
  generate_legal_moves(&legal, board, side_to_move);
  // A table entry may stem from another position with a colliding hash, so the move is printed
  // only after it is found among the legal ones.
  for (int i = 0; i < legal.num_moves; i++) {
    if (legal.move[i] != best) continue;
    char san[16];
    log_xboard_output("Hint: %s\n", short_move_string(best, &legal, san));
    return;
  }
}

void handle_bk(loop_state_t *loop, const char *)
{
  // Here the position is the game's own board, while the shared function accepts whichever board
  // its caller names.
  send_book_moves(loop->game->book, loop->game->board, loop->game->side_to_move);
}
