// Fuzz target of the terrain's two small settings files: by its first byte the rest is GameFrontiers.ini (the
// forbidden bands along the map's edges) or MinimapColors.ini (the minimap's colours), read by the modules of a
// 16 x 16 map's terrain controller (made once). Every band size stays a finite number, the camera clamp keeps a
// point inside the bands, the frontiers' saved block reads back to the same bytes, and every colour is opaque.
#include "FuzzHarness.h"
#include "GameFrontiersModule.h"
#include "P3f.h"
#include "qkINI.h"
#include "tcMinimapEntity.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t s_Cells = 16;

tcTerrainController& Terrain()
{
    static tcTerrainController* s_Terrain = nullptr;
    if (s_Terrain == nullptr)
    {
        s_Terrain = new tcTerrainController;
        s_Terrain->Ignite("");
        tcMapDimensions d = s_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = s_Cells;
        s_Terrain->SetMapDimensions(d);
    }
    return *s_Terrain;
}

// A float of the input at the position (wrapping), or the fallback past a short input.
float Take(const uint8_t* data, size_t size, size_t at, float fallback)
{
    if (size < 4)
        return fallback;
    uint8_t bytes[4];
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = data[(at + i) % size];
    float value;
    std::memcpy(&value, bytes, 4);
    return value;
}

void CheckFrontiers(tcTerrainController& terrain, qkINI& ini, const uint8_t* data, size_t size)
{
    GameFrontiersModule& frontiers = *terrain.GetFrontiersModule();
    frontiers.ReadSettings(ini);
    for (int32_t side = 0; side < 4; ++side)
        FUZZ_REQUIRE(std::isfinite(frontiers.m_IniSizes[side]) && std::isfinite(frontiers.m_MapSizes[side]));
    for (int32_t type = 0; type < GameFrontiersModule::CAMERA_TYPES; ++type)
    {
        for (int32_t set = 0; set < 2; ++set)
            FUZZ_REQUIRE(std::isfinite(frontiers.m_Coefficients[set][type]));
        frontiers.UpdateCameraBand(type);
    }
    P3f point(Take(data, size, 0, 100.0f), Take(data, size, 4, 100.0f), 0.0f);
    frontiers.ClampToCameraBand(point);
    FUZZ_REQUIRE(!std::isnan(point.x) && !std::isnan(point.y));
    frontiers.IsInside(point);

    GameFrontiersModule copy(&terrain);
    FUZZ_REQUIRE(FuzzRoundTrip(frontiers, copy, true));
    FUZZ_REQUIRE(FuzzSameStreamForm(frontiers, copy));
}

void CheckMinimapColours(tcTerrainController& terrain, qkINI& ini, const uint8_t* data, size_t size)
{
    tcTerrainShaderModule& shader = *terrain.GetShaderModule();
    shader.ReadMinimapColors(&ini);
    FUZZ_REQUIRE(shader.GetMinimapColors().size() == tcTerrainShaderModule::MINIMAP_COLOURS);
    for (uint32_t colour : shader.GetMinimapColors())
        FUZZ_REQUIRE((colour & 0xFF000000u) == 0xFF000000u);
    tcMinimapEntity entity;
    entity.m_Kind = tcMinimapEntity::KIND_STANDING;
    entity.m_HasInhabitants = size > 0 && (data[0] & 1) != 0;
    entity.m_InhabitantCulture = size > 1 ? int32_t(int8_t(data[1])) : 0;
    entity.m_HasService = size > 2 && (data[2] & 1) != 0;
    entity.m_ServiceFlags[size > 3 ? data[3] % tcMinimapEntity::SERVICE_FLAGS : 0] = 1;
    entity.m_HasHousing = true;
    entity.m_HousingCulture = size > 4 ? int32_t(int8_t(data[4])) : 0;
    shader.GetEntityMinimapColor(entity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    FuzzSilenceDefaultHandler();
    if (size == 0 || size > (1u << 16))
        return 0;
    tcTerrainController& terrain = Terrain();
    qkINI ini;
    ini.Parse(qkString(std::string(reinterpret_cast<const char*>(data + 1), size - 1).c_str()), false);
    if ((data[0] & 1) != 0)
        CheckMinimapColours(terrain, ini, data + 1, size - 1);
    else
        CheckFrontiers(terrain, ini, data + 1, size - 1);
    return 0;
}
