// The layers of the 1,250-house test city as goldens: every service layer with its terrain base (land, luxury and
// health over a shore and a hill), the culture, population and worker layers, heights and slopes, each kept as the
// CRC-32 of its cells and drawn as a picture for the eye.
#include "cSimParameters.h"
#include "fwkTestSupport.h"
#include "qgImageClass.h"
#include "qkINI.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simLayerUpdate.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "simTerritoryHooks.h"
#include "simTransmitter.h"
#include "simTransmitterCulture.h"
#include "simTransmitterJob.h"
#include "vhKeptHooks.h"
#include "vhTestCity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The terrain under the city: samples of 400 units, 400 by 200 of them; water beyond x = 140000 and in a round
// lake, a hill rising to 9000 around (40000, 40000), gentle waves elsewhere.
constexpr uint32_t kSamplesX = 400;
constexpr uint32_t kSamplesY = 200;
constexpr float kSample = 400.0f;

float Ground(float x, float y)
{
    if (x > 140000.0f)
        return -500.0f;
    const float lx = x - 100000.0f;
    const float ly = y - 20000.0f;
    if (lx * lx + ly * ly < 6000.0f * 6000.0f)
        return -200.0f;
    const float hx = x - 40000.0f;
    const float hy = y - 40000.0f;
    const float hill = 9000.0f * std::exp(-(hx * hx + hy * hy) / (2.0f * 15000.0f * 15000.0f));
    return 300.0f + hill + 150.0f * std::sin(x / 7000.0f) * std::cos(y / 5000.0f);
}

// A stand-in building of the plan: its place, its transmitters, its job component and the layers it emits into.
struct Building
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    const simTransmitter* m_Transmitter = nullptr;
    const simTransmitterCulture* m_Culture = nullptr;
    simJobComponent* m_Job = nullptr;
    int32_t m_Prototype = 0;
    uint32_t m_Layers = 0;
};

std::vector<Building>* s_City = nullptr;

const Building* Of(const entBase* entity)
{
    return reinterpret_cast<const Building*>(entity);
}

// The CRC-32 of a layer's cells, low byte first.
uint32_t Crc(const qkVector<int16_t>& cells)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (int16_t cell : cells)
        for (int shift : {0, 8})
        {
            crc ^= (uint16_t(cell) >> shift) & 0xFFu;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    return ~crc;
}

class simLayerGoldenTest : public fwkFolderTest
{
protected:
    static constexpr int32_t kServiceKinds[9] = {0, 1, 2, 3, 4, 5, 6, 15, 16};
    // Prototypes of services: one per service kind, a second education prototype, a negative (industrial) land
    // emitter and a whole-town safety emitter.
    static constexpr int32_t kPrototypes = 12;

