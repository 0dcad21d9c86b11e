/*
 * Scores a position as a sum of signed counts times packed weights, in one pass for White and one
 * for Black, then splits the sum into its two halves and blends them by phase. The pass reads the
 * attack sets and passed pawns that the caller has already worked out. Weights are edited in
 * tapered_weights but scored from packed_weights, so note_tapered_weights must run after each
 * change and before the first evaluation; until then every packed weight is 0. With a trace, the
 * same pass also records the counts, which are then merged per weight.
 */
#include "eval/tapered_terms.h"

#include <algorithm>
#include <cstring>

#include "movegen.h"

namespace {

constexpr int table_sizes[] = {
#define VESK_TAPERED_SIZE(name, size) size,
  VESK_TAPERED_TABLES(VESK_TAPERED_SIZE)
#undef VESK_TAPERED_SIZE
};

// The sizes of the tables before this one add up to its start: MOBILITY_KNIGHT follows six tables
// of 64, so it starts at 384. Passing NUMBER_OF_TAPERED_TABLES gives the length of the whole
// vector.
constexpr int offset_of(int table)
{
  int offset = 0;
  for (int t = 0; t < table; t++) offset += table_sizes[t];
  return offset;
}

constexpr int total_weights = offset_of(NUMBER_OF_TAPERED_TABLES);

// A constexpr function cannot return a bare array, hence the struct around it.
struct offsets_t {
  int of[NUMBER_OF_TAPERED_TABLES];
};
constexpr offsets_t make_offsets()
{
  offsets_t o{};
  for (int t = 0; t < NUMBER_OF_TAPERED_TABLES; t++) o.of[t] = offset_of(t);
  return o;
}
constexpr offsets_t offsets = make_offsets();

// The first weight of each table.
constexpr int base(tapered_table_t table) { return offsets.of[table]; }

// Both halves of a weight in one word, the middlegame half above: one
// multiplication and addition sums both.
int64_t packed_weights[total_weights];

// A negative endgame half borrows from the upper half: pack(3, -5) is 3 * 2^32 - 5. Multiplying
// instead of shifting keeps a negative mg well defined.
inline int64_t pack(int mg, int eg) { return static_cast<int64_t>(mg) * (int64_t(1) << 32) + eg; }
inline int endgame_half(int64_t packed) { return static_cast<int32_t>(static_cast<uint32_t>(packed)); }
// The endgame half is taken off first to undo its borrow, which makes the division exact: 3 * 2^32
// - 5 gives back -5, then 3. This holds as long as the summed endgame half fits in 32 bits.
inline int middlegame_half(int64_t packed) { return static_cast<int>((packed - endgame_half(packed)) / (int64_t(1) << 32)); }

// Sums the two halves, and the counts when traced.
template <bool traced>
struct accumulator_t {
  int64_t sum = 0;
  tapered_trace_t *trace = nullptr;
  void add(int index, int count)
  {
    sum += count * packed_weights[index];
    if (traced && count) trace->counts.emplace_back(index, count);
  }
};

inline bitboard_t men(const board_t *board, int side, int type) { return board->bbp[type] & board->bbc[side]; }

// Adds one side's terms, with sign +1 for White and -1 for Black, so that after both calls the sum
// is White's minus Black's.
template <bool traced>
void evaluate_side(const board_t *board, const pawn_structure_t *pawns, const attack_t *attack, int side,
                   int side_to_move, accumulator_t<traced> &acc)
{
  const int enemy = side ^ 1;
  const int sign = side ? -1 : 1;
  const bitboard_t occupied = get_occupied(board);
  const bitboard_t own = board->bbc[side];
  const bitboard_t enemy_pawn_attacks = attack->attacks[enemy][PAWN];
  const bitboard_t enemy_king_set = men(board, enemy, KING);
  // Without an enemy king the index is -1 and must not reach the attack tables; the zone is then
  // empty and the king terms are skipped.
  const int enemy_king = enemy_king_set ? bitscan64(enemy_king_set) : -1;
  const bitboard_t zone = enemy_king >= 0 ? king_attack[enemy_king] | enemy_king_set : 0;

  int attackers = 0;
  for (int type = PAWN; type <= KING; type++) {
    for (bitboard_t b = men(board, side, type); b; b &= b - 1) {
      const int sq = forward_bitscan64(b);
      // The six square tables lie one after another in the order of the piece types, so 64 * type
      // picks the table. Black's squares are flipped by rank: e7 (52) becomes e2 (12).
      acc.add(base(TAPERED_PSQ_PAWN) + 64 * type + (side ? sq ^ 56 : sq), sign);
      if (type == PAWN || type == KING) continue;
      bitboard_t reach;
      if (type == KNIGHT) reach = knight_attack[sq];
      else if (type == BISHOP) reach = get_diag_attack_bitboard(sq, occupied);
      else if (type == ROOK) reach = get_orth_attack_bitboard(sq, occupied);
      else reach = get_diag_attack_bitboard(sq, occupied) | get_orth_attack_bitboard(sq, occupied);
      constexpr int mobility_base[] = {0, base(TAPERED_MOBILITY_KNIGHT), base(TAPERED_MOBILITY_BISHOP),
                                       base(TAPERED_MOBILITY_ROOK), base(TAPERED_MOBILITY_QUEEN)};
      // The count of squares is itself the index: a knight reaches at most 8, hence 9 entries, and
      // a queen at most 27, hence 28.
      acc.add(mobility_base[type] + popcount64(reach & ~own & ~enemy_pawn_attacks), sign);
      if (reach & zone) {
        attackers++;
        acc.add(base(TAPERED_KING_ATTACKER_WEIGHT) + type - KNIGHT, sign);
      }
    }
  }

  if (enemy_king >= 0) {
    // Eight or more attackers share the last entry, 7, as the table ends there.
    acc.add(base(TAPERED_KING_ATTACKERS) + std::min(attackers, 7), sign);
    // Checks from squares the defender does not guard.
    const bitboard_t safe = ~own & ~attack->all_attacks[enemy];
    // Lines run both ways: the squares a bishop or rook would reach from the king's square are
    // those from which it would give check.
    const bitboard_t diagonal = get_diag_attack_bitboard(enemy_king, occupied);
    const bitboard_t straight = get_orth_attack_bitboard(enemy_king, occupied);
    const bitboard_t checks[4] = {knight_attack[enemy_king], diagonal, straight, diagonal | straight};
    for (int type = KNIGHT; type <= QUEEN; type++)
      acc.add(base(TAPERED_KING_SAFE_CHECK) + type - KNIGHT,
              sign * popcount64(checks[type - KNIGHT] & attack->attacks[side][type] & safe));
    // The king's own attacks are left out here, so a square that only the king covers still counts
    // as weak.
    bitboard_t guarded = 0;
    for (int type = PAWN; type < KING; type++) guarded |= attack->attacks[enemy][type];
    acc.add(base(TAPERED_KING_WEAK_SQUARE), sign * popcount64(king_attack[enemy_king] & attack->all_attacks[side] & ~guarded));
  }

  // Threats against the enemy's men.
  const bitboard_t *a = attack->attacks[side];
  // Targets are counted, not attackers: a knight hit by two pawns counts once.
  for (int type = KNIGHT; type <= QUEEN; type++)
    acc.add(base(TAPERED_THREAT_BY_PAWN) + type - KNIGHT, sign * popcount64(a[PAWN] & men(board, enemy, type)));
  acc.add(base(TAPERED_THREAT_BY_MINOR), sign * popcount64((a[KNIGHT] | a[BISHOP]) & men(board, enemy, ROOK)));
  acc.add(base(TAPERED_THREAT_BY_MINOR) + 1, sign * popcount64((a[KNIGHT] | a[BISHOP]) & men(board, enemy, QUEEN)));
  acc.add(base(TAPERED_THREAT_BY_ROOK), sign * popcount64(a[ROOK] & men(board, enemy, QUEEN)));
  const bitboard_t loose = attack->all_attacks[side] & ~attack->all_attacks[enemy];
  for (int type = PAWN; type <= QUEEN; type++)
    acc.add(base(TAPERED_THREAT_UNDEFENDED) + type, sign * popcount64(loose & men(board, enemy, type)));

  // Passed pawns: their rank, a free way to the last rank, and the kings'
  // distances to the square in front.
  const bitboard_t own_king_set = men(board, side, KING);
  for (bitboard_t b = pawns->free & men(board, side, PAWN); b; b &= b - 1) {
    const int sq = forward_bitscan64(b);
    // Ranks count from the pawn's own side: a black pawn on e4 (28) has rank 7 - 3 = 4, and its
    // stop square is e3 (20).
    const int rank = side ? 7 - unpack_rank(sq) : unpack_rank(sq);
    const int stop = side ? sq - 8 : sq + 8;
    acc.add(base(TAPERED_PASSER_RANK) + rank, sign);
    const bitboard_t path = side ? fill_south(square_bitboards[stop]) : fill_north(square_bitboards[stop]);
    // A man of either side on the path blocks it.
    if (!(path & occupied)) acc.add(base(TAPERED_PASSER_FREE_PATH) + rank, sign);
    if (own_king_set) acc.add(base(TAPERED_PASSER_OWN_KING) + square_distance(bitscan64(own_king_set), stop), sign);
    if (enemy_king >= 0) acc.add(base(TAPERED_PASSER_ENEMY_KING) + square_distance(enemy_king, stop), sign);
  }

  if (side == side_to_move) acc.add(base(TAPERED_SIDE_TO_MOVE), sign);
}

}  // namespace

