// Tests of the construction panel over the sample overlay: the tree's widgets and their names, the collapse of
// a single child, the column's size, the buildings' order, availability (padlock, money, forbidden), the
// presses (categories, road types, demolition), the sniffer's values and levels, forced placement, the cheats
// and a tree that loops or lies too deep.
#include "gmoConstructionPanel.h"
#include "cVirtualTable.h"
#include "entInterfaceHooks.h"
#include "entPosingHooks.h"
#include "genModuleEvent.h"
#include "gmoLeaf.h"
#include "proGameModeHooks.h"
#include "proPrototype.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "uniUnitHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const s_Tree = R"(
[POSITIONS_SIZES]
PanelX = 10
PanelY = 85
[ROOT_SYSTEM]
count = 4
[ROOT]
root0 = roads
root1 = my houses
root2 = destruction
root3 = frontier
[roads]
child0 = ROADS2_TYPE1
child1 = ROADS2_TYPE1_2
child2 = ROADS2_TYPE2
child3 = ROADS2_TYPE3
[my houses]
child0 = big houses
[big houses]
prototype0 = cottage
prototype1 = manor
prototype2 = villa
)";

class gmoConstructionPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        ASSERT_TRUE(m_Folder.Make("gmoConstructionPanelTest"));
        for (const char* name : {"cottage", "manor", "villa"})
        {
            auto prototype = std::make_unique<proPrototype>();
            prototype->SetName(qkString(name));
            prototype->m_EntityClassID = 1;
            prototype->m_ConstructionCost = 100.0f;
            m_Prototypes.push_back(std::move(prototype));
        }
        m_Panel = std::make_unique<gmoConstructionPanel>();
        gmoConstructionServices& s = m_Panel->Services();
        s.m_IsForbidden = [this](const qkString& name) { return m_Forbidden == name.c_str(); };
        s.m_CheckTechnology = [this](const proPrototype& p) {
            return m_Locked != "*" && m_Locked != p.GetName().c_str();
        };
        s.m_CanAfford = [this](float cost) { return cost <= m_Money; };
        s.m_ReportUnlock = [this](const qkString& name) { m_Unlocked.push_back(name.c_str()); };
        s.m_FindPrototype = [this](const qkString& name) -> proPrototype* {
            for (auto& p : m_Prototypes)
                if (p->GetName() == name)
                    return p.get();
            return nullptr;
        };
        s.m_StartPosing = [this](int32_t mode, bool) { m_Modes.push_back(mode); };
        s.m_SetPrototype = [this](proPrototype* p) { m_Placed = p; };
        s.m_EndPlacement = [](bool, bool, bool) { return false; };
        s.m_GetPreviewPrototype = []() -> proPrototype* { return nullptr; };
        s.m_Unselect = [] {};
        s.m_SetRoadType = [this](int32_t type) { m_RoadTypes.push_back(type); };
        s.m_SetCursor = [this](int32_t cursor) { m_Cursor = cursor; };
        s.m_SwitchDistrictOverlay = [this](int32_t a, int32_t b, int32_t c) { m_Overlay.push_back({a, b, c}); };
        s.m_IsDistrictOverlayOpen = [] { return false; };
        s.m_GetDistrictCount = [this] { return m_Districts; };
        s.m_GetOwnedDistrictCount = [] { return 0u; };
        s.m_CallSniffer = [this](int32_t culture, float& value) {
            value = m_Sniffer[culture];
            return m_SnifferFound;
        };
        s.m_GetPowerPurchase = [](int32_t) { return 1.0f; };
        s.m_IsRecording = [this] { return m_Recording; };
    }
    void TearDown() override { m_Panel.reset(); }

    // The tree read from the text, with a template INI on the disk.
    void Load(const char* text = s_Tree)
    {
        const std::filesystem::path tree = m_Folder.Path() / "tree_root.ini";
        std::ofstream(tree) << text;
        std::ofstream(m_Folder.Path() / "ConstructionPanel.ini") << "; widgets\n";
        m_Templates = std::make_unique<qkIniEditable>();
        ASSERT_TRUE(m_Templates->Load(qkString((m_Folder.Path() / "ConstructionPanel.ini").c_str()), true, false));
        qkINI ini;
        ASSERT_TRUE(ini.Load(qkString(tree.c_str()), true, true));
        m_Panel->LoadTree(ini, m_Templates.get());
        m_Panel->ResolvePrototypeEntries();
    }
    gmoLeaf* Root(size_t i) const { return m_Panel->GetRoots().at(i); }
    gmoLeaf* Houses() const { return Root(1)->m_Children.at(0); }
    qoWidget* Widget(const char* name) const { return m_Ui.Find(name); }

    vhUiDriver m_Ui;
    vhTempFolder m_Folder;
    std::unique_ptr<qkIniEditable> m_Templates;
    std::vector<std::unique_ptr<proPrototype>> m_Prototypes;
    std::unique_ptr<gmoConstructionPanel> m_Panel;
    std::string m_Forbidden, m_Locked;
    float m_Money = 1000.0f;
    std::vector<std::string> m_Unlocked;
    std::vector<int32_t> m_Modes, m_RoadTypes;
    proPrototype* m_Placed = nullptr;
    int32_t m_Cursor = -1;
    std::vector<std::vector<int32_t>> m_Overlay;
    uint32_t m_Districts = 1;
    float m_Sniffer[6] = {};
    bool m_SnifferFound = true;
    bool m_Recording = false;
};

} // namespace

