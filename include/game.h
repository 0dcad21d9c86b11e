// The game record: one game as seen by one search thread. It owns the
// position history, the move history, the per-game search and evaluation
// tables, the clock and the output channels.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "board.h"
#include "move.h"
#include "piece_tables.h"

struct hash_table_t;
struct eval_hash_table_t;
struct pawn_hash_table_t;
struct piece_square_hash_table_t;
struct book_t;
struct gamestate_t;

// Fixed capacities.
inline constexpr size_t GAME_HISTORY = 1000;  // half-moves of history per record
inline constexpr int MAX_PLY = 80;            // plies per search line
inline constexpr int PLY = 8;                 // one ply of draft: drafts count eighths of a ply
// The game part of the history stays below this length, so that the next
// move, a reply and the deepest search line behind them always fit.
inline constexpr size_t MAX_GAME_LENGTH = GAME_HISTORY - 2 * MAX_PLY;
// What a game that reaches that length keeps of its past: far more than any
// repetition or fifty-move count reaches back.
inline constexpr size_t KEPT_GAME_HISTORY = GAME_HISTORY / 2;

// Scores, in centipawns from the side to move's view: a side mated at ply
// index d scores d - MATE_SCORE, so that the nearer mate scores higher.
inline constexpr int MATE_SCORE = 16000;   // also the widest window
inline constexpr int MATE_BOUND = 15000;   // beyond +-15000 is a mate score
inline constexpr int WORST_SCORE = -16001; // below every reachable score
inline bool mate_score(int score) { return score > MATE_BOUND || score < -MATE_BOUND; }

// Half-moves since the last capture or pawn move, one count per position of
// the history. Held at the largest value the type holds, which no game of
// any sense reaches.
typedef int16_t fifty_count_t;
inline constexpr int MAX_FIFTY_COUNT = INT16_MAX;

// An output channel: printf-like, or null for no output.
typedef void (*output_function_t)(const char *format, ...);

struct gamestate_t {
  board_t *board;  // always board_list + moves_played
  uint8_t side_to_move;
  size_t moves_played;
  // Half-moves the game had before the first position of the history: 2 (N
  // - 1), plus one when Black moves first, for a position set up at move N;
  // it grows by what the history forgets of a long game.
  size_t half_moves_before_history;
  size_t last_move;
  size_t max_moves;
  board_t *board_list;
  move_t *move_list;
  int16_t *score;
  fifty_count_t *fifty_counter;
  book_t *book;
  bool out_book;
  uint8_t num_moves[MAX_PLY + 1];
  move_t killer[3][MAX_PLY];
  move_t mate_killer[MAX_PLY];
  move_t null_killer[MAX_PLY];
  move_t principle_variation[MAX_PLY][MAX_PLY];
  int length_of_variation[MAX_PLY];
  int quiescence_depth_of_variation[MAX_PLY];
  bool hash_hit[MAX_PLY];
  move_t best_move[MAX_PLY];
  move_t counter[64][64][2];
  move_t combo[64][64][2];
  int history_reduce[2][6][64];
  int16_t history[2][6][64];
  // Quiet moves by the move one or two plies before them:
  // [earlier move's piece][its destination][piece][destination], a piece
  // counted as side * 6 + type.
  int16_t continuation_history[12][64][12][64];
  // Captures by [piece][destination][captured type].
  int16_t capture_history[12][64][6];
  // The static score of each ply index of the line being searched, for
  // telling whether a side's position improved over its last move.
  int static_scores[MAX_PLY + 1];
  // Whose history, counter and combination tables this record's search
  // uses: null for its own; a search thread's record takes the root game's
  // for the length of each search (search/order_tables.h).
  gamestate_t *order_tables;
  hash_table_t *transposition_table;
  size_t default_hash_size;
  eval_hash_table_t *eval_hash;
  pawn_hash_table_t *pawn_structure;
  piece_square_hash_table_t *queen_psq, *rook_psq, *knight_psq, *bishop_psq, *king_psq;
  combined_psq_t dynamic_psq;
  int time_left[2];
  int time_inc[2];
  int time_per_move;
  uint64_t start_time;
  int movestotc;
  int movestogo;
  int extra_time;
  int running_clock;
  int root_moves_played;
  board_t *root_board;
  uint64_t positions_evaluated, moves_searched, positions_in_hashtable, branches_pruned,
      branches_pruned_1st;
  int seldepth;  // half-moves from the root to the deepest position searched
  uint64_t nodes_counted;  // of moves_searched, what the threads' shared node count holds
  size_t max_nodes;
  // The search's stores into the transposition table not yet added to its
  // count (see store_search_result).
  unsigned table_stores_pending;
  int thread_id;
  bool pondering;
  move_t ponder_move;
  // The position and expected reply of the last "Hint" line, so that a ponder
  // search resumed after a line that was no move does not repeat it.
  uint64_t ponder_hint_key;
  bool analysing;
  bool random_ok;
  char *name_white, *name_black;
  output_function_t output_iteration;
  output_function_t uci_output;
  output_function_t xboard_output;
  bool (*check_clock)(const gamestate_t *game);
  bool (*check_keyboard)(gamestate_t *game);
  // A UCI ponder search runs without a clock until "ponderhit" starts this one.
  bool awaiting_ponderhit;
  bool (*ponderhit_clock)(const gamestate_t *game);
  // Never read or written: it keeps the last fields, which the search reads
  // at every node, off the cache line of whatever is allocated next, such
  // as another search thread's record, whose first fields change at every
  // move.
  char spacer[64];
};

// Set when the search must stop (time, input, node limit); every search
// thread polls it, and perft gives up when it is set.
extern std::atomic<bool> abort_search;

// Process-wide output defaults, copied into each game when it starts.
extern output_function_t default_iteration_output;
extern output_function_t default_uci_output;
extern output_function_t default_xboard_output;

void playgame_init();
void set_default_output_function(output_function_t f);
void set_uci_output_function(output_function_t f);
void set_xboard_output_function(output_function_t f);
// A channel of the game at hand (at once, in a search under way too) and
// of every game started later.
void set_xboard_output_from_now(gamestate_t *game, output_function_t f);
void set_uci_output_from_now(gamestate_t *game, output_function_t f);

// The life of a game record. create_game gives a zero-filled record;
// start_new_game (again on a record in use: a fresh game) gives it the
// start position, empty history arrays and fresh tables; end_game frees it
// with everything it holds.
gamestate_t *create_game();
void start_new_game(gamestate_t *game);
void end_game(gamestate_t *game);

// The tables a record holds for the layers above the rules (the
// transposition table, the evaluation caches, the move-ordering history)
// and its book are theirs to make and release: the one-time initialisation
// hands start_new_game and end_game the functions that do it
// (computer/game_tables.h).
struct game_tables_t {
  void (*create)(gamestate_t *game);   // fresh tables, at start_new_game
  void (*release)(gamestate_t *game);  // the tables held, before new ones and at end_game
  void (*close_book)(gamestate_t *game);  // at end_game
};
void set_game_tables(game_tables_t tables);

// Called before a move is played on the game (not in the search): a game
// that has reached MAX_GAME_LENGTH forgets all but its last
// KEPT_GAME_HISTORY half-moves, so that games of any length play on.
// Take-backs reach back to the oldest position kept; move numbers go on as
// before.
void make_room_for_move(gamestate_t *game);

// The move number of the position at hand, as a FEN writes it: the number
// the game was set up with, and one more after each move of Black.
size_t full_move_number(const gamestate_t *game);
