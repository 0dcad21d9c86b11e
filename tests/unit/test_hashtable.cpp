// The transposition table: bucket replacement, lock matching, generations,
// the XOR encoding that hides torn entries, and the mate-score conversion.
#include <gtest/gtest.h>

#include "hash/hashtable.h"

namespace {

// Keys that share a bucket (same low bits) but differ in their lock.
constexpr size_t SIZE = 1024;
// The lock fills the upper 32 bits and the index the lower: `key_in_bucket(4, 1)` is 0x100000004.
// The cast comes before the shift, since shifting a 32-bit value by 32 is undefined. The halves
// are joined by OR, so an index of 2^32 or more would spill into the lock.
uint64_t key_in_bucket(uint64_t index, uint32_t lock) { return (uint64_t(lock) << 32) | index; }

// One lookup's result. Unless `found` is true, the other fields hold the markers that `probe` put
// there.
struct probe_t {
  bool found;
  int depth, score;
  unsigned flags;
  move_t move;
};

probe_t probe(const hash_table_t *table, uint64_t key)
{
  // The markers are values that no test stores, so an output written on a miss shows up as a
  // changed field.
  probe_t p{false, -99, -99, 99, 99};
  p.found = retrieve_table(table, key, &p.depth, &p.score, &p.flags, &p.move);
  return p;
}

// Lets `unique_ptr` release a table through `destroy_hash_table`, also when a failed ASSERT leaves
// the test early.
struct table_deleter {
  void operator()(hash_table_t *t) const { destroy_hash_table(t); }
};
using table_ptr = std::unique_ptr<hash_table_t, table_deleter>;

table_ptr new_table(size_t n = SIZE)
{
  // One search is begun before the table is handed out, so stores belong to a running generation.
  // A test that needs older entries calls `prepare_hashtable_search` again.
  table_ptr t(create_hash_table(n));
  prepare_hashtable_search(t.get());
  return t;
}

TEST(HashTable, ZeroSizeTableDoesNotExist)
{
  // Size 0 gives a null table, and null is a valid argument to the calls below: the store is
  // dropped, the probe misses, the count is 0 and destroying does nothing.
  EXPECT_EQ(create_hash_table(0), nullptr);
  store_table_entry(nullptr, 1, 2, 3, HASH_TYPE_EXACT, 4);
  EXPECT_FALSE(probe(nullptr, 1).found);
  EXPECT_EQ(count_unused_table_entries(nullptr), 0u);
  destroy_hash_table(nullptr);
}

TEST(HashTable, StoresAndFindsAllFields)
{
  table_ptr t = new_table();
  const uint64_t key = key_in_bucket(17, 0xdeadbeef);
  // A negative depth and score come back wrong if unpacking loses the sign, and the move has bits
  // set in its upper half to catch a field cut short.
  store_table_entry(t.get(), key, -3, -15990, HASH_TYPE_LOWER, 0x12345678);
  probe_t p = probe(t.get(), key);
  ASSERT_TRUE(p.found);
  EXPECT_EQ(p.depth, -3);
  EXPECT_EQ(p.score, -15990);
  EXPECT_EQ(p.flags, HASH_TYPE_LOWER);
  EXPECT_EQ(p.move, 0x12345678u);
  EXPECT_EQ(t->write_count, 1u);
}

TEST(HashTable, MissLeavesOutputsUntouched)
{
  table_ptr t = new_table();
  store_table_entry(t.get(), key_in_bucket(5, 1), 1, 1, HASH_TYPE_EXACT, 1);
  // Index 5 leads to the bucket that holds lock 1, so only the comparison of locks can turn this
  // probe away.
  probe_t p = probe(t.get(), key_in_bucket(5, 2));
  EXPECT_FALSE(p.found);
  EXPECT_EQ(p.depth, -99);
  EXPECT_EQ(p.score, -99);
  EXPECT_EQ(p.flags, 99u);
  EXPECT_EQ(p.move, 99u);
}

TEST(HashTable, SamePositionIsOverwrittenWhereverItIs)
{
  table_ptr t = new_table();
  // Fill slots 0 and 1 with other positions so the entry lands in slot 2...
  store_table_entry(t.get(), key_in_bucket(9, 1), 9, 0, HASH_TYPE_EXACT, 0);
  store_table_entry(t.get(), key_in_bucket(9, 2), 9, 0, HASH_TYPE_EXACT, 0);
  store_table_entry(t.get(), key_in_bucket(9, 3), 9, 100, HASH_TYPE_EXACT, 7);
  // ...then store it again, shallower: it replaces itself, not a neighbour.
  store_table_entry(t.get(), key_in_bucket(9, 3), 1, 200, HASH_TYPE_UPPER, 8);
  // Depth 1 has replaced depth 9: a deeper entry is not protected from a new store of its own
  // position.
  probe_t p = probe(t.get(), key_in_bucket(9, 3));
  ASSERT_TRUE(p.found);
  EXPECT_EQ(p.depth, 1);
  EXPECT_EQ(p.score, 200);
  EXPECT_EQ(p.move, 8u);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(9, 1)).found);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(9, 2)).found);
}

