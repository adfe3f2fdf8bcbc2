// Tests of the graphics options on the null device: the memory and device limits, the rating tables, the
// settings file, the texture quality stack and cache folders, the shadow refresh, the resolutions, the safe
// screenshot folder and the large buildings' keys.
#include "genModuleOptionGraph.h"
#include "envLensFlareCtrl.h"
#include "envWeatherHooks.h"
#include "genCameraModule.h"
#include "genQualitySettings.h"
#include "pfRenderSystem.h"
#include "qgCameraMdl.h"
#include "qgEngineDx.h"
#include "qgScreenshooter.h"
#include "qgShadowMapCtrl.h"
#include "qgTextureCtrl.h"
#include "qkBenchmark.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qpPropertyManager.h"
#include "secGeneralHooks.h"
#include "vhKeptSetting.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"
#include "wdGeneralHooks.h"
#include "wdProgramHooks.h"
#include "wdWorldInstanceBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Messages of the caught reports, oldest first. The list is shared by the whole file, so SetUp
// empties it, and a test that counts reports clears it just before the call it checks.
std::vector<std::string> s_Reports;

// Serves both as the default handler and as the handler of the three codes in s_Codes. It keeps
// the message only, so the tests search for text and not for a code.
bool Catch(const qkErrorInfo& info)
{
    s_Reports.emplace_back(info.m_Message);
    return true;
}

// Each test gets a fresh property manager, a temporary program folder and the catching handlers.
// The engine is left to the test, because the machine has to be chosen before the device starts.
// Tests of single rules make a local module and set its memory themselves; tests of the whole
// start, with its files and hooks, go through Ignite and m_Options.
class genModuleOptionGraphTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Reports.clear();
        // The variable belongs to the whole process. m_Setting is a member, so it is constructed
        // before this line changes the value.
        setenv("VH_BENCHMARK", "skip", 1);
        m_Manager = qpPropertyManager::Start(true);
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->RegisterValueTypes();
        ASSERT_TRUE(m_Folder.Make("genModuleOptionGraphTest"));
        std::filesystem::create_directories(m_Folder.Path() / "Data" / "Config");
        // The text is kept in a member so that the pointer handed to SetProgramFolder stays valid
        // until TearDown puts null in its place.
        m_FolderText = m_Folder.Path().string();
        genModuleOptionGraph::SetProgramFolder(m_FolderText.c_str());
        m_Kept = qkErrorManager::Get()->SetDefaultHandler(Catch);
        // The codes the module reports under: the refused quality (-4), the file not written, the traces.
        for (size_t i = 0; i < 3; ++i)
            m_KeptCodes[i] = qkErrorManager::Get()->SetHandler({s_Codes[i].m_Code, s_Codes[i].m_Name, Catch});
    }
    // The options go first, while the engine, the handlers and the property manager they may use
    // are still there; the manager stops last. A test that starts no engine leaves m_Engine null,
    // and then there is nothing to destroy.
    void TearDown() override
    {
        m_Options.reset();
        if (m_Engine != nullptr)
            qgEngineDx::Destroy();
        // The entries go back under the same codes and names, paired by index with what SetHandler
        // returned in SetUp.
        for (size_t i = 0; i < 3; ++i)
            qkErrorManager::Get()->SetHandler({s_Codes[i].m_Code, s_Codes[i].m_Name, m_KeptCodes[i]});
        qkErrorManager::Get()->SetDefaultHandler(m_Kept);
        genModuleOptionGraph::SetProgramFolder(nullptr);
        qpPropertyManager::Stop();
    }
    // The null engine over a machine whose first adapter the test may change.
    void StartEngine(const pfNullMachine& machine)
    {
        // The machine is handed over between Create and InitDirect3D, so the device comes up with
        // the formats, capabilities and modes the test chose.
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    // The default null machine has no A16B16G16R16F texture format, and water is refused without
    // it. Tests that expect water, or that want to rule the format out as the cause of a refusal,
    // start from this machine.
    static pfNullMachine WaterMachine()
    {
        pfNullMachine machine = pfDefaultNullMachine();
        machine.m_Adapters[0].m_TextureFormats.push_back(pfD3DFMT_A16B16G16R16F);
        return machine;
    }
    void Ignite()
    {
        m_Options = std::make_unique<genModuleOptionGraph>(nullptr);
        // Without the system information the memory stays as the test sets it: enough for every level.
        m_Options->SetMemory(2048, 256);
        m_Options->Ignite("");
    }
    std::filesystem::path Config(const char* name) const { return m_Folder.Path() / "Data" / "Config" / name; }
    // A file that can't be opened gives an empty string, so a missing file shows up as a failed
    // search in the test and not as an exception.
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    vhKeptSetting m_Setting{"VH_BENCHMARK"};
    qpPropertyManager* m_Manager = nullptr;
    // Null means that no engine is running. Code that destroys the engine before the end of a test
    // must also set this to null, or TearDown would destroy it a second time.
    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    qkErrorHandler m_Kept = nullptr;
    // Only the code and the name are taken from these entries. The handler is left null here
    // because each SetHandler call supplies its own: Catch in SetUp, the kept one in TearDown.
    static inline const qkErrorEntry s_Codes[3] = {
        {qkERR_ASSERT, "Assert", nullptr}, {qkERR_FILE_WRITE, "File Error", nullptr}, {qkERR_TRACE, "Trace", nullptr}};
    qkErrorHandler m_KeptCodes[3] = {};
    std::unique_ptr<genModuleOptionGraph> m_Options;
};

} // namespace

