// Clearing a position and printing it for a person at the console.
#include "board.h"

#include <cstring>

bool ansi_colours = false;
// Works independently of ansi_colours, which chooses the layout of the board, while this chooses
// the signs for the pieces.
bool unicode_board = false;

namespace {

// Indexed by piece type, from pawn (0) to king (5), as are the symbol tables below.
const char *const piece_letters = "pnbrqk";

// Chess symbols in UTF-8, king first; outline (White) then filled (Black).
const char *const outline_symbols[6] = {"\u2659", "\u2658", "\u2657", "\u2656", "\u2655", "\u2654"};
const char *const filled_symbols[6] = {"\u265f", "\u265e", "\u265d", "\u265c", "\u265b", "\u265a"};

// filled_only gives White the filled symbols too, for the coloured board, where the text colour
// tells the sides apart. Letters ignore it, as capitals mark White. The space after the sign makes
// each piece two columns wide.
void print_piece(FILE *file, piece_t piece, bool filled_only)
{
  int type = decode_piece_type(piece);
  bool white = decode_piece_colour(piece) == WHITE;
  if (unicode_board) {
    fputs(white && !filled_only ? outline_symbols[type] : filled_symbols[type], file);
  } else {
    char letter = piece_letters[type];
    fputc(white ? letter - 'a' + 'A' : letter, file);
  }
  fputc(' ', file);
}

// On a1 the sum is 0, even and so dark; on h1 it is 7, a light square.
bool is_dark(int square) { return ((unpack_rank(square) + unpack_file(square)) & 1) == 0; }

}  // namespace

// Zero bytes also mean no en-passant square, since ep_square 0 stands for none.
void clear_board(board_t *board) { std::memset(board, 0, sizeof *board); }

void print_board_file(FILE *file, const board_t *board)
{
  bitboard_t occupied = get_occupied(board);
  if (ansi_colours) {
    for (int rank = 7; rank >= 0; rank--) {
      fprintf(file, "% 2d", rank + 1);
      // Bold is switched on again for each rank, because the reset at the end of the line clears
      // it.
      fputs("\033[1m", file);
      for (int f = 0; f < 8; f++) {
        int sq = pack_row_file(rank, f);
        fputs(is_dark(sq) ? "\033[41m" : "\033[43m", file);
        if (occupied & square_bitboards[sq]) {
          piece_t piece = get_piece(board, sq);
          fputs(decode_piece_colour(piece) == WHITE ? "\033[37m" : "\033[30m", file);
          print_piece(file, piece, true);
        } else {
          fputs("  ", file);
        }
      }
      fputs("\033[0m\n", file);
    }
    fputs("  ", file);
    for (int f = 0; f < 8; f++) fprintf(file, "%c ", 'a' + f);
    fputs("\n", file);
    return;
  }

  fputs("+--+--+--+--+--+--+--+--+\n", file);
  for (int rank = 7; rank >= 0; rank--) {
    for (int f = 0; f < 8; f++) {
      int sq = pack_row_file(rank, f);
      fputc('|', file);
      if (occupied & square_bitboards[sq]) print_piece(file, get_piece(board, sq), false);
      else fputs(is_dark(sq) ? "+ " : "  ", file);
    }
    fputs("|\n+--+--+--+--+--+--+--+--+\n", file);
  }
}

void print_board(const board_t *board) { print_board_file(stdout, board); }

void print_bitboards_file(FILE *file, const board_t *board)
{
  fputs("White pieces\tBlack pieces\tUnmoved pieces\tFlipped \tRotated+\tRotated-\n", file);
  for (int rank = 7; rank >= 0; rank--) {
    print_uint8(file, get_bitboard_row(board->bbc[0], rank));
    fputc('\t', file);
    print_uint8(file, get_bitboard_row(board->bbc[1], rank));
    fputc('\t', file);
    print_uint8(file, get_bitboard_row(board->init, rank));
    // The last three headings get empty rows, printed as dots, to keep the columns aligned.
    for (int group = 0; group < 3; group++) {
      fputc('\t', file);
      print_uint8(file, 0);
    }
    fputc('\n', file);
  }
  fputs("\nPawns     Knights   Bishops   Rooks     Queens    Kings      e.p.\n", file);
  // The square becomes a one-bit board so that it prints like the piece sets; 0 gives an empty
  // one.
  bitboard_t ep = board->ep_square ? square_bitboards[board->ep_square] : 0;
  for (int rank = 7; rank >= 0; rank--) {
    for (int type = PAWN; type <= KING; type++) {
      print_uint8(file, get_bitboard_row(board->bbp[type], rank));
      fputs("  ", file);
    }
    print_uint8(file, get_bitboard_row(ep, rank));
    fputc('\n', file);
  }
}

void print_bitboards(const board_t *board) { print_bitboards_file(stdout, board); }
