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

// Searches the list from the front. A missing move marks the test as failed but still returns an
// index, so the calling expression can finish.
int index_of(const movelist_t &ml, move_t move)
{
  for (int n = 0; n < ml.num_moves; n++)
    if (ml.move[n] == move) return n;
  ADD_FAILURE() << "move not in list";
  return 0;
}

// A scored list together with the index score_moves picked as best. Scores are looked up by move,
// so the tests do not depend on the order of generation.
struct scored_t {
  movelist_t ml;
  int best;
  int score(move_t move) const { return ml.score[index_of(ml, move)]; }
};

// Generates and scores a new list at each call, so a test can change a table and score again to
// see the effect. Zero for the hash move or an earlier move stands for none.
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
  // The pawn on c6 recaptures, so the queen (975) goes for a pawn (100): 100 - 975 = -875, the
  // score expected once the move is no longer passed as the hash move.
  move_t losing = find_move(game.get(), "Qxd5");
  scored_t s = score_all(game.get(), 4, losing);
  EXPECT_EQ(s.score(losing), 16000);
  EXPECT_EQ(s.ml.move[s.best], losing);
  // Without the table's word it is a losing capture.
  s = score_all(game.get(), 4);
  EXPECT_EQ(s.score(losing), -875);
}

TEST(MoveOrder, CapturesAndPromotionsByExchangeValue)
{
  game_ptr game = new_game("1n2k3/P7/8/3p4/4P3/8/8/4K3 w - - 0 1");
  scored_t s = score_all(game.get(), 4);
  // Nothing defends d5, so the exchange wins a pawn, 100, on top of the 1100 that an even capture
  // gets.
  EXPECT_EQ(s.score(find_move(game.get(), "exd5")), 100 + 1100);
  // The promotions capture nothing and stand on a square the knight does
  // not reach: worth their piece and the promotion bonus.
  EXPECT_EQ(s.score(find_move(game.get(), "a8=Q")), 2125);
  EXPECT_EQ(s.score(find_move(game.get(), "a8=R")), 1500);
  EXPECT_EQ(s.score(find_move(game.get(), "a8=B")), 1475);
  EXPECT_EQ(s.score(find_move(game.get(), "a8=N")), 1475);
  // Taking the knight while promoting gives 2400, ahead of the plain promotion's 2125.
  EXPECT_EQ(s.score(find_move(game.get(), "axb8=Q")), 1150 + 975 + 325 - 50);
}

TEST(MoveOrder, CapturesOfEqualExchangeValueByTheirHistory)
{
  game_ptr game = new_game("4k3/8/8/3p4/4P3/8/1q6/4K3 w - - 0 1");
  gamestate_t *g = game.get();
  const move_t exd5 = find_move(g, "exd5"), kf1 = find_move(g, "Kf1");
  // A history of 1280 is worth 10 points, a scale of 128 to one. That is enough to separate
  // captures of equal exchange value without outweighing a pawn.
  update_capture_history(g, exd5, 1280);
  EXPECT_EQ(score_all(g, 4).score(exd5), 100 + 1100 + 10);
  update_capture_history(g, exd5, -HISTORY_MAX);
  // Even after the largest penalty, a capture that wins a pawn must stay ahead of a quiet move
  // without history.
  EXPECT_GT(score_all(g, 4).score(exd5), score_all(g, 4).score(kf1));
}

TEST(MoveOrder, EvenCaptureTiesWithTheFirstKillerAndTheEarlierMoveWins)
{
  // The knight takes a bishop of equal value and is retaken by the c6 pawn, so the exchange comes
  // to 0 and the capture gets the bare 1100, the same as the first killer.
  game_ptr game = new_game("4k3/8/2p5/3b4/8/4N3/8/4K2R w - - 0 1");
  gamestate_t *g = game.get();
  move_t capture = find_move(g, "Nxd5");
  move_t quiet = find_move(g, "Rh7");
  g->killer[0][3] = quiet;
  scored_t s = score_all(g, 3);
  EXPECT_EQ(s.score(capture), 1100);
  EXPECT_EQ(s.score(quiet), 1100);
  // The order of generation decides the tie, so the test works out which of the two moves comes
  // first instead of assuming it.
  EXPECT_EQ(s.best, std::min(index_of(s.ml, capture), index_of(s.ml, quiet)));
}

