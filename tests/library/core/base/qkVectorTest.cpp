// Tests of the core vector: growth, the length limit and release of its buffer.
#include "qkVector.h"
#include "qkMem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

// Checks the vector's growth arithmetic, its length limit, its deletion through a base pointer,
// and its copies and moves. The twelve-byte struct gives the limit test a second element size that
// does not divide the byte limit evenly. The deletion test reads the memory manager's count for
// one category before and after, so it depends on differences and not on absolute totals.
struct TwelveBytes
{
    char m_Bytes[12];
};

} // namespace

static_assert(std::has_virtual_destructor_v<qkVector<int>>);

TEST(qkVector, InsertingIntoAFullVectorGrowsBySizePlusTheLargerOfSizeAndCount)
{
    struct Case
    {
        uint32_t m_Inserted;
        size_t m_Capacity;
    };
    // The four elements fill the capacity of 4, and growth adds the larger of 4 and the inserted
    // count: 1 and 4 both give 4 + 4 = 8, 5 gives 4 + 5 = 9 and 10 gives 4 + 10 = 14.
    const Case cases[] = {{1, 8}, {4, 8}, {5, 9}, {10, 14}};
    for (const Case& c : cases)
    {
        qkVector<int> v;
        v.reserve(4);
        v.assign(4, 1);
        // The capacity must be exactly 4 here, or the insertion would not meet a full vector.
        ASSERT_EQ(v.capacity(), 4u);
        if (c.m_Inserted == 1)
            v.push_back(2);
        else
            v.insert(v.end(), c.m_Inserted, 2);
        EXPECT_EQ(v.capacity(), c.m_Capacity) << c.m_Inserted << " inserted";
        EXPECT_EQ(v.size(), 4u + c.m_Inserted);
        EXPECT_EQ(v[3], 1);
        EXPECT_EQ(v.back(), 2);
    }
}

TEST(qkVector, ReservingBeyondTheLimitThrowsTheLengthErrorVector)
{
    qkVector<uint32_t> words;
    EXPECT_EQ(words.max_size(), 0x3FFFFFFFu);
    try
    {
        words.reserve(size_t(0x40000000));
        FAIL() << "no length error";
    }
    catch (const std::length_error& error)
    {
        EXPECT_STREQ(error.what(), "vector");
    }
    qkVector<TwelveBytes> twelves;
    // The limit is 0xFFFFFFFF bytes divided by the element size, rounded down: 4294967295 / 12
    // gives 357913941, as division by 4 gives 0x3FFFFFFF above.
    EXPECT_EQ(twelves.max_size(), 357913941u);
    EXPECT_THROW(twelves.reserve(size_t(357913942)), std::length_error);
    EXPECT_TRUE(twelves.empty());
}

TEST(qkVector, DestroyingThroughABasePointerReleasesTheBuffer)
{
    // A derived vector deleted through its base must run the whole destructor chain.
    struct Derived : qkVector<int>
    {
        std::string* m_Trace = nullptr;
        ~Derived() override { *m_Trace += "derived"; }
    };
    qkMem* mem = qkMem::Get();
    const uint64_t before = mem->GetCategoryBytes(20);
    std::string trace;
    qkVector<int>* base = qkNEW(0, Derived);
    ASSERT_NE(base, nullptr);
    // The trace must be set before the deletion, because the derived destructor writes through it.
    static_cast<Derived*>(base)->m_Trace = &trace;
    base->assign(100, 3);
    EXPECT_EQ(mem->GetCategoryBytes(20), before + 100 * sizeof(int));
    qkDELETE(base);
    EXPECT_EQ(trace, "derived");
    EXPECT_EQ(mem->GetCategoryBytes(20), before);
}

TEST(qkVector, CopiesAndMovesKeepTheElements)
{
    qkVector<int> a{1, 2, 3};
    qkVector<int> b(a);
    EXPECT_EQ(b, a);
    qkVector<int> c(std::move(a));
    EXPECT_EQ(c.size(), 3u);
    b = qkVector<int>{4};
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0], 4);
}
