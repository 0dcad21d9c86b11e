#include "interface/input_handlers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "game.h"
#include "inline/game.h"
#include "interface/command_loop.h"
#include "interface/dispatch.h"
#include "interface/line_text.h"
#include "interface/log.h"
#include "interface/xboard.h"
#include "misc/input_reader.h"
#include "misc/keypressed.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "smp/smp.h"
#include "timer/timer.h"

namespace {

// The line buffer of the handlers that read while the engine thinks.
char ponder_input[MAX_INPUT_LINE + 1];

// The lines read while the engine thinks about its move that do not steer
// the search, in the order they came: they are carried out once it has
// moved (or its move was called off). A ping among them is answered in its
// turn, so that its pong still follows the move and every line before it.
std::deque<std::string> held_lines;

bool read_line() { return take_input_line(ponder_input); }

bool read_waiting_line() { return input_line_waiting() && read_line(); }

// "quit", or the end of input, in the middle of a search. The other search
// threads are still at work in the game, its tables and the split points,
// and the main thread's own search stays where it is, so none of that is
// released or waited for: what was written is flushed and the process ends
// at once. (Waiting for the helpers to unwind could hang the exit.)
[[noreturn]] void end_program_while_searching()
{
  std::fflush(nullptr);
  std::_Exit(0);
}

// Holds the clock until "resume" arrives, so that the pause does not count
// against the move; the other search threads wait meanwhile. "quit" still
// ends the program; other lines typed meanwhile are held like those read
// while thinking.
void pause_clock(gamestate_t *game)
{
  uint64_t paused_at = get_timer();
  hold_search_threads();
  for (;;) {
    if (!read_line() || streq(ponder_input, "quit")) end_program_while_searching();
    if (line_begins_with_word(ponder_input, "resume")) break;
    if (ponder_input[0]) held_lines.emplace_back(ponder_input);
  }
  release_search_threads();
  game->start_time += get_timer() - paused_at;
}

}  // namespace

bool line_calls_off_engine_move(const char *line)
{
  for (const char *word : {"new", "force", "setboard", "undo", "remove", "takeback", "result"})
    if (line_begins_with_word(line, word)) return true;
  return false;
}

bool engine_move_called_off()
{
  return input_line_waiting() && peek_input_line(ponder_input) && line_calls_off_engine_move(ponder_input);
}

bool keyboard_input_on_move(gamestate_t *game)
{
  if (!input_line_waiting()) return false;
  if (engine_move_called_off()) {
    // The line is left for the command loop, and nothing more is read.
    game->check_keyboard = nullptr;
    return true;
  }
  if (!read_line()) return false;
  const char *line = ponder_input;
  // The dispatch table tells what the line's command does while the engine
  // thinks. The commands carried out at once (random, easy, hard, post,
  // nopost) use nothing of the loop but its game.
  loop_state_t thinking = {};
  thinking.game = game;
  const keyword_t *keyword = nullptr;
  const command_t *command = find_command(&thinking, line, &keyword);
  if (!command) return false;  // an empty line
  switch (keyword->while_thinking) {
    case CARRIED_OUT:
      command->handler(&thinking, line);
      break;
    case MOVES_NOW:
      // The search still passes through nodes as it unwinds; the lines that
      // follow belong to the command loop, so nothing more is read.
      game->check_keyboard = nullptr;
      return true;
    case DROPPED:
      break;
    case PAUSES_CLOCK:
      pause_clock(game);
      break;
    case ENDS_PROGRAM:
      end_program_while_searching();
    case HELD_FOR_LATER:
      // A move typed ahead, a question or a ping waits for the move.
      held_lines.emplace_back(line);
      break;
  }
  return false;
}

bool lines_held() { return !held_lines.empty(); }

bool line_waits_for_command_loop() { return keyboard_input_waiting() || lines_held(); }

bool take_held_line(char *line)
{
  if (held_lines.empty()) return false;
  std::snprintf(line, MAX_INPUT_LINE + 1, "%s", held_lines.front().c_str());
  held_lines.pop_front();
  return true;
}