TEST_F(gmoConstructionPanelTest, TheTreesWidgetsAreNamedInUpperCaseWithUnderscoresAndRecorded)
{
    Load();
    ASSERT_EQ(m_Panel->GetRoots().size(), 4u);
    const char* const names[] = {"CONSTRUCTION_PANEL_CONSTRUCTION",
                                 "CONSTRUCTION_BUTTON_ROADS_WIDGET",
                                 "CONSTRUCTION_PANEL_ROADS_WIDGET",
                                 "CONSTRUCTION_BUTTON_MY_HOUSES_WIDGET",
                                 "CONSTRUCTION_PANEL_MY_HOUSES_WIDGET",
                                 "CONSTRUCTION_BUTTON_BIG_HOUSES",
                                 "CONSTRUCTION_PANEL_BIG_HOUSES",
                                 "CONSTRUCTION_BUTTON_COTTAGE",
                                 "CONSTRUCTION_BUTTON_COTTAGE_BLOCK_TECHNO",
                                 "CONSTRUCTION_BUTTON_COTTAGE_BLOCK_MONEY",
                                 "CONSTRUCTION_BUTTON_ROADS2_TYPE1_2"};
    for (const char* name : names)
        EXPECT_NE(Widget(name), nullptr) << name;
    EXPECT_EQ(m_Panel->GetDestructionNode(), Root(2));
    EXPECT_EQ(m_Panel->GetFrontierNode(), Root(3));
    // A prototype registered under a category gets a button named after it (its texture).
    proPrototype extra;
    extra.SetName(qkString("hut"));
    EXPECT_EQ(m_Panel->RegisterPrototype(qkString("BIG HOUSES"), &extra), Houses());
    EXPECT_NE(Widget("CONSTRUCTION_BUTTON_HUT"), nullptr);
    EXPECT_EQ(m_Panel->RegisterPrototype(qkString("nowhere"), &extra), nullptr);
    EXPECT_EQ(Houses()->m_Children.back()->m_Prototype, &extra);
    m_Templates->ApplyEdits();
    std::string text;
    for (const qkString& line : m_Templates->GetLines())
        text += std::string(line.c_str()) + "\n";
    EXPECT_NE(text.find("[CONSTRUCTION_BUTTON_COTTAGE]"), std::string::npos);
    EXPECT_NE(text.find("BTN_SUB_TYPE"), std::string::npos);
    EXPECT_TRUE(m_Panel->HasDefinitionsAdded());
}

TEST_F(gmoConstructionPanelTest, ARootWithOneChildShowsTheChildsPanelInItsPlace)
{
    Load();
    gmoLeaf* root = Root(1);
    ASSERT_NE(root->m_Button, nullptr);
    EXPECT_EQ(Houses()->m_Button->GetWidth(), 0.0f);
    EXPECT_EQ(Houses()->m_Button->GetHeight(), 0.0f);
    EXPECT_EQ(root->m_SubPanel->GetWidth(), 0.0f);
    // Beside the root's button, where the root's own panel opens, level with the button.
    EXPECT_EQ(Houses()->m_SubPanel->GetX(), root->m_SubPanel->GetX());
    EXPECT_GT(Houses()->m_SubPanel->GetX(), root->m_Button->GetX() + root->m_Button->GetWidth());
    EXPECT_EQ(Houses()->m_SubPanel->GetY(), root->m_Button->GetY());
    // The roots with four children keep their sizes.
    EXPECT_EQ(Root(0)->m_Children[0]->m_Button->GetWidth(), m_Panel->GetLayout(4));
}

TEST_F(gmoConstructionPanelTest, TheColumnIsSizedByTheRootCountAndACountOf0KeepsItsHeight0)
{
    const struct
    {
        const char* m_Count;
        float m_Height;
    } cases[] = {{"0", 0.0f}, {"2", 2.0f * (3.0f + 38.0f)}};
    for (const auto& c : cases)
    {
        m_Panel = std::make_unique<gmoConstructionPanel>();
        const std::string text =
            std::string("[ROOT_SYSTEM]\ncount = ") + c.m_Count + "\n[ROOT]\nroot0 = a\nroot1 = b\n";
        Load(text.c_str());
        ASSERT_NE(m_Panel->GetColumn(), nullptr);
        EXPECT_EQ(m_Panel->GetColumn()->GetHeight(), c.m_Height) << c.m_Count;
        EXPECT_EQ(m_Panel->GetColumn()->GetWidth(), 47.0f + 30.0f) << c.m_Count;
        EXPECT_EQ(m_Panel->GetRootCount(), 2u);
    }
}

// The in-game screen lies over the view and takes its clicks, so the column hangs under it; the navigation bar
// runs along the top of the sample overlay, so the column stays where tree_root.ini puts it, on the screen. A
// bar below the column still lifts a column that reaches into it.
TEST_F(gmoConstructionPanelTest, TheColumnHangsUnderTheInGameScreenAndOnlyABarBelowItLiftsIt)
{
    Load();
    qoWidget* column = m_Panel->GetColumn();
    ASSERT_NE(column, nullptr);
    ASSERT_NE(column->GetParent(), nullptr);
    EXPECT_STREQ(column->GetParent()->GetName().c_str(), "INGAMESCREEN");
    EXPECT_EQ(column->GetX(), 10.0f);
    EXPECT_EQ(column->GetY(), 85.0f);

    qoWidget* navigation = Widget("WID_NAVIGATION");
    ASSERT_NE(navigation, nullptr);
    navigation->SetPositionAndUpdate(navigation->GetX(), 150.0f);
    m_Panel = std::make_unique<gmoConstructionPanel>();
    Load();
    column = m_Panel->GetColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetY() + column->GetHeight(), 151.0f);
}

