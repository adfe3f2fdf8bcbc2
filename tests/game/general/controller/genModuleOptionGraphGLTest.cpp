// The first start of the graphics options on the GL device, headless through EGL: the machine is measured (a
// small CPU pass and one run of the vertex test, drawn into one pixel), "BenchmarkResults.xml" written with
// scores above 0 and the time the measure took logged; the second start reads the results; a changed adapter
// string measures again.
#include "genModuleOptionGraph.h"
#include "pfDebugOutput.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgGPUBenchmark.h"
#include "qkBenchmark.h"
#include "qkCpuBenchmark.h"
#include "qkErrorManager.h"
#include "qkFileSystem.h"
#include "qpPropertyManager.h"
#include "vhKeptSetting.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Filled by the debug output sink that SetUp installs, a lambda without captures that needs a
// place outside the fixture. Start empties it first, so it holds the lines of the latest start
// only.
std::vector<std::string> s_Traces;

// Gives each test a temporary folder as program folder and working directory, then a GL engine on
// a 64 x 64 window. Much of what SetUp changes is process-wide, so TearDown has to undo it even
// when a test is skipped.
class genModuleOptionGraphGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        unsetenv("VH_BENCHMARK");
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Manager = qpPropertyManager::Start(true);
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->RegisterValueTypes();
        ASSERT_TRUE(m_Folder.Make("genModuleOptionGraphGLTest"));
        std::filesystem::create_directories(m_Folder.Path() / "Data" / "Config");
        std::filesystem::create_directories(m_Folder.Path() / "Data" / "Shader");
        // The program folder is the temporary one, so the effects must be copied there before the
        // engine starts. This form of copy_file throws when a source is missing, which fails the
        // test.
        for (const char* effect : {"Benchmark.fx", "BenchmarkTwoInput.fx", "PoissonBlur.fx"})
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Shader" / effect,
                                       m_Folder.Path() / "Data" / "Shader" / effect);
        // The text is kept in a member so that the pointer handed over stays valid until TearDown
        // passes null.
        m_FolderText = m_Folder.Path().string();
        genModuleOptionGraph::SetProgramFolder(m_FolderText.c_str());
        m_KeptFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        m_Kept = qkErrorManager::Get()->SetDefaultHandler([](const qkErrorInfo&) { return true; });
        // The benchmark's trace goes to the debugger output.
        m_KeptMode = pfSetDebugOutputMode(pfDebugOutputMode::ForcedOn);
        m_KeptSink = pfSetDebugOutputSink([](const char* text, void*) { s_Traces.emplace_back(text); });
        // A small CPU pass and one run of the vertex test: the measure, not its length, is tested.
        qkCpuBenchmarkHooks cpu;
        cpu.m_ArrayBytes = 1u << 20;
        qkSetCpuBenchmarkHooks(&cpu);
        qgGPUBenchmark::SetVertexRuns(1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 64, 64);
        // The tests order matters: the name is asked only once the device and Begin3D have
        // succeeded. A skip here leaves out the test body, but TearDown still runs.
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    void TearDown() override
    {
        qkSetCpuBenchmarkHooks(nullptr);
        qgGPUBenchmark::SetVertexRuns(0);
        // The engine goes while the window system is still up, and the error handler and trace
        // sink are put back only afterwards.
        qgEngineDx::Destroy();
        pfWindowShutdown();
        qkErrorManager::Get()->SetDefaultHandler(m_Kept);
        pfSetDebugOutputSink(m_KeptSink);
        pfSetDebugOutputMode(m_KeptMode);
        // Leaves the temporary folder before m_Folder is destroyed along with the fixture.
        std::filesystem::current_path(m_KeptFolder);
        genModuleOptionGraph::SetProgramFolder(nullptr);
        qpPropertyManager::Stop();
    }
    // Runs one start with a fresh options object and returns whether it measured. Nothing is
    // carried over in the object itself, so a second call depends on the files the first one left.
    bool Start()
    {
        s_Traces.clear();
        genModuleOptionGraph options(nullptr);
        options.Ignite("");
        // Pops down to depth 0 so that no pushed texture quality outlives the object; the loop
        // does nothing if Ignite pushed none.
        while (options.GetTextureQualityDepth() > 0)
            options.PopTextureQuality();
        return options.HasBenchmarkRun();
    }
    std::filesystem::path Results() const { return m_Folder.Path() / "Data" / "Config" / "BenchmarkResults.xml"; }

    vhKeptSetting m_Benchmark{"VH_BENCHMARK"};
    vhKeptSetting m_Render{"VH_RENDER"};
    vhKeptSetting m_Window{"VH_WINDOW"};
    qpPropertyManager* m_Manager = nullptr;
    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    std::filesystem::path m_KeptFolder;
    qkErrorHandler m_Kept = nullptr;
    pfDebugOutputMode m_KeptMode = pfDebugOutputMode::FromSetting;
    pfDebugOutputSink m_KeptSink = nullptr;
};

} // namespace

