#include "computer/ponder.h"

#include "computer/computer.h"
#include "computer/legal_move.h"
#include "movegen.h"
#include "rules/move_text.h"

namespace {

// Pondering has no depth limit of its own: only input ends it.
constexpr int PONDER_DEPTH = 60;

}  // namespace

bool computer_ponder(gamestate_t *game, bool (*input_check)(gamestate_t *game), bool (*line_waiting)())
{
  const move_t expected = game->ponder_move;
  game->pondering = false;

  // The position may have changed since the reply was foreseen (a take-back,
  // a new position): then the move may not even be legal here any more.
  if (!is_legal_move(game, expected)) return false;
  make_room_for_move(game);

  game->pondering = true;
  const uint64_t hint_key = game->board->hash ^ expected ^ (static_cast<uint64_t>(game->moves_played) << 32);
  if (game->xboard_output && game->ponder_hint_key != hint_key) {
    game->ponder_hint_key = hint_key;
    movelist_t moves;
    generate_moves(&moves, game->board, game->side_to_move);
    char san[16];
    game->xboard_output("Hint: %s\n", short_move_string(expected, &moves, san));
  }
  playmove(game, expected);
  const size_t after_expected = game->moves_played;

  bool (*const saved_keyboard)(gamestate_t *) = game->check_keyboard;
  bool (*const saved_clock)(const gamestate_t *) = game->check_clock;
  game->check_keyboard = input_check;
  game->check_clock = nullptr;  // input alone ends the search

  // The engine searches as if it were to move after the expected reply; the
  // move it finds, when the driver plays one, is taken back here.
  computer_play(game, PONDER_DEPTH);
  while (game->moves_played > after_expected) takeback(game);
  takeback(game);

  game->check_keyboard = saved_keyboard;
  game->check_clock = saved_clock;
  game->pondering = false;
  game->ponder_move = expected;

  // Input ended the search: the command loop reads it (usually the
  // opponent's move). Otherwise the search ended by itself (a mate, a single
  // reply, a book move) and pondering the same position again would only
  // repeat it, so the loop waits for input instead.
  if (!line_waiting()) game->ponder_move = 0;
  return true;
}
