// The endings selected by the number of pieces (knights, bishops, rooks and
// queens) on the board.
#include "eval/endgame.h"
#include "movegen.h"
#include "pieces.h"

namespace {

// The bishop colour that does not cover the attacker's promotion square.
const bitboard_t wrong_afile_bishop[2] = {board_dark, board_light};
// For White on the h-file the queening square h8 is dark, so a light bishop is the wrong one;
// Black queens on the light square h1, so there it is a dark bishop.
const bitboard_t wrong_hfile_bishop[2] = {board_light, board_dark};

// Pawn squares from which rook and pawn can build a fortress against a queen.
const bitboard_t fortress_squares[2] = {0x42ff7e4242c37e42ull, 0x427ec342427eff42ull};

// The tables are indexed by square number with a1 = 0, b1 = 1 and a8 = 56, so a step of one file
// is 1 and a step of one rank is 8.
inline bitboard_t bit(int square) { return square_bitboards[square]; }
inline bool on_square(bitboard_t set, int square) { return (set & square_bitboards[square]) != 0; }

// Counts from the side's own back rank, from 0 to 7, so a pawn one step from promotion has 6 for
// both sides.
inline int relative_rank_of(int side, int square) { return side ? 7 - unpack_rank(square) : unpack_rank(square); }

// The square on the same file, steps ranks towards the side's promotion.
inline int square_ahead(int side, int square, int steps) { return side ? square - 8 * steps : square + 8 * steps; }

// Gives the last rank's square on the pawn's own file: a white pawn on c4 gives 56 + 2 = c8, a
// black one gives 2 = c1.
inline int promotion_square(int side, int square) { return side ? unpack_file(square) : 56 + unpack_file(square); }

// The score is positive when side 0 is better, so a bonus for the attacker is multiplied by this.
// Rules that only divide the score or set it to zero need no sign.
inline int sign_of(int side) { return side ? -1 : 1; }

// The set must not be empty; the rules test their sets before they come here. They use it where
// one man of the kind is expected.
inline int first_square(bitboard_t set) { return bitscan64(set); }

// The king's own square is added because a king already standing on a critical square counts as
// much as one that can step there.
inline bitboard_t zone_of(int square) { return square_bitboards[square] | king_attack[square]; }

bool is_rook_file(int square) { return unpack_file(square) == 0 || unpack_file(square) == 7; }

}  // namespace

// The attacker owns the bishop and all the pawns stand on one rook file. The score is cut only if
// the bishop cannot cover the queening square, to zero when the defending king is already on or
// next to that square. Integer division rounds toward zero, so the scaling treats both sides'
// scores alike.
ending_result_t evaluate_lone_bishop(const board_t *board, const eval_state_t *st, int attacker, int *ev)
{
  const int defender = attacker ^ 1;
  const bitboard_t pawns = board->bbp[PAWN];
  // A board without pawns must be turned away here: an empty set would pass the a-file test below
  // as if all its pawns stood there.
  if (st->pawns[defender] || !pawns) return ENDING_NOT_DECIDED;
  bitboard_t wrong;
  int promotion;
  if (!(pawns & ~board_afile)) {
    wrong = wrong_afile_bishop[attacker];
    promotion = attacker ? A1 : A8;
  } else if (!(pawns & ~board_hfile)) {
    wrong = wrong_hfile_bishop[attacker];
    promotion = attacker ? H1 : H8;
  } else {
    return ENDING_NOT_DECIDED;
  }
  // With the right bishop the pawn can be escorted home, so the score stays as it is.
  if (!(board->bbp[BISHOP] & board->bbc[attacker] & wrong)) return ENDING_NOT_DECIDED;
  // With a white pawn on a5, a dark bishop and the black king on b7, a8 lies in the king's zone
  // and the score becomes 0. With that king on e7 it is only divided by four.
  if (on_square(zone_of(st->king_square[defender]), promotion)) *ev = 0;
  else *ev /= 4;
  return ENDING_SCALED;
}

