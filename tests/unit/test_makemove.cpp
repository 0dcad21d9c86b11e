// Making and unmaking moves: incremental keys, the in-check flag, null
// moves, take-backs, repetition and the history of a long game.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "export/fen.h"
#include "inline/game.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "support.h"

namespace {

// The keys of the current position recomputed from the men on the board.
void keys_from_scratch(const gamestate_t *game, uint64_t *hash, uint64_t *pawn_hash)
{
  const board_t *board = game->board;
  *hash = *pawn_hash = 0;
  for (int sq = 0; sq < 64; sq++) {
    if (!(get_occupied(board) & square_bitboards[sq])) continue;
    piece_t piece = get_piece(board, sq);
    uint64_t key = piece_key[piece_colour(piece)][decode_piece_type(piece)][sq];
    *hash ^= key;
    if (decode_piece_type(piece) == PAWN) *pawn_hash ^= key;
  }
  // The side key goes in for Black alone, so two positions alike but for the side to move differ
  // by exactly this key.
  if (game->side_to_move == BLACK) *hash ^= side_to_move_key;
  *hash ^= en_passant_key[board->ep_square];
}

move_t play(gamestate_t *game, const char *text)
{
  // The text is read against the current position, so moves must be given in playing order. Text
  // that yields no move is recorded as a failure and skipped, which leaves the same side to move
  // for the next call.
  move_t move = move_string_to_move(game, text);
  EXPECT_NE(move, 0u) << text;
  if (move) playmove(game, move);
  return move;
}

TEST(MakeMove, RandomGamesKeepKeysAndCheckFlagExact)
{
  // The fixed seed makes each run play the same 60 games, so a failure can be reproduced.
  std::mt19937 rng(11);
  for (int round = 0; round < 60; round++) {
    auto game = new_game();
    bool castled = false;
    for (int ply = 0; ply < 160; ply++) {
      movelist_t ml;
      generate_legal_moves(&ml, game->board, game->side_to_move);
      // Mate or stalemate ends the game early; going on would also take a remainder by zero.
      if (ml.num_moves == 0) break;
      move_t move = ml.move[rng() % ml.num_moves];
      board_t before = *game->board;
      playmove(game.get(), move);
      // The flag stays set for the rest of the game. Castling changes the key by castle_rook_key
      // instead of the rook's two piece keys, so from then on the full key no longer equals one
      // built from the men alone. The pawn key is unaffected and is still compared.
      castled |= is_castle_move(move);

      uint64_t hash, pawn_hash;
      keys_from_scratch(game.get(), &hash, &pawn_hash);
      ASSERT_EQ(game->board->pawn_hash, pawn_hash) << make_fen_string(game.get(), nullptr);
      if (!castled) {
        ASSERT_EQ(game->board->hash, hash) << make_fen_string(game.get(), nullptr);
      }
      // playmove has already passed the turn, so the flag tells whether the opponent of the side
      // that just moved is in check.
      ASSERT_EQ(game->board->in_check, player_in_check(game.get(), game->side_to_move));
      ASSERT_EQ(game->board->piece_count, popcount64(get_occupied(game->board)));

      // Taking the move back restores the previous position exactly.
      takeback_no_check(game.get());
      // The comparison covers the whole board structure byte by byte, so a key, counter or flag
      // left unrestored fails here as well as a misplaced man.
      ASSERT_EQ(std::memcmp(&before, game->board, sizeof before), 0);
      // The move was only undone for the comparison; without playing it again the game would stay
      // at its first position for all 160 rounds of the loop.
      playmove(game.get(), move);
    }
  }
}

TEST(MakeMove, CastlingKeysTheRookByItsCastlingKey)
{
  auto castled = game_from_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  uint64_t before = castled->board->hash;
  play(castled.get(), "O-O");
  uint64_t king = piece_key[0][KING][E1] ^ piece_key[0][KING][G1];
  // The king is taken off e1 and put on g1 with its ordinary keys, while the rook's whole trip is
  // one key, indexed by side and then by wing: [0][0] here, [1][1] for Black's long castling
  // below.
  EXPECT_EQ(castled->board->hash, before ^ king ^ castle_rook_key[0][0] ^ side_to_move_key);
  EXPECT_TRUE(castled->board->did_castle[0]);
  // Both the squares left (e1, h1) and the squares reached (f1, g1) must have no bit in init after
  // castling.
  EXPECT_FALSE(castled->board->init & (square_bitboards[E1] | square_bitboards[F1] | square_bitboards[G1] |
                                       square_bitboards[H1]));
  EXPECT_FALSE(may_castle(castled->board, 0));
  uint64_t black_before = castled->board->hash;
  play(castled.get(), "O-O-O");
  uint64_t black_king = piece_key[1][KING][E8] ^ piece_key[1][KING][C8];
  EXPECT_EQ(castled->board->hash, black_before ^ black_king ^ castle_rook_key[1][1] ^ side_to_move_key);

  // The same placement reached by separate king and rook moves has another key.
  auto walked = game_from_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  play(walked.get(), "Kf1");
  play(walked.get(), "Kd8");
  play(walked.get(), "Kg1");
  play(walked.get(), "Ke8");
  play(walked.get(), "Rf1");
  auto reference = game_from_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  play(reference.get(), "O-O");
  EXPECT_NE(walked->board->hash, reference->board->hash);

  // A king that has moved cannot castle, whatever its rooks did.
  auto moved = game_from_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  play(moved.get(), "Kf1");
  EXPECT_FALSE(may_castle(moved->board, 0));
  // The second argument is the side: White's king move leaves Black's right standing.
  EXPECT_TRUE(may_castle(moved->board, 1));
}

TEST(MakeMove, EnPassantSquareAndCounters)
{
  auto game = new_game();
  uint64_t initial = game->board->hash;
  play(game.get(), "e4");
  // No black pawn stands beside e4, so the double step sets no square. Later d7-d5 lands next to
  // the pawn on e5, and d6 is set.
  EXPECT_EQ(game->board->ep_square, 0);
  // The counter is stored per half-move: entry 1, after the pawn move, is zero, and entry 2, after
  // the knight move, is one.
  EXPECT_EQ(game->fifty_counter[1], 0);
  EXPECT_EQ(game->board->hash,
            initial ^ piece_key[0][PAWN][E2] ^ piece_key[0][PAWN][E4] ^ side_to_move_key);
  play(game.get(), "Nf6");
  EXPECT_EQ(game->fifty_counter[2], 1);
  play(game.get(), "e5");
  play(game.get(), "d5");
  EXPECT_EQ(game->board->ep_square, D6);
  play(game.get(), "Nc3");
  // The right lasts for one reply; a move other than the capture clears the square.
  EXPECT_EQ(game->board->ep_square, 0);
}

TEST(MakeMove, GivingCheck)
{
  auto knight_promotion = game_from_fen("8/2P2k2/8/8/8/8/8/K7 w - - 0 1");
  play(knight_promotion.get(), "c8=N");
  EXPECT_FALSE(knight_promotion->board->in_check);
  auto checking_knight = game_from_fen("8/2P5/1k6/8/8/8/8/K7 w - - 0 1");
  play(checking_knight.get(), "c8=N");
  EXPECT_TRUE(checking_knight->board->in_check);
  // The knight itself does not attack e8 from c3. By leaving the e-file it opens the line of the
  // rook on e1, so the flag must take in lines uncovered by a move.
  auto discovered = game_from_fen("4k3/8/8/8/8/8/4N3/4R1K1 w - - 0 1");
  play(discovered.get(), "Nc3");
  EXPECT_TRUE(discovered->board->in_check);
  // The check comes from the rook arriving on f1, not from the king, which is the piece the move
  // names.
  auto castle_check = game_from_fen("5k2/8/8/8/8/8/8/4K2R w K - 0 1");
  play(castle_check.get(), "O-O");
  EXPECT_TRUE(castle_check->board->in_check);
}

TEST(MakeMove, NullMoveRestoresEverything)
{
  auto game = game_from_fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  board_t before = *game->board;
  uint8_t side = game->side_to_move;
  play_null_move(game.get());
  EXPECT_EQ(game->board->ep_square, 0);
  // Only the turn and the en-passant key change, which requires the entry for square 0, meaning no
  // square, to add nothing to the key.
  EXPECT_EQ(game->board->hash, before.hash ^ side_to_move_key ^ en_passant_key[D6]);
  takeback_no_check(game.get());
  EXPECT_EQ(std::memcmp(&before, game->board, sizeof before), 0);
  EXPECT_EQ(game->side_to_move, side);
  EXPECT_EQ(game->moves_played, 0u);
  // With no moves played this call must leave the game as it is, not step before the first
  // position.
  takeback(game.get());  // nothing to take back
  EXPECT_EQ(game->moves_played, 0u);
}

TEST(MakeMove, Repetition)
{
  auto game = new_game();
  const char *shuffle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
  // The count is of earlier occurrences: the starting position has been seen once before after the
  // first cycle and three times after the third, where the draw is first reported.
  int expected[] = {1, 2, 3};
  for (int cycle = 0; cycle < 3; cycle++) {
    for (const char *m : shuffle) play(game.get(), m);
    EXPECT_EQ(count_repetition(game.get()), expected[cycle]);
    EXPECT_EQ(draw_by_repetition(game.get()), cycle == 2);
  }
  // A capture between the occurrences ends the scan.
  auto capture = game_from_fen("4k3/8/8/8/8/8/p7/R3K3 w - - 0 1");
  play(capture.get(), "Rxa2");
  const char *moves[] = {"Kf7", "Ra1", "Ke8", "Ra2", "Kf7", "Ra1", "Ke8"};
  for (const char *m : moves) play(capture.get(), m);
  // With the rook on a1 and the king on e8, the position has occurred once since the capture. The
  // starting position still had the pawn on a2 and does not count.
  EXPECT_EQ(count_repetition(capture.get()), 1);
}

TEST(MakeMove, ALongGameKeepsItsLastPositions)
{
  // Black starts; a pawn move, then knights back and forth up to the
  // longest game the history holds.
  auto game = game_from_fen("4k1n1/8/8/8/8/8/P7/4K1N1 b - - 0 1");
  play(game.get(), "Nf6");
  play(game.get(), "a3");
  // These four half-moves lead back to the position after a3, so the game can go on for any length
  // without a capture or pawn move.
  const char *shuffle[] = {"Ng8", "Nf3", "Nf6", "Ng1"};
  size_t n = 0;
  while (game->moves_played < MAX_GAME_LENGTH - 1) play(game.get(), shuffle[n++ % 4]);
  // One free place is left, so this call must change nothing; the next move then fills the
  // history.
  make_room_for_move(game.get());
  ASSERT_EQ(game->moves_played, MAX_GAME_LENGTH - 1) << "nothing is forgotten before the limit";
  play(game.get(), shuffle[n % 4]);

  std::vector<uint64_t> keys;
  std::vector<fifty_count_t> counts;
  // The bound is inclusive because a game of N moves has N + 1 positions, counting the one it
  // started from.
  for (size_t n = 0; n <= MAX_GAME_LENGTH; n++) {
    keys.push_back(game->board_list[n].hash);
    counts.push_back(game->fifty_counter[n]);
  }
  // Copies are taken because the next call moves the stored positions, which the board pointer
  // refers to.
  const board_t now = *game->board;
  const uint8_t side = game->side_to_move;
  char text[128];
  const std::string before = make_fen_string(game.get(), text);

  make_room_for_move(game.get());
  const size_t kept = game->moves_played;
  EXPECT_GE(kept, KEPT_GAME_HISTORY);
  EXPECT_LT(kept, MAX_GAME_LENGTH);
  EXPECT_EQ((MAX_GAME_LENGTH - kept) % 2, 0u) << "an even number of half-moves is forgotten";
  // The pointer must follow the current position to its new place in the list.
  EXPECT_EQ(game->board, game->board_list + kept);
  EXPECT_EQ(std::memcmp(&now, game->board, sizeof now), 0);
  EXPECT_EQ(game->side_to_move, side);
  for (size_t n = 0; n <= kept; n++) {
    // What was at MAX_GAME_LENGTH - kept + n is now at n. If 100 half-moves were dropped, entry 0
    // is the old entry 100 and entry kept is the old last one.
    EXPECT_EQ(game->board_list[n].hash, keys[MAX_GAME_LENGTH - kept + n]) << n;
    EXPECT_EQ(game->fifty_counter[n], counts[MAX_GAME_LENGTH - kept + n]) << n;
  }
  EXPECT_TRUE(draw_by_repetition(game.get()));
  // The same position, side to move, counts and move number.
  EXPECT_EQ(make_fen_string(game.get(), text), before);
  // Moves are taken back as far as the oldest position kept.
  while (game->moves_played) takeback(game.get());
  // The start of the shortened history is its oldest kept position, not the one the game was set
  // up from.
  EXPECT_EQ(game->board->hash, keys[MAX_GAME_LENGTH - kept]);
}

}  // namespace
