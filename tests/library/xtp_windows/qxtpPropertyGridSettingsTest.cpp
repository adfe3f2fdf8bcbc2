// Tests of the grid's own settings: the defaults shown in the grid setup, the colours kept in the view's order
// behind a read and write in the grid's order, a settings file saved by one grid and loaded by another, the help
// pane's switch, and the set's ownership by the property manager.
#include "pfDesktopFileDialog.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "qxtpPropertyGrid.h"
#include "vhGridSample.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class qxtpPropertyGridSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("gridsettings"));
        ASSERT_TRUE(m_Grid.Create({0, 0, 400, 600}, 7));
        ASSERT_TRUE(m_Other.Create({0, 0, 400, 600}, 8));
        pfDesktopFileDialog::ClearAnswers();
    }
    void TearDown() override { pfDesktopFileDialog::ClearAnswers(); }
    bool Show(qxtpPropertyGrid& grid, vhGridSample& object)
    {
        qpVariableIterator it(m_Set.GetIterator(&object));
        it.Reset();
        return grid.SetObject(it, false);
    }
    static std::string Text(qxtpPropertyGrid& grid, const char* path)
    {
        qpVariable* variable = grid.GetSettingsVariable(path);
        if (variable == nullptr)
            return "(none)";
        qkString text;
        variable->ToString(text);
        return text.c_str();
    }
    static bool Write(qxtpPropertyGrid& grid, const char* path, const char* text)
    {
        qpVariable* variable = grid.GetSettingsVariable(path);
        return variable != nullptr && variable->FromString(qkString(text));
    }
    static std::string RowText(qxtpPropertyGrid& grid, const char* path)
    {
        qxtpPropertyGridItem* row = grid.FindRow(path);
        return row != nullptr ? row->GetValue().c_str() : "(no row)";
    }

    vhTempFolder m_Folder;
    vhGridSampleSet m_Set;
    qxtpPropertyGrid m_Grid;
    qxtpPropertyGrid m_Other;
};

// "&Grid Setup" on a grid with default settings: DEBUG excluded, nothing shown only, the name filter off on "*",
// 25 predefined filters at most, dynamic refresh on, scroll 0; every path of the set, the two weights only with a
// view window.
TEST_F(qxtpPropertyGridSettingsTest, GridSetupShowsTheDefaults)
{
    vhGridSample object;
    ASSERT_TRUE(Show(m_Grid, object));
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_GRID_SETUP);
    m_Grid.Update(nullptr, true);
    EXPECT_EQ(RowText(m_Grid, "ExcludedFlags"), "DEBUG");
    EXPECT_EQ(Text(m_Grid, "ExcludedFlags"), "DEBUG");
    EXPECT_EQ(Text(m_Grid, "ShowOnlyFlags"), "NONE");
    EXPECT_EQ(RowText(m_Grid, "ShowOnlyMatching"), "0");
    EXPECT_EQ(Text(m_Grid, "ShowOnlyMatching"), "0");
    EXPECT_EQ(Text(m_Grid, "ShowOnlyMatching/NameFilter"), "*");
    EXPECT_EQ(RowText(m_Grid, "MaxPreDefinedFilters"), "25");
    EXPECT_EQ(Text(m_Grid, "DynamicUpdate"), "1");
    EXPECT_EQ(RowText(m_Grid, "ScrollPos"), "0");
    EXPECT_EQ(Text(m_Grid, "ShowHelp"), "1");
    EXPECT_EQ(Text(m_Grid, "DividerPos"), "0.5");
    const char* const paths[] = {"Colors/Text/BaseColor",
                                 "Colors/Text/BaseColorDyn",
                                 "Colors/Text/NoValueColor",
                                 "Colors/Text/DebugColor",
                                 "Colors/Text/Help",
                                 "Colors/Text/Category",
                                 "Colors/Back/Help",
                                 "Colors/Back/View",
                                 "Colors/Back/Selection",
                                 "ExpandedCategories",
                                 "EntryPoint",
                                 "PreDefinedFilters"};
    for (const char* path : paths)
        EXPECT_NE(m_Grid.GetSettingsVariable(path), nullptr) << path;
    // Without the view's window the weights have no variable for the grid.
    EXPECT_EQ(m_Grid.GetSettingsVariable("Colors/Text/NormalWeight"), nullptr);
    EXPECT_EQ(m_Grid.GetSettingsVariable("Colors/Text/BoldWeight"), nullptr);
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_EXIT_CONFIG);
    EXPECT_NE(m_Grid.FindRow("Name"), nullptr);
}