bool uci_keyboard_input_on_move(gamestate_t *game)
{
  if (!read_waiting_line()) return false;
  const char *line = ponder_input;
  if (line_begins_with_word(line, "ponderhit")) {
    start_ponderhit_clock(game);  // the clock of the "go" line now runs
    return false;
  }
  if (line_begins_with_word(line, "stop")) {
    // A stopped search reads nothing more: the lines that follow (the next
    // "position" and "go") belong to the command loop.
    game->check_keyboard = nullptr;
    return true;
  }
  if (streq(line, "quit")) end_program_while_searching();
  // The GUI may ask at any time whether the engine is alive; the search
  // goes on.
  // Any other line (a "position" and "go" sent before the answer came, a
  // "setoption") is carried out after "bestmove", in its turn.
  if (streq(line, "isready"))
    log_xboard_output("readyok\n");
  else if (line[0])
    held_lines.emplace_back(line);
  return false;
}

bool uci_input_on_open_search(gamestate_t *game)
{
  if (!input_at_end()) return uci_keyboard_input_on_move(game);
  game->check_keyboard = nullptr;
  return true;
}

namespace {

// The root of the search under way: the game's board there and the side to
// move, whichever node of its search the game stands at now.
const board_t *search_root_board(const gamestate_t *game) { return game->root_board; }
uint8_t search_root_side(const gamestate_t *game)
{
  const size_t below = game->moves_played - static_cast<size_t>(game->root_moves_played);
  return (below & 1) ? game->side_to_move ^ 0x80 : game->side_to_move;
}

// A ponder search stands on the reply the engine expects, the last move
// before its root: that is the hint.
void send_expected_reply_hint(const gamestate_t *game)
{
  if (game->root_moves_played < 1) return;
  const size_t before = static_cast<size_t>(game->root_moves_played) - 1;
  movelist_t legal;
  generate_legal_moves(&legal, game->board_list + before, search_root_side(game) ^ 0x80);
  char san[16];
  log_xboard_output("Hint: %s\n", short_move_string(game->move_list[before], &legal, san));
}

// The waiting line is one the open search answers without stopping.
bool waiting_line_is_answered_in_search(const gamestate_t *game)
{
  return input_line_waiting() && peek_input_line(ponder_input) &&
         line_is_answered_in_search(ponder_input, game->analysing);
}

}  // namespace

bool line_is_answered_in_search(const char *line, bool analysing)
{
  for (const char *word : {"ping", "pause", "hint", "bk", "post", "nopost"})
    if (line_begins_with_word(line, word)) return true;
  return analysing && streq(line, ".");
}

bool input_on_open_search(gamestate_t *game)
{
  if (!keyboard_input_waiting()) return false;
  if (!waiting_line_is_answered_in_search(game)) return true;
  if (!read_line()) return true;
  const char *line = ponder_input;
  if (line_begins_with_word(line, "ping")) {
    log_xboard_output("pong %s\n", text_from_character(line, 6));
  } else if (line_begins_with_word(line, "post")) {
    set_xboard_output_from_now(game, log_xboard_output);
  } else if (line_begins_with_word(line, "nopost")) {
    set_xboard_output_from_now(game, nullptr);
  } else if (line_begins_with_word(line, "pause")) {
    pause_clock(game);
    // A line typed during the pause is carried out now, at the root.
    return lines_held();
  } else if (line_begins_with_word(line, "hint") && game->analysing) {
    send_best_move_hint(game, search_root_board(game), search_root_side(game));
  } else if (line_begins_with_word(line, "hint")) {
    send_expected_reply_hint(game);
  } else if (line_begins_with_word(line, "bk") && game->analysing) {
    send_book_moves(game->book, search_root_board(game), search_root_side(game));
  } else if (line_begins_with_word(line, "bk") && game->root_moves_played > 0) {
    // The game stands before the expected reply on which the search ponders.
    const size_t before = static_cast<size_t>(game->root_moves_played) - 1;
    send_book_moves(game->book, game->board_list + before, search_root_side(game) ^ 0x80);
  }
  // "." asks for a status line, which the engine does not send; the
  // interface then stops asking.
  return false;
}

bool interrupt_on_line(gamestate_t *) { return input_line_waiting(); }
