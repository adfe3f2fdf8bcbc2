// Tests of the layer computation: the coverage of buildings of one prototype and of different ones, negative
// emitters, the whole-town total, the zero borders, the sea effect's kernel and values, the hill bonus, the
// population cap, the worker layer and a building's emission.
#include "simLayerUpdate.h"
#include "cSimParameters.h"
#include "fwkTestSupport.h"
#include "qkErrorManager.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simCityLandscapeParam.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "simTransmitter.h"
#include "simTransmitterCulture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kCell = 800.0f;

// A stand-in building: its position, its transmitters and its group (one group per prototype).
struct LayerBuilding
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    simTransmitter* m_Transmitter = nullptr;
    simTransmitterCulture* m_Culture = nullptr;
    int32_t m_Group = 0;
};

// The hook lambdas capture nothing, so they reach the running test's buildings through this
// pointer, set in SetUp and cleared in TearDown.
std::vector<LayerBuilding>* s_Buildings = nullptr;

// The result is only an opaque handle: the hooks cast it back with AsFake before reading it. It
// points into a vector, so it holds only until a building is added.
entBase* AsEntity(LayerBuilding& building)
{
    return reinterpret_cast<entBase*>(&building);
}

const LayerBuilding* AsFake(const entBase* building)
{
    return reinterpret_cast<const LayerBuilding*>(building);
}

// Saves, replaces and restores five hooks by hand, since the tables are global and outlive each
// test.
class simLayerUpdateTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        s_Buildings = &m_Buildings;
        simCityHooks& city = simGetCityHooks();
        // The slot numbers must match those in TearDown, because the erased form no longer tells
        // one hook from another.
        m_Saved[0] = city.m_ListLayerEmitters.GetErased();
        m_Saved[1] = city.m_GetTransmitter.GetErased();
        m_Saved[2] = city.m_GetCultureTransmitter.GetErased();
        m_Saved[3] = city.m_ListBuildings.GetErased();
        m_Saved[4] = simGetCitizenHooks().m_GetGroundPosition.GetErased();
        // The layer argument is ignored: every building is offered to every layer, and its
        // transmitter decides what it paints there.
        city.m_ListLayerEmitters = [](uint32_t, qkVector<qkVector<entBase*>>& groups) {
            for (LayerBuilding& building : *s_Buildings)
            {
                // Grows the list up to the building's group number, so the order of adding does
                // not matter and an unused lower number leaves an empty group.
                while (groups.size() <= size_t(building.m_Group))
                    groups.push_back(qkVector<entBase*>());
                groups[size_t(building.m_Group)].push_back(AsEntity(building));
            }
        };
        city.m_GetTransmitter = [](const entBase* building) -> const simTransmitter* {
            return AsFake(building)->m_Transmitter;
        };
        city.m_GetCultureTransmitter = [](const entBase* building) -> const simTransmitterCulture* {
            return AsFake(building)->m_Culture;
        };
        city.m_ListBuildings = [](qkVector<entBase*>& buildings) {
            for (LayerBuilding& building : *s_Buildings)
                buildings.push_back(AsEntity(building));
        };
        simGetCitizenHooks().m_GetGroundPosition = [](const entBase* building, float& x, float& y) {
            x = AsFake(building)->m_X;
            y = AsFake(building)->m_Y;
            return true;
        };
        std::string text = "[MAP_DEFAULT]\n";
        for (int32_t id = 0; id <= 16; ++id)
            text += "[LAYER" + std::to_string(id) + "]\nID=" + std::to_string(id) + "\nSizeCell=800\n";
        Write("RUDSimMap.ini", text + "[MAP_NOMAP]\n");
        qkINI ini;
        ASSERT_TRUE(ini.Load(qkString(PathOf("RUDSimMap.ini").c_str()), true, true));
        ASSERT_TRUE(m_Maps.LoadMaps(ini, "RUDSimMap.ini"));
        // The Compute functions take no manager, so this fixture's one has to be the current one.
        ASSERT_EQ(simMapManagerModule::Get(), &m_Maps);
        // The tests rely on 32 cells a side: 31 is the last row and column, and 1 to 30 are inside
        // the zero border.
        ASSERT_EQ(m_Maps.GetLayer(1)->GetWidth(), 32u);
    }
    void TearDown() override
    {
        simCityHooks& city = simGetCityHooks();
        city.m_ListLayerEmitters.SetErased(m_Saved[0]);
        city.m_GetTransmitter.SetErased(m_Saved[1]);
        city.m_GetCultureTransmitter.SetErased(m_Saved[2]);
        city.m_ListBuildings.SetErased(m_Saved[3]);
        simGetCitizenHooks().m_GetGroundPosition.SetErased(m_Saved[4]);
        s_Buildings = nullptr;
        fwkFolderTest::TearDown();
    }

    // A building a little inside that cell's lower corner: the cell nearest it, on which its discs are centred.
    void Add(int32_t column, int32_t row, simTransmitter* transmitter, int32_t group)
    {
        LayerBuilding building;
        // Column 12 gives x = 9800, which is 200 from the corner at 9600 and 600 from the next
        // one, so rounding cannot pick a neighbour.
        building.m_X = (float(column) + 0.25f) * kCell;
        building.m_Y = (float(row) + 0.25f) * kCell;
        building.m_Transmitter = transmitter;
        building.m_Group = group;
        m_Buildings.push_back(building);
    }
    int32_t Cell(int32_t layer, uint32_t column, uint32_t row) const
    {
        return m_Maps.GetLayer(layer)->GetCell(column, row);
    }
    // Falls back to 1 when there are no parameters or the coefficient is 0, so that expected
    // values can be multiplied and divided by it.
    static float Coef()
    {
        const cSimParameters* parameters = cSimParameters::Get();
        return parameters != nullptr && parameters->m_CoefLayer != 0.0f ? parameters->m_CoefLayer : 1.0f;
    }
    // A transmitter of that impact (already divided by the layer coefficient) and radius for a kind.
    static void Emitter(simTransmitter& t, uint32_t kind, float value, float radius)
    {
        // The layer computation divides by the coefficient again, so a value of 0.3 arrives as 0.3
        // whatever the coefficient is.
        t.m_Impact[kind] = value * Coef();
        t.m_ImpactRangeMin[kind] = radius;
    }

    std::vector<LayerBuilding> m_Buildings;
    simMapManagerModule m_Maps{nullptr};
    qkHookEntry::Erased m_Saved[5] = {};
};

