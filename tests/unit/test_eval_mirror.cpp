// The evaluation is colour-blind: a position and its mirror image (ranks
// flipped, colours and side to move exchanged) score the same for the side
// to move.
#include "test_eval_support.h"

namespace {

const char *const mirror_positions[] = {
  // Openings and middlegames.
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
  "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
  "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
  "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1B3/PPP2PPP/R2Q1RK1 w - - 0 11",
  "2kr3r/ppp2ppp/2n1bn2/2b1p3/4P3/2NP1N2/PPP1BPPP/R1B2RK1 b - - 5 9",
  "r4rk1/pp3ppp/2p1b3/q2n4/3P4/P1N2N2/1P2QPPP/R4RK1 w - - 0 15",
  "rnb1k2r/ppp1qppp/3p1n2/4p3/1bPP4/2N1PN2/PP3PPP/R1BQKB1R w KQkq - 1 6",
  "r1b1k1nr/pppp1ppp/2n5/2b1p3/2B1P2q/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
  "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/5N2/PP2PPPP/RNBQKB1R w KQkq c6 0 4",
  "r1bqk2r/pp1nbppp/2p1pn2/3p2B1/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQkq - 2 7",
  // Fianchettoes, trapped bishops, outposts, rooks on open files.
  "rn1qk2r/pbppbppp/1p2pn2/8/2PP4/5NP1/PP2PPBP/RNBQ1RK1 w kq - 2 6",
  "r2qk2r/ppp2ppp/2n1b3/3pP3/1b1P4/2N2N2/PP3PPP/R1BQKB1R w KQkq - 1 8",
  "6k1/pp3ppp/8/3N4/4P3/1P6/P4PPP/6K1 w - - 0 1",
  "1r4k1/5ppp/p7/1p1R4/8/P7/1P3PPP/6K1 w - - 0 1",
  "r5k1/2R2ppp/8/p7/8/8/5PPP/6K1 b - - 0 1",
  "B5k1/1p3ppp/2p5/8/8/8/5PPP/6K1 w - - 0 1",
  "6k1/5ppp/8/8/8/8/bPP2PPP/6K1 w - - 0 1",
  "2r3k1/1q3pp1/4p2p/1pPpP3/1P1P4/5N2/5PPP/2RQ2K1 w - - 0 1",
  // Passed pawns, pawn duos, races.
  "8/5P2/6P1/8/8/1r6/8/K6k w - - 0 1",
  "8/5P2/6P1/8/8/1r6/8/K6k b - - 0 1",
  "8/8/P7/8/8/8/8/K6k w - - 0 1",
  "8/8/P1k5/8/8/8/8/7K w - - 0 1",
  "8/1p3k2/8/P2p4/8/6P1/5K2/8 w - - 0 1",
  "3r2k1/5ppp/8/3P4/8/8/5PPP/3R2K1 w - - 0 1",
  "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  // Special endings.
  "8/8/8/4k3/8/8/8/4K3 w - - 0 1",
  "8/8/8/4k3/8/8/8/3NK3 w - - 0 1",
  "8/8/8/4k3/8/8/8/2NNK3 b - - 0 1",
  "8/8/8/8/8/2k5/8/K1BN4 w - - 0 1",
  "8/8/8/8/8/2k5/8/K2NB3 b - - 0 1",
  "8/8/8/4k3/8/8/8/3QK3 w - - 0 1",
  "8/8/8/4k3/8/8/8/R3K3 b - - 0 1",
  "8/8/4k3/4P3/8/8/8/K7 w - - 0 1",
  "8/8/4k3/4P3/8/8/8/K7 b - - 0 1",
  "k7/8/8/8/8/8/P7/1B2K3 w - - 0 1",
  "1k6/8/8/8/8/8/P7/2B1K3 w - - 0 1",
  "7k/8/8/8/8/8/7P/2B1K3 w - - 0 1",
  "8/8/8/4k3/8/8/4K3/4B3 w - - 0 1",
  "8/8/8/8/4k3/8/P7/1B2K3 b - - 0 1",
  "8/8/8/4k3/8/8/8/3RKn2 w - - 0 1",
  "7k/8/5K2/8/8/8/8/Rb6 w - - 0 1",
  "8/8/8/3rk3/8/8/3QK3/8 w - - 0 1",
  "8/8/8/3rk3/8/8/3QK3/8 b - - 0 1",
  "4k3/8/1r6/4P3/3K4/8/8/R7 w - - 0 1",
  "4k3/8/1r6/4P3/3K4/8/8/R7 b - - 0 1",
  "8/8/8/8/6k1/6p1/5rK1/3Q4 w - - 0 1",
  "8/P7/8/8/8/8/1k6/K2q4 w - - 0 1",
  "8/2P5/8/8/8/8/3k4/1K2q3 b - - 0 1",
  "8/8/8/8/8/7k/3r3p/1K6 w - - 0 1",
  "8/8/8/3k4/3nn3/8/8/3QK3 w - - 0 1",
  "8/8/8/2nk4/4n3/8/8/3QK3 w - - 0 1",
  "8/3k4/8/8/8/3NB3/4K3/8 w - - 0 1",
  "8/2b2k2/8/2p5/2P5/2N5/4K3/8 w - - 0 1",
  "8/2b2k2/8/2p5/2P5/5B2/4K3/8 w - - 0 1",
  "8/5k2/8/2q5/2P5/5Q2/4K3/8 b - - 0 1",
  "8/5k2/8/2r5/2P5/5R2/4K3/8 w - - 0 1",
  "8/8/3k4/3p4/8/3R4/4K1r1/8 w - - 0 1",
  "8/8/8/8/8/2k5/8/K2R1r2 w - - 0 1",
  "5k2/8/8/8/8/8/8/RR2K3 w - - 0 1",
  // Material imbalances and promotions.
  "4k3/8/8/8/8/8/8/QQQ1K3 w - - 0 1",
  "r3k3/pppppppp/8/8/8/8/PPPPPPPP/1NB1K1NB w q - 0 1",
  "4k3/pppp4/8/8/8/8/4PPPP/RN2K3 b - - 0 1",
  "1k6/ppp5/8/8/8/8/PPP5/1K1R4 w - - 40 60",
  // Boards no game reaches, as a lenient FEN reader accepts them: more
  // pawns than the tables count, pawns on the back ranks.
  "4k3/1P1P1P2/1P1P1P2/1P1P1P2/1P1P1P2/1P1P1P2/1P1P1P2/4K3 w - - 0 1",
  "4k3/pppppppp/8/8/8/8/PPPPPPPP/PPPPK3 b - - 0 1",
  "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1",
};

TEST(EvalMirror, MirroredPositionsScoreTheSame)
{
  for (const char *fen : mirror_positions) {
    const std::string mirrored = mirror_fen(fen);
    EXPECT_EQ(evaluate_fen(fen), evaluate_fen(mirrored)) << fen << "\n  mirror " << mirrored;
  }
}

TEST(EvalMirror, BoardsWithoutKingsStillEvaluate)
{
  // A missing king is taken to stand on a1, so these are not symmetric;
  // they must only evaluate, the same way twice.
  for (const char *fen : {"8/8/8/3q4/8/8/8/3Q4 w - - 0 1", "4k3/8/8/8/8/8/8/R7 b - - 0 1", "8/8/8/8/8/8/8/8 w - - 0 1"})
    EXPECT_EQ(evaluate_fen(fen), evaluate_fen(fen)) << fen;
  EXPECT_EQ(evaluate_fen("8/8/8/8/8/8/8/8 w - - 0 1"), 0);
}

TEST(EvalMirror, MirrorOfTheMirrorIsTheSamePosition)
{
  for (const char *fen : mirror_positions) EXPECT_EQ(mirror_fen(mirror_fen(fen)), fen);
}

}  // namespace
