// The engine's resources and manners: table size, threads, opening book,
// tablebases, randomness, pondering, thinking output and evaluation.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "book/book.h"
#include "evaluate.h"
#include "hash/hashtable.h"
#include "interface/command_arithmetic.h"
#include "interface/commands.h"
#include "interface/line_text.h"
#include "interface/log.h"
#include "interface/tablebase_report.h"
#include "interface/tell_user.h"
#include "misc/genrand.h"
#include "smp/smp.h"

// An unreadable number is reported and leaves the present table alone. A good one is converted to
// entries, remembered in the loop state for later games, and applied at once to the current game.
void handle_memory(loop_state_t *loop, const char *line)
{
  uint64_t megabytes;
  if (!read_unsigned(argument_text(line, "memory"), &megabytes)) {
    report_command_error(loop, "bad memory size", line);
    return;
  }
  loop->hash_size = hash_entries_for_megabytes(megabytes);
  set_transposition_table_size(loop->game, loop->hash_size);
}

void handle_threads(loop_state_t *, const char *line)
{
  // Steps over the command word by its letters, because "threads 4" and "cores 4" both arrive here
  // and leave " 4" to be read. The cast keeps isalpha defined for characters with negative values.
  const char *p = line;
  while (std::isalpha(static_cast<unsigned char>(*p))) p++;
  // A line without a count stops the extra threads: the main thread
  // searches alone.
  int n = 0;
  read_int(p, &n);
  // The count replaces the earlier one and isn't added to it: the running threads end before new
  // ones start.
  kill_threads();
  if (n > 0) init_threads(n);
  if (show_board) std::printf("Started %d threads\n", get_number_of_threads());
}

// The old book is given up before the new name is tried, so a name that cannot be opened leaves
// the game with no book, though pgbook_file still holds that name.
void handle_book(loop_state_t *loop, const char *line)
{
  // The line is const and cutting the blanks edits in place, hence the copy. Blanks inside a file
  // name survive.
  char name[MAX_INPUT_LINE + 1];
  std::snprintf(name, sizeof name, "%s", skip_blanks(argument_text(line, "book")));
  cut_trailing_blanks(name);

  close_opening_book(loop->game->book);
  loop->game->book = nullptr;
  std::free(loop->pgbook_file);
  loop->pgbook_file = nullptr;
  // "book off", and "book" with no name, leave the game without a book.
  if (!name[0] || streq(name, "off")) return;
  // The loop state owns this copy; the next "book" line frees it.
  loop->pgbook_file = strdup(name);
  loop->game->book = open_opening_book(loop->pgbook_file);
  if (!loop->game->book) tell_user(loop, "Cannot open opening book %s", name);
}

void handle_egtbpath(loop_state_t *loop, const char *line)
{
  add_tablebase_path(skip_blanks(argument_text(line, "egtbpath")));
  tell_unreadable_tablebase_directories(loop);
  unsigned flags = tablebase_flags();
  if (flags)
    print_tablebase_availability(flags, true);
  else
    std::printf("No endgame tablebases available.\n");
}

void handle_random(loop_state_t *, const char *) { sgenrand(static_cast<uint32_t>(std::time(nullptr))); }

// "easy" and "hard" are marked CARRIED_OUT in the dispatch table, so these two may run in the
// middle of a search and do no more than set the flag.
void handle_ponder_off(loop_state_t *, const char *) { may_ponder = false; }
void handle_ponder_on(loop_state_t *, const char *) { may_ponder = true; }

// Thinking output, for the game being played and the games started later.
void handle_post(loop_state_t *loop, const char *) { set_xboard_output_from_now(loop->game, log_xboard_output); }
void handle_nopost(loop_state_t *loop, const char *) { set_xboard_output_from_now(loop->game, nullptr); }

void handle_eval(loop_state_t *loop, const char *)
{
  gamestate_t *game = loop->game;
  game->root_board = game->board;
  std::printf("Static evaluation: %d\n", static_evaluation(game, game->side_to_move, -MATE_SCORE, MATE_SCORE));
}

// Splits at the first '=': "seteval NAME = 5" gives the name "NAME", its trailing blank cut, and
// the value text " 5".
void handle_seteval(loop_state_t *loop, const char *line)
{
  const char *text = skip_blanks(argument_text(line, "seteval"));
  const char *equals = std::strchr(text, '=');
  if (!equals) {
    tell_user(loop, "No value given: seteval NAME=VALUE");
    return;
  }
  char name[MAX_INPUT_LINE + 1];
  // The precision limits the copy to the characters before '=', three of them for "ABC=7".
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(equals - text), text);
  cut_trailing_blanks(name);
  int value = 0;
  read_int(equals + 1, &value);
  int low, high;
  // The range is asked for first because the answer also tells whether the name is known, and its
  // two limits are needed for the message if the value is refused.
  if (!evaluation_parameter_range(name, &low, &high)) {
    initialise_evaluation();
    tell_user(loop, "Unknown evaluation parameter: %s", name);
  } else if (!set_evaluation_parameter(name, value)) {
    tell_user(loop, "Value out of range for %s: %s (it takes %d to %d)", name, skip_blanks(equals + 1), low, high);
  } else {
    // The derived tables follow the parameters.
    initialise_evaluation();
  }
}
