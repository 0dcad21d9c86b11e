// The piece terms and their tables: rooks, knights, bishops, queens, king.
#include <cstring>

#include "eval/pawn_structure.h"
#include "eval/piece_terms.h"
#include "eval/static_evaluation.h"
#include "movegen.h"
#include "test_eval_support.h"

namespace {

struct pieces_t {
  fen_game_t g;
  const pawn_structure_t *pawns;
  int king_square[2];
  attack_t attack;
  explicit pieces_t(const char *fen) : g(fen)
  {
    pawns = evaluate_pawn_structure(g.game);
    for (int side = 0; side < 2; side++) king_square[side] = bitscan64(g.board()->bbp[KING] & g.board()->bbc[side]);
    std::memset(&attack, 0, sizeof attack);
    attack.attacks[0][PAWN] = white_pawn_attacks(g.board()->bbp[PAWN] & g.board()->bbc[0]);
    attack.attacks[1][PAWN] = black_pawn_attacks(g.board()->bbp[PAWN] & g.board()->bbc[1]);
  }
};

int rook_mobility(const board_t *board, int square) { return popcount64(get_rook_attack_bitboard(board, square)) - 7; }

TEST(Rooks, ConnectedRooks)
{
  struct case_t {
    const char *fen;
    int a, b, bonus;
  } cases[] = {
    {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", A1, A5, 10},   // the same file
    {"4k3/8/8/8/8/8/8/R3RK2 w - - 0 1", A1, E1, 5},    // the same rank
    {"4k3/8/8/R7/8/N7/8/R3K3 w - - 0 1", A1, A5, 0},   // a knight between them
  };
  for (const case_t &c : cases) {
    pieces_t p(c.fen);
    int8_t data[2][64];
    build_rook_table(data, p.g.board(), p.pawns, p.king_square);
    const int expected = data[0][c.a] + data[0][c.b] + rook_mobility(p.g.board(), c.a) +
                         rook_mobility(p.g.board(), c.b) + c.bonus;
    EXPECT_EQ(evaluate_rooks(p.g.game, p.pawns, p.king_square, &p.attack), expected) << c.fen;
  }
}

TEST(Rooks, TableOfTheInitialPosition)
{
  pieces_t p("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  int8_t data[2][64];
  build_rook_table(data, p.g.board(), p.pawns, p.king_square);
  for (int sq = 0; sq < 64; sq++) {
    const int rank = unpack_rank(sq);
    // Between the pawns every file is shut; the seventh-rank bonus there is
    // overwritten, the back ranks stay empty.
    const int expected = (rank >= 1 && rank <= 6) ? -5 : 0;
    EXPECT_EQ(data[0][sq], expected) << square_str[sq];
    EXPECT_EQ(data[1][sq], expected) << square_str[sq];
  }
}

TEST(Rooks, FilesRanksAndPassedPawns)
{
  // e-file open; d-file half-open for White (Black's passed d6); a-file
  // half-open for Black (White's passed a4).
  pieces_t p("4k3/8/3p4/8/P7/8/8/4K3 w - - 0 1");
  int8_t data[2][64];
  build_rook_table(data, p.g.board(), p.pawns, p.king_square);
  struct case_t {
    int side, square, value;
    const char *why;
  } cases[] = {
    {0, E4, 25, "open file"},
    {1, E4, 25, "open file"},
    {0, E6, 25, "the open file overwrites the rank bonus"},
    {0, D1, 10, "half-open: up to the enemy pawn"},
    {0, D6, 10 + 20, "up to and including the pawn, on the rank of Black's rearmost pawn"},
    {0, D7, 20 + 20, "the rank in front of Black's king, behind Black's passer"},
    {1, D7, 2 + 20, "behind the enemy pawn on a half-open file, behind Black's passer"},
    {1, D4, 20 - 7, "two ranks in front of Black's own passer, on White's pawn rank"},
    {1, D3, -3, "three ranks in front"},
    {0, A6, 20 - 7, "two ranks in front of White's passer, on Black's pawn rank"},
    {0, A7, 20 - 3, "three ranks in front, on the rank in front of Black's king"},
    {0, A2, 2 + 20, "behind White's own pawn on Black's half-open file, behind the passer"},
    {1, A5, 10, "Black's half-open file down to the pawn"},
    {1, A4, 10 + 20, "the pawn's square, the rank of White's rearmost pawn"},
    {1, A2, 20 + 20, "the rank in front of White's king, behind White's passer"},
  };
  for (const case_t &c : cases) EXPECT_EQ(data[c.side][c.square], c.value) << square_str[c.square] << ": " << c.why;
}

// A square that collects more than a byte holds stays at the top.
TEST_F(EvalParameters, RookTableEntriesHoldAtTheEndsOfAByte)
{
  ASSERT_TRUE(set_evaluation_parameter("ROOK_HALF_OPEN", 40));
  ASSERT_TRUE(set_evaluation_parameter("ROOK_SEVENTH_KING", 100));
  // a4 is on Black's half-open a-file and on the rank of White's rearmost
  // pawn, which is also the rank in front of White's king: 40 + 100.
  pieces_t p("4k3/8/3p4/8/P7/4K3/8/8 w - - 0 1");
  int8_t data[2][64];
  build_rook_table(data, p.g.board(), p.pawns, p.king_square);
  EXPECT_EQ(data[1][A4], 127);
  EXPECT_EQ(data[1][A5], 40);
}

TEST(Knights, TrappedSquare)
{
  // A knight on a1 could only go to b3 and c2: own pawns.
  pieces_t p("4k3/8/8/8/8/1P6/2P5/N3K3 w - - 0 1");
  int8_t data[2][64];
  const bool both[2] = {true, true};
  build_knight_table(data, p.g.board(), p.pawns, both);
  EXPECT_EQ(data[0][A1], -50);
  // Scored from the table: the knight's value is its entry.
  EXPECT_EQ(evaluate_knights(p.g.game, p.pawns, p.king_square, &p.attack), -50);
  EXPECT_EQ(p.attack.attacks[0][KNIGHT], knight_attack[A1]);
}

TEST(Knights, UnbuiltHalfHoldsOnlyTheRankBonus)
{
  pieces_t p("4k3/8/8/8/8/8/8/N3K3 w - - 0 1");
  int8_t data[2][64];
  const bool white_only[2] = {true, false};
  build_knight_table(data, p.g.board(), p.pawns, white_only);
  for (int sq = 0; sq < 64; sq++) {
    const int rank = unpack_rank(sq);
    EXPECT_EQ(data[1][sq], (rank == 2 || rank == 3) ? 2 : 0) << square_str[sq];
    EXPECT_EQ(data[0][sq], centre_table[sq] + ((rank == 4 || rank == 5) ? 2 : 0)) << square_str[sq];
  }
}

TEST(Knights, OutpostsAreRewarded)
{
  // d5 is defended by e4 and no Black pawn can ever attack it.
  pieces_t p("4k3/pp3ppp/8/8/4P3/8/PP3PPP/4K3 w - - 0 1");
  ASSERT_TRUE(p.pawns->outposts[0] & squares("d5"));
  int8_t data[2][64];
  const bool both[2] = {true, true};
  build_knight_table(data, p.g.board(), p.pawns, both);
  EXPECT_GE(data[0][D5], centre_table[D5] + 2 + centre_table[D5] / 2 + 15 + 4 / 2);
}

TEST(Bishops, TrappedBishopAndFianchetto)
{
  pieces_t p("4k3/8/8/8/8/1P4P1/2P2PBP/4K3 w - - 0 1");
  int8_t data[2][64];
  const bool both[2] = {true, true};
  build_bishop_table(data, p.g.board(), p.pawns, both);
  EXPECT_EQ(data[1][A2], -127);  // shut in by b3 and c2
  EXPECT_EQ(data[1][H2], -127);  // shut in by f2 and g3
  // Fianchetto on g2 with the h-pawn at home: +15 (on top of the base
  // value and the shadow of the pawns around it).
  pieces_t q("4k3/8/8/8/8/6P1/5P1P/4K3 w - - 0 1");
  pieces_t r("4k3/8/8/8/8/6P1/5P2/4K3 w - - 0 1");
  int8_t with_h2[2][64], without_h2[2][64];
  build_bishop_table(with_h2, q.g.board(), q.pawns, both);
  build_bishop_table(without_h2, r.g.board(), r.pawns, both);
  // h2 casts a shadow on g1 only; the fianchetto bonus is 15 against 8.
  EXPECT_EQ(with_h2[0][G2] - without_h2[0][G2], 15 - 8);
}

TEST(Bishops, BlackBishopOnA2)
{
  pieces_t p("4k3/8/8/8/8/1P6/b1P5/4K3 b - - 0 1");
  bitboard_t a, x;
  get_bishop_attacks(p.g.board(), A2, &a, &x);
  const int mobility = popcount64(a) + popcount64(a & board_xcentre) + popcount64(x & board_xcentre) / 2 +
                       popcount64(a & board_centre);
  EXPECT_EQ(evaluate_bishops(p.g.game, p.pawns, p.king_square, &p.attack), -(-127 + mobility));
}

TEST(Bishops, BadBishopShadows)
{
  // A White pawn on e4 blocked by e5 is fixed: three squares behind it on
  // each diagonal, and its own square on both.
  pieces_t p("4k3/8/8/4p3/4P3/8/8/4K3 w - - 0 1");
  int8_t data[2][64];
  const bool both[2] = {true, true};
  build_bishop_table(data, p.g.board(), p.pawns, both);
  EXPECT_EQ(data[0][E4], centre_table2[E4] - 30);
  EXPECT_EQ(data[0][D3], centre_table2[D3] - 15);
  EXPECT_EQ(data[0][B1], centre_table2[B1] - 15);
  EXPECT_EQ(data[0][A1 + 0], centre_table2[A1]);  // four squares behind: out of the shadow
  EXPECT_EQ(data[0][F3], centre_table2[F3] - 15);
  // The mirror for Black's e5.
  EXPECT_EQ(data[1][E5], centre_table2[63 - E5] - 30);
  EXPECT_EQ(data[1][D6], centre_table2[63 - D6] - 15);
}

TEST(Queens, MobilityAvoidsPawnGuardedSquares)
{
  pieces_t p("4k3/8/8/2p5/8/8/8/3QK3 w - - 0 1");
  bitboard_t a, x;
  get_queen_attacks(p.g.board(), D1, &a, &x);
  const bitboard_t unsafe = black_pawn_attacks(squares("c5")) | p.g.board()->bbc[0];
  EXPECT_EQ(evaluate_queens(p.g.game, p.pawns, p.king_square, &p.attack), 2 * popcount64(a & ~unsafe));
  EXPECT_EQ(p.attack.attacks[0][QUEEN], a);
}

TEST(King, TableWithAllTheMaterial)
{
  initialise_engine_once();
  const int count[2][6] = {{8, 2, 2, 2, 1, 0}, {8, 2, 2, 2, 1, 0}};
  int8_t data[2][64];
  build_king_table(data, 16, count);
  // The centre with everything on the board is worth -130: held at -128.
  EXPECT_EQ(data[0][D4], -128);
  EXPECT_EQ(data[1][E5], -128);
  // Corner tweak: a1 one below b1, h8 one below g8.
  EXPECT_EQ(data[0][A1], data[0][B1] - 1);
  EXPECT_EQ(data[0][H1], data[0][G1] - 1);
  EXPECT_EQ(data[1][A8], data[1][B8] - 1);
  EXPECT_EQ(data[1][H8], data[1][G8] - 1);
}

TEST(King, TableInTheEnding)
{
  initialise_engine_once();
  const int count[2][6] = {{3, 0, 0, 1, 0, 0}, {2, 0, 0, 1, 0, 0}};
  int8_t data[2][64];
  build_king_table(data, 0, count);
  // w = 8 + 3 + 12 = 23: pure centralisation.
  for (int sq = B1; sq < 64; sq++) {
    if (sq == H1) continue;
    const int value = 2 * ((3 * piece_max_moves[KING][sq]) / 2 + centre_table[sq] - 6);
    EXPECT_EQ(data[0][sq], centre_table[sq] + value) << square_str[sq];
  }
}

TEST(King, PawnShelter)
{
  // Full material; White's g-pawn gone and Black's g-pawn too: the file of
  // the king on g1 is open, its diagonals still covered by f2 and h2.
  pieces_t open("rnbqkbnr/pppppp1p/8/8/8/8/PPPPPP1P/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(pawn_shelter_penalty(open.g.board(), open.pawns, 0, G1), 50);
  // All three squares in front are own pawns: no penalty at all.
  pieces_t closed("rnbqk2r/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2R w KQkq - 0 1");
  EXPECT_EQ(pawn_shelter_penalty(closed.g.board(), closed.pawns, 0, G1), 0);
  // White's f- and h-pawns gone too (Black's kept): g open, f and h
  // half-open for White.
  pieces_t bare("rnbqkbnr/pppppp1p/8/8/8/8/PPPPP3/RNBQKBNR w KQkq - 0 1");
  // 50, 10 per neighbour file, no own pawn on the diagonals up to the
  // fourth rank, a Black queen and a Black bishop on g1's colour: factor
  // (1 + 1) * 2 = 4, with White's own dark bishop 8 * 4 - 8.
  EXPECT_EQ(pawn_shelter_penalty(bare.g.board(), bare.pawns, 0, G1), 50 + 10 + 10 + 24);
  // The same for Black.
  pieces_t black("rnbqkbnr/ppppp3/8/8/8/8/PPPPPP1P/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(pawn_shelter_penalty(black.g.board(), black.pawns, 1, G8), 50 + 10 + 10 + 24);
}

TEST(King, PhasePastTheWeightTable)
{
  // Promoted queens push the phase past the weight table: it is read at
  // its last entry and the evaluation stays symmetric.
  const char *fen = "qqqqkqqq/pppppppp/8/8/8/8/PPPPPPPP/QQQQKQQQ w - - 0 1";
  pieces_t p(fen);
  eval_state_t st;
  const pawn_structure_t *pawns;
  bool decided;
  evaluate_general_terms(p.g.game, 0, &st, &pawns, &decided);
  EXPECT_GT(st.majors[0] + st.majors[1] + st.minors[0] + st.minors[1], 23);
  EXPECT_EQ(evaluate_fen(fen), 0);
}

}  // namespace
