// Tests of the brush module: the brush names and kinds, sizes, the cursor under a still mouse, strokes sent
// through the world edit, the forest set files, and presets written at shutdown and read at the next start.
#include "fwkGlobalSettings.h"
#include "genCameraModule.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qmMatrix.h"
#include "tcBrush.h"
#include "tcBrushTestWorld.h"
#include "tcForestBrush.h"
#include "tcHeightBrush.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using tcBrushModuleTest = tcBrushTestWorld;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the text holds the line whole, whatever its line ends.
bool HasLine(const std::string& text, const std::string& line)
{
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
        if (l == line || l == line + "\r")
            return true;
    return false;
}

} // namespace

TEST_F(tcBrushModuleTest, BrushIdsNameTheirSectionsAndKinds)
{
    const struct
    {
        int32_t id;
        const char* name;
        int32_t kind;
    } cases[] = {
        {0, "BRUSH_HEIGHT_HILL1", 0},
        {6, "BRUSH_HEIGHT_HILL7", 0},
        {7, "BRUSH_HEIGHT_VALLEY1", 0},
        {16, "BRUSH_HEIGHT_LEVEL6", 0},
        {18, "BRUSH_HEIGHT_MOUNTAINS", 0},
        {20, "BRUSH_HEIGHT_MEADOWS", 0},
        {21, "BRUSH_SOIL_TYPE_DRY", 1},
        {26, "BRUSH_SOIL_TYPE_SWAMP", 1},
        {27, "BRUSH_FOREST1", 2},
        {36, "BRUSH_FOREST10", 2},
        {37, "BRUSH_VEGETATION1", 2},
        {41, "BRUSH_ROCK1", 2},
        {50, "BRUSH_ROCK10", 2},
        {51, "BRUSH_TOOL1", 3},
        {54, "BRUSH_TOOL4", 3},
        {55, "BRUSH_TEXTURE", 4},
        {56, "BRUSH_CLEARFOREST", 5},
        {57, "BRUSH_PASSAGE_NO", 6},
        {58, "BRUSH_PASSAGE_YES", 6},
        {-1, "", -1},
        {59, "", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        qkString name;
        tcBrushModule::GetBrushName(c.id, name);
        EXPECT_STREQ(name.c_str(), c.name);
        EXPECT_EQ(tcBrushModule::GetBrushKind(c.id), c.kind);
        tcBrush* brush = Brushes().GetBrush(c.id);
        EXPECT_EQ(brush != nullptr ? brush->GetKind() : -1, c.kind);
    }
    EXPECT_EQ(Brushes().SelectBrush(59), nullptr);
}

TEST_F(tcBrushModuleTest, SizesAreClampedToOneTo4096)
{
    ASSERT_NE(Brushes().SelectBrush(3), nullptr);
    const struct
    {
        float in, out;
    } cases[] = {{0.0f, 1.0f}, {10000.0f, 4096.0f}, {12.5f, 12.5f}, {-3.0f, 1.0f}};
    for (const auto& c : cases)
    {
        Brushes().SetSize(c.in);
        EXPECT_FLOAT_EQ(Brushes().GetSize(), c.out);
    }
}

TEST_F(tcBrushModuleTest, AStillMouseKeepsAHeightBrushsCursorWhileTheGroundRises)
{
    // A camera looking straight down: a pixel (x, y) of the 640 x 480 view is the ground point
    // (80 x, 51200 - 106.67 y).
    qgEngineDx::Create();
    genCameraModule camera(nullptr);
    // The elements column by column: x / 25600 - 1, y / 25600 - 1, 1 - z / 100000.
    const qmMatrix projection(1.0f / 25600.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f / 25600.0f, 0.0f, -1.0f, 0.0f, 0.0f,
                              -1.0f / 100000.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    camera.SetView(qmMatrix(true), projection);
    static int32_t s_X = 320, s_Y = 240;
    tcGetBrushHooks().m_GetMousePosition = [](int32_t& x, int32_t& y) {
        x = s_X;
        y = s_Y;
        return true;
    };
    Brushes().SelectBrush(0);
    Brushes().OnMouseMove(false);
    ASSERT_TRUE(Brushes().IsCursorOnTerrain());
    const P2f first = Brushes().GetCursor();
    EXPECT_NEAR(first.x, 25600.0f, 100.0f);
    // The ground under the cursor rises; the mouse does not move: the cursor stays.
    Field().Reset(64, 64, 60000.0f);
    Brushes().OnMouseMove(false);
    EXPECT_EQ(Brushes().GetCursor().x, first.x);
    EXPECT_EQ(Brushes().GetCursor().y, first.y);
    // A soil brush picks again under a still mouse; a move takes the new point.
    Brushes().SelectBrush(21);
    s_X = 400;
    Brushes().OnMouseMove(false);
    EXPECT_NEAR(Brushes().GetCursor().x, 32000.0f, 100.0f);
    qgEngineDx::Destroy();
}

TEST_F(tcBrushModuleTest, APaintingFrameSendsOneStrokeThatTheGroundApplies)
{
    static int s_Sent = 0;
    static tcBrushStroke s_Last;
    tcGetBrushHooks().m_ApplyStroke = [](const tcBrushStroke& stroke) {
        ++s_Sent;
        s_Last = stroke;
        tcBrushStroke copy = stroke;
        return tcBrushModule::ApplyStrokeToGround(copy);
    };
    tcGetBrushHooks().m_GetCurrentPlayer = [] { return 3; };
    Brushes().SelectBrush(0);
    Brushes().SetActive(true);
    Brushes().SetSize(20.0f);
    Brushes().MoveCursorTo(P3f(25600.0f, 25600.0f, 0.0f));
    Brushes().Process();
    ASSERT_TRUE(Brushes().Paint(100.0f));
    EXPECT_EQ(s_Sent, 1);
    EXPECT_EQ(s_Last.m_Player, 3);
    EXPECT_EQ(s_Last.m_BrushId, 0);
    EXPECT_TRUE(s_Last.m_RemoveBuildings);
    // k = 100 ms x 0.001 x the default strength multiplier 6.
    EXPECT_FLOAT_EQ(s_Last.m_Amount, 0.6f);
    EXPECT_EQ(Raw(32, 32), 30000 + 3000);
    EXPECT_TRUE(Brushes().IsPainting());
    // Process ends the painting; the next frame pulses the footprint by the phase.
    Brushes().Process();
    EXPECT_FALSE(Brushes().IsPainting());
    // Stopping forgets the brush; a paint without one sends nothing.
    Brushes().StopBrush();
    EXPECT_FALSE(Brushes().Paint(100.0f));
    EXPECT_EQ(s_Sent, 1);
}

TEST_F(tcBrushModuleTest, AMissingForestSetIsReportedAndItsBrushesHaveNoTrees)
{
    qkINI global;
    global.Parse(qkString("[BRUSH_FOREST_SETS]\nDefaultSet=1\nSet1=NoSuchForest.ini\n[BRUSH_HEIGHT_HILL1]\nName=Up\n"),
                 false);
    fwkSetGlobalSettings(&global);
    tcGetBrushHooks().m_FindTreePrototype = [](const char*, tcBrushTreeKind& out) {
        out.m_Index = 1;
        return true;
    };
    Brushes().Shutdown();
    Brushes().Ignite("");
    fwkSetGlobalSettings(nullptr);
    EXPECT_EQ(Reported("Can't open file <NoSuchForest.ini>"), 1);
    EXPECT_EQ(Brushes().GetForestSet(), 1);
    EXPECT_STREQ(Brushes().GetForestSetFile().c_str(), "NoSuchForest.ini");
    EXPECT_STREQ(Brushes().GetBrush(0)->GetName().c_str(), "Up");
    // The step after the prototypes are loaded tells the prototype controller the set read at start.
    static int32_t s_Told;
    s_Told = -5;
    tcGetBrushHooks().m_SetForestSet = [](int32_t set) { s_Told = set; };
    Brushes().ReloadForestSets();
    EXPECT_EQ(s_Told, 1);
    for (int32_t id = 27; id <= 50; ++id)
        EXPECT_TRUE(static_cast<tcForestBrush*>(Brushes().GetBrush(id))->GetPrototypes().empty());
    // The height brushes are found by name in their group only.
    EXPECT_EQ(Brushes().FindBrushByName(qkString("Up"), 0), Brushes().GetBrush(0));
    EXPECT_EQ(Brushes().FindBrushByName(qkString("Up"), 1), nullptr);
    EXPECT_EQ(Brushes().FindBrushByName(qkString("Up"), 2), nullptr);
}

TEST_F(tcBrushModuleTest, PresetsAreWrittenAtShutdownAndSurviveARestart)
{
    vhTempFolder data;
    ASSERT_TRUE(data.Make("brushpresets"));
    tcBrushModule::SetDataFolder(data.Path().string().c_str());
    Brushes().Shutdown();
    Brushes().Ignite("");
    const std::filesystem::path file = data.Path() / "terrain" / "TerrainBrushPresets.ini";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ReadFile(file), ";---Empty\r\n");
    EXPECT_TRUE(Brushes().GetPresets().empty());
    Brushes().SetPreset(qkString("Gentle HILL"), 0, 12.5f, 2.0f);
    Brushes().SetPreset(qkString("Wide"), 13, 40.0f, 0.5f);
    Brushes().SetPreset(qkString("wide"), 14, 41.0f, 0.25f);
    Brushes().Shutdown();
    const std::string text = ReadFile(file);
    // The values as "%g" writes them (the editable file writes its keys upper-cased).
    EXPECT_TRUE(HasLine(text, "SIZE = 12.5")) << text;
    EXPECT_TRUE(HasLine(text, "SPEED = 2")) << text;
    EXPECT_TRUE(HasLine(text, "BRUSHID = 0")) << text;
    // The next start reads them back as written, under their lower-cased names.
    Brushes().Ignite("");
    tcBrushModule::SetDataFolder(nullptr);
    ASSERT_EQ(Brushes().GetPresets().size(), 2u);
    int32_t id = -1;
    float size = 0.0f, speed = 0.0f;
    ASSERT_TRUE(Brushes().GetPreset(qkString("gentle hill"), id, size, speed));
    EXPECT_EQ(id, 0);
    EXPECT_FLOAT_EQ(size, 12.5f);
    EXPECT_FLOAT_EQ(speed, 2.0f);
    ASSERT_TRUE(Brushes().GetPreset(qkString("WIDE"), id, size, speed));
    EXPECT_EQ(id, 14);
    EXPECT_FALSE(Brushes().GetPreset(qkString("none"), id, size, speed));
}

TEST_F(tcBrushModuleTest, PresetsStopAtTheFirstMissingSectionAndAtAHundred)
{
    vhTempFolder data;
    ASSERT_TRUE(data.Make("brushpresets"));
    const std::filesystem::path file = data.Path() / "presets.ini";
    {
        std::ofstream out(file, std::ios::binary);
        out << "[BRUSH_PRESET0]\nName=First\nBrushID=3\n[BRUSH_PRESET1]\n[BRUSH_PRESET3]\nName=Lost\n";
    }
    ASSERT_TRUE(Brushes().LoadPresetsFile(qkString(file.string().c_str())));
    ASSERT_EQ(Brushes().GetPresets().size(), 2u);
    EXPECT_STREQ(Brushes().GetPresets()[1].m_Name.c_str(), "undefined_name");
    EXPECT_FLOAT_EQ(Brushes().GetPresets()[1].m_Size, 0.0f);
    for (int32_t i = 0; i < 120; ++i)
        Brushes().SetPreset(qkString(std::to_string(i).c_str()), i, 1.0f, 1.0f);
    EXPECT_EQ(Brushes().GetPresets().size(), 100u);
    EXPECT_FALSE(Brushes().LoadPresetsFile(qkString((data.Path() / "missing.ini").string().c_str())));
    EXPECT_TRUE(Brushes().GetPresets().empty());
}
