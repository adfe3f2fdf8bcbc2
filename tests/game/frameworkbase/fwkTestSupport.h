// fwkTestSupport: what the framework's tests share: a catcher of reports and a temporary current folder.
#pragma once

#include "qkErrorManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// Records every report that reaches the registry's default handler (the framework's codes are not
// registered) from its construction to its destruction, which puts the handler in place before back.
class fwkReportCatch
{
public:
    struct Report
    {
        uint32_t m_Code;
        std::string m_Message;
    };

    fwkReportCatch()
    {
        s_Reports.clear();
        m_Previous = qkErrorManager::Get()->SetDefaultHandler(Record);
    }
    ~fwkReportCatch() { qkErrorManager::Get()->SetDefaultHandler(m_Previous); }
    fwkReportCatch(const fwkReportCatch&) = delete;
    fwkReportCatch& operator=(const fwkReportCatch&) = delete;

    const std::vector<Report>& All() const { return s_Reports; }
    size_t Count() const { return s_Reports.size(); }
    // How many reports carry the text.
    size_t CountContaining(const std::string& text) const
    {
        size_t count = 0;
        for (const Report& report : s_Reports)
            count += report.m_Message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    void Clear() { s_Reports.clear(); }

private:
    static bool Record(const qkErrorInfo& info)
    {
        s_Reports.push_back({info.m_Code, info.m_Message});
        return false;
    }

    static inline std::vector<Report> s_Reports;
    qkErrorHandler m_Previous = nullptr;
};

// Each test runs in a fresh temporary folder made its current folder, with its reports caught.
class fwkFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("fwkTest"));
        m_Folder = m_Temp.Path();
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
    }

    std::string PathOf(const std::string& name) const { return (m_Folder / name).string(); }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(PathOf(name)).parent_path());
        std::ofstream file(PathOf(name), std::ios::binary | std::ios::trunc);
        file << bytes;
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
    std::filesystem::path m_OldFolder;
    fwkReportCatch m_Reports;
};
