// Tests of the citizen manager: counts and lists, leaving citizens, road changes and their delayed recomputation,
// the random picks, the checks after a load, the dumps, citoyen.ini, the saved block and the step state.
#include "simCitizenTestSupport.h"

#include "cVirtualTable.h"
#include "fwkTestSupport.h"
#include "genModuleChrono.h"
#include "simCitizenIdentity.h"
#include "simDemography.h"
#include "simTrafficManager.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using simCitoyenManagerTest = simCitizenTest;

// Marking a citizen as leaving lowers its culture's count at once, but the citizen stays in the
// manager until DeleteLeavingCitizens. Culture 0 goes from 2 to 1 by the culture change and to 0
// by the mark.
TEST_F(simCitoyenManagerTest, CountsFollowArrivalsCultureChangesAndLeavers)
{
    simCitoyen* a = Citizen(0);
    simCitoyen* b = Citizen(0);
    Citizen(3);
    EXPECT_EQ(m_Manager.GetCitizenCount(0), 2u);
    a->SetCulture(5);
    EXPECT_EQ(m_Manager.GetCitizenCount(0), 1u);
    EXPECT_EQ(m_Manager.GetCitizenCount(5), 1u);
    m_Manager.MarkLeaving(b);
    m_Manager.MarkLeaving(b);
    EXPECT_EQ(m_Manager.GetCitizenCount(0), 0u) << "a second mark lowers nothing";
    EXPECT_EQ(m_Manager.GetLeaverCount(0), 1u);
    EXPECT_TRUE(b->IsLeaving());
    // From here on b must not be dereferenced; it is only passed to Contains as an address.
    m_Manager.DeleteLeavingCitizens();
    EXPECT_FALSE(m_Manager.Contains(b));
    EXPECT_EQ(m_Manager.GetCitizenList().size(), 2u);
    EXPECT_TRUE(m_Manager.GetLeaving().empty());
}

TEST_F(simCitoyenManagerTest, TheCitizenCursorStepsBothWaysAndWrapsAround)
{
    // The empty list has to be tried before the first citizen is made: the cursor stays at 0 and
    // points to nobody.
    m_Manager.MoveCursor(1);
    EXPECT_EQ(m_Manager.GetCursor(), 0) << "no citizen";
    EXPECT_EQ(m_Manager.GetCursorCitizen(), nullptr);
    simCitoyen* first = Citizen(0);
    Citizen(1);
    simCitoyen* last = Citizen(2);
    EXPECT_EQ(m_Manager.GetCursorCitizen(), first);
    // With three citizens, one step back from 0 gives 2, not -1.
    m_Manager.MoveCursor(-1);
    EXPECT_EQ(m_Manager.GetCursor(), 2) << "back from the first is the last";
    EXPECT_EQ(m_Manager.GetCursorCitizen(), last);
    m_Manager.MoveCursor(1);
    EXPECT_EQ(m_Manager.GetCursor(), 0) << "on from the last is the first";
    // Two plain steps without a wrap, from 0 to 2.
    m_Manager.MoveCursor(1);
    m_Manager.MoveCursor(1);
    EXPECT_EQ(m_Manager.GetCursor(), 2);
}

TEST_F(simCitoyenManagerTest, ALeavingCitizenLeavesItsHomeJobAndPlacesBeforeItGoes)
{
    simFakeBuilding& house = m_Town.AddHouse(0);
    simFakeBuilding& work = m_Town.AddWorkplace({2});
    simFakeBuilding& shop = m_Town.AddActivity(4);
    simCitoyen* c = Citizen(0, &house);
    // Puts one citizen on segment 1, so that the zero total further down shows a removal and not a
    // path that was never counted.
    c->TakeJob(Offer(work, m_Town.Path({1})));
    c->SetPlace(simSLOT_SHOPPING, shop.Entity(), 1.0f);
    m_Manager.MarkLeaving(c);
    // What follows looks at the house, the workplace, the shop and the traces, and uses c only as
    // an address, so the test holds whether or not the citizen still exists.
    m_Manager.CheckConsistency();
    EXPECT_TRUE(house.m_Residents.empty());
    EXPECT_TRUE(work.m_Job->GetWorkers().empty());
    EXPECT_FALSE(shop.m_Activity->HasCustomer(c));
    EXPECT_EQ(m_Town.TotalTraffic(), 0);
    // An ASSERT, because the next line reads the first trace and must not run on an empty list.
    ASSERT_FALSE(m_Town.m_Traces.empty());
    EXPECT_NE(m_Town.m_Traces[0].find("(deleted) 0x"), std::string::npos);
}

