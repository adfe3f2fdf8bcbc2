// Tests of what the entities read of a prototype's records through the city's hooks: the activity lists an entity
// joins, the event orders its selection offers, the events they apply and their step-state record.
#include "entPrototypeQueries.h"
#include "entBase.h"
#include "entTestSupport.h"
#include "proPrototype.h"
#include "qkStreamBin.h"
#include "simEvent.h"
#include "simEventTable.h"
#include "simEvents.h"
#include "simLayerUpdate.h"
#include "simMapHooks.h"
#include "simTransmitter.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks, through the city's hooks, what an entity gets from its prototype's records. Each test
// fills in a prototype first and makes the entity afterwards, then compares the hook's answer with
// what the entity manager or the entity does with it. The fixture puts the record-based answers in
// place of the test city's for the length of one test. The last two tests follow an entity's own
// event list: filled by orders, read back as the first event that scales an emission, then written
// to and read from a byte record.
class entPrototypeQueriesTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        // The test city answers no activity or event: the records' answers stand in its place.
        entSimulationHooks& sim = entGetSimulationHooks();
        // The hooks are emptied before the fill, so an answer seen in a test cannot be one that
        // the base set-up left behind.
        sim.m_GetServiceKinds = nullptr;
        sim.m_GetActivityFlags = nullptr;
        sim.m_GetPrototypeEvent = nullptr;
        sim.m_EventExists = nullptr;
        sim.m_StartEvent = nullptr;
        simGetMapHooks().m_GetFirstEvent = nullptr;
        entFillPrototypeQueries();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the queries go while the world they were filled
        // for still stands.
        entClearPrototypeQueries();
        entWorldTest::TearDown();
    }
};

TEST_F(entPrototypeQueriesTest, AnEntityJoinsTheActivityListsItsTransmitterNames)
{
    proPrototype* shop = Prototype("school");
    shop->SetPresence<&proPrototype::m_HasTransmitterActivity>(true);
    ASSERT_NE(shop->m_TransmitterActivity, nullptr);
    shop->m_TransmitterActivity->SetActivityType<0>(true);
    shop->m_TransmitterActivity->SetActivityType<2>(true);
    // One bit for each activity type: types 0 and 2 give 1 + 4 = 5.
    EXPECT_EQ(entGetSimulationHooks().m_GetActivityFlags(shop), 5u);
    EXPECT_EQ(entGetSimulationHooks().m_GetActivityFlags(Prototype("villa")), 0u);
    EXPECT_EQ(entGetSimulationHooks().m_GetActivityFlags(nullptr), 0u);
    entBase* entity = Make(entCLASS_BUILDING, "school");
    EXPECT_EQ(m_Manager.GetList(entLIST_ACTIVITY0).size(), 1u);
    // An activity's list is found by adding its type to entLIST_ACTIVITY0. Type 1 was not set, so
    // the list between the two filled ones must stay empty.
    EXPECT_EQ(m_Manager.GetList(entList(entLIST_ACTIVITY0 + 1)).size(), 0u);
    EXPECT_EQ(m_Manager.GetList(entList(entLIST_ACTIVITY0 + 2)).size(), 1u);
    EXPECT_EQ(m_Manager.GetList(entLIST_ACTIVITY0)[0], entity);
}

TEST_F(entPrototypeQueriesTest, AServiceBuildingEntersTheMapsOfTheKindsItsTransmittersMark)
{
    proPrototype* police = Prototype("school");
    police->SetPresence<&proPrototype::m_HasTransmitter>(true);
    police->m_Transmitter->m_Emits[3] = 1;
    police->m_Transmitter->m_Emits[16] = 1;
    police->SetPresence<&proPrototype::m_HasTransmitterCulture>(true);
    police->m_TransmitterCulture->m_Cultures[2] = 1;
    const entSimulationHooks& sim = entGetSimulationHooks();
    // An emission entry marks the bit of its own index, but the culture entry does not: culture 2
    // comes out as kind 9. The mask is 8 + 65536 + 512 = 66056.
    EXPECT_EQ(sim.m_GetServiceKinds(police), (1u << 3) | (1u << 16) | (1u << 9));
    // A transmitter of another type marks no kind; its culture transmitter still does.
    police->m_Transmitter->m_Type = 2;
    EXPECT_EQ(sim.m_GetServiceKinds(police), 1u << 9);
    // The type goes back to 1 before the station is made; otherwise kinds 3 and 16 would be
    // missing from the maps checked below.
    police->m_Transmitter->m_Type = 1;
    EXPECT_EQ(sim.m_GetServiceKinds(Prototype("villa")), 0u);
    EXPECT_EQ(sim.m_GetServiceKinds(nullptr), 0u);

    entBase* station = Make(entCLASS_BUILDING, "school");
    // The villa marks no kind, so it must add nothing to the maps, whose sizes are checked
    // exactly.
    Make(entCLASS_BUILDING, "villa");
    for (uint32_t kind = 0; kind < 17; ++kind)
    {
        SCOPED_TRACE(kind);
        const bool listed = kind == 3 || kind == 16 || kind == 9;
        const auto& map = m_Manager.GetServiceMap(kind);
        // This has to stop the test on a mismatch, because begin() is dereferenced below and an
        // empty map has no first entry.
        ASSERT_EQ(map.size(), listed ? 1u : 0u);
        if (listed)
        {
            EXPECT_EQ(map.begin()->first, police);
            ASSERT_EQ(map.begin()->second.size(), 1u);
            EXPECT_EQ(map.begin()->second[0], station);
        }
    }
}

