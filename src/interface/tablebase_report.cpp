/*
 * Unpacks one word per table size from flags and prints it: flags 6 gives All, Some, No.
 */
#include "interface/tablebase_report.h"

#include <cstdio>

void print_tablebase_availability(unsigned flags, bool full_stop)
{
  static const char *const amount[4] = {"No", "Some", "All", "All"};
  for (int pieces = 3; pieces <= 5; pieces++) {
    unsigned field = (flags >> (2 * (pieces - 3))) & 3;
    std::printf("%s %d piece tablebases available%s\n", amount[field], pieces, full_stop ? "." : "");
  }
}
