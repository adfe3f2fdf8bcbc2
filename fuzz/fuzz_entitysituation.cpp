// Fuzz target of the entity block of a situation: the input is read by the entity manager into a world of the
// least services (every entity kind, a few prototypes, the link table), linked, and saved again; the saved
// block must read back whole and save to the same bytes.
#include "FuzzHarness.h"
#include "cLinkTable.h"
#include "entClassRegister.h"
#include "entManager.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "wdMessageCodes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The world lives as long as the process.
struct World
{
    World()
    {
        m_Classes.RegisterAllKinds();
        for (const char* name : {"villa", "house", "tree", "rock"})
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString(name));
            prototype->m_DamagePoints = 100.0f;
            m_Buildings.AddPrototype(prototype);
        }
        cLinkTable::Publish(&m_Links);
    }
    proBuildingManager m_Buildings;
    entClassRegister m_Classes;
    cLinkTable m_Links;
    entManager m_Manager;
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
    FUZZ_REQUIRE(world.m_Manager.Save(out));
    world.m_Links.EndSave();
    return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
}

bool Load(World& world, const void* data, size_t size)
{
    qkStreamBin in;
    if (size > 0)
        in.CreateCopy(data, static_cast<uint32_t>(size));
    in.SetMode(qkSTREAM_MODE_READ);
    world.m_Links.Reset();
    const bool ok = world.m_Manager.Load(in);
    world.m_Manager.Link();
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
    // Whatever was read, also from a damaged block, saves; the save reads back whole and saves the same.
    const std::string first = Save(world);
    const uint32_t count = world.m_Manager.GetCount();
    FUZZ_REQUIRE(Load(world, first.data(), first.size()));
    FUZZ_REQUIRE(world.m_Manager.GetCount() == count);
    FUZZ_REQUIRE(Save(world) == first);
    world.m_Manager.Reset();
    return 0;
}
