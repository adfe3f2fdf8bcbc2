// Tests of the panel manager over a lower interface made in code: the tab buttons, the hint details and their
// delay, the culture hint's pieces, the day-time buttons and the figures of the information bar.
#include "gmoPannelManager.h"
#include "LowInterfaceDomain_NewBudget.h"
#include "gmoUserValue.h"
#include "lcDataHandlerL.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "simPlayer.h"
#include "simPlayerHistoric.h"
#include "simPlayerManager.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"
#include "vhTempFolder.h"

#include "uniShowInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The fake time that TestClock hands to the panel manager, in the unit of the hint delay. Tests
// move it by hand, so a delay can be checked to its last unit without waiting. It outlives each
// test, which is why SetUp sets it again.
int64_t s_Now = 0;

int64_t TestClock()
{
    return s_Now;
}

// The order matters: entry i must be the button whose panel stands at place i of the open[] array
// in the first test, whatever the button's name suggests. LOW_BUTTON_CITY at 0, for example, opens
// the budget. The loops index this table up to TAB_COUNT, so a new tab needs an entry here too.
const char* const kTabs[] = {"LOW_BUTTON_CITY", "LOW_BUTTON_FOOD", "LOW_BUTTON_TRANSPORT", "LOW_BUTTON_POPULATION",
                             "LOW_BUTTON_REGION"};

// Builds the widgets by name, then initialises the manager, whose set-up gives them the callback
// tables that Click and Hover use. A widget added after Init would have no table from it.
// m_Widgets is declared before m_Panels, so the panels are destroyed first, while the widgets
// still exist.
class gmoPannelManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The hint steps count from this 10000, so a change here must be made in that test as
        // well.
        s_Now = 10000;
        gmoPannelManager::SetClock(TestClock);
        // State 1 is a released button and 2 a pushed one, here and in the checks below.
        for (const char* name : kTabs)
            Add<qoWidgetButton>(name)->SetButtonState(1);
        for (const char* name :
             {"BUT_NAVIGATION_AUBE", "BUT_NAVIGATION_JOUR", "BUT_NAVIGATION_CYCLE", "BUT_NAVIGATION_NUIT"})
            Add<qoWidgetButton>(name)->SetButtonState(1);
        Add<qoWidget>("LOW_INFO_TREASURE_TEXT");
        Add<qoWidget>("WID_LOW_INFO_TREASURE_HINTDETAIL");
        Add<qoWidget>("LOW_INFO_STANDING_TEXT_FRINGE");
        for (const char* name : {"TEXTURE_SET0", "TEXTURE_SET1", "TEXTURE_SET2"})
            Add<qoWidgetButton>(name);
        m_Frame = Add<qoWidget>("WID_LOW_INFO_CULTURE_HINTDETAIL");
        m_Frame->SetPositionAndUpdate(100, 400);
        Add<qoWidget>("WID_LOW_INFO_CULTURE_TITLE_HINTDETAIL", m_Frame);
        m_Text = Add<qoWidgetListBox>("LISTBOX_LOW_INFO_CULTURE_HINTDETAIL_TEXT", m_Frame);
        m_Text->SetSizeAndUpdate(200, 20);
        Add<qoWidget>("WID_LOW_INFO_CULTURE_HINTDETAIL_BEGIN", m_Frame)->SetPositionAndUpdate(100, 400);
        Add<qoWidget>("WID_LOW_INFO_CULTURE_HINTDETAIL_END", m_Frame);
        // This one piece is the pattern: after the set-up below, numbered pieces LOOP0 to LOOP29
        // exist beside it, though only this one is added here.
        qoWidget* loop = Add<qoWidget>("WID_LOW_INFO_CULTURE_HINTDETAIL_LOOP", m_Frame);
        loop->SetPositionAndUpdate(100, 410);
        loop->SetSizeAndUpdate(200, 12);
        m_Panels.Init();
        m_Panels.InitPanels();
    }
    // The clock is set through a static call and would otherwise stay in force for later tests in
    // the same process.
    void TearDown() override { gmoPannelManager::SetClock(nullptr); }

    // Each widget starts visible and enabled, so a test that finds it hidden sees the work of the
    // manager and not a default. Without a parent it is added at the top level.
    template <class T> T* Add(const char* name, qoWidget* parent = nullptr)
    {
        T* widget = qkNEW(0, T);
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        m_Widgets.AddWidget(widget, parent);
        return widget;
    }
    qoWidget* Find(const char* name) const { return m_Widgets.FindWidget(name); }
    // The cast is unchecked: the name must belong to a widget that was added as a qoWidgetButton.
    int32_t State(const char* name) const { return static_cast<qoWidgetButton*>(Find(name))->GetButtonState(); }
    // A left click released over the widget, as the widget manager hands it to the widget's table.
    void Click(const char* name)
    {
        // The handler is called directly, so the button does not switch its own state first; a
        // test that depends on that switch must call SetButtonState before. The name must exist,
        // since the pointer is used at once. A failed ASSERT leaves this helper but not the test
        // that called it.
        qoWidget* widget = Find(name);
        ASSERT_NE(widget->GetCallbackTable(), nullptr) << name;
        widget->GetCallbackTable()->m_OnButtonUp(widget, 0, nullptr);
    }
    // Tells the manager that the mouse came or went. The tests then call UpdateInfoBar, where the
    // hint appears or goes.
    void Hover(const char* name, bool entering)
    {
        qoWidget* widget = Find(name);
        ASSERT_NE(widget->GetCallbackTable(), nullptr) << name;
        widget->GetCallbackTable()->m_OnHighlight(widget, entering);
    }

    qoWidgetManager m_Widgets;
    gmoPannelManager m_Panels;
    qoWidget* m_Frame = nullptr;
    qoWidgetListBox* m_Text = nullptr;
};

} // namespace

