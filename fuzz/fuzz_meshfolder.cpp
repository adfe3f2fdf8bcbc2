// Fuzz target of a whole mesh folder: one input split into a tri-mesh, its mesh data, skin and morph, and two
// materials, loaded through the mesh bank on the null device (with the game's shader set, which takes the meshes
// whose data is named after its shaders), 1 to 300 instances, drawn in every pass and ray-tested.
#include "FuzzHarness.h"
#include "mshBank.h"
#include "mshMesh.h"
#include "mshTriMesh.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qmRay.h"
#include "shdBank.h"
#include "shdQKLoader.h"
#include "shdShader.h"
#include "shdStdmat.h"
#include "shdStdmatSlot.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapBlend.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The input's parts, in order; the input begins with one 32-bit little-endian length a part, each cut to the
// bytes left.
enum Part
{
    TRIMESH,
    MESHDATA,
    SKIN,
    MORPH,
    MATERIAL_A,
    MATERIAL_B,
    PART_COUNT
};
const char* const s_Files[PART_COUNT] = {"m.tmsh", "m.trdt",           "m.skin",
                                         "m.mrph", "Shaders/a.stdmat", "Shaders/b.stdmat"};

// The engine on the null device, started again now and then so that what its banks keep of every load stays
// small over a long campaign.
qgEngineDx* Engine()
{
    static uint32_t s_Runs = 0;
    static boost::shared_ptr<shdQKLoader> s_GameShaders;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && ++s_Runs % 256 == 0)
    {
        s_GameShaders.reset();
        engine->End3D();
        qgEngineDx::Destroy();
        engine = nullptr;
    }
    if (engine == nullptr)
    {
        engine = qgEngineDx::Create();
        engine->UseNullMachine(pfDefaultNullMachine());
        if (!engine->InitDirect3D() || !engine->Begin3D(nullptr))
            return nullptr;
        engine->SetPixelShaderVersion(0xFFFF0200u);
        // The bank holds the loader too; this reference keeps it for the engine's life.
        s_GameShaders = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdQKLoader);
        if (shdBank* bank = shdBank::GetEngineBank())
            bank->AddLoader(s_GameShaders);
    }
    return engine;
}

// A tri-mesh that reads is written again naming this folder's files (its skin and morph only when it named
// them) and the two materials in turn, so that the other parts are what it loads, with the sub-meshes that
// the input's mesh data keeps; one that does not read is written as it came.
void WriteTriMesh(const std::string& path, const uint8_t* data, size_t size, const uint8_t* meshData,
                  size_t meshDataSize)
{
    qkStreamBin input;
    FuzzAttachInput(input, data, size, size);
    mshTriMesh read;
    if (!read.Serialize(input))
    {
        FuzzWriteFile(path, data, size);
        return;
    }
    boost::shared_ptr<qgTriMeshdata> vertices = qkSHARED_NEW(23, qgTriMeshdata);
    qkStreamBin meshInput;
    FuzzAttachInput(meshInput, meshData, meshDataSize, meshDataSize);
    vertices->Serialize(meshInput);
    read.SetMeshData(vertices);
    read.UpdateAllVertexRange();
    mshTriMesh pinned;
    for (uint32_t i = 0; i < read.GetSubMeshCount(); ++i)
        pinned.AddSubMesh(i % 2 == 0 ? "a.stdmat" : "b.stdmat", read.GetIndexRange(i).first,
                          read.GetIndexRange(i).second);
    pinned.SetFileNames("m.trdt", read.GetSkinFile().IsEmpty() ? "" : "m.skin",
                        read.GetMorphFile().IsEmpty() ? "" : "m.mrph");
    pinned.SetBounds(read.GetBoundingSphere(), read.GetBoundingBox());
    qkFile file(path.c_str(), "wb");
    file.SetMode(qkSTREAM_MODE_WRITE);
    pinned.Serialize(file);
}

