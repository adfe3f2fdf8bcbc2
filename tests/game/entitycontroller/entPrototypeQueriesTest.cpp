// Tests of what the entities read of a prototype's records through the city's hooks: the activity lists an entity
// joins, and the event orders its selection offers.
#include "entPrototypeQueries.h"
#include "entBase.h"
#include "entTestSupport.h"
#include "proPrototype.h"
#include "simEventTable.h"
#include "simEvents.h"
#include "simTransmitter.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"

#include <gtest/gtest.h>

namespace {

class entPrototypeQueriesTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        // The test city answers no activity or event: the records' answers stand in its place.
        entSimulationHooks& sim = entGetSimulationHooks();
        sim.m_GetServiceKinds = nullptr;
        sim.m_GetActivityFlags = nullptr;
        sim.m_GetPrototypeEvent = nullptr;
        sim.m_EventExists = nullptr;
        entFillPrototypeQueries();
    }
    void TearDown() override
    {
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
    EXPECT_EQ(entGetSimulationHooks().m_GetActivityFlags(shop), 5u);
    EXPECT_EQ(entGetSimulationHooks().m_GetActivityFlags(Prototype("villa")), 0u);
    EXPECT_EQ(entGetSimulationHooks().m_GetActivityFlags(nullptr), 0u);
    entBase* entity = Make(entCLASS_BUILDING, "school");
    EXPECT_EQ(m_Manager.GetList(entLIST_ACTIVITY0).size(), 1u);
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
    EXPECT_EQ(sim.m_GetServiceKinds(police), (1u << 3) | (1u << 16) | (1u << 9));
    // A transmitter of another type marks no kind; its culture transmitter still does.
    police->m_Transmitter->m_Type = 2;
    EXPECT_EQ(sim.m_GetServiceKinds(police), 1u << 9);
    police->m_Transmitter->m_Type = 1;
    EXPECT_EQ(sim.m_GetServiceKinds(Prototype("villa")), 0u);
    EXPECT_EQ(sim.m_GetServiceKinds(nullptr), 0u);

    entBase* station = Make(entCLASS_BUILDING, "school");
    Make(entCLASS_BUILDING, "villa");
    for (uint32_t kind = 0; kind < 17; ++kind)
    {
        SCOPED_TRACE(kind);
        const bool listed = kind == 3 || kind == 16 || kind == 9;
        const auto& map = m_Manager.GetServiceMap(kind);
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
    simEventTable table;
    table.AddEvent(qkString("PARADE"), qkString(""));
    table.AddEvent(qkString("CONCERT"), qkString(""));
    proPrototype* temple = Prototype("temple");
    temple->m_Events = qkNEW(qkMEM_CAT_DEFAULT, simEvents);
    temple->m_Events->AddEventIndex(1); // the concert
    temple->m_Events->AddEventIndex(7); // no such event
    temple->m_Events->AddEventIndex(0); // the parade
    entBase* entity = Make(entCLASS_BUILDING, "temple");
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

} // namespace
