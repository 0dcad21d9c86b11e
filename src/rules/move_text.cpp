// Moves as text: the engine's long algebraic form, standard algebraic
// notation, and the reader that accepts both and the protocols' coordinates.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "game.h"
#include "movegen.h"

namespace {

char static_move_buffer[16];

const char *promotion_suffix(move_t move)
{
  if (is_promotion_move(move)) return piece_str[is_promotion_move(move)];
  if (is_capture_move(move) && is_enpassant_move(move)) return "ep";
  return "";
}

// The character at index i, or 0 past the end of the text.
char at(const char *str, size_t len, size_t i) { return i < len ? str[i] : '\0'; }

int square_at(const char *str, size_t len, size_t i) { return parse_square(at(str, len, i), at(str, len, i + 1)); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)); }

// A promotion piece letter; lower case is accepted too, as people type it.
int promotion_type_of(char c)
{
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'N': return KNIGHT;
    case 'B': return BISHOP;
    case 'R': return ROOK;
    case 'Q': return QUEEN;
    default: return 0;
  }
}

// Moves looked up by origin and destination: a plain move at once, a
// promotion when it is the requested one, else the last promotion seen.
move_t lookup(const movelist_t &ml, int from, int to, int promotion)
{
  move_t last = 0;
  for (int n = 0; n < ml.num_moves; n++) {
    move_t m = ml.move[n];
    if (get_move_origin(m) != from || get_move_destination(m) != to) continue;
    if (!is_promotion_move(m) || is_promotion_move(m) == promotion) return m;
    last = m;
  }
  return last;
}

// The first legal move of a piece type to a square, optionally restricted
// to an origin file or rank.
move_t find_piece_move(const movelist_t &ml, int type, int to, int file, int rank)
{
  for (int n = 0; n < ml.num_moves; n++) {
    move_t m = ml.move[n];
    if (decode_piece_type(get_move_piece(m)) != type || get_move_destination(m) != to) continue;
    if (file >= 0 && unpack_file(get_move_origin(m)) != file) continue;
    if (rank >= 0 && unpack_rank(get_move_origin(m)) != rank) continue;
    return m;
  }
  return 0;
}

}  // namespace

char *move_string(move_t move, char *buffer)
{
  char *s = buffer ? buffer : static_move_buffer;
  if (move == 0) {
    snprintf(s, 15, "...");
  } else if (is_castle_move(move)) {
    snprintf(s, 15, "%s", unpack_file(get_move_destination(move)) == 6 ? "O-O" : "O-O-O");
  } else {
    int type = decode_piece_type(get_move_piece(move));
    snprintf(s, 15, "%s%s%s%s%s", type == PAWN ? "" : piece_str[type], square_str[get_move_origin(move)],
             is_capture_move(move) ? "x" : "-", square_str[get_move_destination(move)], promotion_suffix(move));
  }
  return s;
}

char *short_move_string(move_t move, const movelist_t *movelist, char *buffer)
{
  char *s = buffer ? buffer : static_move_buffer;
  if (move == 0) {
    snprintf(s, 15, "...");
    return s;
  }
  if (is_castle_move(move)) {
    snprintf(s, 15, "%s", unpack_file(get_move_destination(move)) == 6 ? "O-O" : "O-O-O");
    return s;
  }
  int from = get_move_origin(move), to = get_move_destination(move);
  piece_t piece = get_move_piece(move);
  const char *separator = is_capture_move(move) ? "x" : "";
  char prefix[4] = "";
  char disambiguation[4] = "";
  if (decode_piece_type(piece) == PAWN) {
    if (is_capture_move(move)) snprintf(prefix, sizeof prefix, "%s", file_names[unpack_file(from)]);
  } else {
    snprintf(prefix, sizeof prefix, "%s", piece_str[decode_piece_type(piece)]);
    if (movelist) {
      int same = 0, same_file = 0;
      for (int n = 0; n < movelist->num_moves; n++) {
        move_t m = movelist->move[n];
        if (get_move_piece(m) != piece || get_move_destination(m) != to) continue;
        same++;
        if (unpack_file(get_move_origin(m)) == unpack_file(from)) same_file++;
      }
      if (same >= 2)
        snprintf(disambiguation, sizeof disambiguation, "%s",
                 same_file == 1 ? file_names[unpack_file(from)] : row_names[unpack_rank(from)]);
    }
  }
  snprintf(s, 15, "%s%s%s%s%s", prefix, disambiguation, separator, square_str[to], promotion_suffix(move));
  return s;
}

