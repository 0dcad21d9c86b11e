// The static evaluation driver: material, the general terms, the special
// endings, and the evaluation cache in front of it all.
#include <cstring>

#include "eval/endgame.h"
#include "eval/eval_constants.h"
#include "eval/eval_hash.h"
#include "eval/piece_square_hash.h"
#include "eval/eval_state.h"
#include "eval/passed_pawns.h"
#include "eval/pawn_structure.h"
#include "eval/piece_terms.h"
#include "eval/static_evaluation.h"
#include "eval/tapered_terms.h"
#include "game.h"
#include "movegen.h"

namespace {

// Turns a position into one score for the side to move. static_evaluation drops outdated cache
// contents, then answers from the evaluation cache or runs evaluate_general_terms and
// finish_evaluation, which both work from White's point of view, and stores the result. The
// eval_state_t passed along carries the counts from count_material and the attack sets gathered by
// the piece terms. Order matters: pawn attacks must stand before the piece terms run, and the
// union of all attacks is formed after the king term and before hanging_pieces reads it.
inline int clamp_index(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Needs st->tables to be set. piece_types starts at 1 for the king, so a bare king has 1 and a
// side with pawns and rooks has 3.
void count_material(const board_t *board, eval_state_t *st)
{
  const evaluation_tables_t &t = *st->tables;
  for (int side = 0; side < 2; side++) {
    int16_t material = 0;
    int pieces = 0, piece_types = 1;
    for (int type = PAWN; type < KING; type++) {
      const int n = popcount64(board->bbp[type] & board->bbc[side]);
      st->ei.piece_count[side][type] = n;
      pieces += n;
      if (n) piece_types++;
      // Pawns are left out here because their value comes from a table indexed by their number,
      // added below.
      if (type != PAWN) material = static_cast<int16_t>(material + n * t.piece_values[type]);
    }
    st->ei.piece_count[side][KING] = 0;
    const int *count = st->ei.piece_count[side];
    st->pawns[side] = count[PAWN];
    // A board set up from text may hold more pawns than a game can.
    material = static_cast<int16_t>(material + t.pawn_count_value[clamp_index(count[PAWN], 0, 8)]);
    st->material[side] = material;
    st->pieces[side] = pieces - count[PAWN];
    st->piece_types[side] = piece_types;
    st->minors[side] = count[KNIGHT] + count[BISHOP];
    st->majors[side] = count[ROOK] + 2 * count[QUEEN];
    // A queen counts as two majors. The integer halves make a lone minor worth 0, two knights or
    // bishop and knight 1, and two bishops 2.
    st->mate_potential[side] = st->majors[side] + st->minors[side] / 2 + count[BISHOP] / 2;
    st->can_win[side] = st->pawns[side] || st->mate_potential[side];
  }
  // A lone rook cannot beat a piece.
  for (int side = 0; side < 2; side++) {
    if (st->pieces[side] == 1 && st->ei.piece_count[side][ROOK] == 1 && st->pawns[side] == 0 &&
        st->pieces[side ^ 1] >= 1)
      st->can_win[side] = false;
  }
}

int material_balance(const board_t *board, const eval_state_t *st)
{
  const evaluation_tables_t &t = *st->tables;
  const evaluation_weights_t &w = t.w;
  const int(*count)[6] = st->ei.piece_count;
  int mat = st->material[0] - st->material[1];
  if (count[0][BISHOP] >= 2) mat += w.EVAL_BISHOP_PAIR;
  if (count[1][BISHOP] >= 2) mat -= w.EVAL_BISHOP_PAIR;
  // Index 4 is balance on both axes. Rook against bishop gives a major difference of 1 and a minor
  // difference of -1, so the entry is [5][3]; larger differences share the edge entries.
  mat += t.imbalance[clamp_index(st->majors[0] - st->majors[1] + 4, 0, 8)]
                  [clamp_index(st->minors[0] - st->minors[1] + 4, 0, 8)];

  // With few pieces left, the side ahead wants to trade pieces, not pawns.
  const int total = st->pieces[0] + st->pieces[1];
  const int all_pawns = st->pawns[0] + st->pawns[1];
  if (total <= 5) {
    // The leader is found from plain material, before the bishop pair and imbalance, and is 0 when
    // material is equal, so the terms below then vanish.
    const int leader = st->material[0] > st->material[1] ? 1 : st->material[0] < st->material[1] ? -1 : 0;
    if (board->bbp[KNIGHT] | board->bbp[BISHOP] | board->bbp[QUEEN]) {
      mat += leader * (w.ENDING_PAWN_BONUS * all_pawns - w.ENDING_PIECE_PENALTY * total);
    } else if (board->bbp[ROOK]) {
      mat += leader * w.ENDING_PAWN_BONUS * all_pawns;
      // Rook endings are drawish.
      if (st->majors[0] + st->majors[1] == 2) mat -= mat / 4;
    }
  }

  // Five own pawns are the neutral point: with two pawns each rook is weighted by 3, with eight by
  // -3. The knight term runs the other way and counts once, however many knights there are.
  mat += w.ROOK_VALUE_SCALE * count[0][ROOK] * (5 - st->pawns[0]) - w.ROOK_VALUE_SCALE * count[1][ROOK] * (5 - st->pawns[1]);
  mat += w.KNIGHT_VALUE_SCALE * (count[0][KNIGHT] ? 1 : 0) * (st->pawns[0] - 5) -
         w.KNIGHT_VALUE_SCALE * (count[1][KNIGHT] ? 1 : 0) * (st->pawns[1] - 5);

  // Two knights alone cannot force mate.
  if (mat > 0 && st->majors[0] == 0 && count[0][KNIGHT] == 2 && st->minors[0] == 2 && st->pawns[0] == 0) mat /= 8;
  if (mat < 0 && st->majors[1] == 0 && count[1][KNIGHT] == 2 && st->minors[1] == 2 && st->pawns[1] == 0) mat /= 8;

  // Without pawns a single extra minor piece rarely wins.
  if (all_pawns == 0 && st->majors[0] == st->majors[1]) {
    const int difference = st->minors[0] - st->minors[1];
    // With at most one major each the score becomes a plain draw; with more (a queen counts as
    // two) a sixteenth is left.
    if (difference == 1 || difference == -1) mat = st->majors[0] <= 1 ? 0 : mat / 16;
  }
  return mat;
}

// A side that has not castled and has lost the right since the root pays
// more than one that still may.
int castling_state(const board_t *board, const board_t *root, const evaluation_weights_t &w)
{
  int ev = 0;
  for (int side = 0; side < 2; side++) {
    if (board->did_castle[side]) continue;
    int penalty = 0;
    // The two penalties exclude each other, as one needs the right to be gone and the other needs
    // it present. A side that had no right at the root either pays nothing.
    if (may_castle(root, side) && !may_castle(board, side)) penalty += w.CASTLING_LOST;
    if (may_castle(board, side)) penalty += w.CASTLING_PENDING;
    ev += side ? penalty : -penalty;
  }
  return ev;
}

int pawn_structure_terms(const board_t *board, const pawn_structure_t *pawns, const eval_state_t *st)
{
  const evaluation_tables_t &t = *st->tables;
  const evaluation_weights_t &w = t.w;
  const bitboard_t white = board->bbc[0], black = board->bbc[1];
  const bitboard_t white_pawns = board->bbp[PAWN] & white, black_pawns = board->bbp[PAWN] & black;
  // Linear blend of two pawn scores: at MAX_PHASE only score counts, at phase 0 only score_eg.
  int ev = (pawns->score * st->phase + pawns->score_eg * (MAX_PHASE - st->phase)) / MAX_PHASE;

  // The majors of both sides choose the penalty, with 4 and above sharing one entry. A rook each
  // gives index 2, a queen each index 4.
  const int doubled = t.double_pawn_penalty[clamp_index(st->majors[0] + st->majors[1], 0, 4)];
  ev -= doubled * popcount64(pawns->doubled_pawns & white_pawns);
  ev += doubled * popcount64(pawns->doubled_pawns & black_pawns);

  // Blockading the enemy's passed pawns; standing in front of one's own.
  const bitboard_t white_stops = shift_bitboard_row_up(pawns->free & white);
  const bitboard_t black_stops = shift_bitboard_row_down(pawns->free & black);
  // Any man on the stop square counts, pawns and kings included, because white and black are full
  // occupancy sets.
  ev += w.PASSER_BLOCKADE * popcount64(white & black_stops) - w.PASSER_OWN_BLOCKADE * popcount64(white & white_stops) -
        w.PASSER_BLOCKADE * popcount64(black & white_stops) + w.PASSER_OWN_BLOCKADE * popcount64(black & black_stops);

  ev += w.STRONG_SQUARE * popcount64(white & pawns->strong_squares[0]) -
        w.STRONG_SQUARE * popcount64(black & pawns->strong_squares[1]);
  return ev;
}

// Packs the kinds of hanging men into a table index from 0 to 31. One knight gives 2, two knights
// 2 + 16 = 18, a rook and a pawn 4 + 1 + 16 = 21. A king has no bit of its own but still counts
// towards the 16.
int hanging_key(const board_t *board, bitboard_t hanging)
{
  if (!hanging) return 0;
  int key = 0;
  if (hanging & board->bbp[PAWN]) key |= 1;
  if (hanging & (board->bbp[KNIGHT] | board->bbp[BISHOP])) key |= 2;
  if (hanging & board->bbp[ROOK]) key |= 4;
  if (hanging & board->bbp[QUEEN]) key |= 8;
  if (popcount64(hanging) != 1) key |= 16;
  return key;
}

int hanging_pieces(const board_t *board, const attack_t *attack, const evaluation_tables_t &t)
{
  int ev = 0;
  for (int side = 0; side < 2; side++) {
    const int enemy = side ^ 1;
    const bitboard_t own = board->bbc[side];
    // A man attacked by an enemy pawn hangs even when defended; against other attackers only
    // undefended men do. This reads all_attacks, so both sides' unions must be complete.
    const bitboard_t hanging = (own & attack->all_attacks[enemy] & ~attack->all_attacks[side]) |
                               (own & attack->attacks[enemy][PAWN]);
    const int penalty = t.hanging_piece_penalty[hanging_key(board, hanging)];
    ev += side ? penalty : -penalty;
  }
  return ev;
}

int square_control(const attack_t *attack, const evaluation_weights_t &w)
{
  bitboard_t control[2];
  for (int side = 0; side < 2; side++) {
    const bitboard_t *a = attack->attacks[side];
    // A square guarded by an enemy pawn is denied to pieces but not to pawns. King attacks are not
    // counted.
    control[side] = a[PAWN] | ((a[KNIGHT] | a[BISHOP] | a[ROOK] | a[QUEEN]) & ~attack->attacks[side ^ 1][PAWN]);
  }
  const bitboard_t forward_white = board_black | square_bitboards[D4] | square_bitboards[E4];
  const bitboard_t forward_black = board_white | square_bitboards[D5] | square_bitboards[E5];
  // Squares in the forward sets score twice, once under each weight.
  return w.SQUARE_CONTROL * (popcount64(control[0]) - popcount64(control[1])) +
         w.SQUARE_CONTROL_FORWARD * (popcount64(control[0] & forward_white) - popcount64(control[1] & forward_black));
}

// Material that cannot win keeps only the positional part of the score;
// a bare minor piece's worth of mating power against a piece barely counts.
int drawish_material(const eval_state_t *st, int ev)
{
  // Both tests may apply in turn: psq can have the opposite sign to the score it replaces, and the
  // second line then checks the other side.
  if (ev > 0 && !st->can_win[0]) ev = st->psq;
  if (ev < 0 && !st->can_win[1]) ev = st->psq;
  const bool no_pawns = st->pawns[0] == 0 && st->pawns[1] == 0;
  if (ev > 0 && no_pawns && st->piece_types[1] > 1 && st->mate_potential[0] <= 1) ev /= 8;
  if (ev < 0 && no_pawns && st->piece_types[0] > 1 && st->mate_potential[1] <= 1) ev /= 8;
  return ev;
}

}  // namespace

int evaluate_general_terms(gamestate_t *game, uint8_t side_to_move, eval_state_t *st, const pawn_structure_t **pawns,
                           bool *decided, tapered_trace_t *trace)
{
  const board_t *board = game->board;
  // The piece terms add to these sets with |=, so leftovers from an uninitialised st would show up
  // as attacks.
  std::memset(&st->ei.attack, 0, sizeof st->ei.attack);
  if (game->pawn_structure) prefetch_pawntable(game->pawn_structure, board->pawn_hash);
  st->side_to_move = side_to_move >> 7;
  st->phase = game_phase(board);
  st->tables = &evaluation_tables[st->phase];

  count_material(board, st);
  for (int side = 0; side < 2; side++) {
    const bitboard_t king = board->bbp[KING] & board->bbc[side];
    // A board without a king of this colour gets square 0, which keeps later indexing in range.
    st->king_square[side] = king ? bitscan64(king) : 0;
  }
  st->psq = 0;
  *pawns = nullptr;
  *decided = false;

  int ev = 0;
  const bool bare_king = (st->pieces[0] == 0 && st->pawns[0] == 0) || (st->pieces[1] == 0 && st->pawns[1] == 0);
  // evaluate_lone_king may decline, in which case the position goes through the ordinary terms
  // like any other.
  if (bare_king && evaluate_lone_king(board, st, &ev)) {
    *decided = true;
    return ev;
  }

  ev = material_balance(board, st);
  // Without a root board the position is compared with itself, so no castling right can appear
  // lost.
  ev += castling_state(board, game->root_board ? game->root_board : board, st->tables->w);

  *pawns = evaluate_pawn_structure(game);
  ev += pawn_structure_terms(board, *pawns, st);

  attack_t *attack = &st->ei.attack;
  attack->attacks[0][PAWN] = white_pawn_attacks(board->bbp[PAWN] & board->bbc[0]);
  attack->attacks[1][PAWN] = black_pawn_attacks(board->bbp[PAWN] & board->bbc[1]);

  st->psq = evaluate_rooks(game, *pawns, st->king_square, attack);
  st->psq += evaluate_knights(game, *pawns, st->king_square, attack);
  st->psq += evaluate_bishops(game, *pawns, st->king_square, attack);
  st->psq += evaluate_queens(game, *pawns, st->king_square, attack);
  st->psq += evaluate_passed_pawns(game, *pawns, st->king_square, st->side_to_move, st->majors, st->minors, attack);
  st->psq += evaluate_king(game, *pawns, st->king_square, st->majors, st->minors, &st->ei);
  ev += st->psq;

  for (int side = 0; side < 2; side++) {
    attack->all_attacks[side] = 0;
    for (int type = PAWN; type <= KING; type++) attack->all_attacks[side] |= attack->attacks[side][type];
  }

  ev += hanging_pieces(board, attack, *st->tables);
  ev += square_control(attack, st->tables->w);
  if (tapered_terms_active || trace) {
    // ev has already taken in psq, so the tapered score is added to both. A trace forces the call
    // even when the terms are inactive.
    const int tapered = evaluate_tapered_terms(board, *pawns, attack, st->side_to_move, st->phase, trace);
    st->psq += tapered;
    ev += tapered;
  }
  return ev;
}

int finish_evaluation(const gamestate_t *game, const eval_state_t *st, int ev, bool decided)
{
  // When a special ending applies, its score replaces the drawish scaling. The fade below still
  // covers every path, decided scores included.
  if (!decided && !evaluate_special_endings(game->board, st, &ev)) ev = drawish_material(st, ev);

  // Nearing the fifty-move rule the advantage fades away.
  if (game->moves_played > 0) {
    const int f = game->fifty_counter[game->moves_played - 1];
    // At 81 the factor is 20/20, at 91 it is 10/20, at 100 it is 1/20, and from 101 on the score
    // is 0.
    if (f > 80) ev = f < 101 ? ev * (101 - f) / 20 : 0;
  }
  return ev;
}

// Has to run before the first lookup: entries computed under earlier weights could otherwise still
// match by key. Null caches are skipped.
void refresh_evaluation_caches(gamestate_t *game)
{
  if (game->eval_hash && game->eval_hash->generation.load(std::memory_order_relaxed) != evaluation_generation)
    clear_eval_hash_table(game->eval_hash);
  if (game->pawn_structure && game->pawn_structure->generation != evaluation_generation)
    clear_pawn_hash_table(game->pawn_structure);
  for (piece_square_hash_table_t *table : {game->knight_psq, game->bishop_psq, game->rook_psq, game->king_psq})
    if (table && table->generation != evaluation_generation) clear_piece_hash_table(table);
}

int static_evaluation(gamestate_t *game, uint8_t side_to_move, int, int)
{
  const board_t *board = game->board;
  refresh_evaluation_caches(game);
  int16_t cached;
  // Cached scores are already from the mover's point of view, so this return skips the sign change
  // below.
  if (query_eval_table_entry(game->eval_hash, board->hash, &cached)) return cached;

  eval_state_t st;
  const pawn_structure_t *pawns;
  bool decided;
  int ev = evaluate_general_terms(game, side_to_move, &st, &pawns, &decided);
  ev = finish_evaluation(game, &st, ev, decided);

  // The factor is 1 when side_to_move is 0 and -1 when it is 1, turning White's view into the
  // mover's.
  ev *= 1 - 2 * st.side_to_move;
  store_eval_hash_entry(game->eval_hash, board->hash, static_cast<int16_t>(ev));
  // Without passed pawns and special endings nothing depends on the side
  // to move: the same position with the other side to move is known too.
  if (pawns && !tapered_side_to_move && st.piece_types[0] > 2 && st.piece_types[1] > 2 && st.pawns[0] && st.pawns[1] && !pawns->free)
    store_eval_hash_entry(game->eval_hash, board->hash ^ side_to_move_key, static_cast<int16_t>(-ev));
  return ev;
}
