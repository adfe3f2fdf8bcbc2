// Tests of the string hash and the string-keyed hash table: buckets, growth, lookup and release.
#include "qkStringHashTable.h"
#include "qkHashString.h"
#include "qkMem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Gives each index its own key text, so a test can rebuild any key later instead of keeping the
// strings.
qkString Key(uint32_t i)
{
    qkString key;
    key.Sprintf("key%u", i);
    return key;
}

} // namespace

// The hash doubles the running value, xors in the next byte and takes the remainder by the bucket
// count at the end. For "ab": 97 * 2 = 194, and 194 ^ 98 = 160, which 193 buckets leave as it is
// and 97 buckets reduce to 63.
TEST(qkHashString, ShiftsAndXorsSignedBytes)
{
    EXPECT_EQ(qkHashString(qkString("ab"), 193), 160u);
    EXPECT_EQ(qkHashString(qkString("ab"), 97), 160u % 97u);
    EXPECT_EQ(qkHashString("a", 53), 97u % 53u);
    // A byte above 127 is sign-extended before the exclusive or.
    EXPECT_EQ(qkHashString("\xE9", 53), 0xFFFFFFE9u % 53u);
    // The literal is split because 'a' is a hexadecimal digit: written together, it would be read
    // as part of the \x escape.
    EXPECT_EQ(qkHashString("\xE9"
                           "a",
                           389),
              ((0xFFFFFFE9u * 2u) ^ 97u) % 389u);
    // Shifting out of 32 bits wraps.
    const std::string longKey(40, 'z');
    // Forty characters push the first bits out of the 32-bit value. The divisor 4294967291 is just
    // below 2^32, so the remainder leaves nearly every hash unchanged and shows the upper bits
    // too.
    uint32_t h = 0;
    for (char c : longKey)
        h = (h * 2u) ^ uint32_t(c);
    EXPECT_EQ(qkHashString(longKey.c_str(), 4294967291u), h % 4294967291u);
}

// A string without buffer, a null pointer and an empty text all hash to 0. A bucket count of zero
// gives 0 as well, even for a key with text, where taking a remainder would divide by zero.
TEST(qkHashString, KeysWithoutTextGiveBucketZero)
{
    EXPECT_EQ(qkHashString(qkString(), 53), 0u);
    EXPECT_EQ(qkHashString(nullptr, 53), 0u);
    EXPECT_EQ(qkHashString(qkString(""), 53), 0u);
    EXPECT_EQ(qkHashString("ab", 0), 0u);
}

// A request equal to a prime gets that prime (1543), and one above it gets the next (1544 gives
// 3079). 0xFFFFFFFF lies above the largest entry, so the result there is the last prime, which is
// smaller than the request.
TEST(qkHashString, PrimeListGivesTheFirstPrimeNotBelowTheRequest)
{
    struct Case
    {
        uint32_t m_Wanted;
        uint32_t m_Prime;
    };
    const Case cases[] = {{0, 53},
                          {53, 53},
                          {54, 97},
                          {100, 193},
                          {194, 389},
                          {1543, 1543},
                          {1544, 3079},
                          {3221225474u, 4294967291u},
                          {0xFFFFFFFFu, 4294967291u}};
    for (const Case& c : cases)
        EXPECT_EQ(qkHashPrimeAtLeast(c.m_Wanted), c.m_Prime) << c.m_Wanted;
    EXPECT_EQ(g_qkHashPrimes[0], 53u);
    EXPECT_EQ(g_qkHashPrimes[qkHASH_PRIME_COUNT - 1], 4294967291u);
    // Strictly ascending order makes the first entry that is not below a request also the smallest
    // such entry.
    for (uint32_t i = 1; i < qkHASH_PRIME_COUNT; ++i)
        EXPECT_GT(g_qkHashPrimes[i], g_qkHashPrimes[i - 1]);
}

// The table grows when an insertion would leave more nodes than buckets. The hint of 100 gives 193
// buckets, which 193 keys fill without growth; the next key moves the table to 389.
TEST(qkStringHashTable, TableForAHundredElementsGrowsAtThe194thInsertion)
{
    qkStringHashTable<uint32_t> table(100);
    EXPECT_EQ(table.GetBucketCount(), 193u);
    for (uint32_t i = 0; i < 193; ++i)
        table.FindOrInsert(Key(i))->m_Value = i;
    EXPECT_EQ(table.GetBucketCount(), 193u);
    EXPECT_EQ(table.Size(), 193u);
    table.FindOrInsert(Key(193))->m_Value = 193;
    EXPECT_EQ(table.GetBucketCount(), 389u);
    EXPECT_EQ(table.Size(), 194u);
    // Growth changes the divisor of the hash and so the bucket of many keys; each one must still
    // be found with its own value.
    for (uint32_t i = 0; i < 194; ++i)
    {
        const qkString key = Key(i);
        auto* node = table.Find(key);
        ASSERT_NE(node, nullptr) << key.c_str();
        EXPECT_EQ(node->m_Value, i);
        EXPECT_STREQ(node->m_Key.c_str(), key.c_str());
    }
}

