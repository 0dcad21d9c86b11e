// Setting up positions from FEN strings and EPD files.
#include "import/fen.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game.h"
#include "movegen.h"

namespace {

// The fields of a FEN are separated by spaces (a tab is no separator).
const char *skip_spaces(const char *p)
{
  while (*p == ' ') p++;
  return p;
}

// The number that opens the field at *p, or fallback when the field is
// none; *p moves on past the field.
long read_number_field(const char **p, long fallback)
{
  const char *start = *p;
  char *end;
  const long n = std::strtol(start, &end, 10);
  while (**p && **p != ' ') (*p)++;
  return end == start ? fallback : n;
}

int piece_type_of_letter(char c)
{
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'p': return PAWN;
    case 'n': return KNIGHT;
    case 'b': return BISHOP;
    case 'r': return ROOK;
    case 'q': return QUEEN;
    case 'k': return KING;
    default: return -1;
  }
}

// The en-passant square of the text, kept only when a pawn of the side to
// move could take there: the square is on the sixth rank (third for Black),
// it and the square the enemy pawn came from are empty, the enemy pawn
// stands in front of it, and a pawn of the side to move beside that one.
// This is the rule a double push follows when it records the square, so
// the position and its key are those of the game that led to it.
bool en_passant_square_is_usable(const board_t *board, int ep, uint8_t side_to_move)
{
  int side = side_index(side_to_move);
  int up = side == 0 ? 8 : -8;
  if (unpack_rank(ep) != (side == 0 ? 5 : 2)) return false;
  bitboard_t occupied = get_occupied(board);
  if (occupied & (square_bitboards[ep] | square_bitboards[ep + up])) return false;
  int victim = ep - up;
  bitboard_t pawns = board->bbp[PAWN];
  if (!(pawns & board->bbc[side ^ 1] & square_bitboards[victim])) return false;
  return ep_neighbours[victim - 24] & pawns & board->bbc[side];
}

// A castling right stands only while the side's king and rook are on
// their squares.
bool castling_is_supported(const board_t *board, int side, int king_square, int rook_square)
{
  return (board->bbp[KING] & board->bbc[side] & square_bitboards[king_square]) &&
         (board->bbp[ROOK] & board->bbc[side] & square_bitboards[rook_square]);
}

}  // namespace

const char *find_fen_text_fault(const char *str)
{
  if (!str) return "no position";
  // A tab before the last word of the position fields (placement, side,
  // castling, en passant, clock, move number).
  const char *last = str + std::strlen(str);
  while (last > str && std::isspace(static_cast<unsigned char>(last[-1]))) last--;
  int field = 1;
  for (const char *p = str; p < last && field <= 6; p++) {
    if (*p == '\t') return "a tab between the fields (they are separated by blanks)";
    if (*p == ' ' && p[1] != ' ') field++;
  }
  int ranks = 1, squares = 0;
  for (const char *p = str; *p && *p != ' '; p++) {
    if (*p == '/') {
      if (squares < 8) return "a rank of fewer than eight squares";
      ranks++;
      squares = 0;
    } else if (*p >= '1' && *p <= '9') {
      squares += *p - '0';
    } else if (piece_type_of_letter(*p) >= 0) {
      squares++;
    }
    if (squares > 8) return "a rank of more than eight squares";
    if (ranks > 8) return "more than eight ranks";
  }
  if (squares < 8) return ranks < 8 ? "fewer than eight ranks" : "a rank of fewer than eight squares";
  if (ranks < 8) return "fewer than eight ranks";
  // The side to move, when given, is w or b and nothing else.
  const char *side = skip_spaces(str + std::strcspn(str, " "));
  if (*side && !((*side == 'w' || *side == 'b') && (side[1] == '\0' || side[1] == ' ')))
    return "a side to move other than w or b";
  return nullptr;
}

