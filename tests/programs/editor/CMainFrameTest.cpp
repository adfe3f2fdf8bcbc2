// Tests of the palette host, the toolbox and the main frame: selection, close box, keys, places, refreshes, captions.
#include "CMainFrame.h"
#include "CCitizenViewer.h"
#include "CPaletteBase.h"
#include "CPaletteHost.h"
#include "CPrototypeEditor.h"
#include "CToolPalette.h"
#include "CWindowPositions.h"
#include "cBuildingPalette.h"
#include "cCarpetDebugger.h"
#include "cMeshView.h"
#include "coDebugMenu.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"
#include "pfMenu.h"
#include "simCitoyen.h"
#include "vhTempFolder.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A palette that records its operations as "<caption> <operation>".
class RecordingPalette : public CPaletteBase
{
public:
    // The palette keeps a reference to the caller's log, not a copy. Palettes built on one log
    // append to it in call order, so a single comparison of the vector checks which palettes were
    // called and in what sequence.
    RecordingPalette(uint32_t id, const std::string& caption, pfDesktopWindow* parent, std::vector<std::string>& log)
        : CPaletteBase(id, caption, parent), m_Log(log)
    {
    }
    // The three overrides record and do nothing else: they don't call the base class, so the log
    // holds the host's or the frame's calls and no effect of CPaletteBase.
    int32_t OnActivate() override
    {
        m_Log.push_back(GetCaption() + " activate");
        // An arbitrary value that differs from 0 and from the -1 of a failed selection, so a test
        // can tell that SelectPalette hands on the palette's own result.
        return 7;
    }
    void OnDeactivate() override { m_Log.push_back(GetCaption() + " deactivate"); }
    void Refresh() override { m_Log.push_back(GetCaption() + " refresh"); }

private:
    std::vector<std::string>& m_Log;
};

class CPaletteHostTest : public pfDesktopHeadlessTest
{
protected:
    // The combo box is given to the host before the palettes are added, and the first test then
    // finds their three captions in it. The toolbox's window must exist by then too, as it is the
    // palettes' parent.
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        m_Toolbox = std::make_unique<CToolPalette>(m_Host);
        m_Host.SetComboBox(&m_Toolbox->GetComboBox());
        for (const char* caption : {"A", "B", "C"})
        {
            // The three palettes share the id 200, so the tests tell them apart by caption and by
            // their index in the host: A is 0, B is 1, C is 2.
            m_Palettes.push_back(std::make_unique<RecordingPalette>(200, caption, &m_Toolbox->GetWindow(), m_Log));
            m_Host.AddPalette(caption, m_Palettes.back().get());
        }
        m_Toolbox->GetWindow().Show(true);
    }
    // The palettes go before the toolbox, whose window is their parent, and both go before the
    // base fixture ends the headless desktop.
    void TearDown() override
    {
        m_Palettes.clear();
        m_Toolbox.reset();
        pfDesktopHeadlessTest::TearDown();
    }

    std::vector<std::string> m_Log;
    CPaletteHost m_Host;
    std::unique_ptr<CToolPalette> m_Toolbox;
    // Owns the palettes; the host is handed plain pointers. Holding them by unique_ptr keeps those
    // addresses valid when the vector grows during SetUp.
    std::vector<std::unique_ptr<RecordingPalette>> m_Palettes;
};

