// The engine's random numbers: MT19937 in its 1998 form. Without a seed it
// starts from 4357, so runs repeat exactly.
#pragma once

#include <cstdint>

void sgenrand(uint32_t seed);
uint32_t genrandui();
