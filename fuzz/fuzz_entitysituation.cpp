// Fuzz target of the entity controller's file "entController.situation": the input is read whole by the entity
// controller (prototype, entity, construction and identifier blocks, with group, forest and resource records)
// into a world of the least services (every entity kind, a few prototypes whose models build, the link table),
// linked, and written again; the written file must read back whole and write the same bytes. The same input is
// also read as an entity's list of marker points, which must write back and read to the same bytes.
#include "FuzzHarness.h"
#include "cLinkTable.h"
#include "entController.h"
#include "entManager.h"
#include "entMarkerPoint.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "wdMessageCodes.h"
#include "wdSituation.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Every model builds as one node, so that the parts of groups and the trees of forests load.
bool BuildNode(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(file);
    node->SetFather(parent);
    return true;
}

// The world lives as long as the process.
struct World
{
    World()
    {
        secGraphicVH::SetHierarchyBuilder(&BuildNode);
        for (const char* name : {"villa", "house", "tree", "rock", "oak", "pillar", "fishing_ground"})
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString(name));
            prototype->m_DamagePoints = 100.0f;
            prototype->m_ConstructionDuration = 10.0f;
            prototype->m_MeshState[0] = qkString(name) + ".sg";
            m_Buildings.AddPrototype(prototype);
        }
        cLinkTable::Publish(&m_Links);
        m_Controller.Ignite("");
        m_Controller.PostIgnite();
    }
    proBuildingManager m_Buildings;
    cLinkTable m_Links;
    entController m_Controller;
};

World& GetWorld()
{
    FuzzSilenceReaderReports({{wdMSG_ERROR, "Error", FuzzSilentHandler}, {wdMSG_WARNING, "Warning", nullptr}});
    static World s_World;
    return s_World;
}

std::string Save(World& world)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    world.m_Links.BeginSave();
    FUZZ_REQUIRE(world.m_Controller.WriteSituationEntry(out));
    world.m_Links.EndSave();
    return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
}

bool Load(World& world, const void* data, size_t size)
{
    qkStreamBin in;
    if (size > 0)
        in.CreateCopy(data, static_cast<uint32_t>(size));
    in.SetMode(qkSTREAM_MODE_READ);
    world.m_Controller.EntControllerReset();
    world.m_Links.Reset();
    const bool ok = world.m_Controller.ReadSituationEntry(in, wdDATA_VERSION);
    world.m_Controller.EntControllerLink();
    world.m_Links.Free();
    return ok;
}

// The input as a marker-point list: what reads writes again and reads back to the same bytes.
void MarkerPoints(const uint8_t* data, size_t size)
{
    qkStreamBin in;
    if (size > 0)
        in.CreateCopy(data, static_cast<uint32_t>(size));
    in.SetMode(qkSTREAM_MODE_READ);
    entMarkerPointList list;
    if (!list.Serialize(in) || in.HasDataError())
        return;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(list.Serialize(out));
    const std::string first(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
    qkStreamBin again;
    again.CreateCopy(first.data(), static_cast<uint32_t>(first.size()));
    again.SetMode(qkSTREAM_MODE_READ);
    entMarkerPointList read;
    FUZZ_REQUIRE(read.Serialize(again));
    FUZZ_REQUIRE(read.m_Points.size() == list.m_Points.size());
    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(read.Serialize(second));
    FUZZ_REQUIRE(std::string(reinterpret_cast<const char*>(second.GetBuffer()), second.GetLength()) == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    World& world = GetWorld();
    MarkerPoints(data, size);
    Load(world, data, size);
    // Whatever was read, also from a damaged file, writes; the file reads back whole and writes the same.
    const std::string first = Save(world);
    const uint32_t count = entManager::Get()->GetCount();
    FUZZ_REQUIRE(Load(world, first.data(), first.size()));
    FUZZ_REQUIRE(entManager::Get()->GetCount() == count);
    FUZZ_REQUIRE(Save(world) == first);
    world.m_Controller.EntControllerReset();
    return 0;
}
