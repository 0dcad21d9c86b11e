// Attack queries: is a square attacked, who attacks it, what is pinned.
#include "movegen.h"

// The mask narrows who may attack, not what blocks: a masked-out man still shuts a slider's line.
// The attacked side's king blocks too, so a square behind a checked king looks free of that
// slider; generate_evasions removes such squares itself.
bool square_is_attacked(const board_t *board, bitboard_t mask, int square, uint8_t player)
{
  int side = side_index(player);
  bitboard_t pieces = mask & board->bbc[side];
  bitboard_t occ = get_occupied(board);

  // Sliders are looked up only when one stands on a line through the square.
  bitboard_t rooks = pieces & get_rook_movers(board) & orth[square];
  if (rooks && (get_orth_attack_bitboard(square, occ) & rooks)) return true;
  bitboard_t bishops = pieces & get_bishop_movers(board) & diag[square];
  if (bishops && (get_diag_attack_bitboard(square, occ) & bishops)) return true;
  if (king_attack[square] & pieces & board->bbp[KING]) return true;
  if (knight_attack[square] & pieces & board->bbp[KNIGHT]) return true;

  bitboard_t pawns = pieces & board->bbp[PAWN];
  bitboard_t target = square_bitboards[square];
  // Pawn steps are one-way, so the pawns are moved forward onto what they attack: a white pawn on
  // d4 gives c5 and e5.
  if (side == 0) return (shift_bitboard_left_up(pawns) | shift_bitboard_right_up(pawns)) & target;
  return (shift_bitboard_left_down(pawns) | shift_bitboard_right_down(pawns)) & target;
}

bitboard_t get_attackers(const board_t *board, uint8_t player, int square)
{
  int side = side_index(player);
  bitboard_t own = board->bbc[side];
  bitboard_t occ = get_occupied(board);
  bitboard_t target = square_bitboards[square];
  // Looks outwards from the square at both colours; the final mask with own drops the other side's
  // men.
  bitboard_t attackers = king_attack[square] & board->bbp[KING];
  attackers |= knight_attack[square] & board->bbp[KNIGHT];
  attackers |= get_orth_attack_bitboard(square, occ) & get_rook_movers(board);
  attackers |= get_diag_attack_bitboard(square, occ) & get_bishop_movers(board);
  // A pawn attacks the square from diagonally behind it.
  bitboard_t behind = side == 0 ? shift_bitboard_left_down(target) | shift_bitboard_right_down(target)
                                : shift_bitboard_left_up(target) | shift_bitboard_right_up(target);
  attackers |= behind & board->bbp[PAWN];
  return attackers & own;
}

// Attackers of both colours. Men missing from mask count as gone: they neither block nor appear in
// the result. With white rooks on e1 and e2 below an attacked e5, clearing e2 from mask uncovers
// e1.
bitboard_t get_all_attackers(const board_t *board, bitboard_t mask, int square)
{
  bitboard_t occ = get_occupied(board) & mask;
  bitboard_t target = square_bitboards[square];
  bitboard_t attackers = king_attack[square] & board->bbp[KING];
  attackers |= knight_attack[square] & board->bbp[KNIGHT];
  attackers |= get_orth_attack_bitboard(square, occ) & get_rook_movers(board);
  attackers |= get_diag_attack_bitboard(square, occ) & get_bishop_movers(board);
  bitboard_t white_pawns = board->bbp[PAWN] & board->bbc[0], black_pawns = board->bbp[PAWN] & board->bbc[1];
  attackers |= (shift_bitboard_left_down(target) | shift_bitboard_right_down(target)) & white_pawns;
  attackers |= (shift_bitboard_left_up(target) | shift_bitboard_right_up(target)) & black_pawns;
  return attackers & mask;
}

// Here side is an index, 0 or 1, not a colour byte as in the functions above. The mask limits the
// pinning sliders, not the blockers.
bitboard_t get_pinned_pieces(const board_t *board, bitboard_t mask, int side, int square)
{
  bitboard_t occ = get_occupied(board);
  bitboard_t enemy = board->bbc[side ^ 1] & mask & ~square_bitboards[square];
  bitboard_t own = board->bbc[side];
  bitboard_t pinners = (get_rank_xattacks(square, occ) | get_file_xattacks(square, occ)) & enemy & get_rook_movers(board);
  pinners |= (get_diagonal_xattacks(square, occ) | get_antidiag_xattacks(square, occ)) & enemy & get_bishop_movers(board);
  bitboard_t pinned = 0;
  while (pinners) {
    int pinner = bitscan64(pinners);
    pinners ^= square_bitboards[pinner];
    // An enemy man on the ray leaves nothing after the mask with own, so it adds no pin.
    pinned |= connecting_ray[square][pinner] & own;
  }
  return pinned;
}
