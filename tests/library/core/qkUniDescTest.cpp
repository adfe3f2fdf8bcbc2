// Tests of the text descriptions and of the UTF-16 file reader, on real files in a temporary folder.
#include "qkUniDesc.h"
#include "ReadUnicodeTextFile.h"
#include "qkInstruction.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkUniDescFile.h"
#include "qkUniString.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// The bytes of a text as UTF-16, little- or big-endian, with or without a byte-order mark.
std::string Utf16(const std::u16string& text, bool bigEndian, bool mark)
{
    // The mark is put in front as an ordinary character, so it gets the same byte order as the
    // text: FF FE for little-endian, FE FF for big-endian.
    std::u16string all = mark ? u"\uFEFF" + text : text;
    std::string bytes;
    for (char16_t c : all)
    {
        // Splitting by mask and shift gives the same bytes on every machine. U+4E16 becomes 16 4E
        // in little-endian order and 4E 16 in big-endian order.
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>(c >> 8);
        // The braces matter: they build a string of two characters, whereas parentheses would mean
        // a repeat count and one character.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

std::u16string Wide(const qkUniString& s)
{
    return std::u16string(s.c_str(), s.GetLength());
}

// Runs each test with a fresh temporary folder as the current one, so that relative names such as
// "de/menu.txt" lead to files the test has written itself.
class qkUniDescTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be remembered before the switch, because TearDown returns to it.
        m_OldFolder = std::filesystem::current_path();
        ASSERT_TRUE(m_Temp.Make("qkUniDescTest"));
        m_Folder = m_Temp.Path();
        std::filesystem::current_path(m_Folder);
    }

    void TearDown() override
    {
        std::error_code ignored;
        // The folder must be left before it is removed, or the process would stand in a folder
        // that no longer exists. The error code form keeps a failure here from throwing.
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
    }

    static void WriteFile(const std::string& name, const std::string& bytes)
    {
        std::filesystem::path path(name);
        // A bare file name has no parent path and therefore no folder to create.
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        std::ofstream file(name, std::ios::binary);
        file << bytes;
    }

    static std::u16string TextOf(const qkUniDescFile& description, const char* key)
    {
        const qkUniString* text = description.GetText(key);
        // The marker distinguishes a key that is absent from one whose text is empty.
        return text != nullptr ? Wide(*text) : u"<none>";
    }

    // As a member it lives from before SetUp until after TearDown, so its count runs over the
    // whole test, including every pass of a loop.
    qkMemReportCatcher m_Catcher{{qkERR_FAILED, qkERR_TRACE}};
    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
    std::filesystem::path m_OldFolder;
};

} // namespace

TEST_F(qkUniDescTest, TheReaderTakesEitherByteOrderAndDropsAHalfCharacter)
{
    const std::u16string text = u"TITLE \"H\u00e9llo \u4e16\"\r\nEND";
    // In the last case U+FFFE written little-endian gives the bytes FE FF, which read as the
    // big-endian mark. The z that follows is stored as 7A 00 and so comes out as U+7A00.
    const struct
    {
        const char* m_Label;
        std::string m_Bytes;
        std::u16string m_Expected;
    } cases[] = {
        {"little-endian with mark", Utf16(text, false, true), text},
        {"big-endian with mark", Utf16(text, true, true), text},
        {"little-endian without mark", Utf16(text, false, false), text},
        {"odd last byte", Utf16(u"ab", false, true) + "c", u"ab"},
        {"empty", "", u""},
        {"one byte", "x", u""},
        {"only a mark", Utf16(u"", true, true), u""},
        {"zero character", Utf16(u"ab", false, false) + std::string(2, '\0') + Utf16(u"cd", false, false), u"ab"},
        {"reversed mark without text before", Utf16(u"\uFFFEz", false, false), u"\u7a00"},
    };
    // A file without a mark is taken as little-endian, an odd last byte is dropped, and a zero
    // character ends the text. Files too short for a character still count as read and give an
    // empty text.
    for (const auto& c : cases)
    {
        WriteFile("text.txt", c.m_Bytes);
        // Starts filled so that a reader which left its target alone for an empty file would be
        // noticed.
        qkUniString out(u"old");
        EXPECT_TRUE(ReadUnicodeTextFile(out, qkString("text.txt"))) << c.m_Label;
        EXPECT_EQ(Wide(out), c.m_Expected) << c.m_Label;
    }
    qkUniString out(u"old");
    // A missing file also clears the target but is not reported here; LoadDesc makes that report.
    EXPECT_FALSE(ReadUnicodeTextFile(out, qkString("missing.txt")));
    EXPECT_EQ(Wide(out), u"");
    EXPECT_EQ(m_Catcher.Count(), 0u);
}

