// Tests of the territory module: buying, selling and giving districts, the neighbour rules, the placement
// queries against a plain test of every district, labels and the occupied flags.
#include "simTerritoryTestSupport.h"

#include "qkINI.h"
#include "vhTestPath.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Draws n - 1 vertical and n - 1 horizontal borders: n x n square districts.
void DrawGrid(simTerritoryModule& module, int n, float size)
{
    // Starts at 1 and stops before n, because the outer edge already exists: a fresh module holds
    // one district that covers the whole map. With n = 3 the two loops draw borders at one third
    // and two thirds of size on each axis, which gives nine districts.
    for (int i = 1; i < n; ++i)
        module.AddSegment(P3f(size * float(i) / float(n), 0, 0), P3f(size * float(i) / float(n), size, 0));
    for (int i = 1; i < n; ++i)
        module.AddSegment(P3f(0, size * float(i) / float(n), 0), P3f(size, size * float(i) / float(n), 0));
}

// A small repeatable generator. The fixed start state gives the same sequence on every run, so a
// trial number printed by a failing check is enough to reproduce that case.
struct Lcg
{
    uint32_t m_State = 12345;
    float Next(float range)
    {
        // Unsigned arithmetic wraps on overflow by definition, and the sequence relies on that.
        m_State = m_State * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. The quotient is
        // therefore at least 0 and below 1 before it is scaled by range.
        return float(m_State >> 8) / float(1u << 24) * range;
    }
};

} // namespace

TEST_F(simTerritoryTest, PlacementQueriesAreOffOnAMapOfOneDistrict)
{
    const qkVector<P2f> footprint = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    qmRect2f bounds{100, 100, 200, 200};
    EXPECT_TRUE(m_Module.HasFewCells());
    EXPECT_EQ(m_Module.FindForeignCellUnderFootprint(bounds, footprint), nullptr);
    EXPECT_EQ(m_Module.FindForeignCellUnderRoad(footprint, 50.0f), nullptr);
    // One border at half height makes two districts. Nobody owns either, so the same footprint,
    // lying wholly in the lower one, now stands on foreign ground.
    Add(0, 5000, MAX, 5000);
    EXPECT_NE(m_Module.FindForeignCellUnderFootprint(bounds, footprint), nullptr);
    // A raised save flag switches both queries off again, although the foreign district is still
    // there.
    m_Hooks.m_IsSaveFlagRaised = [] { return true; };
    EXPECT_EQ(m_Module.FindForeignCellUnderFootprint(bounds, footprint), nullptr);
    EXPECT_EQ(m_Module.FindForeignCellUnderRoad(footprint, 50.0f), nullptr);
}

TEST_F(simTerritoryTest, BuyingAndSellingFollowTheNeighbourRules)
{
    DrawGrid(m_Module, 3, MAX);
    ASSERT_EQ(m_Module.GetCells().size(), 9u);
    simTerritory* player = m_Module.GetPlayerTerritory();
    simTerritory* other = m_Module.AddTerritory();
    other->m_Kind = simTerritory::KIND_FIEF;
    simTerritoryCell* corner = CellAt(1000, 1000);
    simTerritoryCell* next = CellAt(5000, 1000);
    simTerritoryCell* far = CellAt(9000, 9000);
    simTerritoryCell* fief = CellAt(1000, 9000);
    // Ownership is recorded on both sides, as the owner in the district and as an entry in the
    // territory's list. Setting it up by hand needs both calls, or the two would disagree.
    fief->SetOwner(other);
    other->AddCell(fief);

    // The steps run in order on one module and each builds on the ones before, so they cannot be
    // reordered. The count goes 0, 1, 1, 2, 2, 2, 1: a refused step must leave it unchanged, and
    // the adjacent purchase is legal only because the corner was bought earlier.
    struct Step
    {
        const char* m_Name;
        simTerritoryCell* m_Selected;
        bool m_Buy;
        bool m_Result;
        size_t m_PlayerCells;
    } steps[] = {
        {"nothing selected", nullptr, true, false, 0},
        {"first district anywhere", corner, true, true, 1},
        {"not adjacent", far, true, false, 1},
        {"adjacent", next, true, true, 2},
        {"selling another territory's", fief, false, false, 2},
        {"selling nobody's", far, false, false, 2},
        {"selling the player's", next, false, true, 1},
    };
    for (const Step& step : steps)
    {
        m_Module.SetSelectedCell(step.m_Selected);
        const bool result = step.m_Buy ? m_Module.BuySelectedCell(nullptr) : m_Module.SellSelectedCell(nullptr);
        EXPECT_EQ(result, step.m_Result) << step.m_Name;
        EXPECT_EQ(player->m_Cells.size(), step.m_PlayerCells) << step.m_Name;
    }
    EXPECT_EQ(fief->m_Owner, other);
    EXPECT_EQ(next->m_Owner, nullptr);
    EXPECT_TRUE(corner->IsPlayerOwned());
}

