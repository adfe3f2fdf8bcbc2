// Tests of the pointer list: order, removal of every copy of a pointer and its nodes in category 18.
#include "qkPointerList.h"
#include "qkMem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the list through its counts, its iteration order and the blocks it holds in category 18.
// The helper copies the list into a vector so that order can be compared in one step. The tests
// then cover removal by value, the release of nodes by Clear and by the destructor, and a derived
// list used and deleted through a base pointer.
std::vector<void*> Items(const qkPointerList& list)
{
    return std::vector<void*>(list.begin(), list.end());
}

} // namespace

TEST(qkPointerList, PushBackKeepsOrderAndRemoveTakesEveryNodeOfThePointer)
{
    int a = 0, b = 0, c = 0;
    qkPointerList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.OwnsPointers());
    for (void* p : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&a), static_cast<void*>(&c),
                    static_cast<void*>(&a)})
        list.PushBack(p);
    EXPECT_EQ(list.GetCount(), 5u);
    // Three of the five nodes hold this address. The result is the number removed, and the other
    // two keep their order.
    EXPECT_EQ(list.Remove(&a), 3u);
    EXPECT_EQ(Items(list), (std::vector<void*>{&b, &c}));
    EXPECT_EQ(list.Remove(&a), 0u);
    // Null is stored and removed like any other pointer value.
    list.PushBack(nullptr);
    EXPECT_EQ(list.Remove(nullptr), 1u);
    EXPECT_EQ(Items(list), (std::vector<void*>{&b, &c}));
    // The list handles addresses only, so the pointed-to int is untouched.
    EXPECT_EQ(a, 0);
}

TEST(qkPointerList, NodesComeFromTheTreeCategoryAndClearFreesThem)
{
    qkMem* mem = qkMem::Get();
    const uint32_t blocks = mem->GetCategoryBlocks(18);
    int x = 0;
    {
        qkPointerList list;
        for (int i = 0; i < 4; ++i)
            list.PushBack(&x);
        // Each node is a block of its own, even when the pointers are equal.
        EXPECT_EQ(mem->GetCategoryBlocks(18), blocks + 4);
        list.Clear();
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(mem->GetCategoryBlocks(18), blocks);
        list.PushBack(&x);
        list.PushBack(&x);
    }
    // The destructor clears what is left.
    EXPECT_EQ(mem->GetCategoryBlocks(18), blocks);
}

TEST(qkPointerList, DerivedListsAreClearedAndDestroyedThroughTheBase)
{
    struct Counting : qkPointerList
    {
        int* m_Clears = nullptr;
        void Clear() override
        {
            ++*m_Clears;
            qkPointerList::Clear();
        }
    };
    int clears = 0;
    qkPointerList* list = qkNEW(0, Counting);
    ASSERT_NE(list, nullptr);
    // Must be set before Clear is called, because the override increments through this pointer,
    // which starts as null.
    static_cast<Counting*>(list)->m_Clears = &clears;
    list->PushBack(&clears);
    list->Clear();
    EXPECT_EQ(clears, 1);
    EXPECT_TRUE(list->IsEmpty());
    qkDELETE(list);
}
