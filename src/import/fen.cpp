// Setting up positions from FEN strings and EPD files.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game.h"
#include "movegen.h"

namespace {

const char *skip_blanks(const char *p)
{
  while (*p == ' ') p++;
  return p;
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

}  // namespace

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

  p = skip_blanks(p);
  game->side_to_move = WHITE;
  if (*p == 'b') {
    game->side_to_move = BLACK;
    board->hash ^= side_to_move_key;
  }
  if (*p) p++;

  p = skip_blanks(p);
  board->init &= ~(board->bbp[ROOK] | board->bbp[KING]);
  for (; *p && *p != ' '; p++) {
    if (*p == 'K') board->init |= square_bitboards[E1] | square_bitboards[H1];
    if (*p == 'Q') board->init |= square_bitboards[A1] | square_bitboards[E1];
    if (*p == 'k') board->init |= square_bitboards[E8] | square_bitboards[H8];
    if (*p == 'q') board->init |= square_bitboards[A8] | square_bitboards[E8];
  }
  if (*p) p++;
  p = skip_blanks(p);

  board->ep_square = 0;
  if (std::isalpha(static_cast<unsigned char>(*p))) {
    int ep = p[1] ? parse_square(p[0], p[1]) : -1;
    if (ep > 0) {
      board->ep_square = static_cast<int8_t>(ep);
      board->hash ^= en_passant_key[ep];
    }
  }
  while (*p && *p != ' ') p++;

  p = skip_blanks(p);
  game->fifty_counter[0] = 0;
  if (*p) {
    // The counter holds 0 to 127; a clock beyond that is as good as 127.
    long clock = std::strtol(p, nullptr, 10);
    game->fifty_counter[0] = static_cast<int8_t>(clock < 0 ? 0 : clock > 127 ? 127 : clock);
  }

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