TEST(MoveOrder, SpecialQuietMovesByTheirRole)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  // At depth 5 the scorer also looks two plies back, at the entries for depth 3, so both sets are
  // filled below.
  const int depth = 5;
  move_t castle = find_move(g, "O-O");
  // Each role gets a different move, so that each score can be traced to one table.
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
  g->mate_killer[depth - 2] = old_mate_killer;
  g->killer[0][depth] = killer0;
  g->killer[1][depth] = killer1;
  g->killer[2][depth] = killer2;
  // The counter table is indexed by the from and to squares of the opponent's last move, the combo
  // table by those of the side's own move before it.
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
  EXPECT_EQ(s.score(combo), 1080);
  EXPECT_EQ(s.score(counter), 1000);
  EXPECT_EQ(s.score(old_killer0), 1080);
  EXPECT_EQ(s.score(old_killer1), 1070);
  // Castling fills none of the roles here and gets 500, the same as a quiet move without history.
  EXPECT_EQ(s.score(castle), 500);
  EXPECT_EQ(s.ml.move[s.best], mate_killer);

  // Two plies back means nothing on the first plies.
  s = score_all(g, 2, 0, prev, my_prev);
  EXPECT_LT(s.score(old_mate_killer), 1000);
}

TEST(MoveOrder, QuietMovesByTheirHistories)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  move_t a3 = find_move(g, "a3"), kf1 = find_move(g, "Kf1"), qe2 = find_move(g, "Qe2");
  const move_t prev = encode_normal_move(PAWN | BLACK, D7, D6), my_prev = encode_normal_move(KNIGHT, G1, F3);
  // Without history every quiet move is alike.
  scored_t s = score_all(g, 4);
  EXPECT_EQ(s.score(a3), 500);
  EXPECT_EQ(s.score(kf1), 500);

  // Main history uses the scale of 128 to one as well: 1280 adds 10 to the base of 500.
  history_entry(g, qe2) = 1280;
  EXPECT_EQ(score_all(g, 4).score(qe2), 510);
  // The continuation tables count only behind their earlier move.
  *continuation_entry(g, prev, qe2) = 2560;
  *continuation_entry(g, my_prev, qe2) = 1280;
  // No earlier moves are passed, so the two continuation entries just set stay out of the score.
  EXPECT_EQ(score_all(g, 4).score(qe2), 510);
  // The reply to prev adds 2560 / 128 = 20 to the 510; passing my_prev as well adds another 10.
  EXPECT_EQ(score_all(g, 4, 0, prev).score(qe2), 530);
  EXPECT_EQ(score_all(g, 4, 0, prev, my_prev).score(qe2), 540);
  // A null killer keeps its bonus on top; the counter moves stay ahead.
  g->null_killer[4] = qe2;
  // The null killer bonus is 200, added to the 540 from the histories.
  EXPECT_EQ(score_all(g, 4, 0, prev, my_prev).score(qe2), 740);
  history_entry(g, qe2) = HISTORY_MAX;
  *continuation_entry(g, prev, qe2) = HISTORY_MAX;
  *continuation_entry(g, my_prev, qe2) = HISTORY_MAX;
  // With all three histories at their bound the move gains 290 from them: 500 + 290 + 200 = 990,
  // just under the 1000 of a counter move.
  EXPECT_EQ(score_all(g, 4, 0, prev, my_prev).score(qe2), 990);
  // A move that keeps failing still comes before every losing capture.
  history_entry(g, a3) = -HISTORY_MAX;
  *continuation_entry(g, prev, a3) = -HISTORY_MAX;
  *continuation_entry(g, my_prev, a3) = -HISTORY_MAX;
  // Losing captures score below zero, so a positive score is what keeps the worst quiet move ahead
  // of them.
  EXPECT_GT(score_all(g, 4, 0, prev, my_prev).score(a3), 0);
}

TEST(MoveOrder, InCheckQuietMovesIgnoreTheHistory)
{
  game_ptr game = new_game("4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1");
  gamestate_t *g = game.get();
  ASSERT_TRUE(g->board->in_check);
  move_t kf1 = find_move(g, "Kf1");
  // Out of check this history would be worth about 3 points; the expected 0 shows that it is left
  // out for evasions.
  history_entry(g, kf1) = 500;
  scored_t s = score_all(g, 4);
  EXPECT_EQ(s.score(kf1), 0);
  g->null_killer[4] = kf1;
  s = score_all(g, 4);
  // The null killer bonus still applies in check, now on a base of 0 for a king move along its own
  // first rank.
  EXPECT_EQ(s.score(kf1), 200);
}

