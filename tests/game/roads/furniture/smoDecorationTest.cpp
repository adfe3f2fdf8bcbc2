// Tests of the street decorations: garland spacing by the street's buildings and length, the swapped items, a
// theme without supports, removal that leaves the furniture as it was, the theme's name in a situation and the
// decorations dropped by a rebuild of the furniture.
#include "entRoadQueries.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "smoDecorationManager.h"
#include "smoDecorationTheme.h"
#include "smoTestFurniture.h"
#include "uniUnitHooks.h"
#include "vhTempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

// A winter theme over the fixture's furniture: the lamp swapped for a festive lamp, one support, one garland and
// a tree per culture.
const char* const s_Winter = "[DECORATION0]\nsrc = lamp\ndst = festive_lamp\n"
                             "[DECORATION1]\nsrc = bench\ndst =\n"
                             "[SUPPORT_GUIRLANDE]\ntype0 = garland_support\n"
                             "[GUIRLANDE]\ntype0 = garland\n"
                             "[STANDING_DECORATION_TREE]\nsuits = fir\nbobos = fir nothing\n";

class smoDecorationTest : public smoFurnitureTest
{
protected:
    void SetUp() override
    {
        smoFurnitureTest::SetUp();
        m_Festive = Prototype("festive_lamp", 200.0f, 200.0f);
        m_Support = Prototype("garland_support", 300.0f, 300.0f);
        m_Garland = Prototype("garland", 100.0f, 100.0f);
        m_Fir = Prototype("fir", 300.0f, 300.0f);
        ASSERT_TRUE(m_Folder.Make("smoDecorationTest"));
    }

    smoDecorationTheme* Theme(const char* text, const char* name = "winter")
    {
        const std::filesystem::path file = m_Folder.Path() / (std::string(name) + ".ini");
        std::ofstream(file) << text;
        qkINI ini;
        EXPECT_TRUE(ini.Load(qkString(file.string().c_str()), true, true));
        smoDecorationTheme* theme = new smoDecorationTheme;
        theme->Read(ini);
        theme->m_Name = name;
        m_Manager->GetDecorations()->AddTheme(theme);
        return theme;
    }

    // A dressed street of the length with the buildings.
    srdMeshSegment* Street(float length, int32_t buildings)
    {
        srdMeshSegment* segment = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(length, 0), 1);
        Link(segment, buildings);
        m_Manager->UpdateSegment(segment, false);
        return segment;
    }

    std::vector<const smoMobilier*> Of(const srdMeshSegment* segment, const proPrototype* prototype) const
    {
        std::vector<const smoMobilier*> out;
        for (const smoMobilier* item : segment->m_pFurniture->GetItems())
            if (item->GetPrototype() == prototype)
                out.push_back(item);
        return out;
    }

    // What a street's furniture is, item by item.
    using Record = std::tuple<const proPrototype*, int32_t, int32_t, float, float, float, float>;
    std::vector<Record> Snapshot(const srdMeshSegment* segment) const
    {
        std::vector<Record> out;
        for (const smoMobilier* item : segment->m_pFurniture->GetItems())
            out.emplace_back(item->GetPrototype(), item->m_nKind, item->m_nSide, item->m_fAlong, item->m_fLateral,
                             item->GetPosition().x, item->GetPosition().y);
        return out;
    }

    vhTempFolder m_Folder;
    proPrototype* m_Festive = nullptr;
    proPrototype* m_Support = nullptr;
    proPrototype* m_Garland = nullptr;
    proPrototype* m_Fir = nullptr;
};

TEST_F(smoDecorationTest, TheThemeFileGivesSwapsSupportsGarlandsAndTrees)
{
    smoDecorationTheme* theme = Theme(s_Winter);
    // The list of swaps ends with the first section without a destination, which is still taken.
    ASSERT_EQ(theme->m_Swaps.size(), 2u);
    EXPECT_EQ(theme->m_Swaps[0].m_pSource, m_Lamp);
    EXPECT_EQ(theme->m_Swaps[0].m_pDestination, m_Festive);
    EXPECT_EQ(theme->m_Swaps[1].m_pSource, m_Bench);
    EXPECT_EQ(theme->m_Swaps[1].m_pDestination, nullptr);
    ASSERT_EQ(theme->m_Supports.size(), 1u);
    EXPECT_EQ(theme->m_Supports[0], m_Support);
    ASSERT_EQ(theme->m_Garlands.size(), 1u);
    EXPECT_EQ(theme->m_StandingTrees[0].size(), 1u);
    // "nothing" names no prototype and is skipped.
    EXPECT_EQ(theme->m_StandingTrees[5].size(), 1u);
    EXPECT_TRUE(theme->m_StandingTrees[1].empty());
    // An empty file reads nothing.
    smoDecorationTheme* empty = Theme("", "empty");
    EXPECT_TRUE(empty->m_Swaps.empty());
    EXPECT_TRUE(empty->m_Supports.empty());
}

