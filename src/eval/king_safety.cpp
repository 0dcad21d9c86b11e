// The king: its table (shelter in the middlegame, centralisation in the
// ending), the pawn shield in front of it and the attack on its zone.
#include <cstring>

#include "eval/eval_constants.h"
#include "eval/piece_square_hash.h"
#include "eval/piece_terms.h"
#include "game.h"
#include "movegen.h"

namespace {

// How dangerous an attack is, by which enemy piece kinds reach the king's
// zone: bit 0 pawns, 1 minor pieces, 2 rooks, 3 queens, 4 the king.
const int pattern[32] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 2, 2, 2, 3, 3, 3,
                         0, 0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};

inline int8_t saturate_int8(int value) { return static_cast<int8_t>(value < -128 ? -128 : value > 127 ? 127 : value); }

// The squares on the given rank (if on the board) in the king's file and
// the files next to it.
bitboard_t rank_in_front(int rank, int file)
{
  if (rank < 0 || rank > 7) return 0;
  bitboard_t files = board_file[file];
  if (file > 0) files |= board_file[file - 1];
  if (file < 7) files |= board_file[file + 1];
  return board_rank[rank] & files;
}

}  // namespace

int pawn_shelter_penalty(const board_t *board, const pawn_structure_t *pawns, int side, int king)
{
  const evaluation_weights_t &w = tables_at_phase(board).w;
  const int enemy = side ^ 1;
  const int rank = unpack_rank(king), file = unpack_file(king);
  const bitboard_t own_pawns = board->bbp[PAWN] & board->bbc[side];

  int front_rank = side == 0 ? rank + 1 : rank - 1;
  front_rank = front_rank < 0 ? 0 : front_rank > 7 ? 7 : front_rank;
  const bitboard_t front = king_attack[king] & board_rank[front_rank];
  if (!(front & ~own_pawns)) return 0;

  int score = 0;
  auto file_score = [&](int f, int open, int half_open) {
    const uint8_t bit = static_cast<uint8_t>(1 << f);
    if (pawns->open_files & bit) score += open;
    if (pawns->half_open_files[side] & bit) score += half_open;
    if (pawns->half_open_files[enemy] & bit) score += half_open;
  };
  file_score(file, w.SHELTER_OPEN_FILE, w.SHELTER_HALF_OPEN_FILE);
  if (file > 0) file_score(file - 1, w.SHELTER_OPEN_NEIGHBOUR, w.SHELTER_HALF_OPEN_NEIGHBOUR);
  if (file < 7) file_score(file + 1, w.SHELTER_OPEN_NEIGHBOUR, w.SHELTER_HALF_OPEN_NEIGHBOUR);

  // No pawn on the king's diagonals in front of it: open to enemy bishops
  // and queens, unless an own bishop covers them.
  const bitboard_t zone = side == 0 ? board_north_of_rank[rank] & board_south_of_rank[4]
                                    : board_south_of_rank[rank] & board_north_of_rank[3];
  if (!(diag[king] & zone & own_pawns)) {
    const bitboard_t colour = (board_dark & square_bitboards[king]) ? board_dark : board_light;
    int factor = (board->bbp[BISHOP] & board->bbc[enemy] & colour) ? 1 : 0;
    if (board->bbp[QUEEN] & board->bbc[enemy]) factor = (factor + 1) * 2;
    if (board->bbp[BISHOP] & board->bbc[side] & colour) {
      if (factor > 0) score += w.SHELTER_DIAGONAL * factor - w.SHELTER_DIAGONAL;
    } else {
      score += w.SHELTER_DIAGONAL * factor;
    }
  }
  return score;
}

