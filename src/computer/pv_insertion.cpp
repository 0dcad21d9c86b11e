#include "computer/pv_insertion.h"

#include "computer/legal_move.h"
#include "hash/hashtable.h"

void insert_pv_in_transposition_table(gamestate_t *game, int score)
{
  const int length = game->length_of_variation[0];
  if (score == 0 || length == 0) return;
  int s = score;
  int played = 0;
  for (int i = 0; i < length; i++) {
    const move_t move = game->principle_variation[i][0];
    if (!is_legal_move(game, move)) break;
    int depth, stored_score;
    unsigned flags;
    move_t stored_move;
    // The position after i moves is the search's ply index i - 1; mate
    // scores are stored relative to it, as the search itself would store
    // them. The root position keeps the root's own form.
    const int ply = i > 0 ? i - 1 : 0;
    // Captures are left out: they are found first in any case.
    if (!retrieve_table(game->transposition_table, game->board->hash, &depth, &stored_score, &flags, &stored_move) &&
        !is_capture_move(move))
      store_table_entry(game->transposition_table, game->board->hash, length - i, score_to_hashtable(s, ply),
                        HASH_TYPE_EXACT, move);
    s = -s;
    playmove(game, move);
    played++;
  }
  while (played--) takeback_no_check(game);
}