bool move_is_long_algebraic(const char *str)
{
  size_t len = std::strlen(str);
  return len > 3 && is_letter(str[0]) && is_letter(str[2]) && is_digit(str[1]) && is_digit(str[3]);
}

move_t move_string_to_move(gamestate_t *game, const char *move_str)
{
  movelist_t ml;
  generate_legal_moves(&ml, game->board, game->side_to_move);
  const char *str = move_str;
  size_t len = std::strlen(str);
  if (len == 0) return 0;

  // Coordinates: e2e4, e7e8q. Without a piece letter a promotion stays the
  // first one generated. They start with a file letter, which keeps a rank
  // disambiguation such as R1e2 or N8h6 for the standard notation below.
  if (move_is_long_algebraic(str) && str[0] >= 'a' && str[0] <= 'h') {
    int n = validate_move(&ml, square_at(str, len, 0), square_at(str, len, 2));
    if (n < 0) return 0;
    move_t move = ml.move[n];
    if (is_promotion_move(move)) {
      switch (at(str, len, 4)) {
        case 'q': move = set_promotion_piece(move, QUEEN); break;
        case 'r': move = set_promotion_piece(move, ROOK); break;
        case 'b': move = set_promotion_piece(move, BISHOP); break;
        case 'n': move = set_promotion_piece(move, KNIGHT); break;
        default: break;
      }
    }
    return move;
  }

  int home = game->side_to_move == WHITE ? E1 : E8;
  // Castling, with the letter O or, as many people write it, the digit 0.
  if (str[0] == 'O' || (str[0] == '0' && at(str, len, 1) == '-'))
    return lookup(ml, home, len < 5 ? home + 2 : home - 2, 0);

  if (std::isupper(static_cast<unsigned char>(str[0]))) {
    // The long form: Ng1-f3, Ng1xf3.
    if (at(str, len, 3) == 'x' || at(str, len, 3) == '-')
      return lookup(ml, square_at(str, len, 1), square_at(str, len, 4), 0);

    int type = PAWN;
    switch (str[0]) {
      case 'B': type = BISHOP; break;
      case 'K': type = KING; break;
      case 'N': type = KNIGHT; break;
      case 'Q': type = QUEEN; break;
      case 'R': type = ROOK; break;
      default: break;
    }
    char second = at(str, len, 1), third = at(str, len, 2);
    if (is_digit(third)) return find_piece_move(ml, type, square_at(str, len, 1), -1, -1);
    if (second == 'x') return find_piece_move(ml, type, square_at(str, len, 2), -1, -1);
    size_t to_index = third == 'x' ? 3 : 2;
    if (second >= 'a' && second <= 'h')
      return find_piece_move(ml, type, square_at(str, len, to_index), second - 'a', -1);
    if (second >= '1' && second <= '8')
      return find_piece_move(ml, type, square_at(str, len, to_index), -1, second - '1');
    return 0;
  }

  if (std::islower(static_cast<unsigned char>(str[0]))) {
    // The long pawn form: e2-e4, e5xd6, e7-e8=Q.
    if (at(str, len, 2) == 'x' || at(str, len, 2) == '-') {
      // The promotion piece after "=", or right after the square as the
      // engine's own long form writes it (e7-e8Q, b7xa8N).
      int promotion = at(str, len, 5) == '=' ? promotion_type_of(at(str, len, 6)) : promotion_type_of(at(str, len, 5));
      return lookup(ml, square_at(str, len, 0), square_at(str, len, 3), promotion);
    }
    // Standard algebraic pawn moves: e4, e8=Q, exd5, exd8=Q.
    int to, file = -1;
    size_t after_square;
    if (is_digit(at(str, len, 1))) {
      to = square_at(str, len, 0);
      after_square = 2;
    } else {
      to = square_at(str, len, 2);
      file = str[0] - 'a';
      after_square = 4;
    }
    // The promotion piece after "=", or right after the square as the
    // engine's own standard notation writes it (e8N, dxe8R).
    const char *equals = std::strchr(str, '=');
    int promotion = equals ? promotion_type_of(equals[1]) : promotion_type_of(at(str, len, after_square));
    move_t last = 0;
    for (int n = 0; n < ml.num_moves; n++) {
      move_t m = ml.move[n];
      if (decode_piece_type(get_move_piece(m)) != PAWN || get_move_destination(m) != to) continue;
      if (file >= 0 && unpack_file(get_move_origin(m)) != file) continue;
      if (!is_promotion_move(m) || is_promotion_move(m) == promotion) return m;
      last = m;
    }
    return last;
  }
  return 0;
}