TEST_F(qkUniDescTest, LinesEnterQuotedTextsUnderTheirKeys)
{
    // Blanks before the key are skipped, and the text is what stands between the first two quotes.
    // Keys are narrowed to the low byte of each character, so U+0141 turns into 0x41, the letter
    // A. A carriage return ends the line, which is why the quotes after it in BROKEN are not
    // found. A key without a closed text is reported; a blank line is not.
    const struct
    {
        std::u16string m_Line;
        const char* m_Key;
        std::u16string m_Text;
        bool m_Reported;
    } cases[] = {
        {u"TITLE \"Hello\"", "TITLE", u"Hello", false},
        {u"  \tNAME\t\"two words\" ignored after", "NAME", u"two words", false},
        {u"EMPTY \"\"", "EMPTY", u"", false},
        {u"CRLF \"line\"\r", "CRLF", u"line", false},
        {u"WIDE \"\u00e0 \u4e16\"", "WIDE", u"\u00e0 \u4e16", false},
        {u"\u0141ETTER \"x\"", "AETTER", u"x", false},
        {u"TITLE Hello", "TITLE", u"<none>", true},
        {u"OPEN \"not closed", "OPEN", u"<none>", true},
        {u"BROKEN \r\"late\"", "BROKEN", u"<none>", true},
        {u"KEYONLY", "KEYONLY", u"<none>", true},
        {u"", "", u"<none>", false},
        {u" \t\r", "", u"<none>", false},
    };
    for (const auto& c : cases)
    {
        qkUniDescFile description;
        // The catcher keeps counting through the loop, so each case is judged by the difference.
        const size_t before = m_Catcher.Count();
        qkUniString line;
        line = c.m_Line.c_str();
        qkUniDesc::ReadLine(description, line);
        EXPECT_EQ(TextOf(description, c.m_Key), c.m_Text) << c.m_Key;
        EXPECT_EQ(m_Catcher.Count() - before, c.m_Reported ? 1u : 0u) << c.m_Key;
        if (c.m_Reported)
        {
            EXPECT_EQ(m_Catcher.Last().m_Code, qkERR_FAILED);
            EXPECT_EQ(m_Catcher.Last().m_Message, "qkUniDesc::ReadLine -> Key without unicode string");
        }
        if (!c.m_Reported && c.m_Text == u"<none>")
        {
            // A blank line must add no entry at all, not even one under an empty key.
            EXPECT_EQ(description.GetTexts().Size(), 0u);
        }
    }
}

TEST_F(qkUniDescTest, ALaterLineOfAKeyReplacesTheEarlierText)
{
    qkUniDescFile description;
    // Lines are split at the line feed. KEY occurs twice but keeps one entry with the later text,
    // so the size is 2 and not 3.
    qkUniDesc::ReadText(description, qkUniString(u"KEY \"one\"\nOTHER \"x\"\nKEY \"two\""));
    EXPECT_EQ(TextOf(description, "KEY"), u"two");
    EXPECT_EQ(description.GetTexts().Size(), 2u);
}

TEST_F(qkUniDescTest, DescriptionsLoadFromTheLanguageFolderInEitherByteOrder)
{
    // The broken line stands between two good ones to show that reading goes on behind it: two
    // texts are entered and one report is made.
    const std::u16string text = u"TITLE \"Varnholm\"\r\nBROKEN line\r\nSUB \"Stadt \u00fc\"\r\n";
    WriteFile("de/menu.txt", Utf16(text, false, true));
    WriteFile("be/menu.txt", Utf16(text, true, true));
    for (const char* folder : {"de", "be"})
    {
        qkUniDesc descriptions;
        descriptions.SetLanguageFolder(qkString(folder));
        // The first argument is joined to the language folder to find the file and is kept without
        // the folder as the name; the second is stored as the tag.
        qkUniDescFile* description = descriptions.LoadDesc(qkString("menu.txt"), qkString("menus"));
        ASSERT_NE(description, nullptr) << folder;
        EXPECT_STREQ(description->GetName().c_str(), "menu.txt");
        EXPECT_STREQ(description->GetTag().c_str(), "menus");
        EXPECT_EQ(TextOf(*description, "TITLE"), u"Varnholm") << folder;
        EXPECT_EQ(TextOf(*description, "SUB"), u"Stadt \u00fc") << folder;
        EXPECT_EQ(description->GetTexts().Size(), 2u) << folder;
        // Loading alone does not put a description in the list; AddDesc does, and from then on the
        // test no longer deletes it itself.
        descriptions.AddDesc(description);
    }
    // One report per file, for its broken line.
    EXPECT_EQ(m_Catcher.Count(), 2u);
}

TEST_F(qkUniDescTest, AMissingDescriptionIsReportedWithItsPath)
{
    qkUniDesc descriptions;
    descriptions.SetLanguageFolder(qkString("fr"));
    EXPECT_EQ(descriptions.LoadDesc(qkString("none.txt"), qkString()), nullptr);
    ASSERT_EQ(m_Catcher.Count(), 1u);
    EXPECT_EQ(m_Catcher.Last().m_Message, "Can't read fr/none.txt");

    // Without a language folder the name is taken as it stands, not from the root of the disk.
    descriptions.SetLanguageFolder(qkString());
    WriteFile("here.txt", Utf16(u"K \"v\"", false, true));
    qkUniDescFile* here = descriptions.LoadDesc(qkString("here.txt"), qkString());
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(TextOf(*here, "K"), u"v");
    descriptions.AddDesc(here);
}

