// Tests of the sample localisation files of the data folder, in both languages and both byte orders.
#include "lcDataHandlerL.h"
#include "lcTestSupport.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// The fixtures folder is tests/fixtures of the source tree; data/ is beside tests/.
std::filesystem::path TextsFolder()
{
    // VH_FIXTURES_DIR must have no trailing slash. From tests/fixtures the first parent_path gives
    // tests and the second the root, but from "tests/fixtures/" the first step would only drop the
    // slash and the result would end in tests/data/overlay/texts.
    return std::filesystem::path(VH_FIXTURES_DIR).parent_path().parent_path() / "data" / "overlay" / "texts";
}

std::string ReadBytes(const std::filesystem::path& path)
{
    // Binary mode keeps each byte as it is on the disk; a translated line end would shift the
    // two-byte units that the swap relies on. A file that can't be opened gives an empty string,
    // which then fails the check of the mark.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every key of every loaded file with its text, and the file name its entry came from.
std::map<std::string, std::pair<std::u16string, std::string>> Table(lcDataHandlerL& handler)
{
    std::map<std::string, std::pair<std::u16string, std::string>> all;
    for (int32_t i = 0; i < handler.GetFileCount(); ++i)
        for (const auto& [key, entry] : lcEntries(*handler.GetFile(i)))
            all[handler.GetFile(i)->GetName().c_str() + std::string("/") + key] = {
                // Only the name after the last backslash is kept, since the two tables compared
                // come from different folders. Without a backslash, npos + 1 wraps to 0 and the
                // whole string stays.
                entry.m_Text, entry.m_Source.substr(entry.m_Source.find_last_of('\\') + 1)};
    return all;
}

} // namespace

class lcSampleData : public lcFileTest
{
};

TEST_F(lcSampleData, BothLanguagesLoadWithTheirDatesAndPrototypeNames)
{
    const qkString folder(TextsFolder().string().c_str());
    // One set per language over all its files, so a key that two files share counts once, and
    // which file holds it plays no part in the comparison.
    std::set<std::string> keys[2];
    const char* languages[2] = {"uk", "fr"};
    for (int l = 0; l < 2; ++l)
    {
        lcDataHandlerL handler;
        EXPECT_EQ(handler.LoadLanguage(folder, qkString(languages[l])), 4u) << languages[l];
        EXPECT_TRUE(Reports().empty()) << AllReports();
        for (int32_t i = 0; i < handler.GetFileCount(); ++i)
            for (const auto& [key, entry] : lcEntries(*handler.GetFile(i)))
            {
                keys[l].insert(key);
                // An ampersand left in a loaded text counts as an unresolved reference, so the
                // sample texts can't use a literal one.
                EXPECT_EQ(entry.m_Text.find(u'&'), std::u16string::npos) << key << " is left with a reference";
                EXPECT_FALSE(entry.m_Text.empty()) << key;
            }
        EXPECT_EQ(lcWide(handler.GetText("FORMAT_DATE")), u"DD/MM/YYYY");
        for (int month = 1; month <= 12; ++month)
            EXPECT_FALSE(handler.GetText(("A__MONTH" + std::to_string(month)).c_str()).IsEmpty()) << month;
        EXPECT_FALSE(handler.GetText("house_small_var1").IsEmpty());
        // The editor's, the main file and the overlay's texts are of the directive format, the prototype names
        // of the key-value format.
        EXPECT_EQ(handler.GetFile(0)->GetVersion(), 3);
        // The indices follow the load order, so a sample file added before the last one moves
        // these expectations.
        EXPECT_EQ(handler.GetFile(1)->GetVersion(), 3);
        EXPECT_EQ(handler.GetFile(2)->GetVersion(), 3);
        EXPECT_EQ(handler.GetFile(3)->GetVersion(), 2);
        EXPECT_FALSE(handler.GetText("TEXT_EDIT_BUTTON_RELIEF_VALLEYS").IsEmpty());
        EXPECT_FALSE(handler.GetText("BOX_PAUSE_HINT").IsEmpty());
        EXPECT_NE(handler.GetSourceFile("A__MONTH1").Find(qkString("_dates.loc")), 0xFFFFFFFFu);
    }
    // A key present in one language only fails here; lcEntries has already put the keys in lower
    // case.
    EXPECT_EQ(keys[0], keys[1]);

    lcDataHandlerL uk;
    uk.LoadLanguage(folder, qkString("uk"));
    EXPECT_EQ(lcWide(uk.GetText("TEXT_WELCOME")),
              u"Welcome to New Harbour, mayor!\r\n  The council of Varnholm trusts you.");
    // A lone CR is expected here, where TEXT_WELCOME has CR LF followed by two spaces.
    EXPECT_EQ(lcWide(uk.GetText("town_hall_desc")), u"The seat of the council of New Harbour.\rBuild it first.");
    EXPECT_EQ(lcWide(uk.GetText("TEXT_TODAY")), u"Today is DD/MM/YYYY.");
    lcDataHandlerL fr;
    // The upper-case name must find the same files that "fr" found in the loop.
    fr.LoadLanguage(folder, qkString("FR"));
    EXPECT_EQ(lcWide(fr.GetText("A__MONTH2")), u"f\u00e9vrier");
    EXPECT_EQ(lcWide(fr.GetText("school")), u"\u00c9cole");
}

TEST_F(lcSampleData, BigEndianCopiesGiveEqualTables)
{
    // Every sample file is copied big-endian with its mark FE FF.
    for (const auto& item : std::filesystem::directory_iterator(TextsFolder()))
    {
        const std::string bytes = ReadBytes(item.path());
        // Stops the test before a file without the little-endian mark is swapped into something
        // that is not big-endian.
        ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE") << item.path().filename();
        std::string swapped = bytes;
        // Swapping each pair also turns the mark: FF FE 41 00 becomes FE FF 00 41. The bound i + 1
        // leaves an odd last byte where it is.
        for (size_t i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        WriteBytes("texts/" + item.path().filename().string(), swapped);
    }
    for (const char* language : {"uk", "fr"})
    {
        lcDataHandlerL little;
        lcDataHandlerL big;
        little.LoadLanguage(qkString(TextsFolder().string().c_str()), qkString(language));
        big.LoadLanguage(qkString(PathOf("texts").c_str()), qkString(language));
        const auto table = Table(little);
        // Two loads that both failed would give equal empty tables, so a minimum size is asked for
        // first.
        EXPECT_GT(table.size(), 20u) << language;
        EXPECT_EQ(Table(big), table) << language;
    }
    EXPECT_TRUE(Reports().empty()) << AllReports();
}
