// Tests of the terrain palette: the relief families and tools started by their buttons (the valley buttons'
// order), the typed brush size held to 1-4096, the foam switch, the reset's checked size and cell size before
// its confirmation, and leaving with an open or a closed polygon.
#include "cTerrainPalette.h"
#include "genModuleEvent.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTrackBar.h"
#include "pfMessageBox.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcBrushStroke.h"
#include "tcTerrainController.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using T = cTerrainPalette;

// A headless desktop, the input bindings and a started terrain with its brushes.
class cTerrainPaletteTest : public pfDesktopHeadlessTest
{
protected:
    // The order matters: the brush data folder is set and both error handlers are swapped before
    // the terrain is built, because building and igniting it already reports errors. The previous
    // handlers are kept so that TearDown can put them back.
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Data.Make("terrainpalette"));
        tcBrushModule::SetDataFolder(m_Data.Path().string().c_str());
        // The terrain starts without its shader files here: what it says of them is not the palette's.
        m_PreviousDefault = qkErrorManager::Get()->SetDefaultHandler(Quiet);
        // Failed errors have a handler of their own beside the default one, so both are replaced
        // here and both are restored later.
        m_PreviousFailed = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", Quiet});
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
    }
    // The terrain is shut down and deleted while the quiet handlers and the data folder are still
    // in place, and only then are they undone. Clearing the message box answer keeps a Yes or No
    // set by one test from answering a box in the next.
    void TearDown() override
    {
        pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
        m_Terrain->Shutdown();
        delete m_Terrain;
        tcBrushModule::SetDataFolder(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", m_PreviousFailed});
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousDefault);
        m_Data.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    static bool Quiet(const qkErrorInfo&) { return false; }
    tcBrushModule& Brushes() { return *m_Terrain->GetBrushModule(); }
    // Gives -1 when no brush is running, so a comparison with an expected brush id fails cleanly
    // instead of reading through a null pointer.
    int32_t CurrentId() { return Brushes().GetCurrentBrush() != nullptr ? Brushes().GetCurrentBrush()->GetId() : -1; }

    vhTempFolder m_Data;
    qkErrorHandler m_PreviousDefault = nullptr;
    qkErrorHandler m_PreviousFailed = nullptr;
    // Built with the fixture, before SetUp starts the terrain, and destroyed after TearDown has
    // deleted it, so the bindings exist for the terrain's whole life.
    genModuleEvent m_Events{nullptr};
    tcTerrainController* m_Terrain = nullptr;
};

TEST_F(cTerrainPaletteTest, TheButtonRowsStartTheirBrushes)
{
    cTerrainPalette palette(nullptr);
    EXPECT_EQ(palette.GetTemplateId(), 132u);
    palette.OnActivate();
    palette.GetButton(T::ID_RELIEF).Click();
    EXPECT_TRUE(palette.GetButton(1034).IsShown());
    EXPECT_FALSE(palette.GetButton(1035).IsShown());
    const struct
    {
        int32_t second;
        int32_t third;
        // The third row's ids are shared by the families, so the brush depends on both clicks:
        // 1050 gives 0, 7 or 11 after 1032, 1033 or 1034. Hills and the 1034 family count on from
        // their first brush (11 + 5 = 16 for 1055), but the valleys swap their middle two: 1051
        // starts 9 and 1052 starts 8.
        int32_t brush;
    } cases[] = {{1032, 1050, 0}, {1032, 1055, 5},  {1033, 1050, 7},  {1033, 1051, 9},
                 {1033, 1052, 8}, {1033, 1053, 10}, {1034, 1050, 11}, {1034, 1055, 16}};
    for (const auto& c : cases)
    {
        palette.GetButton(c.second).Click();
        ASSERT_TRUE(palette.GetButton(c.third).Click()) << c.second << " " << c.third;
        EXPECT_EQ(CurrentId(), c.brush) << c.second << " " << c.third;
        EXPECT_EQ(palette.GetChosenBrush(), c.brush);
        EXPECT_TRUE(Brushes().IsActive());
    }
    // Valleys show four brushes.
    palette.GetButton(1033).Click();
    EXPECT_TRUE(palette.GetButton(1053).IsShown());
    EXPECT_FALSE(palette.GetButton(1054).IsShown());
    // The tools start brushes 51 to 54 from the second row.
    palette.GetButton(T::ID_TOOLS).Click();
    // Changing the category must also hide the third row left open by the valleys, since a tool is
    // started straight from the second row.
    EXPECT_FALSE(palette.GetButton(1050).IsShown());
    for (int32_t i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(palette.GetButton(1032 + i).Click());
        EXPECT_EQ(CurrentId(), 51 + i);
    }
    // The palette was never handed m_Events, so this shows that starting a brush binds the left
    // button in the shared input bindings.
    EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICREPEATLEFT, 0, genModuleEvent::MODIFIER_NONE),
                 "tcBrushModule::MousePaint");
}