// The attacker has the queen, the defender a pawn one step from promotion on the a, c, f or h
// file, where stalemate tricks can save it. The rule either declares a draw or leaves the score
// alone; each early return is a reason why the draw cannot be relied on. It reads the attack sets
// in st, which must already describe this position.
ending_result_t evaluate_queen_pawn(const board_t *board, const eval_state_t *st, int attacker, int *ev)
{
  const int defender = attacker ^ 1;
  const attack_t &attack = st->ei.attack;
  const bitboard_t pawn_set = board->bbp[PAWN] & board->bbc[defender];
  if (!pawn_set) return ENDING_NOT_DECIDED;
  const int pawn = first_square(pawn_set);
  const int file = unpack_file(pawn);
  if (relative_rank_of(defender, pawn) != 6 || !(file == 0 || file == 2 || file == 5 || file == 7))
    return ENDING_NOT_DECIDED;
  const int promo = square_ahead(defender, pawn, 1);
  const int defending_king = st->king_square[defender], attacking_king = st->king_square[attacker];
  const bool attacker_to_move = st->side_to_move == attacker;

  // The side to move gains a king step, so the defending king is given the wider reach only when
  // it is its turn.
  const bitboard_t defender_zone =
      st->side_to_move == defender ? king_attack2[defending_king] : king_attack[defending_king];
  // Only a pawn supported by its king can hold the queen off: the queen
  // stops a lone pawn and wins it.
  if (!on_square(defender_zone, pawn)) return ENDING_NOT_DECIDED;
  // The pawn is already known to be inside the defender's zone, so in effect this test rejects a
  // queening square that the queen or king attacks and the defending king cannot contest.
  const bitboard_t hunters = attack.attacks[attacker][QUEEN] | attack.attacks[attacker][KING];
  if (hunters & (bit(pawn) | bit(promo)) & ~defender_zone) return ENDING_NOT_DECIDED;

  // The squares where the defending king shelters beside its pawn.
  const int edge_step = file < 4 ? -1 : 1;
  // For a black pawn on a2 these are b2, b1 and a1; for one on c2 they are b1 and a1, the corner
  // side where taking the pawn can leave stalemate.
  bitboard_t key;
  if (file == 0 || file == 7) {
    const int inward = -edge_step;
    key = bit(pawn + inward) | bit(promo + inward) | bit(promo);
  } else {
    key = bit(promo + edge_step) | bit(promo + 2 * edge_step);
  }

  // A defending king already on a shelter square leaves the attacking king just its present
  // square. If it still has to get there, the attacker is credited with one more king step, and a
  // queen that hits a shelter square refutes the draw.
  bitboard_t attacker_zone;
  if (on_square(key, defending_king)) {
    attacker_zone = bit(attacking_king);
  } else {
    attacker_zone = zone_of(attacking_king);
    if (attack.attacks[attacker][QUEEN] & key) return ENDING_NOT_DECIDED;
  }

  // The squares the attacking king must reach in time to help.
  bitboard_t targets = 0;
  // Against a rook pawn the helping king is wanted a knight's move from the queening square, b3 or
  // c2 when that is a1. With the attacker to move, the wider king reach around those squares
  // counts too.
  if (file == 0 || file == 7) {
    for (bitboard_t b = knight_attack[promo]; b; b &= b - 1) {
      int t = forward_bitscan64(b);
      targets |= attacker_to_move ? king_attack2[t] : bit(t);
    }
  } else {
    // For a black pawn on c2 the base squares are b2, b3 and d2, each widened by one king step if
    // the attacker moves. With the black king on b1 and White to move, a white king on e3 is in
    // time through d2, while one on e4 is too late and the score becomes 0.
    const int edge = pawn + edge_step;
    const int base[3] = {edge, square_ahead(defender, edge, -1), pawn - edge_step};
    for (int t : base) targets |= attacker_to_move ? zone_of(t) : bit(t);
  }
  if (!(attacker_zone & targets)) {
    *ev = 0;
    return ENDING_FINAL;
  }
  return ENDING_NOT_DECIDED;
}

