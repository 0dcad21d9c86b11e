// Placeholder until the polyglot reader lands.
#include "book/book_choice.h"

move_t choose_book_move(gamestate_t *, book_candidate_t *, int *num_candidates)
{
  *num_candidates = 0;
  return 0;
}
