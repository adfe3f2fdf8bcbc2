// Tests of the city panel: a production equal to the consumption shows the buy widgets with the conversion
// price, a surplus the sell widgets with the money per unit; the needs button clicked again clears the overlay;
// the information window's name field follows whether the city may be renamed.
#include "gmoNewCityPanel.h"
#include "gmoCityInfo.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetEditText.h"
#include "qoWidgetManager.h"
#include "simBuildingColor.h"
#include "simCity.h"
#include "simElectricityManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class gmoNewCityPanelTest : public ::testing::Test
{
protected:
    template <class W> W* Add(const char* name)
    {
        W* widget = qkNEW(0, W);
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        m_Widgets.AddWidget(widget, nullptr);
        return widget;
    }
    bool Shown(const char* name) { return m_Widgets.FindWidget(name)->IsVisible(); }
    std::string Text(const char* name) { return qkToNarrow(m_Widgets.FindWidget(name)->GetText()).c_str(); }

    qoWidgetManager m_Widgets;
    simCity m_City;
    simElectricityManager m_Utilities{nullptr};
};

TEST_F(gmoNewCityPanelTest, NoSurplusShowsTheBuyWidgetsAndASurplusTheSellWidgets)
{
    Add<qoWidget>("WID_CITY");
    for (const char* name :
         {"WID_CITY_UTILITIES_PRODCONS_ELECTRICITY", "WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_BACK_SELL_GREEN",
          "WID_CITY_UTILITIES_PRODCONS_SELL_ELECTRICITY_TEXT", "WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_BACK_BUY_RED",
          "WID_CITY_UTILITIES_PRODCONS_BUY_ELECTRICITY_TEXT", "WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_MULTIPL"})
        Add<qoWidget>(name);
    gmoNewCityPanel panel;
    ASSERT_TRUE(panel.Init());
    m_Utilities.m_ElectricityProduced = 300.0f;
    m_Utilities.m_ElectricityUsed = 300.0f;
    panel.Show();
    EXPECT_EQ(Text("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY"), "0");
    EXPECT_TRUE(Shown("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_BACK_BUY_RED"));
    EXPECT_TRUE(Shown("WID_CITY_UTILITIES_PRODCONS_BUY_ELECTRICITY_TEXT"));
    EXPECT_FALSE(Shown("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_BACK_SELL_GREEN"));
    char price[32];
    std::snprintf(price, sizeof(price), "%.2f", double(simElectricityManager::ElectricityConversion().m_ToLooseMoney));
    EXPECT_EQ(Text("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_MULTIPL"), price);
    m_Utilities.m_ElectricityProduced = 700.0f;
    panel.RefreshUtilities();
    EXPECT_EQ(Text("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY"), "400");
    EXPECT_TRUE(Shown("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_BACK_SELL_GREEN"));
    EXPECT_FALSE(Shown("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_BACK_BUY_RED"));
}

TEST_F(gmoNewCityPanelTest, TheCurrentNeedsButtonClickedAgainClearsTheOverlay)
{
    Add<qoWidget>("WID_CITY");
    qoWidgetButton* health = Add<qoWidgetButton>("BUT_CITY_NEEDS_HEALTH");
    qoWidgetButton* bus = Add<qoWidgetButton>("BUT_CITY_TRAFIC_BUS");
    gmoNewCityPanel panel;
    ASSERT_TRUE(panel.Init());
    simBuildingColor::SetDisplayFlag(1, 0);
    health->SetButtonState(2);
    panel.OnNeedsButton(health);
    EXPECT_EQ(panel.GetCurrentNeeds(), 1);
    EXPECT_EQ(simBuildingColor::GetDisplayFlag(0), 0);
    bus->SetButtonState(2);
    panel.OnNeedsButton(bus);
    EXPECT_EQ(panel.GetCurrentNeeds(), 10);
    EXPECT_EQ(health->GetButtonState(), 1);
    bus->SetButtonState(1);
    panel.OnNeedsButton(bus);
    EXPECT_EQ(panel.GetCurrentNeeds(), 12);
    EXPECT_EQ(bus->GetButtonState(), 1);
    EXPECT_EQ(simBuildingColor::GetDisplayFlag(0), 1) << "the standard colours are back";
}

TEST_F(gmoNewCityPanelTest, TheNameFieldIsEnabledOnlyWhileTheCityMayBeRenamed)
{
    Add<qoWidget>("WID_CITY");
    Add<qoWidget>("WID_CITY_INFO");
    qoWidgetEditText* name = Add<qoWidgetEditText>("WID_CITY_INFO_CITYNAME_TITLE");
    gmoNewCityPanel panel;
    ASSERT_TRUE(panel.Init());
    m_City.cityName = u"Oda";
    panel.GetInfo().ShowWindow();
    EXPECT_EQ(Text("WID_CITY_INFO_CITYNAME_TITLE"), "Oda");
    EXPECT_TRUE(name->IsEnabled());
    name->SetText(qkUniString(u"Nordvik"));
    panel.GetInfo().OnNameTyped();
    EXPECT_EQ(std::string(qkToNarrow(m_City.cityName).c_str()), "Nordvik");
    // A scenario forced the name: the field is disabled and typing changes nothing.
    m_City.cityName = u"Forced";
    m_City.cityNameEditable = false;
    panel.GetInfo().ShowWindow();
    EXPECT_FALSE(name->IsEnabled());
    name->SetText(qkUniString(u"Mine"));
    panel.GetInfo().OnNameTyped();
    EXPECT_EQ(std::string(qkToNarrow(m_City.cityName).c_str()), "Forced");
}

} // namespace
