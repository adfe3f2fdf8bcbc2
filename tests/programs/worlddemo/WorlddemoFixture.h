// WorlddemoFixture: the built worlddemo run headless in a temporary folder laid out as the build lays it out.
#pragma once

#include "qkFileZipDir.h"
#include "qkString.h"
#include "qkZipEntryInfo.h"
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A program folder bin/ holding the program (a copy of the built one, so that the program's own path names
// this folder) beside a fresh copy DATA/ of the sample data folder.
class WorlddemoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("WorlddemoTest"));
        m_Root = m_Temp.Path();
        LayOut(m_Root, VH_DATA_DIR);
    }
    void TearDown() override { m_Temp.Remove(); }

    // Lays out bin/ with the program beside DATA/, a copy of the data folder `data`.
    static void LayOut(const std::filesystem::path& root, const std::filesystem::path& data)
    {
        ASSERT_TRUE(vhCopyProgram(VH_WORLDDEMO, root / "bin"));
        std::filesystem::copy(data, root / "DATA", std::filesystem::copy_options::recursive);
    }

    // Runs the program headless from the folder `root`, standard input not a terminal. A run that several cases
    // of a suite check is made once, in a folder of the suite's own.
    static vhRunResult Worlddemo(const std::filesystem::path& root, std::vector<std::string> args)
    {
        std::vector<std::string> all = {(root / "bin" / "worlddemo").string(), "--headless"};
        all.insert(all.end(), args.begin(), args.end());
        setenv("VH_MESSAGEBOX", "headless", 1);
        return vhRunProgram(all, root, root);
    }
    // Runs the program headless from the test's own folder.
    vhRunResult Worlddemo(std::vector<std::string> args) const { return Worlddemo(m_Root, std::move(args)); }

    static std::string Read(const std::filesystem::path& root, const std::string& name)
    {
        std::ifstream file(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::string Read(const std::string& name) const { return Read(m_Root, name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_Root / name); }

    // The names of the entries of an archive in lower case, read with the core's reader.
    static std::set<std::string> Entries(const std::filesystem::path& root, const std::string& name)
    {
        std::set<std::string> names;
        qkFileZipDir zip;
        if (!zip.Open((root / name).c_str(), "rb") || !zip.GoToFirstFile())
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
    std::set<std::string> Entries(const std::string& name) const { return Entries(m_Root, name); }

    // A run that several cases of a suite check: made once when the suite starts, in a folder of its own that
    // goes when the suite ends.
    struct SharedRun
    {
        vhTempFolder m_Temp;
        vhRunResult m_Run;
        const std::filesystem::path& Root() const { return m_Temp.Path(); }
    };
    static std::unique_ptr<SharedRun> RunOnce(const char* stem, std::vector<std::string> args)
    {
        auto shared = std::make_unique<SharedRun>();
        if (shared->m_Temp.Make(stem))
        {
            LayOut(shared->Root(), VH_DATA_DIR);
            shared->m_Run = Worlddemo(shared->Root(), std::move(args));
        }
        return shared;
    }

    static bool Has(const vhRunResult& run, const std::string& text)
    {
        return run.m_Output.find(text) != std::string::npos;
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
};