// The attacker has the rook, the defender the pawn. Returning undecided keeps the full winning
// score for the rook: its king is near enough, or the defending king is cut off or too far from
// its pawn. Otherwise the score is zeroed or divided according to how well king and pawn work
// together. The order matters, since later steps rely on the earlier exits.
ending_result_t evaluate_king_rook_king_pawn_ending(const board_t *board, const eval_state_t *st, int attacker, int *ev)
{
  const int defender = attacker ^ 1;
  const attack_t &attack = st->ei.attack;
  const bitboard_t pawn_set = board->bbp[PAWN] & board->bbc[defender];
  const bitboard_t rook_set = board->bbp[ROOK] & board->bbc[attacker];
  if (!pawn_set || !rook_set) return ENDING_NOT_DECIDED;
  const int pawn = first_square(pawn_set), rook = first_square(rook_set);
  const int defending_king = st->king_square[defender], attacking_king = st->king_square[attacker];
  const bool attacker_to_move = st->side_to_move == attacker;
  const int promo = promotion_square(defender, pawn);
  const int stop = square_ahead(defender, pawn, 1);
  const bitboard_t span = connecting_ray[pawn][promo];
  const int pawn_file = unpack_file(pawn), king_file = unpack_file(defending_king), rook_file = unpack_file(rook);

  // The defending king normally gets its wider reach. If the rook side is to move and already hits
  // the pawn, there is no time for an approach, and the king must guard the pawn from where it
  // stands.
  bitboard_t defender_zone = king_attack2[defending_king];
  const bitboard_t attacker_zone = king_attack[attacking_king];
  if (attacker_to_move && ((attacker_zone | attack.attacks[attacker][ROOK]) & bit(pawn)))
    defender_zone = king_attack[defending_king];

  // The rook cuts the king off from the pawn.
  if (king_file < pawn_file && rook_file < pawn_file && rook_file > king_file) return ENDING_NOT_DECIDED;
  // For example, with the king on the g-file, the rook on the e-file and the pawn on the c-file,
  // the king cannot cross to its pawn.
  if (king_file > pawn_file && rook_file > pawn_file && rook_file < king_file) return ENDING_NOT_DECIDED;

  if (!on_square(defender_zone, pawn)) return ENDING_NOT_DECIDED;

  // The attacking king may use a step only if its side is to move; otherwise only the square it
  // occupies counts.
  const bitboard_t attacker_reach = attacker_to_move ? attacker_zone : bit(attacking_king);
  const bitboard_t run = defender == 0 ? white_pawn_square[pawn] : black_pawn_square[pawn];
  const bool rook_behind = rook_file == pawn_file &&
                           (defender == 0 ? unpack_rank(rook) < unpack_rank(pawn) : unpack_rank(rook) > unpack_rank(pawn));

  // The pawn on the seventh, its king guarding the queening square, the other
  // king too far to help: at best the rook is given for the new queen. That
  // holds when the rook side moves (the rook reaches the queening square's
  // file or rank) or when the rook already guards that square (also from
  // behind the pawn); with the pawn's side to move and the square unguarded,
  // the pawn queens safely and it is no draw.
  if (relative_rank_of(defender, pawn) == 6 && on_square(king_attack[defending_king], promo) &&
      !(attacker_reach & run)) {
    // A rook behind the pawn does not see the queening square yet, but attacking the pawn is
    // enough: once the pawn advances, the file opens up to that square.
    const bool guarded =
        on_square(attack.attacks[attacker][ROOK], promo) || (rook_behind && on_square(attack.attacks[attacker][ROOK], pawn));
    if (attacker_to_move || guarded) {
      *ev = 0;
      return ENDING_FINAL;
    }
  }

  // From here on the attacking king cannot interfere in time. This comes after the draw test,
  // which makes the same check for itself.
  if (attacker_reach & run) return ENDING_NOT_DECIDED;

  // A king in front of its own rook pawn blocks it, so the pawn's side has few winning tries and
  // the rook's side keeps some chances. The score is nevertheless divided strongly, most of all
  // when the king can reach the queening square.
  if (on_square(span, defending_king) && is_rook_file(pawn)) {
    if (on_square(defender_zone, promo) || !(defender_zone & ~(attacker_reach & ~span))) {
      *ev /= 16;
      return ENDING_SCALED;
    }
    if (defending_king != stop) {
      *ev /= 8;
      return ENDING_SCALED;
    }
  }

  const int attacking_king_file = unpack_file(attacking_king);
  // Both kings must be strictly on opposite sides of the pawn's file; a king standing on that file
  // makes this false, and the score is quartered.
  const bool kings_apart = (attacking_king_file < pawn_file && king_file > pawn_file) ||
                           (attacking_king_file > pawn_file && king_file < pawn_file);
  if (!kings_apart) {
    *ev /= 4;
    return ENDING_SCALED;
  }

  // With the kings apart, a pawn on its sixth or seventh rank halves the score, and a rook behind
  // it halves it again: 400 becomes 200 or 100. A pawn further back leaves the score unchanged,
  // although the result is still ENDING_SCALED.
  if (relative_rank_of(defender, pawn) >= 5) {
    if (rook_behind) *ev /= 2;
    *ev /= 2;
  }
  return ENDING_SCALED;
}