TEST(MoveOrder, BlackRanksCountFromBlacksSide)
{
  // In check, quiet evasions are ordered by their ranks.
  game_ptr game = new_game("4k3/8/r7/8/8/8/8/4RK2 b - - 0 1");
  ASSERT_TRUE(game->board->in_check);
  scored_t s = score_all(game.get(), 4);
  // Ra6-e6: on Black's third rank (2).
  EXPECT_EQ(s.score(find_move(game.get(), "Re6")), (16 * 2 + 2) / 4);
}

TEST(MoveOrder, EmptyListGivesIndexZero)
{
  game_ptr game = new_game(middlegame);
  movelist_t ml;
  // The rest of the list is left unset, so neither scorer may read an entry. The returned 0 is
  // then not a valid move index, and a caller has to look at num_moves first.
  ml.num_moves = 0;
  EXPECT_EQ(score_moves(game.get(), &ml, 3, 0, 0, 0), 0);
  EXPECT_EQ(score_moves_qs(game.get(), &ml, 3), 0);
}

TEST(SortMoves, DescendingWithLaterEqualsFirst)
{
  int perm[4] = {0, 1, 2, 3};
  const int score[4] = {5, 9, 5, 9};
  // Only the indices in perm are reordered; the scores stay in place. The two nines, at 1 and 3,
  // come out as 3, 1, and the two fives as 2, 0. This is the reverse of the tie rule for the best
  // move returned by score_moves.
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
  // The permutation has to hold each index once before sorting, since sort_moves rearranges what
  // is there and does not fill it.
  for (int n = 0; n < 3; n++) ml.perm[n] = n;
  ml.cur_move = 0;
  sort_moves(ml.perm, 3, ml.score);
  EXPECT_EQ(get_next_move(&ml), 20u);
  // get_next_move has already advanced cur_move, and the score asked for is that of the move just
  // handed out: 3 for move 20.
  EXPECT_EQ(get_move_score(&ml), 3);
  EXPECT_EQ(get_next_move(&ml), 30u);
  EXPECT_EQ(get_next_move(&ml), 10u);
  EXPECT_EQ(get_move_score(&ml), 1);
  // After the last move cur_move equals num_moves.
  EXPECT_EQ(ml.cur_move, 3);
}

TEST(QuiescenceOrder, CapturesByExchangeAndPromotionsByGain)
{
  game_ptr game = new_game("1n2k3/P7/2p5/3p4/4Q3/8/8/4K3 w - - 0 1");
  movelist_t ml;
  generate_quiescence_moves(&ml, game->board, game->side_to_move);
  int best = score_moves_qs(game.get(), &ml, 0);
  EXPECT_EQ(ml.score[index_of(ml, find_move(game.get(), "Qxd5"))], -875);
  // Here a promotion counts its plain gain, the queen less the pawn it replaces: 975 - 100 = 875.
  // There is no bonus as in the main ordering, and taking the knight adds 325.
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
  // The list is built by hand so that the order of the two equal captures is known.
  ml.num_moves = 2;
  ml.move[0] = qxd5;
  ml.move[1] = qxf5;
  // Both lose the queen for a pawn; the first of equals is kept.
  EXPECT_EQ(score_moves_qs(g, &ml, 0), 0);
  ml.move[2] = find_move(g, "Qa4");
  ml.num_moves = 3;
  // A quiet move outranks captures that lose material, even from the last place in the list.
  EXPECT_EQ(score_moves_qs(g, &ml, 0), 2);
}

TEST(Killers, NewestFirstWithoutDuplicates)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  move_t a = find_move(g, "a3"), b = find_move(g, "b3"), c = find_move(g, "h3");
  // Each store moves the older killers down one slot, so after three stores the first move is in
  // the last slot.
  store_killer(g, a, 7);
  store_killer(g, b, 7);
  store_killer(g, c, 7);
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
  // b was already in the second slot, so it trades places with c and a keeps the third.
  EXPECT_EQ(g->killer[0][7], b);
  EXPECT_EQ(g->killer[1][7], c);
  EXPECT_EQ(g->killer[2][7], a);
  EXPECT_TRUE(is_killer(g, 7, b));
  EXPECT_TRUE(is_killer(g, 7, c));
  // a is still in the third slot, but is_killer reports only the first two.
  EXPECT_FALSE(is_killer(g, 7, a));
  // Killers belong to one depth; those stored at 7 do not count at 6.
  EXPECT_FALSE(is_killer(g, 6, b));
}

