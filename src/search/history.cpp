#include "search/history.h"

#include <cstring>

void clear_history(gamestate_t *game)
{
  std::memset(game->history, 0, sizeof game->history);
  game->max_history[0] = game->max_history[1] = 0;
  for (auto &side : game->history_reduce)
    for (auto &type : side)
      for (int &entry : type) entry = 100;
}
