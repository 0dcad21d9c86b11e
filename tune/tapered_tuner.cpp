// Fits the weights of the tapered terms (src/eval/tapered_terms.h), both
// halves of every one at once, by gradient descent (Adam) on the mean
// squared error between the game results and 1 / (1 + 10^(-K x score / 400))
// over quiet positions (made by tune-extract-positions).
//
// The score of a position is the engine's own: every position's general
// terms are evaluated once with the tapered weights at 0, recording the
// count of each tapered weight; the score for weights w is then that base
// plus the counts times w, blended by the phase as the engine rounds it,
// and, where a special ending, material that cannot win or the fifty-move
// fade rules, the engine's own finishing rules applied to the sum. Before
// any fit the tool checks that this gives exactly the engine's static
// evaluation on a sample with random weights; it stops when one differs.
//
//   tune-tapered-tuner [options] DATA.txt...
//     --threads N   threads (default 4)
//     --set NAME    parameter set: classic or tuned (tuned); the fit starts
//                   from its tapered weights
//     --epochs N    full passes of gradient descent (default 400)
//     --rate R      Adam step in centipawns (default 1.0)
//     --l2 L        pull towards 0: L x weight^2 per weight, scaled by the
//                   positions (default 0)
//     --check N     positions in the exactness check (default 20000)
//     --check-only  stop after the check
//     --max N       use at most N positions
//     --out FILE    the fitted weights, "NAME_MG value" and "NAME_EG value"
//                   per line (seteval names; weights left at 0 omitted)
//     --header FILE the fitted weights as the table initialiser of
//                   src/eval/tapered_tuned_weights.h
//     --start FILE  start from the weights of an --out file instead, tunables
//                   named in it included (with --epochs 0 and --header: turns
//                   such a file into the table)
//     --scalars     fit the halves of the tunables too (those whose effect
//                   on the score is linear), not only the tapered weights
//     --parameters FILE every tunable's halves after the fit, in the form
//                   tune/apply_parameters.py reads
//     --eval-weight W  where a line carries the strong engine's score (see
//                   label_with_stockfish.py), fit to (1 - W) x result + W x
//                   that score's expected result, its scale fitted to the
//                   results (default 0)
//
// Every tenth group of 64 positions (one game's worth, about) is held out;
// its error is printed beside the training error.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "eval/eval_state.h"
#include "eval/static_evaluation.h"
#include "eval/tapered_terms.h"
#include "evaluate.h"
#include "export/fen.h"
#include "game.h"
#include "hash/hashtable.h"
#include "inline/game.h"
#include "tuning_data.h"
#include "vesk.h"