TEST_F(gmoConstructionPanelTest, BuildingsAreStackedByTheirOrderAndEqualOrdersKeepTheirChildOrder)
{
    Load();
    std::vector<gmoLeaf*> leaves = Houses()->m_Children;
    ASSERT_EQ(leaves.size(), 3u);
    std::vector<float> ys;
    for (gmoLeaf* leaf : leaves)
        ys.push_back(leaf->m_Button->GetY());
    leaves[0]->m_OrderPanel = 1;
    leaves[1]->m_OrderPanel = 0;
    leaves[2]->m_OrderPanel = 1;
    m_Panel->ApplyOrderPanel();
    EXPECT_EQ(leaves[1]->m_Button->GetY(), ys[0]);
    EXPECT_EQ(leaves[0]->m_Button->GetY(), ys[1]);
    EXPECT_EQ(leaves[2]->m_Button->GetY(), ys[2]);
}

TEST_F(gmoConstructionPanelTest, AvailabilityShowsThePadlockOrTheMoneyAndAForbiddenBuildingIsDisabledWithItsHint)
{
    Load();
    const struct
    {
        const char* m_Locked;
        float m_Money;
        const char* m_Forbidden;
        bool m_Padlock, m_MoneyShown, m_Enabled, m_ForbiddenFlag;
    } cases[] = {
        {"", 1000.0f, "", false, false, true, false},        {"cottage", 1000.0f, "", true, false, false, false},
        {"", 50.0f, "", false, true, false, false},          {"cottage", 50.0f, "", true, false, false, false},
        {"", 1000.0f, "cottage", false, false, false, true},
    };
    for (const auto& c : cases)
    {
        m_Locked = c.m_Locked, m_Money = c.m_Money, m_Forbidden = c.m_Forbidden;
        m_Panel->UpdateAvailability();
        gmoLeaf* cottage = Houses()->m_Children[0];
        const std::string what = std::string(c.m_Locked) + "/" + std::to_string(int(c.m_Money)) + "/" + c.m_Forbidden;
        // A forbidden building's overlays keep the visibility they had.
        if (!c.m_ForbiddenFlag)
        {
            EXPECT_EQ(cottage->m_BlockTechno->IsVisible(), c.m_Padlock) << what;
            EXPECT_EQ(cottage->m_BlockMoney->IsVisible(), c.m_MoneyShown) << what;
        }
        EXPECT_EQ(cottage->m_Button->IsEnabled(), c.m_Enabled) << what;
        EXPECT_EQ(cottage->m_Forbidden, c.m_ForbiddenFlag) << what;
        EXPECT_EQ(gmoInterfacePanel::GetButtonState(cottage->m_Button), 1) << what;
        if (c.m_ForbiddenFlag)
        {
            EXPECT_EQ(cottage->m_Button->GetHint(),
                      qoWidgetManager::Get()->GetTextTable().GetText("BUILDING_FORBIDDEN"));
        }
    }
}

TEST_F(gmoConstructionPanelTest, ACategoryWithNothingToBuildIsPadlockedAndALeftPressStillOpensIt)
{
    Load();
    // Buildings too dear leave their category open to choose from; none researched disables and padlocks it.
    m_Money = 0.0f;
    m_Panel->UpdateAvailability();
    EXPECT_TRUE(Houses()->m_Available);
    m_Locked = "*";
    m_Panel->UpdateAvailability();
    EXPECT_FALSE(Houses()->m_Available);
    EXPECT_FALSE(Houses()->m_Button->IsEnabled());
    EXPECT_TRUE(Houses()->m_BlockTechno->IsVisible());
    EXPECT_FALSE(Root(1)->m_Button->IsEnabled());
    m_Panel->PressNode(Root(1), 0);
    EXPECT_TRUE(Houses()->m_SubPanel->IsVisible());
    EXPECT_TRUE(Houses()->m_Children[0]->m_Button->IsVisible());
    // Pressing the open root closes it; a right press changes nothing.
    m_Panel->PressNode(Root(1), 0);
    EXPECT_FALSE(Root(1)->m_SubPanel->IsVisible());
    m_Panel->PressNode(Root(1), 1);
    EXPECT_FALSE(Root(1)->m_SubPanel->IsVisible());
}

TEST_F(gmoConstructionPanelTest, TheFourRoadButtonsChooseTheirRoadTypesAndStartRoadPlacement)
{
    Load();
    m_Panel->UpdateAvailability();
    for (gmoLeaf* road : Root(0)->m_Children)
        m_Panel->PressNode(road, 0);
    EXPECT_EQ(m_RoadTypes, (std::vector<int32_t>{0, 3, 1, 2}));
    EXPECT_EQ(m_Modes, (std::vector<int32_t>(4, 9)));
    EXPECT_TRUE(Root(0)->m_Children[3]->IsRoadType());
    m_Panel->ReleasePlacementButtons();
    for (gmoLeaf* road : Root(0)->m_Children)
        EXPECT_EQ(gmoInterfacePanel::GetButtonState(road->m_Button), 1);
}

TEST_F(gmoConstructionPanelTest, PressingABuildingStartsItsPlacementAndTheDestructionRootSwitchesTheMode)
{
    Load();
    m_Panel->UpdateAvailability();
    m_Panel->PressNode(Houses()->m_Children[1], 0);
    EXPECT_EQ(m_Placed, m_Prototypes[1].get());
    EXPECT_EQ(m_Modes, (std::vector<int32_t>{0}));

    m_Panel->PressNode(m_Panel->GetDestructionNode(), 0);
    EXPECT_TRUE(m_Panel->IsDestructionMode());
    EXPECT_EQ(m_Cursor, 7);
    m_Panel->PressNode(m_Panel->GetDestructionNode(), 0);
    EXPECT_FALSE(m_Panel->IsDestructionMode());
    EXPECT_EQ(m_Cursor, 0);
}

