// Hit rates of the evaluation's per-thread caches (the pawn structures and
// the piece-square tables of knights, bishops, rooks and kings) against
// their size. For each size, every cache of every search thread is made
// anew with that many entries, and the sixteen benchmark positions are
// searched to a fixed depth; the rates are summed over all threads.
//
// Usage: bench-cache_hit_rates-VARIANT [depth [threads [entries ...]]]
//        (default depth 12, 1 thread, 256 1024 4096 16384 65536 entries)
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "computer/computer.h"
#include "evaluate.h"
#include "game.h"
#include "import/fen.h"
#include "interface/benchmark_positions.h"
#include "smp/smp.h"
#include "smp/threads.h"
#include "timer/timer.h"
#include "vesk.h"

namespace {

// Pawn structures, then the knight, bishop, rook and king tables.
constexpr int KINDS = 5;

struct tally_t {
  uint64_t probes[KINDS] = {}, misses[KINDS] = {};
};

// The caches of one game record, replaced by fresh ones of the given size.
void resize_caches(gamestate_t *game, size_t entries)
{
  destroy_pawn_hash_table(game->pawn_structure);
  game->pawn_structure = create_pawn_hash_table(entries);
  piece_square_hash_table_t **tables[4] = {&game->knight_psq, &game->bishop_psq, &game->rook_psq, &game->king_psq};
  for (piece_square_hash_table_t **table : tables) {
    destroy_piece_hash_table(*table);
    *table = create_piece_hash_table(entries);
  }
}

void count(const gamestate_t *game, tally_t *tally)
{
  tally->probes[0] += game->pawn_structure->probes;
  tally->misses[0] += game->pawn_structure->misses;
  const piece_square_hash_table_t *tables[4] = {game->knight_psq, game->bishop_psq, game->rook_psq, game->king_psq};
  for (int n = 0; n < 4; n++) {
    tally->probes[n + 1] += tables[n]->probes;
    tally->misses[n + 1] += tables[n]->misses;
  }
}

// Processor time of the whole process, all threads, in microseconds.
uint64_t processor_time()
{
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

// The caches' size in bytes, for one thread.
double megabytes(size_t entries)
{
  return (entries * sizeof(pawn_structure_t) + 4 * (entries + 2) * sizeof(piece_square_table_t)) / 1048576.0;
}

}  // namespace

int main(int argc, char **argv)
{
  const int depth = argc > 1 ? std::atoi(argv[1]) : 12;
  const int threads = argc > 2 ? std::atoi(argv[2]) : 1;
  std::vector<size_t> sizes;
  for (int n = 3; n < argc; n++) sizes.push_back(std::strtoul(argv[n], nullptr, 10));
  if (sizes.empty()) sizes = {256, 1024, 4096, 16384, 65536};
  initialise_vesk();
  init_threads(threads);

  std::printf("depth %d, %d thread%s, the sixteen benchmark positions\n", depth, threads, threads > 1 ? "s" : "");
  std::printf("| entries | MB per thread | pawns | knights | bishops | rooks | kings | nodes | seconds | processor seconds |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (size_t entries : sizes) {
    tally_t tally;
    uint64_t nodes = 0, microseconds = 0, processor = 0;
    for (const char *fen : benchtests) {
      gamestate_t *game = create_game();
      start_new_game(game);
      game->random_ok = false;
      game->output_iteration = game->uci_output = game->xboard_output = nullptr;
      setup_fen_position(game, fen);
      resize_caches(game, entries);
      // The main thread's record evaluates with the game's caches.
      for (int t = 1; t < get_number_of_threads(); t++) resize_caches(thread[t].game, entries);
      const uint64_t start = get_timer(), start_processor = processor_time();
      computer_play(game, depth);
      microseconds += get_timer() - start;
      processor += processor_time() - start_processor;
      nodes += game->moves_searched;
      count(game, &tally);
      for (int t = 1; t < get_number_of_threads(); t++) count(thread[t].game, &tally);
      end_game(game);
    }
    std::printf("| %zu | %.1f |", entries, megabytes(entries));
    for (int k = 0; k < KINDS; k++)
      std::printf(" %.2f%% |", tally.probes[k] ? 100.0 * (tally.probes[k] - tally.misses[k]) / tally.probes[k] : 0.0);
    std::printf(" %llu | %.2f | %.2f |\n", static_cast<unsigned long long>(nodes), microseconds / 1e6,
                processor / 1e6);
    std::fflush(stdout);
  }
  std::printf("(each rate: the share of lookups answered from the cache)\n");
  init_threads(1);
  return 0;
}