TEST_F(simCitoyenManagerTest, HomelessCitizensAreListedOnceInTheirCulture)
{
    simCitoyen* c = Citizen(4);
    m_Manager.MakeHomeless(c);
    // The second call must find the citizen already listed; a duplicate would make the size 2 and
    // leave one entry behind after the removal.
    m_Manager.MakeHomeless(c);
    EXPECT_EQ(m_Manager.GetHomeless(4).size(), 1u);
    m_Manager.RemoveFromHomelessLists(c);
    EXPECT_TRUE(m_Manager.GetHomeless(4).empty());
}

TEST_F(simCitoyenManagerTest, WithTheDefaultMaximaTheDebugModeRefusesASecondCitizen)
{
    // Seven maxima: one for each of the six cultures and one more at index 6. They are 0 before
    // Init and 1 once an ini without the keys has been read.
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(m_Manager.GetDebugMaxPop(i), 0);
    // The maxima as citoyen.ini gives them when its keys are missing.
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("simCitoyenIni"));
    const std::string ini = (folder.Path() / "citoyen.ini").string();
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // Init reads the file.
    std::ofstream(ini) << "[DEBUG_MAX_POP_CITIZEN]\n";
    // Init finds citoyen.ini through the folders of the virtual table, so the table must exist and
    // know the folder before the call. The maxima are kept by the manager, and the table can go
    // right afterwards.
    cVirtualTable* table = cVirtualTable::Create();
    table->AddFolder(qkString(folder.Path().string().c_str()));
    ASSERT_TRUE(m_Manager.Init());
    cVirtualTable::Destroy();
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(m_Manager.GetDebugMaxPop(i), 1);
    EXPECT_FALSE(m_Manager.IsMaxPopReached(0)) << "the debug mode is off";
    m_Manager.m_BlockCitizens = true;
    // The mode is on, but zero citizens are still below the maximum of 1.
    EXPECT_FALSE(m_Manager.IsMaxPopReached(0));
    Citizen(0);
    // The only citizen is of culture 0, yet all the cultures are full: cultures 1 to 5 have no
    // citizen of their own, so it is the population as a whole that has reached its maximum of 1.
    for (int32_t culture = 0; culture < simCULTURE_COUNT; ++culture)
        EXPECT_TRUE(m_Manager.IsMaxPopReached(culture)) << culture;
    EXPECT_STREQ(m_Manager.GetCultureIcon(2).c_str(),
                 "DATA/..\\..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\CULTURE_ALL-AM.PNG");
}

TEST_F(simCitoyenManagerTest, TheSampleCitoyenIniGivesItsMaxima)
{
    cVirtualTable* table = cVirtualTable::Create();
    table->AddFolder(qkString(vhTestPath("VH_DATA_DIR")));
    ASSERT_TRUE(m_Manager.Init());
    cVirtualTable::Destroy();
    // These numbers are those of the citoyen.ini in the data folder and have to change with it.
    EXPECT_EQ(m_Manager.GetDebugMaxPop(0), 40);
    EXPECT_EQ(m_Manager.GetDebugMaxPop(3), 60);
    EXPECT_EQ(m_Manager.GetDebugMaxPop(6), 250);
}

// The road network's frame step: one traffic tick per frame of a running game, none while it is paused (the
// city's pause step runs the traffic then) and none before the traffic exists.
TEST_F(simCitoyenManagerTest, TheRoadFrameStepTicksTheTrafficOncePerFrameUnlessPaused)
{
    // The clock is not handed to the manager, yet its pause decides below whether the traffic
    // ticks, so it has to live as long as the test steps the traffic.
    genModuleChrono clock(nullptr);
    clock.SetSpeed(1, true); // as the game's start does: the clock starts paused
    // Before Init there is no traffic manager; the step must then do nothing and must not create
    // one.
    m_Manager.AdvanceTraffic();
    ASSERT_EQ(m_Manager.GetTrafficManager(), nullptr);
    cVirtualTable* table = cVirtualTable::Create();
    table->AddFolder(qkString(vhTestPath("VH_DATA_DIR")));
    ASSERT_TRUE(m_Manager.Init());
    cVirtualTable::Destroy();
    simTrafficManager* traffic = m_Manager.GetTrafficManager();
    ASSERT_NE(traffic, nullptr);
    // The expected ticks are counted from here, so it does not matter how many the start-up has
    // already made.
    const int64_t start = traffic->GetTicks();
    // The ticks add up over the rows: two running frames give 1 and 2, two paused ones stay at 2,
    // and the next running frame gives 3. Frames passed in the pause are not made up for.
    const struct
    {
        bool m_Paused;
        int64_t m_Ticks;
    } frames[] = {{false, 1}, {false, 2}, {true, 2}, {true, 2}, {false, 3}};
    for (const auto& frame : frames)
    {
        // The pause is set before the clock advances, so that the frame being stepped already has
        // the row's state.
        clock.SetPaused(frame.m_Paused);
        clock.Advance(40);
        m_Manager.AdvanceTraffic();
        EXPECT_EQ(traffic->GetTicks() - start, frame.m_Ticks) << frame.m_Paused;
    }
}

