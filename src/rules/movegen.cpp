// Move generation. One masked core produces the pseudo-legal moves of any
// set of origin squares onto any set of destinations; every other
// generator is a thin driver around it. The core hands its moves to a sink:
// either a move list, filled in generation order, or a counter, which is
// all perft needs at its last ply.
#include "movegen.h"

#include "game.h"

namespace {

// The type of the man on an occupied square (PAWN when none of the others).
inline int captured_type(const board_t *board, int to)
{
  return static_cast<int>(((board->bbp[KNIGHT] >> to) & 1) * KNIGHT + ((board->bbp[BISHOP] >> to) & 1) * BISHOP +
                          ((board->bbp[ROOK] >> to) & 1) * ROOK + ((board->bbp[QUEEN] >> to) & 1) * QUEEN +
                          ((board->bbp[KING] >> to) & 1) * KING);
}

inline move_t capture_of(const board_t *board, move_t move, int to)
{
  return set_capture_flag(move) | move_t(captured_type(board, to)) << 28;
}

// The destination and special-square fields of a move to square 1.
const move_t to_fields = (1u << 6) | (1u << 16);

// The en-passant square recorded with a double push: only when an enemy
// pawn stands beside the destination and could take.
inline int double_push_ep_square(const board_t *board, int to, int side)
{
  bitboard_t enemy_pawns = board->bbp[PAWN] & board->bbc[side ^ 1];
  if (ep_neighbours[to - 24] & enemy_pawns) return side == 0 ? to - 8 : to + 8;
  return 0;
}

// Writes moves into a list. Every set is serialised from its highest
// square down. A pseudo-legal list can outgrow its 218 slots only in
// constructed positions; further moves are then dropped rather than
// written past the end.
struct list_sink {
  movelist_t *ml;
  const board_t *board;

  // No batch below holds more than 28 moves (a queen has at most 27), so
  // with this much room a whole batch is written without checking each move.
  static constexpr int BATCH = 28;

  void add(move_t move)
  {
    if (ml->num_moves < MAX_MOVES) ml->move[ml->num_moves++] = move;
  }

  template <class encode_t>
  void serialise(bitboard_t targets, encode_t encode)
  {
    if (MAX_MOVES - ml->num_moves < BATCH) {
      for (; targets; targets ^= square_bitboards[bitscan64(targets)]) add(encode(bitscan64(targets)));
      return;
    }
    move_t *out = ml->move + ml->num_moves;
    while (targets) {
      int to = bitscan64(targets);
      targets ^= square_bitboards[to];
      *out++ = encode(to);
    }
    ml->num_moves = static_cast<int>(out - ml->move);
  }

  // A piece's moves: to empty squares first, then captures.
  void piece_moves(piece_t piece, int from, bitboard_t targets, bitboard_t enemy)
  {
    move_t base = encode_normal_move(piece, from, 0);
    serialise(targets & ~enemy, [&](int to) { return base | to * to_fields; });
    serialise(targets & enemy, [&](int to) { return capture_of(board, base | to * to_fields, to); });
  }

  // Pawn moves onto targets from origin = destination - delta; those that
  // reach the last rank become one move per allowed promotion piece,
  // lowest type first, before the others.
  void pawn_moves(uint8_t player, bitboard_t targets, int delta, bitboard_t last_rank, uint16_t allowed, bool capture)
  {
    for (bitboard_t promotions = allowed ? targets & last_rank : 0; promotions;) {
      int to = bitscan64(promotions);
      promotions ^= square_bitboards[to];
      for (int type = KNIGHT; type <= QUEEN; type++) {
        if (!(allowed & (1 << type))) continue;
        move_t move = encode_promotion_move(static_cast<piece_t>(type | player), to - delta, to);
        add(capture ? capture_of(board, move, to) : move);
      }
    }
    piece_t pawn = PAWN | player;
    serialise(targets & ~last_rank, [&](int to) {
      move_t move = encode_normal_move(pawn, to - delta, to);
      return capture ? capture_of(board, move, to) : move;
    });
  }

  void double_pushes(uint8_t player, bitboard_t targets, int up)
  {
    int side = side_index(player);
    serialise(targets, [&](int to) {
      return encode_doublep_move(PAWN | player, to - 2 * up, to, double_push_ep_square(board, to, side));
    });
  }
};

// Counts moves without writing them.
struct count_sink {
  int count = 0;