TEST_F(CPaletteHostTest, ThePalettesAreListedHiddenInTheCombo)
{
    // Adding palettes selects none of them: the current index stays -1 until a selection is made.
    EXPECT_EQ(m_Host.GetCurrent(), -1);
    ASSERT_EQ(m_Toolbox->GetComboBox().GetItemCount(), 3u);
    EXPECT_EQ(m_Toolbox->GetComboBox().GetItem(2), "C");
    for (const auto& palette : m_Palettes)
        EXPECT_FALSE(palette->IsWindowVisible());
    EXPECT_EQ(m_Toolbox->GetWindow().GetText(), "Toolbox");
    // With three palettes the valid indexes are 0 to 2, so 3 is the first one past the end. It
    // gives -1, and the empty log below shows that no palette was activated on the way.
    EXPECT_EQ(m_Host.SelectPalette(3), -1);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(CPaletteHostTest, SelectingClosingAndReopening)
{
    // This first selection calls the host directly; the later ones go through the combo box, which
    // must lead to the same activations. Nothing was current before, so there is no deactivation
    // in the log.
    EXPECT_EQ(m_Host.SelectPalette(0), 7);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A activate"}));
    m_Log.clear();

    // The same palette twice: deactivated, then activated again.
    m_Toolbox->GetComboBox().Choose(0);
    // Choosing the current palette is not skipped as a change to nothing: A goes through the full
    // pair of calls, the old palette's deactivation first.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A deactivate", "A activate"}));
    m_Log.clear();

    m_Toolbox->GetComboBox().Choose(2);
    // Going from index 0 to 2 deactivates A before C is activated, and B in between is not
    // touched. The host also swaps the windows' visibility, since the recording overrides don't
    // show or hide anything.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A deactivate", "C activate"}));
    EXPECT_FALSE(m_Palettes[0]->IsWindowVisible());
    EXPECT_TRUE(m_Palettes[2]->IsWindowVisible());
    m_Log.clear();

    // Enter and Escape leave the toolbox open.
    EXPECT_TRUE(m_Toolbox->GetWindow().Key({pfDesktopKeyKind::Down, pfDK_RETURN}));
    EXPECT_TRUE(m_Toolbox->GetWindow().Key({pfDesktopKeyKind::Down, pfDK_ESCAPE}));
    EXPECT_TRUE(m_Toolbox->GetWindow().IsShown());
    EXPECT_TRUE(m_Log.empty());

    // The close box: deactivated but current, the toolbox hidden.
    m_Toolbox->GetWindow().Close();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"C deactivate"}));
    EXPECT_FALSE(m_Toolbox->GetWindow().IsShown());
    // Closing keeps index 2 as the current one, which is why the reopening below logs a
    // deactivation first.
    EXPECT_EQ(m_Host.GetCurrent(), 2);
    EXPECT_FALSE(m_Palettes[2]->IsWindowVisible());
    m_Log.clear();

    // The toolbox command shows it and selects the combo's palette again.
    m_Toolbox->ShowAndReselect();
    // C was already deactivated by the close box, yet it is deactivated once more here, because it
    // is still current and reselecting it takes the same path as choosing the same palette twice.
    // A palette must therefore bear two OnDeactivate calls in a row.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"C deactivate", "C activate"}));
    EXPECT_TRUE(m_Palettes[2]->IsWindowVisible());
}

// SetUp makes just the temporary folder. Each test builds the frame itself through Create, because
// the positions file has to be in place before OnCreate is called.
class CMainFrameTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("CMainFrameTest"));
    }
    // The frame is destroyed while its folder and the headless desktop still exist, as it was
    // created with a file path in that folder.
    void TearDown() override
    {
        m_Frame.reset();
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    // Empty text writes no file, so the frame starts with a path at which nothing exists.
    // Otherwise the text replaces what an earlier call wrote, and the temporary stream is closed
    // at the end of its statement, before OnCreate gets the path.
    void Create(const std::string& positions)
    {
        const std::string file = (m_Temp.Path() / "windowsusers.ini").string();
        if (!positions.empty())
            std::ofstream(file) << positions;
        m_Frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(m_Frame->OnCreate(file.c_str()), 0);
    }

    vhTempFolder m_Temp;
    std::unique_ptr<CMainFrame> m_Frame;
};