TEST_F(smoDecorationTest, GarlandsHangCloserOnBusierStreets)
{
    const struct
    {
        float length;
        int32_t buildings;
        std::vector<float> at;
    } cases[] = {{27001.0f, 5, {6750.0f, 20250.0f}},
                 {27001.0f, 6, {4500.0f, 13500.0f, 22500.0f}},
                 {13499.0f, 12, {2250.0f, 6750.0f, 11250.0f}},
                 {13499.0f, 5, {}},
                 {13500.0f, 5, {6750.0f}},
                 {13500.0f, 0, {}}};
    smoDecorationTheme* theme = Theme(s_Winter);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.length << " with " << c.buildings);
        srdMeshSegment* street = Street(c.length, c.buildings);
        theme->ApplyStreets(*street->m_pFurniture);
        std::vector<float> at;
        for (const smoMobilier* garland : Of(street, m_Garland))
        {
            at.push_back(garland->GetPosition().x);
            EXPECT_EQ(garland->m_nKind, smoITEM_DECORATION);
            // Across the street, 700 above the supports, its x axis from the right support to the left one.
            EXPECT_NEAR(garland->GetPosition().y, 0.0f, 1e-2f);
            EXPECT_NEAR(garland->GetPosition().z, 700.0f, 1e-2f);
            EXPECT_NEAR(garland->GetGraphic()->GetWorldMatrix().At(0, 1), 1.0f, 1e-5f);
        }
        ASSERT_EQ(at.size(), c.at.size());
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_NEAR(at[i], c.at[i], 0.05f);
        EXPECT_EQ(Of(street, m_Support).size(), 2 * c.at.size());
        for (const smoMobilier* support : Of(street, m_Support))
            EXPECT_FLOAT_EQ(support->m_fLateral, 150.0f + 275.0f);
        m_Manager->UpdateSegment(street, true);
    }
}

TEST_F(smoDecorationTest, TwoItemsInEveryEightAreSwappedOnAQuietStreet)
{
    smoDecorationTheme* theme = Theme(s_Winter);
    srdMeshSegment* street = Street(25000.0f, 3);
    const std::vector<smoMobilier*> items(street->m_pFurniture->GetItems().begin(),
                                          street->m_pFurniture->GetItems().end());
    theme->ApplyStreets(*street->m_pFurniture);
    std::vector<size_t> swapped;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->GetPrototype() == m_Festive)
        {
            swapped.push_back(i);
            EXPECT_EQ(items[i]->m_nKind, smoITEM_DECORATION);
            EXPECT_EQ(items[i]->m_nSavedKind, smoITEM_LAMP);
        }
    EXPECT_EQ(swapped, (std::vector<size_t>{0, 1, 8, 9, 16, 17}));
}

TEST_F(smoDecorationTest, ATimeWithoutSupportsSwapsNothingAndHangsNothing)
{
    smoDecorationTheme* theme = Theme("[DECORATION0]\nsrc = lamp\ndst = festive_lamp\n[GUIRLANDE]\ntype0 = garland\n");
    srdMeshSegment* street = Street(27001.0f, 12);
    const std::vector<Record> before = Snapshot(street);
    theme->ApplyStreets(*street->m_pFurniture);
    EXPECT_EQ(Snapshot(street), before);
}

TEST_F(smoDecorationTest, SwitchingToNoneLeavesTheFurnitureAsBefore)
{
    Theme(s_Winter);
    const std::vector<srdMeshSegment*> streets = {Street(27001.0f, 5), Street(9000.0f, 12), Street(4000.0f, 0)};
    std::vector<std::vector<Record>> before;
    for (const srdMeshSegment* street : streets)
        before.push_back(Snapshot(street));
    smoDecorationManager* decorations = m_Manager->GetDecorations();
    decorations->SetTheme("WINTER");
    ASSERT_NE(decorations->GetActive(), nullptr);
    EXPECT_FALSE(Of(streets[0], m_Garland).empty());
    EXPECT_FALSE(Of(streets[0], m_Festive).empty());
    // The same theme again changes nothing.
    const size_t decorated = streets[0]->m_pFurniture->GetItems().size();
    decorations->SetTheme("winter");
    EXPECT_EQ(streets[0]->m_pFurniture->GetItems().size(), decorated);
    // The street loses its buildings while decorated: its taken-over lamps still come back.
    streets[1]->ClearEntities();
    decorations->SetTheme("none");
    EXPECT_EQ(decorations->GetActive(), nullptr);
    for (size_t i = 0; i < streets.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Snapshot(streets[i]), before[i]);
    }
}

