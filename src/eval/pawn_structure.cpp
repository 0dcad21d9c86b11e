#include "eval/pawn_structure.h"

#include <cstdlib>
#include <cstring>

#include "eval/eval_constants.h"
#include "game.h"

namespace {

// Everything one colour's classification produces. Written for White;
// Black is classified by the same code on the mirrored board.
struct pawn_classes_t {
  bitboard_t attack;        // attacked by these pawns now
  bitboard_t attack_span;   // all squares these pawns may ever attack
  bitboard_t defend_span;   // squares they can come to defend
  bitboard_t rear_doubled;  // pawns with an own pawn ahead on the file
  bitboard_t passed;
  bitboard_t candidates;
  bitboard_t isolated;
  bitboard_t backward;
  bitboard_t unsupported;
};

inline bitboard_t flip_ranks(bitboard_t b) { return __builtin_bswap64(b); }

inline bitboard_t beside(bitboard_t b) { return shift_bitboard_file_left(b) | shift_bitboard_file_right(b); }

// own: the pawns to classify, moving north; enemy: the other colour's pawns.
pawn_classes_t classify_pawns(bitboard_t own, bitboard_t enemy)
{
  pawn_classes_t c{};
  const bitboard_t enemy_attack = black_pawn_attacks(enemy);
  const bitboard_t enemy_attack_span = fill_south(enemy_attack);
  c.attack = white_pawn_attacks(own);
  c.attack_span = fill_north(c.attack);
  c.defend_span = white_pawn_attacks(blocked_span_white(own, enemy));
  c.rear_doubled = own & fill_south(shift_bitboard_row_down(own));

  const bitboard_t base = own & ~fill_south(shift_bitboard_row_down(enemy)) & ~c.rear_doubled;
  c.passed = base & ~enemy_attack_span;

  // A candidate survives only if, on every square of its way that the enemy
  // pawns attack, it can bring at least as many pawns to defend as attack.
  c.candidates = base & ~c.passed;
  const bitboard_t safe_span = blocked_span_white(own, enemy | enemy_attack);
  for (bitboard_t contested = fill_north(c.candidates) & enemy_attack; contested; contested &= contested - 1) {
    const bitboard_t s = square_bitboards[forward_bitscan64(contested)];
    const int attackers = popcount64(white_pawn_attacks(s) & enemy);
    const int defenders = popcount64(black_pawn_attacks(s) & safe_span);
    if (attackers > defenders) c.candidates &= ~fill_north(fill_south(s));
  }

  const bitboard_t lonely = own & ~c.rear_doubled & ~fill_north(beside(own));
  const bitboard_t files = fill_north(fill_south(own));
  c.isolated = lonely & ~beside(files);
  const bitboard_t backward_candidates = lonely & ~c.isolated;
  const bitboard_t holes = fill_north(backward_candidates) & enemy_attack & ~c.attack_span;
  c.backward = backward_candidates & fill_south(holes);
  c.unsupported = own & ~beside(own) & ~c.defend_span & ~c.backward & ~c.isolated;
  return c;
}

// Black's classes in real board coordinates, from the mirrored board.
pawn_classes_t flip_classes(const pawn_classes_t &m)
{
  pawn_classes_t c;
  c.attack = flip_ranks(m.attack);
  c.attack_span = flip_ranks(m.attack_span);
  c.defend_span = flip_ranks(m.defend_span);
  c.rear_doubled = flip_ranks(m.rear_doubled);
  c.passed = flip_ranks(m.passed);
  c.candidates = flip_ranks(m.candidates);
  c.isolated = flip_ranks(m.isolated);
  c.backward = flip_ranks(m.backward);
  c.unsupported = flip_ranks(m.unsupported);
  return c;
}

// Penalty tables run to 10 pawns; a board set up from text may hold more.
inline int table_index(int count) { return count < 10 ? count : 10; }

int count_islands(uint8_t files) { return popcount64(files & ~(files << 1) & 0xff); }

// The score terms of one colour, seen from its own side of the board
// (own pawns move north).
int score_pawn_side(bitboard_t own, const pawn_classes_t &c, const evaluation_tables_t &t)
{
  const evaluation_weights_t &w = t.w;
  int score = 0;
  // Centre pawns, and the pawns that support them.
  score += w.PAWN_CENTRE * popcount64(own & (square_bitboards[D4] | square_bitboards[E4]));
  score += w.PAWN_CENTRE_ADVANCED * popcount64(own & (square_bitboards[D5] | square_bitboards[E5]));
  if (own & (square_bitboards[D3] | square_bitboards[D4]))
    score += w.PAWN_C3_SUPPORT * popcount64(own & square_bitboards[C3]);
  score += w.PAWN_C4 * popcount64(own & square_bitboards[C4]);
  // Rook pawns capture towards the centre only.
  score -= w.PAWN_ROOK_FILE * popcount64(own & (board_afile | board_hfile));

  const int islands = count_islands(occupied_files(own));
  if (islands >= 1) score += w.PAWN_ISLAND - w.PAWN_ISLAND * islands;

  score += w.PAWN_RANK4 * popcount64(own & board_rank4) + w.PAWN_RANK5 * popcount64(own & board_rank5) +
           w.PAWN_RANK6 * popcount64(own & board_rank6) + w.PAWN_RANK7 * popcount64(own & board_rank7);
  score += w.PAWN_DEFENDED * popcount64(own & c.attack);

  for (bitboard_t b = c.candidates; b; b &= b - 1) score += t.candidate_bonus[unpack_rank(forward_bitscan64(b))];

  score -= t.isolated_penalty[table_index(popcount64(c.isolated & ~c.passed))];
  // A backward pawn standing right in front of an own pawn is counted with
  // the doubled pawns instead.
  const bitboard_t behind_doubled = fill_south(shift_bitboard_row_up(c.rear_doubled));
  score -= t.backward_penalty[table_index(popcount64(c.backward & ~behind_doubled))];
  score -= t.unsupported_penalty[table_index(popcount64(c.unsupported & ~(board_afile | board_hfile)))];
  return score;
}

}  // namespace

