// The tunable evaluation parameters, their names, ranges and named sets.
#include <cstring>

#include "evaluate.h"

// Each tunable starts with the value played by default.
#define VESK_DEFINE_EVALUATION_PARAMETER(name, classic, tuned, low, high) int name = tuned;
// The same list is expanded again for the table below, so each variable has its matching entry.
VESK_EVALUATION_PARAMETERS(VESK_DEFINE_EVALUATION_PARAMETER)
#undef VESK_DEFINE_EVALUATION_PARAMETER

#define VESK_DESCRIBE_EVALUATION_PARAMETER(name, classic, tuned, low, high) {#name, &name, classic, tuned, low, high},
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

// Both bounds are allowed values; an unknown name or a value outside them changes nothing.
bool set_evaluation_parameter(const char *name, int value)
{
  const evaluation_parameter_t *p = find_evaluation_parameter(name);
  if (!p || value < p->low || value > p->high) return false;
  *p->value = value;
  return true;
}

// low and high are written only when the name is found.
bool evaluation_parameter_range(const char *name, int *low, int *high)
{
  const evaluation_parameter_t *p = find_evaluation_parameter(name);
  if (!p) return false;
  *low = p->low;
  *high = p->high;
  return true;
}

bool load_evaluation_parameter_set(const char *set_name)
{
  if (!set_name) return false;
  const bool classic = std::strcmp(set_name, "classic") == 0;
  // An unknown set is refused before the first write, so the current values survive.
  if (!classic && std::strcmp(set_name, "tuned") != 0) return false;
  for (const evaluation_parameter_t &p : evaluation_parameters) *p.value = classic ? p.classic : p.tuned;
  initialise_evaluation();
  return true;
}