  void add(move_t) { count++; }
  void piece_moves(piece_t, int, bitboard_t targets, bitboard_t) { count += popcount64(targets); }
  void pawn_moves(uint8_t, bitboard_t targets, int, bitboard_t last_rank, uint16_t allowed, bool)
  {
    count += popcount64(targets & ~last_rank) + popcount64(targets & last_rank) * popcount64(allowed & 0x1e);
  }
  void double_pushes(uint8_t, bitboard_t targets, int) { count += popcount64(targets); }
};

// The square of the pawn that an en-passant capture onto ep removes.
inline int ep_victim_square(int ep) { return ep < 25 ? ep + 8 : ep - 8; }

// An en-passant capture removes two men from their squares at once, which
// no cheap line test covers in every position that text can set up; it is
// rare, so it is verified on a scratch board.
bool enpassant_is_legal(const board_t *board, move_t move, int side)
{
  bitboard_t king = board->bbp[KING] & board->bbc[side];
  if (!king) return true;
  board_t scratch = *board;
  int from = get_move_origin(move), to = get_move_destination(move), victim = get_capture_square(move);
  bitboard_t change = square_bitboards[from] | square_bitboards[to];
  scratch.bbc[side] ^= change;
  scratch.bbp[PAWN] ^= change;
  scratch.bbc[side ^ 1] &= ~square_bitboards[victim];
  scratch.bbp[PAWN] &= ~square_bitboards[victim];
  return !square_is_attacked(&scratch, board_all, bitscan64(king), side ? WHITE : BLACK);
}

// Appends the en-passant captures onto the board's en-passant square by the
// pawns in sources, keeping only the legal ones when legal_only is set.
template <class sink_t>
void add_enpassant_captures(sink_t &sink, const board_t *board, bitboard_t sources, uint8_t player, bool legal_only)
{
  int ep = board->ep_square;
  int side = side_index(player);
  if (!ep || !(square_bitboards[ep] & board_ep)) return;
  int victim = ep_victim_square(ep);
  if (!(board->bbp[PAWN] & board->bbc[side ^ 1] & square_bitboards[victim])) return;
  if (get_occupied(board) & square_bitboards[ep]) return;
  bitboard_t pawns = sources & board->bbp[PAWN] & board->bbc[side];
  bitboard_t target = square_bitboards[ep];
  // The capture towards the a-file first, then the one from the other side.
  bitboard_t from_east = side == 0 ? shift_bitboard_right_down(target) : shift_bitboard_right_up(target);
  bitboard_t from_west = side == 0 ? shift_bitboard_left_down(target) : shift_bitboard_left_up(target);
  bitboard_t origins[2] = {from_east & pawns, from_west & pawns};
  for (bitboard_t origin : origins) {
    if (!origin) continue;
    move_t move = encode_enpassant_capture(PAWN | player, bitscan64(origin), ep, victim);
    if (!legal_only || enpassant_is_legal(board, move, side)) sink.add(move);
  }
}

template <class sink_t>
void generate_castling(sink_t &sink, const board_t *board, int king, uint8_t player)
{
  int side = side_index(player);
  int home = side == 0 ? E1 : E8;
  if (king != home || !(board->init & square_bitboards[home])) return;
  bitboard_t occ = get_occupied(board);
  bitboard_t rooks = board->bbp[ROOK] & board->bbc[side];
  uint8_t enemy = player ^ 0x80;
  bitboard_t back_rank = side == 0 ? board_rank1 : board_rank8;
  piece_t piece = KING | player;

  if ((rooks & square_bitboards[home + 3]) && (board->init & castle_mask[0][side]) == castle_mask[0][side] &&
      !(occ & board_castleki & back_rank) && !square_is_attacked(board, board_all, home + 1, enemy) &&
      !square_is_attacked(board, board_all, home, enemy) && !square_is_attacked(board, board_all, home + 2, enemy))
    sink.add(encode_castling(piece, home, home + 2));

  if ((rooks & square_bitboards[home - 4]) && (board->init & castle_mask[1][side]) == castle_mask[1][side] &&
      !(occ & board_castleqi & back_rank) && !square_is_attacked(board, board_all, home - 1, enemy) &&
      !square_is_attacked(board, board_all, home, enemy) && !square_is_attacked(board, board_all, home - 2, enemy))
    sink.add(encode_castling(piece, home, home - 2));
}

template <class sink_t>
void generate_into(sink_t &sink, const board_t *board, bitboard_t source_mask, bitboard_t destination_mask,
                   uint8_t player, uint16_t allowed_promotion_pieces)
{
  int side = side_index(player);
  bitboard_t own = board->bbc[side], enemy = board->bbc[side ^ 1];
  bitboard_t movers = own & source_mask;
  if (!enemy || !movers) return;
  bitboard_t occupied = own | enemy, empty = ~occupied;
  bitboard_t targets = destination_mask & ~own;

  for (bitboard_t bb = movers & board->bbp[ROOK]; bb;) {
    int from = bitscan64(bb);
    bb ^= square_bitboards[from];
    sink.piece_moves(ROOK | player, from, get_orth_attack_bitboard(from, occupied) & targets, enemy);
  }
  for (bitboard_t bb = movers & board->bbp[QUEEN]; bb;) {
    int from = bitscan64(bb);
    bb ^= square_bitboards[from];
    bitboard_t attacks = get_orth_attack_bitboard(from, occupied) | get_diag_attack_bitboard(from, occupied);
    sink.piece_moves(QUEEN | player, from, attacks & targets, enemy);
  }
  for (bitboard_t bb = movers & board->bbp[BISHOP]; bb;) {
    int from = bitscan64(bb);
    bb ^= square_bitboards[from];
    sink.piece_moves(BISHOP | player, from, get_diag_attack_bitboard(from, occupied) & targets, enemy);
  }
  for (bitboard_t bb = movers & board->bbp[KNIGHT]; bb;) {
    int from = bitscan64(bb);
    bb ^= square_bitboards[from];
    sink.piece_moves(KNIGHT | player, from, knight_attack[from] & targets, enemy);
  }

  bitboard_t pawns = movers & board->bbp[PAWN];
  if (pawns) {
    bitboard_t last_rank = side == 0 ? board_rank8 : board_rank1;
    int up = side == 0 ? 8 : -8;
    bitboard_t single = (side == 0 ? shift_bitboard_row_up(pawns) : shift_bitboard_row_down(pawns)) & empty;
    sink.pawn_moves(player, single & destination_mask & ~own, up, last_rank, allowed_promotion_pieces, false);

    bitboard_t third = single & (side == 0 ? board_rank3 : board_rank6);
    bitboard_t doubles = (side == 0 ? shift_bitboard_row_up(third) : shift_bitboard_row_down(third)) & empty;
    sink.double_pushes(player, doubles & destination_mask & ~own, up);

    // Captures towards the a-file first, then towards the h-file.
    bitboard_t capture_targets = destination_mask & enemy;
    if (side == 0) {
      sink.pawn_moves(player, shift_bitboard_left_up(pawns) & capture_targets, 7, last_rank,
                      allowed_promotion_pieces, true);
      sink.pawn_moves(player, shift_bitboard_right_up(pawns) & capture_targets, 9, last_rank,
                      allowed_promotion_pieces, true);
    } else {
      sink.pawn_moves(player, shift_bitboard_left_down(pawns) & capture_targets, -9, last_rank,
                      allowed_promotion_pieces, true);
      sink.pawn_moves(player, shift_bitboard_right_down(pawns) & capture_targets, -7, last_rank,
                      allowed_promotion_pieces, true);
    }

    if (board->ep_square && (destination_mask & square_bitboards[board->ep_square]))
      add_enpassant_captures(sink, board, pawns, player, false);
  }

  bitboard_t king_bb = movers & board->bbp[KING];
  if (king_bb) {
    // The king never steps onto a square an enemy pawn attacks, even in the
    // pseudo-legal list: it is cheap to know and saves many illegal moves.
    int from = bitscan64(king_bb);
    bitboard_t enemy_pawns = enemy & board->bbp[PAWN];
    bitboard_t pawn_attacks = side == 0 ? shift_bitboard_left_down(enemy_pawns) | shift_bitboard_right_down(enemy_pawns)
                                        : shift_bitboard_left_up(enemy_pawns) | shift_bitboard_right_up(enemy_pawns);
    sink.piece_moves(KING | player, from, king_attack[from] & targets & ~pawn_attacks, enemy);
    generate_castling(sink, board, from, player);
  }
}

inline void reset(movelist_t *ml)
{
  ml->num_moves = 0;
  ml->cur_move = 0;
}

// Check evasions; every move generated here is legal.
template <class sink_t>
void generate_evasions(sink_t &sink, const board_t *board, uint8_t player)
{
  int side = side_index(player);
  uint8_t enemy = player ^ 0x80;
  bitboard_t king_bb = board->bbp[KING] & board->bbc[side];
  if (!king_bb) return;
  int king = bitscan64(king_bb);
  bitboard_t checkers = get_attackers(board, enemy, king);

  // Keep the king off the line of a checking slider even though the king
  // still blocks that line on the board.
  bitboard_t destinations = king_attack[king];
  for (bitboard_t bb = checkers; bb; bb &= bb - 1) {
    int checker = forward_bitscan64(bb);
    bitboard_t checker_bb = square_bitboards[checker];
    switch (decode_piece_type(get_piece(board, checker))) {
      case KNIGHT:
        destinations &= ~knight_attack[checker];
        break;
      case BISHOP:
      case QUEEN:
      case ROOK: {
        bitboard_t line = 0;
        if (board_a1h8_diagonal[diagonal_a1h8_diagonal[king]] & checker_bb)
          line = board_a1h8_diagonal[diagonal_a1h8_diagonal[king]];
        else if (board_a8h1_diagonal[diagonal_a8h1_diagonal[king]] & checker_bb)
          line = board_a8h1_diagonal[diagonal_a8h1_diagonal[king]];
        else if (board_rank[unpack_rank(king)] & checker_bb)
          line = board_rank[unpack_rank(king)];
        else
          line = board_file[unpack_file(king)];
        destinations &= ~(line & ~checker_bb);
        break;
      }
      default:
        break;
    }
  }
  for (bitboard_t bb = destinations; bb; bb &= bb - 1) {
    int sq = forward_bitscan64(bb);
    if (square_is_attacked(board, board_all, sq, enemy)) destinations &= ~square_bitboards[sq];
  }
  generate_into(sink, board, king_bb, destinations, player, 0x1e);

  if (!onebit64(checkers)) return;
  int checker = bitscan64(checkers);
  bitboard_t pinned = get_pinned_pieces(board, board_all, side, king);
  bitboard_t sources = board->bbc[side] & ~(king_bb | pinned);
  bitboard_t block = checkers | connecting_ray[king][checker];
  board_t copy = *board;
  copy.ep_square = 0;
  generate_into(sink, &copy, sources, block, player, 0x1e);

  // A pawn that just double-stepped into check can be taken en passant.
  if (board->ep_square && (checkers & board->bbp[PAWN]) && unpack_file(checker) == unpack_file(board->ep_square))
    add_enpassant_captures(sink, board, sources, player, true);
}



// The strictly legal moves of a side that is not in check.
template <class sink_t>
void generate_legal_into(sink_t &sink, const board_t *board, bitboard_t source_mask, bitboard_t destination_mask,
                         uint8_t colour, uint16_t allowed_promotion_pieces)
{
  int side = side_index(colour);
  uint8_t enemy = colour ^ 0x80;
  bitboard_t own = board->bbc[side];
  bitboard_t king_bb = board->bbp[KING] & own;
  board_t copy = *board;
  copy.ep_square = 0;
  if (!king_bb) {
    generate_into(sink, &copy, source_mask, destination_mask, colour, allowed_promotion_pieces);
    return;
  }
  int king = bitscan64(king_bb);
  bitboard_t pinned = get_pinned_pieces(&copy, board_all, side, king) & ~king_bb;

  generate_into(sink, &copy, source_mask & ~(pinned | king_bb), destination_mask, colour, allowed_promotion_pieces);

  if (king_bb & source_mask) {
    bitboard_t destinations = destination_mask & ~own & king_attack[king];
    for (bitboard_t bb = destinations; bb; bb &= bb - 1) {
      int sq = forward_bitscan64(bb);
      if (square_is_attacked(&copy, board_all, sq, enemy)) destinations &= ~square_bitboards[sq];
    }
    generate_into(sink, &copy, king_bb, destinations, colour, allowed_promotion_pieces);
  }

  // A pinned piece may only move along the line of its pin.
  for (bitboard_t bb = pinned & source_mask; bb;) {
    int sq = bitscan64(bb);
    bb ^= square_bitboards[sq];
    bitboard_t line = (orth[sq] & king_bb) ? orth[sq] & orth[king] : diag[sq] & diag[king];
    generate_into(sink, &copy, square_bitboards[sq], line & destination_mask, colour, allowed_promotion_pieces);
  }

  if (board->ep_square && (destination_mask & square_bitboards[board->ep_square]))
    add_enpassant_captures(sink, board, source_mask, colour, true);
}

}  // namespace

