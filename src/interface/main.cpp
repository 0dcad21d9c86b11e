// Placeholder entry point until the command loop lands.
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "game.h"
#include "inline/game.h"
#include "vesk.h"

int main(int argc, char **argv)
{
  printf("%s version %s %s, built %s\n", PROGRAM_NAME, PROGRAM_VERSION, PROGRAM_ARCH, build_date());
  initialise_vesk();
  if (argc > 1 && !strcmp(argv[1], "movegen")) return test_movegen(argc > 2) ? 0 : 1;
  if (argc > 3 && !strcmp(argv[1], "perft")) {
    gamestate_t *g = create_game();
    start_new_game(g);
    setup_fen_position(g, argv[2]);
    int d = atoi(argv[3]);
    bool legal = argc > 4;
    printf("%llu\n", (unsigned long long)(legal ? legal_perft(g, d, 0) : perft(g, d, 0)));
    end_game(g);
  }
  return 0;
}
