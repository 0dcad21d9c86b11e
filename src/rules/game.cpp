/*
 * Manages the life of a game record: it is created zeroed, given its history arrays and the start
 * position, trimmed when the history grows too long, and finally freed. Output functions and table
 * hooks are kept in process-wide variables. Each new game copies the output functions, so a
 * changed default reaches a running game only through the "from now" setters. The hooks are
 * instead read at every use.
 */
#include "game.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::atomic<bool> abort_search{false};

output_function_t default_iteration_output = nullptr;
output_function_t default_uci_output = nullptr;
output_function_t default_xboard_output = nullptr;

namespace {

// The start position, set up as the FEN reader sets up its text: every
// man unmoved, so that all four castlings stand.
void set_up_start_position(gamestate_t *game)
{
  static constexpr uint8_t back_rank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  game->moves_played = 0;
  game->board = game->board_list;
  board_t *board = game->board;
  clear_board(board);
  for (int file = 0; file < 8; file++) {
    place_piece(board, A1 + file, static_cast<piece_t>(back_rank[file] | WHITE));
    place_piece(board, A2 + file, static_cast<piece_t>(PAWN | WHITE));
    place_piece(board, A7 + file, static_cast<piece_t>(PAWN | BLACK));
    place_piece(board, A8 + file, static_cast<piece_t>(back_rank[file] | BLACK));
  }
  // Taken after the loop, once the men stand on the board; generate_castling looks in init for the
  // king and rook squares.
  board->init = get_occupied(board);
  board->piece_count = popcount64(get_occupied(board));
  game->side_to_move = WHITE;
  game->fifty_counter[0] = 0;
  game->half_moves_before_history = 0;
}

void print_to_stdout(const char *format, ...)
{
  va_list ap;
  va_start(ap, format);
  vprintf(format, ap);
  va_end(ap);
}

// Set once at start-up (set_game_tables). A record started before that
// (a test of the rules alone) gets no tables.
game_tables_t game_tables = {};

// Freeing null does nothing and the pointers are cleared, so this also works on a fresh record or
// twice in a row. The release hook runs after the arrays are gone, and also for a game that create
// never saw, so it must cope with both.
void release_game_storage(gamestate_t *game)
{
  std::free(game->score);
  std::free(game->fifty_counter);
  std::free(game->move_list);
  std::free(game->board_list);
  game->score = nullptr;
  game->fifty_counter = nullptr;
  game->move_list = nullptr;
  game->board_list = nullptr;
  game->board = nullptr;
  if (game_tables.release) game_tables.release(game);
}

}  // namespace

void playgame_init()
{
  default_iteration_output = print_to_stdout;
  default_uci_output = nullptr;
}

void set_default_output_function(output_function_t f) { default_iteration_output = f; }
void set_uci_output_function(output_function_t f) { default_uci_output = f; }
void set_xboard_output_function(output_function_t f) { default_xboard_output = f; }

void set_xboard_output_from_now(gamestate_t *game, output_function_t f)
{
  default_xboard_output = f;
  game->xboard_output = f;
}

void set_uci_output_from_now(gamestate_t *game, output_function_t f)
{
  default_uci_output = f;
  game->uci_output = f;
}

void set_game_tables(game_tables_t tables) { game_tables = tables; }

// The zeroing matters: start_new_game frees whatever pointers it finds in the record, so they must
// be null before the first start.
gamestate_t *create_game() { return static_cast<gamestate_t *>(std::calloc(1, sizeof(gamestate_t))); }

void start_new_game(gamestate_t *game)
{
  release_game_storage(game);

  game->max_moves = GAME_HISTORY;
  game->score = static_cast<int16_t *>(std::calloc(game->max_moves, sizeof(int16_t)));
  game->fifty_counter = static_cast<fifty_count_t *>(std::calloc(game->max_moves, sizeof(fifty_count_t)));
  game->move_list = static_cast<move_t *>(std::calloc(game->max_moves, sizeof(move_t)));
  game->board_list = static_cast<board_t *>(std::calloc(game->max_moves, sizeof(board_t)));
  game->board = game->board_list;
  // The create hook finds the arrays allocated and board set, but the position still all zero.
  if (game_tables.create) game_tables.create(game);

  set_up_start_position(game);

  game->moves_played = 0;
  game->last_move = 0;
  game->analysing = false;
  game->pondering = false;
  game->random_ok = true;
  game->ponder_move = 0;
  game->ponder_hint_key = 0;
  std::free(game->name_white);
  std::free(game->name_black);
  game->name_white = game->name_black = nullptr;
  game->out_book = false;
  game->output_iteration = default_iteration_output;
  game->uci_output = default_uci_output;
  game->xboard_output = default_xboard_output;
}

// To be called before a move is added. It may shift the history, so pointers into the arrays must
// be fetched again afterwards.
void make_room_for_move(gamestate_t *game)
{
  if (game->moves_played < MAX_GAME_LENGTH) return;
  // An even number of half-moves is forgotten, so that the count keeps
  // telling which side moved first.
  const size_t forget = (game->moves_played - KEPT_GAME_HISTORY) & ~static_cast<size_t>(1);
  // N moves have N + 1 positions, hence the extra one. If moves_played were 1000 and
  // KEPT_GAME_HISTORY 301, forget would be 699 rounded down to 698, 303 boards would move and
  // moves_played would become 302.
  const size_t kept = game->moves_played + 1 - forget;
  std::memmove(game->board_list, game->board_list + forget, kept * sizeof(board_t));
  std::memmove(game->move_list, game->move_list + forget, kept * sizeof(move_t));
  std::memmove(game->fifty_counter, game->fifty_counter + forget, kept * sizeof(fifty_count_t));
  // One score more than the other arrays is carried along, so the array must reach index
  // moves_played + 1 of the old count.
  std::memmove(game->score, game->score + forget, (kept + 1) * sizeof(int16_t));
  game->moves_played -= forget;
  game->half_moves_before_history += forget;
  game->board = game->board_list + game->moves_played;
  game->root_board = nullptr;  // it pointed into the old order
}

// Forgotten half-moves are added back, so trimming leaves the number unchanged: 5 half-moves give
// 5 / 2 + 1 = 3.
size_t full_move_number(const gamestate_t *game)
{
  return (game->half_moves_before_history + game->moves_played) / 2 + 1;
}

void end_game(gamestate_t *game)
{
  if (!game) return;
  // The book is closed while the game's storage still exists; the record itself goes last, because
  // both hooks receive it.
  if (game_tables.close_book) game_tables.close_book(game);
  std::free(game->name_white);
  std::free(game->name_black);
  release_game_storage(game);
  std::free(game);
}
