// Tests of the key translator: the virtual-key names both ways and the key files.
#include "qiKeyTranslator.h"
#include "qkErrorManager.h"
#include "qkInstruction.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Records the reports of the codes the key files use (0 and 0xFFFFFFFF) while it lives.
class ReportCatch
{
public:
    // Copies each code's current entry into m_Old before changing the handler in the local copy,
    // so the destructor can put the whole entry back, not just its handler.
    ReportCatch()
    {
        // The list is static and outlives every instance, so it is emptied here; otherwise a test
        // would count the reports of the test before it.
        s_Messages.clear();
        for (uint32_t code : {0u, 0xFFFFFFFFu})
        {
            qkErrorEntry entry;
            qkErrorManager::Get()->GetError(code, entry);
            m_Old.push_back(entry);
            entry.m_Handler = Handler;
            qkErrorManager::Get()->SetHandler(entry);
        }
    }
    // Runs even when a failing ASSERT returns early from the test body, so the former handlers
    // come back on that path too.
    ~ReportCatch()
    {
        for (const qkErrorEntry& entry : m_Old)
            qkErrorManager::Get()->SetHandler(entry);
    }
    // Being static, it has no instance to write to, which is why s_Messages is static as well. The
    // code is printed in decimal, so 0xFFFFFFFF becomes "4294967295: " before the message.
    static bool Handler(const qkErrorInfo& info)
    {
        s_Messages.push_back(std::to_string(info.m_Code) + ": " + info.m_Message);
        return true;
    }
    static inline std::vector<std::string> s_Messages;

private:
    std::vector<qkErrorEntry> m_Old;
};

class qiKeyTranslatorTest : public testing::Test
{
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test writes
    // files without its folder.
    void SetUp() override { ASSERT_TRUE(m_Temp.Make("qiKeyTranslator")); }

