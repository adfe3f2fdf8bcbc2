// Tests of the in-game editor and profiler panels over the widgets of their bundled definitions: the category
// and group buttons (valleys keep the relief group, ground's brushes and buttons), the texture buttons' colours,
// the texture brush's pair, variant and random flag, a brush rebinding only its six mouse actions, the terrain
// marks of the world editor's palette shown by the panel, the gold box, an item without a prototype and the
// profiler's cursor wrapping.
#include "gmoEditorPanel.h"
#include "genModuleEvent.h"
#include "gmoProfilerPanel.h"
#include "gmoTerrainBrushStarters.h"
#include "gmoUserValue.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgProfilerDisplay.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkProbase.h"
#include "qkReportError.h"
#include "qkTimeStampClock.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcGroundBrushes.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// The section names of a bundled definition file, in file order.
std::vector<std::string> Sections(const char* file)
{
    // A file that cannot be opened gives an empty list, because the first read already fails.
    std::ifstream in(std::filesystem::path(VH_DATA_DIR) / "overlay" / file);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (line.size() > 2 && line[0] == '[' && line.back() == ']' && line[1] != '#')
            names.push_back(line.substr(1, line.size() - 2));
    return names;
}

// Installed as an error handler by the editor panel's fixture; it drops the report, writing
// nothing and answering false.
bool Quiet(const qkErrorInfo&)
{
    return false;
}

// The widgets of editorpanel.ini (buttons, the panel a plain widget) in a widget manager, and a started terrain
// with its brushes and the input bindings.
class gmoEditorPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both setters return the handler they replace. The two are kept so that TearDown can
        // restore them for later tests.
        m_PreviousDefault = qkErrorManager::Get()->SetDefaultHandler(Quiet);
        m_PreviousFailed = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", Quiet});
        qoWidget* root = nullptr;
        // The root stays null until its own section is met, so WID_EDITORPANEL has to precede the
        // buttons in the file for them to become its children.
        for (const std::string& name : Sections("editorpanel.ini"))
        {
            if (name == "WID_EDITORPANEL")
                root = Add(qkNEW(0, qoWidget), name, nullptr);
            else
                Add(qkNEW(0, qoWidgetButton), name, root);
        }
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        // The marks are global and shared with the world editor's palette. They are reset before
        // the panel starts and again in TearDown, so that no choice carries over from one test to
        // another.
        gmoGetTerrainPanelMarks() = gmoTerrainPanelMarks();
        // The panel is set up after the widgets and the terrain exist, in the order Init,
        // InitRoot, Show. The tests therefore begin with a shown panel.
        ASSERT_TRUE(m_Panel.Init());
        ASSERT_TRUE(m_Panel.InitRoot());
        m_Panel.Show();
    }
    void TearDown() override
    {
        // The terrain is shut down before it is deleted, and both happen while the panel, the
        // events and the widgets are still alive, since members are destroyed only after TearDown.
        m_Terrain->Shutdown();
        delete m_Terrain;
        gmoGetTerrainPanelMarks() = gmoTerrainPanelMarks();
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", m_PreviousFailed});
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousDefault);
    }
    qoWidget* Add(qoWidget* widget, const std::string& name, qoWidget* parent)
    {
        widget->SetName(name.c_str());
        // The prefix is 17 characters long, so the second search looks for an underscore in the
        // rest of the name. "LEFT_EDIT_BUTTON_RELIEF" starts visible, while
        // "LEFT_EDIT_BUTTON_RELIEF_HILLS", with its further underscore, and names without the
        // prefix start hidden.
        widget->SetVisibleAndEnable(name.find("LEFT_EDIT_BUTTON_") == 0 && name.find('_', 17) == std::string::npos);
        m_Widgets.AddWidget(widget, parent);
        return widget;
    }
    qoWidget* Find(const char* name) { return m_Widgets.FindWidget(name); }
    // The widget must exist, as the result of Find is used unchecked.
    uint32_t Colour(const char* name) { return Find(name)->GetTextureState(0)->GetBackColor(); }
    // Calls the button's handler directly, with no mouse position and no look at its visibility,
    // so a test can press a button whose row is not open. A failed ASSERT here leaves this helper
    // only; the calling test goes on.
    void Press(const char* name)
    {
        qoWidget* widget = Find(name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_NE(widget->GetCallbackTable(), nullptr) << name;
        EXPECT_TRUE(widget->GetCallbackTable()->m_OnButtonDown(widget, 0, nullptr)) << name;
    }
    // The names of the shown brush and item buttons.
    std::set<std::string> ShownTools() const
    {
        // A set makes the comparison independent of the order in which the panel lists its
        // buttons.
        std::set<std::string> shown;
        for (const auto* list : {&m_Panel.GetBrushButtons(), &m_Panel.GetItemButtons()})
            for (const qoWidget* button : *list)
                if (button->IsVisible())
                    shown.insert(button->GetName().c_str());
        return shown;
    }
    // A missing widget counts as hidden. A check that something is not shown therefore also passes
    // for a name that is in no definition file, so such names need care.
    bool Shown(const char* name) { return Find(name) != nullptr && Find(name)->IsVisible(); }
    tcTextureBrush* TextureBrush()
    {
        // The kind is checked before the cast, and any other brush, or none, gives null. Tests
        // assert the pointer before reading the brush's fields.
        tcBrush* brush = m_Terrain->GetBrushModule()->GetCurrentBrush();
        return brush != nullptr && brush->GetKind() == tcBrush::KIND_TEXTURE ? static_cast<tcTextureBrush*>(brush)
                                                                             : nullptr;
    }

    qkErrorHandler m_PreviousDefault = nullptr;
    qkErrorHandler m_PreviousFailed = nullptr;
    // Declared before the panel, and so destroyed after it, as members go in reverse order.
    qoWidgetManager m_Widgets;
    genModuleEvent m_Events{nullptr};
    tcTerrainController* m_Terrain = nullptr;
    gmoEditorPanel m_Panel;
};