// Stores into an empty bucket fill it from its last slot: never-written
// slots are always the first choice of victim.
TEST(HashTable, EmptySlotsFillFromTheEndOfTheBucket)
{
  table_ptr t = new_table();
  for (uint32_t lock = 1; lock <= 3; lock++) store_table_entry(t.get(), key_in_bucket(4, lock), 4, 0, 1, 0);
  // Index 4 is slot 0 of the bucket, so `data[4]` to `data[6]` are its three slots. XOR of an
  // entry's two words uncovers the lock in the low 32 bits. Locks 1, 2, 3 went to slots 2, 1, 0.
  EXPECT_EQ(static_cast<uint32_t>(t->data[4].word[0] ^ t->data[4].word[1]), 3u);
  EXPECT_EQ(static_cast<uint32_t>(t->data[5].word[0] ^ t->data[5].word[1]), 2u);
  EXPECT_EQ(static_cast<uint32_t>(t->data[6].word[0] ^ t->data[6].word[1]), 1u);
}

TEST(HashTable, ShallowestOfCurrentGenerationIsReplaced)
{
  table_ptr t = new_table();
  // Slots 2, 1, 0 get depths 5, 2, 7.
  store_table_entry(t.get(), key_in_bucket(3, 1), 5, 0, HASH_TYPE_EXACT, 0);
  store_table_entry(t.get(), key_in_bucket(3, 2), 2, 0, HASH_TYPE_EXACT, 0);
  store_table_entry(t.get(), key_in_bucket(3, 3), 7, 0, HASH_TYPE_EXACT, 0);
  // The bucket is full and of one generation, so depth decides: 2 is the least of 5, 2 and 7, and
  // lock 2 goes. With the shallowest entry in the middle, always evicting the first or the last
  // slot would fail here.
  store_table_entry(t.get(), key_in_bucket(3, 4), 9, 0, HASH_TYPE_EXACT, 0);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(3, 1)).found);
  EXPECT_FALSE(probe(t.get(), key_in_bucket(3, 2)).found);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(3, 3)).found);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(3, 4)).found);
}

TEST(HashTable, EqualDepthsKeepTheEarlierSlotAsVictim)
{
  table_ptr t = new_table();
  // Slot 0 ends up holding lock 3.
  for (uint32_t lock = 1; lock <= 3; lock++) store_table_entry(t.get(), key_in_bucket(4, lock), 4, 0, 1, 0);
  // Three entries tie at depth 4. A later slot must be strictly shallower to displace slot 0 as
  // victim, so lock 3 goes.
  store_table_entry(t.get(), key_in_bucket(4, 9), 4, 0, HASH_TYPE_EXACT, 0);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(4, 1)).found);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(4, 2)).found);
  EXPECT_FALSE(probe(t.get(), key_in_bucket(4, 3)).found);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(4, 9)).found);
}

TEST(HashTable, OlderGenerationGoesBeforeShallowerCurrentEntry)
{
  table_ptr t = new_table();
  // Slots 2, 1, 0: locks 1, 2, 3, all deep, all of this search...
  for (uint32_t lock = 1; lock <= 3; lock++) store_table_entry(t.get(), key_in_bucket(6, lock), 20, 0, 1, 0);
  // ...then in the next search slot 0 is rewritten shallow.
  prepare_hashtable_search(t.get());
  // Lock 3 is found in slot 0 and rewritten there, which gives that slot the new generation and
  // depth 2. Slots 1 and 2 keep the old generation and depth 20.
  store_table_entry(t.get(), key_in_bucket(6, 3), 2, 0, HASH_TYPE_EXACT, 0);
  // The old deep entries in slots 1 and 2 both count as victims before the
  // current shallow one; the later of them goes.
  store_table_entry(t.get(), key_in_bucket(6, 4), 5, 0, HASH_TYPE_EXACT, 0);
  // Lock 1 sat in slot 2, the later of the two old entries. Depth 20 does not save it, because
  // generation is weighed before depth.
  EXPECT_FALSE(probe(t.get(), key_in_bucket(6, 1)).found);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(6, 2)).found);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(6, 3)).found);
  EXPECT_TRUE(probe(t.get(), key_in_bucket(6, 4)).found);
}

