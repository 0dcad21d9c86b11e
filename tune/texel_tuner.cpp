// Tunes the evaluation parameters by logistic regression of game results on
// the static evaluation of quiet positions (the quiet ends of quiescence
// lines, made by tune-extract): the error of a parameter set is the mean of
// (result - 1 / (1 + 10^(-K * score / 400)))^2 over the positions, K is
// fitted first, then each tunable in turn is moved while the error falls.
//
//   tune-texel-tuner [options] DATA.txt...
//     --threads N      evaluation threads (default 4)
//     --state FILE     progress file: written after every change, read at
//                      start to resume (default texel_state.txt)
//     --start SET      parameter set to start from when there is no state
//                      file: classic or tuned (default tuned)
//     --only A,B,...   tune only these tunables (default: all but the
//                      search margins and the pawn value, which anchors the
//                      scale)
//     --skip A,B,...   leave these out as well
//     --passes N       stop after this many passes (default 20)
//     --max N          use at most N positions (spread over the files)
//     --step S         largest first step of a tunable (default 8; a
//                      tunable starts at 1/40 of its range, at most S)
//     --tries T        steps in one direction per tunable and pass (8)
//     --radius P       keep each tunable within P per cent of its starting
//                      value (at least P/10 points) (default: its range)
//     --fit-k          fit K, print it and the error, and stop
//     --print N        print the score for White and the target of the
//                      first N positions, and stop
//     --eval-weight W  where a line carries the strong engine's score (see
//                      label_with_stockfish.py), fit to (1 - W) x result +
//                      W x that score's expected result (default 0)
//
// Every tenth position is held out: its error is printed beside the
// training error, as a check against fitting noise. The state file lists
// K, the pass and the next tunable, and every tunable with its value and
// step; tune/apply_parameters.py copies the values into the table.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "evaluate.h"
#include "game.h"
#include "hash/hashtable.h"
#include "inline/game.h"
#include "tuning_data.h"
#include "vesk.h"

namespace {

struct position_t {
  board_t leaf;
  board_t root;
  uint8_t side_to_move;  // of the leaf
  float result;          // for White
  float target;          // what the evaluation is fitted to: the result, or a blend with the strong engine's view
  int reference;         // the strong engine's score for White, if the line has one
  bool has_reference;
};

struct data_t {
  std::vector<position_t> train, test;
};

// One evaluation thread's game record, with small caches of its own that
// are made anew whenever the parameters change.
struct worker_t {
  gamestate_t *game;
};

void fresh_caches(gamestate_t *game)
{
  destroy_pawn_hash_table(game->pawn_structure);
  destroy_piece_hash_table(game->knight_psq);
  destroy_piece_hash_table(game->bishop_psq);
  destroy_piece_hash_table(game->rook_psq);
  destroy_piece_hash_table(game->king_psq);
  game->pawn_structure = create_pawn_hash_table(4096);
  game->knight_psq = create_piece_hash_table(4096);
  game->bishop_psq = create_piece_hash_table(4096);
  game->rook_psq = create_piece_hash_table(4096);
  game->king_psq = create_piece_hash_table(4096);
}

worker_t make_worker()
{
  worker_t w;
  w.game = create_game();
  set_transposition_table_size(w.game, 1024);
  start_new_game(w.game);
  destroy_eval_hash_table(w.game->eval_hash);
  w.game->eval_hash = nullptr;
  destroy_piece_hash_table(w.game->queen_psq);
  w.game->queen_psq = nullptr;
  return w;
}

int white_score(worker_t *w, const position_t &p)
{
  gamestate_t *g = w->game;
  *g->board = p.leaf;
  g->side_to_move = p.side_to_move;
  g->root_board = const_cast<board_t *>(&p.root);
  const int score = static_evaluation(g, p.side_to_move, -16000, 16000);
  return p.side_to_move == WHITE ? score : -score;
}

struct evaluator_t {
  std::vector<worker_t> workers;