TEST_F(gmoEditorPanelTest, CategoryAndGroupButtonsShowTheirRows)
{
    // The buttons to press in order, then what must be on screen. The tools have to match exactly,
    // whereas the two remaining lists are spot checks that leave other buttons open.
    struct Case
    {
        std::vector<const char*> m_Presses;
        std::set<std::string> m_Tools;
        std::vector<const char*> m_ShownToo;
        std::vector<const char*> m_Hidden;
    };
    // In the ground case PASSAGE_NO and PASSAGE_YES count as tools, while PASSAGE_RESET and
    // PASSAGE_RECALC_SLOPE are shown without being among them. The texture case has no tools at
    // all, since its buttons are in neither of the two lists.
    const Case cases[] = {
        {{"LEFT_EDIT_BUTTON_RELIEF", "LEFT_EDIT_BUTTON_RELIEF_VALLEYS"},
         {"LEFT_EDIT_BUTTON_RELIEF_VALLEY1", "LEFT_EDIT_BUTTON_RELIEF_VALLEY2", "LEFT_EDIT_BUTTON_RELIEF_VALLEY3",
          "LEFT_EDIT_BUTTON_RELIEF_VALLEY4"},
         {"LEFT_EDIT_BUTTON_RELIEF_HILLS", "LEFT_EDIT_BUTTON_RELIEF_VALLEYS", "LEFT_EDIT_BUTTON_RELIEF_LEVELS"},
         {"LEFT_EDIT_BUTTON_FORESTS", "LEFT_EDIT_BUTTON_TEXTURE_DRY"}},
        {{"LEFT_EDIT_BUTTON_RELIEF", "LEFT_EDIT_BUTTON_GROUND"},
         {"LEFT_EDIT_BUTTON_GROUND_ARID", "LEFT_EDIT_BUTTON_GROUND_POOR", "LEFT_EDIT_BUTTON_GROUND_RICH",
          "LEFT_EDIT_BUTTON_PASSAGE_NO", "LEFT_EDIT_BUTTON_PASSAGE_YES"},
         {"LEFT_EDIT_BUTTON_PASSAGE_RESET", "LEFT_EDIT_BUTTON_PASSAGE_RECALC_SLOPE"},
         {"LEFT_EDIT_BUTTON_RELIEF_HILLS", "LEFT_EDIT_BUTTON_FORESTS", "LEFT_EDIT_BUTTON_ITEM_FORDS",
          "LEFT_EDIT_BUTTON_RESOURCE1"}},
        {{"LEFT_EDIT_BUTTON_TOOLS"},
         {"LEFT_EDIT_BUTTON_TOOL1", "LEFT_EDIT_BUTTON_TOOL2", "LEFT_EDIT_BUTTON_TOOL3", "LEFT_EDIT_BUTTON_TOOL4"},
         {},
         {"LEFT_EDIT_BUTTON_PASSAGE_RESET"}},
        {{"LEFT_EDIT_BUTTON_VEGETATION", "LEFT_EDIT_BUTTON_VEGETATIONS"},
         {"LEFT_EDIT_BUTTON_VEGETATION1", "LEFT_EDIT_BUTTON_VEGETATION2", "LEFT_EDIT_BUTTON_VEGETATION3",
          "LEFT_EDIT_BUTTON_VEGETATION4"},
         {"LEFT_EDIT_BUTTON_CLEARFOREST", "LEFT_EDIT_BUTTON_ROCKS"},
         {}},
        {{"LEFT_EDIT_BUTTON_RESOURCES", "LEFT_EDIT_BUTTON_RESOURCE2"},
         {"LEFT_EDIT_BUTTON_RESOURCE2_V1", "LEFT_EDIT_BUTTON_RESOURCE2_V2", "LEFT_EDIT_BUTTON_RESOURCE2_V3"},
         {"LEFT_EDIT_BUTTON_RESOURCE1", "LEFT_EDIT_BUTTON_RESOURCE3"},
         {"LEFT_EDIT_BUTTON_ITEM_ITEMS"}},
        {{"LEFT_EDIT_BUTTON_ITEMDECOR", "LEFT_EDIT_BUTTON_ITEM_FORDS"}, {"LEFT_EDIT_BUTTON_ITEM_FORD1"}, {}, {}},
        {{"LEFT_EDIT_BUTTON_TEXTURE"},
         {},
         {"LEFT_EDIT_BUTTON_TEXTURE_DRY", "LEFT_EDIT_BUTTON_TEXTURE_SWAMP"},
         {"LEFT_EDIT_BUTTON_RELIEF_HILLS"}},
    };
    for (const Case& c : cases)
    {
        // Clears what the previous case left open, which could otherwise satisfy or spoil this
        // one.
        m_Panel.HideAllButtons();
        for (const char* press : c.m_Presses)
            Press(press);
        // The last button pressed identifies the case in a failure message.
        EXPECT_EQ(ShownTools(), c.m_Tools) << c.m_Presses.back();
        for (const char* name : c.m_ShownToo)
            EXPECT_TRUE(Shown(name)) << c.m_Presses.back() << " " << name;
        for (const char* name : c.m_Hidden)
            EXPECT_FALSE(Shown(name)) << c.m_Presses.back() << " " << name;
    }
    // The items show 24 buttons of their own.
    Press("LEFT_EDIT_BUTTON_ITEM_ITEMS");
    EXPECT_EQ(ShownTools().size(), 24u);
}

