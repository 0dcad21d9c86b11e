// Any text read as a FEN string must give a position whose sets are
// consistent, which can be written back, and whose moves can be listed;
// the checks the position commands make first must not fail on it either,
// and a position they accept is one the engine can play.
#include "export/fen.h"
#include "fuzz_support.h"
#include "import/fen.h"
#include "interface/position_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  gamestate_t *game = fuzz_game();
  std::string text = fuzz_text(data, size);
  const char *fault = find_fen_position_fault(text.c_str());
  setup_fen_position(game, text.c_str());
  check_board_invariants(game);
  if (!fault) {
    if (find_position_fault(game->board, game->side_to_move)) __builtin_trap();
    // Whatever the text said, an en-passant square is one a pawn can use.
    const int ep = game->board->ep_square;
    if (ep && (get_occupied(game->board) & square_bitboards[ep])) __builtin_trap();
  }
  char fen[4096];
  make_fen_string(game, fen);
  movelist_t ml;
  generate_moves(&ml, game->board, game->side_to_move);
  generate_legal_moves(&ml, game->board, game->side_to_move);
  generate_quiescence_moves(&ml, game->board, game->side_to_move);
  generate_checking_moves(&ml, game->board, game->side_to_move, true);
  // The text written back reads as the same position.
  board_t before = *game->board;
  if (!fault && find_fen_position_fault(fen)) __builtin_trap();
  setup_fen_position(game, fen);
  if (game->board->hash != before.hash || game->board->bbc[0] != before.bbc[0] || game->board->bbc[1] != before.bbc[1] ||
      game->board->init != before.init)
    __builtin_trap();
  return 0;
}