TEST_F(simLayerUpdateTest, WithoutEmittersAServiceLayerIsZero)
{
    ComputeLayer(1, true);
    const simRawSimulationMap* map = m_Maps.GetLayer(1);
    for (int16_t cell : map->GetCells())
        ASSERT_EQ(cell, 0);
    EXPECT_EQ(map->m_ComputeCount, 1u);
}

TEST_F(simLayerUpdateTest, OnePrototypeTakesTheLargerValueAndDifferentPrototypesAdd)
{
    simTransmitter low;
    // With a radius of 6 cells the discs around columns 12 and 16 overlap at column 14, 2 cells
    // from each. Columns 8 and 20 are 4 cells from their own emitter and 8 from the other, so each
    // shows one disc alone.
    Emitter(low, 1, 0.3f, 6.0f * kCell);
    simTransmitter high;
    Emitter(high, 1, 0.5f, 6.0f * kCell);
    // In the same group the overlap keeps the larger value, about 8191; in different groups it
    // holds the sum of 0.3 and 0.5, about 13106.
    for (int32_t groupOfHigh : {0, 1})
    {
        m_Buildings.clear();
        Add(12, 16, &low, 0);
        Add(16, 16, &high, groupOfHigh);
        ComputeLayer(1, false);
        const int32_t lowOnly = Cell(1, 8, 16);
        const int32_t highOnly = Cell(1, 20, 16);
        const int32_t both = Cell(1, 14, 16);
        EXPECT_NEAR(lowOnly, 0.3f * 16383.0f, 1.0f);
        EXPECT_NEAR(highOnly, 0.5f * 16383.0f, 1.0f);
        if (groupOfHigh == 0)
            EXPECT_EQ(both, highOnly) << "buildings of one prototype do not add up";
        else
            EXPECT_NEAR(both, lowOnly + highOnly, 1.0f) << "different prototypes add up";
    }
}

TEST_F(simLayerUpdateTest, AValueAboveOneCountsAsOne)
{
    simTransmitter strong;
    Emitter(strong, 2, 3.0f, 4.0f * kCell);
    Add(16, 16, &strong, 0);
    ComputeLayer(2, false);
    // An impact of 3.0 is cut to 1.0, which is the largest cell value.
    EXPECT_EQ(Cell(2, 16, 16), 16383);
}