TEST_F(genModuleOptionGraphGLTest, AFirstStartRatesTheMachineAndTheSecondReadsTheResults)
{
    ASSERT_TRUE(Start()) << "no results yet";
    ASSERT_TRUE(std::filesystem::exists(Results()));
    qkBenchmark results;
    ASSERT_TRUE(results.Load(Results().string().c_str()));
    EXPECT_GT(results.m_CpuScore, 0u);
    EXPECT_GT(results.m_ScoreVS, 0u) << "million triangles a second on the device";
    EXPECT_STREQ(results.m_GpuAdapter.c_str(), m_Engine->GetAdapterDescription().c_str());
    bool logged = false;
    // A result of 0 means the line begins with the text; a line holding it further on does not
    // count.
    for (const std::string& trace : s_Traces)
        logged = logged || trace.find("benchmark: ") == 0;
    EXPECT_TRUE(logged) << "the time the measure took";
    EXPECT_TRUE(std::filesystem::exists(m_Folder.Path() / "Data" / "Config" / "GraphicOption.xml"));

    EXPECT_FALSE(Start()) << "the same machine";

    // Another adapter string in the file: measured again.
    std::ifstream in(Results());
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string changed = text.str();
    const std::string adapter = results.m_GpuAdapter.c_str();
    // The adapter's name must stand in the file exactly as loaded, otherwise the next check stops
    // the test before anything is replaced.
    const size_t at = changed.find(adapter);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, adapter.size(), "Another adapter");
    // The unnamed stream is closed at the end of this statement, so the changed file is complete
    // before Start reads it.
    std::ofstream(Results()) << changed;
    EXPECT_TRUE(Start());
}

TEST_F(genModuleOptionGraphGLTest, TheVertexTestDrawsEverySphereIntoOnePixelAfterTheClears)
{
    qgGPUBenchmark gpu;
    ASSERT_TRUE(gpu.IsReady());
    pfRenderDevice& device = m_Engine->GetDevice();
    // Recording begins after the benchmark object is made, so its construction adds no calls to
    // the counts.
    device.RecordCalls(true);
    EXPECT_GT(gpu.RunVertexTest(), 0u);
    device.RecordCalls(false);
    // Each frame clears the whole window first; every draw after it goes into the 1 x 1 viewport.
    uint32_t width = 0, height = 0, draws = 0, wider = 0, whole = 0;
    // The calls are walked in order, and each draw is judged by the latest viewport before it.
    // Width and height start at 0, so a draw before any viewport counts as wider.
    for (const pfDeviceCall& call : device.GetCalls())
        if (call.m_Kind == pfDeviceCall::Viewport)
        {
            width = call.m_A, height = call.m_B;
            whole += width == 64 && height == 64;
        }
        else if (call.m_Kind == pfDeviceCall::DrawIndexed)
        {
            ++draws;
            wider += width != 1 || height != 1;
        }
    // One run is 15 frames of 64 draws, 960 in all; it holds because SetUp set the vertex runs to
    // 1.
    EXPECT_EQ(draws, 15u * 64u);
    EXPECT_EQ(wider, 0u) << "draws outside the one-pixel viewport";
    EXPECT_GE(whole, 15u) << "the clears cover the window";
}

TEST_F(genModuleOptionGraphGLTest, ThePoissonTestScoresPassesASecondWherePixelShaders20Run)
{
    qgGPUBenchmark gpu;
    ASSERT_TRUE(gpu.IsReady());
    // The mask drops the upper half of the version word: 0xFFFF0200 becomes 0x200 and passes,
    // 0xFFFF0104 becomes 0x104 and does not. The texture format is needed as well.
    const bool capable = (m_Engine->GetPixelShaderVersion() & 0xFFFF) >= 0x200 && m_Engine->HasTextureFormat(33);
    const uint32_t score = gpu.MeasurePixelShader20Score();
    // Both values go into the test report, so the score can be read there even when the test
    // passes.
    RecordProperty("PixelShader20Score", int(score));
    RecordProperty("PixelShader20Capable", capable ? 1 : 0);
    if (capable)
        EXPECT_GT(score, 0u) << "passes of the blur a second";
    else
        EXPECT_EQ(score, 0u) << "a device without pixel shaders 2.0 scores 0 unmeasured";
}

TEST_F(genModuleOptionGraphGLTest, TheTwoInputTestScoresTensOfPassesASecondWherePixelShaders11Run)
{
    qgGPUBenchmark gpu;
    ASSERT_TRUE(gpu.IsReady());
    const bool capable = (m_Engine->GetPixelShaderVersion() & 0xFFFF) >= 0x101;
    const uint32_t passes = gpu.RunPixelShader11Test();
    const uint32_t score = gpu.MeasurePixelShader11Score();
    RecordProperty("PixelShader11Passes", int(passes));
    RecordProperty("PixelShader11Score", int(score));
    // The passes are checked here rather than the score: a score in tens can round down to 0 on a
    // slow device, as with 7 passes a second.
    if (capable)
        EXPECT_GT(passes, 0u) << "passes of the two-input effect a second";
    else
        EXPECT_EQ(score, 0u) << "a device without pixel shaders 1.1 scores 0 unmeasured";
}
