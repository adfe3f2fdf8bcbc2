// Tests of the city's read-only citizen properties: the jobless share of each culture and the totals of player 1's
// residents, its workers and the city's jobless.
#include "simCitizenTestSupport.h"

#include "fwkTestSupport.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "simCity.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simSimulationController.h"
#include "vhTempFolder.h"

#include <filesystem>
#include <string>

namespace {

// A city made in an empty folder (its settings files are missing, their reports caught), with the players, over
// the town of the citizen fixture.
class simCityAccessorsTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("simAccessors"));
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path());
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        simSimulationController::ClearFreeTechnology();
        m_Reports = std::make_unique<fwkReportCatch>();
        m_City = std::make_unique<simCity>();
        m_Players.CreatePlayers(3);
    }
    void TearDown() override
    {
        m_City.reset();
        m_Reports.reset();
        qpPropertyManager::Stop();
        std::error_code ignored;
        std::filesystem::current_path(m_Previous, ignored);
        m_Temp.Remove();
        simCitizenTest::TearDown();
    }
    // A citizen of the city's manager in the house, with a job at the workplace when one is given.
    simCitoyen* Resident(int32_t culture, simFakeBuilding& house, simFakeBuilding* work)
    {
        simCitoyenManager* citizens = m_City->GetCitizens();
        simCitoyen* c = citizens->CreateCitizen(culture);
        citizens->AddCitizen(c);
        m_Hooks.m_AddResident(house.Entity(), c, false);
        if (work != nullptr)
            c->TakeJob(Offer(*work, m_Town.Path({1})));
        return c;
    }
    std::string Read(const char* path)
    {
        qpVariable* variable = m_City->FindVariable(path);
        qkString text;
        if (variable == nullptr || !variable->ToString(text))
            return "<none>";
        return text.c_str();
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Previous;
    std::unique_ptr<fwkReportCatch> m_Reports;
    std::unique_ptr<simCity> m_City;
    simPlayerManager m_Players{nullptr};
};

TEST_F(simCityAccessorsTest, WithoutCitizensEveryShareAndTotalIsZero)
{
    const char* const paths[] = {"Percent_Unworker_Suits",   "Percent_Unworker_Preppy", "Percent_Unworker_AllAm",
                                 "Percent_Unworker_LowLife", "Percent_Unworker_Fringe", "Percent_Unworker_Bobos",
                                 "Total_Citoyens",           "Total_Workers",           "Total_Unworkers"};
    for (const char* path : paths)
        EXPECT_EQ(Read(path), "0") << path;
}

// Ten citizens, two Suits and one Bobos without work: the shares are of all ten; the totals count the residents
// of player 1's houses, less the city's jobless for its workers.
TEST_F(simCityAccessorsTest, TheSharesAreOfAllCitizensAndTheTotalsOfPlayerOnesResidents)
{
    simFakeBuilding& own = m_Town.AddHouse(-1);
    simFakeBuilding& other = m_Town.AddHouse(-1);
    simFakeBuilding& work = m_Town.AddWorkplace({10, 10, 10, 10, 10, 10});
    m_Players.GetPlayer(1)->AddBuilding(own.Entity());
    m_Players.GetPlayer(2)->AddBuilding(other.Entity());
    Resident(simCULTURE_SUITS, own, nullptr);
    Resident(simCULTURE_SUITS, own, nullptr);
    Resident(simCULTURE_SUITS, own, &work);
    for (int32_t i = 0; i < 3; ++i)
        Resident(simCULTURE_PREPPY, own, &work);
    Resident(simCULTURE_BOBOS, other, nullptr);
    for (int32_t i = 0; i < 3; ++i)
        Resident(simCULTURE_FRINGE, other, &work);
    const struct
    {
        const char* m_Path;
        const char* m_Value;
    } cases[] = {{"Percent_Unworker_Suits", "20"},
                 {"Percent_Unworker_Bobos", "10"},
                 {"Percent_Unworker_Preppy", "0"},
                 {"Percent_Unworker_Fringe", "0"},
                 {"Total_Citoyens", "6"},
                 {"Total_Unworkers", "3"},
                 {"Total_Workers", "3"}};
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.m_Path), c.m_Value) << c.m_Path;
    // The properties are read-only.
    qpVariable* total = m_City->FindVariable("Total_Citoyens");
    ASSERT_NE(total, nullptr);
    total->FromString(qkString("99"));
    EXPECT_EQ(Read("Total_Citoyens"), "6");
}

} // namespace
