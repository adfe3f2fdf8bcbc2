// Fuzz target of the carpet motifs: the input is read as CarpetMotifs.xml; every motif is selected, its ground
// type asked, and it fills a fixed concave polygon twice, the second time reusing the first fill's variants.
#include "FuzzHarness.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "scaMotifCarpetManager.h"
#include "wdControllerBase.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct World
{
    World()
    {
        for (const char* name : {"a", "b", "deco_bench", "deco_plant_pot"})
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString(name));
            m_Buildings.AddPrototype(prototype);
        }
    }
    proBuildingManager m_Buildings;
    wdControllerBase m_Sectors;
    scaMotifCarpetManager m_Motifs{&m_Sectors};
};

World& GetWorld()
{
    static World* s_World = new World;
    return *s_World;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size > (1u << 16))
        return 0;
    World& world = GetWorld();
    const std::string path = FuzzProcessFolder("fuzz_carpet-motifs") + "/CarpetMotifs.xml";
    FUZZ_REQUIRE(FuzzWriteFile(path, data, size));
    world.m_Motifs.LoadFile(path.c_str());
    qkVector<qkString> names;
    world.m_Motifs.GetMotifNames(names);
    // An L of 2400 x 1800 with a notch, so that borders are crossed and margins refused.
    const qkVector<P2f> polygon = {P2f(0, 0),      P2f(0, 1800),    P2f(1200, 1800), P2f(1200, 900),
                                   P2f(1500, 900), P2f(1500, 1800), P2f(2400, 1800), P2f(2400, 0)};
    for (const qkString& name : names)
    {
        if (!world.m_Motifs.SetMotif(name.c_str()))
            continue;
        const int32_t type = world.m_Motifs.GetMotifTextureIndex();
        FUZZ_REQUIRE(type >= -1 && type <= 17);
        qkVector<proPrototype*> prototypes;
        qkVector<P3f> positions;
        qkVector<float> headings;
        qkVector<uint32_t> variants;
        qkVector<P3f> waypoints;
        qkVector<qkVector<uint32_t>> neighbours;
        qkVector<uint8_t> flags;
        world.m_Motifs.FillPolygon(polygon, prototypes, positions, headings, variants, false, waypoints, neighbours,
                                   flags);
        FUZZ_REQUIRE(prototypes.size() == positions.size() && positions.size() == headings.size());
        FUZZ_REQUIRE(waypoints.size() == neighbours.size() && waypoints.size() == flags.size());
        for (const qkVector<uint32_t>& list : neighbours)
            for (uint32_t index : list)
                FUZZ_REQUIRE(index < waypoints.size());
        // Every prop keeps its margin of 300 from the box (a point on the far edge may count as inside).
        for (const P3f& p : positions)
            FUZZ_REQUIRE(p.x > 300.0f && p.x <= 2100.0f && p.y > 300.0f && p.y <= 1500.0f);
        const size_t placed = prototypes.size();
        prototypes.clear();
        positions.clear();
        headings.clear();
        const qkVector<uint32_t> kept = variants;
        world.m_Motifs.FillPolygon(polygon, prototypes, positions, headings, variants, true, waypoints, neighbours,
                                   flags);
        // The same layout: as many props, the variant list unchanged.
        FUZZ_REQUIRE(prototypes.size() == placed);
        FUZZ_REQUIRE(variants == kept);
    }
    return 0;
}