    void SetUp() override
    {
        fwkFolderTest::SetUp();
        m_Kept = std::make_unique<vhKeptHooks>();
        s_City = &m_City;
        m_Parameters = std::make_unique<cSimParameters>();
        // The parameters' land record (base 0, hill 0.3 from 2000 to 10000, sea 0.6 within 20000) and records of
        // our own for luxury and health.
        m_Parameters->m_Leisure.Set(0.05f, 0.4f, 1000.0f, 9000.0f, 0.3f, 8000.0f);
        m_Parameters->m_Health.Set(0.1f, 0.0f, 0.0f, 0.0f, 0.5f, 12000.0f);
        HookTheCity();
        std::string text = "[MAP_DEFAULT]\nColor=255 64 0\nColorNegativ=0 96 255\n";
        for (int32_t id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 22})
            text += "[LAYER" + std::to_string(id) + "]\nID=" + std::to_string(id) + "\nSizeCell=800\n";
        Write("RUDSimMap.ini", text + "[MAP_NOMAP]\n");
        qkINI ini;
        ASSERT_TRUE(ini.Load(qkString(PathOf("RUDSimMap.ini").c_str()), true, true));
        ASSERT_TRUE(m_Maps.LoadMaps(ini, "RUDSimMap.ini"));
        ASSERT_EQ(m_Maps.GetLayer(1)->GetWidth(), 200u);
        ASSERT_EQ(m_Maps.GetLayer(1)->GetHeight(), 100u);
        MakePrototypes();
        PlaceTheCity();
    }
    void TearDown() override
    {
        m_City.clear();
        m_Jobs.clear();
        m_Workers.clear();
        m_Kept.reset();
        s_City = nullptr;
        m_Parameters.reset();
        fwkFolderTest::TearDown();
    }

    static void HookTheCity()
    {
        simCityHooks& city = simGetCityHooks();
        city.m_ListLayerEmitters = [](uint32_t layer, qkVector<qkVector<entBase*>>& groups) {
            // One group per prototype, in the prototypes' order, each in the plan's order.
            for (int32_t p = 0; p <= kPrototypes + 6; ++p)
            {
                qkVector<entBase*> group;
                for (Building& building : *s_City)
                    if (building.m_Prototype == p && (building.m_Layers & (1u << layer)) != 0)
                        group.push_back(reinterpret_cast<entBase*>(&building));
                if (!group.empty())
                    groups.push_back(group);
            }
        };
        city.m_GetTransmitter = [](const entBase* b) { return Of(b)->m_Transmitter; };
        city.m_GetCultureTransmitter = [](const entBase* b) { return Of(b)->m_Culture; };
        city.m_ListBuildings = [](qkVector<entBase*>& buildings) {
            for (Building& building : *s_City)
                buildings.push_back(reinterpret_cast<entBase*>(&building));
        };
        simCitizenHooks& citizens = simGetCitizenHooks();
        citizens.m_GetGroundPosition = [](const entBase* b, float& x, float& y) {
            x = Of(b)->m_X;
            y = Of(b)->m_Y;
            return true;
        };
        citizens.m_GetJobComponent = [](entBase* b) { return Of(b)->m_Job; };
        citizens.m_MarkUtilityBalance = [] {};
        simTerritoryHooks& terrain = simGetTerritoryHooks();
        terrain.m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
            x = kSamplesX;
            y = kSamplesY;
            size = kSample;
            return true;
        };
        terrain.m_GetTerrainHeight = Ground;
    }

    void MakePrototypes()
    {
        const float coef = m_Parameters->m_CoefLayer != 0.0f ? m_Parameters->m_CoefLayer : 1.0f;
        for (int32_t p = 0; p < kPrototypes; ++p)
        {
            simTransmitter& t = m_Services[p];
            const int32_t kind = p < 9 ? kServiceKinds[p] : p == 9 ? 3 : p == 10 ? 0 : 1;
            const float value = p == 10 ? -0.2f : 0.25f + 0.05f * float(p % 4);
            t.m_Impact[kind] = (kind == 15 || kind == 16 ? 100.0f : coef) * value;
            t.m_ImpactByWorker[kind] = (kind == 16 ? 100.0f : coef) * 0.02f;
            t.m_ImpactRangeMin[kind] = 3000.0f + 900.0f * float(p);
            t.m_ImpactRangeMinByWorker[kind] = kind == 16 ? 0.0f : 150.0f;
            if (p == 11)
            {
                // The whole-town emitter: a radius beyond the town and a share added everywhere.
                t.m_ImpactRangeMin[kind] = simWHOLE_TOWN_RADIUS;
                t.m_AllTownAdd[kind] = 5.0f;
                t.m_AllTownFactor[kind] = 1.1f;
            }
            m_Kinds[p] = kind;
        }
        for (uint32_t c = 0; c < 6; ++c)
        {
            m_Cultures[c].m_Cultures[c] = 1;
            m_Cultures[c].m_Intensity = 0.04f + 0.01f * float(c);
            m_Cultures[c].m_Radius = 1200.0f + 200.0f * float(c);
        }
        m_JobData.m_TotalJob = 12;
        for (uint32_t c = 0; c < 6; ++c)
            m_JobData.m_JobCulture[c] = 2;
    }

    // The plan's lots: houses house a culture each; workplaces and services have 0 to 5 workers; services cycle
    // through the prototypes.
    void PlaceTheCity()
    {
        std::vector<vhTestCity::Lot> lots;
        std::vector<vhTestCity::Road> roads;
        vhTestCity::Plan(1250, lots, roads);
        m_City.reserve(lots.size());
        uint32_t index[3] = {};
        for (const vhTestCity::Lot& lot : lots)
        {
            Building building;
            building.m_X = lot.m_X;
            building.m_Y = lot.m_Y;
            const uint32_t i = index[int(lot.m_Kind)]++;
            if (lot.m_Kind == vhTestCity::Kind::House)
            {
                const uint32_t culture = (i * 7 + i / 13) % 6;
                building.m_Culture = &m_Cultures[culture];
                building.m_Prototype = kPrototypes + int32_t(culture);
                building.m_Layers = 1u << (7 + culture);
            }
            else
            {
                building.m_Job = Job(i % 6);
                building.m_Culture = &m_Cultures[i % 6];
                if (lot.m_Kind == vhTestCity::Kind::Service)
                {
                    building.m_Prototype = int32_t(i % kPrototypes);
                    building.m_Transmitter = &m_Services[building.m_Prototype];
                    building.m_Layers = 1u << m_Kinds[building.m_Prototype];
                }
                else
                    building.m_Prototype = kPrototypes + 6;
            }
            m_City.push_back(building);
        }
        ASSERT_EQ(index[0], 1250u);
    }

    simJobComponent* Job(uint32_t workers)
    {
        m_Jobs.push_back(std::make_unique<simJobComponent>(&m_JobData));
        simJobComponent* job = m_Jobs.back().get();
        for (uint32_t w = 0; w < workers; ++w)
        {
            m_Workers.push_back(std::make_unique<simCitoyen>(int32_t(w % 6)));
            EXPECT_TRUE(job->AddWorker(m_Workers.back().get()));
        }
        return job;
    }

    void ComputeEveryLayer()
    {
        for (int32_t kind : kServiceKinds)
            ComputeLayer(kind, true);
        for (int32_t layer = 7; layer <= 12; ++layer)
            ComputeLayer_Culture(layer);
        ComputeLayer_Population();
        ComputeLayer_Worker();
        ComputeHeightsLayer();
        ComputeSlopesLayer();
    }

    // The map drawn by the map drawing rule, into a picture: the folder VH_LAYER_PICTURES names, else the test's.
    bool Picture(int32_t layer) const
    {
        const simRawSimulationMap* map = m_Maps.GetLayer(layer);
        qkVector<uint32_t> pixels;
        if (map == nullptr || !map->Draw(pixels))
            return false;
        qgImageClass image;
        if (!image.SetSize(map->GetWidth(), map->GetHeight(), 10))
            return false;
        for (uint32_t y = 0; y < map->GetHeight(); ++y)
            std::memcpy(image.GetRow(map->GetHeight() - 1 - y), pixels.data() + size_t(y) * map->GetWidth(),
                        size_t(map->GetWidth()) * 4);
        const char* folder = std::getenv("VH_LAYER_PICTURES");
        const std::string name = "layer" + std::to_string(layer) + ".png";
        return image.Save(folder != nullptr ? (std::string(folder) + "/" + name).c_str() : PathOf(name).c_str());
    }

    std::unique_ptr<vhKeptHooks> m_Kept;
    std::unique_ptr<cSimParameters> m_Parameters;
    simMapManagerModule m_Maps{nullptr};
    std::vector<Building> m_City;
    simTransmitter m_Services[kPrototypes];
    int32_t m_Kinds[kPrototypes] = {};
    simTransmitterCulture m_Cultures[6];
    simTransmitterJob m_JobData;
    std::vector<std::unique_ptr<simJobComponent>> m_Jobs;
    std::vector<std::unique_ptr<simCitoyen>> m_Workers;
};

