#include "misc/softexp.h"

double myexp(double x)
{
  const double e = 2.718281828459045;
  double y = 1.0;
  while (x > 1.0) {
    x -= 1.0;
    y *= e;
  }
  while (x < 0.0) {
    x += 1.0;
    y /= e;
  }
  // The operations keep this exact order: the tables built from this
  // function depend on its last bits.
  const double a = x * x;
  const double n = ((((4.0 / 7.0) * x + 1.0) + (1.0 / 7.0) * a) + (2.0 / 105.0) * (a * x)) + (1.0 / 840.0) * (a * a);
  const double d = ((1.0 - (3.0 / 7.0) * x) + (1.0 / 14.0) * a) - (1.0 / 210.0) * (a * x);
  return y * n / d;
}
