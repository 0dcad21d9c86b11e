// Any text read as a move, in a handful of positions and in either set of
// notations, gives either no move or a legal move of the position, which
// is the one its own written forms name, and which can be played and taken
// back.
#include "fuzz_support.h"
#include "import/fen.h"
#include "rules/move_text.h"

namespace {

const char *const positions[] = {
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
  "r3k2r/1P6/8/3pP3/8/8/6p1/R3K2R w KQkq d6 0 1",
  "4k3/8/8/8/8/4R3/8/K3R3 w - - 0 1",
  "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
  "8/2P5/8/8/8/8/5p2/k1K5 b - - 0 1",
  "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1",
  "3n3k/4P3/8/8/8/8/8/1N2KN2 w - - 0 1",
};

void trap_unless(bool condition)
{
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size == 0) return 0;
  gamestate_t *game = fuzz_game();
  setup_fen_position(game, positions[(data[0] & 0x7f) % (sizeof positions / sizeof positions[0])]);
  const move_notations_t notations = data[0] & 0x80 ? COORDINATES_ONLY : ALL_NOTATIONS;
  // The text may hold zero bytes: the reader goes by its length.
  const std::string text = fuzz_text(data + 1, size - 1);
  const move_t move = read_move_text(game, text.data(), text.size(), notations);
  move_string_to_move(game, text.c_str());
  if (!move) return 0;
  movelist_t ml;
  generate_legal_moves(&ml, game->board, game->side_to_move);
  bool found = false;
  for (int n = 0; n < ml.num_moves; n++) found |= ml.move[n] == move;
  trap_unless(found);

  char buffer[16];
  trap_unless(move_string_to_move(game, move_string(move, buffer)) == move);
  trap_unless(move_string_to_move(game, short_move_string(move, &ml, buffer)) == move);
  std::string coordinates = std::string(square_str[get_move_origin(move)]) + square_str[get_move_destination(move)];
  if (is_promotion_move(move)) coordinates += "pnbrqk"[is_promotion_move(move)];
  trap_unless(read_move_text(game, coordinates.data(), coordinates.size(), COORDINATES_ONLY) == move);

  playmove(game, move);
  check_board_invariants(game);
  takeback(game);
  return 0;
}