// The rook's side is the attacker. Only a bishop is handled; against a knight the rule returns
// undecided. Once a bishop is found the result is final, so the first halving holds on every path,
// and with both king and bishop off the edge the score ends at about a sixteenth.
ending_result_t evaluate_king_rook_minor_ending(const board_t *board, const eval_state_t *st, int attacker, int *ev)
{
  const int defender = attacker ^ 1;
  const bitboard_t bishop_set = board->bbp[BISHOP] & board->bbc[defender];
  if (!bishop_set) return ENDING_NOT_DECIDED;
  const int bishop = first_square(bishop_set);
  const int defending_king = st->king_square[defender], attacking_king = st->king_square[attacker];
  const int sign = sign_of(attacker);

  *ev /= 2;
  // Only a king driven to the edge, or a bishop stuck there, gives chances.
  if (!on_square(board_edge, defending_king) && !on_square(board_edge, bishop)) {
    *ev /= 8;
    return ENDING_FINAL;
  }

  *ev += sign * (-4 * king_distance(attacking_king, defending_king) - king_centre_table[defending_king]);

  // The kings in opposition, the attacker off the edge lines of the
  // defending king (or on one of the squares that still work).
  const bitboard_t edge_lines = (board_rank[unpack_rank(defending_king)] | board_file[unpack_file(defending_king)]) & board_edge;
  // On these squares the attacking king earns the opposition bonus even while it shares an edge
  // line with the defending king.
  const bitboard_t good_edge_squares = bit(C1) | bit(F1) | bit(A3) | bit(H3) | bit(A6) | bit(H6) | bit(C8) | bit(F8);
  if ((king_attack[attacking_king] & king_attack[defending_king]) &&
      (!on_square(edge_lines, attacking_king) || on_square(good_edge_squares, attacking_king)))
    *ev += sign * 50;

  // A king's zone is at most three by three squares, so it holds at most one corner and the scan
  // below has a single answer. Without a corner the score is finished.
  const bitboard_t corners = (bit(A1) | bit(H1) | bit(A8) | bit(H8)) & zone_of(defending_king);
  if (!corners) return ENDING_FINAL;
  const int c = bitscan64(corners);
  *ev += sign * (-4 * king_distance(attacking_king, c));

  // In the corner the bishop does not cover, a mate may be on; in the other
  // one the defence holds if the bishop guards the squares around it.
  const bool bishop_dark = on_square(board_dark, bishop), corner_dark = on_square(board_dark, c);
  // The cut applies when bishop and corner have different colours, because the edge squares beside
  // the corner are then of the bishop's colour and it can interpose there. In the dark corner a1,
  // a light bishop attacking a2 or b1 brings the score to 0; if it attacks neither, the score is
  // quartered. With equal colours the score stands.
  if (bishop_dark != corner_dark) {
    if (st->ei.attack.attacks[defender][BISHOP] & king_attack[c]) *ev = 0;
    else *ev /= 4;
  }
  return ENDING_FINAL;
}