// ROCK is a layer by itself, group 1, and the other five buttons share group 0. Pressing POOR
// therefore gives all five the chosen colour, not just the one pressed.
TEST_F(gmoEditorPanelTest, TextureButtonsAreColouredByTheirLayer)
{
    const auto colour = [this](const char* name) { return Colour(name); };
    const uint32_t chosen = qoGraphicObject::MakeColor(0, 255, 0, 255);
    const uint32_t other = qoGraphicObject::MakeColor(0, 0, 0, 125);
    const char* const all[] = {"LEFT_EDIT_BUTTON_TEXTURE_DRY", "LEFT_EDIT_BUTTON_TEXTURE_POOR",
                               "LEFT_EDIT_BUTTON_TEXTURE_RICH", "LEFT_EDIT_BUTTON_TEXTURE_RIVER",
                               "LEFT_EDIT_BUTTON_TEXTURE_SWAMP"};
    Press("LEFT_EDIT_BUTTON_TEXTURE_ROCK");
    EXPECT_EQ(colour("LEFT_EDIT_BUTTON_TEXTURE_ROCK"), chosen);
    for (const char* name : all)
        EXPECT_EQ(colour(name), other) << name;
    ASSERT_NE(TextureBrush(), nullptr);
    EXPECT_EQ(TextureBrush()->m_Group, 1);
    Press("LEFT_EDIT_BUTTON_TEXTURE_POOR");
    EXPECT_EQ(colour("LEFT_EDIT_BUTTON_TEXTURE_ROCK"), other);
    for (const char* name : all)
        EXPECT_EQ(colour(name), chosen) << name;
    EXPECT_EQ(TextureBrush()->m_Group, 0);
}