TEST_F(genModuleOptionGraphTest, A448MegabyteMachineGetsLowTexturesAndGeometryAndNoWaterOrShadows)
{
    StartEngine(WaterMachine());
    // With a shadow path and the float format both present, the memory is the only reason left for
    // shadows and water to be DISABLED.
    m_Engine->GetShadowMapCtrl().SetRenderingPath(qgEShadowMapRenderingPath_DEPTH_BUFFER);
    genModuleOptionGraph options(nullptr);
    // The first number is the system memory and the second the video memory, both in megabytes.
    // Here only the first is short.
    options.SetMemory(448, 256);
    options.ComputeRatedLevels();
    EXPECT_EQ(options.GetTextureQuality(), genEQuality_LOW);
    EXPECT_EQ(options.GetDetailLevel(), genEQuality_LOW);
    EXPECT_EQ(options.GetWaterLevel(), genEQuality_DISABLED);
    EXPECT_EQ(options.GetShadowLevel(), genEQuality_DISABLED);
    EXPECT_EQ(options.GetLodLevel(), genEQuality_HIGH) << "the LOD level is never limited";
    // The options screen cannot raise them: the setters clamp again.
    options.SetGeometryLevel(genEQuality_HIGH);
    options.SetWaterLevel(genEQuality_HIGH);
    options.SetShadowLevel(genEQuality_HIGH);
    EXPECT_EQ(options.GetDetailLevel(), genEQuality_LOW);
    EXPECT_EQ(options.GetWaterLevel(), genEQuality_DISABLED);
    EXPECT_EQ(options.GetShadowLevel(), genEQuality_DISABLED);
    EXPECT_FALSE(options.IsShadowQualityHigh());
    // With enough memory the device allows all.
    options.SetMemory(1024, 256);
    options.ComputeRatedLevels();
    EXPECT_EQ(options.GetDetailLevel(), genEQuality_HIGH);
    EXPECT_EQ(options.GetWaterLevel(), genEQuality_HIGH);
    EXPECT_TRUE(options.IsWaterQualityHigh());
    EXPECT_TRUE(options.IsShadowQualityHigh());
    // A short video memory alone is short memory too.
    options.SetMemory(1024, 32);
    // This asks about the amounts just set, without rating again. 1024 MB of system memory was
    // enough for HIGH above, so it is the 32 MB of video memory that makes the answer true.
    EXPECT_TRUE(options.IsMemoryShort());
}