TEST_F(qkUniDescTest, ReloadingReadsEveryDescriptionAgainAndSkipsThoseThatAreGone)
{
    WriteFile("uk/menu.txt", Utf16(u"TITLE \"City\"", false, true));
    WriteFile("uk/hints.txt", Utf16(u"HINT \"Build a road\"", false, true));
    WriteFile("fr/menu.txt", Utf16(u"TITLE \"Ville\"", true, true));
    qkUniDesc descriptions;
    descriptions.SetLanguageFolder(qkString("uk"));
    // The order of adding fixes the places: menu is at 0 and hints at 1, which the checks after
    // each reload rely on.
    descriptions.AddDesc(descriptions.LoadDesc(qkString("menu.txt"), qkString("m")));
    descriptions.AddDesc(descriptions.LoadDesc(qkString("hints.txt"), qkString("h")));
    ASSERT_EQ(descriptions.GetDescs().size(), 2u);

    descriptions.SetLanguageFolder(qkString("fr"));
    // Each description is looked up again by its stored name in the folder that is now set, and
    // keeps its tag. There is no fr/hints.txt, so place 1 becomes null while the list keeps its
    // size and the other index stays valid.
    descriptions.ReloadAll();
    ASSERT_EQ(descriptions.GetDescs().size(), 2u);
    ASSERT_NE(descriptions.GetDescs()[0], nullptr);
    EXPECT_EQ(TextOf(*descriptions.GetDescs()[0], "TITLE"), u"Ville");
    EXPECT_STREQ(descriptions.GetDescs()[0]->GetTag().c_str(), "m");
    EXPECT_EQ(descriptions.GetDescs()[1], nullptr);
    ASSERT_EQ(m_Catcher.Count(), 1u);
    EXPECT_EQ(m_Catcher.Last().m_Message, "Can't read fr/hints.txt");

    // The place left empty is skipped by the next reload: no crash and no further report.
    descriptions.SetLanguageFolder(qkString("uk"));
    descriptions.ReloadAll();
    // uk/hints.txt exists, yet place 1 stays empty: the name went with the description, so nothing
    // is left to look the file up by.
    EXPECT_EQ(TextOf(*descriptions.GetDescs()[0], "TITLE"), u"City");
    EXPECT_EQ(descriptions.GetDescs()[1], nullptr);
    EXPECT_EQ(m_Catcher.Count(), 1u);

    // The list still contains the null entry here, so deleting has to cope with it.
    descriptions.DeleteAll();
    EXPECT_TRUE(descriptions.GetDescs().empty());
}

TEST_F(qkUniDescTest, TheLanguageInstructionSwitchesTheFolderAndReloads)
{
    // The instruction object is shared by the whole program, and another test may already have set
    // it up.
    if (qkInstruction::Get() == nullptr)
        InitDecodeInstruction();
    qkUniDesc::Init();
    qkUniDesc* descriptions = qkUniDesc::Get();
    ASSERT_NE(descriptions, nullptr);
    // A second Init must keep the existing object, because the pointer taken above is used for the
    // rest of the test.
    qkUniDesc::Init();
    EXPECT_EQ(qkUniDesc::Get(), descriptions);
    // Looked up here in lower case and run below in mixed case; both spellings must reach the
    // command.
    ASSERT_NE(qkInstruction::Get()->Find("qksetlanguage"), nullptr);

    WriteFile("uk/menu.txt", Utf16(u"TITLE \"City\"", false, true));
    WriteFile("de/menu.txt", Utf16(u"TITLE \"Stadt\"", false, false));
    descriptions->SetLanguageFolder(qkString("uk"));
    // Must come before the command runs, since only descriptions in the list are reloaded.
    descriptions->AddDesc(descriptions->LoadDesc(qkString("menu.txt"), qkString()));
    // The one command does what the reload test did in two steps: it sets the folder and reloads
    // the list, so City becomes Stadt.
    EXPECT_TRUE(qkInstruction::Get()->ExecuteLine(qkString("qkSetLanguage de")));
    EXPECT_STREQ(descriptions->GetLanguageFolder().c_str(), "de");
    ASSERT_EQ(descriptions->GetDescs().size(), 1u);
    EXPECT_EQ(TextOf(*descriptions->GetDescs()[0], "TITLE"), u"Stadt");
    // Without a folder name the command answers false.
    EXPECT_FALSE(qkInstruction::Get()->ExecuteLine(qkString("qkSetLanguage")));
    // The shared object outlives this test, so its list is emptied here to keep the entries out of
    // later tests.
    descriptions->DeleteAll();
}