// The attacker has the queen. The incoming score is kept and adjusted by king placement, the
// distance between the kings and tactics against the rook. Once both pieces are found the result
// is final, so the caller skips its drawish-material checks.
ending_result_t evaluate_queen_rook(const board_t *board, const eval_state_t *st, int attacker, int *ev)
{
  const int defender = attacker ^ 1;
  const attack_t &attack = st->ei.attack;
  const bitboard_t rook_set = board->bbp[ROOK] & board->bbc[defender];
  const bitboard_t queen_set = board->bbp[QUEEN] & board->bbc[attacker];
  if (!rook_set || !queen_set) return ENDING_NOT_DECIDED;
  const int rook = first_square(rook_set), queen = first_square(queen_set);
  const int defending_king = st->king_square[defender], attacking_king = st->king_square[attacker];
  const int sign = sign_of(attacker);
  const bitboard_t queen_attacks = attack.attacks[attacker][QUEEN];

  // A rook between the kings by rank or by file shields its own king. With kings on e1 and e8, a
  // rook on d4 counts, since only the ranks are compared here.
  if (square_separates_pieces(rook, bit(attacking_king) | bit(defending_king))) *ev -= sign * 40;
  *ev -= sign * (2 * king_centre_table[defending_king] - king_centre_table[attacking_king]);
  *ev += sign * (2 * king_centre_table[queen] + 60 - 20 * king_distance(attacking_king, defending_king));

  // A queen move that forks king and rook.
  if (queen_attacks & rays[defending_king] & rays[rook] & ~diag[attacking_king])
    *ev += sign * (st->side_to_move == attacker ? 100 : 50);

  // A rook guarded by its king is still loose if the attacking king also covers its square,
  // because the defending king could not then recapture the queen.
  const bitboard_t only_defender_covers = king_attack[defending_king] & ~king_attack[attacking_king];
  if (on_square(queen_attacks, rook) && !on_square(only_defender_covers, rook))
    *ev += sign * (chess_piece_values[ROOK] / 2);

  // The rook may be able to check from a square on the attacking king's rank or file that the
  // queen does not cover, which costs the attacker a little.
  const bitboard_t king_lines = board_rank[unpack_rank(attacking_king)] | board_file[unpack_file(attacking_king)];
  if (attack.attacks[defender][ROOK] & king_lines & ~queen_attacks) *ev -= sign * 10;

  if (on_square(king_attack[attacking_king], rook)) *ev += sign * 10;
  return ENDING_FINAL;
}

// The attacker owns the pawn. The rule recognises known drawing set-ups by the ranks of pawn,
// attacking king and defending rook, and answers with a draw or not at all.
ending_result_t evaluate_king_rook_pawn_rook_ending(const board_t *board, const eval_state_t *st, int attacker, int *ev)
{
  const int defender = attacker ^ 1;
  const attack_t &attack = st->ei.attack;
  const bitboard_t pawn_set = board->bbp[PAWN] & board->bbc[attacker];
  const bitboard_t own_rook_set = board->bbp[ROOK] & board->bbc[attacker];
  const bitboard_t enemy_rook_set = board->bbp[ROOK] & board->bbc[defender];
  if (!pawn_set || !own_rook_set || !enemy_rook_set) return ENDING_NOT_DECIDED;
  const int pawn = first_square(pawn_set), defending_rook = first_square(enemy_rook_set);
  const int defending_king = st->king_square[defender], attacking_king = st->king_square[attacker];

  // Tactics first: a rook en prise or a king in check is no fortress.
  if (attack.attacks[attacker][ROOK] & (enemy_rook_set | bit(defending_king))) return ENDING_NOT_DECIDED;
  // The same test the other way round: if the defending rook attacks the rook, king or pawn, the
  // position is still in motion and the patterns below would misjudge it.
  if (attack.attacks[defender][ROOK] & (own_rook_set | bit(attacking_king) | pawn_set)) return ENDING_NOT_DECIDED;

  const int promo = promotion_square(attacker, pawn);
  // The square just before promotion; a defending king on or next to it is close enough for the
  // patterns where the pawn is further back.
  const int pre = square_ahead(attacker, promo, -1);
  const bool in_promo_zone = on_square(zone_of(promo), defending_king);
  const bool in_pre_zone = on_square(zone_of(pre), defending_king);
  const int pawn_rank = relative_rank_of(attacker, pawn) + 1;  // 1 to 8, as on the board
  const int king_rank = relative_rank_of(attacker, attacking_king) + 1;
  const int rook_rank = relative_rank_of(attacker, defending_rook) + 1;
  const bool king_back = king_rank <= 5;
  const bool defender_to_move = st->side_to_move == defender;
  const int pawn_file = unpack_file(pawn);
  const bool wing_pawn = pawn_file <= 1 || pawn_file >= 6;
  const bool rook_off_corner_files = !is_rook_file(defending_rook);

  // Ranks here are seen from the attacker. In the first two patterns the rook holds the rank just
  // ahead of the pawn and bars the king: a white king on d5 and pawn on e5 against a king on e8
  // and rook on a6 give pawn rank 5 and rook rank 6, a draw. A rook on rank 1 checks from behind,
  // mostly needing the move to start in time; a rook on rank 8 defends from the far side. The king
  // test in the third and fifth patterns amounts to rank 6 or lower.
  const bool draw =
      (in_promo_zone && pawn_rank == 5 && king_back && rook_rank == 6) ||
      (in_pre_zone && pawn_rank == 4 && king_back && rook_rank == 5) ||
      (in_promo_zone && pawn_rank == 6 && (king_rank == 6 || king_back) && rook_rank == 1 && defender_to_move) ||
      (in_pre_zone && pawn_rank == 5 && king_back && rook_rank == 1 && defender_to_move) ||
      (in_promo_zone && (unpack_file(defending_king) <= 1 || unpack_file(defending_king) >= 6) && wing_pawn &&
       (pawn_rank == 6 || pawn_rank == 7) && (king_rank == 6 || king_back) && rook_rank == 8 && rook_off_corner_files) ||
      (pawn_file >= 2 && pawn_file <= 5 && pawn_rank == 6 && king_back &&
       ((rook_rank == 8 && rook_off_corner_files && defender_to_move) || rook_rank == 1));
  if (draw) {
    *ev = 0;
    return ENDING_FINAL;
  }
  return ENDING_NOT_DECIDED;
}

