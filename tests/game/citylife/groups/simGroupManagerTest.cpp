// Tests of the revaluation groups: the least-loaded group, the loads, the cyclic hand-over and the step-state
// record of the groups.
#include "simGroupManager.h"
#include "qkStreamBin.h"
#include "simCitizenTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both building passes append to this one list, and they keep the address of the member list they
// were given, not its contents, so a test can tell which group was handed over. It stands at
// namespace scope because the passes are lambdas without captures.
std::vector<const qkVector<entBase*>*> s_Handed;
std::vector<size_t> s_HandedCitizens;

class simGroupManagerTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        // These recordings outlive a single test, so they are emptied before the new passes can
        // add to them.
        s_Handed.clear();
        s_HandedCitizens.clear();
        m_Groups.CreateGroups(simGroupManager::GROUP_COUNT);
        m_Groups.SetPasses([](const qkVector<entBase*>& b) { s_Handed.push_back(&b); },
                           [](const qkVector<entBase*>& b) { s_Handed.push_back(&b); },
                           [](const qkVector<simCitoyen*>& c) { s_HandedCitizens.push_back(c.size()); });
    }
    // The weight of a house comes from entry 6 of its capacities: House(12) is weighed as 12, and
    // House(0) joins a group without raising its load.
    simFakeBuilding& House(int32_t capacity)
    {
        simFakeBuilding& house = m_Town.AddHouse(-1);
        house.m_Capacity[6] = capacity;
        return house;
    }
    simGroupManager m_Groups;
};

TEST_F(simGroupManagerTest, NewMembersJoinTheFirstOfTheLeastLoadedGroups)
{
    simFakeBuilding& a = House(4);
    simFakeBuilding& empty = House(0);
    simFakeBuilding& b = House(2);
    m_Groups.AddBuilding(a.Entity());
    EXPECT_EQ(m_Groups.GetBuildingGroup(a.Entity()), 0) << "all at 0: the first group";
    m_Groups.AddBuilding(empty.Entity());
    EXPECT_EQ(m_Groups.GetBuildingGroup(empty.Entity()), 1);
    EXPECT_EQ(m_Groups.GetGroup(simGroupManager::FAMILY_HOUSE, 1)->load, 0u) << "a house of capacity 0";
    // The loads are now 4, 0, 0 and so on, because the empty house added nothing to group 1. The
    // tie among the zeros goes to the lowest index, so group 1 takes a second house and reaches 2.
    m_Groups.AddBuilding(b.Entity());
    EXPECT_EQ(m_Groups.GetBuildingGroup(b.Entity()), 1) << "group 1 is still at 0";
    // The job counts add up to the weight, 3 + 2 = 5. Workplaces have loads of their own, so this
    // one starts at group 0 although houses were already shared out.
    simFakeBuilding& work = m_Town.AddWorkplace({3, 2, 0, 0, 0, 0});
    m_Groups.AddBuilding(work.Entity());
    EXPECT_EQ(m_Groups.GetGroup(simGroupManager::FAMILY_WORK, 0)->load, 5u);
    simFakeBuilding& activity = m_Town.AddActivity(5);
    m_Groups.AddBuilding(activity.Entity());
    EXPECT_EQ(m_Groups.GetBuildingGroup(activity.Entity()), -1) << "neither housing nor workplace";
    m_Groups.RemoveBuilding(a.Entity());
    EXPECT_EQ(m_Groups.GetGroup(simGroupManager::FAMILY_HOUSE, 0)->load, 0u);
    EXPECT_EQ(m_Groups.GetBuildingGroup(a.Entity()), -1);
    // The second removal of the same house must not subtract its weight again: the load is
    // unsigned and already 0, so it would wrap to a huge value.
    m_Groups.RemoveBuilding(a.Entity());
    m_Groups.RemoveBuilding(activity.Entity());
    EXPECT_EQ(m_Groups.GetGroup(simGroupManager::FAMILY_HOUSE, 1)->load, 2u) << "removing a non-member changes nothing";
}