TEST_F(gmoConstructionPanelTest, ABuildingIsReportedOnceWhenItsTechnologyComes)
{
    Load();
    m_Locked = "manor";
    m_Panel->UpdateAvailability();
    m_Unlocked.clear();
    m_Locked = "";
    m_Panel->UpdateAvailability();
    m_Panel->UpdateAvailability();
    EXPECT_EQ(m_Unlocked, (std::vector<std::string>{"manor"}));
}

TEST_F(gmoConstructionPanelTest, TheSnifferWeighsTiesToTheFirstCultureAndIsNeutralWithoutAPositiveValue)
{
    Load();
    const struct
    {
        float m_Values[6];
        int32_t m_Dominant;
    } cases[] = {
        {{5, 9, 9, 1, 0, -3}, 1},
        {{0, 0, -1, -5, 0, 0}, -1},
        {{-1, 0, 0, 0, 0, 70}, 5},
    };
    for (const auto& c : cases)
    {
        std::copy(std::begin(c.m_Values), std::end(c.m_Values), m_Sniffer);
        float values[6];
        m_Panel->ComputeSnifferValues(values);
        EXPECT_EQ(gmoConstructionPanel::DominantCulture(values), c.m_Dominant);
    }
    EXPECT_EQ(m_Panel->SnifferLevel(-50.0f), 0);
    EXPECT_EQ(m_Panel->SnifferLevel(0.0f), 1);
    EXPECT_EQ(m_Panel->SnifferLevel(10.0f), 2);
    EXPECT_EQ(m_Panel->SnifferLevel(30.0f), 3);
    EXPECT_EQ(m_Panel->SnifferLevel(65.0f), 4);
    EXPECT_EQ(m_Panel->SnifferLevel(66.0f), 5);
    // Without the script function every value is 0: the neutral link.
    m_SnifferFound = false;
    float values[6];
    m_Panel->ComputeSnifferValues(values);
    for (float v : values)
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(gmoConstructionPanel::DominantCulture(values), -1);
}

// The link runs from the placement point (projected to (300, 200)) to the culture house's centre, in the
// colour of the dominant culture; none in mode 11, while frames are left after a row of houses, off screen or
// without a placement; without a preview every value is 0 and the link neutral.
TEST_F(gmoConstructionPanelTest, TheSnifferLinkRunsFromThePlacementPointToTheHouseInTheDominantCulturesColour)
{
    ASSERT_TRUE(m_Panel->Init());
    qoWidget* house = m_Panel->GetCultureHouse();
    ASSERT_NE(house, nullptr);
    struct Case
    {
        const char* m_What;
        bool m_Placing;
        int32_t m_Mode, m_Frames;
        bool m_OnScreen, m_Preview;
        float m_Values[6];
        bool m_Drawn;
        int32_t m_Culture;
    };
    const Case cases[] = {
        {"a building, Preppy ahead", true, 0, 0, true, true, {5, 9, 2, 1, 0, -3}, true, 1},
        {"a road, a tie goes to the first", true, 9, 0, true, true, {7, 7, 0, 0, 0, 0}, true, 0},
        {"nothing above 0: neutral", true, 0, 0, true, true, {0, -2, -1, 0, 0, -9}, true, -1},
        {"no preview: every value 0", true, 0, 0, true, false, {50, 50, 50, 50, 50, 50}, true, -1},
        {"a row of houses", true, 11, 0, true, true, {5, 9, 2, 1, 0, -3}, false, -1},
        {"frames left after a row", true, 0, 2, true, true, {5, 9, 2, 1, 0, -3}, false, -1},
        {"behind the camera", true, 0, 0, false, true, {5, 9, 2, 1, 0, -3}, false, -1},
        {"no placement", false, 0, 0, true, true, {5, 9, 2, 1, 0, -3}, false, -1},
    };
    const Case* current = nullptr;
    P3f subject;
    gmoConstructionServices& s = m_Panel->Services();
    s.m_GetPlacementState = [&](int32_t& mode, int32_t& frames, P3f& point) {
        mode = current->m_Mode;
        frames = current->m_Frames;
        point = P3f(120.0f, 80.0f, 4.0f);
        return current->m_Placing;
    };
    s.m_ProjectToScreen = [&](const P3f&, float& x, float& y) {
        x = 300.0f;
        y = 200.0f;
        return current->m_OnScreen;
    };
    s.m_SetSnifferSubject = [&](const P3f& point) {
        subject = point;
        return current->m_Preview;
    };
    s.m_GetCultureColour = [](int32_t culture) { return 0xFF000000u | uint32_t(culture + 1); };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        current = &c;
        std::copy(std::begin(c.m_Values), std::end(c.m_Values), m_Sniffer);
        gmoSnifferLink link;
        ASSERT_EQ(m_Panel->MakeSnifferLink(*house, link), c.m_Drawn);
        if (!c.m_Drawn)
            continue;
        EXPECT_EQ(subject.x, 120.0f);
        EXPECT_EQ(link.m_Culture, c.m_Culture);
        EXPECT_EQ(link.m_Colour, c.m_Culture >= 0 ? 0xFF000000u | uint32_t(c.m_Culture + 1) : 0xFFFFFFFFu);
        const float cx = house->GetX() + house->GetWidth() / 2 + 0.5f;
        const float cy = house->GetY() + house->GetHeight() / 2 + 0.5f;
        const float expected[4][2] = {{304.5f, 204.5f}, {cx - 5, cy + 5}, {cx + 5, cy - 5}, {294.5f, 194.5f}};
        const float uv[4][2] = {{0.05f, 0.05f}, {0.95f, 0.05f}, {0.95f, 0.95f}, {0.05f, 0.95f}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(link.m_Corners[i].x, expected[i][0]) << i;
            EXPECT_FLOAT_EQ(link.m_Corners[i].y, expected[i][1]) << i;
            EXPECT_FLOAT_EQ(link.m_Coordinates[i].x, uv[i][0]) << i;
            EXPECT_FLOAT_EQ(link.m_Coordinates[i].y, uv[i][1]) << i;
        }
        EXPECT_FLOAT_EQ(link.m_Depth, house->GetZPriority() - 0.0001f);
    }
    // The levels follow the values at the point: Preppy's 9 lies between Middle (10) and Low (0).
    current = &cases[0];
    std::copy(std::begin(cases[0].m_Values), std::end(cases[0].m_Values), m_Sniffer);
    gmoSnifferLink link;
    ASSERT_TRUE(m_Panel->MakeSnifferLink(*house, link));
    qoWidget* preppy = Widget("CULTUREHOUSE_PREPPY");
    ASSERT_NE(preppy, nullptr);
    ASSERT_NE(preppy->GetTextureState(0), nullptr);
    EXPECT_EQ(int32_t(preppy->GetTextureState(0)->GetFrame()), m_Panel->SnifferLevel(9.0f));
}

