// Placeholder until the static exchange evaluation lands.
#include "evaluate.h"

int static_exchange_evaluation(const board_t *, uint32_t) { return 0; }
