// Tests of the city panel: a production equal to the consumption shows the buy widgets with the conversion
// price, a surplus the sell widgets with the money per unit; the needs button clicked again clears the overlay;
// the information window's name field follows whether the city may be renamed; the city hall's picture looks at
// the building from above its door, and is not taken without the GL device.
#include "gmoNewCityPanel.h"
#include "gmoCityInfo.h"
#include "gmoConstructionPanel.h"
#include "gmoLeaf.h"
#include "pfRenderSystem.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetEditText.h"
#include "qoWidgetManager.h"
#include "simBuildingColor.h"
#include "simCity.h"
#include "simElectricityManager.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdOverlayHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace {

class gmoNewCityPanelTest : public ::testing::Test
{
protected:
    // Makes a widget of the given class, shown and enabled, and registers it by name at the top
    // level. Each test adds its widgets before the panel's Init, and adds only those it needs.
    // Starting visible, a widget found hidden later was hidden by the panel.
    template <class W> W* Add(const char* name)
    {
        W* widget = qkNEW(0, W);
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        m_Widgets.AddWidget(widget, nullptr);
        return widget;
    }
    // The name must be that of a widget added before, as the found widget is used directly.
    bool Shown(const char* name) { return m_Widgets.FindWidget(name)->IsVisible(); }
    std::string Text(const char* name) { return qkToNarrow(m_Widgets.FindWidget(name)->GetText()).c_str(); }

    qoWidgetManager m_Widgets;
    simCity m_City;
    // The panel is never handed these objects; the tests set values on them and the panel shows
    // them.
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
    // Produced minus used is 0, and no surplus counts as buying: the boundary belongs to the buy
    // side.
    m_Utilities.m_ElectricityProduced = 300.0f;
    m_Utilities.m_ElectricityUsed = 300.0f;
    panel.Show();
    EXPECT_EQ(Text("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY"), "0");
    EXPECT_TRUE(Shown("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_BACK_BUY_RED"));
    EXPECT_TRUE(Shown("WID_CITY_UTILITIES_PRODCONS_BUY_ELECTRICITY_TEXT"));
    EXPECT_FALSE(Shown("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_BACK_SELL_GREEN"));
    char price[32];
    // The expected price is formatted from the conversion the game uses, with two decimals, so the
    // test holds when that rate changes.
    std::snprintf(price, sizeof(price), "%.2f", double(simElectricityManager::ElectricityConversion().m_ToLooseMoney));
    EXPECT_EQ(Text("WID_CITY_UTILITIES_PRODCONS_ELECTRICITY_MULTIPL"), price);
    // 700 produced less 300 used leaves a surplus of 400, and the refresh alone swaps the widgets
    // without showing the panel again.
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
    // The test sets the button state a click would leave, then calls the handler itself: 2 is
    // pressed in, 1 is released.
    health->SetButtonState(2);
    panel.OnNeedsButton(health);
    EXPECT_EQ(panel.GetCurrentNeeds(), 1);
    // Display flag 0 is down while an overlay is shown; the end of the test looks for it to come
    // back.
    EXPECT_EQ(simBuildingColor::GetDisplayFlag(0), 0);
    bus->SetButtonState(2);
    panel.OnNeedsButton(bus);
    EXPECT_EQ(panel.GetCurrentNeeds(), 10);
    // Choosing another overlay releases the button of the one before, so only one stays pressed
    // in.
    EXPECT_EQ(health->GetButtonState(), 1);
    // A second click has released the button before the handler runs. The handler finds its
    // overlay already current and clears it, which leaves 12, the value for no overlay.
    bus->SetButtonState(1);
    panel.OnNeedsButton(bus);
    EXPECT_EQ(panel.GetCurrentNeeds(), 12);
    EXPECT_EQ(bus->GetButtonState(), 1);
    EXPECT_EQ(simBuildingColor::GetDisplayFlag(0), 1) << "the standard colours are back";
}