// Whether a material part names so many frames of a bitmap that building its shader would walk them for a long
// time (the count is a word of the file, not bounded by its bytes): such inputs are passed over here.
bool NamesTooManyFrames(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    FuzzAttachInput(input, data, size, size);
    shdStdmat material;
    if (!material.Serialize(input))
        return false;
    for (const shdStdmatSlot& slot : material.m_Slots)
    {
        const shdTexmap* map = slot.IsBitmap()  ? slot.m_Map.get()
                               : slot.IsBlend() ? static_cast<const shdTexmapBlend&>(*slot.m_Map).GetBitmap(0)
                                                : nullptr;
        if (map != nullptr && static_cast<const shdTexmapBitmap*>(map)->m_FrameCount > 64)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler},
                              {qkERR_ASSERT, "Assert", FuzzSilentHandler}});
    if (size < 4 * PART_COUNT || size > 0x200000)
        return 0;
    qgEngineDx* engine = Engine();
    if (engine == nullptr)
        return 0;
    const std::string& folder = FuzzProcessFolder("fuzz_meshfolder");
    std::filesystem::create_directories(folder + "/Shaders");
    size_t offset = 4 * PART_COUNT;
    const uint8_t* parts[PART_COUNT];
    size_t sizes[PART_COUNT];
    for (uint32_t part = 0; part < PART_COUNT; ++part)
    {
        uint32_t length = 0;
        std::memcpy(&length, data + 4 * part, 4);
        sizes[part] = std::min<size_t>(length, size - offset);
        parts[part] = data + offset;
        offset += sizes[part];
    }
    if (NamesTooManyFrames(parts[MATERIAL_A], sizes[MATERIAL_A]) ||
        NamesTooManyFrames(parts[MATERIAL_B], sizes[MATERIAL_B]))
        return 0;
    for (uint32_t part = 0; part < PART_COUNT; ++part)
    {
        const std::string path = folder + "/" + s_Files[part];
        if (part == TRIMESH)
            WriteTriMesh(path, parts[part], sizes[part], parts[MESHDATA], sizes[MESHDATA]);
        else
            FuzzWriteFile(path, parts[part], sizes[part]);
    }

    mshBank* bank = mshBank::GetEngineBank();
    FUZZ_REQUIRE(bank != nullptr);
    {
        const std::string path = folder + "/m.tmsh";
        mshLoadParams params;
        params.m_Name = "m";
        params.m_Path = path.c_str();
        // The input's last byte chooses 1 to 300 instances (a street-furniture batch holds 10, a car's 4).
        params.m_InstanceCount = 1 + uint32_t(data[size - 1]) * 299 / 255;
        params.m_KeepTriMesh = (data[0] & 2) == 0;
        const mshBank::Ref mesh = bank->GetMesh(path.c_str(), params);
        FUZZ_REQUIRE(mesh);
        if (mesh->GetTriMesh())
            FUZZ_REQUIRE(mesh->GetShaders().size() == mesh->GetTriMesh()->GetSubMeshCount());
        for (const boost::shared_ptr<shdShader>& shader : mesh->GetShaders())
            FUZZ_REQUIRE(shader != nullptr);

        const qkVector<float> weights = {50.0f, 100.0f, 25.0f};
        shdSettings record;
        record.m_Kind = 4;
        record.m_Weights = &weights;
        mesh->ApplySetting(record);
        qgRenderContext context;
        context.SetNbAttributes(qgRenderContext::AttributeKinds);
        for (uint32_t pass : {1u, 2u, 8u})
        {
            context.m_PassKind = pass;
            mesh->Render(context, qmMatrix());
        }
        const qmBox3f& box = mesh->GetBoundingBox();
        const P3f centre = box.GetCenter();
        P3f hit, normal;
        mesh->IntersectRay(hit, normal, qmRay(P3f(centre.x, centre.y, centre.z + 100.0f), P3f(0, 0, -1)), true, true);
        mesh->IntersectRay(hit, normal, qmRay(P3f(centre.x + 100.0f, centre.y, centre.z), P3f(-1, 0, 0)), false, false);
    }
    // The next input loads afresh.
    bank->RemoveUnused();
    FUZZ_REQUIRE(bank->GetCount() == 0);
    if (shdBank* shaders = shdBank::GetEngineBank())
        shaders->RemoveUnused();
    return 0;
}