TEST_F(simLayerUpdateTest, NegativeDiscsAddUpWithinOnePrototype)
{
    simTransmitter noise;
    Emitter(noise, 0, -0.2f, 6.0f * kCell);
    Add(12, 16, &noise, 0);
    Add(16, 16, &noise, 0);
    ComputeLayer(0, false);
    const int32_t one = Cell(0, 8, 16);
    EXPECT_NEAR(one, -0.2f * 16383.0f, 1.0f);
    // Unlike positive emitters, two of one group do add up: -0.2 twice gives about -6553 in the
    // overlap at column 14.
    EXPECT_NEAR(Cell(0, 14, 16), 2 * one, 1.0f);
}

TEST_F(simLayerUpdateTest, AWholeTownRadiusPaintsNoDiscAndGoesToEveryCell)
{
    simTransmitter town;
    Emitter(town, 3, 0.25f, simWHOLE_TOWN_RADIUS);
    Add(16, 16, &town, 0);
    // A second building of the same group must not double the total: each inner cell stays near
    // 4095.
    Add(4, 4, &town, 0);
    ComputeLayer(3, false);
    const int32_t expected = int32_t(0.25f * 16383.0f);
    for (uint32_t row = 1; row < 31; ++row)
        for (uint32_t column = 1; column < 31; ++column)
            ASSERT_NEAR(Cell(3, column, row), expected, 1) << column << "," << row;
}

TEST_F(simLayerUpdateTest, AnAllTownAddGivesTheGroupsValueOnceAndTheFactorsMultiply)
{
    simTransmitter add;
    Emitter(add, 6, 0.0f, 0.0f);
    // The added share only acts as a switch once it passes the threshold; the amount spread over
    // the town is the impact, set on the next line.
    add.m_AllTownAdd[6] = 1.0f; // 0.01 after the division by 100: above 0.0001
    add.m_Impact[6] = 0.1f * Coef();
    add.m_AllTownFactor[6] = 0.5f;
    simTransmitter plain;
    Emitter(plain, 6, 0.0f, 0.0f);
    plain.m_AllTownAdd[6] = 0.011f; // 0.00011: still above
    plain.m_Impact[6] = 0.2f * Coef();
    for (int32_t i = 0; i < 3; ++i)
        Add(2 + i, 2, &add, 0);
    Add(8, 8, &plain, 1);
    // The three buildings of the first group give their value and their factor once: 0.3 x 0.5 x
    // 16383 is about 2457. Counting the factor for each of them would leave an eighth instead of a
    // half.
    ComputeLayer(6, false);
    // Both prototypes count once, then the product of the factors (0.5) applies.
    EXPECT_NEAR(Cell(6, 20, 20), int32_t((0.1f + 0.2f) * 0.5f * 16383.0f), 2);
}

TEST_F(simLayerUpdateTest, TheOutermostRowsAndColumnsAreZeroAfterAComputation)
{
    simTransmitter town;
    Emitter(town, 5, 0.4f, simWHOLE_TOWN_RADIUS);
    simTransmitter corner;
    Emitter(corner, 5, 0.9f, 3.0f * kCell);
    // These emitters stand on the outermost cells themselves, so the borders are 0 only because
    // they are cleared after painting.
    Add(0, 0, &town, 0);
    Add(0, 0, &corner, 1);
    Add(31, 31, &corner, 1);
    for (int32_t layer : {5, 15, 16})
    {
        // Copies the values of kind 5 to the kind under test; the two corner buildings share one
        // transmitter, and writing the same value twice does no harm.
        for (LayerBuilding& building : m_Buildings)
            building.m_Transmitter->m_Impact[layer] = building.m_Transmitter->m_Impact[5];
        for (LayerBuilding& building : m_Buildings)
            building.m_Transmitter->m_ImpactRangeMin[layer] = building.m_Transmitter->m_ImpactRangeMin[5];
        ComputeLayer(layer, true);
        const simRawSimulationMap* map = m_Maps.GetLayer(layer);
        for (uint32_t i = 0; i < 32; ++i)
        {
            ASSERT_EQ(map->GetCell(i, 0), 0) << layer;
            ASSERT_EQ(map->GetCell(i, 31), 0) << layer;
            ASSERT_EQ(map->GetCell(0, i), 0) << layer;
            ASSERT_EQ(map->GetCell(31, i), 0) << layer;
        }
        // Shows that the layer was painted at all, since an empty map would pass the border checks
        // too.
        EXPECT_GT(map->GetCell(1, 1), 0) << layer;
    }
}

