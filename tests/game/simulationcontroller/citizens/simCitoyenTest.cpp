// Tests of the citizen record: places and their links, jobs and the traffic of job paths, satisfaction, the
// link steps after a load and the save block of every version.
#include "simCitizenTestSupport.h"

#include "fwkTestSupport.h"

#include "qkSerializeTag.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "simCultureFormulaLink.h"
#include "simPlayer.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

using simCitoyenTest = simCitizenTest;

// The setter clamps a negative input to 0, so the -1 of a new citizen can't be reached through it;
// -1 stands for a satisfaction that was never set.
TEST_F(simCitoyenTest, SatisfactionBelowZeroIsStoredAsZero)
{
    simCitoyen citizen(0);
    EXPECT_FLOAT_EQ(citizen.GetSatisfaction(), -1.0f);
    // The order matters: 0.5 is stored between the two zeros, so the last row shows that a plain 0
    // really overwrites a value and isn't just left over from the clamped -3.
    const struct
    {
        float m_In;
        float m_Stored;
    } cases[] = {{-3.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        citizen.SetSatisfaction(c.m_In);
        EXPECT_FLOAT_EQ(citizen.GetSatisfaction(), c.m_Stored) << c.m_In;
    }
}

TEST_F(simCitoyenTest, ANewCitizenHasEmptySlotsAtTheCreationCost)
{
    simCitoyen citizen(2);
    // An empty slot has two costs. The stored one still holds NO_COST from the construction, while
    // GetPlaceCost looks at the place first and gives 0 when there is none.
    for (int32_t slot = 0; slot < simSLOT_COUNT; ++slot)
    {
        EXPECT_EQ(citizen.GetPlace(slot), nullptr);
        EXPECT_FLOAT_EQ(citizen.GetStoredPlaceCost(slot), simCitoyen::NO_COST);
        EXPECT_FLOAT_EQ(citizen.GetPlaceCost(slot), 0.0f) << "an empty slot costs nothing";
    }
    EXPECT_EQ(citizen.GetDepartureTimer(), -1);
    EXPECT_FALSE(citizen.IsLeaving());
    EXPECT_FALSE(citizen.IsJobPathDirty());
}

TEST_F(simCitoyenTest, TakingAJobListsTheWorkerAndPutsItOnItsPath)
{
    simFakeBuilding& work = m_Town.AddWorkplace({2});
    simCitoyen* c = Citizen(0);
    // The offer carries the workplace, the path, the cost 7 and the value 0.75. Taking it must
    // update the citizen's slot, the workplace's worker list, the traffic of each path segment and
    // the manager's list of hires together.
    c->TakeJob(Offer(work, m_Town.Path({1, 2}), 7.0f, 0.75f));
    EXPECT_EQ(c->GetJob(), work.Entity());
    EXPECT_TRUE(work.m_Job->HasWorker(c));
    EXPECT_FLOAT_EQ(c->GetStoredPlaceCost(simSLOT_JOB), 7.0f);
    EXPECT_FLOAT_EQ(c->GetPlaceValue(simSLOT_JOB), 0.75f);
    // Traffic is counted per segment and culture: the first argument is the segment, the second
    // the citizen's culture, here 0.
    EXPECT_EQ(m_Town.Traffic(1, 0), 1);
    EXPECT_EQ(m_Town.Traffic(2, 0), 1);
    ASSERT_EQ(m_Manager.GetHiredThisPass().size(), 1u);
    EXPECT_EQ(work.m_Job->m_HireCount, 1);
    // ResetHires clears the manager's list and also sets the hire count of the workplaces on it
    // back to 0. The worker himself stays hired.
    m_Manager.ResetHires();
    EXPECT_EQ(work.m_Job->m_HireCount, 0);
    EXPECT_TRUE(m_Manager.GetHiredThisPass().empty());
}

TEST_F(simCitoyenTest, TheFormulasReadTheTimeAndSatisfactionOfAnActivitysPlace)
{
    simFakeBuilding& work = m_Town.AddWorkplace({2});
    simCitoyen* c = Citizen(0);
    // The satisfaction is still the -1 of the construction here. The formulas must see 0 instead,
    // so that the marker never enters a calculation as a real value.
    EXPECT_EQ(c->GetCultureSatisfaction(), 0.0f) << "never computed";
    c->SetSatisfaction(62.0f);
    EXPECT_FLOAT_EQ(c->GetCultureSatisfaction(), 62.0f);
    c->TakeJob(Offer(work, m_Town.Path({1, 2}), 7.0f, 0.75f));
    // Three ways to get zeros: shopping is a valid slot without a place, while -1 and 4 lie just
    // outside the slots 0 to 3 and must be answered without reading the arrays.
    const struct
    {
        int32_t m_Activity;
        float m_Time;
        float m_Satisfaction;
    } rows[] = {{simSLOT_JOB, 7.0f, 0.75f}, {simSLOT_SHOPPING, 0.0f, 0.0f}, {-1, 0.0f, 0.0f}, {4, 0.0f, 0.0f}};
    for (const auto& row : rows)
    {
        EXPECT_FLOAT_EQ(c->GetTimeToActivity(row.m_Activity), row.m_Time) << row.m_Activity;
        EXPECT_FLOAT_EQ(c->GetActivitySatisfaction(row.m_Activity), row.m_Satisfaction) << row.m_Activity;
    }
    // The formulas' current citizen and activity give the same values, and none without an activity.
    simCultureFormulaLink::SetCurrentCitizen(c);
    simCultureFormulaLink::SetCurrentActivity(simSLOT_JOB);
    EXPECT_FLOAT_EQ(simCultureFormulaLink::GetTimeToActivity(), 7.0f);
    EXPECT_FLOAT_EQ(simCultureFormulaLink::GetActivitySatisfaction(), 0.75f);
    simCultureFormulaLink::SetCurrentActivity(-1);
    EXPECT_EQ(simCultureFormulaLink::GetActivitySatisfaction(), 0.0f);
    // The current citizen is set through a static call and so outlasts this test. It goes back to
    // null here so that it doesn't point at a citizen of a fixture that is gone.
    simCultureFormulaLink::SetCurrentCitizen(nullptr);
    // Leaving clears the slot, so the 7 and 0.75 that were read above have to turn into 0 for the
    // same activity.
    c->LeaveJob(false);
    EXPECT_EQ(c->GetTimeToActivity(simSLOT_JOB), 0.0f);
    EXPECT_EQ(c->GetActivitySatisfaction(simSLOT_JOB), 0.0f);
}

TEST_F(simCitoyenTest, AWorkplaceWithoutPlacesForTheCultureRefuses)
{
    // The list gives the places by culture: none for culture 0 and three for culture 1. The
    // citizen has culture 0, so the free places of the other culture must not help him.
    simFakeBuilding& work = m_Town.AddWorkplace({0, 3});
    simCitoyen* c = Citizen(0);
    c->TakeJob(Offer(work, m_Town.Path({1})));
    // A refusal has to come before any side effect: no slot is filled, no segment gets traffic and
    // the manager records no hire.
    EXPECT_FALSE(c->HasJob());
    EXPECT_EQ(m_Town.TotalTraffic(), 0);
    EXPECT_TRUE(m_Manager.GetHiredThisPass().empty());
}

TEST_F(simCitoyenTest, TheSameJobAgainKeepsThePathAndTheDatesButMovesTheTraffic)
{
    simFakeBuilding& work = m_Town.AddWorkplace({2});
    simCitoyen* c = Citizen(0);
    c->TakeJob(Offer(work, m_Town.Path({4})));
    const float taken = c->m_TimeCurrentJob;
    // SetPlace gets the workplace that is already in the slot. It must not start the job anew,
    // which would reset the value of the offer and the date the job was taken.
    c->SetPlace(simSLOT_JOB, work.Entity(), 9.0f);
    EXPECT_FLOAT_EQ(c->GetPlaceValue(simSLOT_JOB), 0.5f) << "the same place again changes nothing";
    EXPECT_FLOAT_EQ(c->m_TimeCurrentJob, taken);
    // A second worker's place is taken by the same citizen: refused, nothing moves.
    c->TakeJob(Offer(work, m_Town.Path({4})));
    // The citizen counts once on segment 4 and once in the worker list. A second entry would stay
    // behind after he leaves, since he leaves only once.
    EXPECT_EQ(m_Town.Traffic(4, 0), 1);
    EXPECT_EQ(work.m_Job->GetWorkers().size(), 1u);
}

TEST_F(simCitoyenTest, LeavingTheJobClearsTheSlotPathAndTraffic)
{
    simFakeBuilding& work = m_Town.AddWorkplace({2});
    simCitoyen* c = Citizen(0);
    c->TakeJob(Offer(work, m_Town.Path({1, 2})));
    c->LeaveJob(false);
    EXPECT_FALSE(c->HasJob());
    EXPECT_TRUE(c->GetPath(simSLOT_JOB).empty());
    // After a job the stored cost is 0, not the NO_COST of a new citizen, so the two kinds of
    // empty slot differ in the stored value.
    EXPECT_FLOAT_EQ(c->GetStoredPlaceCost(simSLOT_JOB), 0.0f);
    EXPECT_FLOAT_EQ(c->m_TimeCurrentJob, 0.0f);
    EXPECT_FALSE(work.m_Job->HasWorker(c));
    EXPECT_EQ(m_Town.TotalTraffic(), 0);
    ASSERT_EQ(m_Town.m_Traces.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test. The text after 0x is left out of the comparison.
    EXPECT_EQ(m_Town.m_Traces[0].rfind("Job -1 eCulture_SUITS (?) 0x", 0), 0u) << m_Town.m_Traces[0];
}

TEST_F(simCitoyenTest, AWorkplaceThatIsGoneIsOnlyDroppedFromTheSlot)
{
    simFakeBuilding& work = m_Town.AddWorkplace({2});
    simCitoyen* c = Citizen(0);
    c->TakeJob(Offer(work, m_Town.Path({1})));
    // The building only drops out of the town's listing; the object itself stays alive, so the
    // test can still look at its worker list afterwards.
    work.m_Listed = false;
    c->LeaveJob(false);
    EXPECT_FALSE(c->HasJob());
    EXPECT_TRUE(work.m_Job->HasWorker(c)) << "the gone workplace is not touched";
    // The traffic belongs to the citizen's own path and is taken off the segments even though the
    // workplace can't be told.
    EXPECT_EQ(m_Town.TotalTraffic(), 0);
}

TEST_F(simCitoyenTest, ActivityPlacesListTheirCustomersAndAFullPlaceRefusesButKeepsTheSlot)
{
    simFakeBuilding& work = m_Town.AddWorkplace({3});
    // The shop takes a single customer, so the order of the two SetPlace calls decides: a is
    // listed and b comes too late.
    simFakeBuilding& shop = m_Town.AddActivity(1);
    simCitoyen* a = Citizen(0);
    simCitoyen* b = Citizen(0);
    a->TakeJob(Offer(work, {}));
    b->TakeJob(Offer(work, {}));
    a->SetPlace(simSLOT_SHOPPING, shop.Entity(), 1.0f);
    b->SetPlace(simSLOT_SHOPPING, shop.Entity(), 1.0f);
    EXPECT_TRUE(shop.m_Activity->HasCustomer(a));
    EXPECT_FALSE(shop.m_Activity->HasCustomer(b));
    // Being refused as a customer doesn't empty the slot. A place in a slot therefore doesn't
    // prove that the place lists the citizen, and code that walks the customers will miss b.
    EXPECT_EQ(b->GetPlace(simSLOT_SHOPPING), shop.Entity());
    a->ClearActivities();
    EXPECT_FALSE(shop.m_Activity->HasCustomer(a));
    EXPECT_EQ(shop.m_Activity->GetCustomerCount(), 0);
}

TEST_F(simCitoyenTest, ReleasingAnActivityPlaceEmptiesTheSlotsOfItsCustomers)
{
    simFakeBuilding& work = m_Town.AddWorkplace({3});
    simFakeBuilding& bar = m_Town.AddActivity(5);
    simCitoyen* a = Citizen(0);
    a->TakeJob(Offer(work, {}));
    // One citizen holds the same bar in two slots. The release must empty both; stopping at the
    // first match would leave the other slot with a place that has let him go.
    a->SetPlace(simSLOT_ENTERTAINMENT, bar.Entity(), 1.0f);
    a->SetPlace(simSLOT_SOCIAL, bar.Entity(), 1.0f);
    bar.m_Activity->ReleaseAll(bar.Entity());
    EXPECT_EQ(a->GetPlace(simSLOT_ENTERTAINMENT), nullptr);
    EXPECT_EQ(a->GetPlace(simSLOT_SOCIAL), nullptr);
    EXPECT_EQ(bar.m_Activity->GetCustomerCount(), 0);
}

TEST_F(simCitoyenTest, DismissingAllWorkersLeavesTheirJobsWithoutCallingBack)
{
    simFakeBuilding& work = m_Town.AddWorkplace({3});
    simCitoyen* a = Citizen(0);
    simCitoyen* b = Citizen(0);
    a->TakeJob(Offer(work, m_Town.Path({1})));
    b->TakeJob(Offer(work, m_Town.Path({1})));
    work.m_X = 12.0f;
    work.m_Y = -3.0f;
    // A lambda without captures can only reach variables of static storage, hence the static list.
    // It keeps its content when the test is repeated in one process, so it is cleared first.
    static std::vector<std::pair<simCitoyen*, std::vector<float>>> s_History;
    s_History.clear();
    m_Hooks.m_RecordHistory = [](simCitoyen* c, int32_t kind, float x, float y) {
        s_History.push_back({c, {float(kind), x, y}});
    };
    // The workplace starts this, not the citizens. Both jobs, the worker list and the traffic must
    // end up empty just as if each worker had left by himself.
    work.m_Job->DismissAll();
    EXPECT_FALSE(a->HasJob());
    EXPECT_FALSE(b->HasJob());
    EXPECT_TRUE(work.m_Job->GetWorkers().empty());
    EXPECT_EQ(m_Town.Traffic(1, 0), 0);
    // Each worker's history records the job change (event 2) at the workplace.
    ASSERT_EQ(s_History.size(), 2u);
    // The events come in the order in which the workers were hired.
    EXPECT_EQ(s_History[0].first, a);
    EXPECT_EQ(s_History[1].first, b);
    for (const auto& event : s_History)
        EXPECT_EQ(event.second, (std::vector<float>{2.0f, 12.0f, -3.0f}));
}

// The block as this program writes it, with the link table's numbering.
std::vector<uint8_t> Save(simCitoyen& citizen, cLinkTable& links)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    // The numbers of the links are valid between BeginSave and EndSave, so the citizen has to be
    // written inside this pair.
    links.BeginSave();
    // This has to be an EXPECT: the fatal ASSERT macros return without a value and don't compile
    // in a function that returns one.
    EXPECT_TRUE(citizen.Serialize(stream));
    links.EndSave();
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

bool Load(simCitoyen& citizen, const std::vector<uint8_t>& bytes)
{
    qkStreamBin stream;
    // An empty vector may give a null data pointer, so nothing is copied and the citizen is asked
    // to read from an empty stream. The test of damaged blocks uses this for its "empty" case.
    if (!bytes.empty())
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    return citizen.Serialize(stream);
}

// Writes a block of an older version field by field.
struct simOldBlock
{
    std::vector<uint8_t> m_Bytes;
    void U32(uint32_t v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void U8(uint8_t v) { Raw(&v, 1); }
    // A string is written as its length including the closing zero, then the characters with that
    // zero: "old name" gives the number 9 and 9 bytes.
    void Str(const char* s)
    {
        U32(uint32_t(std::strlen(s) + 1));
        Raw(s, uint32_t(std::strlen(s) + 1));
    }
    void Raw(const void* p, uint32_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        m_Bytes.insert(m_Bytes.end(), b, b + n);
    }
};

// Builds a block with just the fields the given version has. Version 6 is 120 bytes long: 6 of
// header, 8 timer, 4 guid, 20 paths, 12 of floats, 4 for a zero word, 60 for the arrays, 4 culture
// and 2 to close. The damaged cases below patch it by offset, so a change here moves their
// targets.
simOldBlock OldCitizenBlock(uint32_t version, uint32_t culture = 4)
{
    simOldBlock b;
    // The top bit is set beside the version number, as in the blocks the program writes, where the
    // first byte is 6 and the fourth 0x80.
    b.U32(version | 0x80000000u);
    b.Raw("\xBE\xBE", 2);
    if (version >= 5)
    {
        // The departure timer is one 64-bit value, written here as its low word 0x11 and its high
        // word 0.
        b.U32(0x11);
        b.U32(0);
    }
    if (version >= 4)
        b.U32(77);
    // These two fields exist only in versions 3 to 5. The reader must skip them there and must not
    // expect them in version 6.
    if (version >= 3 && version <= 5)
    {
        b.Str("old name");
        b.U32(5);
    }
    if (version >= 2)
    {
        // The number of slots, then a path count for each slot. All counts are 0, so no segment
        // references follow.
        b.U32(4);
        for (int slot = 0; slot < 4; ++slot)
            b.U32(0);
    }
    if (version >= 1)
    {
        b.F32(1.5f);
        b.F32(2.5f);
    }
    if (version <= 5)
    {
        b.Str("old text");
        b.U32(9);
        b.U8(1);
    }
    b.F32(0.25f);
    b.U32(0);
    // Each array has its own slot count in front; the first one holds the place values.
    for (int array = 0; array < 3; ++array)
    {
        b.U32(4);
        for (int slot = 0; slot < 4; ++slot)
            b.U32(0);
    }
    b.U32(culture);
    b.Raw("\xED\xED", 2);
    return b;
}

TEST_F(simCitoyenTest, BlocksOfEveryVersionFromZeroToSixAreRead)
{
    for (uint32_t version = 0; version <= 6; ++version)
    {
        SCOPED_TRACE(version);
        simCitoyen citizen;
        ASSERT_TRUE(Load(citizen, OldCitizenBlock(version).m_Bytes));
        EXPECT_EQ(citizen.GetCulture(), 4);
        EXPECT_FLOAT_EQ(citizen.GetSatisfaction(), 0.25f);
        // A field the version doesn't have must keep the default of a new citizen: guid 0, timer
        // -1 and job time 0.
        EXPECT_EQ(citizen.GetGuid(), version >= 4 ? 77u : 0u);
        EXPECT_EQ(citizen.GetDepartureTimer(), version >= 5 ? 0x11 : -1);
        EXPECT_FLOAT_EQ(citizen.m_TimeCurrentJob, version >= 1 ? 1.5f : 0.0f);
    }
}

TEST_F(simCitoyenTest, HomeAndCultureIdGiveTheHomesIdentifierAndTheCultureAndIgnoreWrites)
{
    ASSERT_NE(qpPropertyManager::Start(false), nullptr);
    {
        simFakeBuilding& house = m_Town.AddHouse(4);
        const struct
        {
            const char* m_Name;
            int32_t m_Culture;
            simFakeBuilding* m_Home;
            // Null means that the text can't be written down here, because the house gets its
            // identifier only at run time; it is then taken from m_Id.
            const char* m_HomeText;
        } cases[] = {{"homeless", 2, nullptr, "0"}, {"housed", 4, &house, nullptr}, {"first culture", 0, nullptr, "0"}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.m_Name);
            simCitoyen* citizen = Citizen(c.m_Culture, c.m_Home);
            qpVariable* home = citizen->FindVariable("Home");
            qpVariable* culture = citizen->FindVariable("CultureID");
            ASSERT_NE(home, nullptr);
            ASSERT_NE(culture, nullptr);
            auto text = [](qpVariable* variable) {
                qkString out;
                EXPECT_TRUE(variable->ToString(out));
                return std::string(out.c_str());
            };
            const std::string homeText = c.m_HomeText != nullptr ? c.m_HomeText : std::to_string(house.m_Id);
            EXPECT_EQ(text(home), homeText);
            EXPECT_EQ(text(culture), std::to_string(c.m_Culture));
            // Writing either changes nothing.
            home->FromString(qkString("77"));
            // 5 is the culture of none of the cases, so a write that got through would show in
            // both the citizen and the text.
            culture->FromString(qkString("5"));
            EXPECT_EQ(citizen->GetCulture(), c.m_Culture);
            EXPECT_EQ(text(home), homeText);
            EXPECT_EQ(text(culture), std::to_string(c.m_Culture));
        }
    }
    qpPropertyManager::Stop();
}

TEST_F(simCitoyenTest, ACitizenWrittenAndReadBackKeepsItsFields)
{
    simFakeBuilding& house = m_Town.AddHouse(1);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 2});
    simCitoyen* c = Citizen(1, &house);
    c->TakeJob(Offer(work, m_Town.Path({3, 5}), 4.0f, 0.5f));
    c->SetSatisfaction(0.75f);
    // The value is larger than 32 bits can hold, so losing the high word on the way would show.
    c->SetDepartureTimer(123456789012LL);
    c->SetGuid(42);
    const std::vector<uint8_t> bytes = Save(*c, m_Links);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(bytes[3], 0x80);

    simCitoyen loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.GetCulture(), 1);
    EXPECT_EQ(loaded.GetGuid(), 42u);
    EXPECT_EQ(loaded.GetDepartureTimer(), 123456789012LL);
    EXPECT_FLOAT_EQ(loaded.GetSatisfaction(), 0.75f);
    EXPECT_FLOAT_EQ(loaded.GetStoredPlaceCost(simSLOT_JOB), 4.0f);
    // Relink isn't called here, yet the path already has its two entries. Only what needs no live
    // objects is compared.
    EXPECT_EQ(loaded.GetPath(simSLOT_JOB).size(), 2u);
}

