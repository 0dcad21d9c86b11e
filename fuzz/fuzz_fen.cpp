// Any text read as a FEN string must give a position whose sets are
// consistent, which can be written back, and whose moves can be listed.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  gamestate_t *game = fuzz_game();
  std::string text = fuzz_text(data, size);
  setup_fen_position(game, text.c_str());
  check_board_invariants(game);
  char fen[4096];
  make_fen_string(game, fen);
  movelist_t ml;
  generate_moves(&ml, game->board, game->side_to_move);
  generate_legal_moves(&ml, game->board, game->side_to_move);
  generate_quiescence_moves(&ml, game->board, game->side_to_move);
  generate_checking_moves(&ml, game->board, game->side_to_move, true);
  // The text written back reads as the same position.
  board_t before = *game->board;
  setup_fen_position(game, fen);
  if (game->board->hash != before.hash || game->board->bbc[0] != before.bbc[0] || game->board->bbc[1] != before.bbc[1])
    __builtin_trap();
  return 0;
}