void generate_moves_mask(movelist_t *ml, const board_t *board, bitboard_t source_mask, bitboard_t destination_mask,
                         uint8_t player, uint16_t allowed_promotion_pieces)
{
  list_sink sink{ml, board};
  generate_into(sink, board, source_mask, destination_mask, player, allowed_promotion_pieces);
}

void generate_moves(movelist_t *ml, const board_t *board, uint8_t player)
{
  reset(ml);
  list_sink sink{ml, board};
  if (board->in_check) generate_evasions(sink, board, player);
  else generate_into(sink, board, board_all, board_all, player, 0x1e);
}

void generate_legal_moves(movelist_t *ml, const board_t *board, uint8_t player)
{
  reset(ml);
  list_sink sink{ml, board};
  if (board->in_check) generate_evasions(sink, board, player);
  else generate_legal_into(sink, board, board_all, board_all, player, 0x1e);
}

int count_legal_moves(const board_t *board, uint8_t player)
{
  count_sink sink;
  if (board->in_check) generate_evasions(sink, board, player);
  else generate_legal_into(sink, board, board_all, board_all, player, 0x1e);
  return sink.count;
}

namespace {

// Captures (capturing promotions only to a queen) and the quiet queen
// promotions; all evasions when in check.
template <class generator_t>
void generate_quiescence_with(movelist_t *ml, const board_t *board, uint8_t colour, generator_t generate)
{
  reset(ml);
  if (board->in_check) {
    list_sink sink{ml, board};
    generate_evasions(sink, board, colour);
    return;
  }
  int side = side_index(colour);
  bitboard_t enemy = board->bbc[side ^ 1];
  generate(ml, board, board_all, enemy, colour, 0x10);
  bitboard_t pawns = board->bbc[side] & board->bbp[PAWN];
  if (pawns) generate(ml, board, pawns, (board_rank1 | board_rank8) & ~enemy, colour, 0x10);
}

}  // namespace

