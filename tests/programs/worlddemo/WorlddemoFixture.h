// WorlddemoFixture: the built worlddemo run headless in a temporary folder laid out as the build lays it out.
#pragma once

#include "qkFileZipDir.h"
#include "qkString.h"
#include "qkZipEntryInfo.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// A program folder bin/ holding the program (a link to the built one, so that the program's own path names
// this folder) beside a fresh copy DATA/ of the sample data folder.
class WorlddemoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("WorlddemoTest"));
        m_Root = m_Temp.Path();
        std::filesystem::create_directories(m_Root / "bin");
        std::filesystem::create_symlink(VH_WORLDDEMO, m_Root / "bin" / "worlddemo");
        std::filesystem::copy(VH_DATA_DIR, m_Root / "DATA", std::filesystem::copy_options::recursive);
    }
    void TearDown() override { m_Temp.Remove(); }

    // Runs the program headless from the temporary folder, standard input not a terminal.
    vhRunResult Worlddemo(std::vector<std::string> args)
    {
        std::vector<std::string> all = {(m_Root / "bin" / "worlddemo").string(), "--headless"};
        all.insert(all.end(), args.begin(), args.end());
        setenv("VH_MESSAGEBOX", "headless", 1);
        return vhRunProgram(all, m_Root, m_Root);
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream file(m_Root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_Root / name); }

    // The names of the entries of an archive in lower case, read with the core's reader.
    std::set<std::string> Entries(const std::string& name) const
    {
        std::set<std::string> names;
        qkFileZipDir zip;
        if (!zip.Open((m_Root / name).c_str(), "rb") || !zip.GoToFirstFile())
            return names;
        do
        {
            qkZipEntryInfo info;
            qkString entry;
            if (!zip.GetCurrentFileInfo(info, entry))
                break;
            entry.MakeLower();
            names.insert(entry.c_str());
        } while (zip.GoToNextFile());
        return names;
    }

    static bool Has(const vhRunResult& run, const std::string& text)
    {
        return run.m_Output.find(text) != std::string::npos;
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
};
