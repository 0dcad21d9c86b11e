/*
 * Formats the compile date for display and runs the engine's start-up steps in a fixed sequence.
 */
#include "vesk.h"

#include <cstring>

#include "computer/game_tables.h"
#include "evaluate.h"
#include "game.h"
#include "movegen.h"

const char *build_date()
{
  // __DATE__ pads a one-digit day with a blank ("Dec  7 2014"); drop it.
  static char date[16];
  const char *raw = __DATE__;
  size_t n = 0;
  // A repeated blank is skipped without advancing n, and the n + 1 bound keeps room for the
  // closing zero.
  for (size_t i = 0; raw[i] && n + 1 < sizeof date; i++) {
    if (raw[i] == ' ' && n > 0 && date[n - 1] == ' ') continue;
    date[n++] = raw[i];
  }
  date[n] = '\0';
  return date;
}

void initialise_vesk()
{
  playgame_init();
  set_game_tables({create_game_tables, release_game_tables, close_game_book});
  construct_inverse_diagonal_maps();
  generate_movement_tables();
  initialise_evaluation();
}