TEST_F(gmoPannelManagerTest, TheTabOfAnOpenPanelClosesEveryPanel)
{
    // No panel is closed between the rounds, so from the second round on each click also has to
    // close the panel of the tab before it. The loop ends with the last tab, the region's, open,
    // which the click after it relies on.
    for (int32_t tab = 0; tab < gmoPannelManager::TAB_COUNT; ++tab)
    {
        SCOPED_TRACE(kTabs[tab]);
        Click(kTabs[tab]);
        for (int32_t other = 0; other < gmoPannelManager::TAB_COUNT; ++other)
            EXPECT_EQ(State(kTabs[other]), other == tab ? 2 : 1);
        // Listed in the order of kTabs, so that open[i] answers for the button kTabs[i].
        const bool open[] = {m_Panels.IsBudgetOpen(), m_Panels.IsPopulationOpen(), m_Panels.IsBookmarksOpen(),
                             m_Panels.IsCityOpen(), m_Panels.IsRegionOpen()};
        for (int32_t other = 0; other < gmoPannelManager::TAB_COUNT; ++other)
            EXPECT_EQ(open[other], other == tab) << other;
    }
    // The region panel is open: its tab again closes all and releases every button.
    Click(kTabs[4]);
    for (const char* name : kTabs)
        EXPECT_EQ(State(name), 1) << name;
    EXPECT_FALSE(m_Panels.IsRegionOpen());
    EXPECT_FALSE(m_Panels.IsBudgetOpen());
}

// Opening a view clears the floating icons over the buildings; closing the open one leaves them.
TEST_F(gmoPannelManagerTest, OpeningAViewClearsTheFloatingIcons)
{
    uniShowInfo info(nullptr);
    // Ignite makes this object the one that uniShowInfo::Get returns, as the next line checks. The
    // tab's handler is given no uniShowInfo, so the icons must be in that shared one for the click
    // to clear them.
    info.Ignite("");
    ASSERT_EQ(uniShowInfo::Get(), &info);
    const auto addIcon = [&info] { info.AddIcon(qkUniString(u"12"), P3f(1.0f, 2.0f, 3.0f), 0xFFFFFFFFu, 1, 2, 0); };
    addIcon();
    ASSERT_EQ(info.GetIcons().size(), 1u);
    Click(kTabs[0]);
    EXPECT_TRUE(m_Panels.IsBudgetOpen());
    EXPECT_TRUE(info.GetIcons().empty()) << "a view opened";
    // The opening removed the first icon, so a new one is needed to show that closing spares it:
    // the count goes 1, 0, 1 and stays 1.
    addIcon();
    Click(kTabs[0]);
    EXPECT_FALSE(m_Panels.IsBudgetOpen());
    EXPECT_EQ(info.GetIcons().size(), 1u) << "the open view closed";
    info.Shutdown();
}

