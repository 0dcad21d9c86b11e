/*
 * Sets the tablebase path and reports what was found there. Both entry points set the path first,
 * then name the unreadable directories, then read the flags from which the report lines are built.
 */
#include "interface/tablebase_report.h"

#include <cstdio>

#include "eval/tablebase.h"
#include "evaluate.h"
#include "interface/commands.h"
#include "interface/line_text.h"
#include "interface/tell_user.h"

namespace {

const char *const amount[4] = {"No", "Some", "All", "All"};

// Sizes up to 5 are listed even when their field is 0, so "No" appears only for them.
bool listed(unsigned flags, int men) { return men <= 5 || tablebase_field(flags, men) != 0; }

}  // namespace

void print_tablebase_availability(unsigned flags, bool full_stop)
{
  // Flags of 6 give field 2 for 3 men, 1 for 4 and 0 for 5: "All", "Some", "No", and no line for 6
  // or 7.
  for (int men = SMALLEST_TABLEBASE; men <= LARGEST_TABLEBASE; men++)
    if (listed(flags, men))
      std::printf("%s %d piece tablebases available%s\n", amount[tablebase_field(flags, men)], men,
                  full_stop ? "." : "");
}

void tell_unreadable_tablebase_directories(const loop_state_t *loop)
{
  for (const std::string &directory : unreadable_tablebase_directories())
    tell_user(loop, "Cannot read the tablebase directory %s", directory.c_str());
}

void use_syzygy_path(loop_state_t *loop, const char *path)
{
  set_tablebase_path(path);
  tell_unreadable_tablebase_directories(loop);
  const unsigned flags = tablebase_flags();
  if (!flags) {
    // With both directory lists empty no path was given, so finding nothing goes unreported.
    const bool path_given = !tablebase_directories().empty() || !unreadable_tablebase_directories().empty();
    if (path_given) tell_user(loop, "No endgame tablebases available");
    return;
  }
  for (int men = SMALLEST_TABLEBASE; men <= LARGEST_TABLEBASE; men++)
    if (listed(flags, men))
      tell_user(loop, "%s %d piece tablebases available", amount[tablebase_field(flags, men)], men);
}

void handle_egtpath_syzygy(loop_state_t *loop, const char *line)
{
  set_tablebase_path(skip_blanks(argument_text(line, "egtpath syzygy")));
  tell_unreadable_tablebase_directories(loop);
  unsigned flags = tablebase_flags();
  if (flags && prompt) print_tablebase_availability(flags, true);
}
