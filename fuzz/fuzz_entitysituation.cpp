// Fuzz target of the entity controller's file "entController.situation": the input is read whole by the entity
// controller (prototype, entity, construction and identifier blocks) into a world of the least services (every
// entity kind, a few prototypes, the link table), linked, and written again; the written file must read back
// whole and write the same bytes.
#include "FuzzHarness.h"
#include "cLinkTable.h"
#include "entController.h"
#include "entManager.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "wdMessageCodes.h"
#include "wdSituation.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The world lives as long as the process.
struct World
{
    World()
    {
        for (const char* name : {"villa", "house", "tree", "rock"})
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString(name));
            prototype->m_DamagePoints = 100.0f;
            prototype->m_ConstructionDuration = 10.0f;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    World& world = GetWorld();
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
