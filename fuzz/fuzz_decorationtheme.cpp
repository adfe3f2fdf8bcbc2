// Fuzz target of the decoration themes: reads the input as a theme file (winter.ini), applies the theme to the
// furniture of a small city of streets and takes it away again, and checks that every street's furniture is
// then as it was, item by item, each graphic still in its street's chunk.
#include "FuzzHarness.h"
#include "entBuilding.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "smoDecorationTheme.h"
#include "smoMobilier.h"
#include "smoMobilierLMInfo.h"
#include "smoMobilierManager.h"
#include "smoMobilierSet.h"
#include "srdMeshSegment.h"
#include "srdTestNetwork.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Inputs longer than this are passed over: a theme file is a few hundred bytes.
constexpr size_t s_MaxInput = 1 << 16;

// A building that a street may link; it forgets its road without asking anything.
class FuzzBuilding : public entBuilding
{
public:
    void DetachRoad(srdMeshSegment*) override {}
};

// Every model is one node named after its file; a model named "missing" does not load.
bool BuildModel(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    if (std::string(file.c_str()).find("missing") != std::string::npos)
        return false;
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(file);
    node->SetFather(parent);
    return true;
}

// The sample data's furniture prototypes and a few the seeds name, the manager and its lists, and the streets:
// busy, quiet and empty ones and a crossing, all dressed once for the process.
struct City
{
    City()
    {
        secGraphicVH::SetHierarchyBuilder(&BuildModel);
        qkGetRandom().Seed(1234);
        m_Manager = std::make_unique<smoMobilierManager>(nullptr);
        m_Manager->Ignite("");
        proPrototype* lamp = Prototype("mob_lamp");
        lamp->m_MobilierLMInfo = new smoMobilierLMInfo;
        lamp->m_MobilierLMInfo->m_Size = qpP2f{{300.0f, 300.0f}};
        m_Manager->GetPrototypes(smoKIND_LAMPS).push_back(lamp);
        m_Manager->GetPrototypes(smoKIND_LIGHTS).push_back(Prototype("mob_traffic_light"));
        m_Manager->GetPrototypes(smoKIND_STOPS).push_back(Prototype("mob_stop_sign"));
        m_Manager->GetPrototypes(smoKIND_ROADENDS).push_back(Prototype("mob_road_end"));
        m_Manager->GetPrototypes(smoKIND_STANDARDS).push_back(Prototype("mob_bench"));
        m_Manager->GetPrototypes(smoKIND_STANDARDS).push_back(Prototype("mob_bin"));
        m_Manager->GetPrototypes(smoKIND_TREES).push_back(Prototype("mob_avenue_tree"));
        for (const char* name :
             {"mob_lamp_winter", "mob_bench_winter", "mob_garland_support", "mob_garland", "pine", "birch", "oak"})
            Prototype(name);
        Prototype("broken", "missing");

        Street(0.0f, 27001.0f, 12);
        Street(3000.0f, 13500.0f, 6);
        Street(6000.0f, 9000.0f, 2);
        Street(9000.0f, 4000.0f, 0);
        m_Network.Star(P3f(20000.0f, 20000.0f, 0.0f), {0.0f, 1.5707964f, 3.1415927f}, {1, 1, 0}, 6000.0f);
        m_Network.BuildCrossroads();
        for (auto& segment : m_Network.m_Segments)
            m_Manager->UpdateSegment(segment.get(), false);
    }

    proPrototype* Prototype(const char* name, const char* model = nullptr)
    {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        prototype->SetName(qkString(name));
        prototype->m_MeshState[0] = qkString(model != nullptr ? model : name) + ".max";
        prototype->m_GabaritWidth = 200.0f;
        prototype->m_GabaritHeight = 200.0f;
        m_Prototypes.AddPrototype(prototype);
        return prototype;
    }

    void Street(float y, float length, int32_t buildings)
    {
        srdMeshSegment* segment = m_Network.Segment(m_Network.Point(0, y), m_Network.Point(length, y), 1);
        for (int32_t i = 0; i < buildings; ++i)
        {
            m_Buildings.push_back(std::make_unique<FuzzBuilding>());
            segment->LinkEntity(m_Buildings.back().get());
        }
    }

    proBuildingManager m_Prototypes;
    std::unique_ptr<smoMobilierManager> m_Manager;
    std::vector<std::unique_ptr<FuzzBuilding>> m_Buildings;
    srdTestNetwork m_Network;
};

// What the city's furniture is, item by item, street by street.
using Record = std::tuple<const proPrototype*, int32_t, int32_t, float, float, float, float, bool>;
std::vector<std::vector<Record>> Snapshot(const City& city)
{
    std::vector<std::vector<Record>> out;
    for (const auto& segment : city.m_Network.m_Segments)
    {
        out.emplace_back();
        if (segment->m_pFurniture == nullptr)
            continue;
        for (const smoMobilier* item : segment->m_pFurniture->GetItems())
            out.back().emplace_back(item->GetPrototype(), item->m_nKind, item->m_nSide, item->m_fAlong,
                                    item->m_fLateral, item->GetPosition().x, item->GetPosition().y,
                                    item->HasGraphic() && item->GetGraphic()->GetFather() != nullptr);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > s_MaxInput)
        return 0;
    FuzzSilenceReaderReports();
    // The city lives for the process: its furniture must come back after every input.
    static City* s_City = new City;
    static const std::vector<std::vector<Record>> s_Before = Snapshot(*s_City);

    const std::string file = FuzzProcessFolder("fuzz_decorationtheme") + "/winter.ini";
    FUZZ_REQUIRE(FuzzWriteFile(file, data, size));
    qkINI ini;
    ini.Load(qkString(file.c_str()), true, true);
    smoDecorationTheme theme;
    theme.Read(ini);
    theme.m_Name = "winter";

    qkGetRandom().Seed(static_cast<uint32_t>(size));
    theme.Apply();
    // A second application takes over nothing more: the taken-over items are decorations already.
    theme.ApplyStreets();
    for (const auto& segment : s_City->m_Network.m_Segments)
        if (segment->m_pFurniture != nullptr)
            for (const smoMobilier* item : segment->m_pFurniture->GetItems())
                FUZZ_REQUIRE(item->m_nKind != smoITEM_DECORATION || item->m_nSavedKind != smoITEM_DECORATION);
    theme.Remove();
    FUZZ_REQUIRE(Snapshot(*s_City) == s_Before);
    return 0;
}
