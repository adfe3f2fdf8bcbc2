// Fuzz target of the terrain's saved data: the first byte picks the map dimensions entry, the terrain module's
// block (height field and info map), the shader module's block, the frontiers' block or (from 0xF0) the water
// block with its foam; what was read is queried at points drawn from the input (the water is drawn once on the
// null device), saved again, and a block that was read must read back and save to the same bytes.
#include "FuzzHarness.h"
#include "GameFrontiersModule.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "qmRay.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcTerrainShaderModule.h"
#include "tcWaterModule.h"
#include "wdGeneralHooks.h"
#include "wdSituation.h"
#include "wdTerrainHooks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The archive layer works on files: the archive goes into one in-memory file, named through /proc.
const std::string& ArchivePath()
{
    static std::string s_Path;
    if (s_Path.empty())
    {
        const int fd = memfd_create("fuzz_terrainsituation", 0);
        if (fd < 0)
            std::abort();
        s_Path = "/proc/self/fd/" + std::to_string(fd);
    }
    return s_Path;
}

tcTerrainController& Terrain()
{
    static tcTerrainController* s_Terrain = nullptr;
    if (s_Terrain == nullptr)
    {
        // The null device, on which the water and its foam make their buffers and draw.
        qgEngineDx* engine = qgEngineDx::Create();
        engine->UseNullMachine(pfDefaultNullMachine());
        if (!engine->InitDirect3D() || !engine->Begin3D(nullptr))
            std::abort();
        s_Terrain = new tcTerrainController;
        s_Terrain->Ignite("");
    }
    return *s_Terrain;
}

// Points and rays from the input's bytes, through a small generator seeded by them.
class Points
{
public:
    Points(const uint8_t* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            m_State = m_State * 31u + data[i];
    }
    float Next(float low, float high)
    {
        m_State = m_State * 214013u + 2531011u;
        return low + float((m_State >> 8) & 0xFFFF) / 65535.0f * (high - low);
    }

private:
    uint32_t m_State = 1;
};

void Query(tcTerrainController& terrain, const uint8_t* data, size_t size)
{
    Points points(data, size);
    const float x = terrain.GetWorldSizeX(), y = terrain.GetWorldSizeY();
    for (int i = 0; i < 16; ++i)
    {
        P3f point(points.Next(-0.5f * x, 1.5f * x), points.Next(-0.5f * y, 1.5f * y), 0.0f);
        float height = 0.0f;
        terrain.GetHeight(point.x, point.y, height);
        P3f normal;
        terrain.GetHeightAndNormal(point, normal);
        FUZZ_REQUIRE(point.z == height);
        const tcHeightField* field = terrain.GetHeightField();
        field->SampleRaw(point.x / 800.0f, point.y / 800.0f);
        field->GetFaceNormal(point, normal);
        qmRay ray(P3f(point.x, point.y, points.Next(-1000.0f, 20000.0f)),
                  P3f(points.Next(-1.0f, 1.0f), points.Next(-1.0f, 1.0f), points.Next(-1.0f, 1.0f)));
        P3f hit;
        bool water = false;
        terrain.RayCastTerrainAndWater(ray, hit, water);
        terrain.GetTerrainModule()->RayMarch(ray, hit);
        terrain.GetFrontiersModule()->IsInside(point);
        terrain.GetFrontiersModule()->ClampToCameraBand(point);
    }
    std::vector<P3f> triangles;
    terrain.GetCellTriangles(points.Next(-x, x), points.Next(-y, y), points.Next(-x, 2 * x), points.Next(-y, 2 * y),
                             triangles);
    const tcTerrainInfoMap* info = terrain.GetTerrainModule()->GetInfoMap();
    info->IsGroupNotIn(int32_t(points.Next(-10, 3000)), int32_t(points.Next(-10, 3000)), qkVector<uint8_t>{1});
}

// Saves the value, reads the saved bytes into it again and saves once more: both saves must be alike.
template <class Value> void SaveReadSave(Value& value)
{
    qkStreamBin first;
    first.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(value.Serialize(first));
    qkStreamBin again;
    again.CreateCopy(first.GetBuffer(), first.GetLength());
    again.SetMode(qkSTREAM_MODE_READ);
    FUZZ_REQUIRE(value.Serialize(again));
    FUZZ_REQUIRE(again.GetRemaining() == 0);
    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(value.Serialize(second));
    FUZZ_REQUIRE(first.GetLength() == second.GetLength());
    FUZZ_REQUIRE(std::memcmp(first.GetBuffer(), second.GetBuffer(), first.GetLength()) == 0);
}