TEST_F(simLayerUpdateTest, FireProtectionCountsItsWorkersInTheSecondPassOnly)
{
    // Without a job component a building has no workers: the value is Impact x 0.01, whatever the coefficient.
    simTransmitter fire;
    // Multiplied by 0.01 this gives 0.4, a cell of about 6553; a contribution from the worker
    // impact below would show as a higher value.
    fire.m_Impact[16] = 40.0f;
    fire.m_ImpactByWorker[16] = 10.0f;
    fire.m_ImpactRangeMin[16] = 4.0f * kCell;
    Add(16, 16, &fire, 0);
    ComputeLayer(16, false);
    EXPECT_NEAR(Cell(16, 16, 16), 0.4f * 16383.0f, 1.0f);
}

TEST_F(simLayerUpdateTest, ABuildingsEmissionIsThatOfItsHighestKindWithAnImpact)
{
    simTransmitter t;
    t.m_Impact[1] = 20.0f;
    t.m_ImpactRangeMin[1] = 100.0f;
    t.m_Impact[3] = 30.0f;
    t.m_ImpactRangeMin[3] = 300.0f;
    Add(1, 1, &t, 0);
    const simEmission e = GetBuildingEmission(AsEntity(m_Buildings[0]));
    // Value and radius must come from the same kind, here 3; mixing in kind 1 would show as 20 or
    // 100.
    EXPECT_FLOAT_EQ(e.m_Value, 30.0f / Coef());
    EXPECT_FLOAT_EQ(e.m_Radius, 300.0f);
    // A transmitter without impact, a building without transmitter and a null building all give a
    // zero emission, so callers need no checks of their own.
    simTransmitter none;
    m_Buildings[0].m_Transmitter = &none;
    EXPECT_EQ(GetBuildingEmission(AsEntity(m_Buildings[0])).m_Radius, 0.0f);
    m_Buildings[0].m_Transmitter = nullptr;
    EXPECT_EQ(GetBuildingEmission(AsEntity(m_Buildings[0])).m_Value, 0.0f);
    EXPECT_EQ(GetBuildingEmission(nullptr).m_Value, 0.0f);
}

TEST_F(simLayerUpdateTest, ThePopulationIsTheCappedSumOfTheCultures)
{
    for (int32_t layer = 7; layer <= 12; ++layer)
    {
        simRawSimulationMap* culture = m_Maps.GetLayer(layer);
        ASSERT_NE(culture, nullptr);
        for (int16_t& cell : culture->GetCells())
            cell = 0;
        // Cell 0 sums to 24000 and tests the cap, cell 1 sums to 600 below it.
        culture->GetCells()[0] = 4000;
        culture->GetCells()[1] = 100;
    }
    // Only one culture is negative here; the sum passes through as -200, so the cap works at the
    // top and does not raise negative sums to 0.
    m_Maps.GetLayer(7)->GetCells()[2] = -200;
    ComputeLayer_Population();
    const simRawSimulationMap* population = m_Maps.GetLayer(13);
    EXPECT_EQ(population->GetCells()[0], 16383) << "6 x 4000 is capped";
    EXPECT_EQ(population->GetCells()[1], 600);
    EXPECT_EQ(population->GetCells()[2], -200);
    EXPECT_EQ(population->GetCells()[3], 0);
}

TEST_F(simLayerUpdateTest, CultureAndWorkerLayersPaintFlatDiscs)
{
    simTransmitterCulture culture;
    // Both buildings cover cell (10, 10), as they stand one cell apart with a radius of two. Each
    // disc is cut to 4095 before adding, giving 8190. They share one group and still add up,
    // unlike positive service emitters.
    culture.m_Intensity = 0.25f;
    culture.m_Radius = 2.0f * kCell;
    Add(10, 10, nullptr, 0);
    Add(11, 10, nullptr, 0);
    for (LayerBuilding& building : m_Buildings)
        building.m_Culture = &culture;
    ComputeLayer_Culture(9);
    EXPECT_NEAR(Cell(9, 10, 10), 2 * int32_t(0.25f * 16383.0f), 1) << "culture discs add up";
    EXPECT_EQ(Cell(9, 20, 20), 0);
    EXPECT_EQ(m_Maps.GetLayer(9)->m_ComputeCount, 1u);
    // Without workers no building paints into the worker layer.
    ComputeLayer_Worker();
    for (int16_t cell : m_Maps.GetLayer(14)->GetCells())
        ASSERT_EQ(cell, 0);
}

