// Making and unmaking moves on a game record (copy-make), null moves,
// in-check tests and repetition. These run at every node of the search.
#pragma once

#include <cstring>

#include "../game.h"
#include "../movegen.h"

inline bool player_in_check(const gamestate_t *game, uint8_t side)
{
  const board_t *board = game->board;
  bitboard_t king = board->bbp[KING] & board->bbc[side_index(side)];
  if (!king) return false;
  int k = bitscan64(king);
  return square_is_attacked(board, super_attack[k], k, side ^ 0x80);
}

// Does the move just played attack the king of side (the side now to move)?
// Cheap filters first: only a piece that started or stopped on a line to the
// king can have changed whether it is attacked.
inline bool move_checked_player(const gamestate_t *game, int side, move_t move)
{
  const board_t *board = game->board;
  bitboard_t king = board->bbp[KING] & board->bbc[side];
  if (!king) return false;
  int k = bitscan64(king);
  int from = get_move_origin(move), to = get_move_destination(move);
  bitboard_t origin = square_bitboards[from];
  bitboard_t touched = origin | square_bitboards[to] | square_bitboards[get_capture_square(move)];
  if (!is_castle_move(move) && !(super_attack[k] & touched)) return false;
  uint8_t mover = get_move_player(move);
  if (decode_piece_type(get_move_piece(move)) == KNIGHT || is_promotion_move(move) == KNIGHT)
    if (knight_attack[to] & square_bitboards[k]) return true;
  if (rays[k] & touched) return square_is_attacked(board, super_attack[k], k, mover);
  if (is_castle_move(move)) {
    int rook_to = (from + to) / 2;
    if (rays[k] & square_bitboards[rook_to]) return square_is_attacked(board, super_attack[k], k, mover);
  }
  return false;
}

inline void playmove(gamestate_t *game, move_t move)
{
  board_t *board = game->board + 1;
  std::memcpy(board, game->board, sizeof(board_t));
  game->board = board;

  if (is_capture_move(move)) {
    remove_known_piece(board, get_captured_piece(move), get_capture_square(move));
    board->piece_count--;
  }

  game->move_list[game->moves_played] = move;
  game->moves_played++;

  const int previous = game->fifty_counter[game->moves_played - 1];
  game->fifty_counter[game->moves_played] =
      is_irreversible_move(move) ? 0 : static_cast<fifty_count_t>(previous < MAX_FIFTY_COUNT ? previous + 1 : previous);

  piece_t piece = get_move_piece(move);
  int from = get_move_origin(move), to = get_move_destination(move);
  move_piece(board, piece, from, to);

  if (is_doublep_move(move)) {
    int ep = get_capture_square(move);
    if (ep != board->ep_square) {
      board->hash ^= en_passant_key[board->ep_square] ^ en_passant_key[ep];
      board->ep_square = static_cast<int8_t>(ep);
    }
  } else if (board->ep_square) {
    board->hash ^= en_passant_key[board->ep_square] ^ en_passant_key[0];
    board->ep_square = 0;
  }

  if (is_promotion_move(move)) {
    remove_known_piece(board, piece, to);
    place_promotion_piece(board, to, get_promotion_piece(move));
  }

  int side = piece_colour(piece);
  if (is_castle_move(move)) {
    board->did_castle[side] = true;
    castle_rook(board, side, get_castle_flags(move));
  }

  game->side_to_move ^= 0x80;
  board->hash ^= side_to_move_key;
  board->in_check = move_checked_player(game, side ^ 1, move);
}

inline void takeback_no_check(gamestate_t *game)
{
  game->board--;
  game->side_to_move ^= 0x80;
  game->moves_played--;
}

inline void takeback(gamestate_t *game)
{
  if (game->moves_played > 0) takeback_no_check(game);
}

// Passes the move. Made only by a side that is not in check, so the in-check
// flag stays as it was. The fifty-move counter of the new slot is not read by
// anything (the draw tests look at the slot before the last move), but it is
// written with the natural value so the record never holds stale data.
inline void play_null_move(gamestate_t *game)
{
  game->move_list[game->moves_played] = 0;
  game->moves_played++;
  const int previous = game->fifty_counter[game->moves_played - 1];
  game->fifty_counter[game->moves_played] =
      static_cast<fifty_count_t>(previous < MAX_FIFTY_COUNT ? previous + 1 : previous);
  board_t *board = game->board + 1;
  std::memcpy(board, game->board, sizeof(board_t));
  game->board = board;
  game->side_to_move ^= 0x80;
  board->hash ^= side_to_move_key ^ en_passant_key[0] ^ en_passant_key[board->ep_square];
  board->ep_square = 0;
}

// Called after playmove for the side that made the move, valid only when that
// side was not in check before it: a king that was safe can only be exposed
// along a line through the square the moving piece left.
inline bool move_leaves_player_in_check(const gamestate_t *game, move_t move, uint8_t side)
{
  if (decode_piece_type(get_move_piece(move)) == KING) return player_in_check(game, side);
  // En passant empties two squares, and in positions set up from text the
  // second one can open a diagonal to the king: the full test settles it.
  if (is_capture_move(move) && is_enpassant_move(move)) return player_in_check(game, side);
  const board_t *board = game->board;
  int me = side_index(side);
  bitboard_t king = board->bbp[KING] & board->bbc[me];
  if (!king) return false;
  int k = bitscan64(king);
  int from = get_move_origin(move);
  bitboard_t enemy = board->bbc[me ^ 1];
  if (orth[from] & square_bitboards[k]) {
    bitboard_t candidates = enemy & get_rook_movers(board) & orth[from] & orth[k];
    if (candidates && square_is_attacked(board, candidates, k, side ^ 0x80)) return true;
  }
  if (diag[from] & square_bitboards[k]) {
    bitboard_t candidates = enemy & get_bishop_movers(board) & diag[from] & diag[k];
    if (candidates && square_is_attacked(board, candidates, k, side ^ 0x80)) return true;
  }
  return false;
}

// Earlier occurrences of the current position, within the reversible tail of
// the history (the scan stops at a capture, pawn move or null move).
inline int count_repetition(const gamestate_t *game)
{
  int count = 0;
  long n = static_cast<long>(game->moves_played) - 2;
  uint64_t hash = game->board->hash;
  while (n >= 0) {
    if (is_irreversible_move(game->move_list[n + 1])) break;
    if (is_irreversible_move(game->move_list[n])) break;
    if (game->board_list[n].hash == hash) count++;
    n -= 2;
  }
  return count;
}

// Three earlier occurrences, four in all.
inline bool draw_by_repetition(const gamestate_t *game) { return count_repetition(game) > 2; }

// A draw either player may claim: the position repeated as above, or more
// than 101 half-moves without a capture or a pawn move.
inline bool drawn_by_rule(const gamestate_t *game)
{
  return draw_by_repetition(game) || game->fifty_counter[game->moves_played] > 101;
}
