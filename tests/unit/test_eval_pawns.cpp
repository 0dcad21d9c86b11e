// Pawn structure: classification, score and the derived square sets.
#include "eval/pawn_structure.h"
#include "test_eval_support.h"

namespace {

pawn_structure_t structure(const char *white, const char *black)
{
  initialise_engine_once();
  pawn_structure_t entry{};
  compute_pawn_structure(&entry, squares(white), squares(black), 1);
  return entry;
}

TEST(PawnStructure, InitialPosition)
{
  pawn_structure_t s = structure("a2 b2 c2 d2 e2 f2 g2 h2", "a7 b7 c7 d7 e7 f7 g7 h7");
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(s.open_files, 0);
  EXPECT_EQ(s.half_open_files[0], 0);
  EXPECT_EQ(s.half_open_files[1], 0);
  EXPECT_EQ(s.free, 0u);
  EXPECT_EQ(s.connected_free, 0u);
  EXPECT_EQ(s.doubled_pawns, 0u);
  EXPECT_EQ(s.weak, 0u);
  EXPECT_EQ(s.strong_squares[0] | s.strong_squares[1], 0u);
}

// Each score below is worked out term by term in the comment beside it.
struct score_case_t {
  const char *white, *black;
  int score;
  const char *why;
};

const score_case_t score_cases[] = {
  {"c2 c3", "c7", -7, "c3 isolated -12, c2 rear-doubled and unsupported -7, Black's isolated c7 +12"},
  {"a2 h2", "", -35, "two islands -5, rook pawns -30, both passed so not penalised as isolated"},
  {"e4", "d5", 0, "centre +20/-20, advance +1/-1, both isolated, both candidates dropped"},
  {"d4", "c6", 21, "d4 centre 20 + advance 1 - isolated 12; its candidacy is dropped; Black's isolated c6 +12"},
  {"c4 d4", "c6", 59, "d4 20, c4 10, advance 2, candidate d4 15 (c4 defends d5); Black's isolated c6 +12"},
  {"d3 e4", "c5", 16, "e4 20 + advance 1 + defended 1, d3 backward -7; Black c5: -10, advance -1, isolated +12"},
  {"a2 b2", "", -15, "one island, a-pawn -15; side by side, so neither is unsupported"},
  {"d3 c3", "d5", 6, "c3 +5 behind d3, candidate c3 10 (d3 can defend c4); d5: centre -20, advance -1, isolated +12"},
};

TEST(PawnStructure, ScoresOfSmallStructures)
{
  for (const score_case_t &c : score_cases) {
    pawn_structure_t s = structure(c.white, c.black);
    EXPECT_EQ(s.score, c.score) << c.white << " / " << c.black << ": " << c.why;
  }
}

TEST(PawnStructure, DoubledAndWeakPawns)
{
  pawn_structure_t s = structure("c2 c3", "c7");
  EXPECT_EQ(s.doubled_pawns, squares("c2"));
  EXPECT_EQ(s.weak, squares("c2 c3 c7"));
  EXPECT_EQ(s.free, 0u);
}

TEST(PawnStructure, PassedPawnsAndFiles)
{
  pawn_structure_t s = structure("a2 e4 f5", "b7 h7");
  // e4 and f5 are passed and on neighbouring files, h7 passed alone; a2
  // and b7 stand in each other's attack span.
  EXPECT_EQ(s.free, squares("e4 f5 h7"));
  EXPECT_EQ(s.connected_free, squares("e4 f5"));
  EXPECT_EQ(s.open_files, 0x4c);  // c, d and g
  EXPECT_EQ(s.half_open_files[0], 0x82);  // Black pawns only: b and h
  EXPECT_EQ(s.half_open_files[1], 0x31);  // White pawns only: a, e and f

  pawn_structure_t t = structure("e4", "d5");
  EXPECT_EQ(t.free, 0u);

  pawn_structure_t u = structure("b5", "a7 c7");
  EXPECT_EQ(u.free, 0u);
  pawn_structure_t v = structure("b5", "a7");
  EXPECT_EQ(v.free, 0u);
  pawn_structure_t w = structure("b6", "a5");
  EXPECT_EQ(w.free, squares("b6 a5"));
}

TEST(PawnStructure, BackwardPawnLeavesAStrongSquare)
{
  pawn_structure_t s = structure("d3 e4", "c5");
  // d3 cannot advance to d4 safely and no pawn can ever defend it there.
  EXPECT_TRUE(s.weak & squares("d3"));
  EXPECT_EQ(s.strong_squares[1], squares("d4"));
  EXPECT_EQ(s.strong_squares[0], 0u);
  // Black's isolated c5 leaves c4, but only in Black's half of the board
  // does a hole count for White.
  EXPECT_EQ(s.strong_squares[0] & squares("c4"), 0u);
}

TEST(PawnStructure, OutpostsAndStrongSquares)
{
  // Black's isolated d6 leaves d5 as a hole that White's e4 covers.
  pawn_structure_t s = structure("e4", "d6");
  EXPECT_EQ(s.strong_squares[0], squares("d5"));
  EXPECT_TRUE(s.outposts[0] & squares("d5"));
  // f5 is attacked by e4 and no Black pawn can ever reach an attack on it.
  EXPECT_TRUE(s.outposts[0] & squares("f5"));
  // c5 is covered by d6: not an outpost for White's pawns anyway.
  EXPECT_FALSE(s.outposts[0] & squares("c5"));
}

TEST(PawnStructure, PawnlessBoardHasAllFilesOpen)
{
  initialise_engine_once();
  pawn_hash_table_t *table = create_pawn_hash_table(1024);
  // Key 0 is the key of every pawnless position and of every blank entry.
  pawn_structure_t *entry = query_pawn_table_entry(table, 0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->open_files, 0xff);
  EXPECT_EQ(entry->score, 0);
  destroy_pawn_hash_table(table);
}

TEST(PawnStructure, CacheReturnsTheStoredEntry)
{
  fen_game_t g("rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  const pawn_structure_t *first = evaluate_pawn_structure(g.game);
  EXPECT_EQ(first->key, g.board()->pawn_hash);
  EXPECT_EQ(query_pawn_table_entry(g.game->pawn_structure, g.board()->pawn_hash), first);
  EXPECT_EQ(evaluate_pawn_structure(g.game), first);
  EXPECT_EQ(query_pawn_table_entry(nullptr, g.board()->pawn_hash), nullptr);
  EXPECT_EQ(query_pawn_table_entry(g.game->pawn_structure, g.board()->pawn_hash ^ 1), nullptr);
}

TEST(PawnStructure, GetPassedPawnsMatchesTheCachedSet)
{
  const char *fens[] = {
    "8/5k2/8/1P1p4/8/6P1/p7/4K3 w - - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "8/pp3k2/8/3P4/2P5/8/5K2/8 b - - 0 1",
  };
  for (const char *fen : fens) {
    fen_game_t g(fen);
    EXPECT_EQ(get_passed_pawns(g.board()), evaluate_pawn_structure(g.game)->free) << fen;
  }
}

}  // namespace
