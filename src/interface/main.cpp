// Placeholder entry point until the command loop lands.
#include <cstdio>

#include "vesk.h"

int main()
{
  printf("%s version %s %s, built %s\n", PROGRAM_NAME, PROGRAM_VERSION, PROGRAM_ARCH, build_date());
  initialise_vesk();
  return 0;
}
