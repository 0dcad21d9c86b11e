#include "eval/syzygy.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <climits>
#include <mutex>

#include "board.h"
#include "inline/game.h"
#include "pieces.h"

#ifdef VESK_SYZYGY
#include <fcntl.h>
#include <tbprobe.h>
#include <unistd.h>
#endif

namespace {

struct probing_t {
  // The library opens a table's file on its first probe and shares its
  // caches between callers: one caller at a time.
  std::mutex lock;
  // Read by the search threads without the lock; written between searches.
  std::atomic<int> largest{0};
  std::atomic<int> probe_depth{1};
  bool library_used = false;  // tb_init was called
  std::atomic<bool> fifty_move_rule{true};
  std::atomic<uint64_t> hits{0};
};

probing_t &probing()
{
  static probing_t state;
  return state;
}

#ifdef VESK_SYZYGY

// Castling moves are beyond the tables: a side that may still castle keeps
// the position out of them.
bool may_castle_still(const board_t *board) { return may_castle(board, 0) || may_castle(board, 1); }

bool within_tables(const board_t *board, int largest)
{
  return board->piece_count <= largest && !may_castle_still(board);
}

struct men_t {
  uint64_t white, black, kings, queens, rooks, bishops, knights, pawns;
};

men_t men_of(const board_t *board)
{
  return {board->bbc[0],         board->bbc[1],         board->bbp[KING],   board->bbp[QUEEN],
          board->bbp[ROOK],      board->bbp[BISHOP],    board->bbp[KNIGHT], board->bbp[PAWN]};
}

// The standard error pointed at /dev/null for a while; returns what to put
// back, -1 for nothing.
int quiet_standard_error()
{
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  return saved;
}

void restore_standard_error(int saved)
{
  if (saved < 0) return;
  dup2(saved, STDERR_FILENO);
  close(saved);
}

int win_score(int plies_from_root) { return TABLEBASE_WIN - plies_from_root; }

// For every legal root move, the distance to the next capture or pawn move
// after it, in plies, positive when the mover wins, negative when it loses,
// 0 for a draw, from the distance-to-zero tables. False when a table is
// missing. Called under the lock.
bool distances_to_zero(gamestate_t *game, const movelist_t *moves, const bool *legal, int fifty, int *distance)
{
  const board_t *board = game->board;
  const men_t m = men_of(board);
  unsigned results[TB_MAX_MOVES];
  const unsigned found = tb_probe_root(m.white, m.black, m.kings, m.queens, m.rooks, m.bishops, m.knights, m.pawns,
                                       static_cast<unsigned>(fifty), 0, static_cast<unsigned>(board->ep_square),
                                       game->side_to_move == WHITE, results);
  if (found == TB_RESULT_FAILED || found == TB_RESULT_CHECKMATE || found == TB_RESULT_STALEMATE) return false;
  static const int promotion_type[] = {0, QUEEN, ROOK, BISHOP, KNIGHT};
  bool known[MAX_MOVES] = {};
  for (int i = 0; i < TB_MAX_MOVES && results[i] != TB_RESULT_FAILED; i++) {
    const unsigned r = results[i];
    const int from = static_cast<int>(TB_GET_FROM(r)), to = static_cast<int>(TB_GET_TO(r));
    const int promotes = promotion_type[TB_GET_PROMOTES(r)];
    const unsigned wdl = TB_GET_WDL(r);
    const int dtz = std::max(static_cast<int>(TB_GET_DTZ(r)), 1);
    for (int n = 0; n < moves->num_moves; n++) {
      const move_t move = moves->move[n];
      if (get_move_origin(move) != from || get_move_destination(move) != to) continue;
      if (is_promotion_move(move) && decode_piece_type(get_promotion_piece(move)) != promotes) continue;
      distance[n] = wdl == TB_WIN || wdl == TB_CURSED_WIN ? dtz : wdl == TB_DRAW ? 0 : -dtz;
      known[n] = true;
    }
  }
  // A legal move the tables do not know: no choice is safe.
  for (int n = 0; n < moves->num_moves; n++)
    if (legal[n] && !known[n]) return false;
  return true;
}

// Without the distance-to-zero tables: the result after each legal root
// move, from the win/draw/loss tables. A win that the fifty-move rule may
// spoil counts as one just beyond the rule's reach. False when a table is
// missing. Called under the lock.
bool distances_by_result(gamestate_t *game, const movelist_t *moves, const bool *legal, int *distance)
{
  constexpr int BEYOND_THE_RULE = 101;
  for (int n = 0; n < moves->num_moves; n++) {
    if (!legal[n]) continue;
    playmove(game, moves->move[n]);
    const men_t m = men_of(game->board);
    const unsigned wdl = tb_probe_wdl(m.white, m.black, m.kings, m.queens, m.rooks, m.bishops, m.knights, m.pawns, 0,
                                      0, static_cast<unsigned>(game->board->ep_square), game->side_to_move == WHITE);
    takeback_no_check(game);
    if (wdl == TB_RESULT_FAILED) return false;
    // The result for the opponent, who moves next.
    distance[n] = wdl == TB_LOSS ? 1 : wdl == TB_BLESSED_LOSS ? BEYOND_THE_RULE : wdl == TB_DRAW ? 0
                  : wdl == TB_CURSED_WIN ? -BEYOND_THE_RULE : -1;
  }
  return true;
}

#endif

}  // namespace

bool tablebase_probing_available()
{
#ifdef VESK_SYZYGY
  return true;
#else
  return false;
#endif
}

