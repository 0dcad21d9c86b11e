// The triangular principal-variation table: the line found at ply p is kept
// in column p, from position p up to length_of_variation[p] - 1.
#pragma once

#include "game.h"

// A move at ply index depth that raised alpha heads the line of its node:
// the line of the child (column depth + 2) is copied behind it into the
// node's own column (depth + 1).
inline void backup_principle_variation(gamestate_t *game, int depth, move_t move)
{
  const int p = depth + 1, c = depth + 2;
  if (game->length_of_variation[c] <= p) return;
  game->principle_variation[p][p] = move;
  for (int i = c; i < game->length_of_variation[c]; i++)
    game->principle_variation[i][p] = game->principle_variation[i][c];
  game->length_of_variation[p] = game->length_of_variation[c];
  game->quiescence_depth_of_variation[p] = game->quiescence_depth_of_variation[c];
  game->hash_hit[p] = game->hash_hit[c];
}

// The same for the root line (column 0), fed from the line of column 1.
inline void backup_root_variation(gamestate_t *game, move_t move)
{
  if (game->length_of_variation[1] < 1) return;
  game->principle_variation[0][0] = move;
  for (int i = 1; i < game->length_of_variation[1]; i++)
    game->principle_variation[i][0] = game->principle_variation[i][1];
  game->length_of_variation[0] = game->length_of_variation[1];
  game->quiescence_depth_of_variation[0] = game->quiescence_depth_of_variation[1];
  game->hash_hit[0] = game->hash_hit[1];
}
