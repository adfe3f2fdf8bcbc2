// lcTestSupport: real .loc files written into a folder of the test, reports caught, tables compared.
#pragma once

#include "lcTextTable.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// How a test file is encoded on the disk.
enum class lcEncoding
{
    LittleWithMark,
    BigWithMark,
    LittleWithoutMark,
};

// The bytes of a text in UTF-16 of the given form.
inline std::string lcUtf16(const std::u16string& text, lcEncoding encoding = lcEncoding::LittleWithMark)
{
    std::string bytes;
    if (encoding == lcEncoding::LittleWithMark)
        bytes = "\xFF\xFE";
    else if (encoding == lcEncoding::BigWithMark)
        bytes = "\xFE\xFF";
    const size_t start = bytes.size();
    bytes.resize(start + 2 * text.size());
    char* out = bytes.data() + start;
    const bool big = encoding == lcEncoding::BigWithMark;
    for (const char16_t* c = text.data(); c != text.data() + text.size(); ++c, out += 2)
    {
        out[big ? 1 : 0] = static_cast<char>(*c & 0xFF);
        out[big ? 0 : 1] = static_cast<char>(*c >> 8);
    }
    return bytes;
}

inline std::u16string lcWide(const qkUniString& s)
{
    return std::u16string(s.c_str(), s.GetLength());
}

// Every entry of a table: table key -> (key as written, text, source file).
struct lcEntryView
{
    std::string m_Key;
    std::u16string m_Text;
    std::string m_Source;
    bool operator==(const lcEntryView&) const = default;
};
inline std::map<std::string, lcEntryView> lcEntries(const lcTextTable& table)
{
    std::map<std::string, lcEntryView> all;
    table.ForEachEntry([&](const lcTextEntry& entry) {
        qkString tableKey;
        tableKey = entry.m_Key.c_str();
        tableKey.MakeLower();
        all[tableKey.c_str()] = {entry.m_Key.c_str(), lcWide(entry.m_Text), entry.m_SourceFile.c_str()};
    });
    return all;
}

// Each test writes its files into a folder of its own and sees the localisation reports (code 0xFFFFFFFF)
// instead of a dialog.
class lcFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("lcFileTest"));
        s_Reports.clear();
        qkErrorManager::Get()->GetError(qkERR_FAILED, m_Previous);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, m_Previous.m_Name, Record});
    }
    void TearDown() override
    {
        qkErrorManager::Get()->SetHandler(m_Previous);
        m_Temp.Remove();
    }

    std::string PathOf(const std::string& name) const { return (m_Temp.Path() / name).string(); }

    // Writes the text as a UTF-16 file and gives its path.
    std::string Write(const std::string& name, const std::u16string& text,
                      lcEncoding encoding = lcEncoding::LittleWithMark) const
    {
        return WriteBytes(name, lcUtf16(text, encoding));
    }
    std::string WriteBytes(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = m_Temp.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    static const std::vector<std::string>& Reports() { return s_Reports; }
    static std::string AllReports()
    {
        std::string all;
        for (const std::string& report : s_Reports)
            all += report + "\n";
        return all;
    }

    vhTempFolder m_Temp;

private:
    static bool Record(const qkErrorInfo& info)
    {
        s_Reports.push_back(info.m_Message);
        return false;
    }

    static inline std::vector<std::string> s_Reports;
    qkErrorEntry m_Previous;
};
