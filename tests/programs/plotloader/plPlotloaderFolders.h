// plPlotloaderFolders: an installation of the importer in a test's folder: bin, its DATA, and a downloads folder.
#pragma once

#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// <temp>/bin is the program folder, <temp>/DATA its data folder with the importer's settings, texts and picture
// from the sample data, <temp>/downloads the folder the packs lie in.
class plPlotloaderFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("plPlotloader"));
        m_Root = std::filesystem::canonical(m_Temp.Path());
        m_Bin = m_Root / "bin";
        m_Data = m_Root / "DATA";
        m_Downloads = m_Root / "downloads";
        for (const auto& folder : {m_Bin, m_Data / "Config", m_Data / "Plotloader", m_Downloads})
            std::filesystem::create_directories(folder);
        const std::filesystem::path source = VH_DATA_DIR;
        for (const char* name :
             {"Config/Plotloader.ini", "Config/Language.ini", "Plotloader/plotloader_eng.loc", "Plotloader/Back.bmp"})
            std::filesystem::copy_file(source / name, m_Data / name);
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Bin);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
    }

    // Packs a fixture folder of tests/fixtures/packs with Crateforge into the downloads folder.
    std::filesystem::path MakePack(const std::string& fixture, const std::string& name)
    {
        const std::filesystem::path folder = m_Root / "packs" / fixture;
        std::filesystem::create_directories(folder.parent_path());
        std::filesystem::copy(std::filesystem::path(VH_FIXTURES_DIR) / "packs" / fixture, folder,
                              std::filesystem::copy_options::recursive);
        const vhRunResult run =
            vhRunProgram({VH_CRATEFORGE, folder.string(), (m_Downloads / name).string()}, m_Root, m_Root);
        EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        return m_Downloads / name;
    }

    void WriteText(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // Names and bytes of everything below the folder.
    static std::string TreeText(const std::filesystem::path& folder)
    {
        std::vector<std::string> lines;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            std::string line = entry.path().lexically_relative(folder).string();
            if (entry.is_regular_file())
            {
                std::ifstream file(entry.path(), std::ios::binary);
                line += "=" + std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines)
            out += line + "\n";
        return out;
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
    std::filesystem::path m_Bin;
    std::filesystem::path m_Data;
    std::filesystem::path m_Downloads;
    std::filesystem::path m_OldFolder;
};
