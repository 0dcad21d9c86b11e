// The root position's piece-square tables, which the search threads share:
// built by scoring the root's pieces, then copied out of their caches.
#include <cstring>

#include "eval/pawn_structure.h"
#include "eval/piece_square_hash.h"
#include "eval/piece_terms.h"
#include "eval/static_evaluation.h"
#include "game.h"

void load_dynamic_psq(gamestate_t *game)
{
  std::memset(game->dynamic_psq, 0, sizeof game->dynamic_psq);
  refresh_evaluation_caches(game);
  const board_t *board = game->board;
  const pawn_structure_t *pawns = evaluate_pawn_structure(game);

  int king_square[2];
  for (int side = 0; side < 2; side++) {
    bitboard_t king = board->bbp[KING] & board->bbc[side];
    king_square[side] = king ? bitscan64(king) : 0;
  }

  // Building the tables is a side effect of scoring the pieces.
  attack_t scratch;
  std::memset(&scratch, 0, sizeof scratch);
  evaluate_rooks(game, pawns, king_square, &scratch);
  evaluate_knights(game, pawns, king_square, &scratch);
  evaluate_bishops(game, pawns, king_square, &scratch);

  const piece_square_table_t *entry;
  if ((entry = query_piece_table_entry(game->rook_psq, get_rook_table_key_king_square(board, king_square))))
    std::memcpy(game->dynamic_psq[ROOK], entry->data, sizeof entry->data);
  if ((entry = query_piece_table_entry(game->bishop_psq, get_bishop_table_key(board))))
    std::memcpy(game->dynamic_psq[BISHOP], entry->data, sizeof entry->data);
  if ((entry = query_piece_table_entry(game->knight_psq, get_knight_table_key(board))))
    std::memcpy(game->dynamic_psq[KNIGHT], entry->data, sizeof entry->data);
}