namespace {

using raw_position_t = tuning_line_t;

struct count_t {
  uint16_t index;
  int16_t count;
};

// What the fit needs of one position.
struct position_t {
  int base;          // the general terms with every tapered weight 0, White's view
  int phase;
  int special;       // -1, or the index of its finishing record
  float result;          // what the score is fitted to: the result, or a blend with the strong engine's view
  uint32_t first, end;  // its counts
};

// A position whose score goes through the finishing rules.
struct special_t {
  raw_position_t raw;
  eval_state_t st;
  bool decided;
};

// One half of a tunable fitted beside the tapered weights.
struct scalar_half_t {
  const evaluation_parameter_t *parameter;
  int half;     // 0 the middlegame half, 1 the endgame half
  int start;    // its value when the positions were recorded
};

// How much a position's score moves per unit of a scalar half.
struct scalar_count_t {
  uint32_t scalar;
  float coefficient;
};

struct data_t {
  std::vector<position_t> positions;
  std::vector<count_t> counts;
  std::vector<special_t> specials;
  std::vector<size_t> train, test;
  std::vector<scalar_half_t> scalars;
  std::vector<scalar_count_t> scalar_counts;  // per position, from scalar_first[i] to scalar_first[i + 1]
  std::vector<uint32_t> scalar_first;
};

gamestate_t *make_game()
{
  gamestate_t *g = create_game();
  set_transposition_table_size(g, 1024);
  start_new_game(g);
  destroy_eval_hash_table(g->eval_hash);
  g->eval_hash = nullptr;
  // A piece-square table is kept under a key without the root position's
  // pieces, on which it also depends: without the caches every table is
  // built for its own position, and a score depends on nothing else.
  for (piece_square_hash_table_t **table : {&g->knight_psq, &g->bishop_psq, &g->rook_psq, &g->king_psq, &g->queen_psq}) {
    destroy_piece_hash_table(*table);
    *table = nullptr;
  }
  return g;
}

void place(gamestate_t *g, raw_position_t &p)
{
  *g->board = p.leaf;
  g->side_to_move = p.side_to_move;
  g->root_board = &p.root;
}

bool load_positions(const std::vector<std::string> &files, size_t max_positions, std::vector<raw_position_t> *out)
{
  gamestate_t *g = make_game();
  std::vector<raw_position_t> all;
  if (!read_tuning_lines(g, files, &all)) {
    end_game(g);
    return false;
  }
  end_game(g);
  const size_t step = max_positions && all.size() > max_positions ? (all.size() + max_positions - 1) / max_positions : 1;
  for (size_t i = 0; i < all.size(); i += step) out->push_back(all[i]);
  return true;
}



// The score of a special position after its finishing rules.
int finish(gamestate_t *g, special_t &s, int ev, int tapered)
{
  place(g, s.raw);
  eval_state_t st = s.st;
  st.psq += tapered;
  return finish_evaluation(g, &st, ev, s.decided);
}

// Records every position: its base, phase, counts and, when the finishing
// rules may change its score, what they need.
void record(std::vector<raw_position_t> &raw, int threads, data_t *data)
{
  std::vector<std::vector<position_t>> positions(threads);
  std::vector<std::vector<count_t>> counts(threads);
  std::vector<std::vector<special_t>> specials(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; t++) {
    pool.emplace_back([&, t] {
      gamestate_t *g = make_game();
      tapered_trace_t trace;
      const size_t begin = raw.size() * t / threads, end = raw.size() * (t + 1) / threads;
      for (size_t i = begin; i < end; i++) {
        place(g, raw[i]);
        eval_state_t st;
        const pawn_structure_t *pawns;
        bool decided;
        trace.counts.clear();
        trace.phase = game_phase(g->board);
        const int ev = evaluate_general_terms(g, raw[i].side_to_move, &st, &pawns, &decided, &trace);
        position_t p;
        p.base = ev;
        p.phase = trace.phase;
        p.result = raw[i].result;
        p.first = static_cast<uint32_t>(counts[t].size());
        for (const auto &[index, count] : trace.counts)
          counts[t].push_back({static_cast<uint16_t>(index), static_cast<int16_t>(count)});
        p.end = static_cast<uint32_t>(counts[t].size());
        // The finishing rules leave most scores alone, whatever their size.
        bool plain = !decided;
        for (int x : {-900, -300, -60, -1, 1, 60, 300, 900})
          if (plain && finish_evaluation(g, &st, x, decided) != x) plain = false;
        p.special = -1;
        if (!plain) {
          p.special = static_cast<int>(specials[t].size());
          specials[t].push_back({raw[i], st, decided});
        }
        positions[t].push_back(p);
      }
      end_game(g);
    });
  }
  for (std::thread &th : pool) th.join();
  for (int t = 0; t < threads; t++) {
    const uint32_t count_offset = static_cast<uint32_t>(data->counts.size());
    const int special_offset = static_cast<int>(data->specials.size());
    for (position_t p : positions[t]) {
      p.first += count_offset;
      p.end += count_offset;
      if (p.special >= 0) p.special += special_offset;
      data->positions.push_back(p);
    }
    data->counts.insert(data->counts.end(), counts[t].begin(), counts[t].end());
    data->specials.insert(data->specials.end(), specials[t].begin(), specials[t].end());
  }
  for (size_t i = 0; i < data->positions.size(); i++) (i / 64 % 10 == 9 ? data->test : data->train).push_back(i);
}

// The engine's score of a position for integer weights (White's view).
int model_score(gamestate_t *g, data_t &data, const position_t &p)
{
  int mg = 0, eg = 0;
  for (uint32_t c = p.first; c < p.end; c++) {
    mg += data.counts[c].count * tapered_weights[data.counts[c].index][0];
    eg += data.counts[c].count * tapered_weights[data.counts[c].index][1];
  }
  const int tapered = blend_tapered(mg, eg, p.phase);
  if (p.special < 0) return p.base + tapered;
  return finish(g, data.specials[p.special], p.base + tapered, tapered);
}

// Random weights; every sampled position scored by the engine and by the
// record. Returns the number that differ.
size_t check_exactness(data_t &data, std::vector<raw_position_t> &raw, size_t sample)
{
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> weight(-40, 40);
  for (int i = 0; i < NUMBER_OF_TAPERED_WEIGHTS; i++)
    for (int half = 0; half < 2; half++) tapered_weights[i][half] = weight(random);
  initialise_evaluation();
  gamestate_t *g = make_game();
  gamestate_t *h = make_game();
  size_t differ = 0, specials = 0;
  const size_t n = std::min(sample, raw.size());
  for (size_t k = 0; k < n; k++) {
    const size_t i = k * raw.size() / n;
    place(g, raw[i]);
    const int engine = static_evaluation(g, raw[i].side_to_move, -32000, 32000) * (raw[i].side_to_move == WHITE ? 1 : -1);
    const position_t &p = data.positions[i];
    const int model = model_score(h, data, p);
    if (p.special >= 0) specials++;
    if (engine != model && differ++ < 10) {
      char fen[256];
      std::printf("  differs: engine %d, record %d (special %d): %s\n", engine, model, p.special >= 0,
                  make_fen_string(g, fen));
    }
  }
  end_game(g);
  end_game(h);
  std::memset(tapered_weights, 0, NUMBER_OF_TAPERED_WEIGHTS * sizeof tapered_weights[0]);
  initialise_evaluation();
  std::printf("exactness check: %zu positions (%zu through the finishing rules), %zu differ\n", n, specials, differ);
  return differ;
}

int &half_value(const scalar_half_t &h) { return h.half ? *h.parameter->value_eg : *h.parameter->value; }

// The general terms of the listed positions (White's view) under the
// weights as they stand.
void general_terms(std::vector<raw_position_t> &raw, const std::vector<size_t> &which, int threads,
                  std::vector<int> *out)
{
  out->assign(which.size(), 0);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; t++) {
    pool.emplace_back([&, t] {
      gamestate_t *g = make_game();
      eval_state_t st;
      const pawn_structure_t *pawns;
      bool decided;
      const size_t begin = which.size() * t / threads, end = which.size() * (t + 1) / threads;
      for (size_t n = begin; n < end; n++) {
        place(g, raw[which[n]]);
        (*out)[n] = evaluate_general_terms(g, raw[which[n]].side_to_move, &st, &pawns, &decided);
      }
      end_game(g);
    });
  }
  for (std::thread &th : pool) th.join();
}