  // Mean squared error over the positions, the caches made fresh first.
  double error(const std::vector<position_t> &positions, double k)
  {
    const size_t n = workers.size();
    std::vector<double> sums(n, 0.0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < n; t++) {
      threads.emplace_back([&, t] {
        worker_t *w = &workers[t];
        fresh_caches(w->game);
        const size_t begin = positions.size() * t / n, end = positions.size() * (t + 1) / n;
        double sum = 0;
        for (size_t i = begin; i < end; i++) {
          const double d = positions[i].target - sigmoid(k, white_score(w, positions[i]));
          sum += d * d;
        }
        sums[t] = sum;
      });
    }
    for (std::thread &t : threads) t.join();
    double total = 0;
    for (double s : sums) total += s;
    return positions.empty() ? 0 : total / double(positions.size());
  }
};

bool load_data(const std::vector<std::string> &files, size_t max_positions, data_t *data)
{
  gamestate_t *g = create_game();
  set_transposition_table_size(g, 1024);
  start_new_game(g);
  std::vector<tuning_line_t> lines;
  if (!read_tuning_lines(g, files, &lines)) {
    end_game(g);
    return false;
  }
  std::vector<position_t> all;
  all.reserve(lines.size());
  for (const tuning_line_t &line : lines) {
    position_t p;
    p.leaf = line.leaf;
    p.root = line.root;
    p.side_to_move = line.side_to_move;
    p.result = p.target = line.result;
    p.reference = line.reference;
    p.has_reference = line.has_reference;
    all.push_back(p);
  }
  end_game(g);
  // Thin evenly to the limit, keeping positions of one game together.
  const size_t step = max_positions && all.size() > max_positions ? (all.size() + max_positions - 1) / max_positions : 1;
  for (size_t i = 0; i < all.size(); i++) {
    if (step > 1 && (i / 64) % step) continue;
    (i / 64 % 10 == 9 ? data->test : data->train).push_back(all[i]);
  }
  return true;
}

// Golden-section search for the K that fits the current evaluation best.
double fit_k(evaluator_t *ev, const std::vector<position_t> &positions)
{
  double a = 0.2, b = 3.0;
  const double r = (std::sqrt(5.0) - 1) / 2;
  double c = b - r * (b - a), d = a + r * (b - a);
  double fc = ev->error(positions, c), fd = ev->error(positions, d);
  while (b - a > 0.0005) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - r * (b - a);
      fc = ev->error(positions, c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + r * (b - a);
      fd = ev->error(positions, d);
    }
  }
  return (a + b) / 2;
}


void blend_targets(std::vector<position_t> *positions, double weight, double scale)
{
  for (position_t &p : *positions)
    if (p.has_reference)
      p.target = static_cast<float>((1 - weight) * p.result + weight * sigmoid(scale, p.reference));
}

struct tunable_t {
  const evaluation_parameter_t *p;
  int step;
  int low, high;  // the range it may move in: the table's, narrowed by --radius
};

struct state_t {
  double k = 0;
  int pass = 0;
  size_t next = 0;
  std::map<std::string, std::pair<int, int>> values;  // name -> value, step
};

bool read_state(const char *file, state_t *st)
{
  FILE *f = std::fopen(file, "r");
  if (!f) return false;
  char name[128];
  int value, step;
  if (std::fscanf(f, "K %lf pass %d next %zu", &st->k, &st->pass, &st->next) != 3) {
    std::fclose(f);
    return false;
  }
  while (std::fscanf(f, "%127s %d %d", name, &value, &step) == 3) st->values[name] = {value, step};
  std::fclose(f);
  return true;
}

