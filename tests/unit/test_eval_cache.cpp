// The evaluation cache, the piece-square caches, the fifty-move fade and
// the life of the caches with the game record.
#include "test_eval_support.h"
#include "eval/eval_hash.h"
#include "eval/pawn_structure.h"
#include "eval/piece_square_hash.h"
#include "eval/piece_terms.h"
#include "inline/game.h"

namespace {

// Keys that share the index 5 of a 16-entry table but differ in their locks.
constexpr uint64_t key_a = 0x1111000000010005ull;
constexpr uint64_t key_b = 0x2222000000020005ull;
constexpr uint64_t key_c = 0x3333000000030005ull;

struct eval_table_t {
  eval_hash_table_t *table = create_eval_hash_table(16);
  ~eval_table_t() { destroy_eval_hash_table(table); }
  bool holds(uint64_t key, int expected)
  {
    int16_t score = 12345;
    return query_eval_table_entry(table, key, &score) && score == expected;
  }
};

TEST(EvalHash, StoresAndFindsScoresOfBothSigns)
{
  eval_table_t t;
  int16_t score = 77;
  EXPECT_FALSE(query_eval_table_entry(t.table, key_a, &score));
  EXPECT_EQ(score, 77);  // a miss leaves the score alone
  store_eval_hash_entry(t.table, key_a, -321);
  EXPECT_TRUE(t.holds(key_a, -321));
  store_eval_hash_entry(t.table, key_a, 32767);
  EXPECT_TRUE(t.holds(key_a, 32767));
  store_eval_hash_entry(t.table, key_a, -32768);
  EXPECT_TRUE(t.holds(key_a, -32768));
  // The low 16 bits of the key are not part of the lock.
  EXPECT_TRUE(t.holds(key_a ^ 0x0500, -32768));
  EXPECT_FALSE(t.holds(key_a ^ (uint64_t(1) << 40), -32768));
}

TEST(EvalHash, NewerEntryTakesTheFirstSlot)
{
  eval_table_t t;
  store_eval_hash_entry(t.table, key_a, 1);
  store_eval_hash_entry(t.table, key_b, 2);
  EXPECT_EQ(extract_score(t.table->data[5].load()), 2);
  EXPECT_EQ(extract_score(t.table->data[6].load()), 1);
  EXPECT_TRUE(t.holds(key_a, 1));
  EXPECT_TRUE(t.holds(key_b, 2));

  // Storing the key in the second slot brings it to the front.
  store_eval_hash_entry(t.table, key_a, 3);
  EXPECT_EQ(map_key_to_lock(t.table->data[5].load()), map_key_to_lock(key_a));
  EXPECT_EQ(map_key_to_lock(t.table->data[6].load()), map_key_to_lock(key_b));
  EXPECT_TRUE(t.holds(key_a, 3));

  // A third key pushes the oldest out.
  store_eval_hash_entry(t.table, key_c, 4);
  EXPECT_TRUE(t.holds(key_c, 4));
  EXPECT_TRUE(t.holds(key_a, 3));
  EXPECT_FALSE(t.holds(key_b, 2));
}

TEST(EvalHash, LastIndexUsesTheSpareSlot)
{
  eval_table_t t;
  const uint64_t last = 0x4444000000000000ull | 15, other = 0x5555000000000000ull | 15;
  store_eval_hash_entry(t.table, last, 10);
  store_eval_hash_entry(t.table, other, 11);
  EXPECT_TRUE(t.holds(last, 10));
  EXPECT_TRUE(t.holds(other, 11));
}

TEST(EvalHash, NullTableMissesAndIgnoresStores)
{
  int16_t score = 5;
  EXPECT_FALSE(query_eval_table_entry(nullptr, key_a, &score));
  store_eval_hash_entry(nullptr, key_a, 1);
  destroy_eval_hash_table(nullptr);
  EXPECT_EQ(score, 5);
}

TEST(EvalHash, SecondEvaluationComesFromTheCache)
{
  fen_game_t g("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  const int first = g.evaluate();
  int16_t cached;
  ASSERT_TRUE(query_eval_table_entry(g.game->eval_hash, g.board()->hash, &cached));
  EXPECT_EQ(cached, first);
  // A planted value proves the second call reads the cache.
  store_eval_hash_entry(g.game->eval_hash, g.board()->hash, static_cast<int16_t>(first + 1000));
  EXPECT_EQ(g.evaluate(), first + 1000);
}

TEST(EvalHash, QuietPositionsAreStoredForBothSidesToMove)
{
  // Both sides have pawns and pieces, nobody has a passed pawn: the score
  // does not depend on the side to move.
  fen_game_t g("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  const int white_to_move = g.evaluate();
  int16_t cached;
  ASSERT_TRUE(query_eval_table_entry(g.game->eval_hash, g.board()->hash ^ side_to_move_key, &cached));
  EXPECT_EQ(cached, -white_to_move);
  fen_game_t black("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 4 4");
  EXPECT_EQ(black.evaluate(), -white_to_move);
}

TEST(EvalHash, NoMirroredStoreWithPassersOrWithoutPawns)
{
  const char *fens[] = {
    "4k3/8/8/8/8/8/8/R3K2R w - - 0 1",            // no pawns
    "6k1/5ppp/8/3P4/8/8/5PPP/3R2K1 w - - 0 1",    // a passed pawn
    "4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1",          // pawns only: too few piece kinds
  };
  for (const char *fen : fens) {
    fen_game_t g(fen);
    g.evaluate();
    int16_t cached;
    EXPECT_FALSE(query_eval_table_entry(g.game->eval_hash, g.board()->hash ^ side_to_move_key, &cached)) << fen;
  }
}

// The position after one move from a FEN whose half-move clock is clock,
// and the same position set up directly (no move played).
struct faded_t {
  int after_move, direct;
};
faded_t evaluate_after_move(int clock)
{
  const std::string fen = "4k3/8/3p4/8/8/2N5/5PPP/4K3 w - - " + std::to_string(clock) + " 60";
  fen_game_t g(fen);
  movelist_t moves;
  generate_legal_moves(&moves, g.board(), g.game->side_to_move);
  move_t knight_move = 0;
  for (int i = 0; i < moves.num_moves; i++)
    if (get_move_origin(moves.move[i]) == C3 && get_move_destination(moves.move[i]) == B5) knight_move = moves.move[i];
  EXPECT_NE(knight_move, 0u);
  playmove(g.game, knight_move);
  g.game->root_board = g.game->board;
  const int after_move = g.evaluate();
  const int direct = evaluate_fen("4k3/8/3p4/1N6/8/8/5PPP/4K3 b - - 0 60");
  return {after_move, direct};
}

TEST(FiftyMoveFade, ScalesTowardsTheDraw)
{
  faded_t at80 = evaluate_after_move(80);
  EXPECT_EQ(at80.after_move, at80.direct);
  ASSERT_NE(at80.direct, 0);

  faded_t at90 = evaluate_after_move(90);
  EXPECT_EQ(at90.after_move, at90.direct * 11 / 20);

  faded_t at100 = evaluate_after_move(100);
  EXPECT_EQ(at100.after_move, at100.direct * 1 / 20);

  EXPECT_EQ(evaluate_after_move(101).after_move, 0);
  // Past the rule the score stays a draw rather than changing sign.
  EXPECT_EQ(evaluate_after_move(110).after_move, 0);
  EXPECT_EQ(evaluate_after_move(127).after_move, 0);
}

TEST(FiftyMoveFade, NoMovePlayedNoFade)
{
  EXPECT_EQ(evaluate_fen("4k3/8/3p4/1N6/8/8/5PPP/4K3 b - - 95 60"),
            evaluate_fen("4k3/8/3p4/1N6/8/8/5PPP/4K3 b - - 0 60"));
}

// ---- Piece-square caches ----

struct piece_table_t {
  piece_square_hash_table_t *table = create_piece_hash_table(16);
  ~piece_table_t() { destroy_piece_hash_table(table); }
};

// Keys with index 3 in a 16-entry table and different locks.
constexpr uint64_t psq_a = 0xa000000000000103ull, psq_b = 0xb000000000000203ull, psq_c = 0xc000000000000303ull;

void fill(int8_t data[2][64], int8_t value)
{
  for (int s = 0; s < 2; s++)
    for (int q = 0; q < 64; q++) data[s][q] = value;
}

TEST(PieceSquareHash, SameIndexReplacesTheFirstEntry)
{
  piece_table_t t;
  int8_t data[2][64];
  fill(data, 1);
  store_piece_table_entry(t.table, psq_a, data);
  fill(data, 2);
  store_piece_table_entry(t.table, psq_b, data);
  ASSERT_NE(query_piece_table_entry(t.table, psq_b), nullptr);
  EXPECT_EQ(query_piece_table_entry(t.table, psq_b), &t.table->data[3]);
  EXPECT_EQ(query_piece_table_entry(t.table, psq_b)->data[1][63], 2);
  EXPECT_EQ(query_piece_table_entry(t.table, psq_a), nullptr);
}

TEST(PieceSquareHash, EntryFoundOneSlotLateMovesForward)
{
  piece_table_t t;
  int8_t data[2][64];
  // Index 4 holds a key of its own, index 3 holds key a.
  const uint64_t at_four = 0xd000000000000104ull;
  fill(data, 4);
  store_piece_table_entry(t.table, at_four, data);
  fill(data, 3);
  store_piece_table_entry(t.table, psq_a, data);
  // Key c (index 3) was written when its pair looked different and sits
  // one slot late, at index 4: it is found there...
  piece_square_table_t *late = &t.table->data[4];
  late->lock = get_entry_lock(psq_c);
  EXPECT_EQ(query_piece_table_entry(t.table, psq_c), late);
  // ...and taking it for use swaps it with the occupant of index 3.
  piece_square_table_t *entry = get_free_piece_table_entry(t.table, psq_c);
  EXPECT_EQ(entry, &t.table->data[3]);
  EXPECT_EQ(entry->data[0][0], 4);
  EXPECT_EQ(query_piece_table_entry(t.table, psq_a), &t.table->data[4]);
  EXPECT_EQ(t.table->data[4].data[0][0], 3);
}

TEST(PieceSquareHash, BlankEntriesMatchNoKey)
{
  piece_table_t t;
  for (uint64_t key : {uint64_t(0), uint64_t(1), uint64_t(255), psq_a}) EXPECT_EQ(query_piece_table_entry(t.table, key), nullptr);
  EXPECT_EQ(query_piece_table_entry(nullptr, psq_a), nullptr);
  EXPECT_EQ(get_free_piece_table_entry(nullptr, psq_a), nullptr);
  destroy_piece_hash_table(nullptr);
}

TEST(PieceSquareHash, PawnlessKnightsGetABuiltTable)
{
  // Without pawns the knight key is 0; the table must still be the real one.
  fen_game_t g("4k3/8/8/8/3N4/8/8/4K2n w - - 0 1");
  g.evaluate();
  const piece_square_table_t *entry = query_piece_table_entry(g.game->knight_psq, get_knight_table_key(g.board()));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->data[0][D4], centre_table[D4]);
  EXPECT_EQ(entry->data[1][H1], centre_table[H1]);
}

TEST(DynamicPsq, InitialPositionCopiesTheRootTables)
{
  fen_game_t g("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  load_dynamic_psq(g.game);
  const int king_square[2] = {E1, E8};
  const pawn_structure_t *pawns = evaluate_pawn_structure(g.game);
  int8_t rook[2][64], knight[2][64], bishop[2][64];
  build_rook_table(rook, g.board(), pawns, king_square);
  const bool both[2] = {true, true};
  build_knight_table(knight, g.board(), pawns, both);
  build_bishop_table(bishop, g.board(), pawns, both);
  for (int s = 0; s < 2; s++) {
    for (int q = 0; q < 64; q++) {
      EXPECT_EQ(g.game->dynamic_psq[ROOK][s][q], rook[s][q]);
      EXPECT_EQ(g.game->dynamic_psq[KNIGHT][s][q], knight[s][q]);
      EXPECT_EQ(g.game->dynamic_psq[BISHOP][s][q], bishop[s][q]);
      EXPECT_EQ(g.game->dynamic_psq[PAWN][s][q], 0);
      EXPECT_EQ(g.game->dynamic_psq[QUEEN][s][q], 0);
      EXPECT_EQ(g.game->dynamic_psq[KING][s][q], 0);
    }
  }
  // The closed files: every square between the pawns of a file is -5.
  EXPECT_EQ(g.game->dynamic_psq[ROOK][0][E4], -5);
  EXPECT_EQ(g.game->dynamic_psq[ROOK][0][A1], 0);
}

TEST(GameRecord, StartAndEndCreateAndFreeTheCaches)
{
  initialise_engine_once();
  gamestate_t *g = create_game();
  start_new_game(g);
  ASSERT_NE(g->eval_hash, nullptr);
  ASSERT_NE(g->pawn_structure, nullptr);
  ASSERT_NE(g->knight_psq, nullptr);
  ASSERT_NE(g->bishop_psq, nullptr);
  ASSERT_NE(g->rook_psq, nullptr);
  ASSERT_NE(g->king_psq, nullptr);
  EXPECT_EQ(g->eval_hash->number_of_elements, g->default_hash_size);
  EXPECT_EQ(g->pawn_structure->number_of_elements, PAWN_CACHE_ENTRIES);
  EXPECT_EQ(g->king_psq->number_of_elements, PIECE_SQUARE_CACHE_ENTRIES);
  EXPECT_EQ(g->queen_psq, nullptr);
  // Starting again releases the old caches and makes fresh, empty ones.
  g->root_board = g->board;
  static_evaluation(g, g->side_to_move, -16000, 16000);
  start_new_game(g);
  int16_t cached;
  EXPECT_FALSE(query_eval_table_entry(g->eval_hash, g->board->hash, &cached));
  end_game(g);
}

TEST(Tablebase, ReportsNone)
{
  EXPECT_EQ(initialise_tablebase("/nowhere", 32, 0), 0);
  add_tablebase_path("/nowhere");
  EXPECT_EQ(tablebase_flags(), 0u);
}

}  // namespace
