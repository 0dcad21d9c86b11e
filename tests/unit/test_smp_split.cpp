// Split points: a cut-off found by one thread stops the others, the best
// line found there reaches the node, a cut-off found there is credited to
// the refuting move, every worker's counts reach the node,
// an aborted split leaves the table alone,
// who may help whom, what a thread copies from the node before it
// searches there, and the root's moves shared among the threads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "search/killer.h"
#include "search/search.h"
#include "smp/split_copy.h"
#include "test_smp_support.h"

using namespace search_test;
using namespace smp_test;

namespace {

class SmpSplit : public SmpTest {};

// The other moves of the node are searched sixty plies deep, against a
// window they cannot reach: minutes of work each. One of them mates at once. Whichever thread finds
// the mate must stop the split point, and every thread deep in another
// move (and any split points below it) must give up, for split to return.
TEST_F(SmpSplit, CutOffStopsTheThreadsInOtherMoves)
{
  const char *scholar = "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";
  for (int threads : {2, 3, 3, 4}) {
    init_threads(threads);
    split_node_t node(scholar);
    gamestate_t *game = node.game.get();
    // Before the mate come as many deep moves as there are other threads.
    const char *deep[] = {"a3", "h3", "Nc3"};
    for (int n = 0; n < threads - 1; n++) node.place(deep[n], n + 1);
    node.place("Qxf7", threads);
    copy_game_history(game);
    wake_all_threads();
    int alpha = 500, beta = 501, score = -50;
    move_t best = node.movelist.move[node.movelist.perm[0]];
    {
      watchdog_t watchdog(30);
      split(game, &node.movelist, node.loop(60 * 8, alpha, beta), &alpha, &beta, &score, &best);
      EXPECT_FALSE(watchdog.rescued()) << threads << " threads";
    }
    sleep_all_threads();
    EXPECT_GE(alpha, beta);
    EXPECT_EQ(score, 15999);  // mate on the first half-move
    EXPECT_EQ(best, find_move(game, "Qxf7"));
    // The split point is closed and its moves were not all handed out.
    EXPECT_EQ(thread[0].active_splits, 0);
    EXPECT_EQ(thread[0].splitpoint, nullptr);
    EXPECT_LT(node.movelist.cur_move, node.movelist.num_moves);
    EXPECT_FALSE(thread_should_stop(0));
    abort_search = false;
  }
}

// A thread that was not waiting when the split point opened joins it once
// it is idle. The node's first two moves are searched sixty plies deep in a
// wide window (a narrow one far from their scores is settled at once), by
// the two threads that were waiting; the mate comes third, so only a thread
// that joins later can find it and end the split point.
TEST_F(SmpSplit, ThreadThatComesLateJoins)
{
  const char *scholar = "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";
  init_threads(3);
  split_node_t node(scholar);
  gamestate_t *game = node.game.get();
  node.place("a3", 1);
  node.place("h3", 2);
  node.place("Qxf7", 3);
  copy_game_history(game);
  wake_all_threads();
  // Thread 2 goes back to sleep, as all do at the end of a search, and is
  // woken again while the split point is open.
  thread[2].state = THREAD_SLEEPING;
  clear_smp_statistics();
  std::thread late([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    wake_all_threads();
  });
  int alpha = -1000, beta = 1000, score = -1001;
  move_t best = node.movelist.move[node.movelist.perm[0]];
  {
    watchdog_t watchdog(30);
    split(game, &node.movelist, node.loop(60 * 8, alpha, beta), &alpha, &beta, &score, &best);
    EXPECT_FALSE(watchdog.rescued());
  }
  late.join();
  sleep_all_threads();
  EXPECT_EQ(score, 15999);
  EXPECT_EQ(best, find_move(game, "Qxf7"));
  EXPECT_EQ(get_smp_statistics().late_joins, 1u);
  abort_search = false;
}

// A back-rank mate in two, in a window that it lifts without a cut-off.
// The mating move is handed out last, so any thread may find it: the node
// must come back with it, its score and the whole line to the mate.
TEST_F(SmpSplit, BestLineFoundThereReachesTheNode)
{
  for (int threads : {2, 4}) {
    init_threads(threads);
    split_node_t node("r5k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 1");
    gamestate_t *game = node.game.get();
    node.place("h3", 0);
    node.place("Rd8+", node.movelist.num_moves - 1);
    game->length_of_variation[1] = 1;
    copy_game_history(game);
    wake_all_threads();
    int alpha = -50, beta = 15999, score = -60;
    move_t best = node.movelist.move[node.movelist.perm[0]];
    split(game, &node.movelist, node.loop(5 * 8, alpha, beta), &alpha, &beta, &score, &best);
    sleep_all_threads();
    EXPECT_EQ(score, 15997) << threads << " threads";
    EXPECT_EQ(best, find_move(game, "Rd8+"));
    ASSERT_EQ(game->length_of_variation[1], 4) << threads << " threads";
    const char *line[] = {"Rd8+", "Rxd8", "Rxd8#"};
    for (int n = 0; n < 3; n++) {
      const move_t move = game->principle_variation[1 + n][1];
      ASSERT_EQ(move, find_move(game, line[n])) << n;
      playmove(game, move);
    }
    movelist_t replies;
    generate_legal_moves(&replies, game->board, game->side_to_move);
    EXPECT_EQ(replies.num_moves, 0);
    for (int n = 0; n < 3; n++) takeback(game);
  }
}

// A node whose moves lead to positions without a capture or a check: each
// move is one node, its child going straight to a quiet quiescence. So the
// node's count must grow by exactly the moves handed out, whichever threads
// searched them.
TEST_F(SmpSplit, EveryWorkersCountsReachTheNode)
{
  init_threads(3);
  split_node_t node("8/8/8/p1p1p1p1/P1P1P1P1/8/3K4/k7 w - - 0 1");
  gamestate_t *game = node.game.get();
  ASSERT_EQ(node.movelist.num_moves, 8);
  copy_game_history(game);
  for (int round = 0; round < 50; round++) {
    wake_all_threads();
    node.movelist.cur_move = 1;
    const uint64_t before = game->moves_searched;
    int alpha = -100, beta = 100, score = -200;
    move_t best = node.movelist.move[node.movelist.perm[0]];
    split(game, &node.movelist, node.loop(8, alpha, beta), &alpha, &beta, &score, &best);
    sleep_all_threads();
    ASSERT_EQ(game->moves_searched - before, 7u) << round;
  }
}

// Black in check with six replies. The first, from the table, is refuted
// at once by a table entry for the position it leads to; the other five,
// sixty plies deep, are shared out among seven threads, which take them
// all. The search is aborted meanwhile: the node must then store nothing,
// though its split consumed every move.
TEST_F(SmpSplit, AbortedSplitLeavesNoTableEntry)
{
  init_threads(7);
  game_ptr game = new_game("rnbqkbnr/ppp2ppp/3p4/1B2p3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3", 1 << 22);
  gamestate_t *g = game.get();
  make_search_root(g);
  const uint64_t key = g->board->hash;
  const move_t first = find_move(g, "Nc6");
  store_table_entry(g->transposition_table, key, 0, 0, HASH_TYPE_UPPER, first);
  playmove(g, first);
  store_table_entry(g->transposition_table, g->board->hash, 100, 900, HASH_TYPE_EXACT, 0);
  takeback(g);
  copy_game_history(g);
  wake_all_threads();
  {
    watchdog_t abort_after(2);
    EXPECT_EQ(alphabeta(g, 0, 60 * 8, 500, 501), 0);
    EXPECT_TRUE(abort_after.rescued());
  }
  sleep_all_threads();
  int depth, score;
  unsigned flags;
  move_t move;
  // Two seconds of seven threads may push the planted entry out of its
  // bucket; a store by the aborted node would come last and so be found.
  if (retrieve_table(g->transposition_table, key, &depth, &score, &flags, &move)) {
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(move, first);
  }
}

// The table offers a quiet move first, which fails low; the mate is among
// the moves the node then shares out. Whoever finds it, the node's cut-off
// credits the mate, not the move the node searched itself.
TEST_F(SmpSplit, CutOffFoundThereCreditsTheRefutation)
{
  init_threads(4);
  game_ptr game = new_game("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 1 << 20);
  gamestate_t *g = game.get();
  make_search_root(g);
  const move_t quiet = find_move(g, "a3"), mate = find_move(g, "Qxf7#");
  store_table_entry(g->transposition_table, g->board->hash, 0, 0, HASH_TYPE_UPPER, quiet);
  copy_game_history(g);
  wake_all_threads();
  EXPECT_EQ(alphabeta(g, 0, 5 * 8, 500, 501), 15999);
  sleep_all_threads();
  EXPECT_EQ(g->best_move[0], mate);
  EXPECT_EQ(g->mate_killer[0], mate);
  EXPECT_FALSE(is_killer(g, 0, quiet));
}

TEST_F(SmpSplit, WhoMayHelpWhom)
{
  // Two threads: the other one always, even while it owns split points.
  init_threads(2);
  thread[1].active_splits = 3;
  EXPECT_TRUE(thread_can_help(1, 0));
  thread[1].active_splits = 0;

  // More threads: a helper that owns no split point helps anyone; one that
  // waits for its own split point helps only the threads working there.
  init_threads(4);
  EXPECT_TRUE(thread_can_help(2, 1));
  thread[2].active_splits = 1;
  splitpoint[2][0].workers = (1u << 2) | (1u << 1);
  EXPECT_TRUE(thread_can_help(2, 1));
  EXPECT_FALSE(thread_can_help(2, 3));
  EXPECT_FALSE(thread_can_help(2, 0));
  thread[2].active_splits = 0;
  splitpoint[2][0].workers = 0;
}

// The line from the root to a node four plies into the search, in a game
// with history before the root. A thread takes from its split point what
// lies between the root and the node, and the node's context; what lies
// before the root it has from the start of the search.
TEST_F(SmpSplit, ThreadTakesTheLineFromTheRootToTheNode)
{
  init_threads(3);
  game_ptr game = new_game("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  play_moves(game.get(), "e4 e5 Nf3 Nc6");
  game->root_moves_played = static_cast<int>(game->moves_played);
  game->root_board = game->board;
  copy_game_history(game.get());
  // The main thread evaluates with the game's caches, the helpers with
  // their own.
  EXPECT_EQ(thread[0].game->pawn_structure, game->pawn_structure);
  EXPECT_EQ(thread[0].game->rook_psq, game->rook_psq);
  EXPECT_NE(thread[1].game->pawn_structure, game->pawn_structure);
  for (int t = 0; t < 3; t++) {
    EXPECT_EQ(thread[t].game->root_moves_played, 4);
    EXPECT_EQ(std::memcmp(thread[t].game->board_list, game->board_list, 5 * sizeof(board_t)), 0);
    EXPECT_EQ(std::memcmp(thread[t].game->move_list, game->move_list, 4 * sizeof(move_t)), 0);
  }
  play_moves(game.get(), "Bb5 a6 Ba4 Nf6");
  game->moves_searched = 12345;

  gamestate_t *shared = splitpoint[0][0].game;
  copy_game_state_to_splitpoint(game.get(), shared);
  EXPECT_EQ(shared->board_list, game->board_list);
  EXPECT_EQ(shared->board, game->board);
  EXPECT_EQ(shared->moves_searched, 0u);

  gamestate_t *helper = thread[1].game;
  copy_game_state_from_splitpoint(shared, helper);
  EXPECT_EQ(helper->moves_played, 8u);
  EXPECT_EQ(helper->board, helper->board_list + 8);
  EXPECT_EQ(helper->side_to_move, game->side_to_move);
  EXPECT_EQ(helper->transposition_table, game->transposition_table);
  for (size_t n = 4; n <= 8; n++) {
    EXPECT_EQ(helper->board_list[n].hash, game->board_list[n].hash) << n;
    EXPECT_EQ(helper->fifty_counter[n], game->fifty_counter[n]) << n;
  }
  for (size_t n = 4; n < 8; n++) EXPECT_EQ(helper->move_list[n], game->move_list[n]) << n;

  // A helper that splits a node of its own copies onto itself.
  copy_game_state_to_splitpoint(helper, splitpoint[1][0].game);
  board_t before[9];
  std::memcpy(before, helper->board_list, sizeof before);
  copy_game_state_from_splitpoint(splitpoint[1][0].game, helper);
  EXPECT_EQ(std::memcmp(before, helper->board_list, sizeof before), 0);
  EXPECT_EQ(helper->board, helper->board_list + 8);

  // The split points and the main thread only borrowed the tables and the
  // caches; ending the threads must not release the game's.
  kill_threads();
  EXPECT_NE(game->transposition_table, nullptr);
  EXPECT_EQ(game->pawn_structure->number_of_elements, PAWN_CACHE_ENTRIES);
}

// The root's later moves, handed to the threads by the driver's own step:
// each taken exactly once, by the main thread and helpers side by side,
// and none at all once the search is stopped. The step here only notes
// who took which move, and lingers so that every thread gets some.
struct root_log_t {
  std::atomic<int> taken[64];
  std::atomic<unsigned> threads;
  int stop_at;  // sets abort_search on taking this move; -1: never
};

void log_root_move(gamestate_t *thread_game, int index, void *context)
{
  root_log_t &log = *static_cast<root_log_t *>(context);
  log.taken[index]++;
  log.threads |= 1u << thread_game->thread_id;
  if (index == log.stop_at) abort_search = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST_F(SmpSplit, RootMovesAreSharedAndEachTakenOnce)
{
  for (int threads : {1, 2, 4}) {
    init_threads(threads);
    game_ptr game = new_game("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    make_search_root(game.get());
    copy_game_history(game.get());
    wake_all_threads();
    root_log_t log{};
    log.stop_at = -1;
    {
      watchdog_t watchdog(30);
      split_root(game.get(), 1, 20, 8 * PLY, root_split_t{log_root_move, &log});
      EXPECT_FALSE(watchdog.rescued());
    }
    sleep_all_threads();
    EXPECT_EQ(log.taken[0], 0) << threads << " threads";
    for (int n = 1; n < 20; n++) EXPECT_EQ(log.taken[n], 1) << "move " << n << ", " << threads << " threads";
    EXPECT_EQ(log.taken[20], 0);
    if (threads > 1) {
      EXPECT_GT(__builtin_popcount(log.threads), 1) << threads << " threads";
    }
    EXPECT_EQ(thread[0].active_splits, 0);

    // Stopped at the fifth move: the threads take no more than the ones
    // already in their hands.
    wake_all_threads();
    root_log_t stopped{};
    stopped.stop_at = 5;
    split_root(game.get(), 1, 20, 8 * PLY, root_split_t{log_root_move, &stopped});
    sleep_all_threads();
    int taken = 0;
    for (int n = 1; n < 20; n++) taken += stopped.taken[n];
    EXPECT_LE(taken, 5 + std::max(threads - 1, 0)) << threads << " threads";
    EXPECT_EQ(thread[0].active_splits, 0);
    abort_search = false;
  }
}

}  // namespace
