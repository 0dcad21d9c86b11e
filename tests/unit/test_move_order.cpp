// Move ordering: the score each kind of move gets, the tie rules of the
// sort, and the bookkeeping of killers, history and history reductions.
#include <gtest/gtest.h>

#include <vector>

#include "search/history.h"
#include "search/killer.h"
#include "search/move_order.h"
#include "test_search_helpers.h"

using namespace search_test;

namespace {

// Compares the scores the ordering code gives with exact numbers worked out for small positions. A
// test sets up a game, often writes killer, counter or history entries straight into it, and calls
// score_all, which generates the moves and scores them; index_of then finds the slot of a move so
// its score can be read. The tables belong to the game, so entries set for one call still count in
// the next call on the same game. Later tests go the other way and check what the store and update
// functions write into those tables.
int index_of(const movelist_t &ml, move_t move)
{
  for (int n = 0; n < ml.num_moves; n++)
    if (ml.move[n] == move) return n;
  // The failure is recorded but the test goes on, reading the first slot instead of running past
  // the list.
  ADD_FAILURE() << "move not in list";
  return 0;
}

struct scored_t {
  movelist_t ml;
  int best;
  int score(move_t move) const { return ml.score[index_of(ml, move)]; }
};

// A zero for the hash move or for either earlier move means there is none. The list is generated
// anew on each call, so scores from an earlier call cannot leak into the result.
scored_t score_all(gamestate_t *game, int depth, move_t hash_move = 0, move_t prev = 0, move_t my_prev = 0)
{
  scored_t s;
  generate_moves(&s.ml, game->board, game->side_to_move);
  s.best = score_moves(game, &s.ml, depth, hash_move, prev, my_prev);
  return s;
}

const char *const middlegame = "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 4 5";

TEST(MoveOrder, HashMoveComesFirstEvenWhenItLosesMaterial)
{
  game_ptr game = new_game("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1");
  move_t losing = find_move(game.get(), "Qxd5");
  scored_t s = score_all(game.get(), 4, losing);
  EXPECT_EQ(s.score(losing), 16000);
  EXPECT_EQ(s.ml.move[s.best], losing);
  // Without the table's word it is a losing capture.
  s = score_all(game.get(), 4);
  // The queen (975) takes a pawn (100) and is retaken from c6: 100 - 975 = -875. A losing capture
  // gets no 1100 bonus.
  EXPECT_EQ(s.score(losing), -875);
}

TEST(MoveOrder, CapturesAndPromotionsByExchangeValue)
{
  game_ptr game = new_game("1n2k3/P7/8/3p4/4P3/8/8/4K3 w - - 0 1");
  scored_t s = score_all(game.get(), 4);
  // Nothing defends d5, so the whole pawn is won, and the bonus for a capture that does not lose
  // is added.
  EXPECT_EQ(s.score(find_move(game.get(), "exd5")), 100 + 1100);
  // The promotions capture nothing and stand on a square the knight does
  // not reach: worth their piece and the promotion bonus.
  EXPECT_EQ(s.score(find_move(game.get(), "a8=Q")), 2125);
  EXPECT_EQ(s.score(find_move(game.get(), "a8=R")), 1500);
  EXPECT_EQ(s.score(find_move(game.get(), "a8=B")), 1475);
  EXPECT_EQ(s.score(find_move(game.get(), "a8=N")), 1475);
  // The same promotion base as a8=Q, 1150 + 975 = 2125, plus the knight taken, less 50. The knight
  // and bishop promotions above follow it too: 1150 + 325 = 1475.
  EXPECT_EQ(s.score(find_move(game.get(), "axb8=Q")), 1150 + 975 + 325 - 50);
}

TEST(MoveOrder, EvenCaptureTiesWithTheFirstKillerAndTheEarlierMoveWins)
{
  game_ptr game = new_game("4k3/8/2p5/3b4/8/4N3/8/4K2R w - - 0 1");
  gamestate_t *g = game.get();
  move_t capture = find_move(g, "Nxd5");
  move_t quiet = find_move(g, "Rh7");
  g->killer[0][3] = quiet;
  scored_t s = score_all(g, 3);
  // Knight for bishop after cxd5 is 325 - 325 = 0, which leaves the bare 1100, the same as the
  // first killer.
  EXPECT_EQ(s.score(capture), 1100);
  EXPECT_EQ(s.score(quiet), 1100);
  // On a tie the scorer keeps the lower index, whichever of the two moves was generated first.
  EXPECT_EQ(s.best, std::min(index_of(s.ml, capture), index_of(s.ml, quiet)));
}

TEST(MoveOrder, SpecialQuietMovesByTheirRole)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  const int depth = 5;
  // Ten different moves with one role each, so every score below can be traced to a single table
  // or rule.
  move_t castle = find_move(g, "O-O");
  move_t mate_killer = find_move(g, "Ng5");
  move_t old_mate_killer = find_move(g, "Nh4");
  move_t killer0 = find_move(g, "d3");
  move_t killer1 = find_move(g, "a3");
  move_t killer2 = find_move(g, "b3");
  move_t counter = find_move(g, "h3");
  move_t combo = find_move(g, "g3");
  move_t old_killer0 = find_move(g, "Rg1");
  move_t old_killer1 = find_move(g, "Rf1");
  // The opponent's last move and the side's own before it.
  const move_t prev = encode_normal_move(KNIGHT | BLACK, B8, C6);
  const move_t my_prev = encode_normal_move(KNIGHT | WHITE, B1, C3);