// The kit's colours are kept with red in the lowest byte; the three converted ones read and write in the grid's
// order, the two help colours are the kit's fields as they are; the top byte passes both ways.
TEST_F(qxtpPropertyGridSettingsTest, ColoursReadBackAsWrittenWhileTheKitKeepsItsOrder)
{
    const qgColor red(255, 0, 0, 0x80);
    const char* const redText = "255,0,0,128";
    struct Case
    {
        const char* m_Path;
        qgColor (qxtpPropertyGrid::*m_Kit)() const;
        bool m_Swapped;
    };
    const Case cases[] = {{"Colors/Back/View", &qxtpPropertyGrid::GetKitViewBack, true},
                          {"Colors/Back/Selection", &qxtpPropertyGrid::GetKitSelection, true},
                          {"Colors/Text/Category", &qxtpPropertyGrid::GetKitCategoryText, true},
                          {"Colors/Text/Help", &qxtpPropertyGrid::GetKitHelpText, false},
                          {"Colors/Back/Help", &qxtpPropertyGrid::GetKitHelpBack, false}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Write(m_Grid, c.m_Path, redText)) << c.m_Path;
        const uint32_t kit = (m_Grid.*c.m_Kit)().m_Value;
        EXPECT_EQ(kit, c.m_Swapped ? qxtpPropertyGrid::ToViewColor(red) : red.m_Value) << c.m_Path;
        EXPECT_EQ(kit >> 24, 0x80u) << c.m_Path;
        EXPECT_EQ(Text(m_Grid, c.m_Path), redText) << c.m_Path;
    }
    // The kit's view background starts white, its selection dark blue (in the view's order 0x6A240A).
    EXPECT_EQ(m_Other.GetKitViewBack().m_Value, 0x00FFFFFFu);
    EXPECT_EQ(m_Other.GetKitSelection().m_Value, 0x006A240Au);
    // The debug colour's entry is made by reading it.
    m_Other.GetFlagColors().erase(2u);
    EXPECT_EQ(m_Other.GetFlagColors().count(2u), 0u);
    EXPECT_EQ(Text(m_Other, "Colors/Text/DebugColor"), "0,0,0,0");
    EXPECT_EQ(m_Other.GetFlagColors().count(2u), 1u);
}

// The settings saved to XML in the grid setup and loaded by another grid's setup give it the same colours,
// filters and history.
TEST_F(qxtpPropertyGridSettingsTest, SettingsSavedByOneGridLoadIntoAnother)
{
    vhGridSample object;
    ASSERT_TRUE(Show(m_Grid, object));
    ASSERT_TRUE(Show(m_Other, object));
    ASSERT_TRUE(Write(m_Grid, "Colors/Text/BaseColor", "16,32,48,255"));
    ASSERT_TRUE(Write(m_Grid, "Colors/Back/View", "1,2,3,4"));
    ASSERT_TRUE(Write(m_Grid, "ExcludedFlags", "24"));
    ASSERT_TRUE(Write(m_Grid, "ShowOnlyFlags", "READONLY"));
    ASSERT_TRUE(Write(m_Grid, "ShowOnlyMatching/NameFilter", "Near"));
    ASSERT_TRUE(Write(m_Grid, "MaxPreDefinedFilters", "7"));
    ASSERT_TRUE(Write(m_Grid, "DividerPos", "0.25"));
    m_Grid.GetPreDefinedFilters().push_back(qkString("Camera"));
    m_Grid.GetPreDefinedFilters().push_back(qkString("Near"));
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_GRID_SETUP);
    const std::string path = (m_Folder.Path() / "grid.xml").string();
    pfDesktopFileDialog::PushAnswer(path);
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_SAVE_XML);

    m_Other.OnCommand(qxtpPropertyGrid::CMD_GRID_SETUP);
    pfDesktopFileDialog::PushAnswer(path);
    m_Other.OnCommand(qxtpPropertyGrid::CMD_LOAD_XML);
    const char* const same[] = {"Colors/Text/BaseColor",
                                "Colors/Back/View",
                                "Colors/Back/Selection",
                                "ExcludedFlags",
                                "ShowOnlyFlags",
                                "ShowOnlyMatching",
                                "ShowOnlyMatching/NameFilter",
                                "MaxPreDefinedFilters",
                                "DividerPos",
                                "PreDefinedFilters"};
    for (const char* setting : same)
        EXPECT_EQ(Text(m_Other, setting), Text(m_Grid, setting)) << setting;
    EXPECT_EQ(m_Other.GetKitViewBack().m_Value, m_Grid.GetKitViewBack().m_Value);
    EXPECT_EQ(m_Other.GetExcludeFilter().GetMask(), 0x18u);
    EXPECT_EQ(m_Other.GetShowOnlyFilter().GetMask(), 0x08u);
    EXPECT_STREQ(m_Other.GetNameFilter().GetName().c_str(), "Near");
    ASSERT_EQ(m_Other.GetPreDefinedFilters().size(), 2u);
    EXPECT_STREQ(m_Other.GetPreDefinedFilters()[1].c_str(), "Near");
    EXPECT_DOUBLE_EQ(m_Other.GetDividerPos(), 0.25);
    // The loading grid is still in its setup, on its own settings (the loaded flag filters now show only the
    // read-only rows, of which the settings have none).
    EXPECT_TRUE(m_Other.GetSavedIterator().IsValid());
    EXPECT_EQ(m_Other.GetRowCount(), 0u);
}