const tapered_table_info_t tapered_tables[NUMBER_OF_TAPERED_TABLES] = {
#define VESK_TAPERED_INFO(name, size) {#name, offset_of(TAPERED_##name), size},
  VESK_TAPERED_TABLES(VESK_TAPERED_INFO)
#undef VESK_TAPERED_INFO
};

const int NUMBER_OF_TAPERED_WEIGHTS = total_weights;
const int tapered_tuned_weights[total_weights][2] = {
#include "eval/tapered_tuned_weights.h"
};
int tapered_weights[total_weights][2] = {
#include "eval/tapered_tuned_weights.h"
};
bool tapered_terms_active;
bool tapered_side_to_move;

// Besides setting the flags, this refills the packed copy that the scoring reads.
void note_tapered_weights()
{
  tapered_terms_active = false;
  for (int i = 0; i < total_weights; i++) {
    packed_weights[i] = pack(tapered_weights[i][0], tapered_weights[i][1]);
    if (tapered_weights[i][0] || tapered_weights[i][1]) tapered_terms_active = true;
  }
  const int stm = base(TAPERED_SIDE_TO_MOVE);
  tapered_side_to_move = tapered_weights[stm][0] || tapered_weights[stm][1];
}

std::string tapered_weight_name(int index)
{
  // Ends at the last table that starts at or before index. Index 92 falls in PSQ_KNIGHT (from 64)
  // with entry 28: file 28 & 7 = 4 is E, rank 28 >> 3 = 3 is 4, so PSQ_KNIGHT_E4.
  int table = 0;
  while (table + 1 < NUMBER_OF_TAPERED_TABLES && offset_of(table + 1) <= index) table++;
  const int entry = index - offset_of(table);
  std::string name = tapered_tables[table].name;
  if (table_sizes[table] == 1) return name;
  if (table <= TAPERED_PSQ_KING) {
    name += '_';
    name += static_cast<char>('A' + (entry & 7));
    name += static_cast<char>('1' + (entry >> 3));
    return name;
  }
  return name + std::to_string(entry);
}