TEST(qkStringHashTable, FindOrInsertGivesTheExistingNodeAndADefaultValueForANewKey)
{
    qkStringHashTable<int> table;
    EXPECT_EQ(table.GetBucketCount(), 53u);
    EXPECT_EQ(table.Find(qkString("absent")), nullptr);
    EXPECT_EQ(table.Find("absent"), nullptr);
    auto* first = table.FindOrInsert(qkString("name"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Value, 0);
    first->m_Value = 42;
    // Comparing node addresses shows that a second insertion of a key returns the stored node,
    // whose value 42 is therefore kept.
    EXPECT_EQ(table.FindOrInsert(qkString("name")), first);
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.Find("name"), first);
    EXPECT_EQ(table.Find(qkString("name"))->m_Value, 42);
    // The hash tells the case of letters apart, and so does the key comparison.
    EXPECT_EQ(table.Find("NAME"), nullptr);
    EXPECT_NE(table.FindOrInsert(qkString("NAME")), first);
    EXPECT_EQ(table.Size(), 2u);
    // A key without buffer and the empty key are the same key.
    auto* empty = table.FindOrInsert(qkString());
    EXPECT_EQ(table.FindOrInsert(qkString("")), empty);
    // The three nodes are "name", "NAME" and the single empty key.
    EXPECT_EQ(table.Size(), 3u);
}

TEST(qkStringHashTable, RemoveUnlinksOnlyTheKeyFromItsChain)
{
    // Twice as many keys as buckets would grow the table; 53 keys in 53 buckets force shared chains.
    qkStringHashTable<uint32_t> table;
    for (uint32_t i = 0; i < 53; ++i)
        table.FindOrInsert(Key(i))->m_Value = i;
    ASSERT_EQ(table.GetBucketCount(), 53u);
    for (uint32_t i = 1; i < 53; i += 2)
        EXPECT_TRUE(table.Remove(Key(i)));
    // Removing a key a second time reports false, just like removing one that was never inserted.
    EXPECT_FALSE(table.Remove(Key(1)));
    EXPECT_FALSE(table.Remove(qkString("never")));
    // The odd indices from 1 to 51 are 26 keys, which leaves 27 of the 53.
    EXPECT_EQ(table.Size(), 27u);
    for (uint32_t i = 0; i < 53; ++i)
    {
        auto* node = table.Find(Key(i));
        if (i % 2)
            EXPECT_EQ(node, nullptr) << i;
        else
        {
            ASSERT_NE(node, nullptr) << i;
            EXPECT_EQ(node->m_Value, i);
        }
    }
}

TEST(qkStringHashTable, IterationVisitsEveryNodeOnce)
{
    qkStringHashTable<uint32_t> table;
    std::set<std::string> inserted;
    for (uint32_t i = 0; i < 300; ++i)
    {
        table.FindOrInsert(Key(i))->m_Value = i;
        inserted.insert(Key(i).c_str());
    }
    // Both checks are needed: the set would hide a node visited twice, and the count alone would
    // not show which keys were visited.
    std::set<std::string> seen;
    uint32_t count = 0;
    const auto& constTable = table;
    for (const auto& node : constTable)
    {
        seen.insert(node.m_Key.c_str());
        ++count;
    }
    EXPECT_EQ(count, 300u);
    EXPECT_EQ(seen, inserted);
    // The buckets exist even without nodes, so begin() must already equal end() when all of them
    // are empty.
    qkStringHashTable<uint32_t> empty;
    EXPECT_TRUE(empty.begin() == empty.end());
}

// Category 16 counts the string buffers and category 20 the bucket array. Comparing both with
// their starting values shows a key, value or array that was not released.
TEST(qkStringHashTable, ClearAndDestructionFreeEveryNodeAndKey)
{
    qkMem* mem = qkMem::Get();
    const uint64_t strings = mem->GetCategoryBytes(16);
    const uint64_t stl = mem->GetCategoryBytes(20);
    {
        qkStringHashTable<qkString> table(10);
        const uint64_t withBuckets = mem->GetCategoryBytes(20);
        EXPECT_EQ(withBuckets, stl + 53 * sizeof(void*));
        for (uint32_t i = 0; i < 20; ++i)
            table.FindOrInsert(Key(i))->m_Value = "a value long enough to take a buffer";
        table.Clear();
        EXPECT_EQ(table.Size(), 0u);
        // Clear frees the nodes but keeps the bucket array, so the table can be filled again at
        // once.
        EXPECT_EQ(table.GetBucketCount(), 53u);
        EXPECT_EQ(mem->GetCategoryBytes(20), withBuckets);
        EXPECT_EQ(mem->GetCategoryBytes(16), strings);
        EXPECT_EQ(table.Find(Key(3)), nullptr);
        table.FindOrInsert(Key(3))->m_Value = "again";
        // The node inserted before must survive the move to 1543 buckets, the first listed prime
        // not below 1000.
        table.Grow(1000);
        EXPECT_EQ(table.GetBucketCount(), 1543u);
        EXPECT_STREQ(table.Find(Key(3))->m_Value.c_str(), "again");
        // A hint at or below the bucket count changes nothing.
        table.Grow(10);
        EXPECT_EQ(table.GetBucketCount(), 1543u);
    }
    EXPECT_EQ(mem->GetCategoryBytes(16), strings);
    EXPECT_EQ(mem->GetCategoryBytes(20), stl);
}
