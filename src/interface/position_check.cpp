#include "interface/position_check.h"

#include "game.h"
#include "import/fen.h"
#include "interface/command_loop.h"
#include "interface/log.h"
#include "movegen.h"

const char *find_position_fault(const board_t *board, uint8_t side_to_move)
{
  static const char *const no_king[2] = {"White has no king", "Black has no king"};
  static const char *const kings[2] = {"White has more than one king", "Black has more than one king"};
  static const char *const men[2] = {"White has more than 16 men", "Black has more than 16 men"};
  for (int side = 0; side < 2; side++) {
    int count = popcount64(board->bbp[KING] & board->bbc[side]);
    if (count == 0) return no_king[side];
    if (count > 1) return kings[side];
  }
  for (int side = 0; side < 2; side++)
    if (popcount64(board->bbc[side]) > 16) return men[side];
  if (board->bbp[PAWN] & (board_rank1 | board_rank8)) return "pawns on the first or eighth rank";
  // The side that has just moved cannot have left its own king in check.
  uint8_t mover = side_to_move ^ 0x80;
  int king = bitscan64(board->bbp[KING] & board->bbc[side_index(mover)]);
  if (square_is_attacked(board, board_all, king, side_to_move)) return "the side not to move is in check";
  return nullptr;
}

const char *find_fen_position_fault(const char *fen)
{
  if (const char *fault = find_fen_text_fault(fen)) return fault;
  // The text is read into a scratch record that owns nothing but one board
  // and one counter, so nothing of the real game is touched.
  gamestate_t *scratch = create_game();
  if (!scratch) return "out of memory";
  board_t board;
  fifty_count_t fifty_counter = 0;
  scratch->board_list = scratch->board = &board;
  scratch->fifty_counter = &fifty_counter;
  setup_fen_position(scratch, fen);
  const char *fault = find_position_fault(&board, scratch->side_to_move);
  scratch->board_list = scratch->board = nullptr;
  scratch->fifty_counter = nullptr;
  end_game(scratch);
  return fault;
}

void report_unplayable_position(const char *fault)
{
  if (prompt)
    log_xboard_output("Illegal position: %s\n", fault);
  else
    log_xboard_output("tellusererror Illegal position: %s\n", fault);
}