TEST_F(genModuleOptionGraphTest, WaterNeedsPixelShaders20AndTheFloatFormatAndShadowsAShadowPath)
{
    const struct
    {
        const char* m_What;
        // Direct3D packs the version as 0xFFFF in the high word, then one byte each for major and
        // minor: 0xFFFF0200 is 2.0 and 0xFFFF0101 is 1.1.
        uint32_t m_PixelShaders;
        bool m_FloatFormat;
        bool m_Water;
    } rows[] = {{"ps 2.0 and the format", 0xFFFF0200u, true, true},
                {"ps 1.1", 0xFFFF0101u, true, false},
                {"no float format", 0xFFFF0200u, false, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_What);
        pfNullMachine machine = row.m_FloatFormat ? WaterMachine() : pfDefaultNullMachine();
        machine.m_Adapters[0].m_Caps.PixelShaderVersion = row.m_PixelShaders;
        StartEngine(machine);
        genModuleOptionGraph options(nullptr);
        options.SetMemory(2048, 512);
        EXPECT_EQ(options.IsWaterSupported(), row.m_Water);
        genEQuality water = genEQuality_HIGH;
        // The level is changed in place, and the result tells whether it was allowed. On the ps
        // 1.1 row HIGH goes in, false comes back and water holds DISABLED.
        EXPECT_EQ(options.ClampWaterLevel(water), row.m_Water);
        EXPECT_EQ(water, row.m_Water ? genEQuality_HIGH : genEQuality_DISABLED);
        // Each row has a new engine, so the path is set each time. Shadows are expected on all
        // three rows, even with ps 1.1 or without the float format: their support follows the
        // path, not what water needs.
        m_Engine->GetShadowMapCtrl().SetRenderingPath(qgEShadowMapRenderingPath_FLOAT_SURFACE);
        EXPECT_TRUE(options.IsShadowSupported());
        // The next row needs a device with other capabilities, so this engine ends here. The
        // pointer is cleared for TearDown, which destroys whatever it still finds.
        qgEngineDx::Destroy();
        m_Engine = nullptr;
    }
}

TEST_F(genModuleOptionGraphTest, TheRatingTablesGiveTheFirstRowTheMachineMeets)
{
    StartEngine(WaterMachine());
    genModuleOptionGraph options(nullptr);
    qkBenchmark benchmark;
    // "VRAM" 128 and "SYSRAM" 1024: not met with 960 MB, met with 1024.
    genPerformanceRating& high = options.GetRating(genModuleOptionGraph::TABLE_TEXTURE, 0);
    // GetRating returns a reference into the module's own table, so the minimums written here also
    // decide the ComputeRatedLevels calls further down.
    high.m_Vram = 128;
    high.m_Sysram = 1024;
    EXPECT_FALSE(high.IsMet(benchmark, 960, 128));
    EXPECT_TRUE(high.IsMet(benchmark, 1024, 128));
    // A vertex score exactly at the minimum meets it.
    genPerformanceRating& medium = options.GetRating(genModuleOptionGraph::TABLE_TEXTURE, 1);
    medium.m_Shader = 40;
    benchmark.m_ScoreVS = 40;
    EXPECT_TRUE(medium.IsMet(benchmark, 960, 128));
    benchmark.m_ScoreVS = 39;
    EXPECT_FALSE(medium.IsMet(benchmark, 960, 128));
    // Without a benchmark the scores are 0: HIGH is missed (SYSRAM), MEDIUM too (Shader), LOW is met.
    options.SetMemory(960, 128);
    options.ComputeRatedLevels();
    EXPECT_EQ(options.GetTextureQuality(), genEQuality_LOW);
    options.SetMemory(1024, 128);
    // Both amounts now equal the minimums of row 0 (1024 and 128), which is enough. The search
    // ends there, so the Shader minimum of 40 in row 1 no longer matters.
    options.ComputeRatedLevels();
    EXPECT_EQ(options.GetTextureQuality(), genEQuality_HIGH);
    // The water table has only its first row: HIGH or MEDIUM (not drawn).
    options.GetRating(genModuleOptionGraph::TABLE_WATER, 0).m_Cpu = 1;
    // A minimum of 1 against a CPU score of 0 misses the row. With no second row to try, the level
    // drops to MEDIUM and not to LOW.
    options.ComputeRatedLevels();
    EXPECT_EQ(options.GetWaterLevel(), genEQuality_MEDIUM);
    EXPECT_FALSE(options.IsWaterQualityHigh());
}

