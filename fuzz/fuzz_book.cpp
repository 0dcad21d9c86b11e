// Any bytes read as a polyglot book: looking positions up and choosing a
// book move never crashes, and a chosen move is legal.
#include <unistd.h>

#include <cstdio>

#include "book/book.h"
#include "book/book_choice.h"
#include "fuzz_support.h"
#include "import/fen.h"

namespace {

// The third position lets both sides castle either way, and the last has a pawn one step from
// promotion, so book moves of these special kinds can be tried too.
const char *const positions[] = {
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
  "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
  "8/1P6/8/8/8/8/6p1/k1K5 w - - 0 1",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  gamestate_t *game = fuzz_game();
  // The process id keeps fuzzers running side by side from overwriting each other's book; within
  // one process each input truncates and reuses the same file.
  static const std::string path = "/tmp/vesk-fuzz-book-" + std::to_string(getpid()) + ".bin";
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  game->book = open_opening_book(path.c_str());
  for (const char *fen : positions) {
    setup_fen_position(game, fen);
    game->out_book = false;
    book_candidate_t candidates[MAX_MOVES];
    int n = 0;
    move_t move = choose_book_move(game, candidates, &n);
    // A count outside the array's bounds traps, which the fuzzer reports as a crash.
    if (n < 0 || n > MAX_MOVES) __builtin_trap();
    if (move) {
      movelist_t ml;
      generate_legal_moves(&ml, game->board, game->side_to_move);
      bool found = false;
      for (int i = 0; i < ml.num_moves; i++) found |= ml.move[i] == move;
      if (!found) __builtin_trap();
    }
    // The book, not the entry, holds the place in the walk, so each entry can be freed before the
    // next is fetched.
    for (opening_position_t *e = get_book_move(game->book, game->board, game->side_to_move); e;
         e = get_next_book_move(game->book))
      free_book_move(e);
  }
  close_opening_book(game->book);
  // The game record is not ended here, so it must not keep a pointer to the closed book.
  game->book = nullptr;
  return 0;
}