// The service needs buttons follow the construction panel's categories of their services: one whose buildings are
// all locked disables its button, a service the tree lacks keeps it enabled, and the traffic buttons are left.
TEST_F(gmoNewCityPanelTest, TheServiceNeedsButtonsFollowTheConstructionPanelsCategories)
{
    Add<qoWidget>("WID_CITY");
    qoWidgetButton* health = Add<qoWidgetButton>("BUT_CITY_NEEDS_HEALTH");
    qoWidgetButton* education = Add<qoWidgetButton>("BUT_CITY_NEEDS_EDUCATION");
    qoWidgetButton* safety = Add<qoWidgetButton>("BUT_CITY_NEEDS_SAFETY");
    qoWidgetButton* bus = Add<qoWidgetButton>("BUT_CITY_TRAFIC_BUS");
    // The bus button starts disabled, so that a refresh which touched it would show by enabling
    // it.
    bus->SetEnable(false);
    gmoNewCityPanel panel;
    ASSERT_TRUE(panel.Init());
    // Without a construction panel every service button is enabled.
    health->SetEnable(false);
    // The refresh waits until more than 500 ms have added up, hence 501.
    panel.Tick(501);
    EXPECT_TRUE(health->IsEnabled());
    EXPECT_FALSE(bus->IsEnabled()) << "the traffic buttons are not touched";

    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("gmoNewCityPanelNeeds"));
    const auto tree = folder.Path() / "tree_root.ini";
    // The second root, services, has one child, health, with one building, clinic; education and
    // safety are left out on purpose. The stream is a temporary that closes at the end of this
    // statement, so the file is complete before it is loaded.
    std::ofstream(tree)
        << "[ROOT_SYSTEM]\ncount = 2\n[ROOT]\nroot0 = roads\nroot1 = services\n[services]\nchild0 = health\n"
           "[health]\nprototype0 = clinic\n";
    // The prototypes belong to the test and the construction panel gets plain pointers to them.
    // They are declared before the panel and so outlive it.
    std::unique_ptr<proPrototype> prototypes[1];
    const char* names[1] = {"clinic"};
    for (int i = 0; i < 1; ++i)
    {
        prototypes[i] = std::make_unique<proPrototype>();
        prototypes[i]->SetName(qkString(names[i]));
        prototypes[i]->m_EntityClassID = 1;
    }
    const std::string locked = "clinic";
    gmoConstructionPanel construction;
    gmoConstructionServices& services = construction.Services();
    services.m_FindPrototype = [&](const qkString& name) -> proPrototype* {
        for (auto& prototype : prototypes)
            if (prototype->GetName() == name)
                return prototype.get();
        return nullptr;
    };
    // The clinic is refused and is the only building under health, which makes the whole category
    // unavailable.
    services.m_CheckTechnology = [&](const proPrototype& prototype) { return locked != prototype.GetName().c_str(); };
    // Money is never short here, so only the technology check can lock a building.
    services.m_CanAfford = [](float) { return true; };
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString(tree.c_str()), true, true));
    // The order matters: the tree is loaded, its entries are tied to their prototypes, and only
    // then can the availability be worked out from them.
    construction.LoadTree(ini, nullptr);
    construction.ResolvePrototypeEntries();
    // Service 2 is health; the tree's category must be found under that number before its state
    // means anything.
    ASSERT_NE(construction.GetServiceCategory(2), nullptr);
    construction.UpdateAvailability();
    ASSERT_FALSE(construction.GetServiceCategory(2)->m_Available);
    panel.Tick(501);
    EXPECT_FALSE(health->IsEnabled()) << "every health building locked";
    EXPECT_TRUE(education->IsEnabled()) << "the tree has no education category";
    EXPECT_TRUE(safety->IsEnabled());
    // The refresh is throttled: the category made available shows after the next 500 ms (set here as the
    // panel's propagation sets it once the category's button is there).
    construction.GetRoots().at(1)->m_Children.at(0)->m_Available = true;
    // Only 100 ms have passed since the last refresh, so the button still shows the old state. The
    // next 401 bring the sum to 501 and the refresh runs.
    panel.Tick(100);
    EXPECT_FALSE(health->IsEnabled());
    panel.Tick(401);
    EXPECT_TRUE(health->IsEnabled());
    EXPECT_FALSE(bus->IsEnabled());
}

TEST_F(gmoNewCityPanelTest, TheNameFieldIsEnabledOnlyWhileTheCityMayBeRenamed)
{
    Add<qoWidget>("WID_CITY");
    Add<qoWidget>("WID_CITY_INFO");
    qoWidgetEditText* name = Add<qoWidgetEditText>("WID_CITY_INFO_CITYNAME_TITLE");
    gmoNewCityPanel panel;
    ASSERT_TRUE(panel.Init());
    m_City.cityName = u"Oda";
    // Showing the window copies the city's name into the field; OnNameTyped copies the field back
    // into the city.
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
    // Text can still be set on a disabled field from code, and the handler is called directly. The
    // name stays because the handler itself heeds the city's flag and does not rely on the field
    // being disabled.
    name->SetText(qkUniString(u"Mine"));
    panel.GetInfo().OnNameTyped();
    EXPECT_EQ(std::string(qkToNarrow(m_City.cityName).c_str()), "Forced");
}