// The halves of the tunables whose effect on the score is linear, found by
// moving each by a whole phase's worth (24) both ways on a sample, and
// their coefficients on every position. The search margins and the pawn
// (which anchors the scale) stay as they are.
void record_scalars(std::vector<raw_position_t> &raw, int threads, data_t *data)
{
  constexpr int delta = MAX_PHASE;
  const size_t n = raw.size();
  std::vector<size_t> all(n), sample;
  for (size_t i = 0; i < n; i++) all[i] = i;
  for (size_t k = 0; k < std::min<size_t>(n, 5000); k++) sample.push_back(k * n / std::min<size_t>(n, 5000));
  std::vector<int> base_sample, up, down;
  general_terms(raw, sample, threads, &base_sample);
  std::vector<std::vector<scalar_count_t>> per_position(n);
  for (size_t t = 0; t < number_of_evaluation_parameters; t++) {
    const evaluation_parameter_t *parameter = &evaluation_parameters[t];
    const std::string name = parameter->name;
    if (name == "PAWN_BASE" || name == "RAZOR_MARGIN_UNIT" || name.rfind("FUTILITY", 0) == 0) continue;
    for (int half = 0; half < 2; half++) {
      scalar_half_t h{parameter, half, 0};
      int &value = half_value(h);
      h.start = value;
      if (value + delta > parameter->high || value - delta < parameter->low) continue;
      value = h.start + delta;
      initialise_evaluation();
      general_terms(raw, sample, threads, &up);
      value = h.start - delta;
      initialise_evaluation();
      general_terms(raw, sample, threads, &down);
      long moved = 0, bent = 0;
      for (size_t k = 0; k < sample.size(); k++) {
        moved += std::abs(up[k] - base_sample[k]);
        bent += std::abs(up[k] + down[k] - 2 * base_sample[k]);
      }
      const bool linear = moved > 0 && bent * 50 <= moved;
      std::printf("  %s_%s: %s (moved %ld, bent %ld on %zu positions)\n", parameter->name, half ? "EG" : "MG",
                  linear ? "fitted" : moved ? "left: not linear" : "left: never counts", moved, bent, sample.size());
      if (linear) {
        value = h.start + delta;
        initialise_evaluation();
        general_terms(raw, all, threads, &up);
        const uint32_t index = static_cast<uint32_t>(data->scalars.size());
        for (size_t i = 0; i < n; i++)
          if (up[i] != data->positions[i].base)
            per_position[i].push_back({index, static_cast<float>(up[i] - data->positions[i].base) / delta});
        data->scalars.push_back(h);
      }
      value = h.start;
      initialise_evaluation();
    }
  }
  data->scalar_first.assign(1, 0);
  for (size_t i = 0; i < n; i++) {
    data->scalar_counts.insert(data->scalar_counts.end(), per_position[i].begin(), per_position[i].end());
    data->scalar_first.push_back(static_cast<uint32_t>(data->scalar_counts.size()));
  }
  std::printf("scalar halves fitted: %zu, counts %zu\n", data->scalars.size(), data->scalar_counts.size());
}

