// Tests of the construction hint: its levels grown by a test clock, the detailed hint of a right press, a press
// starting the next hint from nothing, the grey of a building that can not be built, the three columns between the
// two limit widgets, the delays of tree_root.ini, and the blocks' dynamic background.
#include "gmoHintConstructionPanel.h"
#include "gmoConstructionPanel.h"
#include "gmoHintBlock.h"
#include "gmoHintConstructionHandlers.h"
#include "gmoLeaf.h"
#include "proPrototype.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetEventRecord.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Makes a named widget, registered with the manager so that the panel can find it by name, and
// then gives it its place and size.
qoWidget* AddWidget(qoWidgetManager& manager, const std::string& name, float x, float y, float w, float h,
                    qoWidget* parent = nullptr)
{
    qoWidget* widget = qkNEW(0, qoWidget);
    widget->SetName(name.c_str());
    manager.AddWidget(widget, parent);
    widget->SetPositionAndUpdate(x, y);
    widget->SetSizeAndUpdate(w, h);
    return widget;
}

// A block of a given level and size whose frame and dark overlay are plain widgets; it counts its fills.
class TestBlock : public gmoHintBlock
{
public:
    // Only stores the values; the widgets are made in Init, which the panel's own Init calls. A
    // block must therefore be added before the panel is initialised.
    TestBlock(qoWidgetManager& manager, const std::string& name, int32_t level, float width, float height)
        : m_Manager(manager), m_Name(name), m_Width(width), m_Height(height)
    {
        // The level belongs to the base class, so it can't be set in the initialiser list.
        m_Level = level;
    }
    void Init() override
    {
        m_Main = AddWidget(m_Manager, m_Name, 0.0f, 0.0f, m_Width, m_Height);
        // The overlay is a child of the frame, as in a real block, and the panel greys the block
        // through it.
        m_Dark = AddWidget(m_Manager, m_Name + "_ALPHABLACK", 0.0f, 0.0f, m_Width, m_Height, m_Main);
        // A block starts hidden; without this it would count as shown before any request.
        m_Main->SetVisibleAndEnable(false);
    }
    // Both answers ignore the arguments, so a test decides by the two flags which blocks a
    // building or a category gets.
    bool AppliesTo(const proPrototype*, const qkString&) override { return m_Applies; }
    bool AppliesToCategory(int32_t, const proPrototype*, const qkString&) override { return m_Category; }
    void Fill(const proPrototype*, const qkString&) override { ++m_Fills; }
    bool IsDark() const { return m_Dark->IsVisible(); }

    qoWidgetManager& m_Manager;
    std::string m_Name;
    float m_Width;
    float m_Height;
    bool m_Applies = true;
    bool m_Category = false;
    int32_t m_Fills = 0;
};

// One block for each level, all in the panel's hands, between a top limit (the lower edge of one
// widget, 0 + 40) and a bottom limit (the upper edge of another, 600).
class gmoHintConstructionPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AddWidget(m_Manager, "LOW_INFO_TREASURE", 0.0f, 0.0f, 100.0f, 40.0f); // top limit 40
        AddWidget(m_Manager, "LOW_BUTTON_CITY", 0.0f, 600.0f, 100.0f, 30.0f); // bottom limit 600
        m_Button = AddWidget(m_Manager, "BUT_HOUSE", 10.0f, 300.0f, 50.0f, 20.0f);
        m_Node.m_Name = "HOUSE";
        m_Node.m_Button = m_Button;
        // With false the panel builds none of its own blocks, and only the five test blocks take
        // part.
        m_Panel = std::make_unique<gmoHintConstructionPanel>(false);
        m_Panel->SetClock([this] { return m_Now; });
        const int32_t levels[] = {0, 1, 2, 3, 4};
        for (int32_t level : levels)
        {
            // Widths run from 100 to 140 in steps of 10, so a column's width tells which block set
            // it; each is 30 high.
            auto block = std::make_unique<TestBlock>(m_Manager, "BLOCK" + std::to_string(level), level,
                                                     100.0f + 10.0f * float(level), 30.0f);
            // The plain pointer is taken before the move gives the block to the panel. It is valid
            // only until TearDown.
            m_Blocks[level] = block.get();
            m_Panel->AddBlock(std::move(block));
        }
        m_Panel->Init();
    }
    void TearDown() override { m_Panel.reset(); }

    // Stands for one frame at the given time: the clock is set first because Update reads it.
    void At(int64_t now)
    {
        m_Now = now;
        m_Panel->Update();
    }
    // One character for each block, its level when visible and '-' otherwise: "01---" means that
    // levels 0 and 1 show.
    std::string Shown() const
    {
        std::string shown;
        for (const TestBlock* block : m_Blocks)
            shown += block->IsVisible() ? char('0' + block->GetLevel()) : '-';
        return shown;
    }

    qoWidgetManager m_Manager;
    qoWidget* m_Button = nullptr;
    gmoLeaf m_Node;
    std::unique_ptr<gmoHintConstructionPanel> m_Panel;
    TestBlock* m_Blocks[5] = {};
    int64_t m_Now = 1000;
};