void compute_pawn_structure(pawn_structure_t *entry, bitboard_t white_pawns, bitboard_t black_pawns, uint64_t key)
{
  const pawn_classes_t w = classify_pawns(white_pawns, black_pawns);
  const pawn_classes_t mirrored_b = classify_pawns(flip_ranks(black_pawns), flip_ranks(white_pawns));
  const pawn_classes_t b = flip_classes(mirrored_b);

  entry->key = key;
  // The score at both ends of the game; the evaluation blends the two.
  const evaluation_tables_t &mg = evaluation_tables[MAX_PHASE], &eg = evaluation_tables[0];
  entry->score = static_cast<int16_t>(score_pawn_side(white_pawns, w, mg) -
                                      score_pawn_side(flip_ranks(black_pawns), mirrored_b, mg));
  entry->score_eg = static_cast<int16_t>(score_pawn_side(white_pawns, w, eg) -
                                         score_pawn_side(flip_ranks(black_pawns), mirrored_b, eg));

  const uint8_t white_files = occupied_files(white_pawns), black_files = occupied_files(black_pawns);
  entry->open_files = static_cast<uint8_t>(~(white_files | black_files));
  entry->half_open_files[0] = static_cast<uint8_t>(black_files & ~white_files);
  entry->half_open_files[1] = static_cast<uint8_t>(white_files & ~black_files);

  entry->doubled_pawns = w.rear_doubled | b.rear_doubled;
  entry->weak = w.isolated | w.backward | w.unsupported | b.isolated | b.backward | b.unsupported;
  entry->free = w.passed | b.passed;
  entry->connected_free = (w.passed & beside(fill_north(fill_south(w.passed)))) |
                          (b.passed & beside(fill_north(fill_south(b.passed))));

  // Holes in front of the enemy's weak pawns, in the enemy half.
  entry->strong_squares[0] = shift_bitboard_row_down(b.isolated | b.backward) & board_black;
  entry->strong_squares[1] = shift_bitboard_row_up(w.isolated | w.backward) & board_white;
  entry->outposts[0] = (entry->strong_squares[0] & w.attack_span) | (w.attack & ~b.defend_span);
  entry->outposts[1] = (entry->strong_squares[1] & b.attack_span) | (b.attack & ~w.defend_span);
}

pawn_hash_table_t *create_pawn_hash_table(size_t nelem)
{
  auto *table = static_cast<pawn_hash_table_t *>(std::calloc(1, sizeof(pawn_hash_table_t)));
  if (!table) return nullptr;
  table->data = static_cast<pawn_structure_t *>(std::calloc(nelem, sizeof(pawn_structure_t)));
  if (!table->data) {
    std::free(table);
    return nullptr;
  }
  table->number_of_elements = nelem;
  clear_pawn_hash_table(table);
  return table;
}

void clear_pawn_hash_table(pawn_hash_table_t *table)
{
  if (!table) return;
  std::memset(table->data, 0, table->number_of_elements * sizeof(pawn_structure_t));
  // A board without pawns has pawn key 0, the key of every entry never
  // written: give its slot the real (all files open) structure, or pawnless
  // endings would read a blank entry.
  compute_pawn_structure(&table->data[0], 0, 0, 0);
  table->generation = evaluation_generation;
}

void destroy_pawn_hash_table(pawn_hash_table_t *table)
{
  if (!table) return;
  std::free(table->data);
  std::free(table);
}

pawn_structure_t *query_pawn_table_entry(const pawn_hash_table_t *table, uint64_t key)
{
  if (!table) return nullptr;
  pawn_structure_t *entry = &table->data[key & (table->number_of_elements - 1)];
  return entry->key == key ? entry : nullptr;
}

const pawn_structure_t *evaluate_pawn_structure(gamestate_t *game)
{
  const board_t *board = game->board;
  pawn_structure_t *entry;
  if (game->pawn_structure) {
    entry = &game->pawn_structure->data[board->pawn_hash & (game->pawn_structure->number_of_elements - 1)];
    game->pawn_structure->probes++;
    if (entry->key != board->pawn_hash) game->pawn_structure->misses++;
  } else {
    // A game without a pawn table still gets its structure.
    thread_local pawn_structure_t scratch;
    entry = &scratch;
    entry->key = ~board->pawn_hash;
  }
  if (entry->key != board->pawn_hash)
    compute_pawn_structure(entry, board->bbp[PAWN] & board->bbc[0], board->bbp[PAWN] & board->bbc[1], board->pawn_hash);
  return entry;
}

bitboard_t get_passed_pawns(const board_t *board)
{
  const bitboard_t white = board->bbp[PAWN] & board->bbc[0], black = board->bbp[PAWN] & board->bbc[1];
  return classify_pawns(white, black).passed | flip_ranks(classify_pawns(flip_ranks(black), flip_ranks(white)).passed);
}