// Follows one size through the three places that hold it: the edit's text, the brush and the track
// bar. Each way of changing it must leave the others in agreement.
TEST_F(cTerrainPaletteTest, ATypedSizeIsHeldToItsLimits)
{
    cTerrainPalette palette(nullptr);
    palette.OnActivate();
    // No brush: the edit is disabled and shows 0.
    EXPECT_FALSE(palette.GetEdit(T::ID_SIZE).IsEnabled());
    EXPECT_EQ(palette.GetEdit(T::ID_SIZE).GetText(), "0");
    palette.GetButton(T::ID_RELIEF).Click();
    palette.GetButton(1032).Click();
    palette.GetButton(1050).Click();
    ASSERT_TRUE(palette.GetEdit(T::ID_SIZE).IsEnabled());
    const struct
    {
        const char* typed;
        const char* shown;
        float size;
    } cases[] = {{"5000", "5000", 4096.0f}, {"0", "0", 1.0f}, {"-30", "-30", 1.0f}, {"300", "300", 300.0f}};
    for (const auto& c : cases)
    {
        palette.GetEdit(T::ID_SIZE).Type(c.typed);
        EXPECT_FLOAT_EQ(Brushes().GetCurrentBrush()->GetSize(), c.size) << c.typed;
    }
    palette.GetEdit(T::ID_SIZE).Type("5000");
    EXPECT_EQ(palette.GetEdit(T::ID_SIZE).GetText(), "4096");
    palette.GetEdit(T::ID_SIZE).Type("0");
    EXPECT_EQ(palette.GetEdit(T::ID_SIZE).GetText(), "1");
    // Size 1 is about 0.02 percent of 4096, which lands on the bar's position 0.
    EXPECT_EQ(palette.GetSizeBar().GetPosition(), 0);
    // The track bar: 50 of 100 is 2048; "+" adds 40.96.
    palette.GetSizeBar().Release(50);
    EXPECT_FLOAT_EQ(Brushes().GetCurrentBrush()->GetSize(), 2048.0f);
    EXPECT_EQ(palette.GetEdit(T::ID_SIZE).GetText(), "2048");
    palette.GetButton(T::ID_BIGGER).Click();
    // The step is a hundredth of 4096, the same as one position of the bar: 2048 + 40.96 =
    // 2088.96.
    EXPECT_FLOAT_EQ(Brushes().GetCurrentBrush()->GetSize(), 2088.96f);
}

TEST_F(cTerrainPaletteTest, TheFoamSwitchIsTheTerrains)
{
    cTerrainPalette palette(nullptr);
    palette.OnActivate();
    EXPECT_FALSE(palette.GetCheck(T::ID_DYNAMIC_FOAM).IsChecked());
    palette.GetCheck(T::ID_DYNAMIC_FOAM).Click();
    EXPECT_TRUE(m_Terrain->IsFoamUpdateOn());
    EXPECT_TRUE(palette.GetButton(T::ID_UPDATE_FOAM).Click());
    // A second activation must show the terrain's state, not fall back to the unchecked box of the
    // first one.
    palette.OnActivate();
    EXPECT_TRUE(palette.GetCheck(T::ID_DYNAMIC_FOAM).IsChecked());
}

TEST_F(cTerrainPaletteTest, AResetChecksItsValuesBeforeTheConfirmation)
{
    const struct
    {
        const char* size;
        const char* cellSize;
        // Being in range is not enough for a size: 12 lies between the accepted 8 and 4096 and is
        // refused. 4104 is a multiple of 8 but exceeds 4096. A cell size may have a fraction but
        // must be positive and finite; "nan" has its own case because it compares false with
        // everything, so a plain "not above zero" test written as <= 0 would let it through.
        bool accepted;
    } cases[] = {{"64", "800", true}, {"8", "1", true},     {"4096", "800.5", true}, {"0", "800", false},
                 {"7", "800", false}, {"12", "800", false}, {"4104", "800", false},  {"abc", "800", false},
                 {"64", "0", false},  {"64", "-5", false},  {"64", "nan", false},    {"64", "inf", false},
                 {"64", "", false},   {"-64", "800", false}};
    for (const auto& c : cases)
    {
        uint32_t cells = 0;
        float width = 0.0f;
        // The check returns the text of the complaint, so an empty string means accepted.
        EXPECT_EQ(T::CheckResetValues(c.size, c.cellSize, cells, width).empty(), c.accepted)
            << c.size << " " << c.cellSize;
    }

    cTerrainPalette palette(nullptr);
    palette.OnActivate();
    EXPECT_FALSE(palette.GetEdit(T::ID_MAP_SIZE).IsEnabled());
    // A refused size: the message, and no confirmation.
    palette.GetEdit(T::ID_MAP_SIZE).SetText("100");
    // With no record to fill, the call just gives the number of boxes so far. Later counts are
    // compared relative to it, so boxes shown earlier do not disturb the test.
    const uint32_t boxes = pfMessageBoxGetLast(nullptr);
    // Yes is set on purpose: if the refused size still reached the confirmation, the reset would
    // go through and the checks below would fail.
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Yes);
    EXPECT_FALSE(palette.ResetTerrain());
    pfMessageBoxRecord record;
    EXPECT_EQ(pfMessageBoxGetLast(&record), boxes + 1);
    EXPECT_STREQ(record.m_Caption, "Reset Terrain");
    // An accepted one is confirmed first: No keeps the map, Yes resets it.
    palette.GetEdit(T::ID_MAP_SIZE).SetText("64");
    const uint32_t before = m_Terrain->GetDimensions().m_CellsX;
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::No);
    EXPECT_FALSE(palette.ResetTerrain());
    // Just one box more than after the refusal, so an accepted size brings the confirmation alone.
    EXPECT_EQ(pfMessageBoxGetLast(&record), boxes + 2);
    EXPECT_STREQ(record.m_Caption, "Confirmation");
    EXPECT_STREQ(record.m_Text, "Are you sure to reset this map");
    EXPECT_EQ(m_Terrain->GetDimensions().m_CellsX, before);
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Yes);
    EXPECT_TRUE(palette.ResetTerrain());
    EXPECT_EQ(m_Terrain->GetDimensions().m_CellsX, 64u);
}

