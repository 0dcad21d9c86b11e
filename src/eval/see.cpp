// Static exchange evaluation: the material outcome of the capture sequence a
// move starts on its destination square, each side recapturing with its
// least valuable piece and free to stop when continuing would lose.
#include "evaluate.h"
#include "move.h"
#include "movegen.h"

namespace {

// Only these can hide a slider behind them on a line through the square.
inline bitboard_t xray_pieces(const board_t *board)
{
  return board->bbp[PAWN] | board->bbp[BISHOP] | board->bbp[ROOK] | board->bbp[QUEEN];
}

// The square of the cheapest piece in set, or -1 when set is empty.
inline int least_valuable_attacker(const board_t *board, bitboard_t set, int *type)
{
  for (int t = PAWN; t <= KING; t++) {
    bitboard_t bb = set & board->bbp[t];
    if (bb) {
      *type = t;
      return bitscan64(bb);
    }
  }
  return -1;
}

}  // namespace

int static_exchange_evaluation(const board_t *board, uint32_t move)
{
  // Thirty men at most can still recapture, so 32 gains always suffice.
  int gain[32];
  const int square = get_move_destination(move);
  int last = decode_piece_type(get_move_piece(move));
  bitboard_t mask = board_all;

  if (is_capture_move(move)) {
    gain[0] = chess_piece_values[decode_piece_type(get_captured_piece(move))];
    // A cheaper piece taking a dearer one wins at least the difference.
    if (gain[0] > chess_piece_values[last]) return gain[0] - chess_piece_values[last] / 2;
    mask &= ~square_bitboards[get_capture_square(move)];
  } else {
    gain[0] = 0;
  }

  mask &= ~square_bitboards[get_move_origin(move)];
  bitboard_t attackers = get_all_attackers(board, mask, square);
  const bitboard_t xrays = xray_pieces(board);

  int side = piece_colour(get_move_piece(move)) ^ 1;
  int d = 0;
  while (d < 31) {
    gain[d + 1] = chess_piece_values[last] - gain[d];
    int type = PAWN;
    int from = least_valuable_attacker(board, board->bbc[side] & attackers, &type);
    if (from < 0) break;

    mask &= ~square_bitboards[from];
    attackers &= ~square_bitboards[from];
    if (xrays & square_bitboards[from]) attackers = get_all_attackers(board, mask, square);

    // The king may not recapture onto a square that is still defended.
    if (type == KING && attackers) break;

    last = type;
    side ^= 1;
    d++;
  }

  while (d > 0) {
    gain[d - 1] = -(-gain[d - 1] > gain[d] ? -gain[d - 1] : gain[d]);
    d--;
  }
  return gain[0];
}
