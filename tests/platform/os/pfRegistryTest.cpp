// Tests of the user-specific registry values kept in the settings file.
#include "pfRegistry.h"

#include "ScopedSetting.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Every test keeps its values in a settings file of its own, inside a folder that does not exist yet.
class pfRegistryTest : public testing::Test
{
protected:
    // Only the temporary folder is made here. The setting then points the registry at the file, so
    // the user's own values are not touched.
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("pfRegistryTest"));
        m_File = (m_Temp.Path() / "config" / "Varnholm" / "registry.ini").string();
        m_Setting = std::make_unique<ScopedSetting>(pfREGISTRY_SETTING, m_File.c_str());
    }

    // The size counts the terminating zero, so "-5" is stored as three bytes.
    static int32_t WriteText(const pfRegKey& key, const char* name, const char* text)
    {
        return pfRegWriteUSValue(key, name, pfREG_SZ, text, static_cast<uint32_t>(std::strlen(text) + 1),
                                 pfSHREGSET_FORCE_HKCU);
    }

    static std::string QueryText(const pfRegKey& key, const char* name, int32_t* result = nullptr)
    {
        char buffer[512] = {};
        uint32_t size = sizeof(buffer);
        uint32_t type = 0;
        const int32_t answer = pfRegQueryUSValue(key, name, &type, buffer, &size, false, nullptr, 0);
        if (result != nullptr)
            *result = answer;
        return answer == pfREG_OK ? std::string(buffer, strnlen(buffer, size)) : std::string("<none>");
    }

    vhTempFolder m_Temp;
    std::string m_File;
    // Held by pointer because the path is known only in SetUp. Declared last, it is destroyed
    // first, so the setting is put back before the file name and the folder go.
    std::unique_ptr<ScopedSetting> m_Setting;
};