TEST_F(simTerritoryTest, GiveAllSkipsBlockedDistrictsAndReportsEachCount)
{
    DrawGrid(m_Module, 2, MAX);
    ASSERT_EQ(m_Module.GetCells().size(), 4u);
    m_Module.SetCellBlocked(m_Module.GetCells()[2]->m_Identifier.c_str(), true);
    // Static because the hook's lambda captures nothing, yet must write to them. They outlive a
    // single run of the test, hence the reset before use.
    static std::vector<int32_t> s_Counts;
    static const simPlayer* s_Seen = nullptr;
    s_Counts.clear();
    // Serves only as a recognisable address, which the test compares and never reads through.
    const simPlayer* acting = reinterpret_cast<const simPlayer*>(&s_Counts);
    m_Hooks.m_SetBoughtSurface = [](const simPlayer* player, int32_t count) {
        s_Seen = player;
        s_Counts.push_back(count);
    };
    m_Module.GiveAllCellsToPlayer(acting);
    // The hook gets the running total after each district, not one call at the end. The blocked
    // one adds no entry, so four districts give 1, 2, 3.
    EXPECT_EQ(s_Counts, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(s_Seen, acting);
    EXPECT_EQ(m_Module.GetCells()[2]->m_Owner, nullptr);
    EXPECT_EQ(m_Module.GetPlayerTerritory()->m_Cells.size(), 3u);
}

TEST_F(simTerritoryTest, FindCellByNameIgnoresCase)
{
    Add(0, 5000, MAX, 5000);
    EXPECT_EQ(m_Module.FindCellByName("cell_1"), m_Module.FindCellByName("CELL_1"));
    EXPECT_NE(m_Module.FindCellByName("Cell_2"), nullptr);
    // Numbering starts at 1, so with two districts CELL_1 and CELL_2 exist and CELL_0 does not.
    EXPECT_EQ(m_Module.FindCellByName("CELL_0"), nullptr);
    EXPECT_EQ(m_Module.FindCellByName(""), nullptr);
    m_Module.SetCellBlocked("nothing", true); // no district: nothing happens
    m_Module.SetCellBlocked("cell_2", true);
    EXPECT_EQ(m_Module.FindCellByName("CELL_2")->m_Blocked, 1);
}

TEST_F(simTerritoryTest, CanLeaveTerritoryOnlyWithoutCuttingIt)
{
    DrawGrid(m_Module, 3, MAX);
    simTerritory* player = m_Module.GetPlayerTerritory();
    auto give = [&](float x, float y) {
        simTerritoryCell* cell = CellAt(x, y);
        cell->SetOwner(player);
        player->AddCell(cell);
        return cell;
    };
    // A row across the middle of the grid. The outer two touch each other only through the middle
    // one, so removing that would leave two separate pieces.
    simTerritoryCell* left = give(1000, 5000);
    simTerritoryCell* middle = give(5000, 5000);
    simTerritoryCell* right = give(9000, 5000);
    struct Case
    {
        const char* m_Name;
        const simTerritoryCell* m_Cell;
        bool m_CanLeave;
    } cases[] = {
        {"an end of the row", left, true},
        {"the middle of the row cuts it", middle, false},
        {"the other end", right, true},
    };
    // CanLeaveTerritory only answers the question and removes nothing, so each case sees the full
    // row of three.
    for (const Case& c : cases)
        EXPECT_EQ(c.m_Cell->CanLeaveTerritory(player), c.m_CanLeave) << c.m_Name;
    // The last district of a territory: no neighbour of the territory, refused.
    simTerritory* lone = m_Module.AddTerritory();
    simTerritoryCell* corner = CellAt(1000, 1000);
    corner->SetOwner(lone);
    lone->AddCell(corner);
    EXPECT_FALSE(corner->CanLeaveTerritory(lone));
}

TEST_F(simTerritoryTest, FootprintAndRoadQueriesAgreeWithATestOfEveryDistrict)
{
    DrawGrid(m_Module, 6, MAX);
    ASSERT_EQ(m_Module.GetCells().size(), 36u);
    simTerritory* player = m_Module.GetPlayerTerritory();
    // Every third district goes to the player: 12 of 36 are owned and 24 stay foreign, so the
    // footprints meet both kinds.
    for (size_t i = 0; i < m_Module.GetCells().size(); i += 3)
    {
        m_Module.GetCells()[i]->SetOwner(player);
        player->AddCell(m_Module.GetCells()[i]);
    }
    Lcg random;
    for (int trial = 0; trial < 300; ++trial)
    {
        const float x = random.Next(MAX);
        const float y = random.Next(MAX);
        // Sides run from 50 to just under 2550, while a district is a sixth of the map wide. A
        // footprint may thus lie inside one district, span several, or reach past the map's edge.
        const float w = 50.0f + random.Next(2500.0f);
        const qkVector<P2f> footprint = {{x, y}, {x + w, y}, {x + w, y + w}, {x, y + w}};
        const qmRect2f bounds{x, y, x + w, y + w};
        const simTerritoryCell* found = m_Module.FindForeignCellUnderFootprint(bounds, footprint);
        const simTerritoryCell* brute = nullptr;
        // The reference answer is the first foreign district in list order. Since the pointers are
        // compared, the query must return that same one when several overlap, not just any match.
        for (const simTerritoryCell* cell : m_Module.GetCells())
            if (cell->m_Owner != player && qmIsPolygonCrossingPolygon(footprint.data(), 4, cell->m_Polygon.data(),
                                                                      int32_t(cell->m_Polygon.size()), false, true))
            {
                brute = cell;
                break;
            }
        EXPECT_EQ(found, brute) << trial;

        const qkVector<P2f> road = {{x, y}, {x + w, y + w * 0.5f}};
        const simTerritoryCell* underRoad = m_Module.FindForeignCellUnderRoad(road, 200.0f);
        // The road starts at the footprint's corner (x, y), so a foreign district holding that
        // point must be noticed. Road and footprint cover different ground, so another foreign
        // district may be returned and only a non-null result is required.
        if (brute != nullptr && brute->ContainsPoint(x, y))
        {
            EXPECT_NE(underRoad, nullptr) << trial;
        }
        if (underRoad != nullptr)
        {
            EXPECT_NE(underRoad->m_Owner, player);
        }
    }
}

TEST_F(simTerritoryTest, LabelPositionIsTheCentreOfARectangleAndInsideAnL)
{
    const simTerritoryCell* whole = m_Module.GetCells()[0];
    const P2f centre = whole->GetLabelPosition(true);
    EXPECT_NEAR(centre.x, MAX / 2, 0.5f);
    EXPECT_NEAR(centre.y, MAX / 2, 0.5f);

    // An L whose perimeter-weighted centre falls outside it is moved back inside.
    simTerritoryCell l;
    // The first point is repeated at the end to close the outline. Weighting each edge's midpoint
    // by its length gives about (297.5, 297.5), outside both arms, which are only 100 wide.
    l.m_Polygon = {{0, 0}, {1000, 0}, {1000, 100}, {100, 100}, {100, 1000}, {0, 1000}, {0, 0}};
    l.UpdateGeometry();
    const P2f raw = l.GetLabelPosition(false);
    EXPECT_FALSE(l.ContainsPoint(raw.x, raw.y));
    const P2f corrected = l.GetLabelPosition(true);
    EXPECT_TRUE(l.ContainsPoint(corrected.x, corrected.y)) << corrected.x << ", " << corrected.y;

    // A district without any points must give 0 rather than a NaN, which would fail the
    // comparison.
    simTerritoryCell empty;
    EXPECT_EQ(empty.GetLabelPosition(true).x, 0.0f);
}

TEST_F(simTerritoryTest, OccupiedOnlyForPlayerDistrictsUnderCarpetsOrRoads)
{
    DrawGrid(m_Module, 2, MAX);
    simTerritory* player = m_Module.GetPlayerTerritory();
    simTerritoryCell* mine = m_Module.GetCells()[0];
    simTerritoryCell* theirs = m_Module.GetCells()[1];
    mine->SetOwner(player);
    player->AddCell(mine);
    // The hook reports a road everywhere, so ownership alone decides the difference between the
    // two districts.
    m_Hooks.m_IsRoadOverlapping = [](const qmRect2f&, const qkVector<P2f>&) { return true; };
    m_Module.UpdateOccupied(mine);
    m_Module.UpdateOccupied(theirs);
    EXPECT_EQ(mine->m_Occupied, 1);
    EXPECT_EQ(theirs->m_Occupied, 0);
    // Updating again without a road must clear the flag: it is worked out afresh each time and
    // does not stick.
    m_Hooks.m_IsRoadOverlapping = [](const qmRect2f&, const qkVector<P2f>&) { return false; };
    m_Module.UpdateOccupied(mine);
    EXPECT_EQ(mine->m_Occupied, 0);
}

TEST_F(simTerritoryTest, RedrawOfADistrictCoversItsHeightFieldCells)
{
    Add(0, 5000, MAX, 5000);
    static int32_t rect[4];
    // No expected value is -1, so a hook that is never called fails the checks below.
    rect[0] = rect[1] = rect[2] = rect[3] = -1;
    m_Hooks.m_RedrawTerritoryMap = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        rect[0] = x0;
        rect[1] = y0;
        rect[2] = x1;
        rect[3] = y1;
    };
    // The player owns nothing yet, so this purchase needs no neighbour. The district spans y from
    // 5000 to the top edge, which becomes rows 50 to 100 across the full width.
    m_Module.SetSelectedCell(CellAt(5000, 7000));
    ASSERT_TRUE(m_Module.BuySelectedCell(nullptr));
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[1], 50);
    EXPECT_EQ(rect[2], 100);
    EXPECT_EQ(rect[3], 100);
}

