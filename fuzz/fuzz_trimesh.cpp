// Fuzz target of the tri-mesh file: a tri-mesh that is read writes the same bytes after a round trip, and its
// vertex ranges are computed over a mesh data of 64 indices.
#include "FuzzHarness.h"
#include "mshTriMesh.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x100000))
        return 0;
    mshTriMesh mesh;
    if (!mesh.Serialize(input))
    {
        FUZZ_REQUIRE(mesh.GetSubMeshCount() == 0);
        return 0;
    }
    mshTriMesh again;
    FUZZ_REQUIRE(FuzzRoundTrip(mesh, again, true));
    FUZZ_REQUIRE(FuzzSameStreamForm(mesh, again));
    boost::shared_ptr<qgTriMeshdata> meshData = qkSHARED_NEW(23, qgTriMeshdata);
    for (uint16_t i = 0; i < 64; ++i)
        meshData->m_Indices.push_back(uint16_t((i * 7) % 64));
    mesh.SetMeshData(meshData);
    mesh.UpdateAllVertexRange();
    for (uint32_t i = 0; i < mesh.GetSubMeshCount(); ++i)
    {
        FUZZ_REQUIRE(mesh.GetIndexRange(i).second <= 64);
        FUZZ_REQUIRE(mesh.GetVertexRange(i).first <= mesh.GetVertexRange(i).second);
    }
    return 0;
}
