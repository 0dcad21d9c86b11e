// Turns the games of PGN files into training positions for the evaluation
// tuner. Every position of every finished game is searched with the
// quiescence search (hand-set evaluation); the quiet position at the end
// of its principal line is what the tuner evaluates, labelled with the
// game's result (games lost on time or abandoned are left out). Skipped: positions in check, positions where the engine
// that moved reported a mate score, positions near the fifty-move rule,
// and positions whose quiescence score lies far from their static score
// (tactics the static evaluation cannot be asked to know).
//
//   tune-extract-popcnt [--max-swing CP] [--min-ply N] OUT.txt GAMES.pgn...
//
// Each line of OUT: root FEN | the line to the leaf in coordinates (e2e4
// e7e8q, blank-separated, empty for a quiet root) | result for White (1,
// 0.5, 0). The leaf is kept as a line from the root, not as a FEN, because
// the evaluation asks whether a king castled on the way.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "evaluate.h"
#include "export/fen.h"
#include "game.h"
#include "import/fen.h"
#include "inline/game.h"
#include "movegen.h"
#include "rules/move_text.h"
#include "search/quiescence.h"
#include "vesk.h"

namespace {

struct pgn_game_t {
  std::string fen;                 // start position, empty for the initial one
  std::string result;              // "1-0", "0-1", "1/2-1/2" or "*"
  std::string termination;         // "normal", "adjudication", "time forfeit", ...
  std::vector<std::string> moves;  // SAN
  std::vector<bool> mate_reported; // the mover's comment gave a mate score
};

// Reads the next game; false at the end of the file.
bool read_game(FILE *f, pgn_game_t *game)
{
  *game = pgn_game_t{};
  char line[4096];
  bool in_moves = false, any = false;
  std::string text;
  while (std::fgets(line, sizeof line, f)) {
    if (line[0] == '[') {
      if (in_moves) {
        // The next game's tags: put the line back by seeking.
        std::fseek(f, -static_cast<long>(std::strlen(line)), SEEK_CUR);
        break;
      }
      any = true;
      char value[4096];
      if (std::sscanf(line, "[FEN \"%4095[^\"]\"]", value) == 1) game->fen = value;
      if (std::sscanf(line, "[Result \"%4095[^\"]\"]", value) == 1) game->result = value;
      if (std::sscanf(line, "[Termination \"%4095[^\"]\"]", value) == 1) game->termination = value;
      continue;
    }
    if (line[0] == '\n' || line[0] == '\r') {
      if (in_moves) break;
      continue;
    }
    in_moves = any = true;
    text += line;
    text += ' ';
  }
  if (!any) return false;

  // Movetext: moves, move numbers, {comments} and the result.
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      i++;
    } else if (c == '{') {
      const size_t end = text.find('}', i);
      const std::string comment = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      if (!game->mate_reported.empty() && (comment.rfind("+M", 0) == 0 || comment.rfind("-M", 0) == 0))
        game->mate_reported.back() = true;
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '{') end++;
      std::string token = text.substr(i, end - i);
      i = end;
      // Move numbers ("12." or "12...") and results are not moves.
      while (!token.empty() && std::isdigit(static_cast<unsigned char>(token[0]))) {
        size_t dots = token.find('.');
        if (dots == std::string::npos) {
          token.clear();
          break;
        }
        token = token.substr(dots);
        while (!token.empty() && token[0] == '.') token = token.substr(1);
      }
      // Results ("1-0", "1/2-1/2") lose their digits above; "*" stays.
      if (token.empty() || token == "*") continue;
      game->moves.push_back(token);
      game->mate_reported.push_back(false);
    }
  }
  return true;
}

double result_value(const std::string &result)
{
  if (result == "1-0") return 1.0;
  if (result == "0-1") return 0.0;
  if (result == "1/2-1/2") return 0.5;
  return -1.0;
}

int white_view(const gamestate_t *game, int score) { return game->side_to_move == WHITE ? score : -score; }

std::string coordinates(move_t move)
{
  std::string text = std::string(square_str[get_move_origin(move)]) + square_str[get_move_destination(move)];
  if (is_promotion_move(move)) text += "pnbrqk"[decode_piece_type(get_promotion_piece(move))];
  return text;
}

// The position as FEN, on one line.
const char *fen_line(const gamestate_t *game, char *buffer)
{
  make_fen_string(game, buffer);
  buffer[std::strcspn(buffer, "\r\n")] = '\0';
  return buffer;
}

}  // namespace

