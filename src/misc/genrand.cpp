/*
 * Hands out 32-bit pseudo-random numbers from a table of 624 words, refilled in one pass when used
 * up; mti, the next position, is shared with the seeding function without a lock.
 */
#include "misc/genrand.h"

namespace {

const int N = 624, M = 397;
const uint32_t MATRIX_A = 0x9908b0df, UPPER_MASK = 0x80000000, LOWER_MASK = 0x7fffffff;

uint32_t mt[N];
int mti = N + 1;  // not yet seeded

}  // namespace

void sgenrand(uint32_t seed)
{
  mt[0] = seed;
  for (mti = 1; mti < N; mti++) mt[mti] = 69069 * mt[mti - 1];
}

uint32_t genrandui()
{
  static const uint32_t mag01[2] = {0x0, MATRIX_A};
  uint32_t y;
  if (mti >= N) {
    if (mti == N + 1) sgenrand(4357);
    int kk;
    for (kk = 0; kk < N - M; kk++) {
      y = (mt[kk] & UPPER_MASK) | (mt[kk + 1] & LOWER_MASK);
      mt[kk] = mt[kk + M] ^ (y >> 1) ^ mag01[y & 0x1];
    }
    // Here kk + M would pass the end, so the index wraps to words already renewed in this pass:
    // 227 reads mt[0].
    for (; kk < N - 1; kk++) {
      y = (mt[kk] & UPPER_MASK) | (mt[kk + 1] & LOWER_MASK);
      mt[kk] = mt[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 0x1];
    }
    y = (mt[N - 1] & UPPER_MASK) | (mt[0] & LOWER_MASK);
    mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ mag01[y & 0x1];
    mti = 0;
  }
  y = mt[mti++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680;
  y ^= (y << 15) & 0xefc60000;
  y ^= y >> 18;
  return y;
}