TEST_F(gmoEditorPanelTest, TextureNumberAndRandomPairGiveTheBrushPairVariantAndFlag)
{
    struct Case
    {
        bool m_Random;
        int32_t m_Argument;
        int32_t m_Pair;
        int32_t m_Variant;
        int m_RandomFlag;
        int32_t m_Number;
    };
    // In these cases the texture number is twice the pair plus the variant: 7 gives pair 3 and
    // variant 1. The random choice of pair 3 reads back as number 6, the pair's first variant,
    // with the flag set.
    const Case cases[] = {{true, 3, 3, 0, 1, 6}, {false, 7, 3, 1, 0, 7}, {false, 0, 0, 0, 0, 0}};
    for (const Case& c : cases)
    {
        // Both setters are static and work on shared state, which is why the result is read from
        // the terrain's current brush and from gmoEditorTextureChoice, not from the panel object.
        if (c.m_Random)
            gmoEditorPanel::SetTexturePairRandom(c.m_Argument);
        else
            gmoEditorPanel::SetTextureNumber(c.m_Argument);
        ASSERT_NE(TextureBrush(), nullptr) << c.m_Argument;
        EXPECT_EQ(TextureBrush()->m_LayerIndex, c.m_Pair) << c.m_Argument;
        EXPECT_EQ(TextureBrush()->m_VariantBit, c.m_Variant) << c.m_Argument;
        EXPECT_EQ(int(TextureBrush()->m_RandomVariant), c.m_RandomFlag) << c.m_Argument;
        EXPECT_EQ(gmoEditorTextureChoice::GetTextureNumber(), c.m_Number) << c.m_Argument;
        EXPECT_EQ(gmoEditorTextureChoice::IsRandomVariant(), c.m_Random) << c.m_Argument;
        EXPECT_TRUE(m_Terrain->GetBrushModule()->IsActive());
    }
}

TEST_F(gmoEditorPanelTest, ABrushRebindsOnlyItsSixMouseActions)
{
    using E = genModuleEvent;
    // Three actions foreign to the brush, with a callback that does nothing; what matters is which
    // of them are still bound afterwards.
    for (const char* action : {"SomeoneElse", "Another", "Replaced"})
        m_Events.SetActionCallback(
            action, [](const void*, void*) { return true; }, nullptr);
    // The brush does not use the right button, so this binding must survive. The next one shares
    // the move event but has modifier 0, which is a different binding from MODIFIER_NONE. The
    // third sits on an event the brush claims and has to give way.
    m_Events.BindAction("SomeoneElse", E::EVENT_CLICDOWNRIGHT, E::MODIFIER_NONE);
    m_Events.BindAction("Another", E::EVENT_MOVE, 0);
    m_Events.BindAction("Replaced", E::EVENT_CLICUPLEFT, E::MODIFIER_NONE);
    Press("LEFT_EDIT_BUTTON_RELIEF_HILL3");
    // Brushes are counted from 0, so the third hill is brush 2.
    EXPECT_EQ(m_Terrain->GetBrushModule()->GetCurrentBrush(), m_Terrain->GetBrushModule()->GetBrush(2));
    EXPECT_TRUE(m_Terrain->GetBrushModule()->IsActive());
    // The first six rows are the brush's own bindings and the last two are the foreign ones left
    // alone. "Replaced" is missing because MouseClickUpLeft now holds its event.
    const struct
    {
        int32_t m_Event;
        int32_t m_Modifier;
        const char* m_Action;
    } expected[] = {
        {E::EVENT_MOVE, E::MODIFIER_NONE, "tcBrushModule::MouseMove"},
        {E::EVENT_MOVE, 2, "tcBrushModule::MouseMove_Shift"},
        {E::EVENT_CLICREPEATLEFT, E::MODIFIER_NONE, "tcBrushModule::MousePaint"},
        {E::EVENT_CLICDOWNLEFT, E::MODIFIER_NONE, "tcBrushModule::MouseClickLeft"},
        {E::EVENT_CLICUPLEFT, E::MODIFIER_NONE, "tcBrushModule::MouseClickUpLeft"},
        {E::EVENT_CLICDOWNLEFT, 2, "tcBrushModule::MouseClickLeft_Shift"},
        {E::EVENT_CLICDOWNRIGHT, E::MODIFIER_NONE, "SomeoneElse"},
        {E::EVENT_MOVE, 0, "Another"},
    };
    for (const auto& e : expected)
    {
        const char* bound = m_Events.GetBoundAction(e.m_Event, 0, e.m_Modifier);
        ASSERT_NE(bound, nullptr) << e.m_Action;
        EXPECT_STREQ(bound, e.m_Action);
    }
    // The clear-forest button is a brush button of the vegetation group.
    Press("LEFT_EDIT_BUTTON_CLEARFOREST");
    EXPECT_EQ(m_Terrain->GetBrushModule()->GetCurrentBrush(), m_Terrain->GetBrushModule()->GetBrush(56));
}

