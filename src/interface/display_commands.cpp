// Showing the position, and the switches of the console display.
#include <cstdio>

#include "export/fen.h"
#include "interface/commands.h"
#include "interface/line_text.h"

void handle_fen(loop_state_t *loop, const char *)
{
  std::printf("%s\n", make_fen_string(loop->game, nullptr));
}

void handle_board(loop_state_t *loop, const char *)
{
  print_bitboards(loop->game->board);
  print_board(loop->game->board);
}

// The table sends only "board on" and "board off" here, so a line that is not the first must be
// the second.
void handle_board_switch(loop_state_t *, const char *line) { show_board = line_begins_with(line, "board on"); }

// The flag also decides whether the table offers the "!" row, so "prompt off" closes the shell
// escape along with hiding the prompt.
void handle_prompt_switch(loop_state_t *, const char *line)
{
  if (line_begins_with(line, "prompt on")) {
    prompt = true;
  } else {
    std::printf("\n");
    prompt = false;
  }
}

void handle_unicode_switch(loop_state_t *, const char *line) { unicode_board = line_begins_with(line, "unicode on"); }
void handle_colour_switch(loop_state_t *, const char *line) { ansi_colours = line_begins_with(line, "colour on"); }