TEST_F(gmoHintConstructionPanelTest, RestingFiveSecondsShowsLevels0And1LaidOutTwice)
{
    m_Panel->Reset();
    m_Panel->ShowHint(&m_Node, 0.0f, 0.0f, -1, false);
    EXPECT_EQ(m_Panel->GetLevel(), -1);
    At(3000); // 2000 after the request: not yet strictly past the first delay
    EXPECT_EQ(Shown(), "-----");
    // The last step is 5501, or 4501 after the request: past the delays of levels 0 and 1 but not
    // of level 2.
    for (int64_t t = 3001; t <= 6000; t += 500)
        At(t);
    EXPECT_EQ(m_Panel->GetLevel(), 1);
    EXPECT_EQ(Shown(), "01---");
    // Six updates but two layouts: the hint is laid out only when its level rises.
    EXPECT_EQ(m_Panel->GetLayoutCount(), 2u);
    // Both in column 0, just right of the button, one under the other, lifted to the button's height.
    EXPECT_FLOAT_EQ(m_Blocks[0]->m_Main->GetX(), 65.0f);
    EXPECT_FLOAT_EQ(m_Blocks[0]->m_Main->GetY(), 300.0f);
    EXPECT_FLOAT_EQ(m_Blocks[1]->m_Main->GetY(), 330.0f);
    // The button's own text hint must stay empty, or it would appear beside the panel's.
    EXPECT_TRUE(m_Node.m_Button->GetHint() == qkUniString());
}

// HideHint keeps the level reached, so moving to a neighbouring button shows the same depth at
// once, without an Update. Reset drops the level, and the next hint waits for the delays again.
TEST_F(gmoHintConstructionPanelTest, TheNextBuildingStartsAtTheLevelReachedAndAPressStartsFromNothing)
{
    m_Panel->Reset();
    m_Panel->ShowHint(&m_Node, 0.0f, 0.0f, -1, false);
    At(5500);
    ASSERT_EQ(m_Panel->GetLevel(), 1);
    m_Panel->HideHint();
    EXPECT_EQ(Shown(), "-----");
    gmoLeaf other;
    other.m_Name = "SCHOOL";
    other.m_Button = m_Button;
    m_Panel->ShowHint(&other, 0.0f, 0.0f, -1, false);
    EXPECT_EQ(Shown(), "01---");
    m_Panel->HideHint();
    m_Panel->Reset();
    m_Panel->ShowHint(&other, 0.0f, 0.0f, -1, false);
    EXPECT_EQ(Shown(), "-----");
}

TEST_F(gmoHintConstructionPanelTest, ARightPressShowsEveryLevelInThreeColumns)
{
    // The detailed hint jumps to level 4 and is laid out within the call; the clock hasn't moved.
    m_Panel->ShowDetailedHint(&m_Node, 0.0f, 0.0f, -1, false);
    EXPECT_EQ(m_Panel->GetLevel(), 4);
    EXPECT_EQ(Shown(), "01234");
    // Column 1 starts 5 right of the widest visible block of column 0 (110 wide), column 2 after column 1's.
    EXPECT_FLOAT_EQ(m_Blocks[2]->m_Main->GetX(), 65.0f + 110.0f + 5.0f);
    EXPECT_FLOAT_EQ(m_Blocks[3]->m_Main->GetX(), 180.0f);
    EXPECT_FLOAT_EQ(m_Blocks[4]->m_Main->GetX(), 180.0f + 130.0f + 5.0f);
    EXPECT_FLOAT_EQ(m_Blocks[2]->m_Main->GetY(), 300.0f);
    EXPECT_FLOAT_EQ(m_Blocks[4]->m_Main->GetY(), 300.0f);
    EXPECT_FALSE(m_Blocks[0]->IsDark());
}

