// Tests of the motif carpet manager: reading the motifs, selecting one, its ground type, tiling a polygon with
// props and variants, the waypoint graph, the centroid and the limits of a fill.
#include "scaMotifCarpetManager.h"

#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

// Two props of two variants each on a tile of 1000 x 1000, a prop of an unknown prototype, and a chain of
// walkway points that links across tiles and to an element the motif lacks.
const char* const s_ManagerMotifs = R"(<?xml version="1.0"?>
<Root>
  <Carpets_Motif>
    <Garden SizeX="1000" SizeY="1000" Texture="fringe_2">
      <Pot PosX="500" PosY="500" PosZ="7" Orientation="90"><P>pot_a</P><P>pot_b</P></Pot>
      <Ghost PosX="250" PosY="250"><P>no_such_prop</P></Ghost>
    </Garden>
    <Walk SizeX="1000" SizeY="1000" Texture="Lawn">
      <A PosX="200" PosY="500" PosZ="1" Waypoint="1"><L>B</L><L>Missing</L></A>
      <B PosX="700" PosY="500" PosZ="2" Waypoint="true"><L>C</L></B>
      <C PosX="1200" PosY="500" PosZ="1"/>
    </Walk>
    <Flat SizeX="0" SizeY="1000"><Pot PosX="1" PosY="1"><P>pot_a</P></Pot></Flat>
    <Dust SizeX="0.5" SizeY="0.5"><Pot PosX="0.1" PosY="0.1"><P>pot_a</P></Pot></Dust>
  </Carpets_Motif>
</Root>
)";

qkVector<P2f> Rectangle(float x0, float y0, float x1, float y1)
{
    return {P2f(x0, y0), P2f(x0, y1), P2f(x1, y1), P2f(x1, y0)};
}

class scaMotifCarpets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"pot_a", "pot_b", "deco_bench", "deco_plant_pot", "lowlife_plant_weed", "deco_car_red",
                                 "deco_car_blue", "deco_car_wreck"})
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString(name));
            m_Buildings.AddPrototype(prototype);
        }
        ASSERT_TRUE(m_Folder.Make("scaMotifCarpets"));
        const std::string path = (m_Folder.Path() / "CarpetMotifs.xml").string();
        std::ofstream(path) << s_ManagerMotifs;
        m_Motifs.LoadFile(path.c_str());
        ASSERT_TRUE(m_Motifs.HasMotifList());
    }

    struct Fill
    {
        qkVector<proPrototype*> m_Prototypes;
        qkVector<P3f> m_Positions;
        qkVector<float> m_Headings;
        qkVector<uint32_t> m_Variants;
        qkVector<P3f> m_Waypoints;
        qkVector<qkVector<uint32_t>> m_Neighbours;
        qkVector<uint8_t> m_Flags;
    };
    void Run(Fill& fill, const qkVector<P2f>& polygon, bool reuse = false)
    {
        m_Motifs.FillPolygon(polygon, fill.m_Prototypes, fill.m_Positions, fill.m_Headings, fill.m_Variants, reuse,
                             fill.m_Waypoints, fill.m_Neighbours, fill.m_Flags);
    }

    proBuildingManager m_Buildings;
    vhTempFolder m_Folder;
    wdControllerBase m_Sectors;
    scaMotifCarpetManager m_Motifs{&m_Sectors};
};

} // namespace

