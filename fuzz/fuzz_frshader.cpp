// Fuzz target of the particle shader's files: one input gives the material (".stdmat"), the frame table (".uv"),
// the gradient (".grad") and the atlas (".dds"), each standing as a mounted entry; the shader is built from them on
// the null device and 1,000 particles are drawn through it. The input is four parts, each of the first three after
// a 32-bit little-endian length, the atlas the rest.
#include "FuzzHarness.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTextureCtrl.h"
#include "qkErrorManager.h"
#include "qkFile.h"
#include "qkStreamBin.h"
#include "shdShader.h"
#include "sysCtrl.h"
#include "sysFRShader.h"
#include "sysFRShaderBank.h"
#include "sysFacingRender.h"
#include "sysParticle.h"
#include "sysRenderSettings.h"
#include "sysVBSlot.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct Part
{
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
};

// The material, the table, the gradient and the atlas of "fuzz/Fire.fx".
Part s_Parts[4];
const char* const s_Names[4] = {"fuzz/Shaders/Fire.stdmat", "fuzz/Shaders/Fire.uv", "fuzz/Shaders/Fire.grad",
                                "fuzz/Shaders/Fire.dds"};

int PartOf(const char* name)
{
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, s_Names[i]) == 0)
            return s_Parts[i].m_Size != 0 ? i : -1;
    return -1;
}

bool Contains(const char* name)
{
    return PartOf(name) >= 0;
}

bool ExtractTo(const char* name, qkStreamBin& stream, bool)
{
    const int part = PartOf(name);
    return part >= 0 && stream.CreateCopy(s_Parts[part].m_Data, s_Parts[part].m_Size);
}

void Split(const uint8_t* data, size_t size)
{
    size_t at = 0;
    for (int i = 0; i < 3; ++i)
    {
        uint32_t length = 0;
        if (at + 4 <= size)
            std::memcpy(&length, data + at, 4);
        at = at + 4 <= size ? at + 4 : size;
        const size_t taken = length < size - at ? length : size - at;
        s_Parts[i] = Part{data + at, uint32_t(taken)};
        at += taken;
    }
    s_Parts[3] = Part{data + at, uint32_t(size - at)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Ready = false;
    if (!s_Ready)
    {
        // The engine draws on its null device with its particle control; the readers' reports are silenced.
        qgEngineDx::SetParticleDrawMaker(&sysCtrl::MakeForEngine);
        qgEngineDx* engine = qgEngineDx::Create();
        engine->UseNullMachine(pfDefaultNullMachine());
        FUZZ_REQUIRE(engine->InitDirect3D() && engine->Begin3D(nullptr));
        FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                                  {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", nullptr});
        for (uint32_t code = 0x80000100; code <= 0x80000145; ++code)
            qkErrorManager::Get()->SetHandler({code, "Engine", nullptr});
        qkFileArchiveHooks hooks;
        hooks.m_Contains = &Contains;
        hooks.m_ExtractTo = &ExtractTo;
        qkSetFileArchiveHooks(&hooks);
        s_Ready = true;
    }
    if (size > 0x40000)
        return 0;
    Split(data, size);
    const bool fireBlend = size != 0 && (data[size - 1] & 1) != 0;

    // The shader alone: whole whatever its files held.
    {
        sysFRShader shader(qkString("fuzz/Fire.fx"), fireBlend);
        FUZZ_REQUIRE(!shader.GetUVTable().empty() && shader.GetUVTable().size() <= sysFRShader::MAX_FRAMES);
        FUZZ_REQUIRE(shader.GetShader().GetNbPasses() == (fireBlend ? 2u : 1u));
        FUZZ_REQUIRE(shader.GetMainPass() != nullptr);
        FUZZ_REQUIRE(shader.GetGradient().GetCount() != 0);
    }

    // 1,000 particles drawn through a renderer of it (the control and the bank built again for each input).
    sysCtrl& control = *sysCtrl::Get();
    control.Reset();
    sysFRShaderBank::GetEngineBank()->RemoveUnused();
    qgEngineDx::Get()->GetTextureCtrl().RemoveUnused();
    qgEngineDx::Get()->BeginScene();
    {
        sysFacingRender renderer(qkString("fuzz/Fire.fx"), fireBlend);
        qkVector<sysParticle> particles(1000);
        for (uint32_t i = 0; i < 1000; ++i)
        {
            sysParticle& p = particles[i];
            const uint8_t b = size != 0 ? data[i % size] : 0;
            p.m_Position = P3f(float(i % 10), float(b), float(i / 10));
            p.m_Life = float(int(b) - 20) / 200.0f;
            p.m_Size = float(b % 7);
            p.m_Angle = float(b) * 0.1f;
            p.m_Flip = b & 1;
        }
        sysRenderSettings settings;
        settings.m_CameraMatrix.SetIdentity();
        settings.m_Rotate = 1;
        settings.m_Flip = 1;
        settings.m_Sort = size > 1 && (data[size - 2] & 1) != 0;
        settings.m_Lighting = size > 1 && (data[size - 2] & 2) != 0;
        settings.m_LightCount = 1;
        settings.m_Lights[0].m_Attenuate = 1;
        settings.m_Lights[0].m_AttenuationEnd = 10.0f;
        qgRenderContext context;
        context.m_PassKind = 4;
        FUZZ_REQUIRE(renderer.Queue(context, particles, settings));
        control.Render(context);
        FUZZ_REQUIRE(renderer.GetQuadCount() <= 1000);
        uint32_t triangles = 0;
        for (const sysDrawRecord& record : renderer.GetDrawRecords())
        {
            const sysVBSlot* slot = control.GetVBSlot(record.m_Slot);
            FUZZ_REQUIRE(slot != nullptr && record.m_FirstVertex + 3 * record.m_TriangleCount <= slot->GetCapacity());
            triangles += record.m_TriangleCount;
        }
        FUZZ_REQUIRE(triangles == 2 * renderer.GetQuadCount());
    }
    qgEngineDx::Get()->EndScene();
    return 0;
}