// The level reached and the blocks shown differ here: the press asks for all levels, but a
// building without its price shows only level 0.
TEST_F(gmoHintConstructionPanelTest, AnUnavailableBuildingShowsLevel0GreyedUntilTheFrameItBecomesAvailable)
{
    m_Node.m_PriceAvailable = false;
    m_Panel->ShowDetailedHint(&m_Node, 0.0f, 0.0f, -1, false);
    EXPECT_EQ(Shown(), "0----");
    EXPECT_TRUE(m_Blocks[0]->IsDark());
    // Far past all delays, to show that time alone doesn't open the higher levels.
    At(20000);
    EXPECT_EQ(Shown(), "0----");
    m_Node.m_PriceAvailable = true;
    At(20016);
    EXPECT_FALSE(m_Blocks[0]->IsDark());
    EXPECT_EQ(Shown(), "0----"); // the higher levels wait for the next rise or request
}

TEST_F(gmoHintConstructionPanelTest, ATallHintStartsAtTheTopLimitAndAHintNearTheTopStaysThere)
{
    struct Case
    {
        float buttonY;
        float blockHeight;
        float expectedTop;
    };
    // The space between the limits is 560 high. At 550 two blocks of 30 would end at 610, so the
    // hint moves up to 600 - 60 = 540. Two blocks of 400 can't fit, and then the top limit wins.
    const Case cases[] = {
        {300.0f, 30.0f, 300.0f}, // fits: at the button
        {550.0f, 30.0f, 540.0f}, // lifted so that levels 0 and 1 end at the bottom limit
        {300.0f, 400.0f, 40.0f}, // taller than the space: at the top limit, passing the bottom one
        {10.0f, 30.0f, 40.0f},   // a button above the top limit
    };
    for (const Case& c : cases)
    {
        m_Button->SetPositionAndUpdate(10.0f, c.buttonY);
        for (TestBlock* block : m_Blocks)
            block->m_Main->SetSizeAndUpdate(block->m_Main->GetWidth(), c.blockHeight);
        // Without the reset the level of the previous case would show the hint before the clock
        // moves.
        m_Panel->Reset();
        m_Panel->ShowHint(&m_Node, 0.0f, 0.0f, -1, false);
        // Counted from the present time, as the clock keeps running from case to case; 4001 is
        // just past the delay of level 1.
        At(m_Now + 4001);
        EXPECT_FLOAT_EQ(m_Blocks[0]->m_Main->GetY(), c.expectedTop) << c.buttonY << " " << c.blockHeight;
        m_Panel->HideHint();
    }
}

TEST_F(gmoHintConstructionPanelTest, DelaysFromTreeRootThatAreNotIncreasingSkipLevels)
{
    // The inner block closes the stream, so the whole file is on disk before it is read.
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "hint_tree_root.ini";
    {
        std::ofstream out(path);
        out << "[POSITIONS_SIZES]\nTimeHintLevel1=100\nTimeHintLevel2=5000\nTimeHintLevel3=300\n"
               "TimeHintLevel4=9000\n";
    }
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString(path.string().c_str()), true, true));
    m_Panel->ReadDelays(ini);
    // The keys count from 1 and the levels from 0: TimeHintLevel1 is the delay of level 0. No
    // fifth key is written, so level 4 keeps its default.
    EXPECT_EQ(m_Panel->GetLevelDelay(0), 100);
    EXPECT_EQ(m_Panel->GetLevelDelay(2), 300);
    EXPECT_EQ(m_Panel->GetLevelDelay(4), 10000); // missing: the default
    m_Panel->Reset();
    m_Panel->ShowHint(&m_Node, 0.0f, 0.0f, -1, false);
    // The highest level whose delay has passed counts, even past one that hasn't: 301 is beyond
    // 300 but not 5000. Level 1 is shown along with level 2.
    At(m_Now + 301);
    EXPECT_EQ(m_Panel->GetLevel(), 2); // level 1's delay has not passed, level 2's has
    EXPECT_EQ(Shown(), "012--");
    std::filesystem::remove(path);
}