TEST_F(simCitoyenTest, RelinkTurnsSavedReferencesIntoLiveObjectsAndRestoresTheLinks)
{
    simFakeBuilding& house = m_Town.AddHouse(1);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 2});
    simCitoyen* c = Citizen(1, &house);
    c->TakeJob(Offer(work, m_Town.Path({3, 5})));
    // The save numbers the objects; the load's link table maps the numbers to the objects again.
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    m_Links.BeginSave();
    ASSERT_TRUE(c->Serialize(stream));
    // The identifiers are asked for before EndSave, while the numbering of this save still stands.
    // That is why the test doesn't use the Save helper.
    const uint32_t ids[] = {m_Links.GetIdentifier(house.Entity()), m_Links.GetIdentifier(work.Entity()),
                            m_Links.GetIdentifier(m_Town.Segment(3)), m_Links.GetIdentifier(m_Town.Segment(5))};
    m_Links.EndSave();
    // The first citizen gives up the job and the traffic is wiped, so the worker and the counts of
    // 1 checked below can come only from the loaded citizen.
    c->LeaveJob(false);
    m_Town.m_Traffic.clear();

    m_Links.Reset();
    void* objects[] = {house.Entity(), work.Entity(), m_Town.Segment(3), m_Town.Segment(5)};
    const cLinkKind kinds[] = {cLinkKind::Entity, cLinkKind::Entity, cLinkKind::RoadSegment, cLinkKind::RoadSegment};
    for (int i = 0; i < 4; ++i)
    {
        qkStreamBin id;
        // Each stream holds a single saved number. Reading it together with the object of the
        // right kind enters the pair into the link table.
        id.CreateCopy(&ids[i], 4);
        id.SetMode(qkSTREAM_MODE_READ);
        m_Links.SerializePointer(id, objects[i], kinds[i]);
    }
    simCitoyen loaded;
    stream.Seek(0, 0);
    stream.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(loaded.Serialize(stream));
    // Relink needs all four pairs in the table, so it runs after they are entered and before Free.
    // It fills in the places and also puts the citizen back on the worker list and the traffic.
    loaded.Relink();
    EXPECT_EQ(loaded.GetHome(), house.Entity());
    EXPECT_EQ(loaded.GetJob(), work.Entity());
    EXPECT_TRUE(work.m_Job->HasWorker(&loaded));
    EXPECT_EQ(m_Town.Traffic(3, 1), 1);
    EXPECT_EQ(m_Town.Traffic(5, 1), 1);
    m_Links.Free();
    // The loaded citizen is a local object listed as a worker. It leaves the job while it still
    // exists, so the workplace isn't left with its pointer.
    loaded.LeaveJob(false);
}

