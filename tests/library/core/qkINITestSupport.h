// qkINITestSupport: a fresh folder per test for INI files written and read back, and report catching.
#pragma once

#include "qkINI.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

// Each test gets its own temporary folder (removed afterwards) and catches the INI reports, so that no
// dialog is shown and the test can check what was said.
class qkINIFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qkINITest.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::permissions(m_Folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_Folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return (m_Folder / name).string(); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream file(PathOf(name), std::ios::binary);
        file << text;
        return PathOf(name);
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream file(PathOf(name), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path m_Folder;
    qkMemReportCatcher m_Reports{{qkERR_FAILED, qkERR_TRACE}};
};

// The text a lookup leaves in the current value.
inline std::string Lookup(qkINI& ini, const char* section, const char* key, const char* defaultText = nullptr)
{
    ini.GetValue(section, key, defaultText);
    return ini.GetCurrentValue().c_str();
}
