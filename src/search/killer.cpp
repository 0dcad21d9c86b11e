#include "search/killer.h"

void store_killer(gamestate_t *game, move_t move, int depth)
{
  if (game->board->in_check || is_promotion_move(move) || is_capture_move(move)) return;
  if (move == game->killer[0][depth]) return;
  // A move that was already a killer moves up without pushing out the oldest.
  if (move != game->killer[1][depth]) game->killer[2][depth] = game->killer[1][depth];
  game->killer[1][depth] = game->killer[0][depth];
  game->killer[0][depth] = move;
}

void store_mate_killer(gamestate_t *game, move_t move, int depth, int best_score)
{
  // Only a line that mates, from the mate bound on, makes a mate killer.
  if (best_score >= MATE_BOUND) game->mate_killer[depth] = move;
}

void store_null_killer(gamestate_t *game, int depth, move_t move)
{
  if (!is_capture_move(move)) game->null_killer[depth] = move;
}

bool is_killer(const gamestate_t *game, int depth, move_t move)
{
  return move == game->killer[0][depth] || move == game->killer[1][depth];
}
