// Tests of the district palette on a puzzle of three parcels: the parcel controls without a selection, the
// typed level, cost and name, the default cost, the player's ownership only of an adjacent parcel, another
// territory's parcel, a parcel picked in the 3-D view shown on the next idle pass, and the tools it binds.
#include "cDistrictPalette.h"
#include "genModuleEvent.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPushButton.h"
#include "simTerritoryTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using D = cDistrictPalette;

// The territory tests' map cut at x = 5000 and x = 7500: parcels A (west), B (middle) and C (east).
class cDistrictPaletteTest : public simTerritoryTest
{
protected:
    void SetUp() override
    {
        simTerritoryTest::SetUp();
        m_Desktop.SetUp();
        m_Module.RegisterEditorActions();
        m_Events.TakeDefaultCopy();
        Add(5000.0f, 0.0f, 5000.0f, MAX);
        Add(7500.0f, 0.0f, 7500.0f, MAX);
        ASSERT_EQ(m_Module.GetCells().size(), 3u);
        m_A = CellAt(1000.0f, 1000.0f);
        m_B = CellAt(6000.0f, 1000.0f);
        m_C = CellAt(9000.0f, 1000.0f);
        ASSERT_TRUE(m_A != nullptr && m_B != nullptr && m_C != nullptr);
    }
    void TearDown() override
    {
        m_Desktop.TearDown();
        simTerritoryTest::TearDown();
    }
    void Pick(simTerritoryCell* cell) { m_Module.SetSelectedCell(cell); }

    // The headless desktop, set up and torn down with the fixture.
    struct Desktop : pfDesktopHeadlessTest
    {
        void TestBody() override {}
        using pfDesktopHeadlessTest::SetUp;
        using pfDesktopHeadlessTest::TearDown;
    } m_Desktop;
    genModuleEvent m_Events{nullptr};
    simTerritoryCell* m_A = nullptr;
    simTerritoryCell* m_B = nullptr;
    simTerritoryCell* m_C = nullptr;
};

TEST_F(cDistrictPaletteTest, WithoutAParcelItsControlsAreDisabledAndTheCostPerSquareMetreStillWorks)
{
    cDistrictPalette palette(nullptr);
    EXPECT_EQ(palette.GetTemplateId(), 150u);
    palette.OnActivate();
    EXPECT_TRUE(m_Module.IsEditorView());
    EXPECT_FALSE(palette.GetCheck(D::ID_ROAD_GRID).IsShown());
    EXPECT_FALSE(palette.GetCheck(D::ID_ROAD_GRID).IsEnabled());
    EXPECT_EQ(palette.GetParcelCount().GetText(), "3");
    for (int32_t id : {D::ID_NAME, D::ID_COST, D::ID_LEVEL})
        EXPECT_FALSE(palette.GetEdit(id).IsEnabled()) << id;
    for (int32_t id : {D::ID_PLAYER_OWNED, D::ID_BLOCKED})
        EXPECT_FALSE(palette.GetCheck(id).IsEnabled()) << id;
    EXPECT_FALSE(palette.GetButton(D::ID_DEFAULT).IsEnabled());
    palette.GetEdit(D::ID_COST_M2).Type("2.5");
    EXPECT_FLOAT_EQ(m_Module.GetCostPerSquareMetre(), 2.5f);
    // Only finite numbers are taken.
    for (const char* typed : {"abc", "nan", "-inf", "1e50"})
    {
        palette.GetEdit(D::ID_COST_M2).Type(typed);
        EXPECT_FLOAT_EQ(m_Module.GetCostPerSquareMetre(), 2.5f) << typed;
    }
    palette.OnDeactivate();
    EXPECT_FALSE(m_Module.IsEditorView());
}

TEST_F(cDistrictPaletteTest, TypedValuesReachTheSelectedParcel)
{
    cDistrictPalette palette(nullptr);
    palette.OnActivate();
    Pick(m_B);
    palette.Refresh();
    ASSERT_EQ(palette.GetShown(), m_B);
    const struct
    {
        const char* typed;
        uint32_t level;
    } levels[] = {{"0", 0}, {"2", 2}, {"3", 3}, {"7", 3}, {"-1", 3}, {"4294967295", 3}};
    for (const auto& row : levels)
    {
        palette.GetEdit(D::ID_LEVEL).Type(row.typed);
        EXPECT_EQ(m_B->m_RequiredLevel, row.level) << row.typed;
    }
    palette.GetEdit(D::ID_COST).Type("1234.5");
    EXPECT_FLOAT_EQ(m_B->m_Cost, 1234.5f);
    palette.GetEdit(D::ID_COST).Type("nan");
    EXPECT_FLOAT_EQ(m_B->m_Cost, 1234.5f);
    palette.GetEdit(D::ID_NAME).Type("Harbour");
    EXPECT_STREQ(m_B->m_Name.c_str(), "Harbour");
    palette.GetEdit(D::ID_NAME).Type(std::string(300, 'x'));
    EXPECT_EQ(std::string(m_B->m_Name.c_str()), std::string(255, 'x'));
    palette.GetCheck(D::ID_BLOCKED).Click();
    EXPECT_EQ(m_B->m_Blocked, 1);

    // 2.5 per square metre on 101 square metres: 253.
    palette.GetEdit(D::ID_COST_M2).Type("2.5");
    m_B->m_Area = 101.0f;
    ASSERT_TRUE(palette.GetButton(D::ID_DEFAULT).Click());
    EXPECT_FLOAT_EQ(m_B->m_Cost, 253.0f);
    EXPECT_EQ(palette.GetEdit(D::ID_COST).GetText(), "253");
    m_C->m_Area = 10.0f;
    ASSERT_TRUE(palette.GetButton(D::ID_RESET_ALL_COSTS).Click());
    EXPECT_FLOAT_EQ(m_C->m_Cost, 25.0f);
}

