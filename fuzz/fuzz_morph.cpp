// Fuzz target of the morph file: the input is the morph file, beside a base mesh data and three targets of
// this process's folder (one of them of another vertex count); the morph is loaded, weighted and applied.
#include "FuzzHarness.h"
#include "mshMorph.h"
#include "mshMorphData.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkFile.h"

#include <cstdint>
#include <string>

namespace {

void WriteMesh(const std::string& path, qgTriMeshdata& mesh)
{
    qkFile file(path.c_str(), "wb");
    file.SetMode(qkSTREAM_MODE_WRITE);
    mesh.Serialize(file);
}

qgTriMeshdata MorphFuzzBase()
{
    qgTriMeshdata mesh;
    mesh.m_Positions = {P3f(0, 0, 0), P3f(1, 0, 0), P3f(0, 1, 0)};
    mesh.m_Normals = {P3f(0, 0, 1), P3f(0, 0, 1), P3f(0, 0, 1)};
    mesh.m_TexCoords[0] = {P2f(0, 0), P2f(1, 0), P2f(0, 1)};
    mesh.m_Colors = {0xFF808080u, 0xFF000000u, 0x00FFFFFFu};
    mesh.m_Indices = {0, 1, 2};
    return mesh;
}

// The folder with base.trdt, up.trdt, red.trdt and four.trdt, written once.
const std::string& MorphFolder()
{
    static const std::string s_Folder = [] {
        const std::string folder = FuzzProcessFolder("fuzz_morph");
        qgTriMeshdata base = MorphFuzzBase();
        WriteMesh(folder + "/base.trdt", base);
        qgTriMeshdata up = MorphFuzzBase();
        up.m_Positions[2].z = 4;
        WriteMesh(folder + "/up.trdt", up);
        qgTriMeshdata red = MorphFuzzBase();
        red.m_Colors[0] = 0xFFFF0000u;
        red.m_Normals[1] = P3f(1, 0, 0);
        WriteMesh(folder + "/red.trdt", red);
        qgTriMeshdata four = MorphFuzzBase();
        four.m_Positions.push_back(P3f(1, 1, 1));
        WriteMesh(folder + "/four.trdt", four);
        return folder;
    }();
    return s_Folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    if (size > 0x10000)
        return 0;
    const std::string path = MorphFolder() + "/input.mrph";
    if (!FuzzWriteFile(path, data, size))
        return 0;
    mshMorph morph(path.c_str());
    boost::shared_ptr<qgTriMeshdata> source = qkSHARED_NEW(23, qgTriMeshdata);
    *source = MorphFuzzBase();
    morph.SetSource(source);
    qkVector<float> percents;
    for (uint32_t i = 0; i < morph.GetTargetCount(); ++i)
        percents.push_back(float(i % 3) * 60.0f);
    morph.SetWeights(&percents);
    morph.Apply();
    const qgTriMeshdata& out = *morph.GetOutput();
    FUZZ_REQUIRE(out.m_Positions.size() == 3 && out.m_Colors.size() == 3);
    return 0;
}