TEST(Killers, CapturesPromotionsAndCheckEvasionsAreNotKillers)
{
  game_ptr game = new_game("1n2k3/P7/8/3p4/4P3/8/8/4K3 w - - 0 1");
  gamestate_t *g = game.get();
  store_killer(g, find_move(g, "exd5"), 3);
  store_killer(g, find_move(g, "a8=Q"), 3);
  EXPECT_EQ(g->killer[0][3], 0u);

  game_ptr check = new_game("4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1");
  // The move is stored while the position before it is still on the board, which is how it can be
  // recognised as an evasion.
  store_killer(check.get(), find_move(check.get(), "Kf1"), 3);
  EXPECT_EQ(check->killer[0][3], 0u);
}

TEST(Killers, MateAndNullKillers)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  move_t quiet = find_move(g, "d3"), capture = find_move(g, "Nxe5");
  // The score decides: 14999 is one short of what is taken as a mate, and 15000 is accepted.
  // Unlike ordinary killers, a mate killer may be a capture.
  store_mate_killer(g, quiet, 4, 14999);
  EXPECT_EQ(g->mate_killer[4], 0u);
  store_mate_killer(g, capture, 4, 15000);
  EXPECT_EQ(g->mate_killer[4], capture);

  store_null_killer(g, 5, quiet);
  EXPECT_EQ(g->null_killer[5], quiet);
  // A capture is ignored and leaves the previous null killer in place, whereas 0 clears it.
  store_null_killer(g, 5, capture);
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
  // With no earlier move there are no squares to index by, and the entry at [0][0] must not be
  // written in their place.
  store_counter_move(g, 0, reply);
  store_combo_move(g, 0, reply);
  EXPECT_EQ(g->counter[0][0][0], 0u);
  EXPECT_EQ(g->combo[0][0][0], 0u);
  store_counter_move(g, prev, reply);
  EXPECT_EQ(g->counter[D7][D6][0], reply);
}

TEST(History, TheCutGainsAndTheMovesTriedBeforeItLose)
{
  game_ptr game = new_game("1n2k3/P7/8/3p4/4P3/8/8/4K1N1 w - - 0 1");
  gamestate_t *g = game.get();
  const move_t nf3 = find_move(g, "Nf3"), ne2 = find_move(g, "Ne2"), exd5 = find_move(g, "exd5");
  const move_t queen = find_move(g, "a8=Q"), prev = encode_normal_move(PAWN | BLACK, D7, D5);
  const int bonus = history_bonus(4 * PLY);
  ASSERT_GT(bonus, 0);
  // A quiet move cut: it gains in all three tables behind their moves, the
  // quiet move and the capture tried before it lose.
  const move_t quiets[] = {ne2, nf3}, captures[] = {exd5};
  update_histories_after_cutoff(g, nf3, 4 * PLY, prev, 0, quiets, 2, captures, 1);
  EXPECT_EQ(get_move_history_score(g, nf3), bonus);
  EXPECT_EQ(*continuation_entry(g, prev, nf3), bonus);
  EXPECT_EQ(get_move_history_score(g, ne2), -bonus);
  // The main table and the continuation behind prev each hold -bonus; my_prev is 0, so the third
  // table adds nothing.
  EXPECT_EQ(quiet_history_score(g, ne2, prev, 0), -2 * bonus);
  EXPECT_EQ(get_capture_history_score(g, exd5), -bonus);
  // A capture or a promotion cut: the capture table learns, the quiet
  // tables do not.
  update_histories_after_cutoff(g, queen, 4 * PLY, prev, 0, quiets, 2, captures, 1);
  EXPECT_EQ(get_capture_history_score(g, queen), bonus);
  // Nf3 was in the list of quiets tried this time too, yet it is not penalised, because the cut
  // came from a promotion.
  EXPECT_EQ(get_move_history_score(g, nf3), bonus);
  // This is the second penalty for exd5, which was tried before both cuts.
  EXPECT_LT(get_capture_history_score(g, exd5), -bonus);
}