int king_attack_penalty(const board_t *board, const pawn_structure_t *pawns, const attack_t *attack, int side,
                        int king, int weight)
{
  const evaluation_tables_t &t = tables_at_phase(board);
  const int enemy = side ^ 1;
  const int rank = unpack_rank(king), file = unpack_file(king);
  const int ahead = side == 0 ? 1 : -1;
  const bitboard_t near = king_attack[king];
  const bitboard_t front1 = rank_in_front(rank + ahead, file);
  const bitboard_t front2 = rank_in_front(rank + 2 * ahead, file);
  const bitboard_t zone = near | front2;
  const bitboard_t *enemy_attacks = attack->attacks[enemy];
  const bitboard_t *own_attacks = attack->attacks[side];

  int index = 0;
  if (enemy_attacks[PAWN] & zone) index |= 1;
  if ((enemy_attacks[KNIGHT] | enemy_attacks[BISHOP]) & zone) index |= 2;
  if (enemy_attacks[ROOK] & zone) index |= 4;
  if (enemy_attacks[QUEEN] & zone) index |= 8;
  if (enemy_attacks[KING] & zone) index |= 16;

  bitboard_t enemy_pieces = 0, own_pieces = 0;
  for (int type = PAWN; type < KING; type++) {
    enemy_pieces |= enemy_attacks[type];
    own_pieces |= own_attacks[type];
  }

  int counter = pattern[index] + 2 * relative_rank(side, king);
  counter += popcount64(near & (enemy_pieces | enemy_attacks[KING]));
  counter += popcount64(near & enemy_pieces & ~own_pieces);
  counter += popcount64(front1) - popcount64(front1 & board->bbc[side]);
  const bitboard_t weak_shield = pawns->weak & board->bbp[PAWN] & board->bbc[side] & (front1 | front2);
  counter += 2 * popcount64(weak_shield) + popcount64(weak_shield & (enemy_attacks[ROOK] | enemy_attacks[QUEEN]));

  const bool enemy_queen = board->bbp[QUEEN] & board->bbc[enemy];
  return t.king_safety_penalty[counter] * weight / (enemy_queen ? 64 : 128);
}

void build_king_table(int8_t data[2][64], int phase, const int piece_count[2][6])
{
  std::memset(data, 0, 2 * 64);
  if (phase == 0)
    for (int sq = 0; sq < 64; sq++) data[0][sq] = data[1][sq] = centre_table[sq];

  for (int side = 0; side < 2; side++) {
    // With much material the king hides where the own pieces move least;
    // as it comes off, the king heads for the squares it controls most.
    int w = 8;
    for (int type = PAWN; type < KING; type++) w += piece_count[side][type] * piece_attack_weight[type];
    const int a = w <= 23 ? 0 : w - 24;
    const int b = w <= 23 ? 72 : 96 - w;
    int value[64];
    for (int sq = 0; sq < 64; sq++) {
      int base = 0;
      for (int type = PAWN; type < KING; type++)
        base -= piece_count[side][type] * piece_attack_weight[type] * piece_max_moves[type][sq];
      value[sq] = (base * a / 72) / 3 + (2 * ((3 * piece_max_moves[KING][sq]) / 2 + centre_table[sq] - 6)) * b / 72;
    }
    if (side == 0) {
      value[A1] = value[B1] - 1;
      value[H1] = value[G1] - 1;
    } else {
      value[A8] = value[B8] - 1;
      value[H8] = value[G8] - 1;
    }
    // The largest values (the centre with all the material on) do not fit
    // a byte: they are held at its limits.
    for (int sq = 0; sq < 64; sq++) data[side][sq] = saturate_int8(data[side][sq] + value[sq]);
  }
}

int evaluate_king(gamestate_t *game, const pawn_structure_t *pawns, const int king_square[2], const int majors[2],
                  const int minors[2], eval_info_t *ei)
{
  const board_t *board = game->board;
  const evaluation_tables_t &t = tables_at_phase(board);
  const uint64_t key = get_king_table_key(board, ei->piece_count);
  prefetch_piecetable(game->king_psq, key);

  int phase = majors[0] + minors[0] + majors[1] + minors[1];
  if (phase <= 6) phase = 0;

  piece_square_table_t scratch;
  piece_square_table_t *table = query_piece_table_entry(game->king_psq, key);
  if (!table) {
    table = get_free_piece_table_entry(game->king_psq, key);
    if (!table) table = &scratch;
    build_king_table(table->data, phase, ei->piece_count);
  }

  int evk = table->data[0][king_square[0]] - table->data[1][king_square[1]];
  ei->attack.attacks[0][KING] = king_attack[king_square[0]];
  ei->attack.attacks[1][KING] = king_attack[king_square[1]];

  if (phase > 6) {
    evk -= pawn_shelter_penalty(board, pawns, 0, king_square[0]) * (phase - 6) / 10;
    evk += pawn_shelter_penalty(board, pawns, 1, king_square[1]) * (phase - 6) / 10;
  }

  // Promotions can push the phase past the table; the weight stays at its top.
  const int weight = t.king_safety_weight[phase < 23 ? phase : 23];
  if (weight > 1) {
    evk -= king_attack_penalty(board, pawns, &ei->attack, 0, king_square[0], weight);
    evk += king_attack_penalty(board, pawns, &ei->attack, 1, king_square[1], weight);
  }
  return evk;
}
