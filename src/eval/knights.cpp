// Knights: centralisation, outposts, blockade of passed pawns, pressure on
// weak pawns and the squares where a knight would be trapped.
#include <cstring>

#include "eval/piece_square_hash.h"
#include "eval/piece_terms.h"
#include "game.h"
#include "movegen.h"

namespace {

// By the number of outposts a knight on the square could jump to.
int outpost_step_bonus(int outposts, const evaluation_weights_t &w)
{
  return outposts == 0 ? 0 : outposts == 1 ? w.KNIGHT_OUTPOST_STEP1 : outposts == 2 ? w.KNIGHT_OUTPOST_STEP2 : w.KNIGHT_OUTPOST_STEP3;
}

// Union of the knight jumps from every given square. Knight moves are symmetric, so this is also
// the set of squares from which a knight attacks at least one of them.
bitboard_t knight_reach(bitboard_t squares)
{
  bitboard_t reach = 0;
  for (; squares; squares &= squares - 1) reach |= knight_attack[forward_bitscan64(squares)];
  return reach;
}

}  // namespace

// Fills one table per side, each from that side's own point of view, higher being better. The
// order matters: the bonuses accumulate first, and the trapped-knight pass comes last because it
// can replace the whole sum.
void build_knight_table(int8_t data[2][64], const board_t *board, const pawn_structure_t *pawns, const bool built[2])
{
  const evaluation_weights_t &w = tables_at_phase(board).w;
  std::memset(data, 0, 2 * 64);
  for (int side = 0; side < 2; side++)
    if (built[side]) std::memcpy(data[side], centre_table, 64);

  // A knight in the enemy half is worth a little more.
  for (int sq = 0; sq < 64; sq++) {
    int rank = unpack_rank(sq);
    // Ranks count from 0, so side 0 gains on its fifth and sixth ranks and side 1 on the mirrored
    // 3 and 2.
    if (rank == 4 || rank == 5) add_to_entry(data[0][sq], w.KNIGHT_FORWARD);
    if (rank == 2 || rank == 3) add_to_entry(data[1][sq], w.KNIGHT_FORWARD);
  }

  for (int side = 0; side < 2; side++) {
    if (!built[side]) continue;
    const int enemy = side ^ 1;
    const bitboard_t own_pawns = board->bbp[PAWN] & board->bbc[side];
    const bitboard_t enemy_pawns = board->bbp[PAWN] & board->bbc[enemy];
    const bitboard_t outposts = pawns->outposts[side];

    for (bitboard_t b = outposts; b; b &= b - 1) {
      int o = forward_bitscan64(b);
      // The centre value is already in the entry, so an outpost counts it about one and a half
      // times; a relative rank of 5 adds another 2.
      add_to_entry(data[side][o], centre_table[o] / 2 + w.KNIGHT_OUTPOST + relative_rank(side, o) / 2);
    }
    // Squares from which the knight can jump to an outpost.
    for (bitboard_t b = knight_reach(outposts); b; b &= b - 1) {
      int q = forward_bitscan64(b);
      add_to_entry(data[side][q], outpost_step_bonus(popcount64(knight_attack[q] & outposts), w));
    }

    // Guarding the square in front of an enemy passed pawn.
    const bitboard_t enemy_passers = pawns->free & enemy_pawns;
    // Enemy passers advance towards this side: for side 1 they are side 0's pawns, which move up
    // the board.
    const bitboard_t stops = side ? shift_bitboard_row_up(enemy_passers) : shift_bitboard_row_down(enemy_passers);
    for (bitboard_t b = knight_reach(stops); b; b &= b - 1)
      add_to_entry(data[side][forward_bitscan64(b)], w.KNIGHT_BLOCKADE);

    // A flat bonus: a square attacking two weak pawns earns it once.
    for (bitboard_t b = knight_reach(pawns->weak & enemy_pawns); b; b &= b - 1)
      add_to_entry(data[side][forward_bitscan64(b)], w.KNIGHT_WEAK_PAWN);

    // Squares with few or no safe jumps: the knight would be trapped there.
    const bitboard_t enemy_pawn_attacks = side ? shift_bitboard_left_up(enemy_pawns) | shift_bitboard_right_up(enemy_pawns)
                                               : shift_bitboard_left_down(enemy_pawns) | shift_bitboard_right_down(enemy_pawns);
    // Only pawns make a square unsafe here; the other pieces of both sides are ignored.
    const bitboard_t unsafe = own_pawns | enemy_pawn_attacks;
    // Squares with no unsafe jump are not visited, so the edge alone costs nothing here. A knight
    // on a1 can jump to b3 and c2: with both safe it is skipped, with an own pawn on c2 it has one
    // exit.
    for (bitboard_t b = knight_reach(unsafe); b; b &= b - 1) {
      int q = forward_bitscan64(b);
      int exits = popcount64(knight_attack[q] & ~unsafe);
      // Assigned, not added: with no exit, any outpost or blockade bonus on the square is
      // discarded.
      if (exits == 0) data[side][q] = static_cast<int8_t>(-w.KNIGHT_TRAPPED);
      else if (exits == 1) add_to_entry(data[side][q], -(w.KNIGHT_ONE_EXIT + centre_table[q] / 2));
      else if (exits == 2) add_to_entry(data[side][q], -(w.KNIGHT_TWO_EXITS + centre_table[q] / 2));
      else if (exits == 3) add_to_entry(data[side][q], -(centre_table[q] / 2));
    }
  }
}

// Returns side 0's knight score minus side 1's and merges the knights' attacks into attack, which
// king_attack_penalty reads. The attacks are only ORed in, so the caller has to start from a
// cleared attack_t.
int evaluate_knights(gamestate_t *game, const pawn_structure_t *pawns, const int[2], attack_t *attack)
{
  const board_t *board = game->board;
  if (!board->bbp[KNIGHT]) return 0;

  const uint64_t key = get_knight_table_key(board);
  piece_square_table_t scratch;
  piece_square_table_t *table = query_piece_table_entry(game->knight_psq, key);
  if (!table) {
    table = get_free_piece_table_entry(game->knight_psq, key);
    // With no entry available the table is built on the stack, serves this call and is then lost.
    if (!table) table = &scratch;
    // Which sides get a full table depends on the root's knights when a root board is set, so
    // capturing a side's last knight during the search does not change what is built.
    const board_t *root = game->root_board ? game->root_board : board;
    const bool built[2] = {(root->bbp[KNIGHT] & root->bbc[0]) != 0, (root->bbp[KNIGHT] & root->bbc[1]) != 0};
    build_knight_table(table->data, board, pawns, built);
  }

  int ev = 0;
  for (int side = 0; side < 2; side++) {
    int sum = 0;
    for (bitboard_t b = board->bbp[KNIGHT] & board->bbc[side]; b; b &= b - 1) {
      int q = forward_bitscan64(b);
      sum += table->data[side][q];
      attack->attacks[side][KNIGHT] |= knight_attack[q];
    }
    ev += side ? -sum : sum;
  }
  return ev;
}