    std::string Write(const char* name, const std::string& bytes)
    {
        const std::string path = (m_Temp.Path() / name).string();
        // Binary mode keeps "\r\n" and zero bytes exactly as given. The unnamed stream is
        // destroyed at the end of this statement, which flushes and closes the file before a test
        // loads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    vhTempFolder m_Temp;
    // The framework builds a new fixture for each test, so a key file loaded by one test leaves
    // nothing in the table of the next.
    qiKeyTranslator m_Translator;
};

TEST_F(qiKeyTranslatorTest, NamesGoBothWays)
{
    struct Row
    {
        uint8_t m_Code;
        const char* m_Name;
    };
    const Row rows[] = {{0x08, "BACK"},   {0x0D, "RETURN"},  {0x1B, "ESCAPE"},  {0x20, "SPACE"},    {0x28, "DOWN"},
                        {0x2E, "DELETE"}, {0x30, "0"},       {0x39, "9"},       {0x41, "A"},        {0x5A, "Z"},
                        {0x5D, "APPS"},   {0x60, "NUMPAD0"}, {0x65, "NUMPAD5"}, {0x6A, "MULTIPLY"}, {0x6F, "DIVIDE"},
                        {0x70, "F1"},     {0x7B, "F12"},     {0x91, "SCROLL"},  {0xA5, "RMENU"}};
    for (const Row& row : rows)
    {
        EXPECT_STREQ(m_Translator.GetKeyName(row.m_Code).c_str(), row.m_Name);
        EXPECT_EQ(m_Translator.FindKeyByName(row.m_Name), row.m_Code) << row.m_Name;
    }
    // The lookup ignores case: the table's "NUMPAD5" is found from lower-case letters.
    EXPECT_EQ(m_Translator.FindKeyByName("numpad5"), 0x65);
    EXPECT_STREQ(m_Translator.GetKeyName(0x6C).c_str(), "-");
    // 255 is the answer for a name that is not found, and for a null name as well.
    EXPECT_EQ(m_Translator.FindKeyByName("NoSuchKey"), 255);
    // "-" names the codes without a name, the first of which is 0.
    EXPECT_EQ(m_Translator.FindKeyByName("-"), 0);
    EXPECT_EQ(m_Translator.FindKeyByName(nullptr), 255);
}

TEST_F(qiKeyTranslatorTest, AKeyFileFillsTheScanCodeTable)
{
    ReportCatch reports;
    // Words are counted from 0: word 0 is the scan code in hexadecimal, word 3 the description,
    // word 6 the flag, and words 7 to 9 the characters. In the first entry these are 0x1e, Key_A,
    // 1, then a and A.
    const std::string path = Write("keys.txt", "// the A key\n"
                                               "0x1e x x Key_A x x 1 a A   // nine words\n"
                                               "\n"
                                               "0x30 x x Key_B x x 0 b\n"
                                               "0x2C x x Key_Z x x 2\n"
                                               "0x39 x x Space x x 0 _ _ _\n");
    ASSERT_TRUE(m_Translator.LoadKeyFile(path.c_str()));
    // Comment lines, trailing comments and empty lines pass without a report.
    EXPECT_TRUE(ReportCatch::s_Messages.empty());
    EXPECT_STREQ(m_Translator.GetDescription(0x1E).c_str(), "Key_A");
    EXPECT_EQ(m_Translator.GetFlag(0x1E), 1);
    EXPECT_EQ(m_Translator.GetCharacter(0x1E, 0), 'a');
    EXPECT_EQ(m_Translator.GetCharacter(0x1E, 1), 'A');
    // The entry gives two characters, so the third falls back to the first, 'a'. In the same way
    // 0x30 has only 'b' and returns it for index 1.
    EXPECT_EQ(m_Translator.GetCharacter(0x1E, 2), 'a');
    EXPECT_EQ(m_Translator.GetCharacter(0x30, 1), 'b');
    EXPECT_EQ(m_Translator.GetFlag(0x30), 0);
    // The file says 2 here, yet the flag reads back as 0.
    EXPECT_EQ(m_Translator.GetFlag(0x2C), 0);
    // With no character in the entry there is nothing to fall back to, so even the first one is 0.
    EXPECT_EQ(m_Translator.GetCharacter(0x2C, 0), 0);
    // 57 is 0x39 in decimal. Blanks separate the words, so the file writes a space character as an
    // underscore.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_Translator.GetCharacter(57, i), ' ');
    EXPECT_STREQ(m_Translator.GetDescription(0x02).c_str(), "NoName");
}

TEST_F(qiKeyTranslatorTest, BadLinesAreReportedAndSkipped)
{
    ReportCatch reports;
    // The first line has only five words and the second has a scan code of one digit; these are
    // the two reports. The third is accepted: 'g' counts as 0, so 0xg2 becomes 0x02.
    const std::string path = Write("bad.txt", "0x1E x x Short x\n"
                                              "0x1 x x Tiny x x 1 t\n"
                                              "0xg2 x x Odd x x 1 o\n");
    // A bad line does not fail the load; only the reports tell of it.
    ASSERT_TRUE(m_Translator.LoadKeyFile(path.c_str()));
    ASSERT_EQ(ReportCatch::s_Messages.size(), 2u);
    EXPECT_EQ(ReportCatch::s_Messages[0], "0: Erreur de syntaxe dans le fichier Key: " + path);
    EXPECT_STREQ(m_Translator.GetDescription(0x1E).c_str(), "NoName");
    // Any other character than a hexadecimal digit counts as 0.
    EXPECT_STREQ(m_Translator.GetDescription(0x02).c_str(), "Odd");
}

TEST_F(qiKeyTranslatorTest, AMissingFileIsReported)
{
    ReportCatch reports;
    const std::string path = (m_Temp.Path() / "none.txt").string();
    EXPECT_FALSE(m_Translator.LoadKeyFile(path.c_str()));
    ASSERT_EQ(ReportCatch::s_Messages.size(), 1u);
    EXPECT_EQ(ReportCatch::s_Messages[0], "4294967295: Can't read " + path);
}

TEST_F(qiKeyTranslatorTest, AUtf16KeyFileIsRead)
{
    const std::string text = "0x10 x x Key_Q x x 1 q Q\r\n";
    // FF FE is the little-endian UTF-16 byte order mark. The loop then adds each ASCII character
    // as its low byte followed by a zero high byte, so 'K' becomes 4B 00.
    std::string bytes = "\xFF\xFE";
    for (char c : text)
    {
        bytes += c;
        bytes += '\0';
    }
    const std::string path = Write("wide.txt", bytes);
    ASSERT_TRUE(m_Translator.LoadKeyFile(path.c_str()));
    EXPECT_STREQ(m_Translator.GetDescription(0x10).c_str(), "Key_Q");
    EXPECT_EQ(m_Translator.GetCharacter(0x10, 1), 'Q');
}

TEST_F(qiKeyTranslatorTest, TheConsoleInstructionLoadsAKeyFile)
{
    // The instruction decoder is shared by the whole process, so it is set up only if nothing has
    // done so before.
    if (qkInstruction::Get() == nullptr)
        InitDecodeInstruction();
    // The console command works on the shared translator, not on the fixture's m_Translator, so
    // the description is looked up in this one.
    qiKeyTranslator* translator = qiKeyTranslator::Create();
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(qiKeyTranslator::Get(), translator);
    const std::string path = Write("console.txt", "0x1E x x FromConsole x x 1 a\n");
    EXPECT_TRUE(qkInstruction::Get()->ExecuteLine(qkString(("qiKeyLoad " + path).c_str())));
    EXPECT_STREQ(translator->GetDescription(0x1E).c_str(), "FromConsole");
}

} // namespace