TEST_F(simGroupManagerTest, EachReviseHandsEveryGroupOnceInOrder)
{
    // Each citizen weighs 1, so joining the least-loaded group deals them out in turn: 0 to 23
    // fill the 24 groups once, and 24 to 29 go to groups 0 to 5.
    for (int i = 0; i < 30; ++i)
        Citizen(i % 6);
    for (simCitoyen* citizen : m_Manager.GetCitizenList())
        m_Groups.AddCitizen(citizen);
    EXPECT_EQ(m_Groups.GetCitizenGroup(m_Manager.GetCitizenList()[25]), 1) << "the second round starts again at 0";
    for (uint32_t i = 0; i < simGroupManager::GROUP_COUNT; ++i)
    {
        // The cursor names the group the next call will hand over. It moves on by one per call and
        // returns to 0 after the last group.
        EXPECT_EQ(m_Groups.GetCursor(simGroupManager::FAMILY_CITIZEN), i);
        m_Groups.ReviseNextCitizenGroup();
        m_Groups.ReviseNextHouseGroup();
    }
    EXPECT_EQ(m_Groups.GetCursor(simGroupManager::FAMILY_CITIZEN), 0u);
    ASSERT_EQ(s_HandedCitizens.size(), simGroupManager::GROUP_COUNT);
    // 30 citizens over 24 groups leave 6 over, so the first six groups hold two and the others
    // one.
    for (uint32_t i = 0; i < simGroupManager::GROUP_COUNT; ++i)
        EXPECT_EQ(s_HandedCitizens[i], i < 6 ? 2u : 1u) << i;
    ASSERT_EQ(s_Handed.size(), simGroupManager::GROUP_COUNT);
    // No house was added, yet each empty group is still handed over in its turn. Comparing
    // addresses shows that the pass receives the group's own list and not a copy.
    for (uint32_t i = 0; i < simGroupManager::GROUP_COUNT; ++i)
        EXPECT_EQ(s_Handed[i], &m_Groups.GetGroup(simGroupManager::FAMILY_HOUSE, i)->buildings);
    // Citizen 0 shares group 0 with citizen 24, hence a load of 1 after it leaves.
    simCitoyen* first = m_Manager.GetCitizenList()[0];
    m_Groups.RemoveCitizen(first);
    EXPECT_EQ(first->m_Group, nullptr);
    EXPECT_EQ(m_Groups.GetGroup(simGroupManager::FAMILY_CITIZEN, 0)->load, 1u);
}

// Neither CreateGroups nor SetPasses has run here, so the calls must cope with having no group to
// choose and no pass to call.
TEST(simGroupManagerEmpty, ReviseBeforeTheGroupsDoesNothing)
{
    simGroupManager groups;
    groups.ReviseNextHouseGroup();
    groups.ReviseNextWorkGroup();
    groups.ReviseNextCitizenGroup();
    EXPECT_EQ(groups.GetCursor(simGroupManager::FAMILY_HOUSE), 0u);
    simCitoyen citizen(1);
    groups.AddCitizen(&citizen);
    EXPECT_EQ(citizen.m_Group, nullptr);
}