struct fitter_t {
  data_t &data;
  int threads;
  std::vector<double> w;  // [2 x index + half]
  std::vector<gamestate_t *> games;

  // After the tapered weights, w holds the value of every fitted scalar half.
  size_t first_scalar = 2 * static_cast<size_t>(NUMBER_OF_TAPERED_WEIGHTS);

  fitter_t(data_t &d, int n) : data(d), threads(n), w(2 * NUMBER_OF_TAPERED_WEIGHTS + d.scalars.size(), 0.0)
  {
    for (int t = 0; t < n; t++) games.push_back(make_game());
    for (size_t j = 0; j < d.scalars.size(); j++) w[first_scalar + j] = d.scalars[j].start;
  }
  ~fitter_t()
  {
    for (gamestate_t *g : games) end_game(g);
  }

  // The score for real weights, and how fast the finished score moves with
  // the sum (1 unless a finishing rule scales it).
  double score(gamestate_t *g, size_t i, double *slope)
  {
    const position_t &p = data.positions[i];
    double mg = 0, eg = 0;
    for (uint32_t c = p.first; c < p.end; c++) {
      mg += data.counts[c].count * w[2 * data.counts[c].index];
      eg += data.counts[c].count * w[2 * data.counts[c].index + 1];
    }
    const double tapered = (mg * p.phase + eg * (MAX_PHASE - p.phase)) / MAX_PHASE;
    double base = p.base;
    if (!data.scalars.empty())
      for (uint32_t c = data.scalar_first[i]; c < data.scalar_first[i + 1]; c++) {
        const scalar_count_t &sc = data.scalar_counts[c];
        base += sc.coefficient * (w[first_scalar + sc.scalar] - data.scalars[sc.scalar].start);
      }
    *slope = 1;
    if (p.special < 0) return base + tapered;
    special_t &s = data.specials[p.special];
    const int t = static_cast<int>(std::lround(tapered));
    const int b = static_cast<int>(std::lround(base));
    const int low = finish(g, s, b + t - 20, t), high = finish(g, s, b + t + 20, t);
    *slope = (high - low) / 40.0;
    return finish(g, s, b + t, t);
  }