TEST_F(cTerrainPaletteTest, LeavingKeepsOnlyAClosedPolygon)
{
    cTerrainPalette palette(nullptr);
    palette.OnActivate();
    palette.GetButton(T::ID_RELIEF).Click();
    palette.GetButton(1032).Click();
    palette.GetButton(1050).Click();
    Brushes().SetPolygonMode(true);
    Brushes().ClickPolygonPoint(P3f(1000.0f, 1000.0f, 0.0f));
    Brushes().ClickPolygonPoint(P3f(20000.0f, 1000.0f, 0.0f));
    palette.OnDeactivate();
    // Two points leave the polygon open, so leaving drops the polygon mode together with the
    // brush.
    EXPECT_FALSE(Brushes().IsPolygonMode());
    EXPECT_EQ(Brushes().GetCurrentBrush(), nullptr);

    Brushes().SetPolygonMode(true);
    // The fourth point closes the polygon because it falls near the first: 100 units away, while
    // the other corners are at least 19000 apart.
    for (const P3f& point : {P3f(1000.0f, 1000.0f, 0.0f), P3f(20000.0f, 1000.0f, 0.0f), P3f(20000.0f, 20000.0f, 0.0f),
                             P3f(1100.0f, 1000.0f, 0.0f)})
        Brushes().ClickPolygonPoint(point);
    ASSERT_TRUE(Brushes().GetMask().m_Closed);
    palette.OnDeactivate();
    EXPECT_TRUE(Brushes().IsPolygonMode());
}

TEST_F(cTerrainPaletteTest, ATypedSpeedIsHeldToItsLimitsAndABrushWithoutOneShowsNone)
{
    cTerrainPalette palette(nullptr);
    palette.OnActivate();
    palette.GetButton(T::ID_RELIEF).Click();
    palette.GetButton(1032).Click();
    palette.GetButton(1050).Click();
    ASSERT_TRUE(Brushes().GetCurrentBrush()->HasSpeed());
    ASSERT_TRUE(palette.GetEdit(T::ID_SPEED).IsEnabled());
    palette.GetEdit(T::ID_SPEED).Type("150");
    EXPECT_EQ(palette.GetEdit(T::ID_SPEED).GetText(), "100");
    EXPECT_FLOAT_EQ(Brushes().GetCurrentBrush()->GetSpeed(), 1.0f);
    palette.GetEdit(T::ID_SPEED).Type("-20");
    EXPECT_EQ(palette.GetEdit(T::ID_SPEED).GetText(), "0");
    // An absolute tolerance is used because EXPECT_FLOAT_EQ allows only a few representable steps,
    // which is next to nothing around zero.
    EXPECT_NEAR(Brushes().GetCurrentBrush()->GetSpeed(), 0.0f, 1e-6f);
    palette.GetEdit(T::ID_SPEED).Type("40");
    EXPECT_NEAR(Brushes().GetCurrentBrush()->GetSpeed(), 0.4f, 1e-6f);
    EXPECT_EQ(palette.GetSpeedBar().GetPosition(), 40);
    // The other direction: releasing the bar must update both the brush and the edit's text.
    palette.GetSpeedBar().Release(75);
    EXPECT_NEAR(Brushes().GetCurrentBrush()->GetSpeed(), 0.75f, 1e-6f);
    EXPECT_EQ(palette.GetEdit(T::ID_SPEED).GetText(), "75");

    // A tool has no speed: the edit is disabled and shows 0, the bar at 0.
    palette.GetButton(T::ID_TOOLS).Click();
    palette.GetButton(1032).Click();
    ASSERT_FALSE(Brushes().GetCurrentBrush()->HasSpeed());
    EXPECT_FALSE(palette.GetEdit(T::ID_SPEED).IsEnabled());
    EXPECT_EQ(palette.GetEdit(T::ID_SPEED).GetText(), "0");
    EXPECT_EQ(palette.GetSpeedBar().GetPosition(), 0);
    // Moving the bar with a brush that has no speed must not stick: it returns to 0.
    palette.GetSpeedBar().Release(60);
    EXPECT_EQ(palette.GetSpeedBar().GetPosition(), 0);
}

} // namespace