TEST_F(simGroupManagerTest, TheGroupsOfTheCitizensSurviveASave)
{
    for (int i = 0; i < 5; ++i)
        Citizen(1);
    // The fifth citizen is left out and the second is taken out again, so the groups to be saved
    // are 0, -1, 2, 3, -1. The record has to carry the ungrouped ones too.
    for (size_t i = 0; i < 4; ++i)
        m_Groups.AddCitizen(m_Manager.GetCitizenList()[i]);
    m_Groups.RemoveCitizen(m_Manager.GetCitizenList()[1]);
    m_Groups.ReviseNextCitizenGroup();
    m_Groups.ReviseNextWorkGroup();
    m_Groups.ReviseNextWorkGroup();
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    m_Groups.SaveStepState(out);
    std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    // 20 bytes come before the citizens, then 4 bytes follow for each of the five on the manager's
    // list, grouped or not.
    ASSERT_EQ(bytes.size(), 20u + 4u * 5u);
    auto load = [this](std::vector<uint8_t> b) {
        qkStreamBin in;
        in.CreateCopy(b.data(), uint32_t(b.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        return m_Groups.LoadStepState(in, uint32_t(b.size()));
    };
    std::vector<int32_t> before;
    for (simCitoyen* citizen : m_Manager.GetCitizenList())
        before.push_back(m_Groups.GetCitizenGroup(citizen));
    m_Groups.Reset();
    ASSERT_TRUE(load(bytes));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(m_Groups.GetCitizenGroup(m_Manager.GetCitizenList()[i]), before[i]) << i;
    EXPECT_EQ(m_Groups.GetCursor(simGroupManager::FAMILY_CITIZEN), 1u);
    EXPECT_EQ(m_Groups.GetCursor(simGroupManager::FAMILY_WORK), 2u);
    std::vector<uint8_t> bad = bytes;
    // Byte 20 is the low byte of the first citizen's group. Valid groups run from 0 to 23, so 24
    // is the first value to be refused.
    bad[20] = 24;
    EXPECT_FALSE(load(bad)) << "a group outside the 24";
    bad = bytes;
    bad[8] = 30;
    EXPECT_FALSE(load(bad)) << "a cursor outside the 24";
    // Without its last 4 bytes the record covers four citizens while the list holds five.
    EXPECT_FALSE(load(std::vector<uint8_t>(bytes.begin(), bytes.end() - 4)));
    // The first citizen still has its group after three refused records.
    EXPECT_EQ(m_Groups.GetCitizenGroup(m_Manager.GetCitizenList()[0]), before[0]);
    // Without the record the citizens of a loaded city join groups in list order.
    m_Groups.Reset();
    m_Groups.JoinUngroupedCitizens();
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(m_Groups.GetCitizenGroup(m_Manager.GetCitizenList()[i]), int32_t(i));
}

} // namespace

// One group holding a housing and citizens: the load is the capacity plus one per citizen, a member leaves from its
// place with the others in order, and a member the group does not hold changes nothing.
TEST_F(simGroupManagerTest, AGroupSumsItsMembersWeightsAndKeepsTheirOrder)
{
    simFakeBuilding& house = House(12);
    // FAMILY_COUNT is no building's family, so the checks below show that the call filled in the
    // value.
    simGroupManager::Family family = simGroupManager::FAMILY_COUNT;
    uint32_t weight = 0;
    ASSERT_TRUE(simGroupManager::GetBuildingWeight(house.Entity(), family, weight));
    EXPECT_EQ(family, simGroupManager::FAMILY_HOUSE);
    EXPECT_EQ(weight, 12u);
    simFakeBuilding& work = m_Town.AddWorkplace({3, 2, 0, 0, 0, 0});
    ASSERT_TRUE(simGroupManager::GetBuildingWeight(work.Entity(), family, weight));
    EXPECT_EQ(family, simGroupManager::FAMILY_WORK);
    EXPECT_EQ(weight, 5u);
    EXPECT_FALSE(simGroupManager::GetBuildingWeight(m_Town.AddActivity(5).Entity(), family, weight));

    simRevaluationGroup group;
    EXPECT_EQ(group.load, 0u);
    simCitoyen a(1), b(2), c(3);
    group.AddEntity(house.Entity(), 12);
    group.AddCitizen(&a);
    group.AddCitizen(&b);
    EXPECT_EQ(group.load, 14u);
    EXPECT_EQ(a.m_Group, &group);
    EXPECT_TRUE(group.RemoveCitizen(&a));
    EXPECT_EQ(group.load, 13u);
    EXPECT_EQ(a.m_Group, nullptr);
    EXPECT_EQ(b.m_Group, &group) << "the other citizen stays in the group";

    // A failed removal must leave the load alone, even though the caller passes a weight of 5 for
    // the workplace.
    EXPECT_FALSE(group.RemoveCitizen(&c));
    EXPECT_FALSE(group.RemoveEntity(work.Entity(), 5));
    EXPECT_EQ(group.load, 13u) << "removing a member the group does not hold";
    group.AddCitizen(&c);
    group.AddCitizen(&a);
    EXPECT_TRUE(group.RemoveCitizen(&c));
    ASSERT_EQ(group.citizens.size(), 2u);
    EXPECT_EQ(group.citizens[0], &b);
    EXPECT_EQ(group.citizens[1], &a) << "the members behind move down, in order";
    // The group subtracts the weight the caller gives, so it has to be the one used when adding:
    // 12 + 2 citizens becomes 2.
    EXPECT_TRUE(group.RemoveEntity(house.Entity(), 12));
    EXPECT_EQ(group.load, 2u);
    EXPECT_TRUE(group.buildings.empty());

    group.Clear();
    EXPECT_EQ(group.load, 0u);
    EXPECT_TRUE(group.citizens.empty());
    EXPECT_EQ(b.m_Group, &group) << "clearing leaves the members' group fields";
    // Clear does not untie the members, so the test does it before the citizens are destroyed.
    b.m_Group = nullptr;
    a.m_Group = nullptr;
}
