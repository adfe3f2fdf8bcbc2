// Fuzz target of the terrain set file: the input is read as a set file into the shader module's layers, the
// patches of a 128 x 128 map are built with splatting bytes drawn from the input, and every layer is drawn once
// on the engine's null device.
#include "FuzzHarness.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "tcTerrainController.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderModule.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

tcTerrainController& Terrain()
{
    static tcTerrainController* s_Terrain = nullptr;
    if (s_Terrain == nullptr)
    {
        qgEngineDx* engine = qgEngineDx::Create();
        engine->UseNullMachine(pfDefaultNullMachine());
        if (!engine->InitDirect3D() || !engine->Begin3D(nullptr))
            std::abort();
        s_Terrain = new tcTerrainController;
        s_Terrain->Ignite("");
        tcMapDimensions d = s_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = 128;
        s_Terrain->SetMapDimensions(d);
    }
    return *s_Terrain;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    if (size > (1u << 16))
        return 0;
    tcTerrainController& terrain = Terrain();
    tcTerrainShaderModule* shader = terrain.GetShaderModule();
    qkINI ini;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ini.Parse(qkString(text.c_str()), false);
    shader->LoadTerrainSetFrom(ini, true);
    // The splatting bytes and groups repeat the input over the map.
    tcTerrainInfoMap& info = *terrain.GetTerrainModule()->GetInfoMap();
    for (uint32_t row = 0; row < 128; ++row)
        for (uint32_t column = 0; column < 128; ++column)
        {
            const uint8_t byte = size > 0 ? data[(row * 128 + column) % size] : 0;
            info.GetSplattingMap().At(column, row) = byte;
            info.GetGroupMap().At(column, row) = byte & 1;
        }
    shader->RebuildPatches(nullptr);
    for (tcTerrainPatch* patch : shader->GetPatches())
        patch->SetVisible(true);
    shader->Render();
    shader->RenderMapLayer();
    return 0;
}
