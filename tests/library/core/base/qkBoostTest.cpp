// Tests of counted references: the core deleter, pooled counter blocks, copies and weak references.
#include "qkBoost.h"
#include "qkMem.h"
#include "qkMemoryPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr uint32_t s_Category = 11;

// Records its destruction in a caller's counter.
struct Tracked
{
    explicit Tracked(int* destroyed, int value = 0) : m_Destroyed(destroyed), m_Value(value) {}
    ~Tracked() { ++*m_Destroyed; }
    int* m_Destroyed;
    int m_Value;
    char m_Padding[40] = {};
};

struct Base
{
    virtual ~Base() = default;
};

struct Derived : Base
{
    explicit Derived(std::string* trace) : m_Trace(trace) {}
    ~Derived() override { *m_Trace += "~Derived"; }
    std::string* m_Trace;
};

struct Throwing
{
    Throwing() { throw std::runtime_error("refused"); }
};

struct Declared
{
    int m_Value = 0;
};

// Whether the address lies inside the pool node that is now first on the free list, that is: the counter
// block that holds it was the last node given back to the pool.
bool IsInFreeHeadNode(const void* address)
{
    const char* head = static_cast<const char*>(qkMem::Get()->GetCounterPool()->GetFreeHead());
    const char* p = static_cast<const char*>(address);
    return head != nullptr && p >= head && p < head + qkCOUNTER_BLOCK_SIZE;
}

} // namespace

qkSHARED_DECLARE(Declared);

// The counter block of every counted type is a fixed layout; it must fit one node of the pool.
static_assert(
    sizeof(boost::detail::sp_counted_impl_pda<Tracked*, qkSharedDeleter<Tracked>, qkCounterAllocator<Tracked>>) <=
    qkCOUNTER_BLOCK_SIZE);

TEST(qkBoost, TheCounterPoolHoldsCounterBlocks)
{
    qkMemoryPool* pool = qkMem::Get()->GetCounterPool();
    ASSERT_NE(pool, nullptr);
    // The nodes take the size of the block Boost really builds, rounded up to 16 bytes, whatever the type.
    using TrackedBlock =
        boost::detail::sp_counted_impl_pda<Tracked*, qkSharedDeleter<Tracked>, qkCounterAllocator<Tracked>>;
    EXPECT_EQ(qkCounterBlockSize(), sizeof(TrackedBlock));
    EXPECT_EQ(pool->GetNodeSize(), (sizeof(TrackedBlock) + 15) & ~size_t(15));
}

TEST(qkBoost, ReleasingTheLastReferenceDestroysFreesAndReturnsTheCounterBlock)
{
    qkMem* mem = qkMem::Get();
    const uint64_t bytes = mem->GetCategoryBytes(s_Category);
    const uint32_t blocks = mem->GetCategoryBlocks(s_Category);
    int destroyed = 0;
    boost::shared_ptr<Tracked> first = qkSHARED_NEW(s_Category, Tracked, &destroyed, 7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_Value, 7);
    EXPECT_EQ(mem->GetCategoryBytes(s_Category), bytes + sizeof(Tracked));
    EXPECT_EQ(mem->GetCategoryBlocks(s_Category), blocks + 1);
    // The deleter lives inside the counter block, so its address tells where the block is.
    const void* deleter = boost::get_deleter<qkSharedDeleter<Tracked>>(first);
    ASSERT_NE(deleter, nullptr);
    EXPECT_FALSE(IsInFreeHeadNode(deleter));

    boost::shared_ptr<Tracked> copy = first;
    EXPECT_EQ(first.use_count(), 2);
    first.reset();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(copy->m_Value, 7);
    copy.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(mem->GetCategoryBytes(s_Category), bytes);
    EXPECT_EQ(mem->GetCategoryBlocks(s_Category), blocks);
    EXPECT_TRUE(IsInFreeHeadNode(deleter));
}

TEST(qkBoost, WeakReferencesExpireWithTheObjectAndKeepOnlyTheCounterBlock)
{
    qkMem* mem = qkMem::Get();
    const uint64_t bytes = mem->GetCategoryBytes(s_Category);
    int destroyed = 0;
    boost::shared_ptr<Tracked> strong = qkSHARED_NEW(s_Category, Tracked, &destroyed);
    boost::weak_ptr<Tracked> weak = strong;
    const void* deleter = boost::get_deleter<qkSharedDeleter<Tracked>>(strong);
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock().get(), strong.get());
    strong.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(mem->GetCategoryBytes(s_Category), bytes);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(weak.lock());
    // The block stays out of the pool while a weak reference counts it.
    EXPECT_FALSE(IsInFreeHeadNode(deleter));
    weak.reset();
    EXPECT_TRUE(IsInFreeHeadNode(deleter));
}

