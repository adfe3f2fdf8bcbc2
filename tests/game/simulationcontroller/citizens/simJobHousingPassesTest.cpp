// Tests of the job and housing passes: the jobless who leave, one hire a workplace a pass, the homeless who leave,
// the sampled house lists, the move into a full house and the step state of the lists' phase.
#include "simPassTestSupport.h"

#include "qkStreamBin.h"

#include <algorithm>
#include <set>

namespace {

class simJobHousingPassesTest : public simPassTest
{
protected:
    simFakeBuilding& House(int32_t culture, int32_t capacity)
    {
        simFakeBuilding& b = m_Town.AddHouse(culture);
        b.m_Capacity[6] = capacity;
        return b;
    }
    // A new city with its own citizen manager; the buildings of the town stay.
    void NewCity()
    {
        m_City.reset();
        m_City = std::make_unique<simCity>();
        for (int32_t c = 0; c < 6; ++c)
            m_City->m_CultureCap[c] = 100000;
        m_World.m_Reports.clear();
    }
    int32_t Leaving(int32_t culture)
    {
        int32_t n = 0;
        for (const simCitoyen* c : Manager().GetCitizenList())
            n += c->IsLeaving() && c->GetCulture() == culture ? 1 : 0;
        return n;
    }
    int32_t Reports(const char* name)
    {
        return int32_t(std::count(m_World.m_Reports.begin(), m_World.m_Reports.end(), std::string(name)));
    }
};

// Jobless Suits in a town without workplaces, among a culture of that size: who leaves and which report goes.
TEST_F(simJobHousingPassesTest, TheJoblessLeaveAboveTheThresholdOneAPass)
{
    const struct
    {
        int32_t m_Jobless;
        int32_t m_Citizens;
        int32_t m_Leaving;
        int32_t m_Warnings;
    } cases[] = {
        {5, 20, 0, 0}, // five jobless have rate 0, whatever the culture's size
        {6, 20, 1, 0}, // 30 % is above the default 20 %: one leaves
        {6, 30, 0, 0}, // exactly at the threshold: nobody, and no report
        {6, 60, 0, 0}, // exactly half the threshold: no warning
        {6, 40, 0, 1}, // 15 % lies between half the threshold and the threshold: one warning a pass
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Jobless) + " of " + std::to_string(c.m_Citizens));
        NewCity();
        simFakeBuilding& house = House(0, 100);
        simFakeBuilding& work = m_Town.AddWorkplace({100});
        for (int32_t i = 0; i < c.m_Citizens - c.m_Jobless; ++i)
            Resident(0, &house)->TakeJob(Offer(work, m_Town.Path({2})));
        for (int32_t i = 0; i < c.m_Jobless; ++i)
            Resident(0, &house);
        Manager().ResetHires();
        Manager().AllJoblessFindAJob();
        EXPECT_EQ(Leaving(0), c.m_Leaving);
        EXPECT_EQ(Reports("MR_JOBLESS_DISEASE_@CR"), c.m_Leaving);
        EXPECT_EQ(Reports("MR_JOBLESS_@CR"), c.m_Warnings);
        EXPECT_EQ(Reports("MR_BUILD_HOMES"), 0);
    }
}

TEST_F(simJobHousingPassesTest, TwoJoblessForOneWorkplaceTheFirstIsHiredAndTheHiresReturnToZero)
{
    simFakeBuilding& house = House(2, 4);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 5});
    simCitoyen* first = Resident(2, &house);
    simCitoyen* second = Resident(2, &house);
    Reach(house, 3, 2, &work, 40.0f);
    Manager().AllJoblessFindAJob();
    EXPECT_EQ(first->GetJob(), work.Entity());
    EXPECT_FALSE(second->HasJob()) << "a workplace hires once a pass";
    EXPECT_EQ(work.m_Job->m_HireCount, 0);
    ASSERT_EQ(m_World.m_Events.size(), 1u);
    EXPECT_EQ(m_World.m_Events[0].m_Kind, 2) << "a job change recorded at the home";
    EXPECT_NE(std::find(m_Town.m_Traces.begin(), m_Town.m_Traces.end(), "+1 eCulture_ALLAM (jobless find) 0x0"),
              m_Town.m_Traces.end());
    Manager().AllJoblessFindAJob();
    EXPECT_EQ(second->GetJob(), work.Entity()) << "the next pass hires the second";
    Manager().AllJoblessFindAJob();
    EXPECT_EQ(Reports("MR_BUILD_HOMES"), 1) << "nobody was jobless in the third pass";
}