// The CRC-32 of a layer's cells, low byte first.
uint32_t LayerCrc(const qkVector<int16_t>& cells)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (int16_t cell : cells)
        for (int shift : {0, 8})
        {
            // The cast to 16 unsigned bits gives negative cells a fixed bit pattern, and taking
            // the low byte first makes the result independent of the machine's byte order.
            crc ^= (uint16_t(cell) >> shift) & 0xFFu;
            // The subtraction yields all ones when the lowest bit is set and 0 otherwise, so the
            // CRC-32 polynomial is applied only when needed, without a branch.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    return ~crc;
}

TEST_F(simLayerUpdateTest, TheLayersOfASmallTownKeepTheirCells)
{
    simTransmitter prototypes[4];
    simTransmitterCulture culture;
    culture.m_Intensity = 0.15f;
    culture.m_Radius = 1500.0f;
    // Prototype 3 is negative and the others rise from 0.2 to 0.4, scaled by kind. Kind 6
    // multiplies by 4, so 0.3 becomes 1.2 and the limit at 1 is exercised as well.
    for (int32_t p = 0; p < 4; ++p)
        for (int32_t kind : {1, 2, 3, 6, 15, 16})
            Emitter(prototypes[p], uint32_t(kind),
                    (p == 3 ? -0.1f : 0.2f + 0.1f * float(p)) * (1.0f + 0.5f * float(kind)),
                    1000.0f + 700.0f * float(p) + 60.0f * float(kind));
    for (int32_t i = 0; i < 40; ++i)
    {
        // Columns and rows stay within 1 to 30. Positions repeat after 30 buildings, but with
        // another prototype: buildings 0 and 30 share a cell with prototypes 0 and 2, so different
        // groups overlap there.
        Add((i * 7) % 30 + 1, (i * 11) % 30 + 1, &prototypes[i % 4], i % 4);
        m_Buildings.back().m_Culture = (i % 3) != 0 ? &culture : nullptr;
    }
    // Any changed cell changes its layer's sum, so these numbers must be taken anew when a
    // painting rule is changed on purpose.
    const struct
    {
        int32_t m_Layer;
        uint32_t m_Crc;
    } golden[] = {{1, 3834023490u},  {2, 3642478636u}, {3, 3924165969u}, {6, 1800674278u}, {15, 1760487165u},
                  {16, 3376681493u}, {7, 3841832939u}, {8, 1585621800u}, {13, 1639824567u}};
    for (int32_t layer : {1, 2, 3, 6, 15, 16})
        ComputeLayer(layer, false);
    ComputeLayer_Culture(7);
    // All buildings share this transmitter and the hook ignores the layer, so the new radius is
    // what sets layer 8 apart from layer 7. It must change between the two calls.
    culture.m_Radius = 2500.0f;
    ComputeLayer_Culture(8);
    // Comes after the culture layers because it sums their cells.
    ComputeLayer_Population();
    for (const auto& g : golden)
        EXPECT_EQ(LayerCrc(m_Maps.GetLayer(g.m_Layer)->GetCells()), g.m_Crc) << "layer " << g.m_Layer;
}

// While alive, the reports of code -1 are kept here instead of reaching their handler.
class FailedReports
{
public:
    // Empties the shared message list first, so reports caught by an earlier object do not count.
    FailedReports()
    {
        Messages().clear();
        qkErrorManager* manager = qkErrorManager::Get();
        m_Registered = manager->IsRegistered(qkERR_FAILED);
        if (m_Registered)
        {
            manager->GetError(qkERR_FAILED, m_Saved);
            // Starts from the registered entry so that only its handler changes. Without a
            // registered entry the default handler is replaced instead, and m_Registered tells the
            // destructor which of the two to put back.
            qkErrorEntry capture = m_Saved;
            capture.m_Handler = &Capture;
            manager->SetHandler(capture);
        }
        else
            m_PreviousDefault = manager->SetDefaultHandler(&Capture);
    }
    ~FailedReports()
    {
        if (m_Registered)
            qkErrorManager::Get()->SetHandler(m_Saved);
        else
            qkErrorManager::Get()->SetDefaultHandler(m_PreviousDefault);
    }
    // A copy would put the old handler back a second time, possibly while another object is still
    // capturing.
    FailedReports(const FailedReports&) = delete;
    FailedReports& operator=(const FailedReports&) = delete;