// The house and each culture widget show the detail box while the mouse is over them; the draw entry draws
// through the panel's service.
TEST_F(gmoConstructionPanelTest, TheSnifferHoverShowsTheDetailBoxAndTheHouseDrawsTheLink)
{
    ASSERT_TRUE(m_Panel->Init());
    qoWidget* box = m_Panel->GetSnifferHintBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsVisible());
    for (const char* name : {"CULTUREHOUSE_MAIN", "CULTUREHOUSE_SUITS", "CULTUREHOUSE_BOBOS"})
    {
        SCOPED_TRACE(name);
        qoWidget* widget = Widget(name);
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->GetCallbackTable(), nullptr);
        ASSERT_NE(widget->GetCallbackTable()->m_OnHighlight, nullptr);
        widget->GetCallbackTable()->m_OnHighlight(widget, true);
        EXPECT_TRUE(box->IsVisible());
        EXPECT_TRUE(box->IsEnabled());
        widget->GetCallbackTable()->m_OnHighlight(widget, false);
        EXPECT_FALSE(box->IsVisible());
    }
    std::vector<int32_t> drawn;
    gmoConstructionServices& s = m_Panel->Services();
    s.m_GetPlacementState = [](int32_t& mode, int32_t& frames, P3f& point) {
        mode = 0;
        frames = 0;
        point = P3f();
        return true;
    };
    s.m_ProjectToScreen = [](const P3f&, float& x, float& y) {
        x = y = 10.0f;
        return true;
    };
    s.m_SetSnifferSubject = [](const P3f&) { return true; };
    s.m_DrawLink = [&drawn](const gmoSnifferLink& link) { drawn.push_back(link.m_Culture); };
    m_Sniffer[4] = 20.0f;
    m_Panel->GetCultureHouse()->RunDrawCallbacks();
    EXPECT_EQ(drawn, (std::vector<int32_t>{4}));
}

TEST_F(gmoConstructionPanelTest, AForcedBuildingOnAMapOfDistrictsNoneOwnedOpensTheDistrictOverlayFirst)
{
    Load();
    m_Districts = 2;
    m_Panel->SetForcedPrototype(m_Prototypes[0].get());
    EXPECT_EQ(m_Overlay.back(), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_TRUE(m_Modes.empty());
    // While it is set the panel neither opens nor reacts.
    m_Panel->Show();
    EXPECT_FALSE(m_Panel->GetColumn()->IsVisible());
    m_Panel->PressNode(Houses()->m_Children[0], 0);
    EXPECT_EQ(m_Placed, nullptr);
    m_Panel->SetForcedPrototype(nullptr);
    m_Districts = 1;
    m_Panel->SetForcedPrototype(m_Prototypes[2].get());
    EXPECT_EQ(m_Modes, (std::vector<int32_t>{0}));
    EXPECT_EQ(m_Placed, m_Prototypes[2].get());
}

TEST_F(gmoConstructionPanelTest, TheCheatsAreRefusedWhileTheGameCommandsAreRecorded)
{
    Load();
    m_Recording = true;
    EXPECT_FALSE(m_Panel->EnableFreeTechnology());
    EXPECT_FALSE(m_Panel->SetFreePrice(true));
    EXPECT_FALSE(m_Panel->IsFreeTechno());
    m_Recording = false;
    m_Locked = "cottage";
    EXPECT_TRUE(m_Panel->EnableFreeTechnology());
    EXPECT_TRUE(Houses()->m_Children[0]->m_TechnoAvailable);
    EXPECT_FALSE(m_Panel->EnableFreeTechnology());
}

TEST_F(gmoConstructionPanelTest, ALoopingOrTooDeepTreeIsCutAndToldBySection)
{
    std::ostringstream text;
    text << "[ROOT]\nroot0 = a\n[a]\nchild0 = b\n[b]\nchild0 = c\nchild1 = a\n[c]\nchild0 = d\n[d]\nchild0 = e\n";
    text << "[e]\nprototype0 = cottage\n";
    Load(text.str().c_str());
    EXPECT_EQ(m_Panel->GetSkippedSections(), (std::vector<std::string>{"e", "a"}));
    // Depth 3 is the deepest node.
    gmoLeaf* d = Root(0)->m_Children[0]->m_Children[0]->m_Children[0];
    EXPECT_EQ(d->m_Depth, 3u);
    EXPECT_TRUE(d->m_Children.empty());

    std::ostringstream wide;
    wide << "[ROOT]\nroot0 = w\n[w]\n";
    for (int i = 0; i < 300; ++i)
        wide << "prototype" << i << " = p" << i << "\n";
    m_Panel = std::make_unique<gmoConstructionPanel>();
    Load(wide.str().c_str());
    EXPECT_EQ(Root(0)->m_Children.size(), size_t(gmoConstructionPanel::MaxChildren));
}

TEST(gmoLeafProperties, TheLeafsTableListsItsElevenPropertiesWithFlags2)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    {
        qpPropertySet<gmoLeaf>* table = gmoLeaf::GetPropertyTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(gmoLeaf::GetPropertyTable(), table);
        for (const char* path : {"Name", "Depth", "Type", "Index", "PriceAvailable", "TechnoAvailable", "Pushed",
                                 "Forbidden", "OrderPanel", "Preselect", "AsPrototype"})
            EXPECT_NE(table->FindProperty(path), nullptr) << path;
    }
    qpPropertyManager::Stop();
}

