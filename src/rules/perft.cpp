// Perft: leaf counts of the full move tree, the check that generation,
// make/unmake and the legality tests agree with the rules of chess.
#include "rules/perft.h"

#include <cstdio>

#include "game.h"
#include "inline/game.h"
#include "rules/move_text.h"

namespace {

void print_divide_line(move_t move, uint64_t count, uint64_t total)
{
  char buffer[16];
  printf("%8s %10llu %10llu\n", move_string(move, buffer), static_cast<unsigned long long>(count),
         static_cast<unsigned long long>(total));
}

// A long count stops when asked to; the question is put only above the
// last ply, where it costs nothing next to the moves counted below.
bool must_stop(gamestate_t *game, int depth)
{
  if (depth > 1 && game->check_keyboard && game->check_keyboard(game)) abort_search = true;
  return abort_search;
}

}  // namespace

uint64_t perft(gamestate_t *game, int depth, int root)
{
  if (must_stop(game, depth)) return 0;
  if (depth == 0) return 1;
  bool check = game->board->in_check;
  uint8_t me = game->side_to_move;
  movelist_t ml;
  generate_moves(&ml, game->board, me);
  if (ml.num_moves == 0) return 0;

  // At the last ply only the legality of each move matters. Evasions are
  // generated legal. Any other move but a king move or en passant can only
  // expose its king when it leaves a pin; for every other move the post-move
  // test answers no, so such moves are counted without being made.
  if (depth == 1 && root <= 0) {
    if (check) return ml.num_moves;
    const board_t *board = game->board;
    int me_index = side_index(me);
    bitboard_t king = board->bbp[KING] & board->bbc[me_index];
    if (!king) return ml.num_moves;
    bitboard_t pinned = get_pinned_pieces(board, board_all, me_index, bitscan64(king)) & ~king;
    uint64_t count = 0;
    for (int n = 0; n < ml.num_moves; n++) {
      move_t move = ml.move[n];
      bool king_move = decode_piece_type(get_move_piece(move)) == KING;
      bool en_passant = is_capture_move(move) && is_enpassant_move(move);
      if (!king_move && !en_passant && !(pinned & square_bitboards[get_move_origin(move)])) {
        count++;
        continue;
      }
      playmove(game, move);
      if (!move_leaves_player_in_check(game, move, me)) count++;
      takeback_no_check(game);
    }
    return count;
  }

  uint64_t total = 0;
  for (int n = 0; n < ml.num_moves; n++) {
    move_t move = ml.move[n];
    playmove(game, move);
    // Evasions are generated legal; anything else is tested after making it.
    if (check || !move_leaves_player_in_check(game, move, me)) {
      uint64_t count = depth == 1 ? 1 : perft(game, depth - 1, root - 1);
      total += count;
      if (root > 0) print_divide_line(move, count, total);
    } else if (root > 0) {
      print_divide_line(move, 0, total);
    }
    takeback_no_check(game);
  }
  return total;
}

uint64_t legal_perft(gamestate_t *game, int depth, int root)
{
  if (must_stop(game, depth)) return 0;
  if (depth == 0) return 1;
  // The last ply is counted, not played.
  if (root <= 0 && depth == 1) return count_legal_moves(game->board, game->side_to_move);
  movelist_t ml;
  generate_legal_moves(&ml, game->board, game->side_to_move);

  uint64_t total = 0;
  for (int n = 0; n < ml.num_moves; n++) {
    move_t move = ml.move[n];
    playmove(game, move);
    uint64_t count = legal_perft(game, depth - 1, root - 1);
    total += count;
    if (root > 0) print_divide_line(move, count, total);
    takeback_no_check(game);
  }
  return total;
}