TEST_F(CMainFrameTest, TheToolboxHoldsTheFourteenPalettesInOrderWithTheCameraShown)
{
    Create("");
    // The position in this list is the combo index, so inserting or moving a palette shifts the
    // index of those after it. Index 0, the camera, is the one selected at the start.
    const std::vector<std::string> expected = {
        "Camera Palette",   "Terrain Palette",        "Buildings Palette", "Forest Palette", "District Palette",
        "Weather Palette",  "NightDay Palette",       "Tree Palette",      "Level Palette",  "Script Palette",
        "Impostor Palette", "Game Frontiers Palette", "Water Palette",     "Sound Palette"};
    pfDesktopComboBox& combo = m_Frame->GetToolbox()->GetComboBox();
    ASSERT_EQ(combo.GetItemCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(combo.GetItem(i), expected[i]);
    EXPECT_EQ(combo.GetSelection(), 0);
    EXPECT_EQ(m_Frame->GetPaletteHost()->GetCurrent(), 0);
    // IsShown asks for the window's own state. The refresh test further down finds nothing visible
    // while the toolbox is hidden, so IsWindowVisible would be the wrong question here.
    EXPECT_TRUE(m_Frame->GetMember(CMainFrame::CAMERA)->GetWindow()->IsShown());
    EXPECT_FALSE(m_Frame->GetMember(CMainFrame::TERRAIN)->GetWindow()->IsShown());
    // The dialogs are windows of their own, hidden until their commands.
    EXPECT_EQ(m_Frame->GetMember(CMainFrame::MONEY)->GetWindow()->GetParent(), nullptr);
    EXPECT_EQ(m_Frame->GetMember(CMainFrame::MONEY)->GetTemplateId(), 135u);
    EXPECT_FALSE(m_Frame->GetMember(CMainFrame::MONEY)->IsWindowVisible());
    EXPECT_EQ(m_Frame->GetMember(CMainFrame::GAME_FRONTIERS)->GetWindow()->GetParent(), nullptr);
    EXPECT_TRUE(m_Frame->GetWindow()->ChooseMenuItem(CMainFrame::ID_PLAYER_MONEY));
    EXPECT_TRUE(m_Frame->GetMember(CMainFrame::MONEY)->IsWindowVisible());
    EXPECT_EQ(m_Frame->GetWindow()->GetMenuTitle(1), "&View");
    EXPECT_EQ(m_Frame->GetWindow()->GetMenuItemText(CMainFrame::ID_CARPET_PATTERN_EDITOR), "Carpet Pattern Editor");
}

// The carpet debugger has an entry of the View menu of its own, which shows it and activates it; the prototype
// editor's command shows the editor's tree.
TEST_F(CMainFrameTest, TheViewMenuShowsTheCarpetDebuggerAndThePrototypeEditor)
{
    Create("");
    EXPECT_EQ(m_Frame->GetWindow()->GetMenuItemText(CMainFrame::ID_CARPET_DEBUGGER), "Carpet debugger");
    CPaletteBase* debugger = m_Frame->GetMember(CMainFrame::CARPET_DEBUGGER);
    // GetMember returns the base class, so the cast is what proves that the slot holds the real
    // dialog and not a plain palette. The casts below do the same for the other slots.
    ASSERT_NE(dynamic_cast<cCarpetDebugger*>(debugger), nullptr);
    EXPECT_FALSE(debugger->IsWindowVisible());
    EXPECT_TRUE(m_Frame->GetWindow()->ChooseMenuItem(CMainFrame::ID_CARPET_DEBUGGER));
    EXPECT_TRUE(debugger->IsWindowVisible());
    EXPECT_NE(dynamic_cast<CPrototypeEditor*>(m_Frame->GetMember(CMainFrame::PROTOTYPE_EDITOR)), nullptr);
    EXPECT_NE(dynamic_cast<cBuildingPalette*>(m_Frame->GetMember(CMainFrame::BUILDING)), nullptr);
    EXPECT_NE(dynamic_cast<cMeshView*>(m_Frame->GetMember(CMainFrame::MESH_VIEW)), nullptr);
    EXPECT_EQ(m_Frame->GetMember(CMainFrame::MESH_VIEW)->GetWindow()->GetParent(), nullptr);
    EXPECT_TRUE(m_Frame->GetWindow()->ChooseMenuItem(CMainFrame::ID_PROTOTYPE_EDITOR));
    EXPECT_TRUE(m_Frame->GetMember(CMainFrame::PROTOTYPE_EDITOR)->IsWindowVisible());
}

// The citizen viewer has no menu item: the application's command 32808 shows it and lists the city's citizens.
TEST_F(CMainFrameTest, CommandCitizenViewerShowsTheViewerAndListsTheCitizens)
{
    Create("");
    auto* viewer = dynamic_cast<CCitizenViewer*>(m_Frame->GetMember(CMainFrame::CITIZEN_VIEWER));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetTemplateId(), 134u);
    // Owns the citizens; the qkVector holds plain pointers to them, the form in which the viewer's
    // source hands them over.
    std::vector<std::unique_ptr<simCitoyen>> owned;
    qkVector<simCitoyen*> citizens;
    for (int32_t i = 0; i < 3; ++i)
    {
        owned.push_back(std::make_unique<simCitoyen>(i));
        citizens.push_back(owned.back().get());
    }
    // The source captures the vector by reference, so the viewer sees its present content whenever
    // it asks. That lets the pop_back below change the list from three entries to two without
    // setting the source again.
    viewer->SetCitizenSource([&citizens] { return &citizens; });
    EXPECT_FALSE(viewer->IsWindowVisible());
    EXPECT_FALSE(m_Frame->GetWindow()->ChooseMenuItem(CMainFrame::ID_CITIZEN_VIEWER)) << "no menu item carries it";
    m_Frame->OnCommand(CMainFrame::ID_CITIZEN_VIEWER);
    EXPECT_TRUE(viewer->IsWindowVisible());
    ASSERT_EQ(viewer->GetList().GetItemCount(), 3u);
    // The citizen made with 2 is the third entry, index 2, and is listed with leading zeros to
    // three digits.
    EXPECT_EQ(viewer->GetList().GetItem(2), "002");
    // Shown again while visible, it lists them again.
    citizens.pop_back();
    m_Frame->OnCommand(CMainFrame::ID_CITIZEN_VIEWER);
    EXPECT_EQ(viewer->GetList().GetItemCount(), 2u);
    // The frame and its viewer live on until TearDown, but the vector ends with this test. The
    // source is replaced so that the viewer keeps no reference to a vector that is gone.
    viewer->SetCitizenSource([] { return nullptr; });
}