TEST_F(gmoEditorPanelTest, ThePanelShowsTheMarksTheWorldEditorsPaletteSets)
{
    // The world editor's terrain palette starts the texture brush on the ROCK family and a mixed section.
    ASSERT_TRUE(gmoSetTerrainTextureFamily(1));
    // Mixed section 2 reads back below as texture number 4 with the random flag, by the same
    // doubling as a random pair.
    ASSERT_TRUE(gmoSelectTerrainTextureMix(2));
    // The palette's functions only change the shared marks as far as this test relies on them; the
    // button colours are read after Update has run on the shown panel.
    m_Panel.Update();
    EXPECT_EQ(Colour("LEFT_EDIT_BUTTON_TEXTURE_ROCK"), qoGraphicObject::MakeColor(0, 255, 0, 255));
    EXPECT_EQ(Colour("LEFT_EDIT_BUTTON_TEXTURE_DRY"), qoGraphicObject::MakeColor(0, 0, 0, 125));
    EXPECT_EQ(gmoEditorTextureChoice::GetGroundLayer(), 1);
    EXPECT_EQ(gmoEditorTextureChoice::GetTextureNumber(), 4);
    EXPECT_TRUE(gmoEditorTextureChoice::IsRandomVariant());
    // The panel's own choice is what the palette reads back.
    gmoEditorPanel::SetTextureGround(0);
    // Choosing a ground starts again from its first texture and ends the mix, so the 4 and the
    // random flag set above are gone.
    EXPECT_EQ(gmoGetTerrainPanelMarks().m_Family, 0);
    EXPECT_EQ(gmoGetTerrainPanelMarks().m_Texture, 0);
    EXPECT_FALSE(gmoGetTerrainPanelMarks().m_Mix);
    gmoEditorPanel::SetTextureNumber(5);
    EXPECT_EQ(gmoGetTerrainPanelMarks().m_Texture, 5);
    // Hidden, the panel leaves its buttons as they are.
    m_Panel.Hide();
    gmoSetTerrainTextureFamily(1);
    m_Panel.Update();
    // The chosen colour dates from SetTextureGround(0) above. Family 1 would have turned this
    // button to the other colour if Update had touched a hidden panel.
    EXPECT_EQ(Colour("LEFT_EDIT_BUTTON_TEXTURE_DRY"), qoGraphicObject::MakeColor(0, 255, 0, 255));
}

TEST_F(gmoEditorPanelTest, TheGoldBoxIsFilledOnlyWhenItExists)
{
    EXPECT_TRUE(Shown("TEXTURE_SET1"));
    // The text widget is added without its box, and the panel is hidden and shown so that Show
    // runs again with it present. The text must stay empty until EDIT_INFO_GOLD exists too.
    qoWidget* gold = Add(qkNEW(0, qoWidget), "EDIT_GOLD", nullptr);
    m_Panel.Hide();
    m_Panel.Show();
    EXPECT_TRUE(gold->GetText().IsEmpty());
    qoWidget* box = Add(qkNEW(0, qoWidget), "EDIT_INFO_GOLD", nullptr);
    // Starts the box hidden, so that its later visibility can only come from Show.
    box->SetVisibleAndEnable(false);
    m_Panel.Show();
    EXPECT_EQ(gold->GetText(), qkUniString(u"10000"));
    EXPECT_TRUE(box->IsVisible());
    m_Panel.Hide();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(Shown("TEXTURE_SET1"));
    EXPECT_FALSE(Shown("WID_EDITORPANEL"));
}