TEST_F(scaMotifCarpets, SelectionNamesTheMotifAndItsGroundType)
{
    EXPECT_TRUE(m_Motifs.SetMotif("garden"));
    EXPECT_EQ(m_Motifs.GetMotifName(), qkString("garden"));
    EXPECT_EQ(m_Motifs.GetTileSize(), P2f(1000, 1000));
    EXPECT_EQ(m_Motifs.GetMotifTextureIndex(), 5);
    // A texture that names no ground type, and no texture at all.
    EXPECT_TRUE(m_Motifs.SetMotif("Walk"));
    EXPECT_EQ(m_Motifs.GetMotifTextureIndex(), -1);
    EXPECT_TRUE(m_Motifs.SetMotif("Flat"));
    EXPECT_EQ(m_Motifs.GetMotifTextureIndex(), -1);
    EXPECT_FALSE(m_Motifs.SetMotif("Nowhere"));
    EXPECT_TRUE(m_Motifs.GetMotifName().IsEmpty());
    EXPECT_EQ(m_Motifs.GetMotifTextureIndex(), -1);
    EXPECT_FALSE(m_Motifs.SetMotif(""));

    scaMotifCarpetManager missing(&m_Sectors);
    missing.LoadFile((m_Folder.Path() / "none.xml").string().c_str());
    EXPECT_FALSE(missing.HasMotifList());
    EXPECT_FALSE(missing.SetMotif("Garden"));
}

TEST_F(scaMotifCarpets, PropsFillTheInsideOfThePolygonAndKeepTheirMargin)
{
    ASSERT_TRUE(m_Motifs.SetMotif("Garden"));
    qkGetRandom().Seed(1);
    Fill fill;
    Run(fill, Rectangle(0, 0, 4000, 3000));
    // The tiles start at the centroid less half a tile, moved down to the box (-500, 0): pots at 0, 1000, 2000,
    // 3000 in x and 500, 1500, 2500 in y, of which those 300 units clear of the border stay.
    ASSERT_EQ(fill.m_Prototypes.size(), 9u);
    ASSERT_EQ(fill.m_Positions.size(), 9u);
    ASSERT_EQ(fill.m_Variants.size(), 9u);
    for (size_t i = 0; i < fill.m_Positions.size(); ++i)
    {
        const P3f& p = fill.m_Positions[i];
        EXPECT_EQ(std::fmod(p.x, 1000.0f), 0.0f);
        EXPECT_EQ(std::fmod(p.y, 1000.0f), 500.0f);
        EXPECT_EQ(p.z, 7.0f);
        EXPECT_FLOAT_EQ(fill.m_Headings[i], 90.0f * 0.017453292f);
        EXPECT_LT(fill.m_Variants[i], 2u);
        EXPECT_EQ(fill.m_Prototypes[i]->GetName(), qkString(fill.m_Variants[i] == 0 ? "pot_a" : "pot_b"));
    }
    // The draws are those of the classic generator from seed 1: 41, 18467, 6334, ...
    EXPECT_EQ(fill.m_Variants[0], 41u % 2);
    EXPECT_EQ(fill.m_Variants[1], 18467u % 2);

    // The same layout again from the stored choices, whatever the stream draws.
    Fill again;
    again.m_Variants = fill.m_Variants;
    qkGetRandom().Seed(99);
    Run(again, Rectangle(0, 0, 4000, 3000), true);
    ASSERT_EQ(again.m_Prototypes.size(), 9u);
    EXPECT_EQ(again.m_Variants, fill.m_Variants);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(again.m_Prototypes[i], fill.m_Prototypes[i]) << i;
}

TEST_F(scaMotifCarpets, APolygonNarrowerThanSixHundredGetsNoProps)
{
    ASSERT_TRUE(m_Motifs.SetMotif("Garden"));
    for (const qkVector<P2f>& polygon :
         {Rectangle(0, 0, 599, 5000), Rectangle(0, 0, 5000, 599), Rectangle(0, 0, 600, 600)})
    {
        Fill fill;
        Run(fill, polygon);
        EXPECT_TRUE(fill.m_Prototypes.empty());
        EXPECT_TRUE(fill.m_Variants.empty());
    }
}