void generate_quiescence_moves(movelist_t *ml, const board_t *board, uint8_t colour)
{
  generate_quiescence_with(ml, board, colour, generate_moves_mask);
}

void generate_checking_moves(movelist_t *ml, const board_t *board, uint8_t side_to_move, bool include_captures)
{
  reset(ml);
  int side = side_index(side_to_move);
  bitboard_t own = board->bbc[side], enemy = board->bbc[side ^ 1];
  bitboard_t enemy_king = board->bbp[KING] & enemy;
  if (!enemy_king) return;
  int k = bitscan64(enemy_king);
  bitboard_t occ = own | enemy;
  bitboard_t destinations = include_captures ? board_all : ~enemy;

  generate_moves_mask(ml, board, board->bbp[KNIGHT], knight_attack[k] & destinations, side_to_move, 0x1e);
  generate_moves_mask(ml, board, get_rook_movers(board), get_orth_attack_bitboard(k, occ) & destinations,
                      side_to_move, 0x1e);
  generate_moves_mask(ml, board, get_bishop_movers(board), get_diag_attack_bitboard(k, occ) & destinations,
                      side_to_move, 0x1e);

  // Discovered checks: a piece that steps off the line between the king and
  // one of our sliders.
  bitboard_t blockers = (get_orth_attack_bitboard(k, occ) | get_diag_attack_bitboard(k, occ)) & own;
  while (blockers) {
    int sq = bitscan64(blockers);
    blockers ^= square_bitboards[sq];
    bitboard_t without = occ & ~square_bitboards[sq];
    bitboard_t piece = square_bitboards[sq];
    bitboard_t opened_orth = get_orth_attack_bitboard(k, without) & ~get_orth_attack_bitboard(k, occ);
    bitboard_t opened_diag = get_diag_attack_bitboard(k, without) & ~get_diag_attack_bitboard(k, occ);
    if (opened_orth & own & get_rook_movers(board))
      generate_moves_mask(ml, board, piece, ~(orth[sq] & orth[k]) & destinations, side_to_move, 0x1e);
    if (opened_diag & own & get_bishop_movers(board))
      generate_moves_mask(ml, board, piece, ~(diag[sq] & diag[k]) & destinations, side_to_move, 0x1e);
  }
}

bool check_move_exists(move_t move, const board_t *board)
{
  movelist_t ml;
  reset(&ml);
  int from = get_move_origin(move);
  bitboard_t destinations = square_bitboards[get_move_destination(move)] | square_bitboards[get_capture_square(move)];
  generate_moves_mask(&ml, board, square_bitboards[from], destinations, get_move_player(move), 0x10);
  for (int n = 0; n < ml.num_moves; n++)
    if (ml.move[n] == move) return true;
  return false;
}

int validate_move(const movelist_t *ml, int from, int to)
{
  if (!ml) return -1;
  for (int n = 0; n < ml->num_moves; n++)
    if (get_move_origin(ml->move[n]) == from && get_move_destination(ml->move[n]) == to) return n;
  return -1;
}
