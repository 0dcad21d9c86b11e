// The sixteen positions of the search benchmark.
#pragma once

inline constexpr int NUM_BENCHTESTS = 16;

// Middlegame positions of every kind, searched to a fixed depth.
extern const char *const benchtests[NUM_BENCHTESTS];