TEST_F(simJobHousingPassesTest, APlaceScoredBelowOneTenthOrWithoutAPathIsNoPlace)
{
    simFakeBuilding& house = House(2, 4);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 5});
    simCitoyen* z = Resident(2, &house);
    simPlaceCandidate offer;
    Reach(house, 3, 2, &work, 0.05f);
    EXPECT_FALSE(Manager().FindJobFromHome(z, offer));
    Reach(house, 3, 2, &work, 0.1f);
    EXPECT_TRUE(Manager().FindJobFromHome(z, offer));
    EXPECT_EQ(offer.m_Building, work.Entity());
    EXPECT_FLOAT_EQ(offer.m_Score, 0.1f);
    work.m_RoadAccess = false;
    EXPECT_FALSE(Manager().FindJobFromHome(z, offer));
}

TEST_F(simJobHousingPassesTest, HomelessWithoutARoomLeaveAndTheHousedFindAJob)
{
    simFakeBuilding& house = House(1, 4);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 5});
    Reach(house, 3, 1, &work, 30.0f);
    simCitoyen* housed = Resident(1);
    Manager().MakeHomeless(housed);
    simCitoyen* lost = Resident(4);
    Manager().MakeHomeless(lost);
    // Only Preppy has room.
    m_Hooks.m_HouseHasRoomFor = [](const entBase* e, int32_t c) {
        return simFakeTown::Of(e)->m_ClassId == 11 && c == 1;
    };
    Manager().AllHomelessFindAHome();
    EXPECT_EQ(housed->GetHome(), house.Entity());
    EXPECT_EQ(housed->GetJob(), work.Entity());
    EXPECT_TRUE(lost->IsLeaving());
    for (int32_t c = 0; c < 6; ++c)
        EXPECT_TRUE(Manager().GetHomeless(c).empty());
    ASSERT_EQ(m_World.m_Events.size(), 2u);
    EXPECT_EQ(m_World.m_Events[0].m_Kind, 1);
    EXPECT_EQ(m_World.m_Events[1].m_Kind, 2);
}

TEST_F(simJobHousingPassesTest, AHouseTakesOneNewcomerAPassAndAnEvictedResidentStaysForTheNextPass)
{
    simFakeBuilding& house = House(1, 1);
    simCitoyen* resident = Resident(1, &house);
    simCitoyen* a = Resident(1);
    simCitoyen* b = Resident(1);
    Manager().MakeHomeless(a);
    Manager().MakeHomeless(b);
    Manager().AllHomelessFindAHome();
    EXPECT_EQ(a->GetHome(), house.Entity());
    EXPECT_EQ(resident->GetHome(), nullptr);
    EXPECT_FALSE(resident->IsLeaving()) << "evicted in the pass, it is served by the next one";
    EXPECT_EQ(Manager().GetHomeless(1).size(), 1u);
    EXPECT_TRUE(b->IsLeaving()) << "no second newcomer in one house in one pass";
}

TEST_F(simJobHousingPassesTest, StrideSevenOverFourteenHousesTakesTwoACallAndEveryHouseOnceInSeven)
{
    for (int32_t i = 0; i < 14; ++i)
        House(0, 4);
    std::multiset<const entBase*> taken;
    for (int32_t call = 0; call < 7; ++call)
    {
        simHouseLists lists;
        Manager().BuildHouseLists(lists, 7);
        EXPECT_EQ(lists.m_Lists[0].size(), 2u) << "call " << call;
        taken.insert(lists.m_Lists[0].begin(), lists.m_Lists[0].end());
    }
    EXPECT_EQ(taken.size(), 14u);
    for (entBase* house : m_Town.m_Houses)
        EXPECT_EQ(taken.count(house), 1u);
    // The phase travels in the step state and a reset starts it again.
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    Manager().SavePhaseState(out);
    Manager().Reset();
    EXPECT_EQ(Manager().GetHousePhase(), 0u);
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(out.GetBuffer(), out.GetLength()));
    in.SetMode(qkSTREAM_MODE_READ);
    EXPECT_TRUE(Manager().LoadPhaseState(in, 8));
    EXPECT_EQ(Manager().GetHousePhase(), 0u) << "seven calls of stride 7 come back to phase 0";
}