// The countdown starts at 2. Each call with segments in the queue takes one off, giving 1 and 0,
// and the third call recomputes the paths and sets it back to 2.
TEST_F(simCitoyenManagerTest, ARoadChangeIsRecomputedOnTheThirdCallThatFindsQueuedSegments)
{
    simFakeBuilding& house = m_Town.AddHouse(0);
    simFakeBuilding& work = m_Town.AddWorkplace({2});
    simCitoyen* c = Citizen(0, &house);
    c->TakeJob(Offer(work, m_Town.Path({1, 2})));
    // What the path hook will answer. It differs from the first path, so traffic on segment 3 can
    // only come from the recomputation.
    m_Town.m_NextPath = m_Town.Path({3});
    EXPECT_EQ(m_Manager.GetRoadCountdown(), 2);
    m_Manager.ProcessChangedSegments();
    EXPECT_EQ(m_Manager.GetRoadCountdown(), 2) << "calls without queued segments do not count";

    // Two changes of the same path before the recomputation: one recomputation.
    m_Manager.OnRoadSegmentChanged(m_Town.Segment(1));
    // The first change has already cut the path. This one meets a citizen whose path is empty and
    // dirty, and must not lead to a second recomputation.
    m_Manager.OnRoadSegmentChanged(m_Town.Segment(2));
    EXPECT_TRUE(c->IsJobPathDirty());
    EXPECT_TRUE(c->GetPath(simSLOT_JOB).empty());
    EXPECT_EQ(m_Town.TotalTraffic(), 0) << "the cut path is off the traffic until the recomputation";
    const int32_t expected[] = {1, 0, 2};
    for (int32_t call = 0; call < 3; ++call)
    {
        m_Manager.ProcessChangedSegments();
        EXPECT_EQ(m_Manager.GetRoadCountdown(), expected[call]) << call;
        // The path hook must stay untouched during the waiting calls, not merely have its result
        // held back.
        EXPECT_EQ(m_Town.m_PathComputations, call == 2 ? 1 : 0) << call;
    }
    EXPECT_FALSE(c->IsJobPathDirty());
    EXPECT_EQ(m_Town.Traffic(3, 0), 1);
    // The job reach is refreshed once for the whole batch, not once per changed segment.
    EXPECT_EQ(m_Town.m_JobReachRefreshes, 1);
    EXPECT_TRUE(m_Manager.GetChangedSegments().empty());

    // The next change waits again for three calls.
    m_Manager.OnRoadSegmentChanged(m_Town.Segment(3));
    // m_NextPath is unchanged, so the citizen got a path through segment 3 and the change of that
    // segment concerns it again. The count of computations must stay at 1 for two calls and reach
    // 2 on the third.
    m_Manager.ProcessChangedSegments();
    m_Manager.ProcessChangedSegments();
    EXPECT_EQ(m_Town.m_PathComputations, 1);
    m_Manager.ProcessChangedSegments();
    EXPECT_EQ(m_Town.m_PathComputations, 2);
}

TEST_F(simCitoyenManagerTest, ACitizenWhoseBuildingsLostTheirRoadAccessLosesItsJob)
{
    simFakeBuilding& house = m_Town.AddHouse(0);
    simFakeBuilding& work = m_Town.AddWorkplace({2});
    simCitoyen* c = Citizen(0, &house);
    c->TakeJob(Offer(work, m_Town.Path({1})));
    // The path hook refuses when either building lacks access. Losing it changes nothing by
    // itself: the job goes only when the segment change below leads to a recomputation.
    house.m_RoadAccess = false;
    work.m_RoadAccess = false;
    m_Manager.OnRoadSegmentChanged(m_Town.Segment(1));
    for (int32_t call = 0; call < 3; ++call)
        m_Manager.ProcessChangedSegments();
    // Both sides of the link are looked at, since the citizen and the workplace each keep their
    // own record of the job.
    EXPECT_FALSE(c->HasJob());
    EXPECT_FALSE(work.m_Job->HasWorker(c));
}