// One case: where the building and its door stand, and where the eye must be, each as x, y and z.
struct PictureViewCase
{
    const char* m_Name;
    float m_Building[3];
    float m_Door[3];
    float m_Eye[3];
};

// The eye goes 10000 from the building towards the door, measured level, and 10000 up. For the
// door at (-3, -4) the distance is 5 and the direction (-0.6, -0.8), which gives (-6000, -8000);
// the door's own height of 7 plays no part. A door at the centre has no direction, so the eye goes
// towards -y: 200 - 10000 = -9800.
TEST(gmoCityInfoPicture, TheEyeStandsBackFromTheDoorAndAboveLookingAtTheBuilding)
{
    const PictureViewCase cases[] = {
        {"door to the south", {1000, 2000, 50}, {1000, 1700, 50}, {1000, -8000, 10050}},
        {"door to the south-west, 3-4-5", {0, 0, 0}, {-3, -4, 7}, {-6000, -8000, 10000}},
        {"door to the east", {500, 500, -20}, {900, 500, -20}, {10500, 500, 9980}},
        {"door at the centre looks along +y", {100, 200, 30}, {100, 200, 30}, {100, -9800, 10030}},
    };
    for (const PictureViewCase& c : cases)
    {
        float eye[3] = {}, target[3] = {};
        gmoCityInfo::ComputePictureView(c.m_Building, c.m_Door, eye, target);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(eye[i], c.m_Eye[i], 0.05f) << c.m_Name << " eye " << i;
            EXPECT_NEAR(target[i], c.m_Building[i], 0.05f) << c.m_Name << " target " << i;
        }
        // The eye looks down at 45 degrees: as far above the building as it stands back.
        const float back = std::hypot(eye[0] - target[0], eye[1] - target[1]);
        EXPECT_NEAR(back, 10000.0f, 0.5f) << c.m_Name;
        EXPECT_NEAR(eye[2] - target[2], 10000.0f, 0.05f) << c.m_Name;
    }
}

TEST_F(gmoNewCityPanelTest, WithoutTheGLDeviceNoCityHallPictureIsTakenAndItsWidgetStaysHidden)
{
    vhKeptHooks kept;
    // The lambda below captures nothing and counts in this static variable, which is set to 0 by
    // hand because a static keeps its value if the test is repeated.
    static int s_Renders = 0;
    s_Renders = 0;
    wdGetOverlayHooks().m_RenderSnapshot = [](const char*, int, int, const float*, const float*) {
        // The hook reports success, so a picture would count as taken if the panel got this far. A
        // count of 0 shows that the panel stopped before rendering.
        ++s_Renders;
        return true;
    };
    Add<qoWidget>("WID_CITY");
    Add<qoWidget>("WID_CITY_INFO");
    Add<qoWidget>("WID_CITY_INFO_PHOTO_MAIRIE");
    gmoNewCityPanel panel;
    ASSERT_TRUE(panel.Init());
    EXPECT_FALSE(Shown("WID_CITY_INFO_PHOTO_MAIRIE"));
    // The widget gets its callbacks in Init even though it stays hidden.
    EXPECT_NE(m_Widgets.FindWidget("WID_CITY_INFO_PHOTO_MAIRIE")->GetCallbackTable(), nullptr);
    panel.GetInfo().ShowWindow();
    panel.GetInfo().Refresh();
    EXPECT_FALSE(panel.GetInfo().TakePicture());
    EXPECT_FALSE(panel.GetInfo().IsPictureTaken());
    EXPECT_EQ(s_Renders, 0);
    EXPECT_FALSE(Shown("WID_CITY_INFO_PHOTO_MAIRIE"));
    // A ready device that is not the GL one takes no picture either.
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    // The results are kept in variables and checked only after the engine is destroyed. An ASSERT
    // that failed earlier would leave the test with the engine still standing.
    const bool ready = engine->InitDirect3D() && engine->Begin3D(nullptr);
    const std::string system = engine->GetRenderSystemName();
    panel.GetInfo().Refresh();
    const bool taken = panel.GetInfo().TakePicture();
    qgEngineDx::Destroy();
    ASSERT_TRUE(ready);
    EXPECT_NE(system, "gl");
    EXPECT_FALSE(taken);
    EXPECT_EQ(s_Renders, 0);
    EXPECT_FALSE(Shown("WID_CITY_INFO_PHOTO_MAIRIE"));
}

} // namespace
