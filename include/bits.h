// Bit operations on 64-bit square sets.
//
// Every loop over a square set in the engine takes the highest square first
// (bitscan64) and clears it, so sets are walked from h8 towards a1.
#pragma once

#include <cstdint>

// Index of the most significant set bit; undefined for 0.
inline int bitscan64(uint64_t bb) { return 63 ^ __builtin_clzll(bb); }

// Index of the least significant set bit; undefined for 0.
inline int forward_bitscan64(uint64_t bb) { return __builtin_ctzll(bb); }

#if defined(VESK_POPCNT)
// The population-count build: compiled with -mpopcnt, this is one instruction.
inline int popcount64(uint64_t bb) { return __builtin_popcountll(bb); }
#else
// The generic build counts in software (SWAR), so it runs on any x86-64.
inline int popcount64(uint64_t bb)
{
  bb = bb - ((bb >> 1) & 0x5555555555555555ull);
  bb = (bb & 0x3333333333333333ull) + ((bb >> 2) & 0x3333333333333333ull);
  bb = (bb + (bb >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return static_cast<int>((bb * 0x0101010101010101ull) >> 56);
}
#endif

// True when at most one bit is set.
inline bool onebit64(uint64_t bb) { return (bb & (bb - 1)) == 0; }