// Unlike a changed segment, a removed one acts at once: no ProcessChangedSegments call is needed
// before the job is gone.
TEST_F(simCitoyenManagerTest, ARemovedSegmentCostsTheJobsOfThePathsThroughIt)
{
    // Three jobs for culture 0, so that both citizens find one and b's job cannot be lost for lack
    // of room.
    simFakeBuilding& work = m_Town.AddWorkplace({3});
    simCitoyen* a = Citizen(0);
    simCitoyen* b = Citizen(0);
    a->TakeJob(Offer(work, m_Town.Path({1, 2})));
    b->TakeJob(Offer(work, m_Town.Path({3})));
    m_Manager.OnRoadSegmentRemoved(m_Town.Segment(2));
    EXPECT_FALSE(a->HasJob());
    EXPECT_TRUE(b->HasJob());
    // Segment 1 is not the removed one: the whole path comes off the traffic, not only the part
    // that vanished.
    EXPECT_EQ(m_Town.Traffic(1, 0), 0);
    EXPECT_EQ(m_Town.Traffic(3, 0), 1);
    ASSERT_FALSE(m_Town.m_Traces.empty());
    EXPECT_NE(m_Town.m_Traces[0].find("(road)"), std::string::npos);
    // A refresh counts every job path held, a homeless worker's too, so that its leaving the job takes off what
    // was counted and no more.
    m_Manager.RefreshAllJobTraffic();
    EXPECT_EQ(m_Town.Traffic(3, 0), 1) << "a homeless worker's path counts after a refresh";
    b->LeaveJob(false);
    // One counted and one taken off gives 0. The town's counts are signed, so a refresh that
    // skipped the homeless worker would show here as -1.
    EXPECT_EQ(m_Town.Traffic(3, 0), 0);
}

TEST_F(simCitoyenManagerTest, RandomPicksFillAsManySlotsAsThereAreDifferentCitizens)
{
    // With no citizen at all the pick ends and reports 0.
    EXPECT_EQ(m_Manager.PickRandomCitizens(6, false, false), 0);
    for (int32_t i = 0; i < 3; ++i)
        Citizen(2);
    // Eleven citizens of culture 0 and eleven of culture 5, which with the three of culture 2
    // makes 25, more than one pick can take.
    for (int32_t i = 0; i < 22; ++i)
        Citizen(i % 2 == 0 ? 0 : 5);
    // Culture 2 has only three citizens, so three slots are filled and nobody is repeated. Both 6
    // and -1 mean any culture and stop at 20 of the 25. Culture 4 has nobody.
    const struct
    {
        int32_t m_Culture;
        int32_t m_Filled;
    } cases[] = {{2, 3}, {6, 20}, {-1, 20}, {4, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Culture);
        // The hook only appends, so picks of the previous case would be counted again without
        // this.
        m_Town.m_Identities.clear();
        EXPECT_EQ(m_Manager.PickRandomCitizens(c.m_Culture, true, false), c.m_Filled);
        // The set drops repeats: its size equals the number of filled slots only if as many
        // different citizens were picked.
        const std::set<simCitoyen*> different(m_Town.m_Identities.begin(), m_Town.m_Identities.end());
        EXPECT_EQ(int32_t(different.size()), c.m_Filled);
        for (simCitoyen* picked : different)
        {
            // For 6 and -1 any culture is right, so only the picks of a single culture are
            // compared.
            if (c.m_Culture >= 0 && c.m_Culture < 6)
            {
                EXPECT_EQ(picked->GetCulture(), c.m_Culture);
            }
        }
    }
}

