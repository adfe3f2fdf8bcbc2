// Fuzz target of the billboard settings files (".bb"): a node loads its settings from the input, standing as a
// mounted entry, then places, fills and draws its quad in both billboard passes on the null device; the record
// read writes bytes that read back to the same record.
#include "FuzzHarness.h"
#include "qgBillboardCtrl.h"
#include "qgBillboardSettings.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkErrorManager.h"
#include "qkFile.h"
#include "qkStreamBin.h"
#include "qmMatrix.h"
#include "sgBillboard.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const uint8_t* s_Data = nullptr;
size_t s_Size = 0;

// The input stands as the one entry of the mounted archives, so that no file is written per run.
bool Contains(const char* name)
{
    return std::strcmp(name, "fuzz.bb") == 0;
}

bool ExtractTo(const char* name, qkStreamBin& stream, bool)
{
    if (!Contains(name))
        return false;
    return s_Size == 0 || stream.CreateCopy(s_Data, static_cast<uint32_t>(s_Size));
}

bool SameFloat(float a, float b)
{
    return std::memcmp(&a, &b, 4) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Ready = false;
    if (!s_Ready)
    {
        // The engine draws on its null device; its reports and the readers' are silenced.
        qgEngineDx::Create();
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
    if (size > 0x10000)
        return 0;
    s_Data = data;
    s_Size = size;

    // The record as read writes and reads back to itself.
    qgBillboardSettings settings;
    settings.Clear();
    settings.Read("fuzz.bb");
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(settings.Serialize(stream));
    stream.SetMode(qkSTREAM_MODE_READ);
    stream.Seek(0, 0);
    qgBillboardSettings again;
    FUZZ_REQUIRE(again.Serialize(stream));
    FUZZ_REQUIRE(again.m_BlendKind == settings.m_BlendKind && SameFloat(again.m_Size, settings.m_Size) &&
                 SameFloat(again.m_CameraOffset, settings.m_CameraOffset) &&
                 SameFloat(again.m_FadeStart, settings.m_FadeStart) && SameFloat(again.m_FadeEnd, settings.m_FadeEnd) &&
                 SameFloat(again.m_SpinFactor, settings.m_SpinFactor) &&
                 std::strcmp(again.m_TextureName.c_str(), settings.m_TextureName.c_str()) == 0 &&
                 std::strcmp(again.m_AlphaTextureName.c_str(), settings.m_AlphaTextureName.c_str()) == 0);

    // The node loaded from it, placed before a camera, filled and drawn in both passes.
    sgBillboard node;
    node.LoadSettings("fuzz.ase");
    FUZZ_REQUIRE(node.m_ShaderKind < qgBillboardCtrl::SHADER_SLOTS);
    qmMatrix view;
    view.LookAtRH(P3f(0.0f, -3000.0f, 500.0f), P3f(0.0f, 0.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f));
    qgEngineDx::Get()->SetViewMatrix(view);
    qgBillboardCtrl* control = qgBillboardCtrl::GetInstance();
    for (uint32_t pass : {2u, 4u})
    {
        qgRenderContext context;
        context.m_PassKind = pass;
        control->ClearFrameLists(context);
        node.Draw(context);
        control->Fill(context);
        control->Draw(context);
        for (uint32_t i = 0; i < control->GetBatchCount(); ++i)
        {
            const qgBillboardCtrl::Batch& batch = control->GetBatch(i);
            FUZZ_REQUIRE(!batch.m_Locked);
            FUZZ_REQUIRE(batch.m_FrameList.empty() || !batch.m_Buffer ||
                         qgBillboardCtrl::GetCapacity(batch) >= batch.m_FrameList.size());
        }
        control->ClearFrameLists(context);
    }
    return 0;
}
