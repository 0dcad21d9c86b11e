// Evaluations per second over a fixed set of positions: with every cache
// cold (each table built on the spot), with the pawn and piece-square
// tables warm but the evaluation cache off (a new position with a known
// structure, the usual case in a search), and with every cache warm.
//
//   build/bench/bench-eval_speed-popcnt [rounds] [SETTINGS.txt]
//
// SETTINGS: "NAME value" lines (as tune-tapered-tuner --out writes them),
// set before measuring, to time the evaluation with those weights.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "evaluate.h"
#include "export/fen.h"
#include "game.h"
#include "import/fen.h"
#include "inline/game.h"
#include "movegen.h"
#include "vesk.h"

namespace {

const char *const seeds[] = {
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
  "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
  "rn1qk2r/pbppbppp/1p2pn2/8/2PP4/5NP1/PP2PPBP/RNBQ1RK1 w kq - 2 6",
  "2r3k1/1q3pp1/4p2p/1pPpP3/1P1P4/5N2/5PPP/2RQ2K1 w - - 0 1",
  "r4rk1/pp3ppp/2p1b3/q2n4/3P4/P1N2N2/1P2QPPP/R4RK1 w - - 0 15",
  "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  "8/1p3k2/8/P2p4/8/6P1/5K2/8 w - - 0 1",
  "4k3/8/1r6/4P3/3K4/8/8/R7 w - - 0 1",
  "8/8/8/3rk3/8/8/3QK3/8 w - - 0 1",
  "8/8/8/8/8/2k5/8/K1BN4 w - - 0 1",
};

// A random walk of up to plies legal moves from each seed, every position
// on the way kept as a FEN.
std::vector<std::string> make_positions(int plies_per_seed)
{
  std::vector<std::string> fens;
  uint64_t state = 0x9e3779b97f4a7c15ull;
  char buffer[128];
  for (const char *seed : seeds) {
    gamestate_t *g = load_fen_position(seed);
    for (int ply = 0; ply < plies_per_seed; ply++) {
      fens.push_back(make_fen_string(g, buffer));
      movelist_t moves;
      generate_legal_moves(&moves, g->board, g->side_to_move);
      if (moves.num_moves == 0) break;
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      make_room_for_move(g);
      playmove(g, moves.move[(state >> 33) % moves.num_moves]);
    }
    end_game(g);
  }
  return fens;
}

struct position_set_t {
  gamestate_t *game;
  std::vector<board_t> boards;
  std::vector<uint8_t> sides;
};

double run(position_set_t &set, int rounds, bool caches, long long *checksum)
{
  gamestate_t *g = set.game;
  eval_hash_table_t *eval_hash = g->eval_hash;
  pawn_hash_table_t *pawns = g->pawn_structure;
  piece_square_hash_table_t *knight = g->knight_psq, *bishop = g->bishop_psq, *rook = g->rook_psq, *king = g->king_psq;
  if (!caches) {
    g->eval_hash = nullptr;
    g->pawn_structure = nullptr;
    g->knight_psq = g->bishop_psq = g->rook_psq = g->king_psq = nullptr;
  }
  const auto start = std::chrono::steady_clock::now();
  long long sum = 0;
  for (int r = 0; r < rounds; r++) {
    for (size_t i = 0; i < set.boards.size(); i++) {
      *g->board = set.boards[i];
      g->root_board = g->board;
      sum += static_evaluation(g, set.sides[i], -16000, 16000);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  g->eval_hash = eval_hash;
  g->pawn_structure = pawns;
  g->knight_psq = knight;
  g->bishop_psq = bishop;
  g->rook_psq = rook;
  g->king_psq = king;
  *checksum += sum;
  return double(set.boards.size()) * rounds / seconds;
}

}  // namespace

int main(int argc, char **argv)
{
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  initialise_vesk();
  if (argc > 2) {
    FILE *f = std::fopen(argv[2], "r");
    if (!f) {
      std::fprintf(stderr, "cannot read %s\n", argv[2]);
      return 1;
    }
    char name[128];
    int value, set = 0;
    while (std::fscanf(f, "%127s %d", name, &value) == 2) set += set_evaluation_parameter(name, value);
    std::fclose(f);
    std::printf("weights set from %s: %d\n", argv[2], set);
  }
  const std::vector<std::string> fens = make_positions(60);

  position_set_t set;
  set.game = create_game();
  start_new_game(set.game);
  for (const std::string &fen : fens) {
    setup_fen_position(set.game, fen.c_str());
    set.boards.push_back(*set.game->board);
    set.sides.push_back(set.game->side_to_move);
  }

  long long checksum = 0;
  const double cold = run(set, rounds, false, &checksum);
  // Fill the tables once, then keep the evaluation cache out of the way.
  run(set, 1, true, &checksum);
  eval_hash_table_t *eval_hash = set.game->eval_hash;
  set.game->eval_hash = nullptr;
  const double tables_warm = run(set, rounds, true, &checksum);
  set.game->eval_hash = eval_hash;
  const double warm = run(set, rounds, true, &checksum);

  // Knight and bishop tables are built for the sides that had such pieces
  // at the root; reused for a later root they may differ from a fresh build.
  int differing = 0;
  for (size_t i = 0; i < set.boards.size(); i++) {
    gamestate_t *g = set.game;
    *g->board = set.boards[i];
    g->root_board = g->board;
    eval_hash_table_t *saved = g->eval_hash;
    g->eval_hash = nullptr;
    const int reused = static_evaluation(g, set.sides[i], -16000, 16000);
    pawn_hash_table_t *pawns = g->pawn_structure;
    piece_square_hash_table_t *tables[4] = {g->knight_psq, g->bishop_psq, g->rook_psq, g->king_psq};
    g->pawn_structure = nullptr;
    g->knight_psq = g->bishop_psq = g->rook_psq = g->king_psq = nullptr;
    const int fresh = static_evaluation(g, set.sides[i], -16000, 16000);
    g->pawn_structure = pawns;
    g->knight_psq = tables[0];
    g->bishop_psq = tables[1];
    g->rook_psq = tables[2];
    g->king_psq = tables[3];
    g->eval_hash = saved;
    if (reused != fresh) differing++;
  }

  std::printf("positions: %zu, rounds: %d (checksum %lld)\n", set.boards.size(), rounds, checksum);
  std::printf("positions scoring differently with reused tables: %d\n", differing);
  std::printf("cold caches (every table built): %12.0f evaluations/s\n", cold);
  std::printf("warm pawn and piece tables:      %12.0f evaluations/s\n", tables_warm);
  std::printf("warm caches (evaluation cache):  %12.0f evaluations/s\n", warm);
  end_game(set.game);
  return 0;
}
