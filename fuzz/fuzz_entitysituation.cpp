// Fuzz target of the entity controller's file "entController.situation": the input is the entry of a situation
// archive (held in an in-memory file), which the entity controller's load reads whole (prototype, entity,
// construction and identifier blocks with group, forest and resource records, then the modules' blocks) into a
// world of the least services (every entity kind, a few prototypes whose models build, the link table) and links;
// the controller's save writes the archive again, and the entry it wrote must load back whole and save the same
// bytes. The same input is also read as an entity's list of marker points, which must write back and read to the
// same bytes.
#include "FuzzHarness.h"
#include "cLinkTable.h"
#include "entController.h"
#include "entManager.h"
#include "entMarkerPoint.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkFileZipDir.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "wdMessageCodes.h"
#include "wdSituation.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The archive layer works on files: the archive goes into one in-memory file, named through /proc.
const std::string& ArchivePath()
{
    static std::string s_Path;
    if (s_Path.empty())
    {
        const int fd = memfd_create("fuzz_entitysituation", 0);
        if (fd < 0)
            std::abort();
        s_Path = "/proc/self/fd/" + std::to_string(fd);
    }
    return s_Path;
}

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

// The controller's save into the archive, and the entry it wrote.
std::string Save(World& world)
{
    {
        qkFileZipDir archive(ArchivePath().c_str(), "wb");
        world.m_Links.BeginSave();
        FUZZ_REQUIRE(world.m_Controller.m_bSaveSituation(archive));
        world.m_Links.EndSave();
        FUZZ_REQUIRE(archive.Close());
    }
    qkFileZipDir archive(ArchivePath().c_str(), "rb");
    qkStreamBin entry;
    FUZZ_REQUIRE(archive.OpenEntry(entController::ENTRY_NAME, entry));
    return std::string(reinterpret_cast<const char*>(entry.GetBuffer()), entry.GetLength());
}

// The archive read by the controller's load and linked.
bool LoadArchive(World& world)
{
    qkFileZipDir archive(ArchivePath().c_str(), "rb");
    world.m_Controller.EntControllerReset();
    world.m_Links.Reset();
    const bool ok = world.m_Controller.m_bLoadSituation(archive);
    world.m_Controller.m_bLinkSituation();
    world.m_Links.Free();
    return ok;
}

// The bytes as the entry of an archive that holds nothing else, loaded.
bool Load(World& world, const void* data, size_t size)
{
    {
        qkFileZipDir archive(ArchivePath().c_str(), "wb");
        qkStreamBin entry;
        if (size > 0)
            entry.CreateCopy(data, static_cast<uint32_t>(size));
        entry.SetMode(qkSTREAM_MODE_READ);
        FUZZ_REQUIRE(archive.AddFile(entController::ENTRY_NAME, entry, size, false));
        FUZZ_REQUIRE(archive.Close());
    }
    return LoadArchive(world);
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
    // Whatever was read, also from a damaged entry, saves; the saved archive loads back whole and saves the
    // same entry.
    const std::string first = Save(world);
    const uint32_t count = entManager::Get()->GetCount();
    FUZZ_REQUIRE(LoadArchive(world));
    FUZZ_REQUIRE(entManager::Get()->GetCount() == count);
    FUZZ_REQUIRE(Save(world) == first);
    world.m_Controller.EntControllerReset();
    return 0;
}
