// vhAssetmakeSamples: the asset tool's sample tests' shared part: file bytes, the tool run in a scratch folder.
#pragma once

#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The bytes of a file (none when it cannot be read).
inline std::vector<uint8_t> vhFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder of the tool's descriptions of one kind of sample ("lights", "billboards", …).
inline std::filesystem::path vhAssetmakeSources(const char* folder)
{
    return std::filesystem::path(VH_DATA_DIR).parent_path() / "tools" / "assetmake" / folder;
}

// A scratch folder of the test's name, the tool run in it, and the samples of an assets.list made again there.
class vhAssetmakeTest : public ::testing::Test
{
protected:
    explicit vhAssetmakeTest(const char* name) : m_Name(name) {}
    void SetUp() override { ASSERT_TRUE(m_Temp.Make(m_Name)); }
    vhRunResult Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), VH_ASSETMAKE);
        return vhRunProgram(args, m_Temp.Path(), m_Temp.Path());
    }
    // Makes each "kind description output" line of sources/assets.list into the scratch folder and compares it
    // with data/output byte for byte; made counts the lines made.
    void RemakeSamples(const std::filesystem::path& sources, const std::filesystem::path& data, uint32_t& made)
    {
        made = 0;
        std::ifstream list(sources / "assets.list");
        ASSERT_TRUE(list) << sources;
        std::string text;
        while (std::getline(list, text))
        {
            if (text.empty() || text[0] == '#')
                continue;
            std::istringstream words(text);
            std::string kind, description, output;
            ASSERT_TRUE(bool(words >> kind >> description >> output)) << text;
            SCOPED_TRACE(output);
            const std::filesystem::path target = m_Temp.Path() / output;
            std::filesystem::create_directories(target.parent_path());
            const vhRunResult run = Run({kind, (sources / description).string(), target.string()});
            ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
            EXPECT_EQ(vhFileBytes(target), vhFileBytes(data / output));
            ++made;
        }
    }

    const char* m_Name;
    vhTempFolder m_Temp;
};