// The picks into the caller's slots: each picked citizen's slot gets an identity of its own (the identity manager
// comes with the data's citoyen.ini), the slots beyond the picks stay empty, and without an identity manager the
// picks still count.
TEST_F(simCitoyenManagerTest, RandomPicksIntoTheCallersSlotsMakeOneIdentityPerPick)
{
    // Again 3 + 22 = 25 citizens, so that a pick over all cultures has more candidates than the 20
    // it can take.
    for (int32_t i = 0; i < 3; ++i)
        Citizen(2);
    for (int32_t i = 0; i < 22; ++i)
        Citizen(0);
    std::shared_ptr<simCitizenIdentity> slots[simCitoyenManager::PICK_SLOTS];
    // Before Init the three picks are counted, but nothing can make their identities and the slots
    // stay null.
    EXPECT_EQ(m_Manager.PickRandomCitizens(slots, 2, false, false), 3);
    for (const auto& slot : slots)
        EXPECT_EQ(slot, nullptr) << "no identity manager before the start-up";
    cVirtualTable* table = cVirtualTable::Create();
    table->AddFolder(qkString(vhTestPath("VH_DATA_DIR")));
    ASSERT_TRUE(m_Manager.Init());
    cVirtualTable::Destroy();
    const struct
    {
        int32_t m_Culture;
        int32_t m_Filled;
    } cases[] = {{2, 3}, {-1, 20}, {4, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Culture);
        // New slots for each case; identities left from the case before would look like filled
        // slots.
        std::shared_ptr<simCitizenIdentity> fresh[simCitoyenManager::PICK_SLOTS];
        EXPECT_EQ(m_Manager.PickRandomCitizens(fresh, c.m_Culture, true, false), c.m_Filled);
        std::set<const simCitizenIdentity*> made;
        for (int32_t i = 0; i < simCitoyenManager::PICK_SLOTS; ++i)
        {
            // The slots are filled from the front without gaps: with three picks, 0 to 2 are set
            // and the rest stay null.
            EXPECT_EQ(fresh[i] != nullptr, i < c.m_Filled) << "slot " << i;
            if (fresh[i] != nullptr)
                made.insert(fresh[i].get());
        }
        // The slots still hold their identities here, so no address can have been used twice and
        // equal sizes mean one identity per pick.
        EXPECT_EQ(int32_t(made.size()), c.m_Filled);
    }
    EXPECT_TRUE(m_Town.m_Identities.empty()) << "the slot form does not go through the overlay's entry";
}

// The scripts' current citizen: a destroyed current citizen leaves none current, and so does a reset.
TEST_F(simCitoyenManagerTest, TheScriptsCurrentCitizenNeverOutlivesItsCitizen)
{
    simCitoyen* kept = Citizen(1);
    simCitoyen* leaving = Citizen(2);
    // The index is whatever the caller gives and is not checked against the list: 4 is kept
    // although there are only two citizens.
    m_Manager.SetScriptCitizen(leaving, 4);
    EXPECT_EQ(m_Manager.GetScriptCitizenIndex(), 4);
    m_Manager.MarkLeaving(leaving);
    m_Manager.DeleteLeavingCitizens();
    EXPECT_EQ(m_Manager.GetScriptCitizen(), nullptr);
    EXPECT_EQ(m_Manager.GetScriptCitizenIndex(), -1);
    // Made current again after the reset to null, so that the next departure can show it touches
    // only its own citizen.
    m_Manager.SetScriptCitizen(kept, 0);
    m_Manager.MarkLeaving(Citizen(3));
    m_Manager.DeleteLeavingCitizens();
    EXPECT_EQ(m_Manager.GetScriptCitizen(), kept) << "another citizen's departure leaves it current";
    m_Manager.Reset();
    EXPECT_EQ(m_Manager.GetScriptCitizen(), nullptr);
    // Reset has let go of the citizens without destroying them, so the test deletes the one it
    // still holds.
    delete kept;
}

TEST_F(simCitoyenManagerTest, JoblessFiguresWithoutCitizensAreZero)
{
    // An empty population must give 0, not the result of a division by zero.
    EXPECT_FLOAT_EQ(m_Manager.GetJoblessPercentOfCulture(0), 0.0f);
    EXPECT_FLOAT_EQ(m_Manager.GetJoblessCount(), 0.0f);
    simFakeBuilding& work = m_Town.AddWorkplace({1});
    Citizen(0)->TakeJob(Offer(work, {}));
    Citizen(0);
    Citizen(1);
    Citizen(1);
    // Four citizens and one job leave three without work. The percentages below are shares of the
    // whole population, not of the culture: one jobless of culture 0 in four is 25, two of culture
    // 1 in four are 50. Measured within each culture they would be 50 and 100.
    EXPECT_FLOAT_EQ(m_Manager.GetJoblessCount(), 3.0f);
    EXPECT_FLOAT_EQ(m_Manager.GetJoblessPercentOfCulture(0), 25.0f);
    EXPECT_FLOAT_EQ(m_Manager.GetJoblessPercentOfCulture(1), 50.0f);
}

TEST_F(simCitoyenManagerTest, SatisfactionsAreUpdatedForEveryResident)
{
    simFakeBuilding& house = m_Town.AddHouse(1);
    simCitoyen* a = Citizen(1, &house);
    simCitoyen* homeless = Citizen(1);
    m_Manager.UpdateAllSatisfactions();
    // The satisfaction hook gives culture 1 the value 0.25 * 2 = 0.5. A citizen without a home is
    // not reached by the update and stays at -1.
    EXPECT_FLOAT_EQ(a->GetSatisfaction(), 0.5f);
    EXPECT_FLOAT_EQ(homeless->GetSatisfaction(), -1.0f);
}

