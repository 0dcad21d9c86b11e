// Setting up positions: a new game, a position from FEN text or a file.
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "hash/hashtable.h"
#include "import/fen.h"
#include "interface/commands.h"
#include "interface/line_text.h"
#include "interface/log.h"
#include "interface/position_check.h"

namespace {

// The FEN after the first blank at or beyond the given character of the
// line, further blanks skipped; null when there is no blank.
const char *fen_after_first_blank(const char *line, size_t from_character)
{
  const char *blank = std::strchr(text_from_character(line, from_character), ' ');
  return blank ? skip_blanks(blank) : nullptr;
}

// Sets up the position unless there is none or the engine cannot play it;
// false (with the game unchanged and the fault reported) when it cannot.
bool set_position_from_fen(gamestate_t *game, const char *fen)
{
  const char *fault = fen && *fen ? find_fen_position_fault(fen) : "no FEN given";
  if (fault) {
    report_unplayable_position(fault);
    return false;
  }
  setup_fen_position(game, fen);
  return true;
}

}  // namespace

void handle_new(loop_state_t *loop, const char *)
{
  // In analysis the new game's start position is analysed in turn.
  const bool analysing = loop->game->analysing;
  end_game(loop->game);
  gamestate_t *game = create_game();
  loop->game = game;
  game->book = loop->pgbook_file ? open_opening_book(loop->pgbook_file) : nullptr;
  set_transposition_table_size(game, loop->hash_size);
  start_new_game(game);
  loop->depth = 60;
  num_games++;
  log_game_start(num_games);
  loop->my_colour = BLACK;
  loop->in_play = !analysing;
  game->analysing = analysing;
  loop->position_refused = false;
  restart_time_control(loop);
}

// After a refused position the engine does not think about the old one,
// which the interface no longer shows, until a position is accepted.
void handle_setboard(loop_state_t *loop, const char *line)
{
  // A missing FEN is answered and changes nothing; a bad one is refused.
  const char *fen = fen_after_first_blank(line, 1);
  const bool accepted = set_position_from_fen(loop->game, fen);
  if (fen && *fen) loop->position_refused = !accepted;
}

void handle_force_setboard(loop_state_t *loop, const char *line)
{
  // The search for the blank starts just after "force s".
  const char *fen = fen_after_first_blank(line, 8);
  const bool accepted = set_position_from_fen(loop->game, fen);
  if (!fen || !*fen) return;
  loop->position_refused = !accepted;
  if (accepted) loop->in_play = false;
}

void handle_readfen(loop_state_t *loop, const char *line)
{
  const char *filename = text_from_character(line, 9);
  if (!*skip_blanks(filename)) {
    std::printf("No file name given: %.7s FILE\n", line);
    return;
  }
  FILE *file = std::fopen(filename, "r");
  if (!file) {
    std::printf("Can't open file: %s\n", filename);
    return;
  }
  char fen[4096];
  bool read = std::fgets(fen, sizeof fen, file) != nullptr;
  std::fclose(file);
  if (!read) {
    std::printf("No position in file: %s\n", filename);
    return;
  }
  chomp(fen);
  if (set_position_from_fen(loop->game, fen)) print_board(loop->game->board);
}
