// plPackTestSupport: a pack folder and a data folder per test, packs written for real, the data folder's hash.
#pragma once

#include "CustomizeTemplateFile.h"
#include "plImportHost.h"
#include "plImportOp.h"
#include "qkDateTime.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "qkUniString.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// The templates of a custom-graphics file read through the game's own reader, each as the bytes of its record
// (two records are equal when their bytes are), by name; empty, with a failure, when the file is refused.
inline std::map<std::string, std::string> plReadTemplateBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    qkStreamBin stream;
    stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    CustomizeTemplateFile::Templates templates(100);
    std::map<std::string, std::string> out;
    EXPECT_TRUE(CustomizeTemplateFile::Read(stream, templates)) << path;
    templates.ForEach([&out](const qkString& name, CustomizeRepro* repro) {
        qkStreamBin record;
        record.SetMode(qkSTREAM_MODE_WRITE);
        repro->Serialize(record);
        out[name.c_str()] = std::string(reinterpret_cast<const char*>(record.GetBuffer()), record.GetLength());
    });
    return out;
}

// The window's part in an import: keeps the current file, records every result shown and answers from a list
// (OK when it is empty).
class plTestHost : public plImportHost
{
public:
    qkUniString& GetCurrentFile() override { return m_CurrentFile; }
    int32_t ShowResult(int32_t code) override
    {
        m_Shown.push_back(code);
        if (m_Answers.empty())
            return plAnswer_Ok;
        const int32_t answer = m_Answers.front();
        m_Answers.pop_front();
        return answer;
    }
    std::string CurrentFile() const { return qkToNarrow(m_CurrentFile).c_str(); }

    qkUniString m_CurrentFile;
    std::vector<int32_t> m_Shown;
    std::deque<int32_t> m_Answers;
};

using plPackEntries = std::vector<std::pair<std::string, std::string>>;

// Runs in <temp>/downloads (the pack's folder, the working folder of an import) beside <temp>/game/DATA,
// the data folder, which lies elsewhere as the game's would.
class plPackFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("plPackTest"));
        m_Root = std::filesystem::canonical(m_Temp.Path());
        m_Packs = m_Root / "downloads";
        m_Data = m_Root / "game" / "DATA";
        std::filesystem::create_directories(m_Packs);
        std::filesystem::create_directories(m_Data / "Config");
        std::ofstream(m_Data / "Config" / "Lists.ini") << "[LARGEBUILDINGS]\nKeep0 = farm\n";
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Packs);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
    }

    // Writes a pack into the pack folder in the variant form, as Crateforge does.
    void WritePack(const std::string& name, const plPackEntries& entries)
    {
        qkFileZipDir zip((m_Packs / name).c_str(), "wb");
        qkDateTime time;
        time.Set(2006, 1, 2, 3, 4, 6);
        for (const auto& [entryName, text] : entries)
        {
            qkStreamBin source;
            source.CreateCopy(text.data(), uint32_t(text.size()));
            ASSERT_TRUE(zip.AddFile(entryName.c_str(), source, text.size(), time, false)) << entryName;
        }
        ASSERT_TRUE(zip.Close());
    }

    // Names, kinds, sizes and bytes of everything below the data folder (links not followed), so that a
    // test sees any change in it.
    std::string DataTreeHash() const { return TreeHash(m_Data); }
    static std::string TreeHash(const std::filesystem::path& folder)
    {
        uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](const std::string& text) {
            for (unsigned char c : text)
                hash = (hash ^ c) * 1099511628211ull;
        };
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths)
        {
            mix(path.lexically_relative(folder).string());
            const auto status = std::filesystem::symlink_status(path);
            mix(std::to_string(int(status.type())));
            if (status.type() == std::filesystem::file_type::regular)
            {
                std::ifstream file(path, std::ios::binary);
                mix(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
            }
        }
        return std::to_string(paths.size()) + ":" + std::to_string(hash);
    }

    static qkUniString Wide(const std::string& text) { return qkToWideString(qkString(text.c_str())); }

    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
    std::filesystem::path m_Packs;
    std::filesystem::path m_Data;
    std::filesystem::path m_OldFolder;
};