TEST_F(gmoEditorPanelTest, AnItemWithoutAPrototypeRestoresTheBindingsAndEndsTheBrush)
{
    // Taken before any brush has bound the mouse, so the copy has nothing on the plain move event.
    // That is what the item button has to bring back.
    m_Events.TakeDefaultCopy();
    Press("LEFT_EDIT_BUTTON_RELIEF_HILL1");
    // Makes sure the brush did bind the move event; otherwise finding it unbound after the next
    // press would prove nothing.
    ASSERT_NE(m_Events.GetBoundAction(genModuleEvent::EVENT_MOVE, 0, genModuleEvent::MODIFIER_NONE), nullptr);
    Press("LEFT_EDIT_BUTTON_ITEM_ITEM3");
    EXPECT_EQ(m_Events.GetBoundAction(genModuleEvent::EVENT_MOVE, 0, genModuleEvent::MODIFIER_NONE), nullptr);
    EXPECT_EQ(m_Terrain->GetBrushModule()->GetCurrentBrush(), nullptr);
    // These buttons carry a number as their user value. The fallback of -1 would show that none
    // had been stored.
    EXPECT_EQ(gmoUserValue::GetNumberOr(Find("LEFT_EDIT_BUTTON_ITEM_ITEM3"), -1), 7);
    EXPECT_EQ(gmoUserValue::GetNumberOr(Find("LEFT_EDIT_BUTTON_RESOURCE3_V7"), -1), 69);
}

// The profiler panel over a report of five lines drawn into a headless engine.
class gmoProfilerPanelTest : public testing::Test
{
protected:
    // Replaces the clock's calibration sleep, so that the tests do not wait for it.
    static void ShortSleep(uint32_t) {}
    void SetUp() override
    {
        m_PreviousSleep = qkTimeStampClock::SetCalibrationSleep(ShortSleep);
        // The sample tree is global to the process. Samples left by an earlier test would add
        // lines to the report, whose count is checked.
        qkProbase::End();
        qkProbase::ClearTree();
        m_Engine = qgEngineDx::Create();
        m_Font = qkNEW(qkMEM_CAT_DEFAULT, qgFontDx, 256, 1, 3);
        m_Engine->SetDebugFont(m_Font);
        // The display is started once the engine exists and has its debug font; TearDown shuts it
        // down before destroying the engine.
        qgProfilerDisplay::Init();
        qoWidget* root = qkNEW(0, qoWidget);
        root->SetName("WID_PROFILERPANEL");
        m_Widgets.AddWidget(root, nullptr);
        // The root is made before the loop, so its section is skipped here and may stand anywhere
        // in the file.
        for (const std::string& name : Sections("profilerpanel.ini"))
            if (name != "WID_PROFILERPANEL")
            {
                qoWidget* button = qkNEW(0, qoWidgetButton);
                button->SetName(name.c_str());
                m_Widgets.AddWidget(button, root);
            }
        // Show is not called, so the panel starts hidden, as the test expects.
        ASSERT_TRUE(m_Panel.InitRoot());
    }
    void TearDown() override
    {
        qgProfilerDisplay::Shutdown();
        qgEngineDx::Destroy();
        qkProbase::End();
        qkProbase::ClearTree();
        qkTimeStampClock::SetCalibrationSleep(m_PreviousSleep);
    }
    void Press(const char* name)
    {
        qoWidget* widget = m_Widgets.FindWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->GetCallbackTable()->m_OnButtonDown(widget, 0, nullptr)) << name;
    }
    // Runs the root's draw callback directly, in place of a full interface frame.
    void Draw()
    {
        qoWidget* root = m_Widgets.FindWidget("WID_PROFILERPANEL");
        root->GetCallbackTable()->m_OnDraw(root);
    }

    qkTimeStampClock::SleepFunction m_PreviousSleep = nullptr;
    qgEngineDx* m_Engine = nullptr;
    qgFontDx* m_Font = nullptr;
    qoWidgetManager m_Widgets;
    gmoProfilerPanel m_Panel;
};