TEST(History, EntriesApproachTheirBoundWithoutPassingIt)
{
  game_ptr game = new_game(middlegame);
  gamestate_t *g = game.get();
  const move_t quiet = find_move(g, "d3");
  const int bonus = history_bonus(20 * PLY);
  update_quiet_history(g, quiet, 0, 0, bonus);
  EXPECT_EQ(get_move_history_score(g, quiet), bonus);
  // The second step is smaller by the share of the bound already reached.
  update_quiet_history(g, quiet, 0, 0, bonus);
  // Each step shrinks by the share of the bound already reached. With a bound of 1000 and a bonus
  // of 100, the entry goes to 100 and then to 100 + 100 - 10 = 190.
  EXPECT_EQ(get_move_history_score(g, quiet), 2 * bonus - bonus * bonus / HISTORY_MAX);
  int last = get_move_history_score(g, quiet);
  for (int n = 0; n < 200; n++) update_quiet_history(g, quiet, 0, 0, bonus);
  EXPECT_LE(get_move_history_score(g, quiet), HISTORY_MAX);
  EXPECT_GT(get_move_history_score(g, quiet), HISTORY_MAX * 9 / 10);
  EXPECT_GT(get_move_history_score(g, quiet), last);
  // More steps are needed this way because the entry starts close to the upper bound and has to
  // cross the whole range.
  for (int n = 0; n < 400; n++) update_quiet_history(g, quiet, 0, 0, -bonus);
  EXPECT_GE(get_move_history_score(g, quiet), -HISTORY_MAX);
  EXPECT_LT(get_move_history_score(g, quiet), -HISTORY_MAX * 9 / 10);
  // Deeper cut-offs weigh more, up to a limit.
  EXPECT_LT(history_bonus(2 * PLY), history_bonus(4 * PLY));
  // The bonus has reached its ceiling by 30 plies, so a deeper cut-off weighs no more.
  EXPECT_EQ(history_bonus(30 * PLY), history_bonus(40 * PLY));

  clear_history(g);
  EXPECT_EQ(get_move_history_score(g, quiet), 0);
  // The reduction table starts from 100, not 0, so a cleared move has to fail many times before it
  // is reduced.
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
  // A score of 50 against an alpha of 10 counts as a success and adds 5.
  EXPECT_EQ(get_history_reduction_score(g, quiet), 105);
  // Each score below alpha takes off 1, so 56 failures bring 105 down to 49, just under the 50 at
  // which reductions stop.
  for (int n = 0; n < 56; n++) update_history_reduction_table(g, quiet, prev, prev, 0, 10);
  EXPECT_EQ(get_history_reduction_score(g, quiet), 49);

  // reduce_from_history is asked after the move has been made, so the move goes on the board
  // first.
  playmove(g, quiet);
  // A position well above alpha is not one to reduce in.
  EXPECT_FALSE(reduce_from_history(g, quiet, prev, prev, 35, 10));
  EXPECT_TRUE(reduce_from_history(g, quiet, prev, prev, 34, 10));
  // Granting the reduction brings the entry back to 50, so the same question is refused straight
  // afterwards until the move fails again.
  EXPECT_EQ(get_history_reduction_score(g, quiet), 50);
  EXPECT_FALSE(reduce_from_history(g, quiet, prev, prev, 34, 10));
  takeback_no_check(g);
}

TEST(HistoryReduction, NeverForCapturesChecksOrEvasions)
{
  game_ptr game = new_game("4k3/8/8/3p4/4P3/8/8/R3K3 w - - 0 1");
  gamestate_t *g = game.get();
  for (const char *text : {"exd5", "Ra8"}) {
    move_t move = find_move(g, text);
    // An entry of 0, a score of -100 under an alpha of 0 and two non-zero earlier moves all favour
    // a reduction, so a refusal must come from the kind of move: exd5 captures and Ra8 gives
    // check.
    history_reduction_entry(g, move) = 0;
    playmove(g, move);
    EXPECT_FALSE(reduce_from_history(g, move, 1, 1, -100, 0)) << text;
    takeback_no_check(g);
  }
  game_ptr check = new_game("4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1");
  move_t evasion = find_move(check.get(), "Kf1");
  history_reduction_entry(check.get(), evasion) = 0;
  playmove(check.get(), evasion);
  // After Kf1 neither side is in check, so the move can be known as an evasion only from the
  // position before it.
  EXPECT_FALSE(reduce_from_history(check.get(), evasion, 1, 1, -100, 0));
  takeback_no_check(check.get());
}

}  // namespace
