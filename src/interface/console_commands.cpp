// Help, the shell escape and leaving the program.
#include <cstdlib>

#include "interface/commands.h"
#include "interface/help.h"
#include "interface/line_text.h"
#include "interface/log.h"
#include "misc/input_reader.h"

void handle_help(loop_state_t *, const char *line)
{
  const char *topic = skip_blanks(text_from_character(line, 5));
  print_help(*topic ? topic : "help");
}

bool shell_allowed(const loop_state_t *loop) { return !loop->interface_seen || loop->shell_opt_in; }

void handle_shell(loop_state_t *loop, const char *line)
{
  // A program that drives the engine could otherwise run any command on the
  // machine by switching the prompt back on.
  if (!shell_allowed(loop)) {
    log_xboard_output("Error (shell escape refused after xboard or uci; start with -shell to allow it): %s\n", line);
    return;
  }
  // The command's output goes straight to the terminal; its status is its
  // own. It may read the terminal too, so the reader keeps off meanwhile.
  pause_input_reader();
  int status = std::system(line + 1);
  (void)status;
  resume_input_reader();
}

void handle_quit(loop_state_t *loop, const char *line)
{
  // An interface leaves analysis with "exit", also when the analysis has
  // already stopped by itself (a mate found, a position without moves) or
  // never ran: under XBoard the line ends the analysis, never the engine.
  if (streq(line, "exit") && (loop->game->analysing || (loop->xboard_mode && !loop->uci_mode))) {
    loop->game->analysing = false;
    return;
  }
  leave_program(loop);
}

void handle_ignored(loop_state_t *, const char *) {}