TEST_F(gmoProfilerPanelTest, TheCursorWrapsAndResetAndStopActAtTheNextFrame)
{
    EXPECT_FALSE(m_Panel.IsShown());
    EXPECT_EQ(m_Panel.GetTabButtons().size(), 6u);
    // The button leaves a request that EndFrame carries out, so the profiler is still off right
    // after the press and on after the frame.
    Press("PROFILER_RESET");
    EXPECT_FALSE(qkProbase::IsOn());
    qgProfilerDisplay::EndFrame();
    ASSERT_TRUE(qkProbase::IsOn());
    static const char* const names[] = {"One()", "Two()", "Three()", "Four()", "Five()"};
    // Each sample is stopped before the next one starts, which makes them five siblings without
    // children, one line each in the report.
    for (const char* name : names)
    {
        qkProbase::StartSample(name);
        qkProbase::StopSample();
    }
    // The frame has to end and the panel has to be drawn before the line count and the selection
    // are read.
    qgProfilerDisplay::EndFrame();
    Draw();
    ASSERT_EQ(qgProfilerDisplay::GetLineCount(), 5u);
    ASSERT_EQ(qgProfilerDisplay::GetSelected(), 0u);
    Press("PROFILER_UP");
    EXPECT_EQ(qgProfilerDisplay::GetSelected(), 4u);
    Press("PROFILER_DOWN");
    EXPECT_EQ(qgProfilerDisplay::GetSelected(), 0u);
    Press("PROFILER_UP");
    Press("PROFILER_UP");
    Press("PROFILER_DOWN");
    EXPECT_EQ(qgProfilerDisplay::GetSelected(), 4u);
    // A line without children is not entered; back from the top stays at the top.
    Press("PROFILER_ENTER");
    Press("PROFILER_BACK");
    Press("PROFILER_STOP");
    // Like the reset, the stop waits for the end of the frame, so the profiler is still on here.
    EXPECT_TRUE(qkProbase::IsOn());
    qgProfilerDisplay::EndFrame();
    EXPECT_FALSE(qkProbase::IsOn());
}

TEST(gmoEditorPanelData, TheBundledOverlayListsBothPanels)
{
    std::ifstream overlay(std::filesystem::path(VH_DATA_DIR) / "overlay" / "overlay.ini", std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration. The searches below include the "= ", so a file name counts only as the value of
    // an entry.
    const std::string list((std::istreambuf_iterator<char>(overlay)), std::istreambuf_iterator<char>());
    EXPECT_NE(list.find("= editorpanel.ini"), std::string::npos);
    EXPECT_NE(list.find("= profilerpanel.ini"), std::string::npos);
    // The panel, 7 categories, 12 group buttons, 2 size buttons, 45 brushes with the passage ones, 2 passage
    // buttons, 38 items, 6 textures and 3 texture sets.
    EXPECT_EQ(Sections("editorpanel.ini").size(), 121u);
}

} // namespace

// The open editor puts the terrain in its editing mode, in which the texture-set buttons act; closing it ends it.
TEST_F(gmoEditorPanelTest, TheOpenEditorPutsTheTerrainInItsEditingMode)
{
    // Already true at the start, because SetUp has shown the panel.
    EXPECT_TRUE(m_Terrain->IsEditingMode());
    EXPECT_TRUE(Shown("TEXTURE_SET1"));
    m_Panel.Hide();
    EXPECT_FALSE(m_Terrain->IsEditingMode());
    EXPECT_FALSE(Shown("TEXTURE_SET1"));
    // Outside the editing mode the terrain refuses the set and answers false; the same call
    // succeeds once the panel is shown again.
    EXPECT_FALSE(m_Terrain->SelectTextureSet(1));
    m_Panel.Show();
    EXPECT_TRUE(m_Terrain->SelectTextureSet(1));
    EXPECT_EQ(m_Terrain->GetShaderModule()->GetTerrainSet(), 1);
}
