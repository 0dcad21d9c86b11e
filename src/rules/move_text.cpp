// Moves as text: the engine's long algebraic form and standard algebraic
// notation, and the one reader of moves that people and interfaces send.
#include "rules/move_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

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

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)); }
bool is_file_letter(char c) { return c >= 'a' && c <= 'h'; }
bool is_rank_digit(char c) { return c >= '1' && c <= '8'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A promotion never names a king or a pawn: such a letter is read, so that
// the text is not taken for something else, and then matches no move.
constexpr int NO_SUCH_PROMOTION = -1;

// A piece letter after a promotion square, in either case as people type
// it; 0 for a character that is no piece letter.
int promotion_of_letter(char c)
{
  switch (c) {
    case 'N': case 'n': return KNIGHT;
    case 'B': case 'b': return BISHOP;
    case 'R': case 'r': return ROOK;
    case 'Q': case 'q': return QUEEN;
    case 'K': case 'k': case 'P': case 'p': return NO_SUCH_PROMOTION;
    default: return 0;
  }
}

// The piece letter that opens a piece move (upper case only: a lower-case
// b is the b-file); -1 for none.
int piece_of_letter(char c)
{
  switch (c) {
    case 'P': return PAWN;
    case 'N': return KNIGHT;
    case 'B': return BISHOP;
    case 'R': return ROOK;
    case 'Q': return QUEEN;
    case 'K': return KING;
    default: return -1;
  }
}

// What a move text says about the move; -1 (or false) where it says nothing.
struct move_description_t {
  int piece = -1;
  int from_file = -1, from_rank = -1;
  int to = -1;
  bool capture = false;     // written with "x"
  bool en_passant = false;  // written with "ep" or "e.p."
  int promotion = 0;        // the piece type named for a promotion
};

bool origin_given(const move_description_t &d) { return d.from_file >= 0 && d.from_rank >= 0; }

void drop_trailing_blanks_and_marks(std::string_view &t)
{
  while (!t.empty() && (is_blank(t.back()) || std::string_view("+#!?").find(t.back()) != std::string_view::npos))
    t.remove_suffix(1);
}

bool drop_suffix(std::string_view &t, std::string_view suffix)
{
  if (t.size() < suffix.size() || t.substr(t.size() - suffix.size()) != suffix) return false;
  t.remove_suffix(suffix.size());
  return true;
}

// Coordinates as the protocols send them: e2e4, e7e8q.
bool read_coordinates(std::string_view t, move_description_t *d)
{
  if (t.size() != 4 && t.size() != 5) return false;
  if (!is_file_letter(t[0]) || !is_rank_digit(t[1]) || !is_file_letter(t[2]) || !is_rank_digit(t[3])) return false;
  d->from_file = t[0] - 'a';
  d->from_rank = t[1] - '1';
  d->to = parse_square(t[2], t[3]);
  if (t.size() == 5 && !(d->promotion = promotion_of_letter(t[4]))) return false;
  return true;
}

// Castling with the letter O or, as many people write it, the digit 0.
bool read_castling(std::string_view t, int home, move_description_t *d)
{
  static const std::string_view short_castling[] = {"O-O", "OO", "0-0", "00"};
  static const std::string_view long_castling[] = {"O-O-O", "OOO", "0-0-0", "000"};
  int to = -1;
  for (std::string_view text : short_castling)
    if (t == text) to = home + 2;
  for (std::string_view text : long_castling)
    if (t == text) to = home - 2;
  if (to < 0) return false;
  d->piece = KING;
  d->from_file = unpack_file(home);
  d->from_rank = unpack_rank(home);
  d->to = to;
  return true;
}

// Every other notation, read from the end: [piece] [origin file] [origin
// rank] [x or -] destination [[=] promotion piece].
bool read_notation(std::string_view t, move_description_t *d)
{
  size_t begin = 0, end = t.size();
  if (end > 0 && piece_of_letter(t[0]) >= 0) d->piece = piece_of_letter(t[begin++]);
  if (end > begin && (d->promotion = promotion_of_letter(t[end - 1]))) {
    end--;
    if (end > begin && t[end - 1] == '=') end--;
  }
  if (end < begin + 2 || (d->to = parse_square(t[end - 2], t[end - 1])) < 0) return false;
  end -= 2;
  char separator = 0;
  if (end > begin && (t[end - 1] == 'x' || t[end - 1] == '-')) separator = t[--end];
  if (end > begin && is_rank_digit(t[end - 1])) d->from_rank = t[--end] - '1';
  if (end > begin && is_file_letter(t[end - 1])) d->from_file = t[--end] - 'a';
  if (end != begin) return false;
  d->capture = separator == 'x';
  // A "-" stands only between two full squares (e2-e4, Ng1-f3).
  if (separator == '-' && !origin_given(*d)) return false;
  if (d->piece < 0 && !origin_given(*d)) {
    // A pawn in standard notation: e4, or a capture from its file, exd5.
    if (d->from_rank >= 0 || (d->from_file >= 0) != d->capture) return false;
    d->piece = PAWN;
  }
  return true;
}

bool fits_description(move_t m, const move_description_t &d)
{
  if (d.piece >= 0 && decode_piece_type(get_move_piece(m)) != d.piece) return false;
  if (get_move_destination(m) != d.to) return false;
  if (d.from_file >= 0 && unpack_file(get_move_origin(m)) != d.from_file) return false;
  if (d.from_rank >= 0 && unpack_rank(get_move_origin(m)) != d.from_rank) return false;
  if (d.capture && !is_capture_move(m)) return false;
  if (d.en_passant && !(is_capture_move(m) && is_enpassant_move(m))) return false;
  return is_promotion_move(m) == d.promotion;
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
      // The origin file when it tells the pieces apart, else the rank, and
      // both when neither does (three queens that reach one square).
      int same = 0, same_file = 0, same_rank = 0;
      for (int n = 0; n < movelist->num_moves; n++) {
        move_t m = movelist->move[n];
        if (get_move_piece(m) != piece || get_move_destination(m) != to) continue;
        same++;
        if (unpack_file(get_move_origin(m)) == unpack_file(from)) same_file++;
        if (unpack_rank(get_move_origin(m)) == unpack_rank(from)) same_rank++;
      }
      if (same >= 2)
        snprintf(disambiguation, sizeof disambiguation, "%s",
                 same_file == 1 ? file_names[unpack_file(from)]
                 : same_rank == 1 ? row_names[unpack_rank(from)]
                                  : square_str[from]);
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

move_t read_move_text(const gamestate_t *game, const char *text, size_t length, move_notations_t notations)
{
  if (!game || !text) return 0;
  std::string_view t(text, length);
  while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);

  move_description_t d;
  if (notations == COORDINATES_ONLY) {
    if (!read_coordinates(t, &d)) return 0;
  } else {
    drop_trailing_blanks_and_marks(t);
    if (drop_suffix(t, "e.p.") || drop_suffix(t, "ep")) {
      d.en_passant = true;
      drop_trailing_blanks_and_marks(t);
    }
    int home = game->side_to_move == WHITE ? E1 : E8;
    if (!read_castling(t, home, &d) && !read_notation(t, &d)) return 0;
  }

  // The text must name exactly one legal move.
  movelist_t ml;
  generate_legal_moves(&ml, game->board, game->side_to_move);
  move_t found = 0;
  int matches = 0;
  for (int n = 0; n < ml.num_moves; n++) {
    if (!fits_description(ml.move[n], d)) continue;
    found = ml.move[n];
    matches++;
  }
  return matches == 1 ? found : 0;
}

void print_movelist(const movelist_t *ml)
{
  char buffer[16];
  for (int n = 0; n < ml->num_moves; n++) printf("%s ", move_string(ml->move[n], buffer));
  printf("\n");
}

move_t move_string_to_move(gamestate_t *game, const char *move_str)
{
  return move_str ? read_move_text(game, move_str, std::strlen(move_str), ALL_NOTATIONS) : 0;
}
