// The triangular principal-variation table: the line found at ply p is kept
// in column p, from position p up to length_of_variation[p] - 1.
#pragma once

#include "game.h"

// A move at ply index depth that raised alpha heads the line of its node:
// the line of the child (column depth + 2) is copied behind it into the
// node's own column (depth + 1). The child's line may come from another
// record: at a split point the thread that found the move has it.
inline void backup_principle_variation(gamestate_t *node, const gamestate_t *child, int depth, move_t move)
{
  const int p = depth + 1, c = depth + 2;
  if (child->length_of_variation[c] <= p) return;
  node->principle_variation[p][p] = move;
  for (int i = c; i < child->length_of_variation[c]; i++)
    node->principle_variation[i][p] = child->principle_variation[i][c];
  node->length_of_variation[p] = child->length_of_variation[c];
  node->quiescence_depth_of_variation[p] = child->quiescence_depth_of_variation[c];
  node->hash_hit[p] = child->hash_hit[c];
}

inline void backup_principle_variation(gamestate_t *game, int depth, move_t move)
{
  backup_principle_variation(game, game, depth, move);
}

// The whole line of the node at ply index depth, from one record to another.
inline void copy_principle_variation(gamestate_t *to, const gamestate_t *from, int depth)
{
  const int p = depth + 1;
  for (int i = p; i < from->length_of_variation[p]; i++) to->principle_variation[i][p] = from->principle_variation[i][p];
  to->length_of_variation[p] = from->length_of_variation[p];
  to->quiescence_depth_of_variation[p] = from->quiescence_depth_of_variation[p];
  to->hash_hit[p] = from->hash_hit[p];
}

// The same for the root line (column 0), fed from the line of column 1,
// which a thread that searched the root move on its own record has.
inline void backup_root_variation(gamestate_t *game, const gamestate_t *child, move_t move)
{
  if (child->length_of_variation[1] < 1) return;
  game->principle_variation[0][0] = move;
  for (int i = 1; i < child->length_of_variation[1]; i++)
    game->principle_variation[i][0] = child->principle_variation[i][1];
  game->length_of_variation[0] = child->length_of_variation[1];
  game->quiescence_depth_of_variation[0] = child->quiescence_depth_of_variation[1];
  game->hash_hit[0] = child->hash_hit[1];
}

inline void backup_root_variation(gamestate_t *game, move_t move) { backup_root_variation(game, game, move); }