TEST(qkBoost, AssignmentReleasesTheOldObjectAndCountsTheNewOne)
{
    int destroyedA = 0, destroyedB = 0;
    boost::shared_ptr<Tracked> a = qkSHARED_NEW(s_Category, Tracked, &destroyedA);
    boost::shared_ptr<Tracked> b = qkSHARED_NEW(s_Category, Tracked, &destroyedB);
    boost::shared_ptr<Tracked> holder = a;
    holder = b;
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(b.use_count(), 2);
    a.reset();
    EXPECT_EQ(destroyedA, 1);
    // Self-assignment keeps the object (through a reference, as it happens in real code).
    const auto& same = holder;
    holder = same;
    b.reset();
    EXPECT_EQ(destroyedB, 0);
    holder.reset();
    EXPECT_EQ(destroyedB, 1);
}

// The slot that lean headers hold a reference in counts like the reference itself: a copy, an assignment
// and its own end each change the count once, and the object goes with the last holder.
TEST(qkBoost, ASlotCountsItsReferenceLikeTheReferenceItself)
{
    int destroyed = 0;
    boost::shared_ptr<Tracked> object = qkSHARED_NEW(s_Category, Tracked, &destroyed, 7);
    {
        qkSharedSlot<Tracked> slot;
        EXPECT_FALSE(slot.Get());
        slot.Set(object);
        EXPECT_EQ(object.use_count(), 2);
        EXPECT_EQ(slot.Get()->m_Value, 7);
        qkSharedSlot<Tracked> copy(slot);
        EXPECT_EQ(object.use_count(), 3);
        qkSharedSlot<Tracked> assigned;
        assigned = copy;
        qkSharedSlot<Tracked>& same = assigned;
        assigned = same; // a self-assignment keeps the object
        EXPECT_EQ(object.use_count(), 4);
        copy.Set(boost::shared_ptr<Tracked>());
        EXPECT_EQ(object.use_count(), 3);
    }
    EXPECT_EQ(object.use_count(), 1);
    EXPECT_EQ(destroyed, 0);
    qkSharedSlot<Tracked> last;
    last.Set(object);
    object.reset();
    EXPECT_EQ(destroyed, 0);
    last.Set(boost::shared_ptr<Tracked>());
    EXPECT_EQ(destroyed, 1);
}

TEST(qkBoost, ABaseReferenceRunsTheDerivedDestructorAndFreesTheWholeObject)
{
    qkMem* mem = qkMem::Get();
    const uint64_t bytes = mem->GetCategoryBytes(s_Category);
    std::string trace;
    {
        boost::shared_ptr<Base> base = qkSHARED_NEW(s_Category, Derived, &trace);
        EXPECT_EQ(mem->GetCategoryBytes(s_Category), bytes + sizeof(Derived));
        boost::shared_ptr<Derived> back = boost::dynamic_pointer_cast<Derived>(base);
        EXPECT_TRUE(back);
    }
    EXPECT_EQ(trace, "~Derived");
    EXPECT_EQ(mem->GetCategoryBytes(s_Category), bytes);
}

TEST(qkBoost, AConstructorThatThrowsFreesItsMemory)
{
    qkMem* mem = qkMem::Get();
    const uint64_t bytes = mem->GetCategoryBytes(s_Category);
    EXPECT_THROW(qkSHARED_NEW(s_Category, Throwing), std::runtime_error);
    EXPECT_EQ(mem->GetCategoryBytes(s_Category), bytes);
}

TEST(qkBoost, AdoptedObjectsAreFreedUnderTheSiteTheirTypeDeclares)
{
    EXPECT_STREQ(qkSharedSite<Declared>::s_File, "qkBoostTest.cpp");
    EXPECT_STREQ(qkSharedSite<Tracked>::s_File, "qkBoost.h");
    qkMem* mem = qkMem::Get();
    const uint64_t bytes = mem->GetCategoryBytes(s_Category);
    Declared* object = qkNEW(s_Category, Declared);
    ASSERT_NE(object, nullptr);
    boost::shared_ptr<const Declared> counted = qkAdoptShared<const Declared>(object);
    EXPECT_EQ(counted.get(), object);
    EXPECT_EQ(mem->GetCategoryBytes(s_Category), bytes + sizeof(Declared));
    counted.reset();
    EXPECT_EQ(mem->GetCategoryBytes(s_Category), bytes);
    EXPECT_FALSE(qkAdoptShared<Declared>(nullptr));
}