    // Static, because the handler is a plain function that is given no object to store its
    // messages in.
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static bool Capture(const qkErrorInfo& info)
    {
        Messages().push_back(info.m_Message);
        return false;
    }

    bool m_Registered = false;
    qkErrorEntry m_Saved;
    qkErrorHandler m_PreviousDefault = nullptr;
};

// Level, dry ground: no cell is water, so any sea value would show as a departure from the base.
float FlatGround(float, float)
{
    return 10.0f;
}

// Water along the first column of cells of 10 units (x below 5), land elsewhere.
float ShoreGround(float x, float)
{
    return x < 5.0f ? -1.0f : 10.0f;
}

TEST_F(simLayerUpdateTest, SeaEffectSixtyThreeCellsMakeTheLargestKernelAndSixtyFourAreReported)
{
    // Radius over cell size gives 630 / 10 = 63 cells, still accepted, and 640 / 10 = 64, reported
    // once.
    for (const auto& c : {std::pair<float, size_t>{630.0f, 0u}, std::pair<float, size_t>{640.0f, 1u}})
    {
        FailedReports reports;
        simCityLandscapeParam t;
        // The arguments are the base value, the hill bonus with its lower and upper height, then
        // the sea value with its radius.
        t.Set(0.1f, 0.0f, 0.0f, 0.0f, 0.5f, c.first);
        qkVector<float> out;
        CalcSeaEffectOnEnvironment(out, 8, 8, 10.0f, 0.0f, t, FlatGround);
        const std::vector<std::string>& messages = FailedReports::Messages();
        ASSERT_EQ(messages.size(), c.second) << c.first;
        if (c.second != 0)
        {
            EXPECT_EQ(messages[0], "La taille demandée est trop grande (64) dans CalcSeaEffectOnEnvironment");
        }
        // The output has all 8 x 8 cells in both cases, so the report does not leave the caller
        // with an empty vector.
        ASSERT_EQ(out.size(), 64u);
        EXPECT_FLOAT_EQ(out[10], 0.1f) << "dry land far from water keeps the base value";
    }
}

TEST_F(simLayerUpdateTest, SeaEffectWaterCellsAreZeroAndTheirNeighboursGainTheSeaValue)
{
    simCityLandscapeParam t;
    // Each of the three weights is a third of 0.9. Column 1 touches one water column and so takes
    // 0.3, while column 3 is out of reach.
    t.Set(0.1f, 0.0f, 0.0f, 0.0f, 0.9f, 10.0f); // a radius of one cell: a kernel of 3 weights
    qkVector<float> out;
    CalcSeaEffectOnEnvironment(out, 4, 4, 10.0f, 0.0f, t, ShoreGround);
    for (uint32_t y = 0; y < 4; ++y)
    {
        // Water is set to 0 outright and does not even keep the base value of 0.1.
        EXPECT_FLOAT_EQ(out[y * 4 + 0], 0.0f);
        EXPECT_FLOAT_EQ(out[y * 4 + 3], 0.1f) << "beyond the kernel";
    }
    // Column 1 gets 0.3 from the horizontal pass; inner rows take three thirds of it, the edge rows two.
    EXPECT_NEAR(out[1 * 4 + 1], 0.1f + 0.3f, 1e-5f);
    // In row 0 one of the three vertical neighbours lies outside the map and adds nothing: two
    // shares of 0.1 remain.
    EXPECT_NEAR(out[0 * 4 + 1], 0.1f + 0.2f, 1e-5f);
}

TEST_F(simLayerUpdateTest, SeaEffectTheHillBonusPeaksHalfwayBetweenItsHeights)
{
    simCityLandscapeParam t;
    t.Set(0.0f, 0.4f, 0.0f, 20.0f, 0.0f, 0.0f);
    // AddHillBonus adds to what is there, so the cells start at 0 and show the bonus alone.
    qkVector<float> out(4, 0.0f);
    AddHillBonus(out, 2, 2, 10.0f, 0.0f, t, FlatGround);
    // The ground at 10 is the middle of 0 to 20 and gets the whole bonus.
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    t.Set(0.0f, 0.4f, 0.0f, 10.0f, 0.0f, 0.0f);
    qkVector<float> edge(4, 0.0f);
    AddHillBonus(edge, 2, 2, 10.0f, 0.0f, t, FlatGround);
    EXPECT_FLOAT_EQ(edge[0], 0.0f) << "a height at the top bound is outside";
}

} // namespace