// The attacker has the queen and no pawn, the defender a rook and a pawn. A draw needs the whole
// fortress: a suitable pawn square, the king in touch with the pawn, the rook tied to the pawn's
// protection and the attacking king shut out. One failed condition leaves the score unchanged.
ending_result_t evaluate_king_rook_pawn_queen_ending(const board_t *board, const eval_state_t *st, int attacker, int *ev)
{
  const int defender = attacker ^ 1;
  const attack_t &attack = st->ei.attack;
  if (board->bbp[PAWN] & board->bbc[attacker]) return ENDING_NOT_DECIDED;
  const bitboard_t pawn_set = board->bbp[PAWN] & board->bbc[defender];
  const bitboard_t rook_set = board->bbp[ROOK] & board->bbc[defender];
  if (!pawn_set || !rook_set) return ENDING_NOT_DECIDED;
  const int pawn = first_square(pawn_set), rook = first_square(rook_set);
  const int defending_king = st->king_square[defender], attacking_king = st->king_square[attacker];

  if (!(pawn_set & fortress_squares[defender])) return ENDING_NOT_DECIDED;

  // The king must stay in touch with its pawn.
  if (attack.attacks[attacker][QUEEN] & pawn_set) {
    // While the queen attacks the pawn, the king must guard it now, or be able to reach it with
    // the move in hand. When the pawn is not attacked, the wider reach is enough for either side
    // to move.
    const bool guarded = on_square(king_attack[defending_king], pawn) ||
                         (st->side_to_move == defender && on_square(king_attack2[defending_king], pawn));
    if (!guarded) return ENDING_NOT_DECIDED;
  } else if (!on_square(king_attack2[defending_king], pawn)) {
    return ENDING_NOT_DECIDED;
  }

  // The pawn guards the rook or a square of its line.
  const bitboard_t pawn_guards = defender == 0 ? north_pawn_attack[pawn] : south_pawn_attack[pawn];
  // A white pawn on e2 guards d3 and f3, so a rook on f3, or one that can move to d3 or f3, has a
  // protected post.
  if (!(pawn_guards & (bit(rook) | attack.attacks[defender][ROOK]))) return ENDING_NOT_DECIDED;

  // With that rook on f3 and the attacking king on e5, the king is above the third rank and the
  // pawn below it, so the rook bars the way and the game is drawn.
  if (square_separates_pieces(rook, bit(attacking_king) | bit(pawn))) {
    *ev = 0;
    return ENDING_FINAL;
  }
  return ENDING_NOT_DECIDED;
}