TEST_F(entPrototypeQueriesTest, TheEventOrdersAreOfferedForTheEventsOfTheTable)
{
    // The hooks are never handed this table, yet their answers depend on it, so it has to live
    // until the last check. Events are numbered in the order they are added: PARADE is 0 and
    // CONCERT is 1.
    simEventTable table;
    table.AddEvent(qkString("PARADE"), qkString(""));
    table.AddEvent(qkString("CONCERT"), qkString(""));
    proPrototype* temple = Prototype("temple");
    temple->m_Events = qkNEW(qkMEM_CAT_DEFAULT, simEvents);
    temple->m_Events->AddEventIndex(1); // the concert
    temple->m_Events->AddEventIndex(7); // no such event
    temple->m_Events->AddEventIndex(0); // the parade
    entBase* entity = Make(entCLASS_BUILDING, "temple");
    // An order's offset from entORDER_EVENT0 is a place in the prototype's list {1, 7, 0}, not an
    // event index. Place 1 still answers 7, but the table holds two events, so that order is
    // hidden. Places 3 and 4 lie past the list and answer -1.
    const struct
    {
        int32_t m_Order;
        int32_t m_Event;
        bool m_Shown;
    } rows[] = {{entORDER_EVENT0, 1, true},
                {entORDER_EVENT0 + 1, 7, false},
                {entORDER_EVENT0 + 2, 0, true},
                {entORDER_EVENT0 + 3, -1, false},
                {entORDER_EVENT0 + 4, -1, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Order);
        EXPECT_EQ(entGetSimulationHooks().m_GetPrototypeEvent(temple, row.m_Order - entORDER_EVENT0), row.m_Event);
        EXPECT_EQ(entity->IsOrderShown(row.m_Order), row.m_Shown);
    }
    EXPECT_EQ(entGetSimulationHooks().m_GetPrototypeEvent(temple, 5), -1);
    EXPECT_EQ(entGetSimulationHooks().m_GetPrototypeEvent(temple, -1), -1);
    EXPECT_FALSE(entGetSimulationHooks().m_EventExists(-1));
    // Without an event list, no event order.
    EXPECT_FALSE(Make(entCLASS_BUILDING, "villa")->IsOrderShown(entORDER_EVENT0));
}