TEST_F(gmoConstructionPanelTest, ThePanelAnswersThePrototypesPlacementAndUnitsTablesWhileItExists)
{
    Load();
    proPrototype extra;
    extra.SetName(qkString("lodge"));
    EXPECT_EQ(proGetGameModeHooks().m_MakeCatalogueLeaf(qkString("big houses"), extra), Houses());
    qkString path;
    EXPECT_TRUE(proGetGameModeHooks().m_GetCatalogueLeafPath(*Houses(), path));
    EXPECT_STREQ(path.c_str(), "big houses");
    proGetGameModeHooks().m_AddBonusBuilding(extra);
    ASSERT_EQ(m_Panel->GetBonusButtons().size(), 1u);
    EXPECT_STREQ(m_Panel->GetBonusButtons()[0]->GetName().c_str(), "BUTTON_BONUSBUILD_lodge");
    EXPECT_EQ(m_Panel->GetBonusButtons()[0]->GetUserPointer<proPrototype>(), &extra);

    m_Panel->UpdateAvailability();
    m_Panel->PressNode(m_Panel->GetDestructionNode(), 0);
    EXPECT_TRUE(uniGetUnitHooks().m_IsDemolitionMode());
    m_Panel->SetForcedPrototype(m_Prototypes[0].get());
    EXPECT_TRUE(entGetPosingHooks().m_HasForcedPrototype());
    entGetPosingHooks().m_ClearForcedPrototype();
    EXPECT_EQ(m_Panel->GetForcedPrototype(), nullptr);
    EXPECT_FALSE(entGetInterfaceHooks().m_IsGameUnrestricted());

    m_Panel.reset();
    EXPECT_EQ(proGetGameModeHooks().m_MakeCatalogueLeaf(qkString("big houses"), extra), nullptr);
    EXPECT_FALSE(uniGetUnitHooks().m_IsDemolitionMode());
}

void gmoBindConstructionServices(gmoConstructionServices& s);

// What a left press does before anything else, in order: the default bindings back, the open windows closed,
// the placement's pending click forgotten, the click played; a right press does none of it, and a forced placement
// still clicks but goes no further.
TEST_F(gmoConstructionPanelTest, ALeftPressRestoresTheBindingsClosesTheWindowsAndClicksFirst)
{
    Load();
    std::vector<std::string> calls;
    gmoConstructionServices& s = m_Panel->Services();
    s.m_RestoreDefaultBindings = [&] { calls.push_back("bindings"); };
    s.m_CloseDomainWindows = [&] { calls.push_back("windows"); };
    s.m_PlaySound = [&](const char* sound) { calls.push_back(sound); };
    s.m_ClearPendingClick = [&] { calls.push_back("click"); };
    s.m_StartPosing = [&](int32_t, bool) { calls.push_back("posing"); };
    m_Panel->UpdateAvailability();
    m_Panel->PressNode(Root(0)->m_Children[0], 1);
    EXPECT_TRUE(calls.empty());
    m_Panel->PressNode(Root(0)->m_Children[0], 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"bindings", "windows", "click", "CLIC01", "posing"}));
    calls.clear();
    m_Panel->SetForcedPrototype(m_Prototypes[0].get());
    calls.clear();
    m_Panel->PressNode(Houses()->m_Children[0], 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"bindings", "windows", "click", "CLIC01"}));
}

