// Tests of the demo cleanup pass: the texture names mapped back to their source images, and the batch written
// over a fixture data folder whose prototype cache holds two listed buildings and one kept house, through an
// engine whose models load named textures.
#include "CDemoUnusedPass.h"
#include "CDataBuilderEngine.h"
#include "CDataBuilderWnd.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "proPrototypeCache.h"
#include "proTreeManager.h"
#include "qkMem.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each model loads the textures the test gives it; the banks' flush lets go of every texture no model holds
// (every model is destroyed once built); names resolve, as the virtual file table resolves them, to the fixture's
// Textures or Models/Elsewhere folder when the file is there.
class TextureEngine final : public CDataBuilderEngine
{
public:
    void BuildModel(const qkString& file) override
    {
        std::string name = file.c_str();
        std::replace(name.begin(), name.end(), '\\', '/');
        name = std::filesystem::path(name).filename().string();
        m_Built.push_back(name);
        for (const std::string& texture : m_Textures[name])
            m_Held.insert(texture);
    }
    void ListTextureNames(std::vector<qkString>& names) override
    {
        for (const std::string& texture : m_Held)
            names.push_back(qkString(texture.c_str()));
    }
    void FlushBanks() override
    {
        ++m_Flushes;
        m_Held.clear();
    }
    void ResetTextures() override { m_Held.clear(); }
    void PushTextureQuality(int32_t quality) override { m_Qualities.push_back(quality); }
    void PopTextureQuality() override {}
    bool Resolve(const qkString& name, qkString& path) override
    {
        for (const char* folder : {"../Data/Textures/", "../Data/Models/Elsewhere/"})
        {
            const std::string candidate = folder + std::string(name.c_str());
            if (std::filesystem::exists(candidate))
            {
                path = qkString(candidate.c_str());
                return true;
            }
        }
        return false;
    }

    std::map<std::string, std::vector<std::string>> m_Textures;
    std::set<std::string> m_Held;
    std::vector<std::string> m_Built;
    std::vector<int32_t> m_Qualities;
    uint32_t m_Flushes = 0;
};

// A folder "work" beside "Data": the pass's paths begin with "../Data".
class CDemoUnusedPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("demounused"));
        m_Root = m_Temp.Path();
        std::filesystem::create_directories(m_Root / "work");
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Root / "work");
        for (const char* file : {"roofroof_alpha.tga", "shared.tga", "grass01.tga", "grass01_alpha.tga", "abc.tga"})
            Write("Data/Textures/" + std::string(file));
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
    }
    void Write(const std::string& relative, const std::string& text = "x")
    {
        const std::filesystem::path path = m_Root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The cache of the prototypes (name, model), all buildings, indexed in their order.
    static void WriteCache(const std::vector<std::pair<std::string, std::string>>& prototypes)
    {
        proTreeManager trees;
        proBuildingManager buildings;
        int32_t index = 0;
        for (const auto& [name, model] : prototypes)
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString(name.c_str()));
            prototype->m_InternalID = index++;
            prototype->m_MeshState[0] = qkString(model.c_str());
            buildings.AppendRead(prototype);
        }
        proPrototypeCache cache(trees, buildings);
        ASSERT_TRUE(cache.Write(CDemoUnusedPass::CACHE_FILE));
    }
    static std::vector<std::string> BatchLines()
    {
        std::ifstream in(CDemoUnusedPass::BATCH_FILE, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static bool Names(const std::vector<std::string>& lines, const std::string& file)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(file) != std::string::npos; });
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
    std::filesystem::path m_OldFolder;
};

TEST_F(CDemoUnusedPassTest, TextureNamesMapBackToTheirSourceImages)
{
    TextureEngine engine;
    const struct
    {
        const char* m_Texture;
        std::vector<std::string> m_Sources;
    } cases[] = {
        // The first five characters recur at 7: a colour and an alpha image merged.
        {"grass01grass01_alpha_DXT5", {"grass01.tga", "grass01_alpha.tga"}},
        // "roofr" does not recur: one source.
        {"roofroof_alpha_DXT5", {"roofroof_alpha.tga"}},
        {"Shared_DXT1", {"shared.tga"}},
        // Shorter than 10: one source even where it would repeat.
        {"abc_DXT1", {"abc.tga"}},
        {"sky_cube_DXT1", {}},
        {"hallos01_DXT5", {}},
        {"shared_RGBX", {}},
        {"unknown_DXT1", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Texture);
        std::vector<std::string> sources;
        for (const qkString& path : CDemoUnusedPass::MapTextureToSources(qkString(c.m_Texture), engine))
            sources.push_back(std::filesystem::path(path.c_str()).filename().string());
        EXPECT_EQ(sources, c.m_Sources);
    }
    EXPECT_EQ(CDemoUnusedPass::GetRemovalList().size(), 107u);
    EXPECT_STREQ(CDemoUnusedPass::GetRemovalList().front(), "Hotel0_2");
    EXPECT_STREQ(CDemoUnusedPass::GetRemovalList().back(), "MAP_Volcan01");
}