  // Mean squared error over the set; with gradient, its gradient too.
  double error(const std::vector<size_t> &set, double k, std::vector<double> *gradient)
  {
    std::vector<double> sums(threads, 0.0);
    std::vector<std::vector<double>> grads(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++) {
      pool.emplace_back([&, t] {
        if (gradient) grads[t].assign(w.size(), 0.0);
        const size_t begin = set.size() * t / threads, end = set.size() * (t + 1) / threads;
        double sum = 0;
        for (size_t n = begin; n < end; n++) {
          const position_t &p = data.positions[set[n]];
          double slope;
          const double s = sigmoid(k, score(games[t], set[n], &slope));
          const double d = s - p.result;
          sum += d * d;
          if (!gradient || slope == 0) continue;
          const double de = 2 * d * s * (1 - s) * k * std::log(10.0) / 400.0 * slope;
          const double a = de * p.phase / MAX_PHASE, b = de * (MAX_PHASE - p.phase) / MAX_PHASE;
          for (uint32_t c = p.first; c < p.end; c++) {
            grads[t][2 * data.counts[c].index] += a * data.counts[c].count;
            grads[t][2 * data.counts[c].index + 1] += b * data.counts[c].count;
          }
          if (!data.scalars.empty())
            for (uint32_t c = data.scalar_first[set[n]]; c < data.scalar_first[set[n] + 1]; c++)
              grads[t][first_scalar + data.scalar_counts[c].scalar] += de * data.scalar_counts[c].coefficient;
        }
        sums[t] = sum;
      });
    }
    for (std::thread &th : pool) th.join();
    double total = 0;
    for (double s : sums) total += s;
    if (gradient) {
      gradient->assign(w.size(), 0.0);
      for (int t = 0; t < threads; t++)
        for (size_t i = 0; i < w.size(); i++) (*gradient)[i] += grads[t][i] / double(set.size());
    }
    return set.empty() ? 0 : total / double(set.size());
  }

  double fit_k()
  {
    double a = 0.2, b = 3.0;
    const double r = (std::sqrt(5.0) - 1) / 2;
    while (b - a > 0.0005) {
      const double c = b - r * (b - a), d = a + r * (b - a);
      if (error(data.train, c, nullptr) < error(data.train, d, nullptr)) b = d;
      else a = c;
    }
    return (a + b) / 2;
  }
};

// The fitted halves of the tunables, rounded into their ranges.
std::vector<int> scalar_values(const std::vector<double> &w, const data_t &data)
{
  std::vector<int> values;
  for (size_t j = 0; j < data.scalars.size(); j++)
    values.push_back(std::clamp(static_cast<int>(std::lround(w[2 * NUMBER_OF_TAPERED_WEIGHTS + j])),
                                data.scalars[j].parameter->low, data.scalars[j].parameter->high));
  return values;
}

void write_weights(const std::vector<double> &w, const data_t &data, const char *out, const char *header,
                   const char *state)
{
  const std::vector<int> scalars = scalar_values(w, data);
  if (out) {
    FILE *f = std::fopen(out, "w");
    if (!f) return;
    for (size_t j = 0; j < data.scalars.size(); j++)
      std::fprintf(f, "%s_%s %d\n", data.scalars[j].parameter->name, data.scalars[j].half ? "EG" : "MG", scalars[j]);
    for (int i = 0; i < NUMBER_OF_TAPERED_WEIGHTS; i++)
      for (int half = 0; half < 2; half++) {
        const long v = std::lround(w[2 * i + half]);
        if (v) std::fprintf(f, "%s_%s %ld\n", tapered_weight_name(i).c_str(), half ? "EG" : "MG", v);
      }
    std::fclose(f);
  }
  if (header) {
    FILE *f = std::fopen(header, "w");
    if (!f) return;
    std::fprintf(f, "// The tapered weights played by default, {middlegame, endgame} in the\n"
                    "// order of the weight vector; written by tune-tapered-tuner --header.\n");
    for (int i = 0; i < NUMBER_OF_TAPERED_WEIGHTS; i++)
      std::fprintf(f, "{%ld, %ld},  // %s\n", std::lround(w[2 * i]), std::lround(w[2 * i + 1]),
                   tapered_weight_name(i).c_str());
    std::fclose(f);
  }
  if (state) {
    // Every tunable's two halves, fitted or not, in the form
    // tune/apply_parameters.py reads.
    FILE *f = std::fopen(state, "w");
    if (!f) return;
    for (size_t t = 0; t < number_of_evaluation_parameters; t++) {
      const evaluation_parameter_t &parameter = evaluation_parameters[t];
      int halves[2] = {*parameter.value, *parameter.value_eg};
      for (size_t j = 0; j < data.scalars.size(); j++)
        if (data.scalars[j].parameter == &parameter) halves[data.scalars[j].half] = scalars[j];
      std::fprintf(f, "%s_MG %d 0\n%s_EG %d 0\n", parameter.name, halves[0], parameter.name, halves[1]);
    }
    std::fclose(f);
  }
}