// The manager's block written, then read into a fresh manager after the old one is gone.
std::vector<uint8_t> SaveManager(simCitoyenManager& manager, cLinkTable& links)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    links.BeginSave();
    // An EXPECT, because an ASSERT returns without a value and cannot be used in a function that
    // returns one. Serialize runs between BeginSave and EndSave, which bracket the link table's
    // part in a save.
    EXPECT_TRUE(manager.Serialize(stream));
    links.EndSave();
    // The bytes are copied out because the stream and its buffer end with this function.
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

bool LoadManager(simCitoyenManager& manager, const std::vector<uint8_t>& bytes)
{
    qkStreamBin stream;
    // The data pointer of an empty vector may be null, so nothing is copied and the read starts on
    // an empty stream.
    if (!bytes.empty())
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    return manager.Serialize(stream);
}

TEST_F(simCitoyenManagerTest, TheBlockCarriesTheCitizensAndTheImmigrationFlags)
{
    // Not passed to the manager, but its flags are written and read with the block, so it must be
    // alive for both the save and the load.
    simDemography demography;
    demography.m_ImmigrationStarted[3] = true;
    Citizen(0);
    Citizen(3);
    Citizen(5);
    const std::vector<uint8_t> bytes = SaveManager(m_Manager, m_Links);
    // Cleared after the save, so that a true flag afterwards can only come from the loaded block.
    demography.m_ImmigrationStarted[3] = false;
    ASSERT_TRUE(LoadManager(m_Manager, bytes));
    EXPECT_TRUE(demography.m_ImmigrationStarted[3]);
    // The manager still held its three citizens when the load began; a size of 3 and not 6 shows
    // that loading replaces the list.
    ASSERT_EQ(m_Manager.GetCitizenList().size(), 3u);
    EXPECT_EQ(m_Manager.GetCitizenList()[2]->GetCulture(), 5);
    // The per-culture counts and the homeless lists are looked at only after this step, which
    // follows the loading of the citizens.
    m_Manager.PostLink();
    EXPECT_EQ(m_Manager.GetCitizenCount(3), 1u);
    EXPECT_EQ(m_Manager.GetHomeless(0).size(), 1u) << "a citizen without home is made homeless";
}

TEST_F(simCitoyenManagerTest, ACutOrNewerBlockFailsTheLoadAndLeavesNoCitizen)
{
    fwkReportCatch reports;
    for (int32_t i = 0; i < 4; ++i)
        Citizen(i)->SetGuid(uint32_t(100 + i));
    const std::vector<uint8_t> bytes = SaveManager(m_Manager, m_Links);
    std::vector<uint8_t> newer = bytes;
    // The block opens with its version, low byte first, so writing 2 here makes it newer than the
    // code accepts.
    newer[0] = 2;
    std::vector<uint8_t> huge = bytes;
    // The citizen count after the header (6) and the immigration block (6 + 6 + 2): a count no stream holds.
    const uint32_t count = 0x10000000u;
    // Byte 6 + 14 = 20 is where the count starts. It is copied in as bytes because that place in a
    // byte vector need not be aligned for a 32-bit write.
    std::memcpy(&huge[6 + 14], &count, 4);
    const struct
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
        const char* m_Report;
    } cases[] = {{"cut", std::vector<uint8_t>(bytes.begin(), bytes.end() - 40), "damaged save"},
                 {"newer", newer, "newer version"},
                 {"count", huge, "damaged save"}};
    // The first case begins with the four saved citizens still in the manager, the later ones with
    // none; each must end with an empty list and an empty register.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Two cases expect the same text, so an earlier report must not count for a later one.
        reports.Clear();
        EXPECT_FALSE(LoadManager(m_Manager, c.m_Bytes));
        EXPECT_TRUE(m_Manager.GetCitizenList().empty());
        EXPECT_TRUE(m_Town.m_Registered.empty()) << "no destroyed citizen stays in the identifier register";
        EXPECT_TRUE(reports.CountContaining(c.m_Report) > 0);
    }
}