// Builds each name in turn until one matches exactly, so it is too slow for use inside an
// evaluation.
int find_tapered_weight(const char *name)
{
  if (!name) return -1;
  for (int i = 0; i < total_weights; i++)
    if (tapered_weight_name(i) == name) return i;
  return -1;
}

int evaluate_tapered_terms(const board_t *board, const pawn_structure_t *pawns, const attack_t *attack,
                           int side_to_move, int phase, tapered_trace_t *trace)
{
  if (!trace) {
    // The untraced instance has the recording compiled out, and the terms stay in one function for
    // both uses.
    accumulator_t<false> acc;
    evaluate_side(board, pawns, attack, 0, side_to_move, acc);
    evaluate_side(board, pawns, attack, 1, side_to_move, acc);
    return blend_tapered(middlegame_half(acc.sum), endgame_half(acc.sum), phase);
  }
  accumulator_t<true> acc;
  acc.trace = trace;
  trace->counts.clear();
  trace->phase = phase;
  evaluate_side(board, pawns, attack, 0, side_to_move, acc);
  evaluate_side(board, pawns, attack, 1, side_to_move, acc);
  {
    // One entry per weight: White's and Black's counts meet.
    std::sort(trace->counts.begin(), trace->counts.end());
    // Sorting has put equal indexes side by side; n is the next slot to write, so runs are summed
    // in place.
    size_t n = 0;
    for (size_t i = 0; i < trace->counts.size(); i++) {
      if (n && trace->counts[n - 1].first == trace->counts[i].first) trace->counts[n - 1].second += trace->counts[i].second;
      else trace->counts[n++] = trace->counts[i];
    }
    trace->counts.resize(n);
    // Counts that cancel are dropped: a white knight on e4 and a black one on e5 both use index
    // 92, and 1 - 1 leaves nothing.
    trace->counts.erase(std::remove_if(trace->counts.begin(), trace->counts.end(),
                                       [](const std::pair<int, int> &c) { return c.second == 0; }),
                        trace->counts.end());
  }
  return blend_tapered(middlegame_half(acc.sum), endgame_half(acc.sum), phase);
}