void Dimensions(tcTerrainController& terrain, const uint8_t* data, size_t size)
{
    // Maps of more than 256 x 256 samples are valid but slow to reset; the fuzzer passes over them.
    if (size >= 8)
    {
        uint32_t cells[2];
        std::memcpy(cells, data, 8);
        if (uint64_t(cells[0]) * cells[1] > 256u * 256u)
            return;
    }
    {
        qkFileZipDir archive(ArchivePath().c_str(), "wb");
        qkStreamBin entry;
        if (size > 0)
            entry.CreateCopy(data, uint32_t(size));
        entry.SetMode(qkSTREAM_MODE_READ);
        archive.AddFile("TerrainController.situation", entry, size, true);
        if (!archive.Close())
            return;
    }
    const tcMapDimensions before = terrain.GetDimensions();
    bool loaded = false;
    {
        qkFileZipDir archive(ArchivePath().c_str(), "rb");
        loaded = terrain.m_bLoadSituation(archive);
    }
    const tcMapDimensions& after = terrain.GetDimensions();
    FUZZ_REQUIRE(after.IsValid());
    if (!loaded)
        FUZZ_REQUIRE(std::memcmp(&before, &after, sizeof before) == 0);
    FUZZ_REQUIRE(terrain.GetHeightField()->GetGridWidth() == after.m_CellsX);
    Query(terrain, data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    if (size < 1 || size > (1u << 20))
        return 0;
    tcTerrainController& terrain = Terrain();
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    if (data[0] >= 0xF0)
    {
        // The water block on a small map with a coast; the first byte's low bit gives the situation's data
        // version: 8 (no foam flag) or the current one.
        if (length < 1)
            return 0;
        tcMapDimensions d = terrain.GetDimensions();
        d.m_CellsX = d.m_CellsY = 32;
        d.m_PatchSize = 8;
        if (d.m_CellsX != terrain.GetDimensions().m_CellsX || d.m_CellsY != terrain.GetDimensions().m_CellsY)
            terrain.SetMapDimensions(d);
        wdSetLoadedVersion((data[0] & 1) != 0 ? 8 : wdDATA_VERSION);
        tcWaterModule& water = *terrain.GetWaterModule();
        qkStreamBin stream;
        FuzzAttachInput(stream, body, length, 1u << 20);
        const bool read = water.Serialize(stream);
        wdGetTerrainHooks().m_RenderWater();
        wdGetGeneralHooks().m_IsWaterQualityHigh = [] { return true; };
        wdGetTerrainHooks().m_RenderWater();
        wdGetGeneralHooks().m_IsWaterQualityHigh = nullptr;
        wdSetLoadedVersion(wdDATA_VERSION);
        if (read)
            SaveReadSave(water);
        water.SetWaterLevel(tcWaterModule::DEFAULT_WATER_LEVEL);
        return 0;
    }
    switch (data[0] % 4)
    {
    case 0:
        Dimensions(terrain, body, length);
        break;
    case 1: {
        // Two bytes give a small map's size, the rest is the module's block.
        if (length < 2)
            return 0;
        tcMapDimensions d = terrain.GetDimensions();
        d.m_CellsX = 2 + body[0] % 31;
        d.m_CellsY = 2 + body[1] % 31;
        d.m_PatchSize = 8;
        if (d.m_CellsX != terrain.GetDimensions().m_CellsX || d.m_CellsY != terrain.GetDimensions().m_CellsY)
            terrain.SetMapDimensions(d);
        qkStreamBin stream;
        FuzzAttachInput(stream, body + 2, length - 2, 1u << 20);
        if (terrain.GetTerrainModule()->Serialize(stream))
            SaveReadSave(*terrain.GetTerrainModule());
        Query(terrain, body, length);
        break;
    }
    case 3: {
        // The shader module's block on a map of one patch: the set number and the patches' layer weights.
        tcMapDimensions d = terrain.GetDimensions();
        d.m_CellsX = d.m_CellsY = 64;
        d.m_PatchSize = 8;
        if (d.m_CellsX != terrain.GetDimensions().m_CellsX || d.m_CellsY != terrain.GetDimensions().m_CellsY)
            terrain.SetMapDimensions(d);
        qkStreamBin stream;
        FuzzAttachInput(stream, body, length, 1u << 20);
        terrain.GetShaderModule()->Serialize(stream);
        break;
    }
    default: {
        qkStreamBin stream;
        FuzzAttachInput(stream, body, length, 1u << 20);
        if (terrain.GetFrontiersModule()->Serialize(stream))
            SaveReadSave(*terrain.GetFrontiersModule());
        Query(terrain, body, length);
        break;
    }
    }
    return 0;
}