TEST_F(cDistrictPaletteTest, ThePlayerTakesOnlyAnAdjacentParcelAndAnotherTerritorysOneShowsOwned)
{
    simTerritory* player = m_Module.GetPlayerTerritory();
    ASSERT_NE(player, nullptr);
    m_A->SetOwner(player);
    player->AddCell(m_A);
    cDistrictPalette palette(nullptr);
    palette.OnActivate();

    // C does not border A: nothing changes.
    Pick(m_C);
    palette.Refresh();
    palette.GetCheck(D::ID_PLAYER_OWNED).Click();
    EXPECT_EQ(m_C->m_Owner, nullptr);
    EXPECT_FALSE(palette.GetCheck(D::ID_PLAYER_OWNED).IsChecked());

    // B belongs to another territory: shown owned; the click gives it to the player, whose A borders it.
    simTerritory* other = m_Module.AddTerritory();
    m_B->SetOwner(other);
    other->AddCell(m_B);
    Pick(m_B);
    palette.Refresh();
    EXPECT_TRUE(palette.GetCheck(D::ID_PLAYER_OWNED).IsChecked());
    palette.GetCheck(D::ID_PLAYER_OWNED).Click();
    EXPECT_EQ(m_B->m_Owner, player);
    EXPECT_TRUE(palette.GetCheck(D::ID_PLAYER_OWNED).IsChecked());
    // Once more: the parcel is free again.
    palette.GetCheck(D::ID_PLAYER_OWNED).Click();
    EXPECT_EQ(m_B->m_Owner, nullptr);
    EXPECT_FALSE(palette.GetCheck(D::ID_PLAYER_OWNED).IsChecked());
}

TEST_F(cDistrictPaletteTest, AParcelPickedInTheViewIsShownOnTheNextIdlePass)
{
    cDistrictPalette palette(nullptr);
    palette.OnActivate();
    ASSERT_TRUE(palette.GetButton(D::ID_PICK_PARCEL).Click());
    using E = genModuleEvent;
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_CLICDOWNLEFT, 0, E::MODIFIER_NONE), "Ed_OnMouseClickCell");
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_CLICDOWNRIGHT, 0, E::MODIFIER_NONE), "Ed_OnMouseRightClickCell");
    m_C->m_Name = "East field";
    m_C->m_Cost = 99.0f;
    // The view's pick, as the click action does it.
    m_Module.SelectCellAt(P2f(9000.0f, 1000.0f));
    EXPECT_EQ(palette.GetEdit(D::ID_NAME).GetText(), "");
    palette.Refresh();
    EXPECT_EQ(palette.GetShown(), m_C);
    EXPECT_EQ(palette.GetEdit(D::ID_NAME).GetText(), "East field");
    EXPECT_EQ(palette.GetEdit(D::ID_COST).GetText(), "99");
    EXPECT_TRUE(palette.GetEdit(D::ID_NAME).IsEnabled());

    ASSERT_TRUE(palette.GetButton(D::ID_REMOVE_BORDERS).Click());
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_CLICDOWNLEFT, 0, E::MODIFIER_NONE), "Ed_OnMouseRemoveSegment");
    EXPECT_EQ(m_Events.GetBoundAction(E::EVENT_CLICDOWNRIGHT, 0, E::MODIFIER_NONE), nullptr);

    // "Reset puzzle" empties the puzzle; the next pass shows no parcel.
    ASSERT_TRUE(palette.GetButton(D::ID_RESET_PUZZLE).Click());
    palette.Refresh();
    EXPECT_EQ(palette.GetShown(), m_Module.GetSelectedCell());
    EXPECT_EQ(palette.GetParcelCount().GetText(), std::to_string(m_Module.GetCells().size()));
}

} // namespace
