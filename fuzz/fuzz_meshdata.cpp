// Fuzz target of the mesh data file: a mesh data that is read is written again and read back with the same
// streams, and a picking hull is built over it.
#include "FuzzHarness.h"
#include "mshPickingHull.h"
#include "qgTriMeshdata.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x100000))
        return 0;
    qgTriMeshdata mesh;
    if (!mesh.Serialize(input))
    {
        FUZZ_REQUIRE(mesh.m_Positions.empty() && mesh.m_Indices.empty());
        return 0;
    }
    FUZZ_REQUIRE(mesh.CheckConsistency("fuzz"));
    qgTriMeshdata again;
    FUZZ_REQUIRE(FuzzRoundTrip(mesh, again, true));
    FUZZ_REQUIRE(again.m_Positions.size() == mesh.m_Positions.size());
    FUZZ_REQUIRE(again.m_Normals.size() == mesh.m_Normals.size());
    FUZZ_REQUIRE(again.m_Tangents.size() == mesh.m_Tangents.size());
    FUZZ_REQUIRE(again.m_Indices == mesh.m_Indices);
    FUZZ_REQUIRE(again.m_Colors == mesh.m_Colors);
    FUZZ_REQUIRE(again.m_Name == mesh.m_Name);
    for (int set = 0; set < qgTriMeshdata::TEXTURE_SET_COUNT; ++set)
        FUZZ_REQUIRE(again.m_TexCoords[set].size() == mesh.m_TexCoords[set].size());
    const mshPickingHull hull(again.m_Positions, again);
    FUZZ_REQUIRE(hull.GetTriangleCount() == again.m_Indices.size() / 3);
    return 0;
}