// Reads an --out file: the tunables' halves are set at once, the tapered
// weights go to *weights. False, with a message, on an unknown name.
bool read_start(const char *file, std::vector<double> *weights)
{
  FILE *f = std::fopen(file, "r");
  if (!f) {
    std::fprintf(stderr, "cannot read %s\n", file);
    return false;
  }
  std::fill(weights->begin(), weights->end(), 0.0);
  char name[128];
  int value;
  bool ok = true;
  while (ok && std::fscanf(f, "%127s %d", name, &value) == 2) {
    std::string text = name;
    const int half = text.size() > 3 && text.substr(text.size() - 3) == "_EG" ? 1 : 0;
    if (text.size() > 3 && (text.substr(text.size() - 3) == "_EG" || text.substr(text.size() - 3) == "_MG"))
      text = text.substr(0, text.size() - 3);
    const int index = find_tapered_weight(text.c_str());
    if (index >= 0) (*weights)[2 * index + half] = value;
    else if (find_evaluation_parameter(text.c_str())) ok = set_evaluation_parameter(name, value);
    else ok = false;
    if (!ok) std::fprintf(stderr, "cannot set %s to %d\n", name, value);
  }
  std::fclose(f);
  return ok;
}

}  // namespace

int main(int argc, char **argv)
{
  int threads = 4, epochs = 400;
  double rate = 1.0, l2 = 0, eval_weight = 0;
  size_t check = 20000, max_positions = 0;
  bool check_only = false, fit_scalars = false;
  const char *set = "tuned", *out = nullptr, *header = nullptr, *start = nullptr, *state = nullptr;
  std::vector<std::string> files;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    auto next = [&]() -> const char * {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--threads") threads = std::atoi(next());
    else if (a == "--set") set = next();
    else if (a == "--epochs") epochs = std::atoi(next());
    else if (a == "--rate") rate = std::atof(next());
    else if (a == "--l2") l2 = std::atof(next());
    else if (a == "--check") check = std::strtoul(next(), nullptr, 10);
    else if (a == "--check-only") check_only = true;
    else if (a == "--max") max_positions = std::strtoul(next(), nullptr, 10);
    else if (a == "--out") out = next();
    else if (a == "--header") header = next();
    else if (a == "--eval-weight") eval_weight = std::atof(next());
    else if (a == "--start") start = next();
    else if (a == "--scalars") fit_scalars = true;
    else if (a == "--parameters") state = next();
    else files.push_back(a);
  }
  if (files.empty() || threads < 1) {
    std::fprintf(stderr, "usage: tune-tapered-tuner [options] DATA.txt...\n");
    return 2;
  }
  initialise_vesk();
  if (!load_evaluation_parameter_set(set)) {
    std::fprintf(stderr, "unknown set %s\n", set);
    return 2;
  }
  // The set's tapered weights (or the start file's) are where the fit
  // starts; the record is taken with every tapered weight 0, so that the
  // base holds the other terms alone.
  std::vector<double> start_weights(2 * NUMBER_OF_TAPERED_WEIGHTS);
  for (int i = 0; i < NUMBER_OF_TAPERED_WEIGHTS; i++)
    for (int half = 0; half < 2; half++) start_weights[2 * i + half] = tapered_weights[i][half];
  if (start && !read_start(start, &start_weights)) return 1;
  std::memset(tapered_weights, 0, NUMBER_OF_TAPERED_WEIGHTS * sizeof tapered_weights[0]);
  initialise_evaluation();

  std::vector<raw_position_t> raw;
  if (!load_positions(files, max_positions, &raw)) return 1;
  if (eval_weight > 0) {
    const double scale = fit_reference_scale(raw);
    size_t labelled = 0;
    for (raw_position_t &p : raw)
      if (p.has_reference) {
        p.result = static_cast<float>((1 - eval_weight) * p.result + eval_weight * sigmoid(scale, p.reference));
        labelled++;
      }
    std::printf("strong engine's scores: %zu positions, scale %.4f, weight %.2f\n", labelled, scale, eval_weight);
  }
  data_t data;
  record(raw, threads, &data);
  std::printf("positions: %zu (train %zu, held out %zu), counts %zu, through the finishing rules %zu\n",
              data.positions.size(), data.train.size(), data.test.size(), data.counts.size(), data.specials.size());
  if (check_exactness(data, raw, check)) {
    std::printf("the record does not give the engine's evaluation: no fit\n");
    return 1;
  }
  if (check_only) return 0;
  if (fit_scalars) record_scalars(raw, threads, &data);
  else {
    raw.clear();
    raw.shrink_to_fit();
  }

  fitter_t fitter(data, threads);
  std::copy(start_weights.begin(), start_weights.end(), fitter.w.begin());
  const double k = fitter.fit_k();
  std::printf("K %.4f: error %.7f, held out %.7f\n", k, fitter.error(data.train, k, nullptr),
              fitter.error(data.test, k, nullptr));
  std::fflush(stdout);

  // Adam over every weight at once.
  std::vector<double> m(fitter.w.size(), 0.0), v(fitter.w.size(), 0.0), gradient;
  const double beta1 = 0.9, beta2 = 0.999, epsilon = 1e-8;
  for (int epoch = 1; epoch <= epochs; epoch++) {
    const double e = fitter.error(data.train, k, &gradient);
    for (size_t i = 0; i < fitter.w.size(); i++) {
      const bool scalar = i >= fitter.first_scalar;
      const double g = gradient[i] + (scalar ? 0 : 2 * l2 * fitter.w[i] / double(data.train.size()));
      m[i] = beta1 * m[i] + (1 - beta1) * g;
      v[i] = beta2 * v[i] + (1 - beta2) * g * g;
      const double mhat = m[i] / (1 - std::pow(beta1, epoch)), vhat = v[i] / (1 - std::pow(beta2, epoch));
      const double low = scalar ? data.scalars[i - fitter.first_scalar].parameter->low : -500.0;
      const double high = scalar ? data.scalars[i - fitter.first_scalar].parameter->high : 500.0;
      fitter.w[i] = std::clamp(fitter.w[i] - rate * mhat / (std::sqrt(vhat) + epsilon), low, high);
    }
    if (epoch % 25 == 0 || epoch == epochs) {
      const double held_out = fitter.error(data.test, k, nullptr);
      std::printf("epoch %d: error %.7f, held out %.7f\n", epoch, e, held_out);
      std::fflush(stdout);
      write_weights(fitter.w, data, out, header, state);
    }
  }
  write_weights(fitter.w, data, out, header, state);
  if (data.scalars.empty()) return 0;

  // The scalars' coefficients are measured, not exact: the engine is given
  // the fitted halves, every position recorded again and checked, and the
  // error of the fitted weights reported as the engine computes it.
  const std::vector<int> values = scalar_values(fitter.w, data);
  for (size_t j = 0; j < data.scalars.size(); j++) half_value(data.scalars[j]) = values[j];
  initialise_evaluation();
  data_t exact;
  record(raw, threads, &exact);
  if (check_exactness(exact, raw, check)) {
    std::printf("the record with the fitted halves does not give the engine's evaluation\n");
    return 1;
  }
  fitter_t engine(exact, threads);
  std::copy(fitter.w.begin(), fitter.w.begin() + 2 * NUMBER_OF_TAPERED_WEIGHTS, engine.w.begin());
  std::printf("with the fitted halves in the engine: error %.7f, held out %.7f\n", engine.error(exact.train, k, nullptr),
              engine.error(exact.test, k, nullptr));
  return 0;
}