// The demolition binds its hover to the mouse move only when it comes on; a forced building removes the
// preview and hides the construction button; a station colours the roads by its kind.
TEST_F(gmoConstructionPanelTest, DemolitionBindsItsHoverAForcedBuildingHidesTheToggleAndAStationColoursTheRoads)
{
    Load();
    int binds = 0, previews = 0;
    std::vector<bool> toggles;
    std::vector<int32_t> colours;
    gmoConstructionServices& s = m_Panel->Services();
    s.m_BindDestructionHover = [&] { ++binds; };
    s.m_RemovePreview = [&] { ++previews; };
    s.m_ShowConstructionToggle = [&](bool on) { toggles.push_back(on); };
    s.m_SetRoadColorMode = [&](int32_t mode) { colours.push_back(mode); };
    std::vector<proPrototype*> influences;
    s.m_ShowInfluences = [&](proPrototype* prototype) { influences.push_back(prototype); };
    m_Panel->UpdateAvailability();
    m_Panel->PressNode(m_Panel->GetDestructionNode(), 0);
    m_Panel->PressNode(m_Panel->GetDestructionNode(), 0);
    EXPECT_EQ(binds, 1);

    struct Station
    {
        bool m_Taxi, m_Bus, m_Metro;
        std::vector<int32_t> m_Colours;
    };
    // A station colours the roads; any other building shows the influences of what it emits instead.
    const Station stations[] = {
        {true, true, true, {0}}, {false, true, true, {1}}, {false, false, true, {2}}, {false, false, false, {}}};
    for (const Station& station : stations)
    {
        colours.clear();
        influences.clear();
        m_Prototypes[1]->m_IsStationTaxi = station.m_Taxi;
        m_Prototypes[1]->m_IsStationBus = station.m_Bus;
        m_Prototypes[1]->m_IsStationMetro = station.m_Metro;
        m_Panel->PressNode(Houses()->m_Children[1], 0);
        EXPECT_EQ(colours, station.m_Colours) << station.m_Taxi << station.m_Bus << station.m_Metro;
        EXPECT_EQ(influences, station.m_Colours.empty() ? std::vector<proPrototype*>{m_Prototypes[1].get()}
                                                        : std::vector<proPrototype*>{});
    }

    m_Panel->SetForcedPrototype(m_Prototypes[0].get());
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(toggles, (std::vector<bool>{false}));
}

// The placement mode by the building's entity class: plain buildings (3, the services and huts) are placed as
// housing and workplaces are; a bridge's class takes the road-building mode; an unknown class places nothing.
TEST_F(gmoConstructionPanelTest, TheBuildingsClassChoosesItsPlacementMode)
{
    Load();
    struct Case
    {
        uint32_t m_Class;
        bool m_CarpetMotif;
        std::vector<int32_t> m_Modes;
    };
    const Case cases[] = {{1, false, {0}},  {3, false, {0}},  {7, false, {0}}, {10, false, {0}}, {11, false, {0}},
                          {28, false, {0}}, {26, false, {0}}, {2, false, {1}}, {11, true, {10}}, {5, false, {}}};
    for (const Case& c : cases)
    {
        m_Modes.clear();
        m_Prototypes[0]->m_EntityClassID = c.m_Class;
        m_Prototypes[0]->m_IsCarpetMotif = c.m_CarpetMotif;
        m_Panel->SelectPrototypeForPlacement(m_Prototypes[0].get());
        EXPECT_EQ(m_Modes, c.m_Modes) << "class " << c.m_Class;
    }
}

// The panel is built after the prototypes loaded: its first show binds the tree's building entries, whose
// buttons then start placements, and declares the demolition's hover action once.
TEST_F(gmoConstructionPanelTest, TheFirstShowBindsTheBuildingEntriesAndDeclaresTheDemolitionHover)
{
    const std::filesystem::path tree = m_Folder.Path() / "tree_root.ini";
    std::ofstream(tree) << s_Tree;
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString(tree.c_str()), true, true));
    m_Panel->LoadTree(ini, nullptr);
    ASSERT_EQ(Houses()->m_Children.size(), 3u);
    EXPECT_EQ(Houses()->m_Children[0]->m_Prototype, nullptr);
    int hovers = 0;
    m_Panel->Services().m_DeclareDestructionHover = [&] { ++hovers; };
    m_Panel->PostIgnit();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Houses()->m_Children[i]->m_Prototype, m_Prototypes[i].get());
        EXPECT_EQ(Houses()->m_Children[i]->m_Type, 1u);
    }
    EXPECT_EQ(hovers, 1);
    m_Panel->PressNode(Houses()->m_Children[2], 0);
    EXPECT_EQ(m_Placed, m_Prototypes[2].get());
}

// The game's own binding asks the script module's forbidden list while the script module has set it, and
// forbids nothing without it.
TEST(gmoConstructionServicesTest, TheForbiddenListIsTheScriptModulesWhileItIsSet)
{
    gmoConstructionServices services;
    gmoBindConstructionServices(services);
    EXPECT_FALSE(services.m_IsForbidden(qkString("stadium")));
    gmoConstructionPanel::s_IsPrototypeForbidden = [](const qkString& name) {
        return std::string(name.c_str()) == "stadium";
    };
    EXPECT_TRUE(services.m_IsForbidden(qkString("stadium")));
    EXPECT_FALSE(services.m_IsForbidden(qkString("manor")));
    gmoConstructionPanel::s_IsPrototypeForbidden = nullptr;
    EXPECT_FALSE(services.m_IsForbidden(qkString("stadium")));
}

// Placement's three calls into the panel: a house placed shows the sniffer's box (the housing hint) and its end
// hides it; a block of houses committed holds the availability pass (it answers true and changes nothing)
// until the flag is cleared, which runs one pass; the construction text goes to the in-game screen (none here).
TEST_F(gmoConstructionPanelTest, PlacementShowsTheHousingHintHoldsAvailabilityForABlockAndShowsItsText)
{
    Load();
    ASSERT_TRUE(m_Panel->Init());
    qoWidget* house = m_Panel->GetCultureHouse();
    ASSERT_NE(house, nullptr);
    EXPECT_FALSE(house->IsVisible());
    entGetPosingHooks().m_ShowHousingHint(true);
    EXPECT_TRUE(house->IsVisible());
    entGetPosingHooks().m_ShowHousingHint(false);
    EXPECT_FALSE(house->IsVisible());

    m_Panel->UpdateAvailability();
    gmoLeaf* manor = Houses()->m_Children[1];
    ASSERT_TRUE(manor->m_PriceAvailable);
    m_Money = 0.0f;
    entGetPosingHooks().m_SetHousingFlag(true);
    EXPECT_TRUE(m_Panel->UpdateAvailability());
    EXPECT_TRUE(manor->m_PriceAvailable);
    entGetPosingHooks().m_SetHousingFlag(false);
    EXPECT_FALSE(manor->m_PriceAvailable);
    entGetPosingHooks().m_ShowConstructionText("MR_BUILD_TOWNHALL");
}