TEST_F(simCitoyenTest, DamagedAndNewerBlocksAreRefusedAndChangeNothing)
{
    fwkReportCatch reports;
    const std::vector<uint8_t> good = OldCitizenBlock(6).m_Bytes;
    struct Case
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // 20 bytes end in the middle of the slot count, which starts at byte 18 after the header, the
    // timer and the guid.
    cases.push_back({"cut", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    // The culture comes almost last, when guid 77 has already been read. This case shows that the
    // fields are taken over only once the whole block is accepted.
    cases.push_back({"culture 6", OldCitizenBlock(6, 6).m_Bytes});
    std::vector<uint8_t> newer = good;
    // The low byte of the version comes first, so this turns 6 into 7 and leaves the top bit
    // alone.
    newer[0] = 7;
    cases.push_back({"version 7", newer});
    // The path count of slot 0 claims a million segments.
    std::vector<uint8_t> huge = good;
    const uint32_t million = 1000000;
    // Byte 22: 6 of header, 8 of timer, 4 of guid and 4 for the slot count. The claimed count is
    // far beyond the 120 bytes of the block and has to be refused.
    std::memcpy(&huge[6 + 8 + 4 + 4], &million, 4);
    cases.push_back({"10^6 segments", huge});
    // The count before the place values is 5.
    simOldBlock five = OldCitizenBlock(6);
    std::vector<uint8_t> bad = five.m_Bytes;
    // Byte 54: after the slot count at 18 to 21 come 16 bytes of path counts, 12 of floats and the
    // 4 of a zero word.
    const size_t valuesCount = 6 + 8 + 4 + 4 + 16 + 12 + 4;
    const uint32_t count5 = 5;
    std::memcpy(&bad[valuesCount], &count5, 4);
    cases.push_back({"slot count 5", bad});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Culture 2 and guid 0 differ from the 4 and 77 in the blocks, so a partly applied block
        // can't pass unnoticed.
        simCitoyen citizen(2);
        EXPECT_FALSE(Load(citizen, c.m_Bytes));
        EXPECT_EQ(citizen.GetCulture(), 2) << "a refused block leaves the citizen as it was";
        EXPECT_EQ(citizen.GetGuid(), 0u);
    }
}

TEST_F(simCitoyenTest, TheCheckStateHoldsCultureHomeTheThreeActivitySlotsAndTheActivity)
{
    simFakeBuilding& house = m_Town.AddHouse(3);
    simCitoyen* c = Citizen(3, &house);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    c->WriteCheckState(stream);
    // 52 bytes: culture and home identifier take 8, the three activity slots 12 each, and the
    // activity with its time the last 8. The activity therefore starts at 8 + 36 = 44.
    ASSERT_EQ(stream.GetLength(), 8u + 3u * 12u + 8u);
    uint32_t words[2];
    std::memcpy(words, stream.GetBuffer(), 8);
    EXPECT_EQ(words[0], 3u);
    EXPECT_EQ(words[1], house.m_Id);
    // The activity and the time of its last change close the citizen's state.
    int32_t activity = -1;
    std::memcpy(&activity, stream.GetBuffer() + 44, 4);
    EXPECT_EQ(activity, 0);
}

} // namespace

namespace {

TEST(simCitoyenProperties, CitizensAndPlayersPublishTheirValues)
{
    ASSERT_NE(qpPropertyManager::Start(false), nullptr);
    {
        // The inner block destroys the citizen and the player before the manager is stopped.
        simCitoyen citizen(1);
        for (const char* name :
             {"Satisfaction", "Time Current Job", "Time Current Jobless", "Guid", "Job", "Home", "Loisir", "CultureID"})
            EXPECT_NE(citizen.FindVariable(name), nullptr) << name;
        // The two classes keep separate tables, so a name published by one must not be found on
        // the other.
        EXPECT_EQ(citizen.FindVariable("Money"), nullptr);
        simPlayer player;
        EXPECT_NE(player.FindVariable("Money"), nullptr);
        EXPECT_EQ(player.FindVariable("Satisfaction"), nullptr);
    }
    qpPropertyManager::Stop();
}

} // namespace
