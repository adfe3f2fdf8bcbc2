// Fuzz target of the graphics options' files: the first byte picks which file the rest becomes (the settings
// file "GraphicOption.xml", one of the rating files, or the benchmark's "BenchmarkResults.xml"); the module
// then loads every file on the null device, rates the machine, limits the levels, saves and loads the settings
// again. Every level stays one of HIGH, MEDIUM, LOW and DISABLED, and the saved settings read back the same.
#include "FuzzHarness.h"
#include "genModuleOptionGraph.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkErrorManager.h"
#include "qpPropertyManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Check(bool sound)
{
    if (!sound)
        std::abort();
}

void CheckLevels(const genModuleOptionGraph& options)
{
    for (genEQuality level : {options.GetDetailLevel(), options.GetTextureQuality(), options.GetLodLevel(),
                              options.GetWaterLevel(), options.GetShadowLevel()})
        Check(genQualitySettings::IsLevel(level));
}

const char* const s_Files[] = {"GraphicOption.xml",       "BenchmarkResults.xml",      "RatingCamera_HIGH.xml",
                               "RatingCamera_MEDIUM.xml", "RatingTexture_HIGH.xml",    "RatingTexture_MEDIUM.xml",
                               "RatingGeometry_HIGH.xml", "RatingGeometry_MEDIUM.xml", "RatingWater.xml",
                               "RatingShadow.xml"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::filesystem::path s_Folder;
    if (s_Folder.empty())
    {
        qkErrorManager::Get()->SetDefaultHandler([](const qkErrorInfo&) { return true; });
        setenv("VH_BENCHMARK", "skip", 1);
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        if (manager == nullptr)
            std::abort();
        manager->RegisterValueTypes();
        qgEngineDx* engine = qgEngineDx::Create();
        engine->UseNullMachine(pfDefaultNullMachine());
        if (!engine->InitDirect3D() || !engine->Begin3D(nullptr))
            std::abort();
        s_Folder = FuzzProcessFolder("fuzz_graphicoptions");
        static const std::string s_Text = s_Folder.string();
        genModuleOptionGraph::SetProgramFolder(s_Text.c_str());
    }
    const std::filesystem::path config = s_Folder / "Data" / "Config";
    std::error_code ignored;
    std::filesystem::remove_all(s_Folder, ignored);
    std::filesystem::create_directories(config);
    if (size == 0)
        return 0;
    const char* name = s_Files[data[0] % (sizeof s_Files / sizeof s_Files[0])];
    {
        std::ofstream out(config / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    genModuleOptionGraph options(nullptr);
    options.Ignite("");
    CheckLevels(options);
    options.SetMemory(uint32_t(data[0]) * 16u, uint32_t(size));
    options.ComputeRatedLevels();
    CheckLevels(options);
    options.ApplyHardwareLimits();
    CheckLevels(options);
    Check(options.SaveSettings());
    genQualitySettings read;
    Check(read.LoadXML(genModuleOptionGraph::ProgramPath(genModuleOptionGraph::SETTINGS_FILE).c_str()));
    Check(read.m_Geometry == options.GetDetailLevel() && read.m_Texture == options.GetTextureQuality() &&
          read.m_Water == options.GetWaterLevel() && read.m_Shadow == options.GetShadowLevel() &&
          read.m_PerCamera == options.GetLodLevel());
    while (options.GetTextureQualityDepth() > 0)
        options.PopTextureQuality();
    return 0;
}
