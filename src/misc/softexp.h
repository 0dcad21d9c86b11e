// A small exponential of our own, so that the derived evaluation tables come
// out the same on every platform and C library.
#pragma once

// e to the power x: whole-number steps of e, then the [4/3] Pade
// approximant on the remaining fraction in [0, 1].
double myexp(double x);