  g->mate_killer[depth] = mate_killer;
  // Entries two plies back are looked up at depth - 2, here 3, and score a little less than those
  // of the current depth.
  g->mate_killer[depth - 2] = old_mate_killer;
  g->killer[0][depth] = killer0;
  g->killer[1][depth] = killer1;
  g->killer[2][depth] = killer2;
  // Counter and combo moves are found by the from and to squares of an earlier move; the last
  // index is the side now to move, 0 for White.
  g->counter[B8][C6][0] = counter;
  g->combo[B1][C3][0] = combo;
  g->killer[0][depth - 2] = old_killer0;
  g->killer[1][depth - 2] = old_killer1;

  scored_t s = score_all(g, depth, 0, prev, my_prev);
  EXPECT_EQ(s.score(mate_killer), 15900);
  EXPECT_EQ(s.score(old_mate_killer), 15800);
  EXPECT_EQ(s.score(killer0), 1100);
  EXPECT_EQ(s.score(killer1), 1090);
  EXPECT_EQ(s.score(killer2), 1090);
  // The combo move ties with the older first killer at 1080, above the counter move at 1000.
  EXPECT_EQ(s.score(combo), 1080);
  EXPECT_EQ(s.score(counter), 1000);
  EXPECT_EQ(s.score(old_killer0), 1080);
  EXPECT_EQ(s.score(old_killer1), 1070);
  EXPECT_EQ(s.score(castle), 500);
  EXPECT_EQ(s.ml.move[s.best], mate_killer);

  // Two plies back means nothing on the first plies.
  s = score_all(g, 2, 0, prev, my_prev);
  // The entry stored at depth 3 plays no part in a search at depth 2, so Nh4 drops to an ordinary
  // quiet score.
  EXPECT_LT(s.score(old_mate_killer), 1000);
}

TEST(MoveOrder, QuietMovesByHistoryOrByRank)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  move_t a3 = find_move(g, "a3"), kf1 = find_move(g, "Kf1"), qe2 = find_move(g, "Qe2");
  // Without history: advancing moves of men far from home first.
  scored_t s = score_all(g, 4);
  // The score is (16 * from rank + to rank) / 4 with ranks counted from 0. For a2-a3 that is 18 /
  // 4 = 4 in integers; Kf1 stays on rank 0 and gets 0.
  EXPECT_EQ(s.score(a3), (16 * 1 + 2) / 4);
  EXPECT_EQ(s.score(kf1), 0);

  history_entry(g, qe2) = 300;
  g->max_history[0] = 600;
  s = score_all(g, 4);
  // History is scaled by the side's maximum and raised by 100: 300 * 500 / 600 + 100 = 350, well
  // above the scores by rank.
  EXPECT_EQ(s.score(qe2), 300 * 500 / 600 + 100);
  // A null killer with a history is scored by its history alone...
  g->null_killer[4] = qe2;
  s = score_all(g, 4);
  EXPECT_EQ(s.score(qe2), 350);
  // ...and without one keeps its null-killer bonus.
  history_entry(g, qe2) = 0;
  s = score_all(g, 4);
  EXPECT_EQ(s.score(qe2), 200);
}

TEST(MoveOrder, InCheckQuietMovesIgnoreTheHistory)
{
  game_ptr game = new_game("4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1");
  gamestate_t *g = game.get();
  ASSERT_TRUE(g->board->in_check);
  move_t kf1 = find_move(g, "Kf1");
  history_entry(g, kf1) = 500;
  g->max_history[0] = 500;
  scored_t s = score_all(g, 4);
  // With its history counted the move would get 500 * 500 / 500 + 100 = 600.
  EXPECT_EQ(s.score(kf1), 0);
  g->null_killer[4] = kf1;
  s = score_all(g, 4);
  // In check the null-killer bonus holds even though the move has a history, unlike in the test
  // above.
  EXPECT_EQ(s.score(kf1), 200);
}

