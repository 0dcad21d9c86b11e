// What an interface may ask of the root driver beyond a depth: several best
// lines (each with its exact score and its own line) and a subset of the
// root moves.
#include <gtest/gtest.h>

#include <cstdarg>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "hash/hashtable.h"
#include "rules/move_text.h"
#include "test_search_helpers.h"

using namespace search_test;

namespace {

std::string captured;
void capture(const char *format, ...)
{
  char buffer[8192];
  va_list ap;
  va_start(ap, format);
  vsnprintf(buffer, sizeof buffer, format, ap);
  va_end(ap);
  captured += buffer;
}

// Two rooks, and each mates on the back rank.
const char *const TWO_MATES = "7k/6pp/8/8/8/8/8/R2R2K1 w - - 0 1";
const char *const MIDDLE_GAME = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8";

struct shown_line_t {
  int depth, number;
  std::string score;  // "cp 25" or "mate 1"
  std::vector<std::string> moves;
};

bool is_number(const std::string &word, bool may_be_negative = false)
{
  const size_t first_digit = may_be_negative && word.starts_with('-') ? 1 : 0;
  return word.size() > first_digit && word.find_first_not_of("0123456789", first_digit) == std::string::npos;
}

// An "info depth D multipv K score cp|mate S nodes N time T hashfull H
// seldepth L pv M1 M2 ... " line (each move followed by a blank); false for
// any other.
bool read_shown_line(const std::string &line, shown_line_t *shown)
{
  std::istringstream words(line);
  std::string info, depth, d, multipv, k, score, kind, s, nodes, n, time, t, hashfull, h, seldepth, l, pv;
  words >> info >> depth >> d >> multipv >> k >> score >> kind >> s >> nodes >> n >> time >> t >> hashfull >> h >>
      seldepth >> l >> pv;
  if (info != "info" || depth != "depth" || multipv != "multipv" || score != "score" || nodes != "nodes" ||
      time != "time" || hashfull != "hashfull" || seldepth != "seldepth" || pv != "pv" || (kind != "cp" && kind != "mate"))
    return false;
  for (const std::string *number : {&d, &k, &n, &t, &h, &l})
    if (!is_number(*number)) return false;
  if (!is_number(s, true) || !line.ends_with(' ')) return false;
  *shown = {std::stoi(d), std::stoi(k), kind + " " + s, {}};
  for (std::string move; words >> move;) shown->moves.push_back(move);
  return !shown->moves.empty();
}

// The "info depth ... multipv ..." lines of the captured output.
std::vector<shown_line_t> shown_lines()
{
  std::vector<shown_line_t> lines;
  std::istringstream text(captured);
  std::string line;
  while (std::getline(text, line)) {
    shown_line_t shown;
    if (read_shown_line(line, &shown))
      lines.push_back(shown);
    else
      EXPECT_EQ(line.find("multipv"), std::string::npos) << line;
  }
  return lines;
}

// The lines of the last iteration shown.
std::vector<shown_line_t> last_iteration(const std::vector<shown_line_t> &lines)
{
  std::vector<shown_line_t> last;
  for (const shown_line_t &line : lines)
    if (line.depth == lines.back().depth) last.push_back(line);
  return last;
}

int centipawns(const shown_line_t &line) { return std::stoi(line.score.substr(3)); }

// Every move of the line is legal where it is played.
bool playable(const char *fen, const std::vector<std::string> &moves)
{
  game_ptr game = new_game(fen);
  for (const std::string &text : moves) {
    const move_t move = move_string_to_move(game.get(), text.c_str());
    if (!move) return false;
    playmove(game.get(), move);
  }
  return true;
}

std::string played_move(const gamestate_t *game)
{
  char text[8];
  const move_t move = game->move_list[game->moves_played - 1];
  std::snprintf(text, sizeof text, "%s%s", square_str[get_move_origin(move)], square_str[get_move_destination(move)]);
  return text;
}

}  // namespace

TEST(SeveralLines, EachIterationShowsTheBestLinesInOrder)
{
  game_ptr game = new_game(MIDDLE_GAME, 1 << 18);
  game->uci_output = capture;
  captured.clear();
  root_request_t request;
  request.lines = 4;
  ASSERT_TRUE(computer_play(game.get(), 6, request));
  const std::vector<shown_line_t> lines = shown_lines();
  ASSERT_EQ(lines.size(), 4u * 5);  // iterations 2 to 6
  for (size_t n = 0; n < lines.size(); n += 4) {
    std::set<std::string> first_moves;
    for (size_t i = 0; i < 4; i++) {
      const shown_line_t &line = lines[n + i];
      EXPECT_EQ(line.depth, lines[n].depth);
      EXPECT_EQ(line.number, static_cast<int>(i + 1));
      if (i) {
        EXPECT_LE(centipawns(line), centipawns(lines[n + i - 1])) << "line " << i + 1;
      }
      EXPECT_TRUE(playable(MIDDLE_GAME, line.moves)) << "line " << i + 1 << " at depth " << line.depth;
      first_moves.insert(line.moves[0]);
    }
    EXPECT_EQ(first_moves.size(), 4u) << "four different moves at depth " << lines[n].depth;
  }
  // The move played heads the first line.
  EXPECT_EQ(played_move(game.get()), lines[lines.size() - 4].moves[0]);
}

