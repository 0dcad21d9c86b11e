/*
 * Turns each text line into a record by replaying its moves on one shared game record and copying
 * the board before and after. Lines with fewer than two bars or an unreadable move are dropped
 * silently; a file that won't open ends the read, with earlier entries left in the output.
 */
#include "tuning_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "import/fen.h"
#include "inline/game.h"
#include "rules/move_text.h"

bool read_tuning_lines(gamestate_t *game, const std::vector<std::string> &files, std::vector<tuning_line_t> *out)
{
  for (const std::string &name : files) {
    FILE *f = std::fopen(name.c_str(), "r");
    if (!f) {
      std::fprintf(stderr, "cannot read %s\n", name.c_str());
      return false;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
      char *bar1 = std::strchr(line, '|');
      char *bar2 = bar1 ? std::strchr(bar1 + 1, '|') : nullptr;
      if (!bar2) continue;
      char *bar3 = std::strchr(bar2 + 1, '|');
      *bar1 = *bar2 = '\0';
      tuning_line_t p;
      p.has_reference = bar3 != nullptr;
      p.reference = bar3 ? std::atoi(bar3 + 1) : 0;
      setup_fen_position(game, line);
      p.root = *game->board;
      // The quiescence line from the root to the quiet leaf.
      bool readable = true;
      // An empty move field skips the loop, so the leaf equals the root.
      for (char *move = std::strtok(bar1 + 1, " \n"); move && readable; move = std::strtok(nullptr, " \n")) {
        const move_t m = move_string_to_move(game, move);
        if (m) playmove(game, m);
        else readable = false;
      }
      if (!readable) continue;
      p.leaf = *game->board;
      // Read after the replay, since each move played passes the turn.
      p.side_to_move = game->side_to_move;
      // The third bar is still in the buffer and stops atof: "0.5|34" gives 0.5.
      p.result = static_cast<float>(std::atof(bar2 + 1));
      out->push_back(p);
    }
    std::fclose(f);
  }
  return true;
}