void write_state(const char *file, double k, int pass, size_t next, const std::vector<tunable_t> &tunables)
{
  const std::string temporary = std::string(file) + ".new";
  FILE *f = std::fopen(temporary.c_str(), "w");
  if (!f) return;
  std::fprintf(f, "K %.6f pass %d next %zu\n", k, pass, next);
  std::set<std::string> tuned;
  for (const tunable_t &t : tunables) {
    std::fprintf(f, "%s %d %d\n", t.p->name, *t.p->value, t.step);
    tuned.insert(t.p->name);
  }
  // The fixed ones too, so that the file is a whole parameter set.
  for (size_t i = 0; i < number_of_evaluation_parameters; i++)
    if (!tuned.count(evaluation_parameters[i].name))
      std::fprintf(f, "%s %d 0\n", evaluation_parameters[i].name, *evaluation_parameters[i].value);
  std::fclose(f);
  std::rename(temporary.c_str(), file);
}

std::set<std::string> split_names(const char *list)
{
  std::set<std::string> names;
  std::stringstream s(list);
  std::string name;
  while (std::getline(s, name, ','))
    if (!name.empty()) names.insert(name);
  return names;
}

bool default_tunable(const char *name)
{
  return std::strncmp(name, "FUTILITY", 8) != 0 && std::strcmp(name, "RAZOR_MARGIN_UNIT") != 0 &&
         std::strcmp(name, "PAWN_BASE") != 0;
}

int first_step(const evaluation_parameter_t &p, int largest) { return std::max(1, std::min(largest, (p.high - p.low) / 40)); }