// Two starts share one program folder. The first finds no files, rates the machine and writes
// them; the second has to take its levels from the file, which the test edits in between.
TEST_F(genModuleOptionGraphTest, TheFirstStartWritesTheFilesAndAFileThatLoadsIsNotRatedAgain)
{
    StartEngine(WaterMachine());
    Ignite();
    EXPECT_TRUE(m_Options->HasBenchmarkRun());
    for (const char* name :
         {"BenchmarkResults.xml", "GraphicOption.xml", "RatingCamera_HIGH.xml", "RatingCamera_MEDIUM.xml",
          "RatingTexture_HIGH.xml", "RatingTexture_MEDIUM.xml", "RatingGeometry_HIGH.xml", "RatingGeometry_MEDIUM.xml",
          "RatingWater.xml", "RatingShadow.xml"})
        EXPECT_TRUE(std::filesystem::exists(Config(name))) << name;
    for (const char* folder : {"TextureCacheHigh", "TextureCacheMedium", "TextureCacheLow"})
        EXPECT_TRUE(std::filesystem::is_directory(m_Folder.Path() / folder)) << folder;
    EXPECT_NE(Read(Config("GraphicOption.xml")).find("HIGH"), std::string::npos) << "levels written by name";
    // The first module must be gone before Ignite runs again: the assignment there builds the new
    // module before it would delete the old one, so two would exist for a moment.
    m_Options.reset();

    // A file with water DISABLED keeps it on a machine that supports water; "2" reads as LOW and is written
    // back as its name; a level outside 0 to 3 is refused and the level kept.
    std::string text = Read(Config("GraphicOption.xml"));
    // Swaps the text between the first opening tag of the key and the next "</", so
    // <Water>HIGH</Water> becomes <Water>DISABLED</Water>. It works on plain elements only,
    // without attributes or children, and changes the captured text, not the file.
    auto replace = [&text](const char* key, const char* value) {
        const std::string open = std::string("<") + key + ">";
        const size_t at = text.find(open);
        ASSERT_NE(at, std::string::npos) << key;
        const size_t end = text.find("</", at);
        text.replace(at + open.size(), end - at - open.size(), value);
    };
    replace("Water", "DISABLED");
    replace("Geometry", "2");
    replace("Shadow", "7");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // whole text is on disk before Ignite reads it.
    std::ofstream(Config("GraphicOption.xml")) << text;
    Ignite();
    EXPECT_FALSE(m_Options->HasBenchmarkRun()) << "the same machine";
    EXPECT_EQ(m_Options->GetWaterLevel(), genEQuality_DISABLED);
    EXPECT_EQ(m_Options->GetDetailLevel(), genEQuality_LOW);
    EXPECT_EQ(m_Options->GetShadowLevel(), genEQuality_HIGH) << "7 refused";
    // Other reports may arrive before or after the refusal, so the whole list is searched and
    // neither its position nor the number of reports is fixed.
    bool told = false;
    for (const std::string& report : s_Reports)
        told = told || report.find("Shadow = 7") != std::string::npos;
    EXPECT_TRUE(told);
    ASSERT_TRUE(m_Options->SaveSettings());
    // The edited file held the digit 2 for Geometry; saving has to put the level's name there.
    EXPECT_NE(Read(Config("GraphicOption.xml")).find(">LOW<"), std::string::npos);
}