TEST_F(simTerritoryTest, DataHoldsTheTerritorySettings)
{
    qkINI ini;
    ASSERT_TRUE(ini.Load((std::string(VH_DATA_DIR) + "/DefaultGlobal.INI").c_str(), false, false));
    // The defaults passed here and below differ from the expected values, so a missing key fails
    // instead of passing unnoticed.
    EXPECT_EQ(ini.GetInt("TERRITORY", "WaitPeriodAtStartGame", -1), 180);
    EXPECT_FLOAT_EQ(ini.GetFloat("TERRITORY", "BorderWidth", -1.0f), 400.0f);
    // GetValue reports whether the key was found; the text is then fetched with GetCurrentValue,
    // so this call has to come first.
    EXPECT_TRUE(ini.GetValue("TERRITORY", "Texture", ""));
    EXPECT_STREQ(ini.GetCurrentValue().c_str(), "territory_border.tga");
}

TEST_F(simTerritoryTest, CentreStandsOnTheGround)
{
    // The ground is a sloping plane, so a height reveals which x and y it was sampled at. The hook
    // is set before the border is added because the new nodes take their height from it.
    m_Hooks.m_GetTerrainHeight = [](float x, float y) { return x * 0.001f + y * 0.002f; };
    Add(0, 4000, MAX, 4000);
    const simTerritoryCell* cell = CellAt(5000, 1000);
    const P3f centre = cell->GetCentre();
    // The closing point counts: five points, the first twice.
    ASSERT_EQ(cell->m_Polygon.size(), 5u);
    float x = 0.0f;
    for (const P2f& p : cell->m_Polygon)
        x += p.x;
    // Counting the closing point twice pulls the mean towards the starting corner: x comes out at
    // two or three fifths of the map's width, not half.
    EXPECT_NEAR(centre.x, x / 5.0f, 1.0f);
    EXPECT_NEAR(centre.z, centre.x * 0.001f + centre.y * 0.002f, 0.01f);
    // Nodes made after the hook was filled stand on the ground too.
    for (const simTerritoryNode* node : m_Module.GetNodes())
        if (node->m_Position.y == 4000.0f)
        {
            // The 8.0 is the plane's y part on the border, 4000 * 0.002.
            EXPECT_NEAR(node->m_Position.z, node->m_Position.x * 0.001f + 8.0f, 0.01f);
        }
}
