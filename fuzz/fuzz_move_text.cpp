// Any text read as a move, in a handful of positions, gives either no move
// or a legal move of the position, which can be played and taken back.
#include "fuzz_support.h"

namespace {

const char *const positions[] = {
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
  "r3k2r/1P6/8/3pP3/8/8/6p1/R3K2R w KQkq d6 0 1",
  "4k3/8/8/8/8/4R3/8/K3R3 w - - 0 1",
  "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
  "8/2P5/8/8/8/8/5p2/k1K5 b - - 0 1",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size == 0) return 0;
  gamestate_t *game = fuzz_game();
  setup_fen_position(game, positions[data[0] % (sizeof positions / sizeof positions[0])]);
  std::string text = fuzz_text(data + 1, size - 1);
  move_t move = move_string_to_move(game, text.c_str());
  if (!move) return 0;
  movelist_t ml;
  generate_legal_moves(&ml, game->board, game->side_to_move);
  bool found = false;
  for (int n = 0; n < ml.num_moves; n++) found |= ml.move[n] == move;
  if (!found) __builtin_trap();
  char buffer[16];
  move_string(move, buffer);
  short_move_string(move, &ml, buffer);
  playmove(game, move);
  check_board_invariants(game);
  takeback(game);
  return 0;
}
