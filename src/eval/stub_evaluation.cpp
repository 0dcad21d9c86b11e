// Placeholder evaluation (material only) so that the engine links until the
// full evaluation lands. Replaced file by file by the evaluation module.
#include <cstdlib>
#include <new>

#include "evaluate.h"
#include "game.h"
#include "pieces.h"

int PAWN_BASE = 100, MINOR_BASE = 325, ROOK_BASE = 550, QUEEN_BASE = 975;
int futility_margins[6] = {0, 0, 300, 500, 900, 1500};

// Fills the shared chess_piece_values table from the base values; static_evaluation reads that
// table, so this must run before the first evaluation.
void initialise_evaluation()
{
  chess_piece_values[PAWN] = PAWN_BASE;
  chess_piece_values[KNIGHT] = MINOR_BASE;
  chess_piece_values[BISHOP] = MINOR_BASE;
  chess_piece_values[ROOK] = ROOK_BASE;
  chess_piece_values[QUEEN] = QUEEN_BASE;
  chess_piece_values[KING] = 0;
}

// Accepts no parameter: false comes back for any name and value, and nothing changes.
bool set_evaluation_parameter(const char *, int) { return false; }

// Sums material as White minus Black, then flips the sign when side_to_move is nonzero. White with
// a rook against a knight gives 550 - 325 = 225, returned as -225 with Black to move.
int static_evaluation(gamestate_t *game, uint8_t side_to_move, int, int)
{
  const board_t *b = game->board;
  int ev = 0;
  // Stops before KING, so kings add nothing.
  for (int t = PAWN; t < KING; t++)
    ev += chess_piece_values[t] * (popcount64(b->bbp[t] & b->bbc[0]) - popcount64(b->bbp[t] & b->bbc[1]));
  return side_to_move ? -ev : ev;
}

eval_hash_table_t *create_eval_hash_table(size_t) { return nullptr; }
void destroy_eval_hash_table(eval_hash_table_t *) {}
pawn_hash_table_t *create_pawn_hash_table(size_t) { return nullptr; }
void destroy_pawn_hash_table(pawn_hash_table_t *) {}
piece_square_hash_table_t *create_piece_hash_table(size_t) { return nullptr; }
void destroy_piece_hash_table(piece_square_hash_table_t *) {}
void load_dynamic_psq(gamestate_t *) {}

int initialise_tablebase(const char *, int, int) { return 0; }
void add_tablebase_path(const char *) {}
unsigned tablebase_flags() { return 0; }