// Mode 1 asks for a category's hint. Its blocks are chosen by AppliesToCategory, while the first
// block joins only with the padlock, although its own category flag is false.
TEST_F(gmoHintConstructionPanelTest, ACategoryHintShowsItsBlocksAtTheAnchorAndTheUnlockBlockWithThePadlock)
{
    m_Blocks[2]->m_Category = true;
    struct Case
    {
        bool padlock;
        const char* shown;
    };
    for (const Case& c : {Case{false, "--2--"}, Case{true, "0-2--"}})
    {
        m_Panel->ShowHint(&m_Node, 200.0f, 100.0f, 1, c.padlock);
        // No Reset stands between the two rounds, so a category hint waits for the first delay
        // each time, unlike the next building's.
        EXPECT_EQ(Shown(), "-----");
        // Only the first delay has passed, yet the level 2 block shows: a category's blocks don't
        // wait for their own levels.
        At(m_Now + 2001);
        EXPECT_EQ(Shown(), c.shown) << c.padlock;
        // The block stands at the anchor's height of 100 and not at the button's 300.
        EXPECT_FLOAT_EQ(m_Blocks[2]->m_Main->GetY(), 100.0f);
        m_Panel->HideHint();
    }
}

TEST_F(gmoHintConstructionPanelTest, ABlockWithoutItsFrameIsNeverShownAndMeasuresNothing)
{
    // The widget pointers of a plain block are null until something sets them, as when the overlay
    // lacks its frame. Each call below has to do nothing then, and the sizes read 0.
    gmoHintBlock bare;
    bare.Show();
    EXPECT_FALSE(bare.IsVisible());
    EXPECT_FLOAT_EQ(bare.GetWidth(), 0.0f);
    EXPECT_FLOAT_EQ(bare.GetBottom(), 0.0f);
    bare.SetPosition(5.0f, 5.0f);
    bare.SetDarkened(true);
    bare.ClearTexts();
    bare.FitBackground();
}

TEST_F(gmoHintConstructionPanelTest, WithoutTheLimitWidgetsTheHintIsNotLaidOut)
{
    // Renamed after Init, which shows that the limits are looked up when the hint is laid out and
    // not kept from Init.
    m_Manager.FindWidget(qkString("LOW_BUTTON_CITY"))->SetName("LOW_BUTTON_GONE");
    m_Panel->ShowDetailedHint(&m_Node, 0.0f, 0.0f, -1, false);
    EXPECT_EQ(Shown(), "-----");
    EXPECT_EQ(m_Panel->GetLayoutCount(), 0u);
}

// The three pieces are patterns found by name. Building copies them for the block's frame and
// hides the patterns; fitting then shows as many middle copies as the list needs.
TEST_F(gmoHintConstructionPanelTest, TheDynamicBackgroundShowsOneMiddlePieceForTwoLines)
{
    qoWidget* begin = AddWidget(m_Manager, "BOX_CONST_BLOC_DESCRIPTIF_LVL345_BEGIN", 0.0f, 0.0f, 120.0f, 20.0f);
    AddWidget(m_Manager, "BOX_CONST_BLOC_DESCRIPTIF_LVL345_LOOP", 0.0f, 0.0f, 120.0f, 10.0f);
    AddWidget(m_Manager, "BOX_CONST_BLOC_DESCRIPTIF_LVL345_END", 0.0f, 0.0f, 120.0f, 8.0f);
    gmoHintBlock block;
    block.m_Main = AddWidget(m_Manager, "BOX_DESCRIPTION", 50.0f, 100.0f, 120.0f, 60.0f);
    block.BuildDynamicBackground();
    EXPECT_FALSE(begin->IsVisible());
    ASSERT_NE(block.m_BackTop, nullptr);
    // The copies take the frame's name as a prefix and are numbered from 0, so each can be found;
    // number 49 shows that there are at least 50.
    EXPECT_EQ(m_Manager.FindWidget(qkString("BOX_DESCRIPTION_DYNAMBACK_LINE_49")), block.m_BackLines[49]);
    ASSERT_NE(block.m_BackBottom, nullptr);
    block.FitBackground(); // no list: no middle piece
    EXPECT_FALSE(block.m_BackLines[0]->IsVisible());
    // The bottom is that of the closing piece, 128, and not of the frame, which would be 160.
    EXPECT_FLOAT_EQ(block.GetBottom(), 100.0f + 20.0f + 8.0f);
}

