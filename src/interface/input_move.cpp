#include "interface/input_move.h"

#include <cstdio>
#include <cstring>

#include "game.h"
#include "inline/game.h"
#include "interface/line_text.h"
#include "rules/move_text.h"

bool input_move(gamestate_t *game, const char *text)
{
  if (!game || !text) return false;
  text = skip_blanks(text);
  if (!*text) return false;
  move_t move = move_string_to_move(game, text);
  if (!move) return false;
  make_room_for_move(game);
  playmove(game, move);
  return true;
}

bool lacks_promotion_piece(gamestate_t *game, const char *text)
{
  if (!game || !text) return false;
  text = skip_blanks(text);
  // The move itself, without the check or mate sign after it.
  size_t length = std::strcspn(text, " \t");
  while (length > 0 && std::strchr("+#", text[length - 1])) length--;
  if (length == 0 || length > 8) return false;
  // With a queen named, SAN (b8=Q) or coordinates (b7b8q).
  for (const char *piece : {"=Q", "q"}) {
    char with_piece[16];
    std::snprintf(with_piece, sizeof with_piece, "%.*s%s", static_cast<int>(length), text, piece);
    if (move_string_to_move(game, with_piece)) return true;
  }
  return false;
}