// The leavers of the saved step travel in the step state: a load marks them again and they do not count; a
// record that does not match the citizens read is refused and marks nobody.
TEST_F(simJobHousingPassesTest, TheLeavingRecordMarksTheSavedLeaversAgainAndRefusesAMismatch)
{
    simCitoyen* stays = Resident(0);
    simCitoyen* goes = Resident(0);
    simCitoyen* alsoGoes = Resident(2);
    Manager().MarkLeaving(goes);
    Manager().MarkLeaving(alsoGoes);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    Manager().SaveLeavingState(out);
    ASSERT_EQ(out.GetLength(), 20u);
    const std::string saved(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
    auto load = [this](const std::string& bytes) {
        qkStreamBin in;
        EXPECT_TRUE(in.CreateCopy(bytes.data(), uint32_t(bytes.size())));
        in.SetMode(qkSTREAM_MODE_READ);
        return Manager().LoadLeavingState(in, uint32_t(bytes.size()));
    };

    // As a load finds them: nobody leaving yet.
    Manager().DeleteLeavingCitizens();
    simCitoyen* again = Manager().CreateCitizen(0);
    Manager().AddCitizen(again);
    simCitoyen* againToo = Manager().CreateCitizen(2);
    Manager().AddCitizen(againToo);
    ASSERT_EQ(Manager().GetCitizenList().size(), 3u);
    const uint32_t suits = Manager().GetCitizenCount(0);
    std::string swapped = saved;
    std::swap(swapped[12], swapped[16]);
    std::string shorter = saved.substr(0, 16);
    std::string moreCitizens = saved;
    moreCitizens[4] = 4;
    for (const std::string& bad : {swapped, shorter, moreCitizens})
        EXPECT_FALSE(load(bad));
    EXPECT_FALSE(again->IsLeaving());
    EXPECT_FALSE(againToo->IsLeaving());
    ASSERT_TRUE(load(saved));
    EXPECT_FALSE(stays->IsLeaving());
    EXPECT_TRUE(again->IsLeaving());
    EXPECT_TRUE(againToo->IsLeaving());
    EXPECT_EQ(Manager().GetCitizenCount(0), suits - 1);
}

TEST_F(simJobHousingPassesTest, HouseListsAreSortedByAttractionAndEqualOnesKeepTheirOrder)
{
    simFakeBuilding& low = House(0, 4);
    simFakeBuilding& first = House(0, 4);
    simFakeBuilding& second = House(0, 4);
    low.m_Attraction[0] = 10.0f;
    first.m_Attraction[0] = second.m_Attraction[0] = 30.0f;
    simHouseLists lists;
    Manager().BuildHouseLists(lists, 1);
    ASSERT_EQ(lists.m_Lists[0].size(), 3u);
    EXPECT_EQ(lists.m_Lists[0][0], first.Entity());
    EXPECT_EQ(lists.m_Lists[0][1], second.Entity());
    EXPECT_EQ(lists.m_Lists[0][2], low.Entity());
    simCitoyenManager::RemoveHouseFromLists(lists, first.Entity());
    for (const auto& list : lists.m_Lists)
        EXPECT_EQ(std::count(list.begin(), list.end(), first.Entity()), 0);
}

TEST_F(simJobHousingPassesTest, MovingIntoAFullSingleResidentHouseEvictsItsResidentEvenAHappierOne)
{
    simFakeBuilding& single = House(3, 1);
    simFakeBuilding& old = House(3, 4);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 0, 3});
    simCitoyen* happy = Resident(3, &single, 90.0f);
    happy->TakeJob(Offer(work, m_Town.Path({4})));
    simCitoyen* newcomer = Resident(3, &old, 10.0f);
    ASSERT_TRUE(Manager().MoveIntoHouse(newcomer, single.Entity()));
    EXPECT_EQ(newcomer->GetHome(), single.Entity());
    EXPECT_TRUE(old.m_Residents.empty());
    EXPECT_EQ(happy->GetHome(), nullptr);
    EXPECT_FALSE(happy->HasJob()) << "an evicted resident leaves its job";
    EXPECT_EQ(Manager().GetHomeless(3).size(), 1u);
    EXPECT_EQ(Reports("MR_FIRST_HOME_@_P"), 1) << "the house is full at level 0";
}