TEST_F(simCitoyenManagerTest, TheFirstCheckAfterALoadRepairsAWrongJobLinkAndLaterOnesOnlyReport)
{
    fwkReportCatch reports;
    // A static switch shared by all the tests of the program, so it is set back at the end. The
    // test uses EXPECT only, which goes on after a failure, so the last line is reached.
    simCitoyenManager::s_CheckJobLinks = true;
    simFakeBuilding& house = m_Town.AddHouse(0);
    simFakeBuilding& work = m_Town.AddWorkplace({3});
    simCitoyen* a = Citizen(0, &house);
    a->TakeJob(Offer(work, {}));
    // Puts the manager in the state right after a load; the next CheckConsistency repairs and also
    // ends that state.
    m_Manager.PostLink();
    EXPECT_TRUE(m_Manager.IsPostLinked());
    // Breaks the link on one side: the workplace forgets the worker while the citizen still has
    // the job.
    work.m_Job->RemoveWorker(a);
    m_Manager.CheckConsistency();
    EXPECT_FALSE(a->HasJob()) << "right after the load the wrong link is repaired";
    EXPECT_FALSE(m_Manager.IsPostLinked());

    simCitoyen* b = Citizen(0, &house);
    b->TakeJob(Offer(work, {}));
    // The same break as before, now without a preceding PostLink, so the state of the manager is
    // the only difference between the two halves.
    work.m_Job->RemoveWorker(b);
    m_Manager.CheckConsistency();
    EXPECT_TRUE(b->HasJob()) << "later mismatches are only reported";
    simCitoyenManager::s_CheckJobLinks = false;
}

TEST_F(simCitoyenManagerTest, ACitizenInAHouseOfAnotherCultureIsMadeHomeless)
{
    fwkReportCatch reports;
    // Static like the job link switch, and set back at the end for the same reason.
    simCitoyenManager::s_CheckCultures = true;
    simFakeBuilding& house = m_Town.AddHouse(2);
    simCitoyen* a = Citizen(0, &house);
    // The citizen moved in while the house still accepted it; refusing afterwards gives the check
    // its mismatch.
    house.m_Accepts = false;
    m_Manager.CheckConsistency();
    EXPECT_EQ(a->GetHome(), nullptr);
    // The check must undo both sides, the citizen's home and the house's list, and put the citizen
    // among the homeless of its own culture.
    EXPECT_TRUE(house.m_Residents.empty());
    EXPECT_EQ(m_Manager.GetHomeless(0).size(), 1u);
    EXPECT_EQ(reports.CountContaining("citizen of invalid culture"), 1u);
    simCitoyenManager::s_CheckCultures = false;
}

TEST_F(simCitoyenManagerTest, TheCheckStateHoldsTheCountAndEveryCitizen)
{
    simFakeBuilding& house = m_Town.AddHouse(2);
    Citizen(2, &house);
    Citizen(4);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    m_Manager.WriteCheckState(stream);
    // A count of 4 bytes and then 52 for each citizen: 4 + 2 * 52 = 108, whether the citizen has a
    // home or not.
    ASSERT_EQ(stream.GetLength(), 4u + 2u * 52u);
    // The count comes first, then the first citizen's record: a 2, equal to its culture, and the
    // identifier of its home, 0x101 here. The fourth word is read but not compared.
    uint32_t words[4];
    std::memcpy(words, stream.GetBuffer(), 16);
    EXPECT_EQ(words[0], 2u);
    EXPECT_EQ(words[1], 2u);
    EXPECT_EQ(words[2], house.m_Id);
}

TEST_F(simCitoyenManagerTest, TheHomeAnswersForItsAttractionAndItsBestPlace)
{
    simFakeBuilding& house = m_Town.AddHouse(3);
    house.m_Attraction[3] = 0.75f;
    simCitoyen* homeless = Citizen(3);
    simCitoyen* housed = Citizen(3, &house);
    // No house, so the answer is 0. The housed citizen gets the house's value for its own culture,
    // the only entry set above.
    EXPECT_FLOAT_EQ(homeless->GetHomeAttractiveness(), 0.0f);
    EXPECT_FLOAT_EQ(housed->GetHomeAttractiveness(), 0.75f);
    // Neither start value is an expected result, so a value that was not written would be noticed.
    uint32_t id = 7;
    float score = 5.0f;
    EXPECT_FALSE(homeless->FindPlaceFromHome(id, score, false));
    // Finds a place for kind 4 only, and hands back the kind as the score to show which kind was
    // asked for. It writes both outputs even when it refuses, so the caller cannot rely on them
    // being untouched.
    m_Hooks.m_FindPlaceFromHome = [](entBase*, int32_t kind, int32_t, uint32_t& identifier, float& value) {
        identifier = 0x55;
        value = float(kind);
        return kind == 4;
    };
    EXPECT_FALSE(housed->FindPlaceFromHome(id, score, false));
    EXPECT_FLOAT_EQ(score, 0.0f) << "no place found: the score is 0";
    EXPECT_TRUE(housed->FindPlaceFromHome(id, score, true));
    EXPECT_EQ(id, 0x55u);
    // A score of 4 shows that the last argument, when true, makes the search ask for kind 4.
    EXPECT_FLOAT_EQ(score, 4.0f);
}

