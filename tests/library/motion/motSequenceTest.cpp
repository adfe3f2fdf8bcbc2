// Tests of the sequence lists and the sequence manager: elements offered to factories by name.
#include "motSequence.h"
#include "motSeqManager.h"
#include "motSequenceEvent.h"
#include "motSequenceFactory.h"
#include "motSequenceItem.h"
#include "motSequenceTrackData.h"
#include "qkMem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the test factory's items saw.
struct Log
{
    std::vector<uint32_t> m_Keys;
    int m_NullEvents = 0;
    std::vector<float> m_Fired;
    int m_Destroyed = 0;
};

class TestEvent : public motSequenceEvent
{
};

class TestItem : public motSequenceItem
{
public:
    explicit TestItem(Log& log) : m_Log(log) {}
    ~TestItem() override
    {
        for (motSequenceEvent* event : m_Events)
            qkDELETE(event);
        ++m_Log.m_Destroyed;
    }
    void AddEvent(motSequenceEvent* event) override
    {
        if (event == nullptr)
            ++m_Log.m_NullEvents;
        else
        {
            m_Log.m_Keys.push_back(event->m_Key);
            m_Events.push_back(event);
        }
    }
    void Fire(sgActor*, float fromFrame, float toFrame) override
    {
        m_Log.m_Fired.push_back(fromFrame);
        m_Log.m_Fired.push_back(toFrame);
    }

private:
    Log& m_Log;
    std::vector<motSequenceEvent*> m_Events;
};

// Serves one name; makes no event for the text "none".
class TestFactory : public motSequenceFactory
{
public:
    TestFactory(const char* name, Log& log) : m_Name(name), m_Log(log) {}
    motSequenceEvent* CreateEvent(const qkString& text) override
    {
        return std::string(text.c_str()) == "none" ? nullptr : qkNEW(qkMEM_CAT_DEFAULT, TestEvent);
    }
    motSequenceItem* CreateSequence() override { return qkNEW(qkMEM_CAT_DEFAULT, TestItem, m_Log); }
    qkString GetName() const override { return m_Name; }

private:
    qkString m_Name;
    Log& m_Log;
};

// One record of two elements: STEP (entries 3 "left", 9 "none") and Dust (no entry).
qkVector<motSequenceTrackData> Records()
{
    qkVector<motSequenceTrackData> records(1);
    records[0].m_Sequences.resize(2);
    records[0].m_Sequences[0].m_Name = "STEP";
    records[0].m_Sequences[0].m_Entries.push_back({3, qkString("left")});
    records[0].m_Sequences[0].m_Entries.push_back({9, qkString("none")});
    records[0].m_Sequences[1].m_Name = "Dust";
    return records;
}

class motSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = motSeqManager::GetInstance();
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->m_Factories.clear();
    }
    void TearDown() override { m_Manager->m_Factories.clear(); }

    motSeqManager* m_Manager = nullptr;
};

TEST_F(motSequenceTest, WithoutFactoriesARecordOfTwoElementsFillsAnEmptySequence)
{
    EXPECT_TRUE(m_Manager->m_Factories.empty());
    motSequence sequence;
    sequence.Fill(Records());
    EXPECT_EQ(sequence.GetCount(), 0u);
    sequence.Fire(nullptr, 0.0f, 1.0f);
}

TEST_F(motSequenceTest, FactoryNamesMatchWithoutRegardToCase)
{
    Log log;
    m_Manager->m_Factories.push_back(boost::shared_ptr<motSequenceFactory>(new TestFactory("Step", log)));
    {
        motSequence sequence;
        sequence.Fill(Records());
        ASSERT_EQ(sequence.GetCount(), 1u) << "STEP is served by Step; Dust by nobody";
        EXPECT_EQ(log.m_Keys, std::vector<uint32_t>{3});
        EXPECT_EQ(log.m_NullEvents, 1) << "a factory that makes no event hands the item a null one";
        sequence.Fire(nullptr, 2.0f, 4.5f);
        EXPECT_EQ(log.m_Fired, (std::vector<float>{2.0f, 4.5f}));
    }
    EXPECT_EQ(log.m_Destroyed, 1);
}

TEST_F(motSequenceTest, AnEmptyFactoryNameServesOnlyEmptyNames)
{
    Log log;
    m_Manager->m_Factories.push_back(boost::shared_ptr<motSequenceFactory>(new TestFactory("", log)));
    motSequenceData named;
    named.m_Name = "STEP";
    motSequenceData unnamed;
    EXPECT_FALSE(m_Manager->FindFactory(named));
    EXPECT_TRUE(m_Manager->FindFactory(unnamed));
    EXPECT_EQ(m_Manager->CreateEvent(named, 1, qkString("x")), nullptr);
    motSequenceEvent* event = m_Manager->CreateEvent(unnamed, 77, qkString("x"));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->m_Key, 77u);
    qkDELETE(event);
}

} // namespace
