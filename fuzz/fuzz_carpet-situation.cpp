// Fuzz target of the carpet manager's situation block: the input is read as the block on a 192 x 192 terrain and
// linked; whatever was read, also from a damaged block, saves, reads back whole, links, and saves the same bytes.
#include "FuzzHarness.h"
#include "cLinkTable.h"
#include "qkStreamBin.h"
#include "scaCarpet.h"
#include "scaCarpetDraw.h"
#include "scaCarpetManager.h"
#include "tcTerrainController.h"
#include "wdControllerBase.h"

#include <cstdint>
#include <vector>

namespace {

struct World
{
    World()
    {
        cLinkTable::Publish(&m_Links);
        m_Manager.Ignite("");
        m_Manager.PostIgnite();
    }
    cLinkTable m_Links;
    tcTerrainController m_Terrain;
    wdControllerBase m_Sectors;
    scaCarpetManager m_Manager{&m_Sectors};
};

World& GetWorld()
{
    static World* s_World = new World;
    return *s_World;
}

bool Load(World& world, const uint8_t* data, size_t size)
{
    qkStreamBin stream;
    if (!FuzzAttachInput(stream, data, size, 1u << 20))
        return false;
    world.m_Links.Reset();
    const bool read = world.m_Manager.Serialize(stream);
    world.m_Manager.m_bLinkSituation();
    world.m_Links.Free();
    return read;
}

std::vector<uint8_t> Save(World& world)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    world.m_Links.BeginSave();
    FUZZ_REQUIRE(world.m_Manager.Serialize(stream));
    world.m_Links.EndSave();
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Every carpet stands in the drawer's cells that it lists, its home cell first.
void CheckCells(const scaCarpetManager& manager)
{
    const scaCarpetDraw& draw = *manager.GetDraw();
    for (const qkVector<scaCarpet*>* list : {&manager.GetEntityCarpets(), &manager.GetSurfaceCarpets()})
        for (const scaCarpet* carpet : *list)
        {
            FUZZ_REQUIRE(!carpet->GetDrawCells().empty());
            for (uint32_t cell : carpet->GetDrawCells())
                FUZZ_REQUIRE(cell < draw.GetCellCount());
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    World& world = GetWorld();
    if (size > (1u << 20))
        return 0;
    Load(world, data, size);
    CheckCells(world.m_Manager);
    FUZZ_REQUIRE(world.m_Manager.GetEntityArea() >= 0.0f && world.m_Manager.GetSurfaceArea() >= 0.0f);
    // The point queries walk every carpet read.
    float height = 0.0f;
    world.m_Manager.GetCarpetHeightAt(P2f(1000.0f, 1000.0f), height);
    world.m_Manager.GetCarpetsInRect(0.0f, 0.0f, 100000.0f, 100000.0f);
    const std::vector<uint8_t> first = Save(world);
    const size_t entities = world.m_Manager.GetEntityCarpets().size();
    const size_t surfaces = world.m_Manager.GetSurfaceCarpets().size();
    FUZZ_REQUIRE(Load(world, first.data(), first.size()));
    FUZZ_REQUIRE(world.m_Manager.GetEntityCarpets().size() == entities);
    FUZZ_REQUIRE(world.m_Manager.GetSurfaceCarpets().size() == surfaces);
    CheckCells(world.m_Manager);
    FUZZ_REQUIRE(Save(world) == first);
    world.m_Manager.Reset();
    return 0;
}