TEST(MoveOrder, BlackRanksCountFromBlacksSide)
{
  game_ptr game = new_game("4k3/8/p7/8/8/8/8/4K3 b - - 0 1");
  scored_t s = score_all(game.get(), 4);
  // a6-a5: from Black's third rank (2) to its fourth (3).
  EXPECT_EQ(s.score(find_move(game.get(), "a5")), (16 * 2 + 3) / 4);
}

TEST(MoveOrder, EmptyListGivesIndexZero)
{
  game_ptr game = new_game(middlegame);
  movelist_t ml;
  // Only the count is set, so both scorers must return before they read a move.
  ml.num_moves = 0;
  EXPECT_EQ(score_moves(game.get(), &ml, 3, 0, 0, 0), 0);
  EXPECT_EQ(score_moves_qs(game.get(), &ml, 3), 0);
}

TEST(SortMoves, DescendingWithLaterEqualsFirst)
{
  // sort_moves rearranges the indices in perm and leaves the scores where they are. Equal scores
  // come out with the higher index first: the two 9s as 3, 1. That is the reverse of the tie rule
  // of score_moves.
  int perm[4] = {0, 1, 2, 3};
  const int score[4] = {5, 9, 5, 9};
  sort_moves(perm, 4, score);
  EXPECT_EQ(std::vector<int>(perm, perm + 4), (std::vector<int>{3, 1, 2, 0}));

  int one[1] = {0};
  sort_moves(one, 1, score);
  EXPECT_EQ(one[0], 0);

  int perm6[6] = {0, 1, 2, 3, 4, 5};
  const int score6[6] = {-3, 7, 0, 7, 100, -3};
  sort_moves(perm6, 6, score6);
  EXPECT_EQ(std::vector<int>(perm6, perm6 + 6), (std::vector<int>{4, 3, 1, 2, 5, 0}));
}

TEST(SortMoves, NextMoveFollowsThePermutation)
{
  movelist_t ml;
  ml.num_moves = 3;
  ml.move[0] = 10, ml.move[1] = 20, ml.move[2] = 30;
  ml.score[0] = 1, ml.score[1] = 3, ml.score[2] = 2;
  // The permutation has to start as 0, 1, 2, because the sort only reorders what it finds there.
  for (int n = 0; n < 3; n++) ml.perm[n] = n;
  ml.cur_move = 0;
  sort_moves(ml.perm, 3, ml.score);
  EXPECT_EQ(get_next_move(&ml), 20u);
  // get_next_move advances cur_move, and get_move_score then speaks of the move just handed out,
  // so it needs a get_next_move before it.
  EXPECT_EQ(get_move_score(&ml), 3);
  EXPECT_EQ(get_next_move(&ml), 30u);
  EXPECT_EQ(get_next_move(&ml), 10u);
  EXPECT_EQ(get_move_score(&ml), 1);
  EXPECT_EQ(ml.cur_move, 3);
}

TEST(QuiescenceOrder, CapturesByExchangeAndPromotionsByGain)
{
  game_ptr game = new_game("1n2k3/P7/2p5/3p4/4Q3/8/8/4K3 w - - 0 1");
  movelist_t ml;
  generate_quiescence_moves(&ml, game->board, game->side_to_move);
  int best = score_moves_qs(game.get(), &ml, 0);
  EXPECT_EQ(ml.score[index_of(ml, find_move(game.get(), "Qxd5"))], -875);
  // A promotion counts the queen gained less the pawn given up, 975 - 100, without the large
  // bonuses of the main search; the capture on b8 adds the knight for 1200.
  EXPECT_EQ(ml.score[index_of(ml, find_move(game.get(), "a8=Q"))], 875);
  EXPECT_EQ(ml.score[index_of(ml, find_move(game.get(), "axb8=Q"))], 975 - 100 + 325);
  EXPECT_EQ(ml.move[best], find_move(game.get(), "axb8=Q"));
}

TEST(QuiescenceOrder, LeastBadCaptureOrAQuietEvasionWins)
{
  game_ptr game = new_game("4k3/8/2p1p3/3p1p2/4Q3/8/8/4K3 w - - 0 1");
  gamestate_t *g = game.get();
  move_t qxd5 = find_move(g, "Qxd5"), qxf5 = find_move(g, "Qxf5");
  movelist_t ml;
  ml.num_moves = 2;
  ml.move[0] = qxd5;
  ml.move[1] = qxf5;
  // Both lose the queen for a pawn; the first of equals is kept.
  EXPECT_EQ(score_moves_qs(g, &ml, 0), 0);
  ml.move[2] = find_move(g, "Qa4");
  ml.num_moves = 3;
  // The list is filled by hand to mix in a quiet move; it loses nothing by exchange and so beats
  // both captures.
  EXPECT_EQ(score_moves_qs(g, &ml, 0), 2);
}

