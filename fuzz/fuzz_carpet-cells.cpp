// Fuzz target of the carpet drawer's block: the input is read as the block on a 192 x 192 terrain with four
// carpets in the link table, linked, rebuilt and drawn once on the engine's null device; every carpet then
// stands in cells of the drawer, and the block it saves reads back to the same bytes.
#include "FuzzHarness.h"
#include "cLinkTable.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkStreamBin.h"
#include "scaCarpet.h"
#include "scaCarpetDesc.h"
#include "scaCarpetDraw.h"
#include "scaCarpetDrawCell.h"
#include "scaCarpetEntity.h"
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
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        FUZZ_REQUIRE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        cLinkTable::Publish(&m_Links);
        m_Manager.Ignite("");
        m_Manager.PostIgnite();
        // Four carpets: in one cell, over three cells, at the map's far corner and outside the map.
        const float span = 64.0f * m_Terrain.GetDimensions().m_CellSize;
        const float boxes[4][4] = {{100, 100, 900, 900},
                                   {span - 1000, 100, 2 * span + 1000, 900},
                                   {3 * span - 900, 3 * span - 900, 3 * span - 100, 3 * span - 100},
                                   {-5000, -5000, -4000, -4000}};
        for (const auto& b : boxes)
        {
            scaCarpetRect rect;
            rect.m_Corners[0] = P3f(b[0], b[1], 0.0f);
            rect.m_Corners[1] = P3f(b[0], b[3], 0.0f);
            rect.m_Corners[2] = P3f(b[2], b[3], 0.0f);
            rect.m_Corners[3] = P3f(b[2], b[1], 0.0f);
            rect.m_Type = E_SCA_Carpet_Low_2;
            m_Carpets.push_back(m_Manager.AddEntityCarpet(rect, nullptr));
        }
    }
    qgEngineDx* m_Engine = nullptr;
    cLinkTable m_Links;
    tcTerrainController m_Terrain;
    wdControllerBase m_Sectors;
    scaCarpetManager m_Manager{&m_Sectors};
    qkVector<scaCarpet*> m_Carpets;
    qgRenderContext m_Context;
};

World& GetWorld()
{
    static World* s_World = new World;
    return *s_World;
}

// Reads the block with the carpets known by the identifiers 1 to 4, and links it.
bool Load(World& world, const uint8_t* data, size_t size)
{
    scaCarpetDraw& draw = *world.m_Manager.GetDraw();
    qkStreamBin stream;
    if (!FuzzAttachInput(stream, data, size, 1u << 20))
        return false;
    world.m_Links.Reset();
    for (uint32_t i = 0; i < world.m_Carpets.size(); ++i)
    {
        uint32_t identifier = i + 1;
        qkStreamBin record;
        record.CreateCopy(&identifier, 4);
        record.SetMode(qkSTREAM_MODE_READ);
        world.m_Links.SerializePointer(record, world.m_Carpets[i], cLinkKind::Carpet);
    }
    const bool read = draw.Serialize(stream);
    draw.LinkSituation(world.m_Carpets);
    world.m_Links.Free();
    return read;
}

std::vector<uint8_t> Save(World& world)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    world.m_Links.BeginSave();
    for (scaCarpet* carpet : world.m_Carpets)
        world.m_Links.GetIdentifier(carpet);
    FUZZ_REQUIRE(world.m_Manager.GetDraw()->Serialize(stream));
    world.m_Links.EndSave();
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Every carpet stands in its cells, home first, and every cell's entry is one of the carpets.
void CheckCells(World& world)
{
    const scaCarpetDraw& draw = *world.m_Manager.GetDraw();
    FUZZ_REQUIRE(draw.GetCellCount() == uint32_t(draw.GetCellsX() * draw.GetCellsY()));
    FUZZ_REQUIRE(draw.GetCellsX() == 3 && draw.GetCellsY() == 3);
    for (const scaCarpet* carpet : world.m_Carpets)
    {
        FUZZ_REQUIRE(!carpet->GetDrawCells().empty());
        for (uint32_t cell : carpet->GetDrawCells())
            FUZZ_REQUIRE(cell < draw.GetCellCount());
    }
    for (uint32_t i = 0; i < draw.GetCellCount(); ++i)
        for (const qkVector<scaCarpet*>* list : {&draw.GetCell(i)->m_Home, &draw.GetCell(i)->m_Overlap})
            for (const scaCarpet* carpet : *list)
                FUZZ_REQUIRE(std::find(world.m_Carpets.begin(), world.m_Carpets.end(), carpet) !=
                             world.m_Carpets.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    World& world = GetWorld();
    if (size > (1u << 20))
        return 0;
    Load(world, data, size);
    CheckCells(world);
    scaCarpetDraw& draw = *world.m_Manager.GetDraw();
    draw.RebuildDirty();
    draw.RefreshValues();
    draw.Render(&world.m_Context);
    for (uint32_t i = 0; i < draw.GetCellCount(); ++i)
        FUZZ_REQUIRE(!draw.GetCell(i)->m_Dirty);
    const std::vector<uint8_t> first = Save(world);
    FUZZ_REQUIRE(Load(world, first.data(), first.size()));
    CheckCells(world);
    FUZZ_REQUIRE(Save(world) == first);
    return 0;
}
