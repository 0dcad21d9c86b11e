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

// One tunable: its name, where its value lives, its hand-set ("classic") and
// tuned values, and the range of values it takes.
struct evaluation_parameter_t {
  const char *name;
  int *value;
  int classic, tuned;
  int low, high;
};

// Every tunable, in the order of eval_parameters.h.
extern const evaluation_parameter_t evaluation_parameters[];
extern const size_t number_of_evaluation_parameters;

// The tunable of that name, or null.
const evaluation_parameter_t *find_evaluation_parameter(const char *name);

// ---- Derived tables, rebuilt by initialise_evaluation ----
// imbalance[major difference + 4][minor difference + 4]; a rook counts one
// major, a queen two.
extern int8_t imbalance[9][9];
extern int futility_margins[6];
extern int pawn_count_value[9];       // worth of n pawns of one side
extern int passed_pawn_bonus[17];     // by passed-pawn quality index
extern int king_safety_penalty[65];   // by king-attack counter
extern int king_safety_weight[24];    // by game phase
extern int8_t king_centre_table[64];  // king centralisation in endings
extern int8_t piece_max_moves[6][64]; // empty-board mobility, centred per type
extern int hanging_piece_penalty[32]; // by the key of the hanging pieces
extern int double_pawn_penalty[5];    // per doubled pawn, by major pieces left (at most 4)
extern int isolated_penalty[11];      // by number of isolated pawns
extern int backward_penalty[11];      // by number of backward pawns
extern int unsupported_penalty[11];   // by number of unsupported pawns
extern int candidate_bonus[8];        // per candidate passer, by its relative rank

// Builds every derived table from the tunables. Run once at start-up, after
// the movement tables exist, and again after every change of a tunable.
void initialise_evaluation();

// Sets a tunable by name; false (and nothing changed) when no tunable has
// that name or the value lies outside the tunable's range.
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
  int16_t score;                // White's point of view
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