TEST_F(gmoPannelManagerTest, AHintShowsAfterItsDelayAndGoesAtTheFrameAfterTheMouseLeaves)
{
    EXPECT_EQ(m_Panels.GetHintDelay(), 1500);
    qoWidget* hint = Find("WID_LOW_INFO_TREASURE_HINTDETAIL");
    Hover("LOW_INFO_TREASURE_TEXT", true);
    // Times since the mouse entered at 10000. The pair 1499 and 1500 fixes the limit as inclusive:
    // the hint shows once the elapsed time equals the delay. The last step checks that it stays.
    const struct
    {
        int64_t m_After;
        bool m_Shown;
    } steps[] = {{0, false}, {1000, false}, {1499, false}, {1500, true}, {4000, true}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_After);
        s_Now = 10000 + step.m_After;
        m_Panels.UpdateInfoBar();
        EXPECT_EQ(hint->IsVisible(), step.m_Shown);
    }
    // The clock stays at 14000: leaving needs no delay, just the next update.
    Hover("LOW_INFO_TREASURE_TEXT", false);
    m_Panels.UpdateInfoBar();
    EXPECT_FALSE(hint->IsVisible());

    // The delay of tree_root.ini; a negative one keeps 1500, as does a missing file or key.
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("gmohints"));
    const std::string path = (folder.Path() / "tree_root.ini").string();
    // The order of the files carries meaning. The -5 follows a successful 700, so the 1500
    // expected there proves a return to the default and not the keeping of the last value.
    // Likewise the missing file is read after the valid 0.
    const struct
    {
        const char* m_Text;
        int64_t m_Delay;
    } files[] = {{"[POSITIONS_SIZES]\nTimeHintPanelUp = 700\n", 700},
                 {"[POSITIONS_SIZES]\nTimeHintPanelUp = -5\n", 1500},
                 {"[POSITIONS_SIZES]\nOther = 3\n", 1500},
                 {"[POSITIONS_SIZES]\nTimeHintPanelUp = 0\n", 0}};
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.m_Text);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // ReadHintDelay opens the file. Opening it also empties what the last round wrote.
        std::ofstream(path) << file.m_Text;
        m_Panels.ReadHintDelay(path.c_str());
        EXPECT_EQ(m_Panels.GetHintDelay(), file.m_Delay);
    }
    m_Panels.ReadHintDelay((folder.Path() / "missing.ini").string().c_str());
    EXPECT_EQ(m_Panels.GetHintDelay(), 1500);

    std::ofstream(path) << files[0].m_Text;
    m_Panels.ReadHintDelay(path.c_str());
    Hover("LOW_INFO_TREASURE_TEXT", true);
    // The clock goes from 14000 to 14700, exactly the delay just read, which shows that the hint
    // uses the new value.
    s_Now += 700;
    m_Panels.UpdateInfoBar();
    EXPECT_TRUE(hint->IsVisible());
}