// The attacker has the queen against exactly two knights. The closer the knights work together,
// the more the score shrinks; the result is final even if no pattern fits and the score is
// unchanged.
ending_result_t evaluate_queen_two_knights(const board_t *board, const eval_state_t *st, int attacker, int *ev)
{
  const int defender = attacker ^ 1;
  const bitboard_t knights = board->bbp[KNIGHT] & board->bbc[defender];
  if (popcount64(knights) != 2) return ENDING_NOT_DECIDED;
  // The two scans work from opposite ends, so n1 is the higher square. The neighbour tests below
  // depend on it: c5 and d5 differ by 1, c4 and c5 by 8.
  const int n1 = bitscan64(knights), n2 = forward_bitscan64(knights);
  const int defending_king = st->king_square[defender], attacking_king = st->king_square[attacker];

  const bool side_by_side = (unpack_rank(n1) == unpack_rank(n2) && n1 - n2 == 1) ||
                            (unpack_file(n1) == unpack_file(n2) && n1 - n2 == 8);
  // Adjacent knights are the best defence. The two divisions by 16 can both apply, 256 together,
  // which rounds a score below 256 to 0.
  if (side_by_side) {
    if (square_separates_pieces(defending_king, bit(attacking_king) | knights)) *ev /= 16;
    const bool on_king_rank = unpack_rank(n1) == unpack_rank(defending_king) && unpack_rank(n2) == unpack_rank(defending_king);
    const bool on_king_file = unpack_file(n1) == unpack_file(defending_king) && unpack_file(n2) == unpack_file(defending_king);
    if (on_king_rank || on_king_file) *ev /= 16;
  } else if (on_square(knight_attack[n1], n2)) {
    *ev /= 4;
  }
  return ENDING_FINAL;
}