TEST_F(simLayerGoldenTest, EveryLayerOfTheTestCityKeepsItsCells)
{
    ComputeEveryLayer();
    const struct
    {
        int32_t m_Layer;
        uint32_t m_Crc;
    } golden[] = {{0, 3222100421u},  {1, 683562253u},   {2, 1661565904u},  {3, 574040174u},  {4, 255501810u},
                  {5, 2144038783u},  {6, 1956033590u},  {7, 3875689749u},  {8, 1119326857u}, {9, 3684102195u},
                  {10, 2777907662u}, {11, 2500017661u}, {12, 2645760164u}, {13, 990873906u}, {14, 2348153226u},
                  {15, 2972047870u}, {16, 2632682941u}, {21, 657311885u},  {22, 560136866u}};
    for (const auto& g : golden)
    {
        SCOPED_TRACE(g.m_Layer);
        const simRawSimulationMap* map = m_Maps.GetLayer(g.m_Layer);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(Crc(map->GetCells()), g.m_Crc) << "{" << g.m_Layer << ", " << Crc(map->GetCells()) << "u}";
        EXPECT_TRUE(Picture(g.m_Layer));
        // A layer the city paints is not empty.
        bool painted = false;
        for (int16_t cell : map->GetCells())
            painted = painted || cell != 0;
        EXPECT_TRUE(painted);
    }
}

TEST_F(simLayerGoldenTest, TheTerrainLayersFollowTheShoreTheHillAndTheWater)
{
    ComputeEveryLayer();
    const simRawSimulationMap* land = m_Maps.GetLayer(0);
    const simRawSimulationMap* heights = m_Maps.GetLayer(21);
    // Cells over the water: land 0 (and no emitter reaches beyond x = 140000), heights 0.
    EXPECT_EQ(land->GetValueAt(150000.0f, 30000.0f), 0.0f);
    EXPECT_EQ(heights->GetCell(190, 50), 0);
    EXPECT_EQ(land->GetValueAt(100000.0f, 20000.0f), 0.0f) << "the lake";
    // The shore gains the sea value; the hill's flank its bonus.
    EXPECT_GT(land->GetValueAt(139000.0f, 70000.0f), 0.2f);
    EXPECT_GT(heights->GetValueAt(40000.0f, 40000.0f), heights->GetValueAt(10000.0f, 70000.0f));
    // Every service layer's border is 0, whatever the all-town total.
    for (int32_t kind : kServiceKinds)
    {
        const simRawSimulationMap* map = m_Maps.GetLayer(kind);
        for (uint32_t x = 0; x < map->GetWidth(); ++x)
        {
            ASSERT_EQ(map->GetCell(x, 0), 0) << kind;
            ASSERT_EQ(map->GetCell(x, map->GetHeight() - 1), 0) << kind;
        }
    }
    // The whole-town safety emitter adds its share to every inner cell of layer 1.
    const simRawSimulationMap* safety = m_Maps.GetLayer(1);
    EXPECT_GT(safety->GetCell(190, 90), 0);
}

} // namespace
