/*
 * Scores the passed pawns of both colours as White minus Black. A base term from the number and
 * rank of the passers is weighted by the pieces left on the board. Then a far advanced connected
 * pair may earn a fixed bonus, and the remaining passers each get a table bonus chosen by their
 * quality index. The order matters: a pair that earned its bonus leaves the passer set before the
 * per-pawn loop, so it is not paid there again.
 */
#include "eval/passed_pawns.h"

#include "eval/pawn_structure.h"
#include "game.h"
#include "movegen.h"

namespace {

// The attacker's last three ranks.
const bitboard_t back_rank[2] = {board_rank6 | board_rank7 | board_rank8, board_rank1 | board_rank2 | board_rank3};

bitboard_t pieces_of(const board_t *board, int side)
{
  return (board->bbp[KNIGHT] | board->bbp[BISHOP] | board->bbp[ROOK] | board->bbp[QUEEN]) & board->bbc[side];
}

bitboard_t piece_attacks(const attack_t *attack, int side)
{
  return attack->attacks[side][KNIGHT] | attack->attacks[side][BISHOP] | attack->attacks[side][ROOK] |
         attack->attacks[side][QUEEN];
}

}  // namespace

// Adds the bonus to ev and returns true, or returns false with ev unchanged. The caller must have
// found at least two pawns in the duo set first: with none, run stays empty and nothing here would
// withhold the bonus.
bool evaluate_pawn_duo(const board_t *board, bitboard_t connected_free, int side_to_move, int attacker, int *ev)
{
  const int defender = attacker ^ 1;
  const bitboard_t defence = board->bbc[defender];
  if ((board->bbp[KNIGHT] | board->bbp[BISHOP] | board->bbp[QUEEN]) & defence) return false;
  if (popcount64(board->bbp[ROOK] & defence) > 1) return false;

  const bitboard_t duo = connected_free & board->bbc[attacker] & back_rank[attacker];
  bitboard_t run = 0;
  for (bitboard_t b = duo; b; b &= b - 1) {
    int sq = forward_bitscan64(b);
    run |= attacker == 0 ? white_pawn_square[sq] : black_pawn_square[sq];
  }

  const bitboard_t king = board->bbp[KING] & defence;
  if (!king) return false;
  const int k = bitscan64(king);
  bitboard_t reach = square_bitboards[k];
  if (side_to_move == defender) reach |= king_attack[k];

  const bitboard_t own_pawns = board->bbp[PAWN] & board->bbc[attacker];
  const bitboard_t guarded = attacker == 0 ? white_pawn_attacks(own_pawns) : black_pawn_attacks(own_pawns);
  if (reach & run & ~defence & ~guarded) return false;

  const int duo_bonus = tables_at_phase(board).w.PAWN_DUO;
  *ev += attacker == 0 ? duo_bonus : -duo_bonus;
  return true;
}

