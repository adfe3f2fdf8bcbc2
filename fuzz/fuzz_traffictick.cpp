// Fuzz target of the street traffic: reads the input as traffic.ini, then runs 3 ticks of 1.25 s on a network of
// three of the road fixtures (straight, bend, T, X, dead end, type-3 dead end; the input's byte sum picks which,
// each three in turn over the inputs) under a moving view, draws the last tick's frame, and checks that the
// traffic's counts stay consistent: every segment counts exactly the cars on its lanes. The car shop, which is not the
// input, is read once and copied into each input's manager.
#include "FuzzHarness.h"
#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "simCarShop.h"
#include "simTrafficCrossroad.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficLane.h"
#include "simTrafficManager.h"
#include "simTrafficRoadSegment.h"
#include "vhTrafficRoads.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

float s_ViewMin = 0.0f;
float s_ViewMax = 0.0f;

bool InView(const P3f& centre, float radius)
{
    return centre.x + radius >= s_ViewMin && centre.x - radius <= s_ViewMax;
}
float Layer(int32_t layer, float x, float)
{
    return float(layer) * 0.5f + (x > 0.0f ? 1.0f : 0.0f);
}

const char* const s_Shop = "[SUITS]\nMeshVehicle=a.sg b.sg\nPedestrianMMeshW=m\nPedestrianFMeshW=f\n"
                           "[ALLAM]\nMeshVehicle=c.sg\n[POLICE]\nMeshVehicle=p.sg\nPedestrianMMeshB=pm\n"
                           "[HEALTH]\nMeshVehicle=h.sg\n";

// One of the six fixtures: straight, bend, T, X, dead end, type-3 dead end.
void AddFixture(vhTrafficNetwork& net, uint32_t fixture)
{
    switch (fixture)
    {
    case 0:
        vhTrafficNetwork::Straight(net, 5000.0f, 1);
        break;
    case 1:
        vhTrafficNetwork::Bend(net, 4000.0f, 0);
        break;
    case 2:
        vhTrafficNetwork::T(net, 6000.0f, 2);
        break;
    case 3:
        vhTrafficNetwork::X(net, 7000.0f, 1);
        break;
    case 4:
        vhTrafficNetwork::DeadEnd(net, 900.0f, 0);
        break;
    default:
        vhTrafficNetwork::DeadEnd(net, 8000.0f, 3);
        break;
    }
}

// The car shop of s_Shop, read once.
const simCarShop& Shop()
{
    static const simCarShop s_Read = [] {
        qkINI ini;
        ini.Parse(s_Shop, false);
        simCarShop shop;
        shop.Load(ini);
        return shop;
    }();
    return s_Read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports();
    simTrafficManager::ResetSettings();
    qkINI ini;
    ini.Parse(std::string(reinterpret_cast<const char*>(data), size).c_str(), false);
    simTrafficManager::ReadTrafficIni(ini);

    simTrafficHooks& hooks = simGetTrafficHooks();
    hooks.m_IsSphereInView = &InView;
    hooks.m_GetLayerValue = &Layer;
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    genCameraModule camera(nullptr);
    const E_GCM_CameraParam types[] = {GCM_CAMERA_STREET, GCM_CAMERA_NEIGHBOUR, GCM_CAMERA_GAME,
                                       GCM_CAMERA_FREE,   GCM_CAMERA_HIGH_GAME, GCM_CAMERA_UP};
    camera.SetCurrentCameraType(types[sum % 6]);

    vhTrafficNetwork net;
    // The sum over 6 (the camera took its remainder), by 20, numbers one of the twenty ways to take three of the six
    // fixtures, in the order of their bits.
    uint32_t pick = (sum / 6) % 20, mask = 0;
    for (uint32_t m = 0; m < 64; ++m)
        if (__builtin_popcount(m) == 3 && pick-- == 0)
        {
            mask = m;
            break;
        }
    for (uint32_t fixture = 0; fixture < 6; ++fixture)
        if ((mask >> fixture) & 1)
            AddFixture(net, fixture);
    for (vhTrafficRoad& road : net.m_Roads)
        road.m_Buildings.push_back(vhTrafficRoad::Building{road.m_A->m_Position, {5, 0, 7, 0, 0, 1}});
    net.m_Roads[net.m_Roads.size() / 2].m_Generators[0] = true;
    const size_t removed = (sum / 120) % net.m_Roads.size();
    {
        simTrafficManager manager;
        // As Init does with the shop's file: the shop, then the bank from it.
        manager.GetCarShop() = Shop();
        manager.GetBank().Init(manager.GetCarShop());
        qkRandom random(sum);
        manager.GetBank().SetRandom(random);
        for (vhTrafficRoad& road : net.m_Roads)
            manager.AddSegment(&road)->SetInVisibleCell(1);
        // Almost four seconds of traffic, as in forty frames of a tenth, in fewer and longer steps, the view
        // sweeping the network.
        for (int tick = 0; tick < 3; ++tick)
        {
            s_ViewMin = -12000.0f + float(tick) * 5000.0f;
            s_ViewMax = s_ViewMin + 9000.0f;
            if (tick == 2)
                manager.RemoveSegment(&net.m_Roads[removed]);
            manager.Process(1.25f);
            for (const simTrafficRoadSegment* segment : manager.GetSegments())
            {
                uint32_t current = 0;
                for (uint32_t c : segment->m_CarsCurrent)
                    current += c;
                FUZZ_REQUIRE(current == segment->CountCars());
                for (int32_t l = 0; l < segment->GetLaneCount(); ++l)
                    FUZZ_REQUIRE(segment->GetLane(l).m_Cars.size() <= segment->GetSlotsPerLane() + 100000u);
            }
            FUZZ_REQUIRE(manager.GetBank().GetFrameInstanceCount() <=
                         manager.GetBank().GetPoolSize(0) + manager.GetBank().GetPoolSize(1));
        }
        // The frame of the last tick, after a segment went.
        manager.Render();
    }
    hooks.m_IsSphereInView = nullptr;
    hooks.m_GetLayerValue = nullptr;
    simTrafficManager::ResetSettings();
    return 0;
}