int main(int argc, char **argv)
{
  int max_swing = 100, min_ply = 0;
  int arg = 1;
  while (arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-') {
    if (!std::strcmp(argv[arg], "--max-swing") && arg + 1 < argc) max_swing = std::atoi(argv[++arg]);
    else if (!std::strcmp(argv[arg], "--min-ply") && arg + 1 < argc) min_ply = std::atoi(argv[++arg]);
    else {
      std::fprintf(stderr, "unknown option %s\n", argv[arg]);
      return 2;
    }
    arg++;
  }
  if (argc - arg < 2) {
    std::fprintf(stderr, "usage: %s [--max-swing CP] [--min-ply N] OUT.txt GAMES.pgn...\n", argv[0]);
    return 2;
  }
  initialise_vesk();
  load_evaluation_parameter_set("classic");

  FILE *out = std::fopen(argv[arg], "w");
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[arg]);
    return 1;
  }
  gamestate_t *game = create_game();
  start_new_game(game);
  // The evaluation cache would hand back scores of other parameter sets
  // when the data is remade; it is not needed here.
  destroy_eval_hash_table(game->eval_hash);
  game->eval_hash = nullptr;

  long games = 0, bad_games = 0, positions = 0, kept = 0, skipped_check = 0, skipped_mate = 0, skipped_swing = 0,
       skipped_fifty = 0, skipped_line = 0;
  char root_fen[256];
  for (int file = arg + 1; file < argc; file++) {
    FILE *f = std::fopen(argv[file], "r");
    if (!f) {
      std::fprintf(stderr, "cannot read %s\n", argv[file]);
      continue;
    }
    pgn_game_t pgn;
    while (read_game(f, &pgn)) {
      // A game lost on time or abandoned by a program says nothing of the
      // positions in it.
      const double result = result_value(pgn.result);
      if (result < 0 || pgn.termination == "abandoned" || pgn.termination == "time forfeit") continue;
      games++;
      setup_fen_position(game, pgn.fen.empty() ? "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
                                               : pgn.fen.c_str());
      for (size_t ply = 0; ply < pgn.moves.size() && game->moves_played < MAX_GAME_LENGTH; ply++) {
        const move_t move = move_string_to_move(game, pgn.moves[ply].c_str());
        if (!move) {
          bad_games++;
          break;
        }
        if (static_cast<int>(ply) >= min_ply) {
          positions++;
          const int fifty = game->fifty_counter[game->moves_played];
          if (game->board->in_check) skipped_check++;
          else if (pgn.mate_reported[ply]) skipped_mate++;
          else if (fifty > 80) skipped_fifty++;
          else {
            game->root_board = game->board;
            game->root_moves_played = static_cast<int>(game->moves_played);
            const int static_score = static_evaluation(game, game->side_to_move, -16000, 16000);
            abort_search = false;
            const int qs = quiescence(game, 0, 0, -16000, 16000);
            if (std::abs(qs - static_score) > max_swing) {
              skipped_swing++;
            } else {
              // Walk the principal line to its quiet end.
              fen_line(game, root_fen);
              const int qs_white = white_view(game, qs);
              const size_t start = game->moves_played;
              const int length = game->length_of_variation[1];
              std::string line;
              for (int i = 1; i < length; i++) {
                const move_t m = game->principle_variation[i][1];
                if (i > 1) line += ' ';
                line += coordinates(m);
                playmove(game, m);
              }
              const int leaf = white_view(game, static_evaluation(game, game->side_to_move, -16000, 16000));
              const bool quiet_end = !game->board->in_check;
              while (game->moves_played > start) takeback(game);
              // The line must end quiet and explain the score it gave.
              if (!quiet_end || std::abs(leaf - qs_white) > 2) {
                skipped_line++;
              } else {
                std::fprintf(out, "%s|%s|%g\n", root_fen, line.c_str(), result);
                kept++;
              }
            }
          }
        }
        playmove(game, move);
      }
    }
    std::fclose(f);
  }
  std::fclose(out);
  std::printf("games %ld (unreadable %ld), positions %ld, kept %ld; skipped: in check %ld, mate scores %ld, "
              "fifty-move counter %ld, quiescence swing %ld, line not quiet %ld\n",
              games, bad_games, positions, kept, skipped_check, skipped_mate, skipped_fifty, skipped_swing,
              skipped_line);
  end_game(game);
  return 0;
}