int passed_pawn_quality(const board_t *board, const attack_t *attack, int side, int square, int side_to_move)
{
  const int enemy = side ^ 1;
  const bitboard_t pawn = square_bitboards[square];
  const bitboard_t path = side == 0 ? fill_north(shift_bitboard_row_up(pawn)) : fill_south(shift_bitboard_row_down(pawn));
  const bitboard_t stop = side == 0 ? shift_bitboard_row_up(pawn) : shift_bitboard_row_down(pawn);
  const int rank = unpack_rank(square);
  const int relative = side == 0 ? rank : 7 - rank;

  int index = 0;
  const bool free_path = !(path & (piece_attacks(attack, enemy) | board->bbc[side]));
  if (free_path) index += 2;
  if (!(stop & get_occupied(board))) index += 1;
  if (relative == 6 && free_path) index += 1;
  if (piece_attacks(attack, side) & pawn) index += 1;
  // A pawn beside it or diagonally behind it.
  const bitboard_t beside = shift_bitboard_file_left(pawn) | shift_bitboard_file_right(pawn);
  const bitboard_t support = beside | (side == 0 ? shift_bitboard_row_down(beside) : shift_bitboard_row_up(beside));
  if (support & board->bbp[PAWN] & board->bbc[side]) index += 1;
  // A rook behind the pawn on its file, nothing between them: it pushes the
  // pawn and keeps guarding the squares it leaves behind.
  const bitboard_t behind = side == 0 ? fill_south(shift_bitboard_row_down(pawn)) : fill_north(shift_bitboard_row_up(pawn));
  const bitboard_t blockers = behind & get_occupied(board);
  if (blockers) {
    // Behind a white pawn the nearest man stands on the highest occupied square, behind a black
    // pawn on the lowest, so each colour needs its own scan.
    const int nearest = side == 0 ? bitscan64(blockers) : forward_bitscan64(blockers);
    if (board->bbp[ROOK] & board->bbc[side] & square_bitboards[nearest]) index += 1;
  }

  // The rule of the square.
  const bitboard_t run = side == 0 ? white_pawn_square[square] : black_pawn_square[square];
  const bitboard_t enemy_king = board->bbp[KING] & board->bbc[enemy];
  bitboard_t catcher = 0;
  if (enemy_king) {
    int k = bitscan64(enemy_king);
    // With the enemy to move, its king gets one step to enter the square. Without an enemy king
    // the catcher set stays empty and the pawn counts as uncatchable.
    catcher = side_to_move == enemy ? king_attack[k] : square_bitboards[k];
  }
  if (!(catcher & run)) {
    index += 2;
  } else {
    // Halving comes before the points for the own king and the rank, which therefore count in
    // full. With 3 points so far, the own king inside the square and relative rank 5, the index
    // goes from 3 to 1, then 3, then 5.
    if (!pieces_of(board, enemy)) index /= 2;
    if (board->bbp[KING] & board->bbc[side] & run) index += 2;
  }

  if (relative >= 4) index += relative - 3;
  // The result is used directly as an index into passed_pawn_bonus. No step above subtracts, so
  // only the upper end needs a limit.
  return index < 16 ? index : 16;
}

int evaluate_passed_pawns(gamestate_t *game, const pawn_structure_t *pawns, const int[2], int side_to_move,
                          const int majors[2], const int minors[2], const attack_t *attack)
{
  const board_t *board = game->board;
  const evaluation_tables_t &t = tables_at_phase(board);
  const evaluation_weights_t &w = t.w;
  bitboard_t passers[2] = {pawns->free & board->bbc[0], pawns->free & board->bbc[1]};

  // Passers are worth more the further they are and the fewer pieces remain.
  int mg = w.PASSER_BASE * popcount64(passers[0]) - w.PASSER_BASE * popcount64(passers[1]);
  int eg = 0;
  for (int side = 0; side < 2; side++) {
    for (bitboard_t b = passers[side]; b; b &= b - 1) {
      int sq = forward_bitscan64(b);
      int r = side == 0 ? unpack_rank(sq) : 7 - unpack_rank(sq);
      int sign = side == 0 ? 1 : -1;
      mg += sign * w.PASSER_RANK * r;
      // A pawn one step from promotion counts as 7 instead of 6.
      eg += sign * w.PASSER_ENDGAME_RANK * (r == 6 ? r + 1 : r);
    }
  }
  // The endgame part fades in as pieces of either colour leave: nothing at ten, all of it from six
  // down. With eight left and eg at 100 it adds (10 - 8) * 100 / 4 = 50.
  const int phase = minors[0] + minors[1] + majors[0] + majors[1];
  int ev = 0;
  if (phase > 13) ev = 0;
  else if (phase >= 10) ev = mg;
  else if (phase >= 6) ev = mg + (10 - phase) * eg / 4;
  else ev = mg + eg;

  for (int side = 0; side < 2; side++) {
    const bitboard_t duo = pawns->connected_free & board->bbc[side] & back_rank[side];
    if (popcount64(duo) >= 2 && evaluate_pawn_duo(board, pawns->connected_free, side_to_move, side, &ev))
      passers[side] &= ~duo;
  }

  for (int side = 0; side < 2; side++) {
    int sum = 0;
    for (bitboard_t b = passers[side]; b; b &= b - 1)
      sum += t.passed_pawn_bonus[passed_pawn_quality(board, attack, side, forward_bitscan64(b), side_to_move)];
    ev += side ? -sum : sum;
  }
  return ev;
}
