// Fuzz target of the terrain brushes' inputs: by its first byte the rest is a brush settings file, a forest set
// file, a presets file or a brush image; then, but for a presets file, three brushes that the input picks (each
// brush in turn over the inputs) make one stroke each on a 16 x 16 map (made once), through the polygon mask the input
// draws, and the heights stay samples of 0 to 65535.
#include "FuzzHarness.h"
#include "qgImageClass.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "tcBrush.h"
#include "tcBrushHooks.h"
#include "tcBrushModule.h"
#include "tcForestBrush.h"
#include "tcHeightBrush.h"
#include "tcTerrainController.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The map's cells a side and their size: a small map, so that each of the strokes of an input is cheap.
constexpr uint32_t s_Cells = 16;
constexpr float s_CellSize = 800.0f;
constexpr float s_Centre = float(s_Cells) * s_CellSize * 0.5f;
// The strokes of one input.
constexpr int32_t s_Strokes = 3;

// Every name that begins with "t" is a tree prototype of the name's length as its size.
bool FindTree(const char* name, tcBrushTreeKind& out)
{
    if (name == nullptr || (name[0] != 't' && name[0] != 'T'))
        return false;
    out.m_Index = int32_t(std::strlen(name));
    out.m_Size = float(out.m_Index * 100);
    out.m_Floats = (out.m_Index & 1) != 0;
    return true;
}

tcTerrainController& Terrain()
{
    static tcTerrainController* s_Terrain = nullptr;
    if (s_Terrain == nullptr)
    {
        tcGetBrushHooks().m_FindTreePrototype = &FindTree;
        s_Terrain = new tcTerrainController;
        s_Terrain->Ignite("");
        tcMapDimensions d = s_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = s_Cells;
        s_Terrain->SetMapDimensions(d);
    }
    return *s_Terrain;
}

qkString Text(const uint8_t* data, size_t size)
{
    return qkString(std::string(reinterpret_cast<const char*>(data), size).c_str());
}

// A float of the input at the position (wrapping), or the fallback past a short input.
float Take(const uint8_t* data, size_t size, size_t at, float fallback)
{
    if (size < 4)
        return fallback;
    float value;
    uint8_t bytes[4];
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = data[(at + i) % size];
    std::memcpy(&value, bytes, 4);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    FuzzSilenceDefaultHandler();
    if (size == 0 || size > (1u << 18))
        return 0;
    tcTerrainController& terrain = Terrain();
    tcBrushModule& brushes = *terrain.GetBrushModule();
    tcHeightField& field = *terrain.GetHeightField();
    field.Reset(s_Cells, s_Cells, 8000.0f);
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    qkINI settings, forest;
    switch (data[0] % 4)
    {
    case 0:
        settings.Parse(Text(body, length), false);
        break;
    case 1:
        forest.Parse(Text(body, length), false);
        break;
    case 2: {
        const std::string path = FuzzProcessFolder("fuzz_brushsettings") + "/TerrainBrushPresets.ini";
        if (FuzzWriteFile(path, body, length) && brushes.LoadPresetsFile(qkString(path.c_str())))
        {
            int32_t id = 0;
            float s = 0.0f, speed = 0.0f;
            brushes.GetPreset(qkString("Preset"), id, s, speed);
            brushes.SetPreset(qkString("Fuzz"), 3, 12.5f, 2.0f);
            brushes.SavePresets();
            brushes.LoadPresetsFile(qkString(path.c_str()));
        }
        // A file that is not there drops the presets file the module kept, so that the input frees all it
        // took (an input that keeps memory is run again by the fuzzer's leak check).
        brushes.LoadPresetsFile(qkString((path + ".none").c_str()));
        // The presets name brushes and sizes but change no brush: the strokes are left to the other inputs.
        return 0;
    }
    default:
        break;
    }
    brushes.CreateBrushes(settings, forest);
    // Only a forest set gives the forest brushes trees to load.
    if (data[0] % 4 == 1)
        for (int32_t id = 27; id <= 50; ++id)
            static_cast<tcForestBrush*>(brushes.GetBrush(id))->LoadTrees(forest);
    if (data[0] % 4 == 3)
    {
        qkStreamBin stream;
        qgImageClass image;
        if (FuzzAttachInput(stream, body, length, 1u << 18) && image.LoadFromStream(stream, nullptr))
        {
            static_cast<tcHeightBrush*>(brushes.GetBrush(0))->SetImage(image);
            qkINI absolute;
            absolute.Parse(qkString("[BRUSH_HEIGHT_HILL2]\nImageAbsolute=1\nImageAbsoluteSize=7000\n"), false);
            tcHeightBrush* second = static_cast<tcHeightBrush*>(brushes.GetBrush(1));
            second->Load(1, absolute);
            second->SetImage(image);
        }
    }
    // A polygon of the input's first bytes, closed on its first corner.
    brushes.SetPolygonMode((data[0] & 4) != 0);
    brushes.SetPolygonInvert((data[0] & 8) != 0);
    for (size_t i = 0; i < 4 && length > 0; ++i)
    {
        const float x = float(body[(2 * i) % length] % s_Cells) * s_CellSize;
        const float y = float(body[(2 * i + 1) % length] % s_Cells) * s_CellSize;
        brushes.ClickPolygonPoint(P3f(x + float(i) * 1500.0f * float(s_Cells) / 64.0f, y, 0.0f));
    }
    if (brushes.GetPolygonPoints().size() >= 3)
        brushes.ClickPolygonPoint(brushes.GetPolygonPoints()[0]);
    const float levels[] = {0.0f, 9000.0f, Take(body, length, 0, 4000.0f)};
    // The first brush is the input's, the next two follow it in steps that the input picks too.
    const int32_t first = length > 0 ? int32_t(body[0]) % tcBrushModule::BRUSH_COUNT : 0;
    const int32_t step = 1 + (length > 1 ? int32_t(body[1]) % 16 : 0);
    for (int32_t stroke = 0; stroke < s_Strokes; ++stroke)
    {
        const int32_t id = (first + stroke * step) % tcBrushModule::BRUSH_COUNT;
        tcBrush* brush = brushes.SelectBrush(id);
        brushes.SetActive(true);
        brushes.SetSize(Take(body, length, size_t(id) * 3, 8.0f));
        brushes.MoveCursorTo(P3f(Take(body, length, size_t(id) + 5, s_Centre), s_Centre, 0.0f));
        brushes.SetLevelHeight(levels[id % 3]);
        brushes.Process();
        tcForestBrush::SetCredit(float(id % 7));
        brushes.Paint(float(length > 0 ? body[size_t(id) % length] % 200 : 0) + 16.0f);
        brushes.Click(id % 2 == 0, nullptr);
        if (brush != nullptr && brush->GetKind() == tcBrush::KIND_FOREST)
        {
            brushes.NextTreePrototype();
            brushes.PreviousTreePrototype();
        }
        brushes.PrepareRender();
    }
    brushes.StopBrush();
    brushes.SetPolygonMode(false);
    // The ray casts' bound of the heights still holds over every sample the strokes changed.
    const qmArray2<uint16_t>& heights = field.GetHeights();
    for (uint32_t i = 0; i < heights.GetWidth() * heights.GetHeight(); ++i)
        if (heights[i] > field.GetHighestRaw())
            std::abort();
    return 0;
}
