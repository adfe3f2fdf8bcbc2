// Fuzz target of the terrain set file: the input is read as a set file into the shader module's layers, the
// draws of a 16 x 16 patch of a 16 x 16 map (both made once; a patch of the module's full size would search
// sixteen times the samples for each layer) are built with splatting bytes drawn from the input, and every
// layer is drawn once on the engine's null device, in the module's order.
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

// The map's samples a side, and the patch's: each input builds the patch's draws and draws them whole.
constexpr uint32_t s_Cells = 16;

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
        d.m_CellsX = d.m_CellsY = s_Cells;
        s_Terrain->SetMapDimensions(d);
        // The module takes the map's size; a map smaller than its patch size leaves it no patch of its own.
        s_Terrain->GetShaderModule()->RebuildPatches(nullptr);
    }
    return *s_Terrain;
}

// The patch over the whole map, its geometry made once; its draws are made per input and dropped before the
// next input's set replaces the layers they name.
tcTerrainPatch& Patch(tcTerrainController& terrain)
{
    static tcTerrainPatch* s_Patch = nullptr;
    if (s_Patch == nullptr)
    {
        s_Patch = new tcTerrainPatch(terrain.GetShaderModule());
        s_Patch->Init(*terrain.GetHeightField(), 0, 0, s_Cells, s_Cells);
    }
    return *s_Patch;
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
    // The map is painted with the input's first two bytes, in the pattern of its next bytes: each layer that
    // lies on the map is searched over the whole patch, so two layers (and their mixes and transitions) keep the
    // input cheap.
    tcTerrainInfoMap& info = *terrain.GetTerrainModule()->GetInfoMap();
    const uint8_t paints[2] = {size > 0 ? data[0] : uint8_t(0), size > 1 ? data[1] : uint8_t(0)};
    for (uint32_t row = 0; row < s_Cells; ++row)
        for (uint32_t column = 0; column < s_Cells; ++column)
        {
            const uint32_t at = row * s_Cells + column;
            const uint8_t pattern = size > 2 ? data[2 + (at / 8) % (size - 2)] : 0;
            const uint8_t byte = paints[(pattern >> (at % 8)) & 1];
            info.GetSplattingMap().At(column, row) = byte;
            info.GetGroupMap().At(column, row) = byte & 1;
        }
    tcTerrainPatch& patch = Patch(terrain);
    patch.Load(nullptr);
    patch.SetVisible(true);
    shader->Render();
    for (uint32_t slot : shader->GetDrawOrder())
        patch.DrawLayer(slot);
    shader->RenderMapLayer();
    patch.ForgetDraws();
    return 0;
}