TEST_F(genModuleOptionGraphTest, AnUnwritableConfigFolderIsLoggedAndTheLevelsUsed)
{
    StartEngine(WaterMachine());
    // A file where the folder should be: nothing can be written there.
    std::filesystem::remove_all(m_Folder.Path() / "Data" / "Config");
    // A plain file in this place makes the writes fail whatever rights the tests run with, while a
    // read-only folder would not stop a privileged user.
    std::ofstream(m_Folder.Path() / "Data" / "Config") << "not a folder";
    Ignite();
    // The failed write must not cost the levels: the rated ones stay in use for this run.
    EXPECT_EQ(m_Options->GetDetailLevel(), genEQuality_HIGH);
    bool told = false;
    for (const std::string& report : s_Reports)
        told = told || report.find("could not be written") != std::string::npos;
    EXPECT_TRUE(told);
}

// Pushes and pops are nested here. Quality 2 goes on with scale 0.25, quality 0 on top of it with
// 1.0; the first pop must bring back 2 with its 0.25, the second what was set before both.
TEST_F(genModuleOptionGraphTest, TheTextureQualityStackPutsTheFolderAndScaleBack)
{
    StartEngine(WaterMachine());
    genModuleOptionGraph options(nullptr);
    qgTextureCtrl& textures = m_Engine->GetTextureCtrl();
    options.SelectTextureCache(0);
    const float scale = textures.GetSizeScale();
    // This is a copy, so it still holds the first folder after the pushes have changed the
    // controller's.
    const qkString folder = textures.GetCacheFolder();
    options.PushTextureQuality(2);
    EXPECT_STREQ(textures.GetCacheFolder().c_str(), "TextureCacheLow/");
    EXPECT_FLOAT_EQ(textures.GetSizeScale(), 0.25f);
    options.PushTextureQuality(0);
    EXPECT_STREQ(textures.GetCacheFolder().c_str(), "TextureCacheHigh/");
    EXPECT_FLOAT_EQ(textures.GetSizeScale(), 1.0f);
    options.PopTextureQuality();
    EXPECT_STREQ(textures.GetCacheFolder().c_str(), "TextureCacheLow/");
    EXPECT_FLOAT_EQ(textures.GetSizeScale(), 0.25f);
    options.PopTextureQuality();
    EXPECT_STREQ(textures.GetCacheFolder().c_str(), folder.c_str());
    EXPECT_FLOAT_EQ(textures.GetSizeScale(), scale);
    EXPECT_EQ(options.GetTextureQualityDepth(), 0u);
    // Quality 3: no quality folder; 7: reported, nothing changes.
    EXPECT_EQ(options.SelectTextureCache(3), 0);
    EXPECT_TRUE(textures.GetCacheFolder().IsEmpty());
    s_Reports.clear();
    EXPECT_EQ(options.SelectTextureCache(7), 3);
    EXPECT_EQ(options.GetCacheQuality(), 3);
    ASSERT_EQ(s_Reports.size(), 1u);
    EXPECT_EQ(s_Reports[0], "invalide texture quality settings");
}