// "ShowHelp" 0 hides the pane (the rows' area grows to the bottom) and the menu's "Show &Help" loses its mark.
TEST_F(qxtpPropertyGridSettingsTest, ShowHelpZeroHidesThePane)
{
    const int32_t shownBottom = m_Grid.GetVisibleArea().m_Bottom;
    ASSERT_TRUE(Write(m_Grid, "ShowHelp", "0"));
    EXPECT_FALSE(m_Grid.IsHelpShown());
    EXPECT_GT(m_Grid.GetVisibleArea().m_Bottom, shownBottom);
    m_Grid.SetMenuTracker([](const qxtpMenu&, int32_t, int32_t) { return 0u; });
    m_Grid.OnContextMenu(10, 10);
    const qxtpMenu::Entry* help = m_Grid.GetContextMenu().Find(qxtpPropertyGrid::CMD_SHOW_HELP);
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->m_Checked);
    ASSERT_TRUE(Write(m_Grid, "ShowHelp", "5"));
    EXPECT_TRUE(m_Grid.IsHelpShown());
    EXPECT_EQ(Text(m_Grid, "ShowHelp"), "1");
}

// The editor's start hands the set to the property manager, which destroys it when it stops; a grid asking for
// its settings after that gets a set of the grid library's own.
TEST(qxtpPropertyGridSettingsOwnerTest, ThePropertyManagerOwnsTheDeclaredSet)
{
    qpPropertyManager* manager = qpPropertyManager::Start(false);
    ASSERT_NE(manager, nullptr);
    qpBasePropertySet* set = qxtpPropertyGrid::DeclareSettings();
    ASSERT_NE(set, nullptr);
    bool owned = false;
    for (qpBasePropertySet* registered : manager->GetClasses())
        owned = owned || registered == set;
    EXPECT_TRUE(owned);
    // Declared once: a second call gives the same set, registered once.
    EXPECT_EQ(qxtpPropertyGrid::DeclareSettings(), set);
    size_t count = 0;
    for (qpBasePropertySet* registered : manager->GetClasses())
        count += registered == set ? 1 : 0;
    EXPECT_EQ(count, 1u);
    qpPropertyManager::Stop();
    qxtpPropertyGrid grid;
    ASSERT_TRUE(grid.Create({0, 0, 100, 100}, 1));
    EXPECT_NE(grid.GetSettingsVariable("ScrollPos"), nullptr);
}

// The sample data's settings file is what a grid with the editor's filters saves in its setup, and it loads
// into another grid's setup as it was saved.
TEST_F(qxtpPropertyGridSettingsTest, TheSampleSettingsFileIsASetupSave)
{
    const std::string sample = std::string(VH_DATA_DIR) + "/Editor/GridSettings.xml";
    m_Grid.GetPreDefinedFilters().push_back(qkString("SIM*"));
    m_Grid.GetPreDefinedFilters().push_back(qkString("TOPOGRAPHY*"));
    m_Grid.GetPreDefinedFilters().push_back(qkString("SCORING*"));
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_GRID_SETUP);
    const std::string path =
        std::getenv("VH_WRITE_EXPECTED") != nullptr ? sample : (m_Folder.Path() / "grid.xml").string();
    pfDesktopFileDialog::PushAnswer(path);
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_SAVE_XML);
    const auto read = [](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(path), read(sample));

    m_Other.OnCommand(qxtpPropertyGrid::CMD_GRID_SETUP);
    pfDesktopFileDialog::PushAnswer(sample);
    m_Other.OnCommand(qxtpPropertyGrid::CMD_LOAD_XML);
    ASSERT_EQ(m_Other.GetPreDefinedFilters().size(), 3u);
    EXPECT_STREQ(m_Other.GetPreDefinedFilters()[2].c_str(), "SCORING*");
    EXPECT_EQ(Text(m_Other, "ExcludedFlags"), Text(m_Grid, "ExcludedFlags"));
    EXPECT_EQ(Text(m_Other, "Colors/Back/View"), Text(m_Grid, "Colors/Back/View"));
}

} // namespace