TEST_F(gmoPannelManagerTest, ACultureHintOfTwoKLinesShowsKPiecesAtMostThirty)
{
    EXPECT_NE(Find("WID_LOW_INFO_CULTURE_HINTDETAIL_LOOP0"), nullptr);
    EXPECT_NE(Find("WID_LOW_INFO_CULTURE_HINTDETAIL_LOOP29"), nullptr);
    EXPECT_EQ(Find("WID_LOW_INFO_CULTURE_HINTDETAIL_LOOP30"), nullptr);
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("gmoculturehint"));
    for (int32_t lines : {0, 1, 2, 7, 12, 60, 80})
    {
        SCOPED_TRACE(lines);
        // The fringe text of the hint: one line per row of the text file's entry (none gives the key itself).
        std::u16string text = u"\xFEFF#FILE_VERSION 3\r\n#FIELD_ID WID_LOW_INFO_FRINGE_HINTDETAIL_TEXT\r\n";
        for (int32_t i = 0; i < lines; ++i)
            text += u"row\r\n";
        const std::string path = (folder.Path() / ("hint" + std::to_string(lines) + ".loc")).string();
        // The text is written as raw two-byte units after its byte order mark. Binary mode keeps
        // the line ends from being translated, which would break the pairs of bytes.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(text.data()), std::streamsize(text.size() * 2));
        // Every round loads the same key, so the table is emptied first to leave no entry of the
        // round before.
        m_Widgets.GetTextTable().Clear();
        ASSERT_TRUE(m_Widgets.GetTextTable().LoadFile(path.c_str()));
        Click("LOW_INFO_STANDING_TEXT_FRINGE");
        m_Panels.UpdateInfoBar();
        ASSERT_TRUE(m_Frame->IsVisible());
        const int32_t listed = m_Text->GetNbLines();
        // The expectation comes from the lines the list box holds and not from the rows written,
        // as an entry without rows still shows its key. Half a pair is dropped: 7 listed lines
        // give 3 pieces, while 80 would give 40 and are held at 30.
        const int32_t pieces = listed / 2 < 30 ? listed / 2 : 30;
        EXPECT_EQ(m_Panels.GetShownCulturePieces(), pieces);
        int32_t shown = 0;
        // Counts the visible widgets themselves, so the manager's own figure is not the sole
        // evidence.
        for (int32_t i = 0; i < 30; ++i)
            shown += Find(("WID_LOW_INFO_CULTURE_HINTDETAIL_LOOP" + std::to_string(i)).c_str())->IsVisible() ? 1 : 0;
        EXPECT_EQ(shown, pieces);
        EXPECT_EQ(gmoUserValue::GetNumberOr(m_Frame, -1), 4) << "the fringe culture";
    }
}

TEST_F(gmoPannelManagerTest, TheDayTimeButtonsFollowThePushedOne)
{
    // SetUp released all four buttons, so the pushed one is the manager's doing.
    EXPECT_EQ(m_Panels.GetDayTimeButton(), 1) << "the day is pushed at the start";
    // A switch button changes its own state before its click handler runs.
    static_cast<qoWidgetButton*>(Find("BUT_NAVIGATION_CYCLE"))->SetButtonState(2);
    Click("BUT_NAVIGATION_CYCLE");
    EXPECT_EQ(m_Panels.GetDayTimeButton(), 2);
    EXPECT_EQ(State("BUT_NAVIGATION_JOUR"), 1);
    // Imitates a second push on the switch, which releases it before the handler runs.
    static_cast<qoWidgetButton*>(Find("BUT_NAVIGATION_CYCLE"))->SetButtonState(1);
    Click("BUT_NAVIGATION_CYCLE");
    EXPECT_EQ(m_Panels.GetDayTimeButton(), 5) << "a released button leaves none pushed";
}

// The three texture-set buttons start hidden; a click selects its terrain set only while the terrain is in its
// editing mode, and answers true either way.
TEST_F(gmoPannelManagerTest, ATextureSetButtonSelectsItsTerrainSetOnlyInTheEditingMode)
{
    const auto quiet = [](const qkErrorInfo&) { return false; };
    // The error manager is shared by the whole process. Both handlers replaced here are kept, and
    // put back at the end of the test.
    const qkErrorHandler previous = qkErrorManager::Get()->SetDefaultHandler(quiet);
    const qkErrorHandler previousFailed = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", quiet});
    tcTerrainController terrain;
    terrain.Ignite("");
    tcTerrainShaderModule* shader = terrain.GetShaderModule();
    ASSERT_NE(shader, nullptr);
    // Read and not assumed, so the first case can check that a refused click leaves the set as it
    // was.
    const int32_t start = shader->GetTerrainSet();
    struct Case
    {
        const char* m_Button;
        bool m_Editing;
        int32_t m_Expected;
    };
    // The cases run on one terrain and build on each other: a refused click expects the set left
    // by the case before. The set goes start, 1, 2, 2, 0, so reordering the rows changes what they
    // must expect.
    const Case cases[] = {
        {"TEXTURE_SET2", false, start}, {"TEXTURE_SET1", true, 1}, {"TEXTURE_SET2", true, 2},
        {"TEXTURE_SET0", false, 2},     {"TEXTURE_SET0", true, 0},
    };
    for (const char* name : {"TEXTURE_SET0", "TEXTURE_SET1", "TEXTURE_SET2"})
        EXPECT_FALSE(Find(name)->IsVisible()) << name;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Button);
        terrain.SetEditingMode(test.m_Editing);
        qoWidget* button = Find(test.m_Button);
        ASSERT_NE(button->GetCallbackTable(), nullptr);
        // Called without the Click helper, which drops the handler's answer.
        EXPECT_TRUE(button->GetCallbackTable()->m_OnButtonUp(button, 0, nullptr));
        EXPECT_EQ(shader->GetTerrainSet(), test.m_Expected) << test.m_Editing;
    }
    // Another number than 0 to 2 selects nothing, even in the editing mode.
    terrain.SetEditingMode(true);
    EXPECT_FALSE(terrain.SelectTextureSet(3));
    EXPECT_FALSE(terrain.SelectTextureSet(-1));
    EXPECT_EQ(shader->GetTerrainSet(), 0);
    terrain.Shutdown();
    EXPECT_TRUE(gmoPannelManager::OnTextureSet(Find("TEXTURE_SET1"))) << "no terrain";
    qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", previousFailed});
    qkErrorManager::Get()->SetDefaultHandler(previous);
}

