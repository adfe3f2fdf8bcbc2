// qkINITestSupport: a fresh folder per test for INI files written and read back, and report catching.
#pragma once

#include "qkINI.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "vhTempFolder.h"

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
        ASSERT_TRUE(m_Temp.Make("qkINITest"));
        m_Folder = m_Temp.Path();
    }
    void TearDown() override { m_Temp.Remove(); }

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

    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
    qkMemReportCatcher m_Reports{{qkERR_FAILED, qkERR_TRACE, qkERR_WARNING}};
};

// The text a lookup leaves in the current value.
inline std::string Lookup(qkINI& ini, const char* section, const char* key, const char* defaultText = nullptr)
{
    ini.GetValue(section, key, defaultText);
    return ini.GetCurrentValue().c_str();
}
