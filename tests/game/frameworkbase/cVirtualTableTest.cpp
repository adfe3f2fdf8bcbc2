// Tests of the virtual file table: names found without regard to case, virtual.vit written and read back.
#include "cVirtualTable.h"

#include "fwkTestSupport.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The data folder "<temp>/data" seen from the program folder "<temp>/bin" as "../DATA".
class cVirtualTableTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        std::filesystem::create_directories(m_Folder / "bin");
        std::filesystem::create_directories(m_Folder / "data");
        std::filesystem::current_path(m_Folder / "bin");
    }

    std::string Bytes(const std::string& name)
    {
        std::ifstream file(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static std::string Word(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
    static std::string Text(const std::string& text) { return Word(uint32_t(text.size() + 1)) + text + '\0'; }

    static std::string Found(cVirtualTable& table, const char* name)
    {
        const qkString* path = table.Find(qkString(name));
        return path != nullptr ? path->c_str() : "<none>";
    }
};

} // namespace

TEST_F(cVirtualTableTest, BareNamesAreFoundWithoutRegardToCase)
{
    Write("data/Overlay/CID.bmp", "picture");
    Write("data/System/Mouse.ini", "[MOUSE]");
    cVirtualTable table;
    table.AddFolder(qkString("../DATA"));
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(Found(table, "CID.BMP"), "..\\data\\overlay\\CID.bmp");
    EXPECT_EQ(Found(table, "cid.bmp"), "..\\data\\overlay\\CID.bmp");
    EXPECT_EQ(Found(table, "mouse.INI"), "..\\data\\system\\Mouse.ini");
    // Only whole bare names are keys: folders are not.
    EXPECT_EQ(Found(table, "../data/cid.bmp"), "<none>");
    EXPECT_EQ(Found(table, "overlay"), "<none>");
    EXPECT_EQ(Found(table, std::string(400, 'a').c_str()), "<none>");

    qkString translated;
    cVirtualTable::Destroy();
    TranslateDataPath(qkString("CID.bmp"), translated);
    EXPECT_STREQ(translated.c_str(), "CID.bmp");
}

TEST_F(cVirtualTableTest, OfTwoFilesOfOneNameTheLaterListedWins)
{
    Write("data/a/same.txt", "a");
    Write("data/b/same.txt", "b");
    cVirtualTable table;
    table.AddFolder(qkString("../data/a"));
    table.AddFolder(qkString("../data/b"));
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_EQ(Found(table, "same.txt"), "..\\data\\b\\same.txt");
}

TEST_F(cVirtualTableTest, VirtualVitIsWrittenAndReadBack)
{
    Write("data/Textures/Grass.DDS", "g");
    Write("data/start.ini", "s");
    cVirtualTable written;
    written.AddFolder(qkString("../DATA"));
    ASSERT_TRUE(written.Save(qkString("virtual.vit")));
    const std::string bytes = Bytes("bin/virtual.vit");
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 4), "VTBL");
    EXPECT_EQ(bytes.substr(4, 4), Word(100));
    EXPECT_EQ(bytes.substr(8, 4), Word(2));

    cVirtualTable read;
    ASSERT_TRUE(read.Load(qkString("virtual.vit")));
    EXPECT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(Found(read, "GRASS.dds"), "..\\data\\textures\\Grass.DDS");
    EXPECT_EQ(Found(read, "start.ini"), "..\\data\\start.ini");
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(cVirtualTableTest, DamagedFilesAreRefusedAndChangeNothing)
{
    const std::string header = std::string("VTBL") + Word(100);
    struct Case
    {
        const char* m_Label;
        std::string m_Bytes;
        bool m_Result;
        uint32_t m_Count;
    };
    const Case cases[] = {
        {"zero entries", header + Word(0), true, 1},
        {"one entry", header + Word(1) + Text("new.txt") + Text("..\\data\\new.txt"), true, 2},
        {"another tag", std::string("XTBL") + Word(100) + Word(0), false, 1},
        {"an older version", std::string("VTBL") + Word(99) + Word(0), false, 1},
        {"no count", header, false, 1},
        {"a count beyond the bytes", header + Word(0x7FFFFFFF) + Text("a") + Text("b"), false, 1},
        {"a truncated entry", header + Word(2) + Text("a") + Text("b") + Text("c") + Word(50), false, 1},
        {"a string longer than the file", header + Word(1) + Word(0xFFFFFFF0) + "ab", false, 1},
        {"empty file", "", false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        Write("bin/virtual.vit", c.m_Bytes);
        cVirtualTable loaded;
        qkStreamBin seed;
        // One entry exists before the load.
        const std::string before = header + Word(1) + Text("old.txt") + Text("..\\data\\old.txt");
        seed.CreateCopy(before.data(), uint32_t(before.size()));
        seed.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(loaded.Serialize(seed));
        m_Reports.Clear();
        EXPECT_EQ(loaded.Load(qkString("virtual.vit")), c.m_Result);
        EXPECT_EQ(loaded.GetCount(), c.m_Count);
        if (c.m_Result)
            EXPECT_EQ(m_Reports.Count(), 0u);
        else
            EXPECT_GE(m_Reports.Count(), 1u);
    }
}

TEST_F(cVirtualTableTest, AMissRescansTheDataFolderOnce)
{
    Write("data/old.txt", "old");
    {
        cVirtualTable first;
        first.AddFolder(qkString("../DATA"));
        ASSERT_TRUE(first.Save(qkString("virtual.vit")));
    }
    Write("data/Added/New.txt", "new");
    cVirtualTable table;
    ASSERT_TRUE(table.Load(qkString("virtual.vit")));
    table.SetRebuildSource(qkString("../DATA"), qkString("virtual.vit"));
    const qkString* old = table.Find("OLD.TXT");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(Found(table, "new.txt"), "..\\data\\added\\New.txt");
    // A path given out before the rescan is still the entry's path.
    EXPECT_EQ(table.Find("old.txt"), old);
    EXPECT_STREQ(old->c_str(), "..\\data\\old.txt");
    EXPECT_TRUE(table.IsRebuilt());
    // The file was written anew.
    cVirtualTable reread;
    ASSERT_TRUE(reread.Load(qkString("virtual.vit")));
    EXPECT_EQ(reread.GetCount(), 2u);
    // Once only: a file added after the rescan is not found by another miss.
    Write("data/later.txt", "later");
    EXPECT_EQ(Found(table, "later.txt"), "<none>");
    EXPECT_EQ(Found(table, "old.txt"), "..\\data\\old.txt");
}

TEST_F(cVirtualTableTest, AFileThatCannotBeWrittenIsReported)
{
    cVirtualTable table;
    EXPECT_FALSE(table.Save(qkString("no/such/folder/virtual.vit")));
    EXPECT_FALSE(table.Load(qkString("missing.vit")));
    // A person reads the path in the platform's form, however the code or the data spell it.
    EXPECT_FALSE(table.Load(qkString("..\\data\\missing.vit")));
    ASSERT_EQ(m_Reports.Count(), 3u);
    EXPECT_EQ(m_Reports.All()[0].m_Message, "failed to open file <no/such/folder/virtual.vit>");
    EXPECT_EQ(m_Reports.All()[1].m_Message, "failed to open file <missing.vit>");
    EXPECT_EQ(m_Reports.All()[2].m_Message, "failed to open file <../data/missing.vit>");
}