void setup_fen_position(gamestate_t *game, const char *str)
{
  if (!game || !str) return;
  game->moves_played = 0;
  game->board = game->board_list;
  board_t *board = game->board;
  clear_board(board);

  // Placement. The reader is lenient: unexpected characters are skipped,
  // and a piece that would land off the board or on a square already taken
  // (a malformed placement) is dropped.
  const char *p = str;
  int cursor = 56;
  for (; *p && *p != ' '; p++) {
    if (*p == '/') {
      cursor -= 16;
    } else if (*p >= '1' && *p <= '8') {
      cursor += *p - '0';
    } else {
      int type = piece_type_of_letter(*p);
      if (type < 0) continue;
      if (cursor >= 0 && cursor < 64 && !(get_occupied(board) & square_bitboards[cursor])) {
        uint8_t colour = std::isupper(static_cast<unsigned char>(*p)) ? WHITE : BLACK;
        place_piece(board, cursor, static_cast<piece_t>(type | colour));
      }
      cursor++;
    }
  }
  board->init = get_occupied(board);

  p = skip_spaces(p);
  game->side_to_move = WHITE;
  if (*p == 'b') {
    game->side_to_move = BLACK;
    board->hash ^= side_to_move_key;
  }
  if (*p) p++;

  // Castling rights: the king and rook squares of each right the text
  // gives and the pieces support are unmoved; no other king or rook, and
  // nothing else on those squares, counts as unmoved.
  p = skip_spaces(p);
  const bitboard_t castling_squares = square_bitboards[A1] | square_bitboards[E1] | square_bitboards[H1] |
                                      square_bitboards[A8] | square_bitboards[E8] | square_bitboards[H8];
  board->init &= ~(board->bbp[ROOK] | board->bbp[KING] | castling_squares);
  for (; *p && *p != ' '; p++) {
    static const struct {
      char letter;
      int side, king, rook;
    } rights[] = {{'K', 0, E1, H1}, {'Q', 0, E1, A1}, {'k', 1, E8, H8}, {'q', 1, E8, A8}};
    for (const auto &right : rights)
      if (*p == right.letter && castling_is_supported(board, right.side, right.king, right.rook))
        board->init |= square_bitboards[right.king] | square_bitboards[right.rook];
  }
  if (*p) p++;
  p = skip_spaces(p);

  board->ep_square = 0;
  if (std::isalpha(static_cast<unsigned char>(*p))) {
    int ep = p[1] ? parse_square(p[0], p[1]) : -1;
    if (ep > 0 && en_passant_square_is_usable(board, ep, game->side_to_move)) {
      board->ep_square = static_cast<int8_t>(ep);
      board->hash ^= en_passant_key[ep];
    }
  }
  while (*p && *p != ' ') p++;

  // A clock beyond what the counter holds is held at its largest value.
  p = skip_spaces(p);
  const long clock = read_number_field(&p, 0);
  game->fifty_counter[0] = static_cast<fifty_count_t>(std::clamp<long>(clock, 0, MAX_FIFTY_COUNT));

  // The move number: 1 when the text gives none that can be (EPD gives none).
  p = skip_spaces(p);
  const long move_number = std::clamp<long>(read_number_field(&p, 1), 1, INT_MAX);
  game->half_moves_before_history = 2 * static_cast<size_t>(move_number - 1) + (game->side_to_move == BLACK);

  board->piece_count = popcount64(get_occupied(board));
  bitboard_t king = board->bbp[KING] & board->bbc[side_index(game->side_to_move)];
  board->in_check = king && square_is_attacked(board, board_all, bitscan64(king), game->side_to_move ^ 0x80);
}

gamestate_t *load_fen_position(const char *str)
{
  gamestate_t *game = create_game();
  if (!game) return nullptr;
  start_new_game(game);
  setup_fen_position(game, str);
  return game;
}

gamestate_t *load_epd_file(const char *filename, int n)
{
  FILE *f = std::fopen(filename, "r");
  if (!f) return nullptr;
  char line[256];
  bool read_any = false;
  for (int i = 0; i <= n; i++) {
    if (!std::fgets(line, sizeof line, f)) break;
    read_any = true;
  }
  std::fclose(f);
  if (!read_any) return nullptr;
  return load_fen_position(line);
}
