// Tests of the bundled data of the information panels: the overlay defines every widget the budget, population,
// city and region panels look for, and CityWorldRef.ini holds six cities in order without a problem.
#include "LowInterfaceDomain_NewBudget.h"
#include "LowInterfaceDomain_NewPopulation.h"
#include "gmoCityWorldRef.h"
#include "gmoFindWidget.h"
#include "gmoNewCityPanel.h"
#include "gmoRegionPanel.h"
#include "qkErrorManager.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// KeepMissing is a plain function and carries no state, so what it collects passes to the test
// through this variable. The test empties it before installing the handler.
std::vector<std::string> s_Missing;

bool KeepMissing(const qkErrorInfo& info)
{
    const std::string message = info.m_Message;
    // Reports under the same error id but with other text are let through uncounted, so just
    // absent widgets end up in the list.
    if (message.find("the overlay has no widget") != std::string::npos)
        s_Missing.push_back(message);
    return false;
}

TEST(gmoInfoPanelsData, TheBundledOverlayDefinesEveryWidgetOfTheFourPanels)
{
    qoRegisterWidgetCreators();
    qoWidgetManager widgets;
    widgets.SetScreenSize(1024, 768, true);
    const std::filesystem::path overlay = std::filesystem::path(VH_DATA_DIR) / "overlay" / "overlay.ini";
    ASSERT_TRUE(widgets.LoadDefinitionFile(qkString(overlay.string().c_str())));
    gmoForgetMissingWidgets();
    s_Missing.clear();
    // The current entry is read first for two uses: its name goes into the replacement, and the
    // whole entry is put back at the end so that later tests in this process do not call
    // KeepMissing.
    qkErrorEntry before;
    qkErrorManager::Get()->GetError(0x10000004u, before);
    qkErrorManager::Get()->SetHandler({0x10000004u, before.m_Name, &KeepMissing});
    {
        LowInterfaceDomain_NewBudget budget;
        LowInterfaceDomain_NewPopulation population;
        gmoNewCityPanel city;
        gmoRegionPanel region;
        EXPECT_TRUE(budget.Init());
        EXPECT_TRUE(population.Init());
        EXPECT_TRUE(city.Init());
        EXPECT_TRUE(region.Init());
    }
    // The copy is taken before the deliberate miss below. With a complete overlay it stays empty
    // while s_Missing grows from 0 to 1, so the probe itself is not reported as a failure.
    const std::vector<std::string> missing = s_Missing;
    // The capture itself sees a widget the overlay lacks.
    gmoFindWidget("WID_NO_SUCH_PANEL_WIDGET", "gmoInfoPanelsData");
    EXPECT_EQ(s_Missing.size(), missing.size() + 1);
    qkErrorManager::Get()->SetHandler(before);
    for (const std::string& message : missing)
        ADD_FAILURE() << message;
}

TEST(gmoInfoPanelsData, TheBundledReferenceCitiesAreSixInOrder)
{
    gmoCityWorldRef cities;
    const std::filesystem::path file = std::filesystem::path(VH_DATA_DIR) / "interface" / "CityWorldRef.ini";
    ASSERT_TRUE(cities.Load(file.string().c_str()));
    EXPECT_EQ(cities.GetCities().size(), 6u);
    EXPECT_EQ(cities.GetProblemCount(), 0u);
    // This ties the ranking to the order of the list: an argument of 1 gets the rank of the last
    // city.
    EXPECT_EQ(cities.ComputeRank(1), cities.GetCities().back().m_Rank);
}

} // namespace
