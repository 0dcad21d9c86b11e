// Zobrist keys of positions and pawn structures.
//
// Fixed well-mixed constants, built at compile time. They have nothing to do
// with the polyglot book keys. Castling rights are never keyed; a castling
// is keyed by castle_rook_key for the rook's displacement.
#pragma once

#include <cstdint>

namespace detail {
constexpr uint64_t splitmix64(uint64_t &state)
{
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
struct zobrist_t {
  uint64_t piece[2][6][64];
  uint64_t side;
  uint64_t castle_rook[2][2];
  uint64_t en_passant[64];
};
constexpr zobrist_t make_zobrist()
{
  zobrist_t z{};
  uint64_t state = 0x5665736b446f7272ull;
  for (auto &side : z.piece)
    for (auto &type : side)
      for (auto &key : type) key = splitmix64(state);
  z.side = splitmix64(state);
  for (auto &side : z.castle_rook)
    for (auto &key : side) key = splitmix64(state);
  // Only ranks 3 and 6 can hold an en-passant square; square 0 means none.
  for (int sq = 0; sq < 64; sq++)
    z.en_passant[sq] = (sq >> 3) == 2 || (sq >> 3) == 5 ? splitmix64(state) : 0;
  return z;
}
inline constexpr zobrist_t zobrist = make_zobrist();
}  // namespace detail

inline constexpr const uint64_t (&piece_key)[2][6][64] = detail::zobrist.piece;
inline constexpr uint64_t side_to_move_key = detail::zobrist.side;
inline constexpr const uint64_t (&castle_rook_key)[2][2] = detail::zobrist.castle_rook;
inline constexpr const uint64_t (&en_passant_key)[64] = detail::zobrist.en_passant;