TEST(Killers, NewestFirstWithoutDuplicates)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  move_t a = find_move(g, "a3"), b = find_move(g, "b3"), c = find_move(g, "h3");
  store_killer(g, a, 7);
  store_killer(g, b, 7);
  store_killer(g, c, 7);
  // The first index is the slot, the second the depth. Each new killer pushes the older ones down
  // one slot.
  EXPECT_EQ(g->killer[0][7], c);
  EXPECT_EQ(g->killer[1][7], b);
  EXPECT_EQ(g->killer[2][7], a);
  // Storing the newest again changes nothing.
  store_killer(g, c, 7);
  EXPECT_EQ(g->killer[0][7], c);
  EXPECT_EQ(g->killer[1][7], b);
  EXPECT_EQ(g->killer[2][7], a);
  // The second killer moves up without pushing the third out.
  store_killer(g, b, 7);
  EXPECT_EQ(g->killer[0][7], b);
  EXPECT_EQ(g->killer[1][7], c);
  EXPECT_EQ(g->killer[2][7], a);
  EXPECT_TRUE(is_killer(g, 7, b));
  EXPECT_TRUE(is_killer(g, 7, c));
  // Only the first two slots count for is_killer; the third still holds this move.
  EXPECT_FALSE(is_killer(g, 7, a));
  EXPECT_FALSE(is_killer(g, 6, b));
}

TEST(Killers, CapturesPromotionsAndCheckEvasionsAreNotKillers)
{
  game_ptr game = new_game("1n2k3/P7/8/3p4/4P3/8/8/4K3 w - - 0 1");
  gamestate_t *g = game.get();
  store_killer(g, find_move(g, "exd5"), 3);
  store_killer(g, find_move(g, "a8=Q"), 3);
  // An entry of 0 means that neither move was stored.
  EXPECT_EQ(g->killer[0][3], 0u);

  game_ptr check = new_game("4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1");
  // The move is quiet, but White is in check, and that alone keeps it out.
  store_killer(check.get(), find_move(check.get(), "Kf1"), 3);
  EXPECT_EQ(check->killer[0][3], 0u);
}

TEST(Killers, MateAndNullKillers)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  move_t quiet = find_move(g, "d3"), capture = find_move(g, "Nxe5");
  store_mate_killer(g, quiet, 4, 14999);
  // 15000 is the lowest score taken as mate. A mate killer may be a capture, unlike an ordinary
  // one.
  EXPECT_EQ(g->mate_killer[4], 0u);
  store_mate_killer(g, capture, 4, 15000);
  EXPECT_EQ(g->mate_killer[4], capture);

  store_null_killer(g, 5, quiet);
  EXPECT_EQ(g->null_killer[5], quiet);
  store_null_killer(g, 5, capture);
  // A capture leaves the previous null killer in place, while 0 clears it.
  EXPECT_EQ(g->null_killer[5], quiet);
  store_null_killer(g, 5, 0);
  EXPECT_EQ(g->null_killer[5], 0u);
}

TEST(Killers, CounterAndComboMovesNeedTheirEarlierMove)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  move_t reply = find_move(g, "d3");
  const move_t prev = encode_normal_move(PAWN | BLACK, D7, D6);
  store_counter_move(g, 0, reply);
  store_combo_move(g, 0, reply);
  // A missing earlier move must not be used as an index, which would write into slot [0][0].
  EXPECT_EQ(g->counter[0][0][0], 0u);
  EXPECT_EQ(g->combo[0][0][0], 0u);
  store_counter_move(g, prev, reply);
  EXPECT_EQ(g->counter[D7][D6][0], reply);
}

TEST(History, CutoffsCountForQuietMovesOnly)
{
  game_ptr game = new_game("1n2k3/P7/8/3p4/4P3/8/8/4K1N1 w - - 0 1");
  gamestate_t *g = game.get();
  move_t quiet = find_move(g, "Nf3");
  update_history(g, find_move(g, "exd5"), 100);
  update_history(g, find_move(g, "a8=Q"), 100);
  EXPECT_EQ(g->max_history[0], 0);
  update_history(g, quiet, 64);
  update_history(g, quiet, 36);
  // The two cutoffs add up, 64 + 36, and the maximum of the moving side follows the entry, so
  // score and scale are equal.
  EXPECT_EQ(get_move_history_score(g, quiet), 100);
  EXPECT_EQ(get_move_history_scale(g, quiet), 100);
}

