// Tests of qkMemHashTable: bucket choice, chains, removal and lookup of block headers.
#include "qkMemHashTable.h"
#include "qkMemBlock.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"

#include <gtest/gtest.h>

namespace {

// The address is only a number to compute a bucket from and to compare; nothing is stored there,
// so it need not be valid memory. The other fields are zero.
qkMemBlock MakeHeader(uintptr_t address)
{
    qkMemBlock header = {};
    header.m_Data = reinterpret_cast<void*>(address);
    return header;
}

} // namespace

// Init takes the power of two, so 4 gives 16 buckets. The bucket is the address shifted right by
// four bits and masked with the count minus one: 0xABCD0 becomes 0xABCD, whose low four bits are
// 13. 0x100F lies in the same 16-byte granule as 0x1000 and shares its bucket.
TEST(qkMemHashTable, BucketIsTheAddressAboveItsGranuleMaskedToTheTableSize)
{
    qkMemHashTable table;
    ASSERT_TRUE(table.Init(4));
    EXPECT_EQ(table.GetBucketCount(), 16u);
    const struct
    {
        uintptr_t m_Address;
        uint32_t m_Bucket;
    } cases[] = {{0x1000, 0}, {0x1010, 1}, {0x100F, 0}, {0x10F0, 15}, {0x1100, 0}, {0xABCD0, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(table.GetBucket(reinterpret_cast<void*>(c.m_Address)), c.m_Bucket) << std::hex << c.m_Address;

    qkMemHashTable large;
    ASSERT_TRUE(large.Init(16));
    EXPECT_EQ(large.GetBucketCount(), 65536u);
    // Shifted by four bits the address ends in 678F, and 65536 buckets keep just those 16 bits.
    EXPECT_EQ(large.GetBucket(reinterpret_cast<void*>(uintptr_t(0x7F12345678F0))), 0x678Fu);
}

TEST(qkMemHashTable, InsertPushesAtTheFrontAndFindWalksTheChain)
{
    qkMemHashTable table;
    ASSERT_TRUE(table.Init(4));
    // Three addresses 256 bytes apart share bucket 0 of a 16-bucket table.
    qkMemBlock a = MakeHeader(0x10000), b = MakeHeader(0x10100), c = MakeHeader(0x10200), d = MakeHeader(0x10010);
    table.Insert(&a);
    table.Insert(&b);
    table.Insert(&c);
    table.Insert(&d);
    EXPECT_EQ(table.GetEntryCount(), 4);
    EXPECT_EQ(table.GetBucketHead(0), &c);
    EXPECT_EQ(c.m_Next, &b);
    EXPECT_EQ(b.m_Next, &a);
    EXPECT_EQ(table.GetBucketHead(1), &d);
    EXPECT_EQ(table.Find(reinterpret_cast<void*>(0x10000)), &a);
    EXPECT_EQ(table.Find(reinterpret_cast<void*>(0x10010)), &d);
    // 0x10300 also falls into bucket 0, so the chain is walked to its end without a match. 0x10008
    // lies in the granule of a header that is present, yet only the exact address counts as found.
    EXPECT_EQ(table.Find(reinterpret_cast<void*>(0x10300)), nullptr);
    EXPECT_EQ(table.Find(reinterpret_cast<void*>(0x10008)), nullptr);

    // The removed header sits between two others, so its predecessor has to be linked to its
    // successor.
    table.Remove(&b);
    EXPECT_EQ(table.GetEntryCount(), 3);
    EXPECT_EQ(c.m_Next, &a);
    EXPECT_EQ(table.Find(reinterpret_cast<void*>(0x10100)), nullptr);
    // Take finds and unlinks in one step; a second Take of the same address gives null and leaves
    // the count at 2.
    EXPECT_EQ(table.Take(reinterpret_cast<void*>(0x10200)), &c);
    EXPECT_EQ(table.GetBucketHead(0), &a);
    EXPECT_EQ(table.Take(reinterpret_cast<void*>(0x10200)), nullptr);
    EXPECT_EQ(table.GetEntryCount(), 2);
}

TEST(qkMemHashTable, RemovingAnUnknownHeaderIsReportedAndChangesNothing)
{
    qkMemReportCatcher catcher({qkERR_MEMORY});
    qkMemHashTable table;
    ASSERT_TRUE(table.Init(4));
    // Both addresses fall into bucket 0, so the removal has to search a chain that is not empty
    // and must not unlink the header it finds there.
    qkMemBlock a = MakeHeader(0x20000), stranger = MakeHeader(0x20100);
    table.Insert(&a);
    table.Remove(&stranger);
    ASSERT_EQ(catcher.Count(), 1u);
    EXPECT_EQ(catcher.Last().m_Code, qkERR_MEMORY);
    EXPECT_EQ(catcher.Last().m_Message, "Cannot remove pBlock from allocator");
    EXPECT_EQ(table.GetEntryCount(), 1);
    EXPECT_EQ(table.GetBucketHead(0), &a);
}