TEST_F(pfRegistryTest, TheSettingMovesTheFileAndTheDefaultIsUnderTheConfigurationFolder)
{
    EXPECT_EQ(pfRegistryFilePath(), m_File);
    // The scoped settings pile up until the test ends, each taking away or replacing one source.
    // The order this shows is the registry's own setting, then XDG_CONFIG_HOME, then .config under
    // HOME.
    ScopedSetting none(pfREGISTRY_SETTING, nullptr);
    ScopedSetting config("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(pfRegistryFilePath(), "/somewhere/config/Varnholm/registry.ini");
    ScopedSetting noConfig("XDG_CONFIG_HOME", nullptr);
    ScopedSetting home("HOME", "/home/player");
    EXPECT_EQ(pfRegistryFilePath(), "/home/player/.config/Varnholm/registry.ini");
}

TEST_F(pfRegistryTest, WrittenValuesReadBackAfterTheFileIsMadeWithItsFolders)
{
    const pfRegKey key("Software\\Varnholm\\Restrictions\\Shadow");
    // Reading before the file exists must simply find nothing.
    EXPECT_EQ(QueryText(key, "Min"), "<none>");
    ASSERT_EQ(WriteText(key, "Min", "-5"), pfREG_OK);
    ASSERT_EQ(WriteText(key, "Max", "10"), pfREG_OK);
    EXPECT_TRUE(std::filesystem::exists(m_File));
    EXPECT_EQ(QueryText(key, "Min"), "-5");
    EXPECT_EQ(QueryText(key, "Max"), "10");
    // Keys and names are found whatever their case and separators; a second write replaces the value.
    const pfRegKey other("software/VARNHOLM//restrictions/shadow/");
    EXPECT_EQ(QueryText(other, "min"), "-5");
    ASSERT_EQ(WriteText(other, "MAX", "12"), pfREG_OK);
    EXPECT_EQ(QueryText(key, "Max"), "12");
    int32_t result = 0;
    // A value belongs to its exact key: the parent key does not see what is stored under
    // Restrictions\Shadow.
    EXPECT_EQ(QueryText(pfRegKey("Software\\Varnholm"), "Min", &result), "<none>");
    EXPECT_EQ(result, pfREG_NOT_FOUND);
}

TEST_F(pfRegistryTest, AnyBytesSurviveInNamesKeysAndValues)
{
    // The bytes include those that shape the file's lines, such as brackets, the equals sign, the
    // colon and line breaks. They must come back as data and not split or end an entry.
    const std::string bytes("a=b\\c\n[d];e\r\x01\x7F\xE9:\0z", 16);
    const pfRegKey key("Odd=Key]\\[Sub;");
    ASSERT_EQ(pfRegWriteUSValue(key, "n=a]m[e;\n", pfREG_SZ, bytes.data(), static_cast<uint32_t>(bytes.size()), 0),
              pfREG_OK);
    char buffer[64] = {};
    uint32_t size = sizeof(buffer);
    uint32_t type = 0;
    ASSERT_EQ(pfRegQueryUSValue(key, "n=a]m[e;\n", &type, buffer, &size, false, nullptr, 0), pfREG_OK);
    EXPECT_EQ(type, pfREG_SZ);
    EXPECT_EQ(std::string(buffer, size), bytes);
}

TEST_F(pfRegistryTest, SmallBuffersAndDefaults)
{
    const pfRegKey key("K");
    ASSERT_EQ(WriteText(key, "Long", "abcdef"), pfREG_OK);
    char buffer[4] = {};
    uint32_t size = sizeof(buffer);
    // "abcdef" with its zero needs 7 bytes. The buffer of 4 receives the first four without a
    // terminating zero, which is why they are compared by length, and size reports the 7 that are
    // needed.
    EXPECT_EQ(pfRegQueryUSValue(key, "Long", nullptr, buffer, &size, false, nullptr, 0), pfREG_MORE_DATA);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // The call above left 7 in size, more than the buffer holds, so it must be set again before
    // the next call.
    size = sizeof(buffer);
    // With a default given, a missing value counts as found: the three bytes of "xy" and its zero
    // are copied and the result is OK.
    EXPECT_EQ(pfRegQueryUSValue(key, "Missing", nullptr, buffer, &size, false, "xy", 3), pfREG_OK);
    EXPECT_EQ(size, 3u);
    EXPECT_STREQ(buffer, "xy");
}

TEST_F(pfRegistryTest, AFileThatCannotBeWrittenFailsTheWriteAndKeepsTheOldValues)
{
    const pfRegKey key("K");
    ASSERT_EQ(WriteText(key, "A", "1"), pfREG_OK);
    // A folder where the writer's temporary file would go makes the write fail, whatever the process's rights.
    std::filesystem::create_directory(m_File + ".new");
    EXPECT_EQ(WriteText(key, "A", "2"), pfREG_WRITE_FAULT);
    // The failed write must not show in later reads either, neither from the file nor from any
    // values held in memory.
    EXPECT_EQ(QueryText(key, "A"), "1");
}

TEST_F(pfRegistryTest, DamagedLinesAreSkippedAndTheRestIsRead)
{
    // The test writes the file itself, so it must also make the folders that a registry write
    // would have made.
    std::filesystem::create_directories(std::filesystem::path(m_File).parent_path());
    // An entry needs an equals sign, a number, a colon and its text. Under K only A has them all,
    // and the number is not part of the value read. The unclosed "[broken" starts no key of that
    // name, so C is not found there.
    std::ofstream(m_File) << "garbage line\n[K]\nno equal sign\nA=1:kept\nB=no colon\n[broken\nC=1:lost\n";
    EXPECT_EQ(QueryText(pfRegKey("K"), "A"), "kept");
    EXPECT_EQ(QueryText(pfRegKey("K"), "B"), "<none>");
    EXPECT_EQ(QueryText(pfRegKey("broken"), "C"), "<none>");
}

} // namespace
