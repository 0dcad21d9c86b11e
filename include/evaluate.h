// The static evaluation: tunable parameters, derived tables, the per-game
// caches and the entry points used by the search and the command loop.
//
// Every term is computed from White's point of view; static_evaluation turns
// the total into the side to move's view at the end.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "bitboard.h"
#include "board.h"
#include "piece_tables.h"

struct gamestate_t;

// ---- Tunable parameters (also the keys of "seteval"), see eval_parameters.h ----
#include "eval_parameters.h"

// One tunable: its name, where its two halves live, its hand-set
// ("classic") and tuned values, and the range of values each half takes.
struct evaluation_parameter_t {
  const char *name;
  int *value, *value_eg;  // the middlegame and the endgame half
  int classic, tuned, tuned_eg;
  int low, high;
};

// Every tunable, in the order of eval_parameters.h.
extern const evaluation_parameter_t evaluation_parameters[];
extern const size_t number_of_evaluation_parameters;

// The tunable of that name, or null.
const evaluation_parameter_t *find_evaluation_parameter(const char *name);

// ---- The weights and derived tables at each game phase ----
// The game phase blends the two halves of every weight: 24 with all the
// pieces on (the middlegame half alone), falling by one per knight or
// bishop, two per rook and four per queen taken off, down to 0 (the
// endgame half alone); extra pieces from promotions stay at 24.
inline constexpr int MAX_PHASE = 24;

inline int game_phase(const board_t *board)
{
  const int phase = popcount64(board->bbp[KNIGHT] | board->bbp[BISHOP]) + 2 * popcount64(board->bbp[ROOK]) +
                    4 * popcount64(board->bbp[QUEEN]);
  return phase < MAX_PHASE ? phase : MAX_PHASE;
}

// Every tunable, blended to one phase: (mg x phase + eg x (24 - phase)) / 24.
#define VESK_EVALUATION_WEIGHT_FIELD(name, classic, tuned, tuned_eg, low, high) int name;
struct evaluation_weights_t {
  VESK_EVALUATION_PARAMETERS(VESK_EVALUATION_WEIGHT_FIELD)
};
#undef VESK_EVALUATION_WEIGHT_FIELD

// What initialise_evaluation derives from the weights of one phase.
struct evaluation_tables_t {
  evaluation_weights_t w;
  int piece_values[6];            // pawn to king, as chess_piece_values
  // imbalance[major difference + 4][minor difference + 4]; a rook counts
  // one major, a queen two.
  int8_t imbalance[9][9];
  int pawn_count_value[9];        // worth of n pawns of one side
  int passed_pawn_bonus[17];      // by passed-pawn quality index
  int king_safety_penalty[65];    // by king-attack counter
  int king_safety_weight[24];     // by the count of majors and minors
  int hanging_piece_penalty[32];  // by the key of the hanging pieces
  int double_pawn_penalty[5];     // per doubled pawn, by major pieces left (at most 4)
  int isolated_penalty[11];       // by number of isolated pawns
  int backward_penalty[11];       // by number of backward pawns
  int unsupported_penalty[11];    // by number of unsupported pawns
  int candidate_bonus[8];         // per candidate passer, by its relative rank
};

extern evaluation_tables_t evaluation_tables[MAX_PHASE + 1];

inline const evaluation_tables_t &tables_at_phase(const board_t *board) { return evaluation_tables[game_phase(board)]; }

// ---- Derived tables, rebuilt by initialise_evaluation ----
// The tables of the full-material phase under their own names, as the
// search and the tests read them; the evaluation reads those of its phase.
extern int8_t (&imbalance)[9][9];
extern int futility_margins[6];
extern int (&pawn_count_value)[9];
extern int (&passed_pawn_bonus)[17];
extern int (&king_safety_penalty)[65];
extern int (&king_safety_weight)[24];
extern int (&hanging_piece_penalty)[32];
extern int (&double_pawn_penalty)[5];
extern int (&isolated_penalty)[11];
extern int (&backward_penalty)[11];
extern int (&unsupported_penalty)[11];
extern int (&candidate_bonus)[8];
extern int8_t king_centre_table[64];  // king centralisation in endings
extern int8_t piece_max_moves[6][64]; // empty-board mobility, centred per type

// Builds every derived table from the tunables. Run once at start-up, after
// the movement tables exist, and again after every change of a tunable.
void initialise_evaluation();

// Counts the rebuilds of the derived tables. Every cache of scores notes the
// count it was filled under and is emptied when it meets a newer one, so
// that a changed tunable applies to the next evaluation of every position.
extern uint32_t evaluation_generation;