// The dump writes to the current folder under fixed names, so these tests run in a temporary one,
// where the free numbers start at 0 and nothing is left among other files.
class simCitoyenDumpTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        ASSERT_TRUE(m_Folder.Make("simDump"));
        // The current folder belongs to the whole process, so the old one is remembered before the
        // change and later tests get it back.
        m_Old = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
    }
    void TearDown() override
    {
        // Leaves the temporary folder before m_Folder is destroyed with the other members.
        std::filesystem::current_path(m_Old);
        simCitizenTest::TearDown();
    }
    vhTempFolder m_Folder;
    std::filesystem::path m_Old;
};

TEST_F(simCitoyenDumpTest, TwoDumpsWriteTheFirstTwoFreeNumbers)
{
    simFakeBuilding& house = m_Town.AddHouse(0);
    simFakeBuilding& work = m_Town.AddWorkplace({2});
    simCitoyen* c = Citizen(0, &house);
    c->SetGuid(0xAB);
    c->TakeJob(Offer(work, {}));
    simCitoyen* d = Citizen(1);
    d->SetGuid(0xCD);
    // Puts d in the homeless list, which the last section of the dump is expected to show.
    m_Manager.MakeHomeless(d);
    ASSERT_TRUE(m_Manager.DumpCitoyen());
    // Finds number 0 taken by the first dump and must go on to 1 without overwriting it.
    ASSERT_TRUE(m_Manager.DumpCitoyen());
    EXPECT_TRUE(std::filesystem::exists("DumpCitoyen0.txt"));
    EXPECT_TRUE(std::filesystem::exists("DumpCitoyen1.txt"));
    std::ifstream file("DumpCitoyen0.txt");
    std::stringstream text;
    text << file.rdbuf();
    const std::string dump = text.str();
    // The whole dump is printed on a failure, since a missing substring alone says little about
    // what was written.
    EXPECT_NE(dump.find("* ENTREPRISES\n\nEnt 0x"), std::string::npos) << dump;
    EXPECT_NE(dump.find("0xab\t"), std::string::npos) << dump;
    // The homeless are grouped under the name of their culture, here that of culture 1, and
    // identifiers are in lower-case hexadecimal: 0xCD appears as 0xcd.
    EXPECT_NE(dump.find("* SANS DOMICILE\n\neCulture_PREPPY\n0xcd"), std::string::npos) << dump;
}

TEST_F(simCitoyenManagerTest, TheStepStateCarriesTheCountdownWithItsLengthChecked)
{
    // The countdown only moves while a segment is queued, so without this change the call below
    // would leave it at 2 and the saved value could not be told from the one after a reset.
    m_Manager.OnRoadSegmentChanged(m_Town.Segment(1));
    m_Manager.ProcessChangedSegments();
    ASSERT_EQ(m_Manager.GetRoadCountdown(), 1);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    m_Manager.SaveStepState(stream);
    // Two 32-bit words, the version and the countdown, here 1 and 1.
    ASSERT_EQ(stream.GetLength(), 8u);
    const std::vector<uint8_t> bytes(stream.GetBuffer(), stream.GetBuffer() + 8);

    m_Manager.Reset();
    EXPECT_EQ(m_Manager.GetRoadCountdown(), 2);
    // Four ways to be refused: a stated length other than 8, a stated 8 with only 6 bytes there, a
    // countdown out of range, and an unknown version. The last two are whole blocks, with 9 in the
    // second word and 2 in the first.
    const struct
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
        uint32_t m_Length;
        bool m_Read;
    } cases[] = {{"good", bytes, 8, true},
                 {"short length", bytes, 4, false},
                 {"cut", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), 8, false},
                 {"countdown 9", {1, 0, 0, 0, 9, 0, 0, 0}, 8, false},
                 {"version 2", {2, 0, 0, 0, 1, 0, 0, 0}, 8, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Back to 2 before each case, so that a countdown of 1 can only come from this read and a
        // refused block is seen to change nothing.
        m_Manager.Reset();
        qkStreamBin in;
        in.CreateCopy(c.m_Bytes.data(), uint32_t(c.m_Bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        EXPECT_EQ(m_Manager.LoadStepState(in, c.m_Length), c.m_Read);
        EXPECT_EQ(m_Manager.GetRoadCountdown(), c.m_Read ? 1 : 2);
    }
}

} // namespace
