// The tunable evaluation parameters, their names, ranges and named sets.
#include <cstring>

#include <string>

#include "eval/tapered_terms.h"
#include "evaluate.h"

// Each tunable starts with the values played by default.
#define VESK_DEFINE_EVALUATION_PARAMETER(name, classic, tuned, tuned_eg, low, high) \
  int name = tuned, name##_EG = tuned_eg;
VESK_EVALUATION_PARAMETERS(VESK_DEFINE_EVALUATION_PARAMETER)
#undef VESK_DEFINE_EVALUATION_PARAMETER

#define VESK_DESCRIBE_EVALUATION_PARAMETER(name, classic, tuned, tuned_eg, low, high) \
  {#name, &name, &name##_EG, classic, tuned, tuned_eg, low, high},
const evaluation_parameter_t evaluation_parameters[] = {
  VESK_EVALUATION_PARAMETERS(VESK_DESCRIBE_EVALUATION_PARAMETER)
};
#undef VESK_DESCRIBE_EVALUATION_PARAMETER

const size_t number_of_evaluation_parameters = sizeof evaluation_parameters / sizeof evaluation_parameters[0];

// Linear search by exact, case-sensitive name. The result points into the static table, so it
// stays valid and must not be freed; null means no match.
const evaluation_parameter_t *find_evaluation_parameter(const char *name)
{
  if (!name) return nullptr;
  for (const evaluation_parameter_t &p : evaluation_parameters)
    if (std::strcmp(p.name, name) == 0) return &p;
  return nullptr;
}

namespace {

// NAME names both halves of a tunable, NAME_MG and NAME_EG one of them.
// *halves: bit 0 the middlegame half, bit 1 the endgame half.
const evaluation_parameter_t *find_halves(const char *name, int *halves)
{
  *halves = 3;
  if (const evaluation_parameter_t *p = find_evaluation_parameter(name)) return p;
  if (!name) return nullptr;
  const size_t length = std::strlen(name);
  if (length < 4 || name[length - 3] != '_') return nullptr;
  const char *suffix = name + length - 2;
  if (std::strcmp(suffix, "MG") == 0) *halves = 1;
  else if (std::strcmp(suffix, "EG") == 0) *halves = 2;
  else return nullptr;
  for (const evaluation_parameter_t &p : evaluation_parameters)
    if (std::strlen(p.name) == length - 3 && std::strncmp(p.name, name, length - 3) == 0) return &p;
  return nullptr;
}

// A weight of the tapered terms by name, as for the tunables; -1 if none.
int find_tapered_halves(const char *name, int *halves)
{
  *halves = 3;
  const int index = find_tapered_weight(name);
  if (index >= 0 || !name) return index;
  const std::string text = name;
  if (text.size() < 4 || text[text.size() - 3] != '_') return -1;
  const std::string suffix = text.substr(text.size() - 2);
  if (suffix != "MG" && suffix != "EG") return -1;
  *halves = suffix == "MG" ? 1 : 2;
  return find_tapered_weight(text.substr(0, text.size() - 3).c_str());
}

// The range of every weight of the tapered terms.
constexpr int TAPERED_LOW = -500, TAPERED_HIGH = 500;

}  // namespace

bool set_evaluation_parameter(const char *name, int value)
{
  int halves;
  const evaluation_parameter_t *p = find_halves(name, &halves);
  if (!p) {
    const int index = find_tapered_halves(name, &halves);
    if (index < 0 || value < TAPERED_LOW || value > TAPERED_HIGH) return false;
    if (halves & 1) tapered_weights[index][0] = value;
    if (halves & 2) tapered_weights[index][1] = value;
    initialise_evaluation();
    return true;
  }
  if (value < p->low || value > p->high) return false;
  if (halves & 1) *p->value = value;
  if (halves & 2) *p->value_eg = value;
  // The terms read the weights blended per phase, never the tunables.
  initialise_evaluation();
  return true;
}

bool evaluation_parameter_range(const char *name, int *low, int *high)
{
  int halves;
  const evaluation_parameter_t *p = find_halves(name, &halves);
  if (!p) {
    if (find_tapered_halves(name, &halves) < 0) return false;
    *low = TAPERED_LOW;
    *high = TAPERED_HIGH;
    return true;
  }
  *low = p->low;
  *high = p->high;
  return true;
}

bool load_evaluation_parameter_set(const char *set_name)
{
  if (!set_name) return false;
  const bool classic = std::strcmp(set_name, "classic") == 0;
  if (!classic && std::strcmp(set_name, "tuned") != 0) return false;
  for (const evaluation_parameter_t &p : evaluation_parameters) {
    *p.value = classic ? p.classic : p.tuned;
    *p.value_eg = classic ? p.classic : p.tuned_eg;
  }
  // The tapered terms are not part of the hand-set evaluation.
  for (int i = 0; i < NUMBER_OF_TAPERED_WEIGHTS; i++)
    for (int half = 0; half < 2; half++) tapered_weights[i][half] = classic ? 0 : tapered_tuned_weights[i][half];
  initialise_evaluation();
  return true;
}
