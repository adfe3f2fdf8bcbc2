// Tests of the carpet manager: dressing types, type names, the carpets' Add and Remove with their totals, the
// queries, the drawer's cells, and the situation block across versions and damage.
#include "scaCarpetManager.h"

#include "cLinkTable.h"
#include "coDebugMenu.h"
#include "proPrototype.h"
#include "qkEnum.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "scaCarpetDesc.h"
#include "scaCarpetDraw.h"
#include "scaCarpetDrawCell.h"
#include "scaCarpetEntity.h"
#include "scaCarpetHooks.h"
#include "scaCarpetSurface.h"
#include "simScoringModule.h"
#include "simTransmitterCulture.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"
#include "wdControllerBase.h"
#include "wdProgramHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A terrain of the default 192 x 192 map (cell size 800: drawer cells of 51200 units), a link table and the
// manager, started as the sector controller starts it.
class scaCarpetManagerTest : public ::testing::Test
{
protected:
    // The link table is published before Ignite so that the manager finds it from its first step
    // on. Ignite has to come before PostIgnite.
    void SetUp() override
    {
        cLinkTable::Publish(&m_Links);
        m_Manager.Ignite("");
        m_Manager.PostIgnite();
    }
    // Undoes SetUp in reverse: the manager shuts down while the table is still published, and only
    // then is the global pointer cleared, so that it doesn't outlive m_Links.
    void TearDown() override
    {
        m_Manager.Shutdown();
        cLinkTable::Publish(nullptr);
    }

    // Gives a building rectangle whose corners run (x, y), (x, y + h), (x + w, y + h), (x + w, y),
    // all at height 100. The height queries below expect that 100 back.
    static scaCarpetRect Rect(float x, float y, float w, float h, int32_t type = E_SCA_Carpet_AllAm_2)
    {
        scaCarpetRect rect;
        rect.m_Corners[0] = P3f(x, y, 100.0f);
        rect.m_Corners[1] = P3f(x, y + h, 100.0f);
        rect.m_Corners[2] = P3f(x + w, y + h, 100.0f);
        rect.m_Corners[3] = P3f(x + w, y, 100.0f);
        rect.m_Type = type;
        return rect;
    }
    // Gives a surface outline with its corners in the same order as Rect. Tests that need another
    // outline replace m_Polygon and keep the height and type set here.
    static scaCarpetDesc Square(float x, float y, float side, float height = 50.0f)
    {
        scaCarpetDesc desc;
        desc.m_Polygon = {P2f(x, y), P2f(x, y + side), P2f(x + side, y + side), P2f(x + side, y)};
        desc.m_Height = height;
        desc.m_Type = E_SCA_Carpet_Bobo_2;
        return desc;
    }

    // Writes the situation block between BeginSave and EndSave of the link table and returns a
    // copy of the bytes, because the stream's buffer ends with this function. Saving also
    // renumbers the carpets' serials, so it changes the manager's state.
    std::vector<uint8_t> Save()
    {
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        m_Links.BeginSave();
        EXPECT_TRUE(m_Manager.Serialize(stream));
        m_Links.EndSave();
        return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
    }
    // Reads a block into the same manager, replacing its carpets, so carpet pointers taken before
    // the call must not be used after it. The linking step runs even when the read failed, which
    // lets the tests look at the state a broken block leaves behind. The result is that of
    // Serialize alone.
    bool Load(const std::vector<uint8_t>& bytes)
    {
        qkStreamBin stream;
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        stream.SetMode(qkSTREAM_MODE_READ);
        // References left from an earlier load must be gone before the new block registers its
        // own. They are needed until m_bLinkSituation has run, so Free comes last.
        m_Links.Reset();
        const bool read = m_Manager.Serialize(stream);
        m_Manager.m_bLinkSituation();
        m_Links.Free();
        return read;
    }

    // The constructed surface as the scoring module holds it. Comparing it with the manager's own
    // totals shows that both are kept in step.
    float Reported() const { return m_Scoring.GetConstructedSurface(); }

    // Declared first, so it is constructed before every other member and destroyed after them. The
    // tests replace hooks and don't put them back themselves.
    vhKeptHooks m_KeptHooks;
    wdControllerBase m_Simulation;
    simScoringModule m_Scoring{&m_Simulation};
    cLinkTable m_Links;
    tcTerrainController m_Terrain;
    wdControllerBase m_Sectors;
    // Declared last, so the manager is destroyed first, while the link table, the terrain, the
    // scoring module and its parent still exist.
    scaCarpetManager m_Manager{&m_Sectors};
};

// Appends the four bytes as they lie in memory, so the hand-built block has the byte order of the
// machine running the test.
void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + 4);
}

// Appends the float's bit pattern, not its converted value: 1.0f goes in as 0x3F800000. The copy
// through memcpy avoids reading a float through an integer pointer.
void PutF(std::vector<uint8_t>& bytes, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    Put32(bytes, word);
}

} // namespace

