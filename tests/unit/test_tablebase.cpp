// Syzygy endgame tables: the path forms and what is reported of them, the
// choice among the root moves, the probe inside the search, and probes from
// several threads at once. The tables are the three- and four-men set kept
// beside the repository (shared/syzygy); the tests that need them are
// skipped where it is missing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "eval/syzygy.h"
#include "eval/tablebase.h"
#include "hash/hashtable.h"
#include "rules/move_text.h"
#include "search/tablebase_probe.h"
#include "test_search_helpers.h"

using namespace search_test;

namespace {

std::string tables_directory()
{
  for (const char *up : {"/../shared/syzygy", "/../../shared/syzygy"}) {
    const std::string directory = std::string(VESK_SOURCE_DIR) + up;
    struct stat info;
    if (stat((directory + "/KQvK.rtbw").c_str(), &info) == 0) return directory;
  }
  return "";
}

// A directory of its own for the test, removed with everything in it.
struct scratch_directory_t {
  std::string path;
  scratch_directory_t()
  {
    char name[] = "/tmp/vesk-tablebase-XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~scratch_directory_t()
  {
    std::string command = "rm -rf '" + path + "'";
    if (!path.empty() && std::system(command.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", path.c_str());
  }
  void copy_from(const std::string &directory, const std::string &file) const
  {
    std::ifstream in(directory + "/" + file, std::ios::binary);
    std::ofstream out(path + "/" + file, std::ios::binary);
    out << in.rdbuf();
  }
};

// Each test starts and ends without tables.
struct SyzygyTables : ::testing::Test {
  std::string tables = tables_directory();
  void SetUp() override
  {
    initialise_once();
    set_tablebase_path("");
    set_tablebase_fifty_move_rule(true);
    set_tablebase_probe_depth(1);
  }
  void TearDown() override { set_tablebase_path(""); }
  // Why the tests that read tables cannot run here; empty when they can.
  std::string missing() const
  {
    if (tables.empty()) return "no Syzygy tables beside the repository";
    if (!tablebase_probing_available()) return "built without libfathom";
    return "";
  }
};

#define NEED_TABLES()                                  \
  do {                                                 \
    if (!missing().empty()) GTEST_SKIP() << missing(); \
  } while (0)

// All of the three- and four-men tables, none of five or more.
constexpr unsigned ALL_THREE_AND_FOUR = 2u | 2u << 2;

// The legal moves of the game's position that the tables keep, as text.
std::set<std::string> kept_moves(gamestate_t *game, tablebase_root_t *root)
{
  movelist_t moves;
  generate_moves(&moves, game->board, game->side_to_move);
  bool legal[MAX_MOVES];
  const uint8_t me = game->side_to_move;
  for (int n = 0; n < moves.num_moves; n++) {
    playmove(game, moves.move[n]);
    legal[n] = !player_in_check(game, me);
    takeback_no_check(game);
  }
  *root = tablebase_root_moves(game, &moves, legal);
  std::set<std::string> kept;
  char text[16];
  for (int n = 0; n < moves.num_moves; n++)
    if (legal[n]) kept.insert(move_string(moves.move[n], text));
  return kept;
}

std::set<std::string> as_text(gamestate_t *game, std::initializer_list<const char *> moves)
{
  std::set<std::string> out;
  char text[16];
  for (const char *m : moves) out.insert(move_string(find_move(game, m), text));
  return out;
}

}  // namespace

// Every way of naming the tables' directories, and what is found.
TEST_F(SyzygyTables, PathForms)
{
  NEED_TABLES();
  scratch_directory_t empty, some, not_a_directory;
  some.copy_from(tables, "KQvK.rtbw");
  some.copy_from(tables, "KQvK.rtbz");
  some.copy_from(tables, "KRvKP.rtbw");
  const std::string file = not_a_directory.path + "/plain-file";
  std::ofstream(file) << "not tables\n";

  struct path_case_t {
    const char *name;
    std::string path;
    unsigned flags;
    int largest;
    std::vector<std::string> unreadable;
  };
  const path_case_t cases[] = {
    {"empty", "", 0, 0, {}},
    {"the UCI default", "<empty>", 0, 0, {}},
    {"one directory", tables, ALL_THREE_AND_FOUR, 4, {}},
    {"a trailing slash and blanks", "  " + tables + "/ ", ALL_THREE_AND_FOUR, 4, {}},
    {"two directories", some.path + ":" + tables, ALL_THREE_AND_FOUR, 4, {}},
    {"an empty part", ":" + tables + "::", ALL_THREE_AND_FOUR, 4, {}},
    {"a missing directory beside", tables + ":/nonexistent/syzygy", ALL_THREE_AND_FOUR, 4, {"/nonexistent/syzygy"}},
    {"only a missing directory", "/nonexistent/syzygy", 0, 0, {"/nonexistent/syzygy"}},
    {"a file, not a directory", file, 0, 0, {file}},
    {"a directory without tables", empty.path, 0, 0, {}},
    {"some of the tables", some.path, 1u | 1u << 2, 4, {}},
  };
  for (const path_case_t &c : cases) {
    set_tablebase_path(c.path.c_str());
    EXPECT_EQ(tablebase_flags(), c.flags) << c.name;
    EXPECT_EQ(largest_tablebase(), c.largest) << c.name;
    EXPECT_EQ(unreadable_tablebase_directories(), c.unreadable) << c.name;
  }
}

// "egtbpath" adds to the directories in use; start-up keeps quiet about a
// directory that is not there.
TEST_F(SyzygyTables, AddedDirectoriesJoinThoseInUse)
{
  NEED_TABLES();
  EXPECT_EQ(initialise_tablebase("/nonexistent/gtb", 0, 0), 0);
  EXPECT_TRUE(unreadable_tablebase_directories().empty());
  add_tablebase_path("/nonexistent/other");
  EXPECT_EQ(tablebase_flags(), 0u);
  EXPECT_EQ(unreadable_tablebase_directories(), std::vector<std::string>{"/nonexistent/other"});
  add_tablebase_path(tables.c_str());
  EXPECT_EQ(tablebase_flags(), ALL_THREE_AND_FOUR);
  EXPECT_TRUE(unreadable_tablebase_directories().empty());
  add_tablebase_path(tables.c_str());
  EXPECT_EQ(tablebase_directories().size(), 1u);
}

TEST_F(SyzygyTables, WithoutTablesNothingIsProbed)
{
  game_ptr game = new_game("8/8/8/8/8/2k5/2p5/K1R5 w - - 0 1");
  tablebase_root_t root;
  const std::set<std::string> kept = kept_moves(game.get(), &root);
  EXPECT_FALSE(root.in_tables);
  EXPECT_EQ(kept.size(), 8u);
  int score = 0;
  EXPECT_FALSE(probe_tablebase_in_search(game.get(), 0, 80, -MATE_SCORE, MATE_SCORE, &score));
  EXPECT_EQ(tablebase_shown_score(root, 123), 123);
}

// The moves kept at the root, as fathom judges the positions: a win keeps
// only winning moves, a draw the drawing ones.
TEST_F(SyzygyTables, RootKeepsTheBestResult)
{
  NEED_TABLES();
  set_tablebase_path(tables.c_str());
  struct root_case_t {
    const char *fen;
    std::initializer_list<const char *> allowed;  // every move that keeps the result
    int sign;                                     // of the score: win, draw, loss
  };
  const root_case_t cases[] = {
    // Rook against a pawn about to queen: Ka2, Rf1, Rg1 and Rh1 win.
    {"8/8/8/8/8/2k5/2p5/K1R5 w - - 0 1", {"Ka2", "Rf1", "Rg1", "Rh1"}, 1},
    // Taking the pawn draws, Ke2 loses.
    {"8/8/8/8/8/8/1k1p4/3K4 w - - 0 1", {"Kxd2"}, 0},
    // Lost whatever Black does.
    {"8/8/8/3k4/8/8/8/1K1Q4 b - - 0 1", {"Kc4", "Ke4", "Kc5", "Ke5", "Kc6", "Ke6"}, -1},
  };
  for (const root_case_t &c : cases) {
    game_ptr game = new_game(c.fen);
    tablebase_root_t root;
    const std::set<std::string> kept = kept_moves(game.get(), &root);
    const std::set<std::string> allowed = as_text(game.get(), c.allowed);
    EXPECT_TRUE(root.in_tables) << c.fen;
    EXPECT_FALSE(kept.empty()) << c.fen;
    for (const std::string &m : kept) EXPECT_TRUE(allowed.count(m)) << c.fen << ": " << m;
    const int sign = root.score > MATE_BOUND - 2000 ? 1 : root.score < -(MATE_BOUND - 2000) ? -1 : 0;
    EXPECT_EQ(sign, c.sign) << c.fen << ": score " << root.score;
    if (c.sign == 0) {
      EXPECT_EQ(root.score, 0) << c.fen;
    }
    EXPECT_LT(std::abs(root.score), MATE_BOUND) << c.fen;
  }
}

// Without the distance-to-zero files the win/draw/loss tables still keep
// the result at the root.
TEST_F(SyzygyTables, WinDrawLossTablesAloneKeepTheResult)
{
  NEED_TABLES();
  scratch_directory_t wdl_only;
  for (const char *table : {"KRvKP", "KQvK", "KRvK", "KBvK", "KNvK", "KPvK"})
    wdl_only.copy_from(tables, std::string(table) + ".rtbw");
  set_tablebase_path(wdl_only.path.c_str());
  game_ptr game = new_game("8/8/8/8/8/2k5/2p5/K1R5 w - - 0 1");
  tablebase_root_t root;
  const std::set<std::string> kept = kept_moves(game.get(), &root);
  EXPECT_TRUE(root.in_tables);
  EXPECT_EQ(kept, as_text(game.get(), {"Ka2", "Rf1", "Rg1", "Rh1"}));
  EXPECT_GT(root.score, MATE_BOUND - 2000);
}

// A win that needs more moves than the fifty-move count leaves is a draw
// under the rule, a win without it; the moves kept are the winning ones.
TEST_F(SyzygyTables, FiftyMoveRuleSpoilsALateWin)
{
  NEED_TABLES();
  set_tablebase_path(tables.c_str());
  const char *fen = "8/8/8/8/8/2k5/2p5/K1R5 w - - 97 1";
  for (bool rule : {true, false}) {
    set_tablebase_fifty_move_rule(rule);
    game_ptr game = new_game(fen);
    tablebase_root_t root;
    const std::set<std::string> kept = kept_moves(game.get(), &root);
    const std::set<std::string> winning = as_text(game.get(), {"Ka2", "Rf1", "Rg1", "Rh1"});
    ASSERT_TRUE(root.in_tables);
    for (const std::string &m : kept) EXPECT_TRUE(winning.count(m)) << m;
    EXPECT_EQ(root.score > MATE_BOUND - 2000, !rule) << root.score;
    EXPECT_EQ(root.score == TABLEBASE_CURSED_WIN, rule) << root.score;
  }
}

// The shown score is the tables' unless the search found a mate.
TEST_F(SyzygyTables, ShownScore)
{
  const tablebase_root_t root{true, TABLEBASE_WIN - 5};
  EXPECT_EQ(tablebase_shown_score(root, 700), TABLEBASE_WIN - 5);
  EXPECT_EQ(tablebase_shown_score(root, MATE_SCORE - 3), MATE_SCORE - 3);
  EXPECT_EQ(tablebase_shown_score(root, 3 - MATE_SCORE), 3 - MATE_SCORE);
  EXPECT_EQ(tablebase_shown_score(tablebase_root_t{false, 0}, 700), 700);
}

// Castling rights keep a position out of the tables.
TEST_F(SyzygyTables, CastlingRightsAreBeyondTheTables)
{
  NEED_TABLES();
  set_tablebase_path(tables.c_str());
  game_ptr game = new_game("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  tablebase_root_t root;
  kept_moves(game.get(), &root);
  EXPECT_FALSE(root.in_tables);
  int score;
  EXPECT_FALSE(probe_tablebase_in_search(game.get(), 0, 80, -MATE_SCORE, MATE_SCORE, &score));
}

// In the search: a position just reached by a capture or pawn move is
// settled by the tables and stored; a win is not taken as final when only
// a mate would do, nor is any position after a quiet move probed.
TEST_F(SyzygyTables, SearchProbe)
{
  NEED_TABLES();
  set_tablebase_path(tables.c_str());
  struct probe_case_t {
    const char *fen;
    int draft, alpha, beta;
    bool settled;
    int score;
    unsigned bound;
  };
  const int win_at_ply_1 = TABLEBASE_WIN - 1;
  const probe_case_t cases[] = {
    {"8/8/8/8/8/2k5/2p5/K1R5 w - - 0 1", 8, -100, 100, true, win_at_ply_1, HASH_TYPE_LOWER},
    {"8/8/8/8/8/2k5/2p5/K1R5 w - - 0 1", 8, MATE_BOUND, MATE_BOUND + 1, false, 0, 0},
    {"8/8/8/8/8/2k5/2p5/K1R5 b - - 0 1", 8, -100, 100, true, -win_at_ply_1, HASH_TYPE_UPPER},
    {"8/8/8/8/8/2k5/2p5/K1R5 b - - 0 1", 8, -MATE_BOUND - 1, -MATE_BOUND, false, 0, 0},
    {"8/8/8/8/8/8/1k1p4/3K4 w - - 0 1", 8, -100, 100, true, 0, HASH_TYPE_EXACT},
    // Below the probe depth with as many men as the largest tables.
    {"8/8/8/8/8/2k5/2p5/K1R5 w - - 0 1", 7, -100, 100, false, 0, 0},
    // Fewer men than that: probed at any draft.
    {"8/8/8/8/8/3k4/8/K1R5 w - - 0 1", 0, -100, 100, true, win_at_ply_1, HASH_TYPE_LOWER},
    // After a quiet move the fifty-move count may matter: not probed.
    {"8/8/8/8/8/2k5/2p5/K1R5 w - - 3 1", 8, -100, 100, false, 0, 0},
    // Five men: beyond the tables.
    {"8/8/8/8/8/2k5/2pp4/K1R5 w - - 0 1", 8, -100, 100, false, 0, 0},
  };
  for (const probe_case_t &c : cases) {
    game_ptr game = new_game(c.fen);
    int score = 12345;
    const bool settled = probe_tablebase_in_search(game.get(), 0, c.draft, c.alpha, c.beta, &score);
    EXPECT_EQ(settled, c.settled) << c.fen << " draft " << c.draft;
    if (!settled || !c.settled) continue;
    EXPECT_EQ(score, c.score) << c.fen;
    int depth, stored;
    unsigned flags;
    move_t move;
    ASSERT_TRUE(retrieve_table(game->transposition_table, game->board->hash, &depth, &stored, &flags, &move)) << c.fen;
    EXPECT_EQ(stored, c.score) << c.fen;
    EXPECT_EQ(flags, c.bound) << c.fen;
    EXPECT_GT(depth * PLY, c.draft) << c.fen;
  }
}

// The probing library has no locks of its own: many threads probing at once
// must get the answers one thread gets.
TEST_F(SyzygyTables, ProbesFromManyThreadsAgree)
{
  NEED_TABLES();
  set_tablebase_path(tables.c_str());
  const char *fens[] = {
    "8/8/8/8/8/2k5/2p5/K1R5 w - - 0 1", "8/8/8/8/8/2k5/2p5/K1R5 b - - 0 1", "8/8/8/8/8/8/1k1p4/3K4 w - - 0 1",
    "8/8/8/3k4/8/8/8/1K1Q4 b - - 0 1",  "8/2k5/8/8/3N4/8/3B4/4K3 w - - 0 1", "8/8/1p6/8/8/8/6P1/2K1k3 w - - 0 1",
    "8/8/8/8/3n4/8/2R5/K2k4 b - - 0 1", "1r6/8/8/8/8/4Q3/8/K2k4 w - - 0 1",
  };
  constexpr int N = sizeof fens / sizeof fens[0];
  int expected[N];
  for (int i = 0; i < N; i++) {
    game_ptr game = new_game(fens[i]);
    ASSERT_TRUE(probe_tablebase_in_search(game.get(), 0, 80, -100, 100, &expected[i])) << fens[i];
  }
  // Fresh tables, so that the threads race to open them.
  set_tablebase_path(tables.c_str());
  const uint64_t hits_before = tablebase_hits();
  constexpr int THREADS = 16, ROUNDS = 200;
  std::vector<int> wrong(THREADS, 0);
  std::vector<std::vector<game_ptr>> games(THREADS);
  for (int t = 0; t < THREADS; t++)
    for (int i = 0; i < N; i++) games[t].push_back(new_game(fens[i]));
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; t++)
    threads.emplace_back([&, t] {
      for (int round = 0; round < ROUNDS; round++)
        for (int i = 0; i < N; i++) {
          const int k = (i + t) % N;
          int score = 0;
          if (!probe_tablebase_in_search(games[t][k].get(), 0, 80, -100, 100, &score) || score != expected[k])
            wrong[t]++;
        }
    });
  for (std::thread &thread : threads) thread.join();
  for (int t = 0; t < THREADS; t++) EXPECT_EQ(wrong[t], 0) << "thread " << t;
  EXPECT_EQ(tablebase_hits() - hits_before, static_cast<uint64_t>(THREADS * ROUNDS * N));
}
