// Tests of the entities' answers to the city rules: the entities of a prototype, counted once and kept until the
// manager's lists change, and the electricity figures of a building.
#include "entRuleLink.h"
#include "entTestSupport.h"
#include "simRuleHooks.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

namespace {

class entRuleLinkTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        simRuleHooks& hooks = simGetRuleHooks();
        hooks.m_CountPrototypeEntities = nullptr;
        hooks.m_GetElectricityFigures = nullptr;
        entRuleLink::Fill();
    }
    void TearDown() override
    {
        entRuleLink::Empty();
        entWorldTest::TearDown();
    }
    static int32_t Count(const char* name) { return simGetRuleHooks().m_CountPrototypeEntities(qkString(name)); }

    // The table is made first and the hooks kept next, so that what a test fills goes back when it ends.
    simRuleHooks& m_Rules = simGetRuleHooks();
    vhKeptHooks m_Kept;
};

TEST_F(entRuleLinkTest, TheCountOfAPrototypeFollowsEveryAdditionAndRemoval)
{
    EXPECT_EQ(Count("school"), 0);
    EXPECT_EQ(Count("castle"), -1) << "no such prototype";
    for (int32_t i = 0; i < 3; ++i)
        Make(entCLASS_BUILDING, "school");
    entBase* villa = Make(entCLASS_STANDING, "villa");
    EXPECT_EQ(Count("school"), 3);
    EXPECT_EQ(Count("villa"), 1);
    entBase* fourth = Make(entCLASS_BUILDING, "school");
    EXPECT_EQ(Count("school"), 4) << "an addition is seen at once";
    m_Manager.RemoveEntity(fourth, true);
    EXPECT_EQ(Count("school"), 3) << "and so is a removal";
    m_Manager.QueueDestruction(villa);
    EXPECT_EQ(Count("villa"), 0) << "an entity on its way out no longer counts";
    qkDELETE(fourth);
}

TEST_F(entRuleLinkTest, ABuildingGivesItsPrototypesMonthlyFigures)
{
    Prototype("school")->m_MonthFigures[4] = 500.0f;
    Prototype("school")->m_MonthFigures[1] = 2.0f;
    entBase* school = Make(entCLASS_BUILDING, "school");
    simElectricityFigures figures;
    ASSERT_TRUE(simGetRuleHooks().m_GetElectricityFigures(school, figures));
    EXPECT_FLOAT_EQ(figures.m_ProduceBase, 500.0f);
    EXPECT_FLOAT_EQ(figures.m_UsedByPerson, 2.0f);
    EXPECT_EQ(figures.m_Residents, 0);
    EXPECT_FALSE(simGetRuleHooks().m_GetElectricityFigures(nullptr, figures));
}

} // namespace
