// Fuzz target of the material files: the input is a standard material with its texture slots and texture
// maps of every kind (bitmaps, blends of two and three maps, plain and named maps, cubes, composites, nested).
// A material that is read whole is written again, read back from what was written and written once more:
// both written forms are the same bytes. The lookups into its blends and composites are walked, and the material
// is built by the standard-material builder on the engine's null device: one pass of two or three stages whose
// vertices carry a coordinate pair per map channel. It is also loaded into the game's building shader, whose
// defines, textures and vertex layout follow from its maps and opacity.
#include "FuzzHarness.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTextureCtrl.h"
#include "qgTriMeshdata.h"
#include "shdComposite.h"
#include "shdContext.h"
#include "shdQKBuilding.h"
#include "shdQKLoader.h"
#include "shdStdShader.h"
#include "shdStdmat.h"
#include "shdStdmatLoader.h"
#include "shdTexmapBlend.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Every lookup of the maps of a slot, down through blends and composites (bounded by the reader's nesting).
void WalkSlot(const shdStdmatSlot& slot);

void WalkMap(const shdTexmap& map)
{
    if (map.GetKind() == shdTexmap::Kind_Blend)
    {
        const auto& blend = static_cast<const shdTexmapBlend&>(map);
        FUZZ_REQUIRE(blend.HasPlainMap() == (blend.GetSubMap(shdTexmap::Kind_Plain, 0) != nullptr));
        for (uint32_t kind = 0; kind <= 7; ++kind)
            for (uint32_t n = 0; n < 3; ++n)
                if (const shdTexmap* sub = blend.GetSubMap(kind, n))
                    FUZZ_REQUIRE(sub->GetKind() == kind);
        WalkSlot(blend.m_Slots[0]);
        WalkSlot(blend.m_Slots[1]);
    }
    else if (map.GetKind() == shdTexmap::Kind_Composite)
    {
        const auto& composite = static_cast<const shdComposite&>(map);
        for (uint32_t i = 0; i <= composite.GetNbSubMaps(); ++i)
            if (const shdTexmap* sub = composite.GetSubMap(i))
                FUZZ_REQUIRE(sub->GetKind() == shdTexmap::Kind_Bitmap);
        for (const auto& sub : composite.m_SubMaps)
            if (sub)
                WalkMap(*sub);
    }
}

void WalkSlot(const shdStdmatSlot& slot)
{
    if (slot.m_Map)
        WalkMap(*slot.m_Map);
}

// The engine on its null device, made once; its texture controller is emptied after every input.
qgEngineDx& Engine()
{
    static qgEngineDx* s_Engine = nullptr;
    if (s_Engine == nullptr)
    {
        s_Engine = qgEngineDx::Create();
        s_Engine->UseNullMachine(pfDefaultNullMachine());
        if (!s_Engine->InitDirect3D() || !s_Engine->Begin3D(nullptr))
            std::abort();
    }
    return *s_Engine;
}

// The builder's shader of the material, its textures looked up in a folder that does not exist.
void Build(const shdStdmat& material)
{
    qgEngineDx& engine = Engine();
    shdStdmatLoader loader(&engine.GetDispDev());
    loader.SetTextureFolder(qkString("fuzz-stdmat-no-textures/"));
    shdLoader::Ref result;
    loader.Build(result, material, nullptr);
    const auto* shader = dynamic_cast<const shdStdShader*>(result.get());
    FUZZ_REQUIRE(shader != nullptr && shader->GetNbPasses() == 1);
    FUZZ_REQUIRE(shader->GetTexturePass().get() == shader->GetPass(0));
    const uint32_t stages = shader->GetPass(0)->GetNbStages();
    FUZZ_REQUIRE(stages == (material.m_Slots[3].IsCube() ? 3u : 2u));
    const uint32_t mask = shader->GetPassMask();
    FUZZ_REQUIRE(mask == 1 || mask == 2 || mask == 4);
    FUZZ_REQUIRE(shader->GetNbMapChannels() <= stages);
    engine.GetTextureCtrl().Clear();
}

bool HasDefine(shdFXShader& shader, const char* name)
{
    const shdFXDefines& defines = shader.GetDefines();
    for (uint32_t i = 0; i < defines.GetCount(); ++i)
        if (std::strcmp(defines.GetDefines()[i].first, name) == 0)
            return true;
    return false;
}

// The building shader of the material over a triangle of three heights.
void BuildBuilding(const shdStdmat& material)
{
    qgEngineDx& engine = Engine();
    static shdQKLoader* s_Loader = new shdQKLoader();
    (void)s_Loader;
    qgTriMeshdata data;
    data.m_Name = "QKBuilding";
    data.m_Positions = {P3f(0, 0, 0), P3f(1, 0, 5), P3f(0, 1, 10)};
    data.m_Normals = {P3f(0, 0, 1), P3f(0, 0, 1), P3f(0, 0, 1)};
    for (auto& set : data.m_TexCoords)
        set = {P2f(0, 0), P2f(1, 0), P2f(0, 1)};
    data.m_Colors = {0xFF000000u, 0xFF000000u, 0xFF000000u};
    data.m_Indices = {0, 1, 2};
    shdContext part;
    part.m_Name = "Fuzz_L3";
    part.m_MeshData = &data;
    part.m_EndIndex = 3;
    part.m_LastVertex = 2;
    part.m_Box[5] = 10.0f;
    {
        shdQKBuilding shader;
        FUZZ_REQUIRE(shader.Load(&material, "", qkString("fuzz-stdmat-no-textures/"), &part));
        FUZZ_REQUIRE(shader.GetNbPasses() == 1);
        const bool opacityMap = material.GetBitmapMap(1) != nullptr;
        FUZZ_REQUIRE(HasDefine(shader, "_USE_OPACITY") == (opacityMap || material.m_Value11 < 0.95f));
        FUZZ_REQUIRE(HasDefine(shader, "_OPA_MAP") == opacityMap);
        FUZZ_REQUIRE(HasDefine(shader, "_REFL_CUBEMAP") == material.m_Slots[3].IsCube());
        FUZZ_REQUIRE(shader.GetVariants().size() >= 2 && shader.GetVariants().size() <= 8);
        FUZZ_REQUIRE(data.m_Colors[2] == 0xFF000000u);
        qgRenderContext context;
        shader.Begin(&context);
    }
    engine.GetTextureCtrl().Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x100000))
        return 0;
    input.SetMode(qkSTREAM_MODE_READ);
    shdStdmat material;
    if (!material.Serialize(input))
        return 0;
    for (uint32_t i = 0; i < shdStdmat::SlotCount; ++i)
    {
        if (const shdTexmap* composite = material.GetMapKind5(i))
            FUZZ_REQUIRE(composite->GetKind() == shdTexmap::Kind_Composite);
        WalkSlot(material.m_Slots[i]);
    }
    Build(material);
    BuildBuilding(material);
    shdStdmat again;
    FUZZ_REQUIRE(FuzzRoundTrip(material, again, true));
    FUZZ_REQUIRE(FuzzSameStreamForm(material, again));
    return 0;
}