TEST(History, PassingTheLimitHalvesBothSides)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  move_t quiet = find_move(g, "d3");
  g->history[1][KNIGHT][F6] = -301;
  g->history[0][PAWN][A3] = 41;
  g->max_history[1] = 301;
  history_entry(g, quiet) = 16000;
  g->max_history[0] = 16000;
  update_history(g, quiet, 385);  // 16385: one past the limit
  EXPECT_EQ(get_move_history_score(g, quiet), 8192);
  EXPECT_EQ(g->max_history[0], 8192);
  // Halving rounds towards zero: -301 becomes -150 and 41 becomes 20.
  EXPECT_EQ(g->history[1][KNIGHT][F6], -150);
  EXPECT_EQ(g->history[0][PAWN][A3], 20);
  // Passing the limit halves the entries of both sides but only the maximum of the side that
  // moved; scale_history below halves both maxima.
  EXPECT_EQ(g->max_history[1], 301);

  scale_history(g);
  EXPECT_EQ(get_move_history_score(g, quiet), 4096);
  EXPECT_EQ(g->history[1][KNIGHT][F6], -75);
  EXPECT_EQ(g->max_history[0], 4096);
  EXPECT_EQ(g->max_history[1], 150);

  clear_history(g);
  EXPECT_EQ(get_move_history_score(g, quiet), 0);
  EXPECT_EQ(g->max_history[0], 0);
  // The neutral value of a reduction score is 100, not 0.
  EXPECT_EQ(get_history_reduction_score(g, quiet), 100);
}

TEST(HistoryReduction, FailingMovesEarnOneReduction)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  move_t quiet = find_move(g, "d3");
  const move_t prev = encode_normal_move(PAWN | BLACK, D7, D6);
  // Without both earlier moves nothing is learnt.
  update_history_reduction_table(g, quiet, prev, 0, 0, 10);
  EXPECT_EQ(get_history_reduction_score(g, quiet), 100);
  update_history_reduction_table(g, quiet, prev, prev, 50, 10);
  // A result of 50 against an alpha of 10 raises the score by 5; each of the 56 failures below
  // lowers it by 1, which gives 105 - 56 = 49.
  EXPECT_EQ(get_history_reduction_score(g, quiet), 105);
  for (int n = 0; n < 56; n++) update_history_reduction_table(g, quiet, prev, prev, 0, 10);
  EXPECT_EQ(get_history_reduction_score(g, quiet), 49);

  // reduce_from_history is asked after the move has been made, so it is played first and taken
  // back at the end.
  playmove(g, quiet);
  // A position well above alpha is not one to reduce in.
  EXPECT_FALSE(reduce_from_history(g, quiet, prev, prev, 35, 10));
  // The result may exceed alpha by at most 24: 34 - 10 passes, while 35 - 10 is refused.
  EXPECT_TRUE(reduce_from_history(g, quiet, prev, prev, 34, 10));
  EXPECT_EQ(get_history_reduction_score(g, quiet), 50);
  // Granting the reduction raised the score from 49 to 50, which is no longer low enough for
  // another.
  EXPECT_FALSE(reduce_from_history(g, quiet, prev, prev, 34, 10));
  takeback_no_check(g);
}

TEST(HistoryReduction, NeverForCapturesChecksOrEvasions)
{
  game_ptr game = new_game("4k3/8/8/3p4/4P3/8/8/R3K3 w - - 0 1");
  gamestate_t *g = game.get();
  for (const char *text : {"exd5", "Ra8"}) {
    move_t move = find_move(g, text);
    history_reduction_entry(g, move) = 0;
    playmove(g, move);
    // The entry of 0, the nonzero earlier moves and a result far below alpha all favour a
    // reduction, so only the capture or the check given by Ra8 can prevent it.
    EXPECT_FALSE(reduce_from_history(g, move, 1, 1, -100, 0)) << text;
    takeback_no_check(g);
  }
  game_ptr check = new_game("4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1");
  move_t evasion = find_move(check.get(), "Kf1");
  history_reduction_entry(check.get(), evasion) = 0;
  playmove(check.get(), evasion);
  // After Kf1 neither king is in check, so the refusal has to come from the position before the
  // move.
  EXPECT_FALSE(reduce_from_history(check.get(), evasion, 1, 1, -100, 0));
  takeback_no_check(check.get());
}

}  // namespace