// Calls the handler a button has for an event directly, with an empty message and no mouse
// position. A failed ASSERT leaves only this helper; the calling test goes on.
void Fire(qoWidget* button, int32_t event)
{
    qoWidgetEventRecord* record = button->GetEventRecord(event);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->m_Function, nullptr);
    record->m_Function(button, qoWidgetEventMessage{});
}

// Goes through the buttons' handlers and not the panel's methods: right press, enter and leave,
// for a building and for its category.
TEST(gmoHintConstructionHandlers, TheTreeButtonsOpenAndCloseTheHintOfTheirNodes)
{
    qoWidgetManager manager;
    AddWidget(manager, "LOW_INFO_TREASURE", 0.0f, 0.0f, 100.0f, 40.0f);
    AddWidget(manager, "LOW_BUTTON_CITY", 0.0f, 600.0f, 100.0f, 30.0f);
    // The construction panel owns the hint panel, and the handlers reach it through Get(), so this
    // object must exist before any event is fired.
    gmoConstructionPanel construction;
    gmoHintConstructionPanel* hint = construction.GetHintPanel();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(gmoHintConstructionPanel::Get(), hint);
    int64_t now = 1000;
    // The lambda holds a reference to now, a local declared before its use and alive until the
    // test ends.
    hint->SetClock([&now] { return now; });
    auto owned = std::make_unique<TestBlock>(manager, "BLOCK_TITLE", 0, 100.0f, 30.0f);
    TestBlock* block = owned.get();
    hint->AddBlock(std::move(owned));
    hint->Init();

    proPrototype cottage;
    gmoLeaf category;
    category.m_Name = "HOUSES";
    category.m_Depth = 2;
    // Allocated with qkNEW because the category frees its children; a node on the stack would be
    // freed wrongly.
    gmoLeaf* house = qkNEW(0, gmoLeaf); // owned by the category
    house->m_Name = "COTTAGE";
    house->m_Prototype = &cottage;
    house->m_Parent = &category;
    house->m_Depth = 3;
    category.m_Children.push_back(house);
    house->m_Button = AddWidget(manager, "BUT_COTTAGE", 10.0f, 300.0f, 50.0f, 20.0f);
    // The handlers find the node through the button's user pointer, so it is set before an event
    // can arrive.
    house->m_Button->SetUserPointer(house);
    category.m_Button = AddWidget(manager, "BUT_HOUSES", 10.0f, 200.0f, 50.0f, 20.0f);
    category.m_Button->SetUserPointer(&category);
    gmoInstallHintHandlers(house->m_Button);
    gmoInstallHintHandlers(category.m_Button);

    // The press needs no waiting: level 4 is reached and the block shows without an Update.
    Fire(house->m_Button, qoEVENT_RBUTTONDOWN);
    EXPECT_EQ(hint->GetNode(), house);
    EXPECT_EQ(hint->GetLevel(), 4);
    EXPECT_TRUE(block->IsVisible());
    Fire(house->m_Button, qoEVENT_MOUSELEAVE);
    EXPECT_EQ(hint->GetNode(), nullptr);
    EXPECT_FALSE(block->IsVisible());
    // A category deeper than 1 shows nothing; a forbidden building neither.
    Fire(category.m_Button, qoEVENT_MOUSEENTER);
    EXPECT_EQ(hint->GetNode(), nullptr);
    // At depth 1 the category opens a hint, but the node it holds is its child, the house, in mode
    // 1.
    category.m_Depth = 1;
    Fire(category.m_Button, qoEVENT_MOUSEENTER);
    EXPECT_EQ(hint->GetNode(), house);
    EXPECT_EQ(hint->GetMode(), 1);
    Fire(category.m_Button, qoEVENT_MOUSELEAVE);
    // Set after the house had worked, so the forbidden flag alone explains that entering now opens
    // nothing.
    house->m_Forbidden = true;
    Fire(house->m_Button, qoEVENT_MOUSEENTER);
    EXPECT_EQ(hint->GetNode(), nullptr);
}

} // namespace
