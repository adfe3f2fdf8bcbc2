// Fuzz target of the skin model file: a skin that is read writes the same bytes after a round trip, is set up
// in a skin instance, skins a mesh of one vertex per influence list and is cut into splits of 20 bones.
#include "FuzzHarness.h"
#include "mshSkinInstance.h"
#include "mshSkinMdl.h"
#include "mshSkinSplit.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x40000))
        return 0;
    mshSkinMdl skin;
    if (!skin.Serialize(input))
    {
        FUZZ_REQUIRE(skin.GetBones().empty() && skin.GetInfluences().empty());
        return 0;
    }
    mshSkinMdl again;
    FUZZ_REQUIRE(FuzzRoundTrip(skin, again, true));
    FUZZ_REQUIRE(FuzzSameStreamForm(skin, again));
    const size_t vertices = skin.GetInfluences().size();
    boost::shared_ptr<qgTriMeshdata> mesh = qkSHARED_NEW(23, qgTriMeshdata);
    mesh->m_Positions.resize(vertices, P3f(1, 2, 3));
    mesh->m_Normals.resize(vertices, P3f(0, 0, 1));
    for (size_t v = 0; v + 2 < vertices && v < 0xFFFF; ++v)
        for (size_t corner = 0; corner < 3; ++corner)
            mesh->m_Indices.push_back(uint16_t(v + corner));
    skin.SetSource(mesh);
    mshSkinInstance instance;
    instance.Setup(skin);
    const qkVector<qmMatrix> bones(skin.GetBones().size());
    instance.SetBoneSource(&bones);
    instance.ComputeBoneMatrices(qmMatrix());
    skin.Apply();
    FUZZ_REQUIRE(skin.GetOutput()->m_Positions.size() == vertices);
    skin.Split(20, *mesh, 0, uint32_t(mesh->m_Indices.size()));
    for (uint32_t i = 0; i < skin.GetSplitCount(); ++i)
        FUZZ_REQUIRE(skin.GetSplit(i)->m_Palette.size() <= 20);
    return 0;
}
