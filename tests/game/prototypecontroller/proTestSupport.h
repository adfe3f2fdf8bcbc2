// proTestSupport: what the prototype tests share: a catcher of reports and a data folder beside bin/.
#pragma once

#include "qkErrorManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// Records every report that reaches the registry's default handler, from construction to destruction.
class proReportCatch
{
public:
    proReportCatch()
    {
        s_Reports.clear();
        m_Previous = qkErrorManager::Get()->SetDefaultHandler(Record);
        m_PreviousFailed = qkErrorManager::Get()->SetHandler({0xFFFFFFFFu, "Failed", Record});
    }
    ~proReportCatch()
    {
        qkErrorManager::Get()->SetDefaultHandler(m_Previous);
        qkErrorManager::Get()->SetHandler({0xFFFFFFFFu, "Failed", m_PreviousFailed});
    }
    proReportCatch(const proReportCatch&) = delete;
    proReportCatch& operator=(const proReportCatch&) = delete;

    size_t Count() const { return s_Reports.size(); }
    size_t CountContaining(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& report : s_Reports)
            count += report.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    void Clear() { s_Reports.clear(); }

private:
    static bool Record(const qkErrorInfo& info)
    {
        s_Reports.push_back(info.m_Message);
        return false;
    }

    static inline std::vector<std::string> s_Reports;
    qkErrorHandler m_Previous = nullptr;
    qkErrorHandler m_PreviousFailed = nullptr;
};

// Each test runs with a fresh program folder "bin" as its current folder, so that "../Data" and
// "..\data" name folders of the test.
class proFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("proTest"));
        m_Root = m_Temp.Path();
        std::filesystem::create_directories(m_Root / "bin");
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Root / "bin");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
    }

    // A file under the root (the folder above bin/).
    void Write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = m_Root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream file(m_Root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_Root / name); }

    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
    std::filesystem::path m_OldFolder;
    proReportCatch m_Reports;
};
