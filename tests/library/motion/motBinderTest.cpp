// Tests of the motion binders and their bank: stable indices per name, one binder per file title.
#include "motBinder.h"
#include "motBinderBank.h"

#include <gtest/gtest.h>

namespace {

TEST(motBinder, NamesGetStableIndices)
{
    motBinder binder;
    const struct
    {
        const char* m_Name;
        int32_t m_Index;
    } rows[] = {{"Bip01", 0}, {"Bip01 Pelvis", 1}, {"Bip01", 0}, {"Hat", 2}, {"BIP01", 0}, {"hat", 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        EXPECT_EQ(binder.GetIndex(qkString(row.m_Name)), row.m_Index);
    }
    EXPECT_EQ(binder.GetCount(), 3u);
    EXPECT_STREQ(binder.GetName(1).c_str(), "Bip01 Pelvis");

    ASSERT_NE(binder.Find(qkString("bip01 pelvis")), nullptr);
    EXPECT_EQ(*binder.Find(qkString("bip01 pelvis")), 1);
    EXPECT_EQ(binder.Find(qkString("Tail")), nullptr);
    EXPECT_EQ(binder.GetCount(), 3u) << "Find adds nothing";
}

TEST(motBinder, BankHoldsOneBinderPerTitle)
{
    motBinderBank bank;
    boost::shared_ptr<motBinder> walk = bank.Get(qkString("WALK"));
    ASSERT_TRUE(walk);
    walk->GetIndex(qkString("Bip01"));
    EXPECT_EQ(bank.Get(qkString("WALK")), walk);
    EXPECT_EQ(bank.GetCount(), 1u);
    // Keys compare exactly: another case is another title.
    EXPECT_NE(bank.Get(qkString("walk")), walk);
    EXPECT_EQ(bank.GetCount(), 2u);
    // A second motion of the title extends the first one's numbering.
    EXPECT_EQ(bank.Get(qkString("WALK"))->GetIndex(qkString("Hat")), 1);

    motBinderBank* instance = motBinderBank::GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(motBinderBank::GetInstance(), instance);
}

} // namespace