TEST(scaCarpetDressing, TheDressingTypeFollowsTheCarpetTypeThenTheFirstCultureAndTheLevel)
{
    const struct
    {
        const char* m_Name;
        int32_t m_CarpetType;
        // Indices of the culture flags to set. The flags have no order of their own, so {3, 0}
        // answers for culture 0: the lowest index set decides, not the one named first.
        std::vector<uint32_t> m_Cultures;
        // Picks between the two types of a culture: levels 0 and 1 give the lower one, levels 2
        // and 3 the upper. Cultures {4, 5} give 4 at level 1 and 5 at level 2, and culture 1 at
        // level 3 gives 9, which is Preppy_2.
        uint32_t m_Level;
        int32_t m_Expected;
    } cases[] = {
        {"own type", E_SCA_Carpet_Low_3, {0}, 3, E_SCA_Carpet_Low_3},
        {"own type none", E_SCA_Carpet_None, {}, 0, E_SCA_Carpet_None},
        {"Fringe and Bobos", E_SCA_Carpet_UseCulture, {4, 5}, 1, 4},
        {"Fringe and Bobos level 2", E_SCA_Carpet_UseCulture, {4, 5}, 2, 5},
        {"Suits", E_SCA_Carpet_UseCulture, {0}, 0, 10},
        {"Preppy level 3", E_SCA_Carpet_UseCulture, {1}, 3, 9},
        {"AllAm", E_SCA_Carpet_UseCulture, {2}, 0, 0},
        {"LowLife and Suits", E_SCA_Carpet_UseCulture, {3, 0}, 0, 10},
        {"Bobos", E_SCA_Carpet_UseCulture, {5}, 1, 2},
        {"no culture", E_SCA_Carpet_UseCulture, {}, 1, 0},
        {"no culture level 2", E_SCA_Carpet_UseCulture, {}, 2, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        proPrototype prototype;
        prototype.m_CarpetType = c.m_CarpetType;
        prototype.m_Level = c.m_Level;
        // Rows without cultures leave the record absent, so GetDressingType also runs with no
        // culture record at all. Setting the presence is what creates the record that the loop
        // writes to.
        if (!c.m_Cultures.empty())
        {
            prototype.SetPresence<&proPrototype::m_HasTransmitterCulture>(true);
            ASSERT_NE(prototype.m_TransmitterCulture, nullptr);
            for (uint32_t culture : c.m_Cultures)
                prototype.m_TransmitterCulture->m_Cultures[culture] = 1;
        }
        EXPECT_EQ(scaCarpetManager::GetDressingType(&prototype), c.m_Expected);
    }
    // A culture record that concerns no culture is no culture.
    proPrototype empty;
    // The record exists here but none of its flags is set. The result falls back to the pair 0 and
    // 1, as without a record, and level 2 picks 1.
    empty.SetPresence<&proPrototype::m_HasTransmitterCulture>(true);
    empty.m_Level = 2;
    EXPECT_EQ(scaCarpetManager::GetDressingType(&empty), 1);
}

TEST(scaCarpetDressing, CarpetTypeNamesIgnoreUnderscoresSpacesAndCase)
{
    // A name that matches nothing gives -2, the same value as "UseCulture", so the result can't
    // tell an unknown name from that one. The full enumerator name with its prefix counts as
    // unknown, and "Ground Last" is a second name for 18.
    const struct
    {
        const char* m_Name;
        int32_t m_Type;
    } cases[] = {
        {"AllAm_1", 0},     {"allam 1", 0}, {"ALLAM1", 0},        {"_Suit_3_", 17},           {"Preppy 2", 9},
        {"UseCulture", -2}, {"None", -1},   {"Foundation_4", 21}, {"Foundation_1", 18},       {"Ground Last", 18},
        {"Grass", -2},      {"", -2},       {"AllAm_4", -2},      {"E_SCA_Carpet_Low_1", -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaCarpetManager::ParseCarpetType(c.m_Name), c.m_Type) << c.m_Name;
    // The enumeration's descriptor names the values without the prefix.
    const qkEnum* names = qkEnumOf<E_SCA_Carpet>();
    ASSERT_NE(names, nullptr);
    // UseCulture is negative, so the cast wraps it to a large unsigned number. The descriptor must
    // find the name under that wrapped value.
    ASSERT_NE(names->GetName(uint32_t(E_SCA_Carpet_UseCulture)), nullptr);
    EXPECT_EQ(*names->GetName(uint32_t(E_SCA_Carpet_UseCulture)), qkString("UseCulture"));
    EXPECT_EQ(*names->GetName(uint32_t(E_SCA_Carpet_Suit_3)), qkString("Suit_3"));
    EXPECT_EQ(*names->GetName(uint32_t(E_SCA_Carpet_Foundation_4)), qkString("Foundation_4"));
    EXPECT_EQ(*names->GetName(uint32_t(E_SCA_Carpet_Last)), qkString("Last"));
}

TEST_F(scaCarpetManagerTest, TotalsFollowAddAndRemoveAndNeverGoBelowZero)
{
    scaCarpetEntity* entity = m_Manager.AddEntityCarpet(Rect(1000, 1000, 2000, 3000), nullptr);
    // Areas are counted in units of 100 x 100: 2000 * 3000 = 6,000,000, divided by 10,000, gives
    // 600. The surface carpet below gives 5000 * 5000 / 10,000 = 2500, and together they report
    // 3100.
    EXPECT_FLOAT_EQ(m_Manager.GetEntityArea(), 600.0f);
    EXPECT_FLOAT_EQ(Reported(), 600.0f);
    scaCarpetSurface* surface = m_Manager.AddSurfaceCarpet(Square(10000, 10000, 5000));
    EXPECT_FLOAT_EQ(m_Manager.GetSurfaceArea(), 2500.0f);
    EXPECT_FLOAT_EQ(Reported(), 3100.0f);
    EXPECT_TRUE(m_Manager.HaveCarpetsChanged());

    m_Manager.RemoveEntityCarpet(entity);
    EXPECT_EQ(m_Manager.GetEntityArea(), 0.0f);
    m_Manager.RemoveSurfaceCarpet(surface);
    EXPECT_EQ(m_Manager.GetSurfaceArea(), 0.0f);
    EXPECT_EQ(Reported(), 0.0f);

    // Totals read from a situation below the carpets' areas stop at 0 when the carpets go.
    m_Manager.AddEntityCarpet(Rect(1000, 1000, 2000, 3000), nullptr);
    m_Manager.AddSurfaceCarpet(Square(10000, 10000, 5000));
    std::vector<uint8_t> bytes = Save();
    const float small = 1.0f;
    // The two totals are the floats that follow the four-byte version word, at offsets 4 and 8.
    // Both are set to 1, far below the 600 and 2500 of the carpets in the block.
    std::memcpy(bytes.data() + 4, &small, 4);
    std::memcpy(bytes.data() + 8, &small, 4);
    ASSERT_TRUE(Load(bytes));
    // A total of 1 shows that the load takes the stored value and doesn't add up the carpets.
    // Removing the 600 carpet would then give -599, which has to become 0.
    EXPECT_EQ(m_Manager.GetEntityArea(), 1.0f);
    // The carpets are fetched from the lists again because the load has replaced them. The lists
    // hold base pointers, hence the casts.
    m_Manager.RemoveEntityCarpet(static_cast<scaCarpetEntity*>(m_Manager.GetEntityCarpets()[0]));
    m_Manager.RemoveSurfaceCarpet(static_cast<scaCarpetSurface*>(m_Manager.GetSurfaceCarpets()[0]));
    EXPECT_EQ(m_Manager.GetEntityArea(), 0.0f);
    EXPECT_EQ(m_Manager.GetSurfaceArea(), 0.0f);
    EXPECT_EQ(Reported(), 0.0f);
    EXPECT_TRUE(m_Manager.GetEntityCarpets().empty());
    EXPECT_TRUE(m_Manager.GetSurfaceCarpets().empty());

    // Null and foreign carpets are ignored.
    m_Manager.RemoveSurfaceCarpet(nullptr);
    m_Manager.RemoveEntityCarpet(nullptr);
    // This carpet lives on the stack and was never added. The manager must look it up in its list
    // before it subtracts an area or deletes anything.
    scaCarpetEntity stray;
    m_Manager.RemoveEntityCarpet(&stray);
    EXPECT_EQ(m_Manager.GetEntityArea(), 0.0f);
}

TEST_F(scaCarpetManagerTest, ASurfaceCarpetFlattensTheWidenedGroundAndAsksForTheFurniture)
{
    // The hook lambdas capture nothing, so what they see has to go into statics. The counter is
    // set back by hand because statics outlive a single run of the test.
    static qkVector<P2f> s_Polygon;
    static float s_Height = 0.0f;
    static int s_Furniture = 0;
    s_Furniture = 0;
    // Installed before the carpet is added, because the ground is flattened during
    // AddSurfaceCarpet itself.
    scaGetCarpetHooks().m_FlattenGround = [](const qkVector<P2f>& polygon, const P2f&, const P2f&, float height) {
        s_Polygon = polygon;
        s_Height = height;
    };
    scaGetCarpetHooks().m_RequestFurnitureUpdate = [] { ++s_Furniture; };
    scaCarpetSurface* carpet = m_Manager.AddSurfaceCarpet(Square(10000, 10000, 5000, 75.0f));
    ASSERT_EQ(s_Polygon.size(), 4u);
    EXPECT_EQ(s_Height, 75.0f);
    // 1.5 grid spacings (800) outside the outline.
    float minX = 1e9f;
    for (const P2f& p : s_Polygon)
        minX = std::min(minX, p.x);
    // 1.5 * 800 = 1200, so the left side moves from 10000 to 8800. The tolerance covers rounding
    // in the widening.
    EXPECT_NEAR(minX, 10000.0f - 1200.0f, 0.5f);
    // One request for the add and one more for the removal below, since the ground changes its
    // cover both times.
    EXPECT_EQ(s_Furniture, 1);
    m_Manager.RemoveSurfaceCarpet(carpet);
    EXPECT_EQ(s_Furniture, 2);
}

TEST_F(scaCarpetManagerTest, RectangleQueriesIncludeTouchingBoxesEntityCarpetsFirst)
{
    // The surface carpet is added first on purpose: results that list the entity carpet first then
    // can't come from the order of adding. The boxes span 0 to 1000 and 2000 to 3000 in x, both 0
    // to 1000 in y.
    scaCarpetSurface* surface = m_Manager.AddSurfaceCarpet(Square(0, 0, 1000));
    scaCarpetEntity* entity = m_Manager.AddEntityCarpet(Rect(2000, 0, 1000, 1000), nullptr);
    const struct
    {
        const char* m_Name;
        // Minimum x, minimum y, maximum x, maximum y. Bounds are inclusive: 1000 still touches the
        // surface carpet, while 1001 to 1999 misses both by one unit. A rectangle without extent
        // works as a point.
        float m_Rect[4];
        std::vector<scaCarpet*> m_Expected;
    } cases[] = {
        {"both", {500, 500, 2500, 600}, {entity, surface}},
        {"touching the surface's right side", {1000, 0, 1500, 100}, {surface}},
        {"touching the entity's left side", {1500, 0, 2000, 100}, {entity}},
        {"touching both at their corners", {1000, 1000, 2000, 1200}, {entity, surface}},
        {"between them", {1001, 0, 1999, 100}, {}},
        {"above", {0, 1001, 3000, 2000}, {}},
        {"a point inside", {2500, 500, 2500, 500}, {entity}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const qkVector<scaCarpet*>& found =
            m_Manager.GetCarpetsInRect(c.m_Rect[0], c.m_Rect[1], c.m_Rect[2], c.m_Rect[3]);
        EXPECT_EQ(std::vector<scaCarpet*>(found.begin(), found.end()), c.m_Expected);
    }
}

TEST_F(scaCarpetManagerTest, PointQueriesPreferSurfaceCarpetsAndHeightsSkipUnborderedEntityCarpets)
{
    static uint32_t s_Kind = 26;
    // Makes every entity count as the one kind and as no other. The pointer is ignored, which is
    // why a made-up address can stand for an entity below.
    scaGetCarpetHooks().m_IsEntityKind = [](const entBase*, uint32_t kind) { return kind == s_Kind; };
    entBase* decor = reinterpret_cast<entBase*>(uintptr_t(16));
    scaCarpetEntity* plain = m_Manager.AddEntityCarpet(Rect(0, 0, 1000, 1000, E_SCA_Carpet_None), decor);
    scaCarpetEntity* bordered = m_Manager.AddEntityCarpet(Rect(2000, 0, 1000, 1000), decor);
    scaCarpetSurface* surface = m_Manager.AddSurfaceCarpet(Square(2500, 500, 1000, 333.0f));
    EXPECT_EQ(plain->GetBorder(), E_SCA_Carpet_None);
    float height = -1.0f;
    // The point lies on the carpet of type None, which has no border, so it gives no height.
    // FindCarpetAt still returns it with false and skips it with true.
    EXPECT_FALSE(m_Manager.GetCarpetHeightAt(P2f(500, 500), height));
    EXPECT_EQ(m_Manager.FindCarpetAt(P2f(500, 500), false), plain);
    EXPECT_EQ(m_Manager.FindCarpetAt(P2f(500, 500), true), nullptr);
    // (2100, 100) lies in the bordered rectangle but left of the surface carpet, which starts at
    // 2500. The height is the 100 of Rect's corners.
    ASSERT_TRUE(m_Manager.GetCarpetHeightAt(P2f(2100, 100), height));
    EXPECT_EQ(height, 100.0f);
    EXPECT_EQ(m_Manager.FindCarpetAt(P2f(2100, 100), false), bordered);
    // Where both lie, the surface carpet answers.
    EXPECT_EQ(m_Manager.FindCarpetAt(P2f(2700, 700), false), surface);
    ASSERT_TRUE(m_Manager.GetCarpetHeightAt(P2f(2700, 700), height));
    EXPECT_EQ(height, 333.0f);
    EXPECT_FALSE(m_Manager.GetCarpetHeightAt(P2f(9000, 9000), height));

    // (3000, 1000) is the far corner of the bordered entity carpet and lies inside the surface
    // carpet, so the selection has to prefer the surface one.
    EXPECT_TRUE(m_Manager.SelectCarpetAt(P2f(3000, 1000)));
    EXPECT_EQ(m_Manager.GetSelectedCarpet(), surface);
    surface->SetColor(0xFF00FF00u);
    m_Manager.ClearSelection();
    // Clearing the selection also takes away the highlight: the top byte of the colour, set to
    // 0xFF above, goes to 0.
    EXPECT_EQ(surface->GetColor() >> 24, 0u);
    EXPECT_EQ(m_Manager.GetSelectedCarpet(), nullptr);
    // The unbordered entity carpet can't be selected, although FindCarpetAt with false does return
    // it at this point.
    EXPECT_FALSE(m_Manager.SelectCarpetAt(P2f(500, 500)));
    EXPECT_TRUE(m_Manager.SelectCarpetAt(P2f(3000, 1000)));
    // Deleting must also drop the selection, or the manager would keep a pointer to a carpet that
    // is gone.
    m_Manager.DeleteSelectedCarpet();
    EXPECT_EQ(m_Manager.GetSelectedCarpet(), nullptr);
    EXPECT_TRUE(m_Manager.GetSurfaceCarpets().empty());
}

TEST_F(scaCarpetManagerTest, TheDrawerFilesCarpetsInTheirHomeCellAndTheCellsTheyOverlap)
{
    scaCarpetDraw& draw = *m_Manager.GetDraw();
    // 192 map cells at 64 to a drawer cell make 3 along each side. Cells are numbered row by row:
    // index = x + 3 * y.
    ASSERT_EQ(draw.GetCellsX(), 3);
    ASSERT_EQ(draw.GetCellsY(), 3);
    ASSERT_EQ(draw.GetCellCount(), 9u);
    const float span = 64.0f * 800.0f;
    // Centred in cell (1, 0), reaching into cells (0, 0) and (2, 0).
    scaCarpetDesc desc = Square(0, 0, 1);
    // x runs from 50200 to 103400 with its centre at 76800, which is 1.5 spans and so column 1.
    // The ends pass the borders at 51200 and 102400 by 1000 each.
    desc.m_Polygon = {P2f(span - 1000.0f, 1000.0f), P2f(span - 1000.0f, 5000.0f), P2f(2.0f * span + 1000.0f, 5000.0f),
                      P2f(2.0f * span + 1000.0f, 1000.0f)};
    scaCarpetSurface* wide = m_Manager.AddSurfaceCarpet(desc);
    // The home cell stands first in the list and the overlapped cells follow.
    EXPECT_EQ(wide->GetDrawCells(), (qkVector<uint32_t>{1, 0, 2}));
    EXPECT_EQ(draw.GetCell(1)->m_Home.size(), 1u);
    EXPECT_EQ(draw.GetCell(0)->m_Overlap.size(), 1u);
    EXPECT_EQ(draw.GetCell(2)->m_Overlap.size(), 1u);
    // Outside the map: the nearest border cell.
    scaCarpetEntity* far = m_Manager.AddEntityCarpet(Rect(-90000, 400000, 100, 100), nullptr);
    // x = -90000 is clamped to column 0 and y = 400000 to row 2, so the index is 0 + 3 * 2 = 6.
    EXPECT_EQ(far->GetDrawCells(), qkVector<uint32_t>{6});

    for (uint32_t i = 0; i < 9; ++i)
        draw.GetCell(i)->m_Dirty = false;
    // Adding a carpet that is already filed files it afresh. The lists must keep one entry each,
    // or a later removal would leave a stale pointer in a cell.
    draw.AddCarpet(*wide);
    EXPECT_EQ(wide->GetDrawCells(), (qkVector<uint32_t>{1, 0, 2}));
    EXPECT_EQ(draw.GetCell(1)->m_Home.size(), 1u);
    EXPECT_EQ(draw.GetCell(0)->m_Overlap.size(), 1u);
    for (uint32_t i = 0; i < 9; ++i)
        draw.GetCell(i)->m_Dirty = false;
    m_Manager.RemoveSurfaceCarpet(wide);
    // Only the home cell becomes dirty.
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(draw.GetCell(i)->m_Dirty, i == 1) << i;
    // The overlap entries go as well, although their cells aren't marked dirty.
    EXPECT_TRUE(draw.GetCell(0)->m_Overlap.empty());
    EXPECT_TRUE(draw.GetCell(1)->m_Home.empty());
}

TEST_F(scaCarpetManagerTest, FiveHundredCarpetsSaveLoadAndSaveToTheSameBytes)
{
    for (int i = 0; i < 250; ++i)
    {
        // A grid of 25 columns and 10 rows, 6000 apart. The surface carpet starts 2500 further on
        // and is at most 2600 wide, so it ends within its own square, and the grid stays inside
        // the map of 153600 units.
        const float x = float(i % 25) * 6000.0f, y = float(i / 25) * 6000.0f;
        m_Manager.AddEntityCarpet(Rect(x, y, 2000.0f + float(i), 1500.0f, i % 18), nullptr);
        scaCarpetDesc desc = Square(x + 2500.0f, y + 2500.0f, 2000.0f + float(i % 7) * 100.0f);
        desc.m_Polygon.push_back(P2f(x + 2400.0f, y + 3000.0f));
        // One carpet in three gets a motif and variants, so the block holds these fields both
        // filled and empty.
        if (i % 3 == 0)
        {
            desc.m_Motif = "Park";
            desc.m_Variants = {uint32_t(i), 1, 2};
        }
        m_Manager.AddSurfaceCarpet(desc);
    }
    m_Manager.GetSeeds().push_back(scaCarpetSeed{1.0f, 2.0f, 3.0f});
    // Taken before saving and compared exactly afterwards: the totals are stored in the block, so
    // no rounding from a new summation may show.
    const float entityArea = m_Manager.GetEntityArea(), surfaceArea = m_Manager.GetSurfaceArea();
    const std::vector<uint8_t> first = Save();
    ASSERT_TRUE(Load(first));
    EXPECT_EQ(m_Manager.GetEntityCarpets().size(), 250u);
    EXPECT_EQ(m_Manager.GetSurfaceCarpets().size(), 250u);
    EXPECT_EQ(m_Manager.GetSeeds().size(), 1u);
    EXPECT_EQ(m_Manager.GetEntityArea(), entityArea);
    EXPECT_EQ(m_Manager.GetSurfaceArea(), surfaceArea);
    // The loaded carpets are in the drawer's cells.
    size_t filed = 0;
    // Counts home entries only, since a carpet has one home cell but may overlap several others.
    // 250 + 250 carpets must give 500.
    for (uint32_t i = 0; i < m_Manager.GetDraw()->GetCellCount(); ++i)
        filed += m_Manager.GetDraw()->GetCell(i)->m_Home.size();
    EXPECT_EQ(filed, 500u);
    // Equal bytes also prove that the load keeps the order of the carpets, which a comparison of
    // counts and totals would miss.
    EXPECT_EQ(Save(), first);
}

// A placement command names a carpet by its serial identifier: each new carpet takes the next one, a saved and
// a loaded manager number theirs alike in the manager's order (entity carpets first), and 0 names none.
TEST_F(scaCarpetManagerTest, CarpetsAreNamedBySerialsThatASaveAndALoadGiveAlike)
{
    scaCarpetEntity* a = m_Manager.AddEntityCarpet(Rect(0.0f, 0.0f, 2000.0f, 1500.0f, 2), nullptr);
    scaCarpetSurface* b = m_Manager.AddSurfaceCarpet(Square(5000.0f, 5000.0f, 2000.0f));
    scaCarpetEntity* c = m_Manager.AddEntityCarpet(Rect(9000.0f, 0.0f, 2000.0f, 1500.0f, 2), nullptr);
    // Both kinds of carpet draw from one counter, in the order of adding.
    EXPECT_EQ(a->GetSerial(), 1u);
    EXPECT_EQ(b->GetSerial(), 2u);
    EXPECT_EQ(c->GetSerial(), 3u);
    EXPECT_EQ(m_Manager.FindCarpetBySerial(2), b);
    EXPECT_EQ(m_Manager.FindCarpetBySerial(0), nullptr);
    EXPECT_EQ(m_Manager.FindCarpetBySerial(4), nullptr);
    m_Manager.RemoveEntityCarpet(a);
    EXPECT_EQ(m_Manager.FindCarpetBySerial(1), nullptr);
    // The saving manager numbers its carpets again as the loading one will: entity carpets, then surfaces.
    const std::vector<uint8_t> saved = Save();
    // Saving moves this carpet from 3 to 1, because the only entity carpet left is numbered first.
    // The surface carpet comes next and happens to keep its 2.
    EXPECT_EQ(c->GetSerial(), 1u);
    EXPECT_EQ(b->GetSerial(), 2u);
    ASSERT_TRUE(Load(saved));
    ASSERT_EQ(m_Manager.GetEntityCarpets().size(), 1u);
    EXPECT_EQ(m_Manager.GetEntityCarpets()[0]->GetSerial(), 1u);
    EXPECT_EQ(m_Manager.GetSurfaceCarpets()[0]->GetSerial(), 2u);
    // After a load the counter goes on behind the loaded carpets: two were read, so the next one
    // is 3. Reset starts it again at 1.
    EXPECT_EQ(m_Manager.AddSurfaceCarpet(Square(20000.0f, 5000.0f, 1000.0f))->GetSerial(), 3u);
    m_Manager.Reset();
    EXPECT_EQ(m_Manager.AddSurfaceCarpet(Square(20000.0f, 5000.0f, 1000.0f))->GetSerial(), 1u);
}

TEST_F(scaCarpetManagerTest, AVersionZeroBlockRestoresEntityCarpetsAndRecomputesTheTotals)
{
    // These two carpets are there to be replaced: the load must drop them, including the surface
    // carpet, for which the old block holds no successor.
    m_Manager.AddEntityCarpet(Rect(0, 0, 1000, 1000), nullptr);
    m_Manager.AddSurfaceCarpet(Square(5000, 5000, 1000));
    std::vector<uint8_t> bytes;
    Put32(bytes, 0);
    // In version 0 the number of entity carpets follows the version word directly, with no totals
    // in between.
    Put32(bytes, 2);
    for (int k = 0; k < 2; ++k)
    {
        // A base block of version 0: version, self reference, legacy cell; then a tagged entity block of version 0.
        Put32(bytes, 0);
        Put32(bytes, 100 + uint32_t(k));
        Put32(bytes, 0xFFFFFFFFu);
        Put32(bytes, 0);
        for (const P3f& c : {P3f(0, 0, 1), P3f(0, 2000, 1), P3f(3000, 2000, 1), P3f(3000, 0, 1)})
        {
            // The second carpet is shifted by 60000, past the border at 51200, so its home cell
            // differs from the first one's.
            PutF(bytes, c.x + float(k) * 60000.0f);
            PutF(bytes, c.y);
            PutF(bytes, c.z);
        }
        Put32(bytes, E_SCA_Carpet_Suit_2);
    }
    Put32(bytes, 1);
    Put32(bytes, 0);
    for (int i = 0; i < 4; ++i)
        Put32(bytes, 0);
    ASSERT_TRUE(Load(bytes));
    ASSERT_EQ(m_Manager.GetEntityCarpets().size(), 2u);
    EXPECT_TRUE(m_Manager.GetSurfaceCarpets().empty());
    // With no stored totals the area is added up from the carpets: 3000 * 2000 / 10,000 = 600,
    // twice.
    EXPECT_FLOAT_EQ(m_Manager.GetEntityArea(), 1200.0f);
    EXPECT_EQ(m_Manager.GetSurfaceArea(), 0.0f);
    const scaCarpetEntity* second = static_cast<const scaCarpetEntity*>(m_Manager.GetEntityCarpets()[1]);
    EXPECT_EQ(second->GetBounds()[0], 60000.0f);
    EXPECT_EQ(second->GetType(), E_SCA_Carpet_Suit_2);
    // The legacy cell word names no cell: the carpets are filed afresh, the second in cell 1.
    EXPECT_EQ(second->GetDrawCells()[0], 1u);
}

TEST_F(scaCarpetManagerTest, ANewerBlockOrABadCarpetFailsTheLoadAndKeepsWhatWasRead)
{
    for (int i = 0; i < 3; ++i)
        m_Manager.AddSurfaceCarpet(Square(float(i) * 10000.0f, 0, 2000));
    const std::vector<uint8_t> good = Save();

    std::vector<uint8_t> newer = good;
    // Changes the lowest byte of the version word to 4, a version the manager doesn't read. It
    // must refuse the block before reading any carpet, yet the carpets it had are gone.
    newer[0] = 4;
    EXPECT_FALSE(Load(newer));
    EXPECT_TRUE(m_Manager.GetSurfaceCarpets().empty());

    // The surface carpets' count lies at 4 + 8 + 4 = 16; the first carpet's block is 145 bytes long (base 36 with
    // one cell, then 109): the second carpet's polygon count lies 105 bytes into its block at 20 + 145.
    std::vector<uint8_t> bad = good;
    // A polygon needs at least three points, so a count of 2 makes the second carpet invalid. The
    // count lies at 20 + 145 + 105 = 270.
    const uint32_t twoPoints = 2;
    std::memcpy(bad.data() + 20 + 145 + 105, &twoPoints, 4);
    EXPECT_FALSE(Load(bad));
    ASSERT_EQ(m_Manager.GetSurfaceCarpets().size(), 1u);
    // The block stores 1200 for its three carpets of 400 each. After the failure the total must
    // match the one carpet that was kept, so the stored value can't stand.
    EXPECT_FLOAT_EQ(m_Manager.GetSurfaceArea(), 400.0f);
    // A carpet kept from a failed load is still filed in the drawer, like one from a good load.
    EXPECT_EQ(m_Manager.GetSurfaceCarpets()[0]->GetDrawCells().size(), 1u);

    // A cut block keeps the carpets read whole.
    for (size_t size : {size_t(3), size_t(30), size_t(200), good.size() - 1})
    {
        SCOPED_TRACE(size);
        EXPECT_FALSE(Load(std::vector<uint8_t>(good.begin(), good.begin() + long(size))));
    }
    // The whole block still loads after all the failures, so they leave nothing behind that
    // disturbs the next load.
    ASSERT_TRUE(Load(good));
    EXPECT_EQ(m_Manager.GetSurfaceCarpets().size(), 3u);
}

TEST_F(scaCarpetManagerTest, TheDressingTableReadsTheMobSections)
{
    qkINI ini;
    ini.Parse(qkString("[MOB_BOBO_2]\nTile0 = 1, 2, 3, 4, 5, 6, 7\nTile5 = 9\nProto0 = NoSuchProp\nProto1 = Other\n"
                       "Proto3 = Skipped\nSpacing = 750\n"),
              false);
    m_Manager.LoadDressing(&ini);
    const scaCarpetDressing& bobo = m_Manager.GetDressing(E_SCA_Carpet_Bobo_2);
    // Tile0 fills row 0, so column 5 holds its sixth value. Tile5 gives a single value, and the
    // rest of that row stays 0.
    EXPECT_EQ(bobo.m_Grid[0][5], 6);
    EXPECT_EQ(bobo.m_Grid[5][0], 9);
    EXPECT_EQ(bobo.m_Grid[5][1], 0);
    // Names that find no prototype are kept as empty entries; the keys stop at the first gap.
    EXPECT_EQ(bobo.m_Prototypes.size(), 2u);
    EXPECT_EQ(bobo.m_Spacing, 750.0f);
    const scaCarpetDressing& suit = m_Manager.GetDressing(E_SCA_Carpet_Suit_3);
    // The INI has no section for this type, so it gets the default spacing of 1000 and no
    // prototypes.
    EXPECT_EQ(suit.m_Spacing, 1000.0f);
    EXPECT_TRUE(suit.m_Prototypes.empty());
}

TEST_F(scaCarpetManagerTest, DestroyingAllSurfaceCarpetsDropsTheirAreaAndFreesTheirOwners)
{
    static void* s_Owner = reinterpret_cast<void*>(uintptr_t(1));
    scaGetCarpetHooks().m_SetSurfaceCarpet = [](entBase*, scaCarpetSurface* carpet) { s_Owner = carpet; };
    m_Manager.AddEntityCarpet(Rect(0, 0, 1000, 1000), nullptr);
    scaCarpetSurface* a = m_Manager.AddSurfaceCarpet(Square(5000, 5000, 1000));
    m_Manager.AddSurfaceCarpet(Square(9000, 9000, 1000));
    // The address is made up and the hook ignores it. Setting an owner reports the carpet through
    // the hook, and destroying the carpet must report null, so that the owner keeps no dangling
    // pointer.
    a->SetOwner(reinterpret_cast<entBase*>(uintptr_t(32)));
    EXPECT_EQ(s_Owner, a);
    ASSERT_TRUE(m_Manager.SelectCarpetAt(P2f(5500, 5500)));
    m_Manager.DestroyAllSurfaceCarpets();
    EXPECT_TRUE(m_Manager.GetSurfaceCarpets().empty());
    EXPECT_EQ(m_Manager.GetSelectedCarpet(), nullptr);
    EXPECT_EQ(s_Owner, nullptr);
    EXPECT_EQ(m_Manager.GetSurfaceArea(), 0.0f);
    // The entity carpet's 1000 * 1000 / 10,000 = 100 remains: only the surface carpets' share is
    // taken off the score.
    EXPECT_FLOAT_EQ(Reported(), 100.0f);
    // All three carpets had cell 0 as their home, so a count of 1 there shows that the two
    // destroyed ones were taken out and the entity carpet stayed.
    for (uint32_t i = 0; i < m_Manager.GetDraw()->GetCellCount(); ++i)
        EXPECT_EQ(m_Manager.GetDraw()->GetCell(i)->m_Home.size(), i == 0 ? 1u : 0u) << i;
}

TEST_F(scaCarpetManagerTest, RecalcAllGivesEveryBuildingCarpetItsDressingType)
{
    static proPrototype s_Bobo;
    // UseCulture leaves the choice to culture and level: culture 5 at level 2 gives Bobo_2, which
    // differs from the AllAm_1 the carpet starts with.
    s_Bobo.m_CarpetType = E_SCA_Carpet_UseCulture;
    s_Bobo.SetPresence<&proPrototype::m_HasTransmitterCulture>(true);
    s_Bobo.m_TransmitterCulture->m_Cultures[5] = 1;
    s_Bobo.m_Level = 2;
    static scaCarpetEntity* s_Carpet = nullptr;
    s_Carpet = m_Manager.AddEntityCarpet(Rect(0, 0, 1000, 1000, E_SCA_Carpet_AllAm_1), nullptr);
    scaGetCarpetHooks().m_CollectEntityCarpets = [](qkVector<scaEntityCarpetLink>& out) {
        scaCarpetEntity* foreign = nullptr;
        out.push_back({s_Carpet, &s_Bobo});
        // A link without a carpet must be skipped, not followed.
        out.push_back({foreign, &s_Bobo});
    };
    m_Manager.RecalcAll();
    EXPECT_EQ(s_Carpet->GetType(), E_SCA_Carpet_Bobo_2);
    // The carpet may be filed again for its new look, but must not end up in the cell list twice.
    EXPECT_EQ(s_Carpet->GetDrawCells().size(), 1u);
}

TEST(scaCarpetCommands, TheGameRegistersTheCarpetCommandsAndTheEditorDoesNot)
{
    vhKeptHooks kept;
    static bool s_Editor = false;
    // Set before Ignite, because the manager decides while starting whether to register its
    // commands. s_Editor is static so that the lambda can read it without a capture.
    wdGetProgramHooks().m_IsWorldEditor = [] { return s_Editor; };
    for (bool editor : {false, true})
    {
        SCOPED_TRACE(editor);
        s_Editor = editor;
        // A new menu for each pass keeps the first pass's commands out of the second one's counts.
        // It is built before the manager, which finds it without being handed it, and as an
        // earlier local it is destroyed after it.
        coDebugMenu menu(nullptr, nullptr);
        tcTerrainController terrain;
        wdControllerBase sectors;
        scaCarpetManager manager(&sectors);
        manager.Ignite("");
        manager.PostIgnite();
        EXPECT_EQ(menu.GetCategoryCount(), editor ? 0u : 1u);
        EXPECT_EQ(menu.GetCommandCount(), editor ? 0u : 6u);
        if (!editor)
        {
            scaCarpetDesc desc;
            // Three points are the smallest polygon that makes a carpet.
            desc.m_Polygon = {P2f(0, 0), P2f(0, 1000), P2f(1000, 1000)};
            manager.AddSurfaceCarpet(desc);
            // The third command destroys every surface carpet; the sixth flips the fill toggle.
            EXPECT_TRUE(menu.OnCommand(coDEBUG_FIRST_COMMAND_ID + 2));
            EXPECT_TRUE(manager.GetSurfaceCarpets().empty());
            EXPECT_TRUE(menu.OnCommand(coDEBUG_FIRST_COMMAND_ID + 5));
            EXPECT_TRUE(manager.IsFillAlgorithmToggled());
            // The reload keeps every surface carpet, set again.
            manager.AddSurfaceCarpet(desc);
            // The fifth command. A new carpet had to be added first, because the third command had
            // emptied the list.
            EXPECT_TRUE(menu.OnCommand(coDEBUG_FIRST_COMMAND_ID + 4));
            ASSERT_EQ(manager.GetSurfaceCarpets().size(), 1u);
            EXPECT_EQ(manager.GetSurfaceCarpets()[0]->GetDrawCells().size(), 1u);
        }
        manager.Shutdown();
    }
}