TEST(HashTable, LastBucketRunsIntoTheSpareEntries)
{
  table_ptr t = new_table();
  // The bucket starts at index 1023 and has three slots, so it reaches 1024 and 1025, past the
  // nominal size. The allocation must cover them.
  for (uint32_t lock = 1; lock <= 3; lock++)
    store_table_entry(t.get(), key_in_bucket(SIZE - 1, lock), 1, lock, HASH_TYPE_EXACT, lock);
  for (uint32_t lock = 1; lock <= 3; lock++) {
    probe_t p = probe(t.get(), key_in_bucket(SIZE - 1, lock));
    EXPECT_TRUE(p.found);
    // Score equals lock, so a probe that returned a neighbour's entry would be noticed.
    EXPECT_EQ(p.score, static_cast<int>(lock));
  }
}

TEST(HashTable, TornEntryIsNotRecognised)
{
  // The same slot written by two different stores, one word from each.
  table_ptr first = new_table(), second = new_table();
  const uint64_t a = key_in_bucket(11, 0x1111), b = key_in_bucket(11, 0x2222);
  // Two tables are needed: in a single one, b would take another slot of the bucket instead of the
  // one a is in.
  store_table_entry(first.get(), a, 3, 10, HASH_TYPE_EXACT, 0xabcd);
  store_table_entry(second.get(), b, 3, 20, HASH_TYPE_LOWER, 0x1234);
  // Index 11 plus slot 2 is `data[13]`, where the first store into an empty bucket lands. The lock
  // is recovered from both words, so a mixed pair yields neither a's lock nor b's.
  first->data[13].word[1] = second->data[13].word[1].load();
  EXPECT_FALSE(probe(first.get(), a).found);
  EXPECT_FALSE(probe(first.get(), b).found);
}

TEST(HashTable, GenerationWrapsAfter256Searches)
{
  table_ptr t = new_table();
  const uint8_t start = t->generation;
  // The generation is 8 bits wide, so 256 steps bring it back to its starting value.
  for (int n = 0; n < 256; n++) prepare_hashtable_search(t.get());
  EXPECT_EQ(t->generation, start);
}

TEST(HashTable, UnusedEntriesCountUnwrittenSlots)
{
  table_ptr t = new_table(64);
  EXPECT_EQ(count_unused_table_entries(t.get()), 64u);
  store_table_entry(t.get(), key_in_bucket(1, 5), 1, 0, HASH_TYPE_EXACT, 0);
  store_table_entry(t.get(), key_in_bucket(20, 6), 1, 0, HASH_TYPE_EXACT, 0);
  // Buckets 1 and 20 do not overlap, so two stores use two slots: 64 - 2 = 62. The spare entries
  // behind the table are not part of the count.
  EXPECT_EQ(count_unused_table_entries(t.get()), 62u);
  prepare_hashtable_search(t.get());
  // Beginning a search resets the write counter, though the stored entries stay.
  EXPECT_EQ(t->write_count, 0u);
}

TEST(ScoreConventions, MateScoresAreStoredRelativeToTheNode)
{
  // The limit itself is still an ordinary score: only a magnitude above 15000 is a mate.
  EXPECT_FALSE(mate_score(15000));
  EXPECT_FALSE(mate_score(-15000));
  EXPECT_TRUE(mate_score(15001));
  EXPECT_TRUE(mate_score(-15001));

  // Storing moves a mate score away from zero by the ply, and reading moves it back by the
  // reader's ply. Stored at ply 3 and read at ply 5, 15990 becomes 15993 and then 15988, two less
  // for a node two plies deeper.
  EXPECT_EQ(score_to_hashtable(15990, 3), 15993);
  EXPECT_EQ(score_from_hashtable(15993, 5), 15988);
  EXPECT_EQ(score_to_hashtable(-15990, 3), -15993);
  EXPECT_EQ(score_from_hashtable(-15993, 5), -15988);
  // Ordinary scores pass unchanged at any ply; one point higher, 15001 is a mate and gains the 7
  // plies.
  EXPECT_EQ(score_to_hashtable(15000, 7), 15000);
  EXPECT_EQ(score_to_hashtable(15001, 7), 15008);
  EXPECT_EQ(score_from_hashtable(-250, 7), -250);
}

}  // namespace
