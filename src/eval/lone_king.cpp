// A side with nothing but its king, and king and pawn against king.
#include "eval/endgame.h"
#include "movegen.h"

namespace {

// The colour of the attacker's promotion square on the a-file (a8 for
// White, a1 for Black); on the h-file it is the other colour.
const bitboard_t good_bishop[2] = {board_light, board_dark};
// The attacker's promotion end.
const bitboard_t back_rows[2] = {board_rank7 | board_rank8, board_rank1 | board_rank2};
// The corner areas of the a-file and of the h-file.
const bitboard_t corner[2] = {0x0303000000000303ull, 0xc0c000000000c0c0ull};

// The up to three squares of a rank around a file.
bitboard_t squares_around(int rank, int file)
{
  if (rank < 0 || rank > 7) return 0;
  bitboard_t set = 0;
  for (int f = file - 1; f <= file + 1; f++)
    if (f >= 0 && f <= 7) set |= square_bitboards[pack_row_file(rank, f)];
  return set;
}

}  // namespace

bool evaluate_king_pawn_ending(const board_t *board, const eval_state_t *st, int attacker)
{
  const int defender = attacker ^ 1;
  const bitboard_t pawn_set = board->bbp[PAWN] & board->bbc[attacker];
  if (!pawn_set) return false;
  const int pawn = bitscan64(pawn_set);
  const int attacking_king = st->king_square[attacker], defending_king = st->king_square[defender];
  const int ahead = attacker == 0 ? 1 : -1;
  const int rank = unpack_rank(pawn), file = unpack_file(pawn);
  const int relative = attacker == 0 ? rank : 7 - rank;

  // Outside the square the pawn may simply run.
  const bitboard_t run = attacker == 0 ? white_pawn_square[pawn] : black_pawn_square[pawn];
  const bitboard_t catcher = st->side_to_move == defender ? king_attack[defending_king] : square_bitboards[defending_king];
  if (!(catcher & run)) return false;

  // The key squares: the attacking king standing on one wins.
  bitboard_t key = squares_around(rank + 2 * ahead, file);
  if (relative >= 4) key |= squares_around(rank + ahead, file);

  bitboard_t front = 0;
  if (rank + ahead >= 0 && rank + ahead <= 7) front |= square_bitboards[pack_row_file(rank + ahead, file)];
  if (relative != 5 && rank + 2 * ahead >= 0 && rank + 2 * ahead <= 7)
    front |= square_bitboards[pack_row_file(rank + 2 * ahead, file)];

  bitboard_t attacker_reach = square_bitboards[attacking_king];
  if (st->side_to_move == attacker) attacker_reach |= king_attack[attacking_king] & ~king_attack[defending_king];
  if (attacker_reach & key) return false;

  bitboard_t defender_reach = square_bitboards[defending_king];
  if (st->side_to_move == defender) defender_reach |= king_attack[defending_king] & ~king_attack[attacking_king];
  return (defender_reach & front) != 0;
}

bool evaluate_lone_king(const board_t *board, const eval_state_t *st, int *ev)
{
  const bool white_bare = st->pieces[0] == 0 && st->pawns[0] == 0;
  const bool black_bare = st->pieces[1] == 0 && st->pawns[1] == 0;
  if (white_bare && black_bare) {
    *ev = 0;
    return true;
  }
  const int defender = white_bare ? 0 : 1, attacker = defender ^ 1;
  const int attacking_king = st->king_square[attacker], defending_king = st->king_square[defender];

  if (st->pawns[attacker] == 0) {
    // A single minor piece, or knights alone, cannot mate.
    if (st->majors[attacker] == 0 && st->minors[attacker] == 1) {
      *ev = 0;
      return true;
    }
    if (st->majors[attacker] == 0 && !board->bbp[BISHOP]) {
      *ev = 0;
      return true;
    }
    int s = st->material[attacker] + 100;
    if (board->bbp[KNIGHT] && board->bbp[BISHOP]) {
      // Bishop and knight mate only in a corner of the bishop's colour.
      const int corner_square = (board->bbp[BISHOP] & board_dark) ? defending_king : (defending_king ^ 7);
      s += 10 * knbk_table[corner_square];
      s += king_centre_table[bitscan64(board->bbp[KNIGHT])] / 2;
    } else {
      s -= king_centre_table[defending_king];
    }
    s -= 8 * king_distance(attacking_king, defending_king);
    for (bitboard_t b = board->bbp[QUEEN]; b; b &= b - 1) s += king_centre_table[forward_bitscan64(b)];
    *ev = attacker == 0 ? s : -s;
    return true;
  }

  if (st->majors[attacker] == 0 && !board->bbp[KNIGHT]) {
    const bitboard_t pawns = board->bbp[PAWN];
    const bitboard_t defending_king_set = square_bitboards[defending_king];
    // Rook pawns with a bishop that does not cover the promotion square:
    // a king in the corner holds the draw.
    if (!(pawns & ~board_afile)) {
      if (board->bbp[BISHOP] & good_bishop[attacker]) return false;
      if (defending_king_set & corner[0] & back_rows[attacker]) {
        *ev = 0;
        return true;
      }
    } else if (!(pawns & ~board_hfile)) {
      if (board->bbp[BISHOP] & good_bishop[defender]) return false;
      if (defending_king_set & corner[1] & back_rows[attacker]) {
        *ev = 0;
        return true;
      }
    }
    if (st->pawns[attacker] == 1 && st->minors[attacker] == 0 && evaluate_king_pawn_ending(board, st, attacker)) {
      *ev = 0;
      return true;
    }
  }
  return false;
}