// One positions file and the toolbox corner expected from it: m_File is the file's whole text, m_X
// and m_Y are the place after it was limited to the screen.
struct PlaceCase
{
    const char* m_Name;
    const char* m_File;
    int32_t m_X;
    int32_t m_Y;
};

TEST_F(CMainFrameTest, WindowsUsersPlacesTheToolboxAtItsOwnSizeAndOnTheScreen)
{
    // The limits leave 32 pixels within reach. On the left x stops at 32 - WIDTH, so -5000 keeps a
    // strip of 32 on the screen; y stops at 0, so -40 becomes 0. On the right and at the bottom
    // the corner stops at 1024 - 32 = 992 and 768 - 32 = 736. The w and h of the first case have
    // no effect.
    const PlaceCase cases[] = {
        {"the file's place", "[PALETTE]\nx = 10\ny = 20\nw = 300\nh = 900\n", 10, 20},
        {"missing keys read 0", "[PALETTE]\ny = 5\n", 0, 5},
        {"negative values", "[PALETTE]\nx = -5000\ny = -40\n", 32 - CToolPalette::WIDTH, 0},
        {"huge values", "[PALETTE]\nx = 2000000000\ny = 99999\n", 1024 - 32, 768 - 32},
        {"another section only", "[OTHER]\nx = 10\ny = 20\n", 0, 0},
    };
    for (const PlaceCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Create(c.m_File);
        const pfDesktopRect& rect = m_Frame->GetToolbox()->GetWindow().GetRect();
        EXPECT_EQ(rect.m_X, c.m_X);
        EXPECT_EQ(rect.m_Y, c.m_Y);
        EXPECT_EQ(rect.m_Width, CToolPalette::WIDTH);
        EXPECT_EQ(rect.m_Height, CToolPalette::HEIGHT);
        // Assigning a new frame in Create would build it before the old one is destroyed. Letting
        // go here keeps two frames from existing at once.
        m_Frame.reset();
    }
}

TEST_F(CMainFrameTest, UpdatePalettesRefreshesOnlyTheVisibleMembersInOrder)
{
    Create("");
    std::vector<std::string> log;
    pfDesktopWindow* toolbox = &m_Frame->GetToolbox()->GetWindow();
    for (const CMainFrame::Member member : {CMainFrame::CAMERA, CMainFrame::BUILDING, CMainFrame::WEATHER,
                                            CMainFrame::SIM_FUNCTIONS, CMainFrame::PARAMETERS, CMainFrame::MONEY})
    {
        const CMainFrame::MemberInfo& info = CMainFrame::GetMemberInfo(member);
        // Members numbered below PALETTE_COUNT are toolbox palettes and get its window as parent;
        // the others are windows of their own. The parent decides whether hiding the toolbox hides
        // them too.
        const bool inToolbox = member < CMainFrame::PALETTE_COUNT;
        m_Frame->SetMember(member, std::make_unique<RecordingPalette>(info.m_TemplateId, info.m_Caption,
                                                                      inToolbox ? toolbox : nullptr, log));
    }
    m_Frame->UpdatePalettes();
    EXPECT_TRUE(log.empty()) << "nothing is visible while the frame's toolbox is hidden";

    toolbox->Show(true);
    for (const CMainFrame::Member member : {CMainFrame::BUILDING, CMainFrame::WEATHER, CMainFrame::SIM_FUNCTIONS,
                                            CMainFrame::PARAMETERS, CMainFrame::MONEY})
        m_Frame->GetMember(member)->ShowWindow(true);
    // The camera is hidden by hand, so it stands for a member that is skipped although its toolbox
    // is shown.
    m_Frame->GetMember(CMainFrame::CAMERA)->ShowWindow(false);
    m_Frame->UpdatePalettes();
    // The building palette and the money editor are never refreshed by the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"Edit Sim functions refresh", "Parameters Editor refresh",
                                             "Weather Palette refresh"}));
}