double seconds_since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv)
{
  int threads = 4, passes = 20;
  const char *state_file = "texel_state.txt";
  const char *start_set = "tuned";
  std::set<std::string> only, skip;
  size_t max_positions = 0;
  bool fit_k_only = false;
  double eval_weight = 0;
  int largest_step = 8, tries_per_direction = 8;
  size_t print_scores = 0;
  double radius = 0;
  std::vector<std::string> files;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--threads" && has_value) threads = std::max(1, std::atoi(argv[++i]));
    else if (a == "--state" && has_value) state_file = argv[++i];
    else if (a == "--start" && has_value) start_set = argv[++i];
    else if (a == "--only" && has_value) only = split_names(argv[++i]);
    else if (a == "--skip" && has_value) skip = split_names(argv[++i]);
    else if (a == "--passes" && has_value) passes = std::atoi(argv[++i]);
    else if (a == "--max" && has_value) max_positions = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--fit-k") fit_k_only = true;
    else if (a == "--print" && has_value) print_scores = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--eval-weight" && has_value) eval_weight = std::atof(argv[++i]);
    else if (a == "--step" && has_value) largest_step = std::max(1, std::atoi(argv[++i]));
    else if (a == "--tries" && has_value) tries_per_direction = std::max(1, std::atoi(argv[++i]));
    else if (a == "--radius" && has_value) radius = std::atof(argv[++i]);
    else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    } else files.push_back(a);
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s [options] DATA.txt... (see the head of texel_tuner.cpp)\n", argv[0]);
    return 2;
  }

  initialise_vesk();
  if (!load_evaluation_parameter_set(start_set)) {
    std::fprintf(stderr, "unknown parameter set %s\n", start_set);
    return 2;
  }
  state_t state;
  const bool resumed = !fit_k_only && read_state(state_file, &state);
  for (const auto &[name, vs] : state.values)
    if (!set_evaluation_parameter(name.c_str(), vs.first))
      std::fprintf(stderr, "state file: %s = %d refused\n", name.c_str(), vs.first);
  initialise_evaluation();

  data_t data;
  if (!load_data(files, max_positions, &data)) return 1;
  std::printf("positions: %zu for tuning, %zu held out; threads %d\n", data.train.size(), data.test.size(), threads);
  if (eval_weight > 0) {
    const double scale = fit_reference_scale(data.train);
    blend_targets(&data.train, eval_weight, scale);
    blend_targets(&data.test, eval_weight, scale);
    std::printf("strong engine's scores: scale %.4f, weight %.2f in the targets\n", scale, eval_weight);
  }
  std::fflush(stdout);

  evaluator_t ev;
  for (int t = 0; t < threads; t++) ev.workers.push_back(make_worker());
  if (print_scores) {
    // The scores the tuner sees, for comparing with the engine's "eval".
    fresh_caches(ev.workers[0].game);
    for (size_t i = 0; i < print_scores && i < data.train.size(); i++)
      std::printf("%d %.2f\n", white_score(&ev.workers[0], data.train[i]), data.train[i].target);
    return 0;
  }

  const auto start = std::chrono::steady_clock::now();
  double k = state.k;
  if (!resumed || k <= 0) {
    k = fit_k(&ev, data.train);
    state.pass = 0;
    state.next = 0;
  }
  double best = ev.error(data.train, k);
  std::printf("K %.4f: error %.7f, held out %.7f (%.1f s)\n", k, best, ev.error(data.test, k), seconds_since(start));
  std::fflush(stdout);
  if (fit_k_only) return 0;

  std::vector<tunable_t> tunables;
  for (size_t i = 0; i < number_of_evaluation_parameters; i++) {
    const evaluation_parameter_t &p = evaluation_parameters[i];
    const bool chosen = only.empty() ? default_tunable(p.name) : only.count(p.name) > 0;
    if (!chosen || skip.count(p.name)) continue;
    auto saved = state.values.find(p.name);
    const int step =
        saved != state.values.end() && saved->second.second > 0 ? saved->second.second : first_step(p, largest_step);
    // The radius is taken around the starting set's value, so that a
    // resumed run keeps the same bounds.
    const int origin = std::strcmp(start_set, "classic") == 0 ? p.classic : p.tuned;
    int low = p.low, high = p.high;
    if (radius > 0) {
      const int reach = std::max(static_cast<int>(std::abs(origin) * radius / 100), static_cast<int>(radius / 10));
      low = std::max(low, origin - reach);
      high = std::min(high, origin + reach);
    }
    tunables.push_back({&p, step, low, high});
  }

  for (int pass = state.pass; pass < passes; pass++) {
    bool improved = false;
    for (size_t i = pass == state.pass ? state.next : 0; i < tunables.size(); i++) {
      tunable_t &t = tunables[i];
      const int before = *t.p->value;
      // Move while the error falls: first up, else down; a step that helps
      // in neither direction is halved for the next pass.
      bool moved = false;
      for (int direction : {+1, -1}) {
        for (int tries = 0; tries < tries_per_direction; tries++) {
          const int candidate = *t.p->value + direction * t.step;
          if (candidate < t.low || candidate > t.high) break;
          const int current = *t.p->value;
          *t.p->value = candidate;
          initialise_evaluation();
          const double e = ev.error(data.train, k);
          if (e < best) {
            best = e;
            moved = true;
          } else {
            *t.p->value = current;
            initialise_evaluation();
            break;
          }
        }
        if (moved) break;
      }
      if (moved) improved = true;
      else if (t.step > 1) t.step /= 2;
      if (*t.p->value != before)
        std::printf("pass %d %-32s %5d -> %5d  error %.7f (%.0f s)\n", pass, t.p->name, before, *t.p->value, best,
                    seconds_since(start));
      std::fflush(stdout);
      write_state(state_file, k, pass, i + 1, tunables);
    }
    const double held_out = ev.error(data.test, k);
    std::printf("end of pass %d: error %.7f, held out %.7f (%.0f s)\n", pass, best, held_out, seconds_since(start));
    std::fflush(stdout);
    write_state(state_file, k, pass + 1, 0, tunables);
    bool all_unit = true;
    for (const tunable_t &t : tunables) all_unit = all_unit && t.step == 1;
    if (!improved && all_unit) break;
  }
  std::printf("done: error %.7f\n", best);
  for (const tunable_t &t : tunables)
    if (*t.p->value != t.p->classic) std::printf("  %s %d (classic %d)\n", t.p->name, *t.p->value, t.p->classic);
  return 0;
}
