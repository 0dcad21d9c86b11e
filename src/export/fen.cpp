// Writing positions as FEN strings and EPD files.
#include <cstdio>
#include <cstring>

#include "game.h"

namespace {

const size_t FEN_BUFFER_SIZE = 4096;
// Used when the caller passes no buffer. The next such call overwrites it, so a returned pointer
// must be used or copied before then.
char fen_buffer[FEN_BUFFER_SIZE];

// Does the square hold a king or a rook of the side (index)?
bool holds_king_or_rook(const board_t *board, int square, int side)
{
  return board->bbc[side] & (board->bbp[KING] | board->bbp[ROOK]) & square_bitboards[square];
}

// A right needs both squares still marked in init, and a king or rook of that side on each.
bool castling_right(const board_t *board, int king_square, int rook_square, int side)
{
  bitboard_t squares = square_bitboards[king_square] | square_bitboards[rook_square];
  return (board->init & squares) == squares && holds_king_or_rook(board, king_square, side) &&
         holds_king_or_rook(board, rook_square, side);
}

}  // namespace

char *make_fen_string(const gamestate_t *game, char *buffer)
{
  char *fen = buffer ? buffer : fen_buffer;
  const board_t *board = game->board;
  size_t n = 0;
  auto put = [&](const char *text) {
    // Leaves one place for the terminator; text beyond the limit is dropped without notice.
    for (; *text && n + 1 < FEN_BUFFER_SIZE; text++) fen[n++] = *text;
    fen[n] = '\0';
  };
  fen[0] = '\0';

  // FEN runs from the eighth rank down, and from the a-file to the h-file within each rank.
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      int sq = pack_row_file(rank, file);
      // Empty squares are only counted here; the number is written before the next piece or at the
      // end of the rank. A lone white king on the e-file gives 4, K, then 3.
      if (!(get_occupied(board) & square_bitboards[sq])) {
        empty++;
        continue;
      }
      char text[16];
      if (empty) {
        snprintf(text, sizeof text, "%d", empty);
        put(text);
        empty = 0;
      }
      piece_t piece = get_piece(board, sq);
      char letter = piece_str[decode_piece_type(piece)][0];
      if (decode_piece_colour(piece) == BLACK) letter = static_cast<char>(letter - 'A' + 'a');
      text[0] = letter;
      text[1] = '\0';
      put(text);
    }
    if (empty) {
      char text[16];
      snprintf(text, sizeof text, "%d", empty);
      put(text);
    }
    // The slash separates ranks, so none follows rank 0.
    if (rank) put("/");
  }

  put(game->side_to_move == WHITE ? " w" : " b");
  put(" ");
  bool any = false;
  if (castling_right(board, E1, H1, 0)) put("K"), any = true;
  if (castling_right(board, E1, A1, 0)) put("Q"), any = true;
  if (castling_right(board, E8, H8, 1)) put("k"), any = true;
  if (castling_right(board, E8, A8, 1)) put("q"), any = true;
  if (!any) put("-");

  char tail[64];
  // Square 0 can stand for no en-passant square because a1 can never be one. The newline is part
  // of the returned string.
  snprintf(tail, sizeof tail, " %s %d %zu\n", board->ep_square ? square_str[board->ep_square] : "-",
           game->fifty_counter[game->moves_played], full_move_number(game));
  put(tail);
  return fen;
}

// Replaces any existing content of the file; if it cannot be opened, the function returns without
// a report.
void write_epd_file(const gamestate_t *game, const char *filename)
{
  FILE *f = std::fopen(filename, "w");
  if (!f) return;
  std::fprintf(f, "%s\n", make_fen_string(game, nullptr));
  std::fclose(f);
}