// Sets a tunable by name and rebuilds the derived tables; false (and
// nothing changed) when no tunable has that name or the value lies outside
// the tunable's range. NAME sets both halves of the tunable, NAME_MG its
// middlegame half, NAME_EG its endgame half.
bool set_evaluation_parameter(const char *name, int value);
// The range of values a tunable takes; false when no tunable has that name.
bool evaluation_parameter_range(const char *name, int *low, int *high);
// Gives every tunable its value in the named set ("classic": the hand-set
// values; "tuned": the values played by default) and rebuilds the derived
// tables; false, and nothing changed, for an unknown set.
bool load_evaluation_parameter_set(const char *set_name);

// ---- Attack maps collected during one evaluation ----
struct attack_t {
  bitboard_t attacks[2][6];   // per side and piece type
  bitboard_t xattacks[2][6];  // x-rays of the sliders, per side and type
  bitboard_t all_attacks[2];  // per side, the union of its attacks
};

struct eval_info_t {
  attack_t attack;
  int piece_count[2][6];  // per side and type; the king entry stays 0
};

// ---- Evaluation cache: one 64-bit word per entry, shared by the threads ----
// Bits 16-63: bits 16-63 of the position key; bits 0-15: the score.
typedef uint64_t eval_hash_t;

struct eval_hash_table_t {
  std::atomic<eval_hash_t> *data;  // number_of_elements + 2 words
  size_t number_of_elements;       // a power of two
  std::atomic<uint32_t> generation;  // evaluation_generation of the scores held
};

eval_hash_table_t *create_eval_hash_table(size_t nelem);
void destroy_eval_hash_table(eval_hash_table_t *table);
bool query_eval_table_entry(const eval_hash_table_t *table, uint64_t key, int16_t *score);
void store_eval_hash_entry(eval_hash_table_t *table, uint64_t key, int16_t score);

// ---- Per-thread caches: pawn structures and piece-square tables ----
// Entries in each, a power of two. A structure or table misses the first
// time a search meets it; beyond a few thousand entries a larger cache
// mostly keeps what the search will not ask for again, and a miss costs
// about a microsecond (bench/cache_hit_rates.cpp measures both).
inline constexpr size_t PAWN_CACHE_ENTRIES = 8192;
inline constexpr size_t PIECE_SQUARE_CACHE_ENTRIES = 8192;

// ---- Pawn-structure cache (per thread) ----
struct pawn_structure_t {
  uint64_t key;                 // pawn key of the structure
  int16_t score;                // White's point of view, in the middlegame
  int16_t score_eg;             // and in the endgame
  uint8_t open_files;           // bit f: no pawn on file f
  uint8_t half_open_files[2];   // [White]: Black pawns only; [Black]: White pawns only
  bitboard_t doubled_pawns;     // rear pawns of doubled pawns
  bitboard_t weak;              // isolated, backward and unsupported pawns
  bitboard_t connected_free;    // passed pawns with a passed neighbour file
  bitboard_t free;              // passed pawns
  bitboard_t outposts[2];       // per side: knight and bishop outposts
  bitboard_t strong_squares[2]; // per side: holes in front of weak enemy pawns
};

struct pawn_hash_table_t {
  pawn_structure_t *data;
  size_t number_of_elements;
  // Structures asked for and structures computed, for the hit rate.
  uint64_t probes, misses;
  uint32_t generation;  // evaluation_generation of the scores held
};

pawn_hash_table_t *create_pawn_hash_table(size_t nelem);
void destroy_pawn_hash_table(pawn_hash_table_t *table);

// ---- Piece-square caches (per thread) ----
struct piece_square_table_t {
  uint64_t lock;  // key >> 8
  int8_t data[2][64];
};

struct piece_square_hash_table_t {
  size_t number_of_elements;
  piece_square_table_t *data;  // number_of_elements + 2 entries
  // Tables asked for and tables built, for the hit rate.
  uint64_t probes, misses;
  uint32_t generation;  // evaluation_generation of the tables held
};

piece_square_hash_table_t *create_piece_hash_table(size_t nelem);
void destroy_piece_hash_table(piece_square_hash_table_t *table);

// The root driver builds the root position's tables and copies them here.
void load_dynamic_psq(gamestate_t *game);

// ---- Entry points ----
// Score of the current position of game for the side to move (player value).
// alpha and beta are accepted and not read.
int static_evaluation(gamestate_t *game, uint8_t side_to_move, int alpha, int beta);

// Static exchange evaluation of a move, from the mover's point of view.
int static_exchange_evaluation(const board_t *board, uint32_t move);

// Syzygy endgame tables (eval/tablebase.h has the rest). initialise_tablebase
// takes the tables of path quietly, add_tablebase_path adds directories
// (separated by ':') to those in use, and tablebase_flags tells what was
// found: two bits per number of men from three on, 0 none, 1 some, 2 all.
// The cache size and WDL fraction are not used. A build without libfathom
// finds none.
int initialise_tablebase(const char *path, int cache_size, int wdl_fraction);
void add_tablebase_path(const char *path);
unsigned tablebase_flags();