TEST_F(CDemoUnusedPassTest, TheBatchListsWhatOnlyListedBuildingsUseAndKeepsWhatOthersShare)
{
    Write("Data/Models/Hotel0_2.sg");
    Write("Data/Models/Hotel0_2_L1.mesh");
    Write("Data/Models/Shaders/Hotel0_2_glass.fx");
    Write("Data/Models/house.sg");
    Write("Data/Models/Elsewhere/pont01.sg");
    // A listed building whose model lies outside the data folder: never named by the batch.
    Write("outside/bus0.sg");
    WriteCache({{"hotel0_2", "..\\Data\\Models\\Hotel0_2.sg"},
                {"house", "..\\Data\\Models\\house.sg"},
                // Found by its file name where the design's folder does not hold it.
                {"pont01", "Models\\Bridges\\pont01.sg"},
                {"bus0", "..\\outside\\bus0.sg"}});
    TextureEngine engine;
    engine.m_Textures["Hotel0_2.sg"] = {"roofroof_alpha_DXT5", "Shared_DXT1", "sky_cube_DXT1", "hallos01_DXT5"};
    engine.m_Textures["house.sg"] = {"Shared_DXT1"};
    engine.m_Textures["pont01.sg"] = {"grass01grass01_alpha_DXT5"};

    CDemoUnusedPass pass(engine);
    ASSERT_TRUE(pass.Run());
    EXPECT_EQ(pass.GetListedCount(), 3u);
    const std::vector<std::string> lines = BatchLines();
    EXPECT_EQ(lines, pass.GetLines());
    for (const std::string& line : lines)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.rfind("del \"", 0), 0u);
        EXPECT_EQ(line.back(), '"');
    }
    EXPECT_TRUE(Names(lines, "Hotel0_2.sg"));
    EXPECT_TRUE(Names(lines, "Hotel0_2_L1.mesh"));
    EXPECT_TRUE(Names(lines, "Hotel0_2_glass.fx"));
    EXPECT_TRUE(Names(lines, "roofroof_alpha.tga"));
    EXPECT_TRUE(Names(lines, "grass01.tga"));
    EXPECT_TRUE(Names(lines, "grass01_alpha.tga"));
    // Used by the kept house as well; the house itself; never a cube map or a halo.
    EXPECT_FALSE(Names(lines, "shared.tga"));
    EXPECT_FALSE(Names(lines, "house.sg"));
    EXPECT_FALSE(Names(lines, "bus0"));
    EXPECT_FALSE(Names(lines, "sky"));
    EXPECT_FALSE(Names(lines, "hallos"));
    // The kept house's model was built after the listed ones, between them the banks were flushed.
    ASSERT_FALSE(engine.m_Built.empty());
    EXPECT_EQ(engine.m_Built.back(), "house.sg");
    EXPECT_GE(engine.m_Flushes, 1u);
}

TEST_F(CDemoUnusedPassTest, WithoutACacheOrAListedPrototypeTheBatchIsEmpty)
{
    TextureEngine engine;
    CDemoUnusedPass pass(engine);
    ASSERT_TRUE(pass.Run());
    EXPECT_TRUE(BatchLines().empty());
    EXPECT_EQ(pass.GetListedCount(), 0u);
    WriteCache({{"house", "..\\Data\\Models\\house.sg"}});
    Write("Data/Models/house.sg");
    engine.m_Textures["house.sg"] = {"Shared_DXT1"};
    ASSERT_TRUE(pass.Run());
    EXPECT_TRUE(BatchLines().empty());
    EXPECT_EQ(engine.m_Built, std::vector<std::string>{"house.sg"});
}

TEST_F(CDemoUnusedPassTest, TheHiddenBatchModeStepsEveryJobOnceAtTheLowQuality)
{
    WriteCache({{"hotel0_2", "..\\Data\\Models\\Hotel0_2.sg"}});
    Write("Data/Models/Hotel0_2.sg");
    TextureEngine engine;
    CDataBuilderWnd builder(&engine);
    builder.RunBatchPass();
    EXPECT_EQ(engine.m_Qualities, std::vector<int32_t>{2});
    // No check box is read: no other job built anything; the pass built the listed model.
    EXPECT_EQ(engine.m_Built, std::vector<std::string>{"Hotel0_2.sg"});
    const std::vector<std::string> lines = BatchLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Hotel0_2.sg"), std::string::npos);
}

} // namespace