// The bytes of a step-state record as the entity manager writes them.
std::vector<uint8_t> SavedEventLists()
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // result cannot do.
    EXPECT_TRUE(entManager::WriteEventLists(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

bool LoadEventLists(const std::vector<uint32_t>& words)
{
    qkStreamBin in;
    // With no words the stream is left without a buffer, which serves as the empty record.
    if (!words.empty())
    {
        EXPECT_TRUE(in.CreateCopy(words.data(), uint32_t(words.size() * 4)));
    }
    in.SetMode(qkSTREAM_MODE_READ);
    return entManager::ReadEventLists(in);
}

TEST_F(entPrototypeQueriesTest, AnEventOrderAppendsItsEventAndTheFirstEventScalesTheEmission)
{
    simEventTable table;
    table.AddEvent(qkString("PARADE"), qkString("[EFFECT0]\nlayer=education\nintensity=2\nradius=0.5\n"));
    table.AddEvent(qkString("CONCERT"), qkString("[EFFECT0]\nlayer=safety\nintensity=3\nradius=3\n"));
    proPrototype* temple = Prototype("temple");
    temple->m_Events = qkNEW(qkMEM_CAT_DEFAULT, simEvents);
    // Place 0 holds the concert and place 1 the parade, the reverse of their table indices, so
    // mixing up place and index would show.
    temple->m_Events->AddEventIndex(1);
    temple->m_Events->AddEventIndex(0);
    temple->SetPresence<&proPrototype::m_HasTransmitter>(true);
    simTransmitter& t = *temple->m_Transmitter;
    t.m_Impact[3] = 40.0f;
    t.m_ImpactRangeMin[3] = 6000.0f;
    entBase* entity = Make(entCLASS_BUILDING, "temple");
    EXPECT_EQ(simGetMapHooks().m_GetFirstEvent(entity), -1);
    // Measured while the entity has no event, as the baseline for the scaled figures.
    const simEmission plain = simGetEffectiveEmission(entity, t, 3);

    // The second order (the parade) first, then the first (the concert): the parade stays the first event.
    EXPECT_TRUE(entity->QueueGameplayAction(entORDER_EVENT0 + 1));
    EXPECT_TRUE(entity->QueueGameplayAction(entORDER_EVENT0));
    EXPECT_FALSE(entity->QueueGameplayAction(entORDER_EVENT0 + 2)) << "no event at that place of the list";
    ASSERT_EQ(entity->GetEvents().size(), 2u);
    // The entity stores table indices in the order they were queued: place 1 gave event 0, then
    // place 0 gave event 1. The refused third order added nothing.
    EXPECT_EQ(entity->GetEvents()[0], 0);
    EXPECT_EQ(entity->GetEvents()[1], 1);
    EXPECT_EQ(simGetMapHooks().m_GetFirstEvent(entity), 0);
    EXPECT_EQ(simEvent::GetFirstEventOf(entity), table.GetEvent(0));
    // Layer 3 gets twice the value and half the reach; the concert's safety effect is not the first event's.
    const simEmission scaled = simGetEffectiveEmission(entity, t, 3);
    EXPECT_FLOAT_EQ(scaled.m_Value, 2.0f * plain.m_Value);
    EXPECT_FLOAT_EQ(scaled.m_Radius, 0.5f * plain.m_Radius);
    // Passing false leaves the event out, so the plain value returns although the parade is still
    // on the entity.
    EXPECT_FLOAT_EQ(simGetEffectiveEmission(entity, t, 3, false).m_Value, plain.m_Value);
    EXPECT_FLOAT_EQ(simGetEffectiveEmission(entity, t, 1).m_Radius,
                    simGetEffectiveEmission(entity, t, 1, false).m_Radius);
    EXPECT_EQ(simGetMapHooks().m_GetFirstEvent(nullptr), -1);
}

TEST_F(entPrototypeQueriesTest, TheEventListsGoThroughTheStepStateRecordAndADamagedOneAppliesNothing)
{
    entBase* a = Make(entCLASS_BUILDING, "temple");
    entBase* b = Make(entCLASS_BUILDING, "villa");
    Make(entCLASS_BUILDING, "villa");
    // This test makes no event table: the record carries bare indices, and 4, 2 and 7 come back
    // without being looked up.
    a->AddEvent(4);
    a->AddEvent(2);
    b->AddEvent(7);
    const std::vector<uint8_t> bytes = SavedEventLists();
    // Two entities (the third has no event): the count, then guid, count and indices of each.
    ASSERT_EQ(bytes.size(), 4u + (8u + 8u) + (8u + 4u));
    // The words of the record are 2, guid of a, 2, 4, 2, guid of b, 1, 7: eight words, or 32
    // bytes.
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    EXPECT_EQ(words[0], 2u);
    EXPECT_EQ(words[1], a->GetGuid());

    // Emptied first, so that what is found after the load can only come from the record.
    a->ClearEvents();
    b->ClearEvents();
    ASSERT_TRUE(LoadEventLists(words));
    ASSERT_EQ(a->GetEvents().size(), 2u);
    EXPECT_EQ(a->GetEvents()[1], 2);
    ASSERT_EQ(b->GetEvents().size(), 1u);
    EXPECT_EQ(b->GetFirstEvent(), 7);

    const uint32_t ga = a->GetGuid();
    // Several rows begin with a complete, valid entry for a, such as the repeated entity, whose
    // first entry is in order. The record must therefore be checked to its end before anything is
    // applied. Such an entry holds one event, so applying it would leave a with one event if it
    // replaced the list or three if it were appended, never the two expected.
    const struct
    {
        const char* m_What;
        std::vector<uint32_t> m_Words;
    } damaged[] = {
        {"empty", {}},
        {"a count beyond the bytes", {3u, ga, 1u, 5u}},
        {"a count of 0xFFFFFFFF", {0xFFFFFFFFu}},
        {"an entity of no events", {1u, ga, 0u}},
        {"an event count beyond the bytes", {1u, ga, 2u, 5u}},
        {"an entity twice", {2u, ga, 1u, 5u, ga, 1u, 6u}},
        {"bytes left over", {1u, ga, 1u, 5u, 9u}},
        {"too many events", {1u, ga, entManager::MAX_EVENTS_PER_ENTITY + 1}},
    };
    for (const auto& c : damaged)
    {
        SCOPED_TRACE(c.m_What);
        EXPECT_FALSE(LoadEventLists(c.m_Words));
        EXPECT_EQ(a->GetEvents().size(), 2u) << "nothing applied";
    }
    // An entity the world does not hold is skipped.
    EXPECT_TRUE(LoadEventLists({1u, 0x7FFFFFF0u, 1u, 5u}));
    // An accepted record leaves alone the entities it does not name, so a keeps both its events.
    EXPECT_EQ(a->GetEvents().size(), 2u);
}

} // namespace
