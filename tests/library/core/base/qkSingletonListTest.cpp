// Tests of the singleton list: its growth by doubling and the destruction in reverse order of registration.
#include "qkSingletonList.h"
#include "qkMem.h"
#include "qkVirtualBase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Appends its name to a shared record when destroyed.
class Recorded : public qkVirtualBase
{
public:
    Recorded(std::string* record, char name) : m_Record(record), m_Name(name) {}
    ~Recorded() override { m_Record->push_back(m_Name); }

private:
    std::string* m_Record;
    char m_Name;
};

// A singleton with a second base in front, so that its qkVirtualBase part is not at the block's address.
struct Padding
{
    virtual ~Padding() = default;
    double m_Padding[3] = {};
};
class SecondBase : public Padding, public Recorded
{
public:
    using Recorded::Recorded;
};

// Registers another singleton while it is destroyed.
class Registering : public qkVirtualBase
{
public:
    Registering(qkSingletonList* list, std::string* record) : m_List(list), m_Record(record) {}
    ~Registering() override
    {
        m_Record->push_back('R');
        m_List->Add(qkNEW(qkMEM_CAT_DEFAULT, Recorded, m_Record, 'L'));
    }

private:
    qkSingletonList* m_List;
    std::string* m_Record;
};

} // namespace

TEST(qkSingletonList, CapacityDoublesWhenOneSlotIsLeft)
{
    qkSingletonList list;
    list.Create();
    EXPECT_EQ(list.GetCapacity(), 32u);
    std::string record;
    // Registration number -> capacity after it.
    const struct
    {
        uint32_t m_Registration;
        uint32_t m_Capacity;
    } steps[] = {{1, 32}, {30, 32}, {31, 64}, {32, 64}, {62, 64}, {63, 128}, {64, 128}, {127, 256}};
    uint32_t registered = 0;
    for (const auto& step : steps)
    {
        while (registered < step.m_Registration)
        {
            list.Add(qkNEW(qkMEM_CAT_DEFAULT, Recorded, &record, 'x'));
            ++registered;
        }
        EXPECT_EQ(list.GetCount(), registered);
        EXPECT_EQ(list.GetCapacity(), step.m_Capacity) << "after registration " << registered;
    }
    list.Release();
    EXPECT_EQ(record, std::string(127, 'x'));
    EXPECT_EQ(list.GetCapacity(), 0u);
}

TEST(qkSingletonList, DestroysFromTheLastRegisteredToTheFirst)
{
    const uint64_t bytesBefore = qkMem::Get()->GetCategoryBytes(qkMEM_CAT_DEFAULT);
    std::string record;
    qkSingletonList list;
    list.Create();
    list.Add(qkNEW(qkMEM_CAT_DEFAULT, Recorded, &record, 'A'));
    list.Add(qkNEW(qkMEM_CAT_DEFAULT, SecondBase, &record, 'B'));
    list.Add(static_cast<Recorded*>(qkNEW(qkMEM_CAT_DEFAULT, SecondBase, &record, 'C')));
    EXPECT_EQ(list.Add(static_cast<Recorded*>(nullptr)), nullptr);
    list.DestroyAll();
    EXPECT_EQ(record, "CBA");
    EXPECT_EQ(list.GetCount(), 0u);
    // Every block went back, also where the registered pointer was not the block's address.
    EXPECT_EQ(qkMem::Get()->GetCategoryBytes(qkMEM_CAT_DEFAULT), bytesBefore);
    list.Release();
}

TEST(qkSingletonList, SingletonMadeDuringTheDestructionIsDestroyedToo)
{
    std::string record;
    qkSingletonList list;
    list.Create();
    list.Add(qkNEW(qkMEM_CAT_DEFAULT, Recorded, &record, 'A'));
    list.Add(qkNEW(qkMEM_CAT_DEFAULT, Registering, &list, &record));
    list.Add(qkNEW(qkMEM_CAT_DEFAULT, Recorded, &record, 'C'));
    list.Release();
    EXPECT_EQ(record, "CRLA");
}

TEST(qkSingletonList, AddWithoutCreateMakesTheArray)
{
    std::string record;
    qkSingletonList list;
    EXPECT_EQ(list.GetCapacity(), 0u);
    list.Add(qkNEW(qkMEM_CAT_DEFAULT, Recorded, &record, 'A'));
    EXPECT_EQ(list.GetCapacity(), 32u);
    EXPECT_EQ(list.GetCount(), 1u);
}