TEST_F(scaMotifCarpets, ReuseWithTooFewVariantsDrawsTheRestAndReplacesChoicesOutOfRange)
{
    ASSERT_TRUE(m_Motifs.SetMotif("Garden"));
    Fill fill;
    fill.m_Variants = {1, 1, 5};
    qkGetRandom().Seed(1);
    Run(fill, Rectangle(0, 0, 4000, 3000), true);
    ASSERT_EQ(fill.m_Prototypes.size(), 9u);
    // The stored list is read, never grown.
    EXPECT_EQ(fill.m_Variants, (qkVector<uint32_t>{1, 1, 5}));
    EXPECT_EQ(fill.m_Prototypes[0]->GetName(), qkString("pot_b"));
    EXPECT_EQ(fill.m_Prototypes[1]->GetName(), qkString("pot_b"));
    // Draw 1 (41) is taken and dropped for the first placement, draw 2 for the second; the third placement's
    // stored 5 is out of range: draw 3 is dropped and draw 4 (26500) chooses; the fourth takes draw 5 (19169).
    EXPECT_EQ(fill.m_Prototypes[2]->GetName(), qkString(26500 % 2 == 0 ? "pot_a" : "pot_b"));
    EXPECT_EQ(fill.m_Prototypes[3]->GetName(), qkString(19169 % 2 == 0 ? "pot_a" : "pot_b"));
}

TEST_F(scaMotifCarpets, WaypointsLinkAcrossTiles)
{
    ASSERT_TRUE(m_Motifs.SetMotif("Walk"));
    Fill fill;
    // One row of tiles from x = 0: y 500 is the only row clear of the border.
    Run(fill, Rectangle(0, 0, 3000, 1000));
    EXPECT_TRUE(fill.m_Prototypes.empty());
    // In element order: A at 1200 and 2200 (200 is too near the border), then B at 700 and 1700 (2700 too).
    ASSERT_EQ(fill.m_Waypoints.size(), 4u);
    ASSERT_EQ(fill.m_Flags, (qkVector<uint8_t>{0, 0, 0, 0}));
    ASSERT_EQ(fill.m_Neighbours.size(), 4u);
    EXPECT_EQ(fill.m_Waypoints[0], P3f(1200, 500, 1));
    EXPECT_EQ(fill.m_Waypoints[1], P3f(2200, 500, 1));
    EXPECT_EQ(fill.m_Waypoints[2], P3f(700, 500, 2));
    EXPECT_EQ(fill.m_Waypoints[3], P3f(1700, 500, 2));
    // A links to its tile's B: the first B is a waypoint; the second lies too near the border and the line to
    // it stays inside, so it is no link. Each B links to its C, which is the next tile's A.
    EXPECT_EQ(fill.m_Neighbours[0], qkVector<uint32_t>{3});
    EXPECT_TRUE(fill.m_Neighbours[1].empty());
    EXPECT_EQ(fill.m_Neighbours[2], qkVector<uint32_t>{0});
    EXPECT_EQ(fill.m_Neighbours[3], qkVector<uint32_t>{1});
}

TEST_F(scaMotifCarpets, ALinkReachingTheBorderAddsItsCrossingAsANewWaypoint)
{
    ASSERT_TRUE(m_Motifs.SetMotif("Walk"));
    Fill fill;
    // Tiles from x = -800: A at 400, B at 900, whose C at 1400 lies on the border.
    Run(fill, Rectangle(0, 0, 1400, 1000));
    ASSERT_EQ(fill.m_Waypoints.size(), 3u);
    EXPECT_EQ(fill.m_Waypoints[0], P3f(400, 500, 1));
    EXPECT_EQ(fill.m_Waypoints[1], P3f(900, 500, 2));
    EXPECT_EQ(fill.m_Waypoints[2], P3f(1400, 500, 1));
    EXPECT_EQ(fill.m_Flags, (qkVector<uint8_t>{0, 0, 1}));
    EXPECT_EQ(fill.m_Neighbours[0], qkVector<uint32_t>{1});
    // The waypoint that reached the new point does not list it; the added point lists itself, then that
    // waypoint.
    EXPECT_TRUE(fill.m_Neighbours[1].empty());
    EXPECT_EQ(fill.m_Neighbours[2], (qkVector<uint32_t>{2, 1}));
}