// F3 and F4 of the developer keys reach the manager through the unit controller's entry, which the entity
// controller's road queries fill.
TEST_F(smoDecorationTest, TheUnitsDecorationKeysChooseWinterThenNoneAndTheFurnitureComesBack)
{
    Theme(s_Winter);
    srdMeshSegment* street = Street(27001.0f, 5);
    const std::vector<Record> before = Snapshot(street);
    uniUnitHooks& units = uniGetUnitHooks();
    units.m_SetActiveDecorationSet = nullptr;
    entFillRoadQueries();
    ASSERT_TRUE(units.m_SetActiveDecorationSet.IsFilled());
    units.m_SetActiveDecorationSet("winter");
    ASSERT_NE(m_Manager->GetDecorations()->GetActive(), nullptr);
    EXPECT_FALSE(Of(street, m_Garland).empty());
    EXPECT_FALSE(Of(street, m_Festive).empty());
    units.m_SetActiveDecorationSet("none");
    EXPECT_EQ(m_Manager->GetDecorations()->GetActive(), nullptr);
    EXPECT_EQ(Snapshot(street), before);
}

TEST_F(smoDecorationTest, ASavedThemeComesBackActiveAndDecoratesAtTheFirstRebuild)
{
    Theme(s_Winter);
    srdMeshSegment* street = Street(27001.0f, 5);
    m_Manager->GetDecorations()->SetTheme("winter");
    qkStreamBin saved;
    saved.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Manager->Serialize(saved));
    m_Manager->GetDecorations()->SetTheme("none");

    // The load: the furniture is made again by the roads, the theme's name read back without applying anything.
    m_Manager->UpdateSegment(street, false);
    saved.SetMode(qkSTREAM_MODE_READ);
    saved.Seek(0, 0);
    ASSERT_TRUE(m_Manager->Serialize(saved));
    ASSERT_NE(m_Manager->GetDecorations()->GetActive(), nullptr);
    EXPECT_EQ(m_Manager->GetDecorations()->GetActive()->m_Name, qkString("winter"));
    EXPECT_TRUE(Of(street, m_Garland).empty());
    ASSERT_TRUE(m_Manager->m_bLinkSituation());
    EXPECT_TRUE(m_Manager->StepLightMap(0.0f));
    EXPECT_EQ(Of(street, m_Garland).size(), 2u);
    EXPECT_FALSE(m_Manager->GetDecorations()->IsChanged());

    // A name that no theme has leaves none active.
    qkStreamBin other;
    other.SetMode(qkSTREAM_MODE_WRITE);
    m_Manager->GetDecorations()->SetTheme("none");
    smoDecorationTheme* summer = Theme("", "summer");
    m_Manager->GetDecorations()->SetTheme("summer");
    ASSERT_EQ(m_Manager->GetDecorations()->GetActive(), summer);
    ASSERT_TRUE(m_Manager->Serialize(other));
    m_Manager->GetDecorations()->Clear();
    other.SetMode(qkSTREAM_MODE_READ);
    other.Seek(0, 0);
    EXPECT_TRUE(m_Manager->Serialize(other));
    EXPECT_EQ(m_Manager->GetDecorations()->GetActive(), nullptr);
}

TEST_F(smoDecorationTest, RebuildingAStreetDropsItsDecorations)
{
    Theme(s_Winter);
    srdMeshSegment* street = Street(27001.0f, 5);
    m_Manager->GetDecorations()->SetTheme("winter");
    ASSERT_FALSE(Of(street, m_Garland).empty());
    m_Manager->UpdateSegment(street, false);
    EXPECT_TRUE(Of(street, m_Garland).empty());
    EXPECT_TRUE(Of(street, m_Festive).empty());
    EXPECT_FALSE(Of(street, m_Lamp).empty());
}

TEST_F(smoDecorationTest, SwapsToOneDestinationGiveEachItemItsOwnPrototypeBackAndStayInTheirChunks)
{
    // The lamp and the bench both become the festive lamp, and a swap names the garland as its destination.
    Theme("[DECORATION0]\nsrc = lamp\ndst = festive_lamp\n[DECORATION1]\nsrc = bench\ndst = festive_lamp\n"
          "[DECORATION2]\nsrc = avenue_tree\ndst = garland\n"
          "[SUPPORT_GUIRLANDE]\ntype0 = garland_support\n[GUIRLANDE]\ntype0 = garland\n");
    srdMeshSegment* street = Street(27001.0f, 12);
    const std::vector<Record> before = Snapshot(street);
    ASSERT_FALSE(Of(street, m_Bench).empty());
    m_Manager->GetDecorations()->SetTheme("winter");
    ASSERT_FALSE(Of(street, m_Festive).empty());
    // A swapped item's graphic hangs under its chunk like the others.
    for (const smoMobilier* item : Of(street, m_Festive))
        EXPECT_NE(item->GetGraphic()->GetFather(), nullptr);
    m_Manager->GetDecorations()->SetTheme("none");
    EXPECT_EQ(Snapshot(street), before);
}

} // namespace