// The counter tells what a frame does: 0 redraws the shadows, 1 to 3 are the frames in between for
// the free camera, and -1 means that no redraw is due. Only counters are read, so no engine is
// started.
TEST_F(genModuleOptionGraphTest, FreeRefreshesTheShadowsEveryFourthFrameAndMappyOnlyOnAChange)
{
    genCameraModule cameras(nullptr);
    cameras.Ignite("genCameraModule");
    genModuleOptionGraph options(nullptr);
    // Runs the given number of frames and returns the counter after each. The module keeps its
    // state between calls, so every list continues where the previous one ended.
    auto frames = [&options](int32_t count) {
        std::vector<int32_t> counters;
        for (int32_t i = 0; i < count; ++i)
        {
            options.UpdateShadowRefresh();
            counters.push_back(options.GetShadowRefreshCounter());
        }
        return counters;
    };
    cameras.SetCameraType(GCM_CAMERA_MAPPY, true);
    EXPECT_EQ(frames(5), (std::vector<int32_t>{0, -1, -1, -1, -1})) << "once when the type is entered";
    options.InvalidateShadows();
    EXPECT_EQ(frames(2), (std::vector<int32_t>{0, -1})) << "an invalidation redraws once";
    cameras.SetCameraType(GCM_CAMERA_FREE, true);
    // Nine frames cover two full rounds of four and the start of a third, so the wrap from 3 to 0
    // is seen twice.
    EXPECT_EQ(frames(9), (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    // The query is static and outlives this module. It is set back to null below, or later tests
    // would also refresh on every frame.
    genModuleOptionGraph::SetSecondViewportQuery([] { return true; });
    EXPECT_EQ(frames(2), (std::vector<int32_t>{0, 0})) << "the second viewport refreshes every frame";
    genModuleOptionGraph::SetSecondViewportQuery(nullptr);
    options.Reset();
    EXPECT_EQ(options.GetShadowRefreshCounter(), -1);
    cameras.Shutdown();
}

TEST_F(genModuleOptionGraphTest, TheResolutionListKeepsWideEnough32BitModesOnce)
{
    pfNullMachine machine = pfDefaultNullMachine();
    // Each mode tries one rule: 800x600 is too narrow, 1024x768 comes at two refresh rates but
    // counts once, and 1280x1024 is offered only in the 16-bit format R5G6B5. One entry is left,
    // so asking for 1280x1024 later falls back to 1024x768 although the adapter has that mode.
    machine.m_Adapters[0].m_Modes = {{800, 600, 60, pfD3DFMT_X8R8G8B8},
                                     {1024, 768, 60, pfD3DFMT_X8R8G8B8},
                                     {1024, 768, 75, pfD3DFMT_X8R8G8B8},
                                     {1280, 1024, 60, pfD3DFMT_R5G6B5}};
    StartEngine(machine);
    genModuleOptionGraph options(nullptr);
    options.BuildResolutionList();
    EXPECT_EQ(options.GetResolutionList(), (std::vector<std::pair<uint32_t, uint32_t>>{{1024, 768}}));
    options.SetResolution(1280, 1024);
    EXPECT_EQ(options.GetResolution(), std::make_pair(1024u, 768u)) << "not listed: the default";
}

// Slashes, backslashes, colons, control characters such as the tab, and pairs of dots are dropped.
// "../x" loses the pair and the slash and leaves "x"; "..." loses one pair and leaves "."; ".."
// leaves nothing, so a caller must expect an empty name.
TEST(genModuleOptionGraphNames, AProfileNameBecomesASafeFolderName)
{
    const struct
    {
        const char* m_In;
        const char* m_Out;
    } rows[] = {{"../x", "x"}, {"Anna", "Anna"}, {"a/b\\c", "abc"},        {"C:\\x", "Cx"},
                {"..", ""},    {"...", "."},     {"tab\there", "tabhere"}, {"", ""}};
    for (const auto& row : rows)
        EXPECT_STREQ(genModuleOptionGraph::SafeFolderName(qkString(row.m_In)).c_str(), row.m_Out) << row.m_In;
}

// m_SetLevels lists which levels were written, in the order of their first write: texture is index
// 1 and geometry index 0. The second texture write changes the value to MEDIUM but adds no second
// 1.
TEST(genQualitySettingsTest, WritingTextureTwiceRecordsItsIndexOnce)
{
    genQualitySettings settings;
    settings.SetTexture(genEQuality_LOW);
    settings.SetTexture(genEQuality_MEDIUM);
    settings.SetGeometry(genEQuality_LOW);
    EXPECT_EQ(settings.m_SetLevels, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(settings.GetTexture(), genEQuality_MEDIUM);
}

// Keys are read as Keep0, Keep1 and so on until one is missing. With Keep0 and Keep2 only, the
// reading stops at Keep1 and "church" is never reached.
TEST_F(genModuleOptionGraphTest, TheLargeBuildingKeysStopAtTheFirstMissingOne)
{
    const struct
    {
        const char* m_What;
        const char* m_Text; // null: no file
        std::vector<std::string> m_Names;
    } rows[] = {
        {"two keys", "[LARGEBUILDINGS]\nKeep0 = sawmill\nKeep1 = church\n", {"sawmill", "church"}},
        {"Keep2 after a missing Keep1", "[LARGEBUILDINGS]\nKeep0 = sawmill\nKeep2 = church\n", {"sawmill"}},
        {"no Keep0", "[LARGEBUILDINGS]\nKeep1 = church\n", {}},
        {"another section", "[OTHER]\nKeep0 = sawmill\n", {}},
        {"empty file", "", {}},
        {"no file", nullptr, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_What);
        const std::filesystem::path path = m_Folder.Path() / "_LargeBuildings.ini";
        // All rows use the same path, so the previous row's file has to go first; otherwise the
        // "no file" row would read an old one.
        std::filesystem::remove(path);
        if (row.m_Text != nullptr)
            std::ofstream(path) << row.m_Text;
        std::vector<std::string> names;
        for (const qkString& name : genModuleOptionGraph::ReadLargeBuildingNames(qkString(path.string().c_str())))
            names.emplace_back(name.c_str());
        EXPECT_EQ(names, row.m_Names);
    }
    // Without prototypes (or the file table) no building is kept.
    genModuleOptionGraph options(nullptr);
    options.ReloadLargeBuildings();
    EXPECT_EQ(options.GetLargeBuildingCount(), 0u);
    EXPECT_FALSE(options.IsLargeBuildingKept(nullptr));
}

namespace {

// A module of the world that keeps the level indices the options-changed notice gave it.
class genOptionsListener : public wdModuleBase
{
public:
    using wdModuleBase::wdModuleBase;
    const char* GetName() override { return "genOptionsListener"; }
    // The values come as a pointer and a count, so they are copied to be compared after the notice
    // has returned.
    void OnOptionsChanged(const int32_t* values, uint32_t count) override
    {
        ++m_Calls;
        m_Values.assign(values, values + count);
    }
    int m_Calls = 0;
    std::vector<int32_t> m_Values;
};

} // namespace

TEST_F(genModuleOptionGraphTest, TheOptionsReachTheWorldsControllersAndTheHooksAnswerThem)
{
    StartEngine(WaterMachine());
    Ignite();
    wdWorldInstanceBase world;
    wdControllerBase controller;
    genOptionsListener listener(&controller);
    // Without a world the notice goes nowhere.
    m_Options->TellOptionsChanged();
    // The world starts first, then the controller, then the module that belongs to it, because the
    // notice has to travel down that chain to reach the listener.
    world.Ignite();
    controller.Ignite("controller");
    listener.Ignite("");
    // The list is filled by hand with 3 before 0, so the test also sees that the indices arrive in
    // the given order and are not sorted.
    m_Options->GetSettings().m_SetLevels = {3, 0};
    m_Options->TellOptionsChanged();
    // Exactly one call: the notice sent before the world started has not been counted.
    EXPECT_EQ(listener.m_Calls, 1);
    EXPECT_EQ(listener.m_Values, (std::vector<int32_t>{3, 0}));

    // The ground shadows read the shadow level's word.
    const struct
    {
        genEQuality m_Level;
        int32_t m_Word;
    } shadows[] = {{genEQuality_HIGH, 0}, {genEQuality_MEDIUM, 1}, {genEQuality_LOW, 2}};
    for (const auto& shadow : shadows)
    {
        SCOPED_TRACE(shadow.m_Word);
        m_Options->GetSettings().m_Shadow = shadow.m_Level;
        EXPECT_EQ(secGetGeneralHooks().m_GetShadowLevel(), shadow.m_Word);
    }

    // The high-resolution request is raised in the world editor only and taken once.
    wdProgramHooks& program = wdGetProgramHooks();
    // The hooks are shared by the whole program. The current function is kept and put back below,
    // so that later tests don't find themselves in the world editor.
    const auto keptEditor = program.m_IsWorldEditor.Get();
    program.m_IsWorldEditor = [] { return false; };
    genModuleOptionGraph::OnSnapShotHighRes();
    EXPECT_FALSE(wdGetGeneralHooks().m_TakeHighResolutionRequest()) << "the game takes no tiled pictures";
    program.m_IsWorldEditor = [] { return true; };
    genModuleOptionGraph::OnSnapShotHighRes();
    // This query only looks at the request, while the hook on the next line returns it and clears
    // it. That is why the same query is false afterwards.
    EXPECT_TRUE(m_Options->IsHighResolutionSnapshotRequested());
    EXPECT_TRUE(wdGetGeneralHooks().m_TakeHighResolutionRequest());
    EXPECT_FALSE(m_Options->IsHighResolutionSnapshotRequested());
    EXPECT_FALSE(wdGetGeneralHooks().m_TakeHighResolutionRequest()) << "taken once";
    program.m_IsWorldEditor = keptEditor;
    world.Shutdown();
}

TEST_F(genModuleOptionGraphTest, TheWeatherSeesTheTiledShotTileByTileAndTheTextureQuality)
{
    StartEngine(pfDefaultNullMachine());
    Ignite();
    envWeatherHooks& weather = envGetWeatherHooks();
    EXPECT_FALSE(weather.m_IsTiledRendering()) << "no shot before one starts";

    qgScreenshooter& shooter = *m_Options->GetScreenshooter();
    qgCameraMdl camera;
    camera.m_Fov = 1.2f;
    camera.m_Aspect = 4.0f / 3.0f;
    camera.m_Near = 1.0f;
    camera.m_Far = 500.0f;
    ASSERT_TRUE(shooter.Start(m_FolderText.c_str(), "Varnholm", 2));
    // The 2 given to Start is the number of tiles along one side, so the picture takes 2 x 2 = 4
    // tiles. m_Tiles reports the 2 and m_Tile runs from 0 to 3.
    for (int32_t tile = 0; tile < 4; ++tile)
    {
        SCOPED_TRACE(tile);
        // The order within a tile matters: the projection is set first, the weather's view is
        // compared with it, and CaptureTile comes last because it moves the shot on to the next
        // tile.
        shooter.SetTileProjection(camera, true);
        ASSERT_TRUE(weather.m_IsTiledRendering());
        envTiledShot shot;
        weather.m_GetTiledShot(shot);
        EXPECT_TRUE(shot.m_Running);
        EXPECT_EQ(shot.m_Tile, tile);
        EXPECT_EQ(shot.m_Tiles, 2);
        // The loop below reads 16 elements through this pointer, so a null has to end the test
        // here.
        ASSERT_NE(shot.m_Projection, nullptr);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(shot.m_Projection[i], shooter.GetTileProjection().GetElements()[i]) << i;
        shooter.CaptureTile();
    }
    // The last tile in, the picture is written and the weather draws whole frames again.
    EXPECT_FALSE(weather.m_IsTiledRendering());
    envTiledShot after;
    weather.m_GetTiledShot(after);
    EXPECT_FALSE(after.m_Running);

    const struct
    {
        genEQuality m_Level;
        int32_t m_Word;
    } qualities[] = {{genEQuality_HIGH, 0}, {genEQuality_MEDIUM, 1}, {genEQuality_LOW, 2}};
    for (const auto& quality : qualities)
    {
        SCOPED_TRACE(quality.m_Word);
        // The level is written straight into the settings, without a notice or a new rating; the
        // hook must read the current value each time it is asked.
        m_Options->GetSettings().m_Texture = quality.m_Level;
        EXPECT_EQ(weather.m_GetTextureQuality(), quality.m_Word);
    }
    // Once the options stop, the weather falls back to its defaults.
    m_Options.reset();
    // Get returns the function stored in the hook without calling it, so false means that none is
    // installed. Calling the hook, as above, would only show the answer.
    EXPECT_FALSE(weather.m_IsTiledRendering.Get());
    EXPECT_FALSE(weather.m_GetTextureQuality.Get());
}