TEST_F(scaMotifCarpets, TilesTooSmallOrTooManyFillNothing)
{
    for (const char* motif : {"Flat", "Dust"})
    {
        SCOPED_TRACE(motif);
        ASSERT_TRUE(m_Motifs.SetMotif(motif));
        Fill fill;
        Run(fill, Rectangle(0, 0, 4000, 4000));
        EXPECT_TRUE(fill.m_Prototypes.empty());
    }
    ASSERT_TRUE(m_Motifs.SetMotif("Garden"));
    Fill fill;
    Run(fill, Rectangle(0, 0, 1000001, 4000));
    EXPECT_TRUE(fill.m_Prototypes.empty());
    Run(fill, {P2f(0, 0), P2f(0, NAN), P2f(4000, 4000)});
    EXPECT_TRUE(fill.m_Prototypes.empty());
    Run(fill, {P2f(0, 0), P2f(4000, 0)});
    EXPECT_TRUE(fill.m_Prototypes.empty());
}

TEST(scaMotifCentroid, TheCentroidIsTheMeanOfFewPointsAndTheAreaWeightedCentreOfMore)
{
    EXPECT_EQ(scaMotifCarpetManager::GetPolygonCentroid({}), P2f(0, 0));
    EXPECT_EQ(scaMotifCarpetManager::GetPolygonCentroid({P2f(3, 4)}), P2f(3, 4));
    EXPECT_EQ(scaMotifCarpetManager::GetPolygonCentroid({P2f(0, 0), P2f(4, 2)}), P2f(2, 1));
    EXPECT_EQ(scaMotifCarpetManager::GetPolygonCentroid({P2f(0, 0), P2f(3, 0), P2f(0, 3)}), P2f(1, 1));
    // An L of two squares of 1000: the centre weighs the larger part.
    const P2f l = scaMotifCarpetManager::GetPolygonCentroid(
        {P2f(0, 0), P2f(2000, 0), P2f(2000, 1000), P2f(1000, 1000), P2f(1000, 2000), P2f(0, 2000)});
    EXPECT_NEAR(l.x, 5000.0f / 6.0f, 0.5f);
    EXPECT_NEAR(l.y, 5000.0f / 6.0f, 0.5f);
    // Four points on a line have no area: their mean stands for the centre.
    const P2f line = scaMotifCarpetManager::GetPolygonCentroid({P2f(0, 0), P2f(1, 0), P2f(2, 0), P2f(3, 0)});
    EXPECT_EQ(line, P2f(1.5f, 0));
    P2f crossing;
    EXPECT_TRUE(scaMotifCarpetManager::FindBorderCrossing(P2f(-1, 5), P2f(5, 5), Rectangle(0, 0, 10, 10), &crossing));
    EXPECT_EQ(crossing, P2f(0, 5));
    EXPECT_FALSE(scaMotifCarpetManager::FindBorderCrossing(P2f(1, 1), P2f(5, 5), Rectangle(0, 0, 10, 10), nullptr));
}

TEST_F(scaMotifCarpets, TheSampleMotifsDressAPark)
{
    m_Motifs.LoadFile((std::string(VH_DATA_DIR) + "/system/CarpetMotifs.xml").c_str());
    qkVector<qkString> names;
    m_Motifs.GetMotifNames(names);
    ASSERT_EQ(names.size(), 5u);
    const struct
    {
        const char* m_Name;
        int32_t m_Type;
        bool m_Waypoints;
    } cases[] = {{"BenchSquare", 8, false},
                 {"ParkingLot", 7, false},
                 {"Promenade", 3, true},
                 {"plaza", 10, true},
                 {"carpark", 6, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ASSERT_TRUE(m_Motifs.SetMotif(c.m_Name));
        EXPECT_EQ(m_Motifs.GetMotifTextureIndex(), c.m_Type);
        Fill fill;
        Run(fill, Rectangle(0, 0, 12000, 9000));
        EXPECT_FALSE(fill.m_Prototypes.empty());
        EXPECT_EQ(!fill.m_Waypoints.empty(), c.m_Waypoints);
    }
}