// With the input-event module: the panel declares the demolition's actions at Init and its hover at the first
// show, binds the hover to the mouse move when the demolition comes on, and a refresh left pending by money
// booked in bulk runs when the default bindings come back.
TEST_F(gmoConstructionPanelTest, TheDemolitionsActionsAreDeclaredAndBoundAndRestoringTheBindingsRunsAPendingRefresh)
{
    genModuleEvent events(nullptr);
    events.Ignite("");
    events.TakeDefaultCopy();
    Load();
    ASSERT_TRUE(m_Panel->Init());
    EXPECT_GE(events.FindAction("DesctructionTargetSelected"), 0);
    EXPECT_GE(events.FindAction("DesctructionTargetDrag"), 0);
    m_Panel->PostIgnit();
    EXPECT_GE(events.FindAction("OnMouseMoveDestruction"), 0);
    EXPECT_EQ(events.GetBoundAction(genModuleEvent::EVENT_MOVE, 0, genModuleEvent::MODIFIER_NONE), nullptr);
    m_Panel->PressNode(m_Panel->GetDestructionNode(), 0);
    ASSERT_TRUE(m_Panel->IsDestructionMode());
    const char* bound = events.GetBoundAction(genModuleEvent::EVENT_MOVE, 0, genModuleEvent::MODIFIER_NONE);
    ASSERT_NE(bound, nullptr);
    EXPECT_STREQ(bound, "OnMouseMoveDestruction");

    gmoLeaf* manor = Houses()->m_Children[1];
    ASSERT_TRUE(manor->m_PriceAvailable);
    m_Money = 0.0f;
    m_Panel->RequestRefresh();
    events.RestoreDefaultBindings();
    EXPECT_FALSE(m_Panel->IsRefreshPending());
    EXPECT_FALSE(manor->m_PriceAvailable);
    EXPECT_EQ(events.GetBoundAction(genModuleEvent::EVENT_MOVE, 0, genModuleEvent::MODIFIER_NONE), nullptr);
    m_Panel.reset();
    events.Shutdown();
}

// The definitions file as the game names it (backslashes, another case than the disk's folder): the panel's
// first load records its widgets, a second load of the same panel (a situation loaded) finds them made and
// records nothing, and the panel's end writes the first load's definitions, which read back. A later run that
// makes the same widgets finds them all recorded and leaves the file, and its backup, as they are.
TEST_F(gmoConstructionPanelTest, TheDefinitionsAreSavedUnderTheDataNameOnceAndAFileThatHoldsThemIsLeftAsItIs)
{
    ASSERT_EQ(cVirtualTable::Get(), nullptr);
    const std::filesystem::path folder = m_Folder.Path() / "data" / "interface";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "tree_root.ini") << s_Tree;
    std::ofstream(folder / "ConstructionPanel.ini") << "; widgets\n[SAWMILLICON]\nX = 0\n";
    cVirtualTable* table = cVirtualTable::Create();
    const std::unique_ptr<cVirtualTable, void (*)(cVirtualTable*)> ending(
        table, [](cVirtualTable*) { cVirtualTable::Destroy(); });
    table->AddFolder(qkString((m_Folder.Path().string() + "\\DATA\\Interface").c_str()));
    const qkString* path = table->Find("ConstructionPanel.ini");
    ASSERT_NE(path, nullptr);
    EXPECT_NE(std::string(path->c_str()).find('\\'), std::string::npos) << path->c_str();

    ASSERT_TRUE(m_Panel->Load());
    ASSERT_TRUE(m_Panel->Load());
    m_Panel.reset();
    qkINI saved;
    ASSERT_TRUE(saved.Load(qkString((folder / "ConstructionPanel.ini").c_str()), true, false));
    EXPECT_EQ(saved.GetInt("SAWMILLICON", "X", -1), 0);
    EXPECT_EQ(saved.GetInt("CONSTRUCTION_PANEL_CONSTRUCTION", "X", -1), 10);
    EXPECT_EQ(saved.GetInt("CONSTRUCTION_PANEL_CONSTRUCTION", "Y", -1), 85);
    ASSERT_TRUE(saved.GetValue("CONSTRUCTION_BUTTON_COTTAGE", "BTN_SUB_TYPE", ""));
    EXPECT_STREQ(saved.GetCurrentValue().c_str(), "SWITCH");
    EXPECT_TRUE(std::filesystem::exists(folder / "ConstructionPanel.ini.bak"));

    // A run on the file that holds the definitions: new widgets, the same definitions.
    std::ifstream in(folder / "ConstructionPanel.ini");
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(folder / "ConstructionPanel.ini.bak");
    m_Ui.Stop();
    ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
    m_Panel = std::make_unique<gmoConstructionPanel>();
    ASSERT_TRUE(m_Panel->Load());
    EXPECT_NE(Widget("CONSTRUCTION_BUTTON_COTTAGE"), nullptr);
    EXPECT_FALSE(m_Panel->HasDefinitionsAdded());
    m_Panel.reset();
    std::ifstream again(folder / "ConstructionPanel.ini");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "ConstructionPanel.ini.bak"));
}