TEST_F(simJobHousingPassesTest, AFullHouseOfAnUnfriendlyCultureEvictsNobodyAndRefusesTheNewcomer)
{
    simFakeBuilding& full = House(0, 2);
    simCitoyen* first = Resident(0, &full);
    Resident(0, &full);
    simCitoyen* z = Resident(0);
    // A resident that could be evicted, were the cultures friends.
    static simCitoyen* s_First = nullptr;
    s_First = first;
    m_Hooks.m_FindResidentToEvict = [](entBase*, simCitoyen*, float) -> simCitoyen* { return s_First; };
    // Without culture records nobody is friendly: no eviction, so no place for the newcomer; nothing changes.
    EXPECT_FALSE(Manager().MoveIntoHouse(z, full.Entity()));
    EXPECT_EQ(full.m_Residents.size(), 2u);
    EXPECT_EQ(first->GetHome(), full.Entity());
    EXPECT_EQ(z->GetHome(), nullptr);
}

} // namespace

namespace {

// One citizen given a workplace by a move command: hired from its home when the workplace has a free job of its
// culture and a road to it; refused without a home, a free job or a road; an old job is left first.
TEST_F(simJobHousingPassesTest, OneCitizenIsGivenANamedWorkplaceWhenItHasAJobAndARoadForIt)
{
    simFakeBuilding& house = House(2, 4);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 1});
    simFakeBuilding& other = m_Town.AddWorkplace({0, 0, 5});
    simFakeBuilding& suits = m_Town.AddWorkplace({5});
    simCitoyen* z = Resident(2, &house);
    simCitoyen* homeless = Resident(2);
    EXPECT_FALSE(Manager().GiveWorkplace(homeless, work.Entity())) << "no home, no road from it";
    EXPECT_FALSE(Manager().GiveWorkplace(z, suits.Entity())) << "no job of its culture";
    EXPECT_FALSE(Manager().GiveWorkplace(z, nullptr));
    ASSERT_TRUE(Manager().GiveWorkplace(z, other.Entity()));
    EXPECT_EQ(z->GetJob(), other.Entity());
    ASSERT_TRUE(Manager().GiveWorkplace(z, work.Entity()));
    EXPECT_EQ(z->GetJob(), work.Entity());
    EXPECT_FALSE(other.m_Job->HasWorker(z)) << "the old job was left";
    EXPECT_TRUE(Manager().GiveWorkplace(z, work.Entity())) << "already working there";
    simCitoyen* second = Resident(2, &house);
    EXPECT_FALSE(Manager().GiveWorkplace(second, work.Entity())) << "its one job is taken";
    other.m_RoadAccess = false;
    EXPECT_FALSE(Manager().GiveWorkplace(second, other.Entity())) << "no road to it";
    EXPECT_FALSE(second->HasJob());
}

// One homeless citizen's handling: the most attractive house with room that takes it, then a job from there; a
// citizen with a home, or a town without room, moves nobody, and the homeless stays listed.
TEST_F(simJobHousingPassesTest, OneHomelessCitizenMovesIntoAHouseWithRoomAndFindsAJobFromThere)
{
    simFakeBuilding& full = House(1, 4);
    full.m_Room = false;
    simFakeBuilding& house = House(1, 4);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 5});
    Reach(house, 3, 1, &work, 30.0f);
    simCitoyen* housed = Resident(1, &full);
    EXPECT_FALSE(Manager().HouseHomeless(housed)) << "it has a home";
    simCitoyen* z = Resident(1);
    house.m_Room = false;
    EXPECT_FALSE(Manager().HouseHomeless(z));
    EXPECT_EQ(Manager().GetHomeless(1).size(), 1u) << "it stays on the homeless list";
    house.m_Room = true;
    ASSERT_TRUE(Manager().HouseHomeless(z));
    EXPECT_EQ(z->GetHome(), house.Entity());
    EXPECT_EQ(z->GetJob(), work.Entity());
    EXPECT_TRUE(Manager().GetHomeless(1).empty());
}

} // namespace