TEST(SeveralLines, BothMatesComeBeforeEveryOtherMove)
{
  game_ptr game = new_game(TWO_MATES);
  game->uci_output = capture;
  captured.clear();
  root_request_t request;
  request.lines = 3;
  ASSERT_TRUE(computer_play(game.get(), 4, request));
  const std::vector<shown_line_t> last = last_iteration(shown_lines());
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ((std::set<std::string>{last[0].moves[0], last[1].moves[0]}), (std::set<std::string>{"a1a8", "d1d8"}));
  EXPECT_EQ(last[0].score, "mate 1");
  EXPECT_EQ(last[1].score, "mate 1");
  EXPECT_EQ(last[2].score.substr(0, 3), "cp ");
  const std::string played = played_move(game.get());
  EXPECT_TRUE(played == "a1a8" || played == "d1d8") << played;
}

TEST(SeveralLines, NoMoreLinesThanLegalMoves)
{
  // Ka2 and h3 are the only moves.
  game_ptr game = new_game("1r2k3/8/8/8/7p/8/7P/K7 w - - 0 1");
  game->uci_output = capture;
  captured.clear();
  root_request_t request;
  request.lines = 8;
  ASSERT_TRUE(computer_play(game.get(), 4, request));
  const std::vector<shown_line_t> last = last_iteration(shown_lines());
  ASSERT_EQ(last.size(), 2u);
  EXPECT_NE(last[0].moves[0], last[1].moves[0]);
}

TEST(ChosenRootMoves, OnlyTheListedMovesAreSearched)
{
  game_ptr game = new_game(TWO_MATES);
  game->uci_output = capture;
  // The mate is in the table as well: it must not come back that way.
  store_table_entry(game->transposition_table, game->board->hash, 5, MATE_SCORE, HASH_TYPE_EXACT,
                    find_move(game.get(), "Ra8"));
  const move_t kings[] = {find_move(game.get(), "Kf1"), find_move(game.get(), "Kh1")};
  root_request_t request;
  request.moves = kings;
  request.num_moves = 2;
  for (int lines : {1, 3}) {
    request.lines = lines;
    captured.clear();
    ASSERT_TRUE(computer_play(game.get(), 4, request));
    const std::string played = played_move(game.get());
    EXPECT_TRUE(played == "g1f1" || played == "g1h1") << played;
    takeback(game.get());
    for (const char *mate : {"a1a8", "d1d8"}) {
      EXPECT_EQ(captured.find(std::string("currmove ") + mate), std::string::npos) << captured;
      EXPECT_EQ(captured.find(std::string("pv ") + mate), std::string::npos) << captured;
    }
  }
  // A single move is played as it is.
  request.lines = 1;
  request.num_moves = 1;
  ASSERT_TRUE(computer_play(game.get(), 4, request));
  EXPECT_EQ(played_move(game.get()), "g1f1");
  takeback(game.get());
}

TEST(ChosenRootMoves, AListWithoutALegalMoveLeavesEveryMove)
{
  game_ptr game = new_game(TWO_MATES);
  game_ptr other = new_game(MIDDLE_GAME);
  const move_t elsewhere[] = {find_move(other.get(), "e4")};
  root_request_t request;
  request.moves = elsewhere;
  request.num_moves = 1;
  ASSERT_TRUE(computer_play(game.get(), 3, request));
  const std::string played = played_move(game.get());
  EXPECT_TRUE(played == "a1a8" || played == "d1d8") << played;
}

TEST(StoppedSearch, TheLastLineShownStartsWithTheMovePlayed)
{
  // A node limit stops the search inside an iteration, now and then just
  // after another move took the lead; the interface still sees its line.
  for (const char *fen : {MIDDLE_GAME, "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 4 5"}) {
    for (int lines : {1, 3}) {
      for (size_t limit = 500; limit < 60000; limit = limit * 5 / 4) {
        game_ptr game = new_game(fen);
        game->uci_output = capture;
        game->max_nodes = limit;
        captured.clear();
        root_request_t request;
        request.lines = lines;
        ASSERT_TRUE(computer_play(game.get(), 60, request));
        // The line of the initial scoring stands until an iteration ends.
        size_t pv = captured.rfind(lines == 1 ? " pv " : " multipv 1 ");
        if (pv == std::string::npos) pv = captured.find("info depth 1 ");
        ASSERT_NE(pv, std::string::npos) << captured;
        const size_t first = captured.find(" pv ", pv) + 4;
        EXPECT_EQ(captured.substr(first, 4), played_move(game.get())) << "limit " << limit << ", " << lines;
      }
    }
  }
  abort_search = false;
}