// The world frame's debug menu fills the frame's window-layer bar; the frame shows its commands and toggles at
// the end of "&Tools" and "&Sketches", once each, with the toggles' check marks and the grayed items.
TEST_F(CMainFrameTest, TheDebugMenuShowsInTheToolsAndSketchesMenus)
{
    Create("");
    pfMenu bar = m_Frame->GetDebugMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(pfGetMenuItemCount(bar), 6);
    // The commands' lambdas capture nothing, so what they change has to be static. The counter
    // outlives a run of the test and is set back to 0 before use.
    static bool s_Shadows = true;
    static int s_Runs = 0;
    s_Runs = 0;
    {
        coDebugMenu menu(nullptr, bar);
        menu.AddCategory("Cameras");
        menu.AddCommand("Cameras", "Reset", [] { ++s_Runs; });
        menu.AddTopCommand("Dump", [] { ++s_Runs; });
        menu.AddSketchToggleGroup("Render");
        menu.AddSketchToggle("Render", "Shadows", &s_Shadows, nullptr);
        menu.AddSketchDisabledItem("Render", "Later", nullptr);
        // "View2" is not in the editor's bar: its groups get no items.
        menu.AddView2ToggleGroup("Lost");
        pfDesktopFrame& window = *m_Frame->GetWindow();
        // Menus 2 and 4 are "&Tools" and "&Sketches". Their counts before mirroring are also the
        // indexes of the first items added, as new items go to the end.
        const size_t toolsBefore = window.GetMenuItemCount(2);
        const size_t sketchesBefore = window.GetMenuItemCount(4);
        // The four are Reset, Dump, Shadows and Later; the group "Lost" adds none. The second call
        // returns 0 because the items are already there, so the frame may mirror repeatedly
        // without doubling them.
        EXPECT_EQ(m_Frame->MirrorDebugMenu(), 4u);
        EXPECT_EQ(m_Frame->MirrorDebugMenu(), 0u);
        ASSERT_EQ(window.GetMenuItemCount(2), toolsBefore + 2);
        ASSERT_EQ(window.GetMenuItemCount(4), sketchesBefore + 2);
        const uint32_t reset = window.GetMenuItemId(2, toolsBefore);
        const uint32_t shadows = window.GetMenuItemId(4, sketchesBefore);
        const uint32_t later = window.GetMenuItemId(4, sketchesBefore + 1);
        EXPECT_EQ(window.GetMenuItemText(reset), "Cameras/Reset");
        EXPECT_EQ(window.GetMenuItemText(window.GetMenuItemId(2, toolsBefore + 1)), "Dump");
        EXPECT_EQ(window.GetMenuItemText(shadows), "Render/Shadows");
        EXPECT_TRUE(window.IsMenuItemChecked(shadows));
        EXPECT_FALSE(window.IsMenuItemEnabled(later));
        // The mirrored items keep the debug menu's own ids, as the OnCommand calls below show by
        // passing them straight to it. They have to stay within the range the frame sets aside for
        // them.
        for (uint32_t id : {reset, shadows, later})
        {
            EXPECT_GE(id, uint32_t(CMainFrame::ID_DEBUG_FIRST));
            EXPECT_LE(id, uint32_t(CMainFrame::ID_DEBUG_LAST));
        }
        // A toggle chosen in the debug menu: the mark follows on the next mirror.
        ASSERT_TRUE(menu.OnCommand(shadows));
        // The command flips the bool through the pointer given to AddSketchToggle. The frame's
        // mark is a copy, so it is brought up to date by the next MirrorDebugMenu.
        EXPECT_FALSE(s_Shadows);
        m_Frame->MirrorDebugMenu();
        EXPECT_FALSE(window.IsMenuItemChecked(shadows));
        ASSERT_TRUE(menu.OnCommand(reset));
        // Reset and Dump raise the same counter, so 1 means that Reset ran once and that mirroring
        // ran neither.
        EXPECT_EQ(s_Runs, 1);
    }
}

} // namespace
