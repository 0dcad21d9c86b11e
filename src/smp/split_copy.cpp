#include "smp/split_copy.h"

#include <algorithm>
#include <cstring>

#include "smp/threads.h"

namespace {

// The node's position, tables, limits and clock; input is left to the main
// thread, the only one that reads it.
void copy_search_context(const gamestate_t *from, gamestate_t *to)
{
  to->root_moves_played = from->root_moves_played;
  to->moves_played = from->moves_played;
  to->last_move = from->moves_played;
  to->side_to_move = from->side_to_move;
  to->board = to->board_list + to->moves_played;
  to->root_board = from->root_board;
  to->max_nodes = from->max_nodes;
  to->transposition_table = from->transposition_table;
  to->eval_hash = from->eval_hash;
  to->check_clock = from->check_clock;
  for (int side = 0; side < 2; side++) {
    to->time_left[side] = from->time_left[side];
    to->time_inc[side] = from->time_inc[side];
  }
  to->time_per_move = from->time_per_move;
  to->start_time = from->start_time;
  to->movestotc = from->movestotc;
  to->movestogo = from->movestogo;
  to->extra_time = from->extra_time;
  to->running_clock = from->running_clock;
  // The static scores of the line, by which the node's children tell
  // whether their side's position improved.
  std::memcpy(to->static_scores, from->static_scores, sizeof to->static_scores);
  set_search_statistics(to, search_statistics_t{});
}

// The positions and fifty-move counts from ply first up to the node, and
// the moves between them. The move slot of the node itself is left alone:
// it holds no move of the line, and the thread that owns the arrays writes
// its own moves there while others copy.
void copy_history(const gamestate_t *from, gamestate_t *to, size_t first)
{
  const size_t c = from->moves_played + 1 - first;
  std::memcpy(to->board_list + first, from->board_list + first, c * sizeof(board_t));
  std::memcpy(to->fifty_counter + first, from->fifty_counter + first, c * sizeof(fifty_count_t));
  std::memcpy(to->move_list + first, from->move_list + first, (c - 1) * sizeof(move_t));
}

// A thread's record asks no clock of its own: the main thread answers the
// clock for the game of the command loop (at split points too), and a
// helper's clock only holds it while the search is paused.
void take_thread_clock(gamestate_t *to)
{
  to->check_clock = to->thread_id == 0 ? nullptr : follow_main_thread_clock;
}

}  // namespace

void copy_game_state_to_splitpoint(const gamestate_t *from, gamestate_t *to)
{
  to->board_list = from->board_list;
  to->move_list = from->move_list;
  to->fifty_counter = from->fifty_counter;
  copy_search_context(from, to);
}

void copy_game_state_from_splitpoint(const gamestate_t *from, gamestate_t *to)
{
  // The line from the root to the node; what lies before the root was
  // copied when the search started.
  if (to->board_list != from->board_list) copy_history(from, to, static_cast<size_t>(from->root_moves_played));
  copy_search_context(from, to);
  take_thread_clock(to);
}

void copy_game_state_below_node(const gamestate_t *from, gamestate_t *to, size_t node_ply)
{
  copy_history(from, to, node_ply + 1);
  copy_search_context(from, to);
  take_thread_clock(to);
}

search_statistics_t get_search_statistics(const gamestate_t *game)
{
  return {game->positions_evaluated, game->moves_searched, game->positions_in_hashtable, game->branches_pruned,
          game->branches_pruned_1st, game->seldepth, game->nodes_counted};
}

void set_search_statistics(gamestate_t *game, const search_statistics_t &statistics)
{
  game->positions_evaluated = statistics.positions_evaluated;
  game->moves_searched = statistics.moves_searched;
  game->positions_in_hashtable = statistics.positions_in_hashtable;
  game->branches_pruned = statistics.branches_pruned;
  game->branches_pruned_1st = statistics.branches_pruned_1st;
  game->seldepth = statistics.seldepth;
  game->nodes_counted = statistics.nodes_counted;
}

void add_search_statistics(gamestate_t *game, const search_statistics_t &statistics)
{
  game->positions_evaluated += statistics.positions_evaluated;
  game->moves_searched += statistics.moves_searched;
  game->positions_in_hashtable += statistics.positions_in_hashtable;
  game->branches_pruned += statistics.branches_pruned;
  game->branches_pruned_1st += statistics.branches_pruned_1st;
  game->seldepth = std::max(game->seldepth, statistics.seldepth);
  game->nodes_counted += statistics.nodes_counted;
}