// The treasury's hint goes while the money is below 0 or while the player's statistics say that it falls: last
// month's second copy of counter C below that of counter B; otherwise it is the treasury's text.
TEST_F(gmoPannelManagerTest, TheTreasuryHintGoesWhileTheMoneyIsNegativeOrItsStatisticsSayItFalls)
{
    // The treasury's text, read by the manager's Init.
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("gmotreasuryhint"));
    const std::u16string text = u"\xFEFF#FILE_VERSION 3\r\n#FIELD_ID TEXT_TREASURE_CITY\r\nTreasury\r\n";
    const std::string path = (folder.Path() / "treasury.loc").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(text.data()), std::streamsize(text.size() * 2));
    m_Widgets.GetTextTable().Clear();
    ASSERT_TRUE(m_Widgets.GetTextTable().LoadFile(path.c_str()));
    // The fixture's own manager ran its Init before this text was loaded, so a second one is made,
    // after the table is filled.
    gmoPannelManager panels;
    panels.Init();
    simPlayerManager players(nullptr);
    players.CreatePlayers(2);
    players.SetCurrentPlayer(1);
    simPlayer* player = players.GetCurrentPlayerRecord();
    ASSERT_NE(player, nullptr);
    if (player->GetHistoric() == nullptr)
        player->CreateHistoric();
    simPlayerHistoric* history = player->GetHistoric();
    ASSERT_NE(history, nullptr);
    struct Case
    {
        float m_Money;
        uint32_t m_CounterB;
        uint32_t m_CounterC;
        bool m_HintGone;
    };
    // The rows mark both limits: money of exactly 0 keeps the hint, and so do equal counters,
    // while C at 4 below B at 5 removes it. Rows that keep the hint follow rows that remove it, so
    // the text must also come back.
    const Case cases[] = {
        {1000.0f, 0, 0, false}, {-1.0f, 0, 0, true},    {1000.0f, 5, 4, true},
        {1000.0f, 4, 5, false}, {1000.0f, 5, 5, false}, {0.0f, 0, 0, false},
    };
    qoWidget* treasure = Find("LOW_INFO_TREASURE_TEXT");
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.m_Money << " " << test.m_CounterB << " " << test.m_CounterC);
        player->SetMoney(test.m_Money);
        // The monthly roll-over writes both copies; the status panel reads the second.
        history->m_CounterB = test.m_CounterB;
        history->m_CounterC = test.m_CounterC;
        history->RollCounterB();
        history->RollCounterC();
        EXPECT_EQ(gmoPannelManager::IsMoneyFalling(player), test.m_HintGone);
        panels.UpdateInfoBar();
        EXPECT_EQ(treasure->GetHint().IsEmpty(), test.m_HintGone);
    }
    // Without a player nothing counts as falling.
    EXPECT_FALSE(gmoPannelManager::IsMoneyFalling(nullptr));
}