// Sorts the position by the total number of pieces and hands it to the matching rule, choosing the
// attacker by who owns the bishop, rook or queen. A rule may change the score and still let the
// generic checks run; only ENDING_FINAL is passed on as true.
bool evaluate_special_endings(const board_t *board, const eval_state_t *st, int *ev)
{
  const int total = st->pieces[0] + st->pieces[1];
  const bitboard_t pawns = board->bbp[PAWN];
  const int pawn_count = st->pawns[0] + st->pawns[1];

  if (total == 1) {
    // A lone minor piece without pawns cannot win.
    if (*ev > 0 && st->minors[0] && !st->pawns[0]) *ev = 0;
    // Only a score in favour of the minor piece's owner is removed; an advantage for the other
    // side, which may have pawns, is kept.
    if (*ev < 0 && st->minors[1] && !st->pawns[1]) *ev = 0;
    // The result is not needed: this rule never returns ENDING_FINAL, and its change to the score
    // stays in place.
    if (board->bbp[BISHOP]) {
      const int attacker = (board->bbp[BISHOP] & board->bbc[0]) ? 0 : 1;
      evaluate_lone_bishop(board, st, attacker, ev);
    }
    // The single pawn must belong to the side without the queen, which is what the rule expects of
    // its defender. The rook case below follows the same pattern.
    if (board->bbp[QUEEN] && pawn_count == 1) {
      const int attacker = (board->bbp[QUEEN] & board->bbc[0]) ? 0 : 1;
      if (st->pawns[attacker ^ 1] == 1 && evaluate_queen_pawn(board, st, attacker, ev) == ENDING_FINAL) return true;
    }
    if (board->bbp[ROOK] && pawn_count == 1) {
      const int attacker = (board->bbp[ROOK] & board->bbc[0]) ? 0 : 1;
      if (st->pawns[attacker ^ 1] == 1 &&
          evaluate_king_rook_king_pawn_ending(board, st, attacker, ev) == ENDING_FINAL)
        return true;
    }
    return false;
  }

  if (total == 2 && !pawns) {
    if (st->minors[0] == 1 && st->minors[1] == 1) {
      // Minor against minor: only the kings' activity counts.
      *ev = centre_table[st->king_square[0]] - centre_table[st->king_square[1]];
      return false;
    }
    // The knight is let through as well, but the rule declines it and the score stays as it is.
    if (!board->bbp[QUEEN] && st->pieces[0] == 1 && st->pieces[1] == 1 && board->bbp[ROOK] &&
        (board->bbp[KNIGHT] | board->bbp[BISHOP])) {
      const int attacker = (board->bbp[ROOK] & board->bbc[0]) ? 0 : 1;
      return evaluate_king_rook_minor_ending(board, st, attacker, ev) == ENDING_FINAL;
    }
    // Queen and rook may both belong to one side. The rule then finds no defending rook and
    // returns undecided, so such a win keeps its score.
    if (board->bbp[ROOK] && board->bbp[QUEEN]) {
      const int attacker = (board->bbp[QUEEN] & board->bbc[0]) ? 0 : 1;
      return evaluate_queen_rook(board, st, attacker, ev) == ENDING_FINAL;
    }
    return false;
  }

  if (total == 2) {
    if (st->minors[0] == 1 && st->minors[1] == 1) {
      const bitboard_t knights = board->bbp[KNIGHT], bishops = board->bbp[BISHOP];
      if (knights && bishops) {
        // Knight against bishop with all the pawns on the knight's wing.
        const bitboard_t men = pawns | knights;
        // The knight must stand on the same wing as the pawns. The short-range piece then loses
        // nothing by its lack of reach, so the score is halved whichever side is ahead.
        if (!(men & ~board_qwing) || !(men & ~board_kwing)) *ev /= 2;
      } else if (popcount64(bishops) == 2 && (bishops & board_dark) && (bishops & board_light)) {
        *ev /= 4;  // bishops of opposite colours
      }
      return false;
    }
    if (st->pieces[0] == 1 && st->pieces[1] == 1 && st->majors[0] && st->majors[1]) {
      if (board->bbp[ROOK]) {
        // Past this point at most one side has pawns, so the tests for a king in front of a lone
        // pawn need to look at one colour's count only.
        if (st->pawns[0] && st->pawns[1]) return false;
        if (pawn_count == 1) {
          const int pawn_side = st->pawns[0] ? 0 : 1;
          // Without a queen on the board this falls to 1, which does no harm, as the value is used
          // only in the queen's branch.
          const int queen_side = (board->bbp[QUEEN] & board->bbc[0]) ? 0 : 1;
          const ending_result_t result =
              board->bbp[QUEEN] ? evaluate_king_rook_pawn_queen_ending(board, st, queen_side, ev)
                                : evaluate_king_rook_pawn_rook_ending(board, st, pawn_side, ev);
          // If no draw was found, the score can still be halved below. King distance adds ranks
          // and files, so the king must be on the queening square or directly beside it; a
          // diagonal neighbour is at distance 2 and does not count.
          if (result == ENDING_FINAL) return true;
        }
        // The defending king in front of a lone pawn.
        if (st->pawns[1] == 1 && king_distance(st->king_square[0], unpack_file(bitscan64(pawns & board->bbc[1]))) <= 1)
          *ev /= 2;
        else if (st->pawns[0] == 1 &&
                 king_distance(st->king_square[1], 56 + unpack_file(bitscan64(pawns & board->bbc[0]))) <= 1)
          *ev /= 2;
      } else {
        *ev /= 4;  // queen against queen
      }
    }
    return false;
  }

  if (total == 3) {
    for (int attacker = 0; attacker < 2; attacker++) {
      const int defender = attacker ^ 1;
      // One queen on one side and two knights on the other account for all three pieces. Pawns are
      // not tested, so the rule also applies when there are some.
      if (st->pieces[attacker] == 1 && (board->bbp[QUEEN] & board->bbc[attacker]) &&
          popcount64(board->bbp[KNIGHT] & board->bbc[defender]) == 2)
        return evaluate_queen_two_knights(board, st, attacker, ev) == ENDING_FINAL;
    }
  }
  return false;
}