int load_tablebases(const char *path)
{
  probing_t &p = probing();
  std::lock_guard<std::mutex> guard(p.lock);
#ifdef VESK_SYZYGY
  // Without tables, and none opened before, the library is not asked at all.
  if ((!path || !*path) && !p.library_used) {
    p.largest = 0;
    return 0;
  }
  p.library_used = true;
  // The library takes an empty path for no change, and its own release of
  // the tables fails when called twice: to let them go it is pointed at a
  // directory that cannot exist (a file's name taken for a directory).
  // Letting go of tables used before, the library writes a line on the
  // standard error for each table, used or not: nothing to tell the user.
  const int saved_stderr = quiet_standard_error();
  const bool loaded = tb_init(path && *path ? path : "/dev/null/no-tables");
  restore_standard_error(saved_stderr);
  if (!loaded) {
    p.largest = 0;
    return 0;
  }
  p.largest = static_cast<int>(TB_LARGEST);
#else
  (void)path;
  p.largest = 0;
#endif
  return p.largest;
}

int largest_tablebase() { return probing().largest.load(std::memory_order_relaxed); }

void set_tablebase_probe_depth(int plies) { probing().probe_depth = std::max(plies, 0); }

void set_tablebase_fifty_move_rule(bool on) { probing().fifty_move_rule = on; }

uint64_t tablebase_hits() { return probing().hits.load(std::memory_order_relaxed); }

bool probe_tablebase_value(const gamestate_t *game, int depth, int draft, int *value, tablebase_bound_t *bound)
{
#ifdef VESK_SYZYGY
  probing_t &p = probing();
  const board_t *board = game->board;
  const int largest = p.largest.load(std::memory_order_relaxed);
  if (largest == 0 || board->piece_count > largest) return false;
  // Only a capture or a pawn move makes the tables' result exact: after any
  // other move the fifty-move count may already be part of the answer.
  if (game->fifty_counter[game->moves_played] != 0) return false;
  if (board->piece_count == largest && draft < p.probe_depth.load(std::memory_order_relaxed) * PLY) return false;
  if (may_castle_still(board)) return false;

  const men_t m = men_of(board);
  unsigned wdl;
  {
    std::lock_guard<std::mutex> guard(p.lock);
    wdl = tb_probe_wdl(m.white, m.black, m.kings, m.queens, m.rooks, m.bishops, m.knights, m.pawns, 0, 0,
                       static_cast<unsigned>(board->ep_square), game->side_to_move == WHITE);
  }
  if (wdl == TB_RESULT_FAILED) return false;
  p.hits.fetch_add(1, std::memory_order_relaxed);

  const bool fifty = p.fifty_move_rule.load(std::memory_order_relaxed);
  const int plies = depth + 1;
  if (wdl == TB_WIN || (wdl == TB_CURSED_WIN && !fifty)) {
    *value = win_score(plies);
    *bound = TABLEBASE_AT_LEAST;
  } else if (wdl == TB_LOSS || (wdl == TB_BLESSED_LOSS && !fifty)) {
    *value = -win_score(plies);
    *bound = TABLEBASE_AT_MOST;
  } else {
    *value = wdl == TB_CURSED_WIN ? TABLEBASE_CURSED_WIN : wdl == TB_BLESSED_LOSS ? -TABLEBASE_CURSED_WIN : 0;
    *bound = TABLEBASE_EXACT;
  }
  return true;
#else
  (void)game, (void)depth, (void)draft, (void)value, (void)bound;
  return false;
#endif
}

tablebase_root_t tablebase_root_moves(gamestate_t *game, const movelist_t *moves, bool *legal)
{
  probing_t &p = probing();
  p.hits = 0;
  tablebase_root_t root{false, 0};
#ifdef VESK_SYZYGY
  const board_t *board = game->board;
  std::lock_guard<std::mutex> guard(p.lock);
  if (p.largest == 0 || !within_tables(board, p.largest)) return root;
  // The library trusts the position: one whose side not to move stands in
  // check (set up by hand) is left alone.
  if (player_in_check(game, game->side_to_move ^ BLACK)) return root;

  const int fifty = std::clamp<int>(game->fifty_counter[game->moves_played], 0, 255);
  int distance[MAX_MOVES];
  if (!distances_to_zero(game, moves, legal, fifty, distance) && !distances_by_result(game, moves, legal, distance))
    return root;
  p.hits.fetch_add(1, std::memory_order_relaxed);

  // Higher is better: any win above any draw above any loss; the shortest
  // way to a won capture or pawn move, the longest to a lost one.
  auto rank = [](int d) { return d > 0 ? INT_MAX / 2 - d : d < 0 ? INT_MIN / 2 - d : 0; };
  int best = INT_MIN, best_distance = 0;
  for (int n = 0; n < moves->num_moves; n++) {
    if (legal[n] && rank(distance[n]) > best) {
      best = rank(distance[n]);
      best_distance = distance[n];
    }
  }
  if (best == INT_MIN) return root;
  for (int n = 0; n < moves->num_moves; n++)
    if (legal[n] && rank(distance[n]) < best) legal[n] = false;

  const bool rule = p.fifty_move_rule.load(std::memory_order_relaxed);
  const int plies = std::abs(best_distance);
  root.in_tables = true;
  if (best_distance == 0)
    root.score = 0;
  else if (rule && plies + fifty > 100)
    root.score = best_distance > 0 ? TABLEBASE_CURSED_WIN : -TABLEBASE_CURSED_WIN;
  else
    root.score = best_distance > 0 ? win_score(plies) : -win_score(plies);
#else
  (void)game, (void)moves, (void)legal;
#endif
  return root;
}
