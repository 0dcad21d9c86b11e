// A fixture for the searches that stop when input arrives: a pipe stands in
// for standard input, and the thinking lines of the game are collected.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "game.h"
#include "hash/hashtable.h"
#include "import/fen.h"
#include "interface/command_loop.h"
#include "movegen.h"
#include "piped_input.h"
#include "square.h"
#include "vesk.h"

struct PipedInput : testing::Test {
  static void SetUpTestSuite()
  {
    static const bool initialised = [] {
      initialise_vesk();
      return true;
    }();
    (void)initialised;
    saved_stdin = save_standard_input();
  }
  static void TearDownTestSuite() { restore_standard_input(saved_stdin); }

  void SetUp() override
  {
    writer = pipe_standard_input();
    ASSERT_GE(writer, 0);
    printed.clear();
  }
  void TearDown() override
  {
    if (late_writer.joinable()) late_writer.join();
    close_input();
    if (game) end_game(game);
  }

  // A started game in the position, with its thinking lines collected.
  gamestate_t *start(const char *fen)
  {
    game = create_game();
    set_transposition_table_size(game, 65536);
    start_new_game(game);
    game->random_ok = false;
    game->output_iteration = game->uci_output = nullptr;
    game->xboard_output = collect;
    setup_fen_position(game, fen);
    return game;
  }

  void feed(const char *text) { ASSERT_TRUE(write_standard_input(writer, text)); }
  // The text arrives while the engine is already searching.
  void feed_later(const char *text, int milliseconds = 100)
  {
    late_writer = std::thread([this, text, milliseconds] {
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
      feed(text);
    });
  }
  void close_input()
  {
    if (writer >= 0) close(writer);
    writer = -1;
  }
  // The next line of input, as the command loop would take it ("" at the
  // end of input).
  std::string unread_line()
  {
    static char line[MAX_INPUT_LINE + 1];
    return take_input_line(line) ? line : "";
  }

  // The move of the game's position with this origin and destination
  // (illegal ones included), or 0.
  move_t find_move(const char *from, const char *to) const
  {
    movelist_t moves;
    generate_moves(&moves, game->board, game->side_to_move);
    for (int n = 0; n < moves.num_moves; n++) {
      const move_t move = moves.move[n];
      if (std::strcmp(square_str[get_move_origin(move)], from) == 0 &&
          std::strcmp(square_str[get_move_destination(move)], to) == 0)
        return move;
    }
    return 0;
  }

  static void collect(const char *format, ...)
  {
    char text[4096];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    printed += text;
  }

  static inline int saved_stdin = -1;
  static inline std::string printed;
  int writer = -1;
  std::thread late_writer;
  gamestate_t *game = nullptr;
};
