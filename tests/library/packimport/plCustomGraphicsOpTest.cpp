// Tests of the custom-graphics merge: records of a pack merged into the game's file, broken records refused.
#include "plCustomGraphicsOp.h"
#include "CustomizeRepro.h"
#include "CustomizeReproElement.h"
#include "CustomizeTemplateFile.h"
#include "plImportOp.h"
#include "plImporter.h"
#include "plPackTestSupport.h"
#include "qkMem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The bytes of the layout written out by hand, as the editor's Save Unit writes them, so that the reader is
// tested against the layout rather than against its own writer.
class plRecordBytes
{
public:
    // Returns the object itself, so calls can be chained in the order of the bytes.
    plRecordBytes& U8(uint8_t v)
    {
        m_Bytes.push_back(char(v));
        return *this;
    }
    // The low byte goes first whatever the machine's own order: 0xBEBE looks the same both ways,
    // but 0xBEBF becomes BF BE.
    plRecordBytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    plRecordBytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    plRecordBytes& Name(const std::string& name)
    {
        // The length counts the closing zero: "mill" is written as 5, its four letters and a 0. An
        // empty name would therefore have length 1, not 0.
        U32(uint32_t(name.size() + 1));
        m_Bytes += name;
        return U8(0);
    }
    // A section starts with a version number and a tag. The tests below change one or the other:
    // 0x80000001 is refused as a newer version, 0xBEBF as a bad tag.
    plRecordBytes& Open() { return U32(0x80000000u).U16(0xBEBE); }
    plRecordBytes& Close() { return U16(0xEDED); }
    // A record of three slots: an element of the first dummy, an empty slot, an element of the second.
    plRecordBytes& Record(const std::string& dummy, const std::string& second, uint32_t value)
    {
        Open().U32(3);
        // A present flag of 1, then the element: three numbers, the dummy's name and two lists,
        // each led by its count. The value is read back as m_Reserved, and the first list, 7 and
        // 8, as m_Categories.
        U8(1).Open().U32(value).U32(2).U32(3).Name(dummy).U32(2).U32(7).U32(8).U32(1).U32(9).Close();
        // An empty slot is this single byte, with no section after it.
        U8(0);
        U8(1).Open().U32(0).U32(0).U32(0).Name(second).U32(0).U32(0).Close();
        return Close();
    }
    std::string m_Bytes;
};

std::string File(const std::vector<std::pair<std::string, uint32_t>>& records)
{
    plRecordBytes bytes;
    // The records follow the count in the order given, without sorting, so a test that expects a
    // merged file must list the names sorted and in lower case.
    bytes.U32(uint32_t(records.size()));
    for (const auto& [name, value] : records)
        bytes.Name(name).Record("wall", "roof", value);
    return bytes.m_Bytes;
}
// A pack record writes its dummies in mixed case, which the merge lower-cases.
std::string PackRecord(const std::string& name, uint32_t value)
{
    // A pack record starts with its name and has no count before it, unlike the game's file.
    plRecordBytes bytes;
    bytes.Name(name).Record("Wall", "ROOF", value);
    return bytes.m_Bytes;
}

class plCustomGraphicsOpTest : public plPackFolderTest
{
protected:
    void SetUp() override
    {
        plPackFolderTest::SetUp();
        m_Importer.SetDataFolder(m_Data.c_str());
    }
    int32_t Merge(const std::string& elements, plPackEntries records)
    {
        // The ini decides which records are merged and in what order, so elements may also name
        // one that is not among the records.
        records.insert(records.begin(),
                       {"main.ini", "[a]\nType = CG\nPath = Config\\custom.cg\nElements = " + elements + "\n"});
        WritePack("cg.pkb", records);
        return m_Importer.Import(Wide("cg.pkb"));
    }
    void WriteCg(const std::string& bytes)
    {
        // Replaces the whole file. The Config folder must already exist, since a stream makes no
        // folders.
        std::ofstream(m_Data / "Config" / "custom.cg", std::ios::binary) << bytes;
    }
    std::string ReadCg(const char* name = "custom.cg") const
    {
        std::ifstream file(m_Data / "Config" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The merged file as the game reads it.
    bool Records(CustomizeTemplateFile::Templates& out) const
    {
        const std::string bytes = ReadCg();
        qkStreamBin stream;
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        return CustomizeTemplateFile::Read(stream, out);
    }

    plTestHost m_Host;
    plImporter m_Importer{m_Host};
};

TEST_F(plCustomGraphicsOpTest, PackRecordsAreAddedOrReplaceTheirNameInLowerCaseSorted)
{
    const std::string old = File({{"Mill", 1}, {"barn", 2}, {"TOWER", 3}});
    WriteCg(old);
    EXPECT_EQ(Merge("r1.rec r2.rec", {{"r1.rec", PackRecord("Well", 10)}, {"r2.rec", PackRecord("BARN", 20)}}),
              plResult_Success);
    // Well is new and BARN replaces barn, so its value goes from 2 to 20. Records the pack does
    // not touch are rewritten as well: Mill and TOWER come out in lower case.
    EXPECT_EQ(ReadCg(), File({{"barn", 20}, {"mill", 1}, {"tower", 3}, {"well", 10}}));
    // The backup holds the earlier bytes unchanged, mixed case and order included.
    EXPECT_EQ(ReadCg("custom.cg.bak"), old);
    CustomizeTemplateFile::Templates records(100);
    ASSERT_TRUE(Records(records));
    ASSERT_EQ(records.GetCount(), 4u);
    const CustomizeRepro* barn = records.Find("barn");
    ASSERT_NE(barn, nullptr);
    ASSERT_EQ(barn->GetSlotCount(), 3u);
    // The empty middle slot keeps its place as a null, so the second element stays at index 2.
    EXPECT_EQ(barn->GetElement(1), nullptr);
    ASSERT_NE(barn->GetElement(0), nullptr);
    ASSERT_NE(barn->GetElement(2), nullptr);
    EXPECT_EQ(barn->GetElement(0)->m_Reserved, 20);
    EXPECT_STREQ(barn->GetElement(0)->m_DummyName.c_str(), "wall");
    EXPECT_EQ(barn->GetElement(0)->m_Categories, (qkVector<int32_t>{7, 8}));
    EXPECT_STREQ(barn->GetElement(2)->m_DummyName.c_str(), "roof");
}

TEST_F(plCustomGraphicsOpTest, TheLaterOfTwoElementsWithOneNameWins)
{
    WriteCg(File({}));
    // Both names become "mill" in lower case, so the second element replaces the first within the
    // same merge.
    EXPECT_EQ(Merge("a.rec b.rec", {{"a.rec", PackRecord("mill", 1)}, {"b.rec", PackRecord("Mill", 2)}}),
              plResult_Success);
    EXPECT_EQ(ReadCg(), File({{"mill", 2}}));
}

TEST_F(plCustomGraphicsOpTest, AnEmptyFileGainsTheOneRecord)
{
    // With no records the file is just its count, four zero bytes.
    WriteCg(File({}));
    EXPECT_EQ(Merge("a.rec", {{"a.rec", PackRecord("Mill", 5)}}), plResult_Success);
    EXPECT_EQ(ReadCg(), File({{"mill", 5}}));
}

TEST_F(plCustomGraphicsOpTest, BrokenOrMissingRecordsLeaveTheFileByteForByte)
{
    // The name takes 9 bytes, the section start 6, the slot count 4, the present flag 1, the
    // element's start 6 and its value 4. That makes 30, so the cut falls inside the first element.
    const std::string truncated = PackRecord("mill", 1).substr(0, 30);
    plRecordBytes hugeSlots;
    // The count promises far more slots than the two bytes left could hold, so it cannot be
    // trusted for an allocation.
    hugeSlots.Name("mill").Open().U32(0xFFFFFFFFu).Close();
    plRecordBytes hugeList;
    // The list claims 1000 numbers while four bytes follow, the two closing tags.
    hugeList.Name("mill").Open().U32(1).U8(1).Open().U32(0).U32(0).U32(0).Name("w").U32(1000).Close().Close();
    plRecordBytes badTag;
    badTag.Name("mill").U32(0x80000000u).U16(0xBEBF).U32(0).Close();
    plRecordBytes newer;
    newer.Name("mill").U32(0x80000001u).U16(0xBEBE).U32(0).Close();
    plRecordBytes openName;
    // The length of 8 reaches past the end of the record: four letters follow and no zero.
    openName.U32(8).U8('m').U8('i').U8('l').U8('l');
    plRecordBytes tooManySlots;
    // All 201 slots are really there, one zero byte apiece, so the number of slots is the sole
    // reason for the refusal.
    tooManySlots.Name("mill").Open().U32(201);
    for (int i = 0; i < 201; ++i)
        tooManySlots.U8(0);
    tooManySlots.Close();
    plRecordBytes untagged;
    untagged.Name("mill").U32(0).U32(0).Close();
    plRecordBytes flagTwo;
    // The element is complete, so the flag alone is at fault: a slot is marked by 0 or 1.
    flagTwo.Name("mill").Open().U32(1).U8(2).Open().U32(0).U32(0).U32(0).Name("w").U32(0).U32(0).Close().Close();
    plRecordBytes emptyName;
    emptyName.U32(0).Open().U32(0).Close();
    const struct
    {
        const char* m_Label;
        std::string m_Record;
    } cases[] = {
        {"truncated", truncated},
        {"slot count 2^32-1", hugeSlots.m_Bytes},
        {"list count past the end", hugeList.m_Bytes},
        {"bad tag", badTag.m_Bytes},
        {"newer version", newer.m_Bytes},
        {"name without its zero", openName.m_Bytes},
        {"201 slots", tooManySlots.m_Bytes},
        {"bytes after the record", PackRecord("mill", 1) + "x"},
        {"untagged section", untagged.m_Bytes},
        {"present flag 2", flagTwo.m_Bytes},
        {"name of length 0", emptyName.m_Bytes},
    };
    const std::string old = File({{"barn", 2}});
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Label);
        WriteCg(old);
        const std::string before = DataTreeHash();
        m_Host.m_Shown.clear();
        // The good record comes first and is still not merged: the file is written after all the
        // elements have been read, or not at all.
        EXPECT_EQ(Merge("good.rec bad.rec", {{"good.rec", PackRecord("well", 1)}, {"bad.rec", row.m_Record}}),
                  plResult_Failed);
        EXPECT_EQ(m_Host.m_Shown, std::vector<int32_t>{plResult_CorruptedPack});
        EXPECT_EQ(DataTreeHash(), before);
    }
    SCOPED_TRACE("missing element");
    const std::string before = DataTreeHash();
    EXPECT_EQ(Merge("good.rec gone.rec", {{"good.rec", PackRecord("well", 1)}}), plResult_Failed);
    EXPECT_EQ(DataTreeHash(), before);
}

TEST_F(plCustomGraphicsOpTest, ABrokenCustomGraphicsFileIsRefusedAndKept)
{
    // The first case ends one byte into the slot count: 4 for the record count, 9 for the name, 6
    // for the section start and 1 more. The last holds half of a record count, and its length is
    // passed because the text contains a zero byte.
    const std::string cases[] = {
        File({{"barn", 2}}).substr(0, 20),
        std::string("\xff\xff\xff\xff", 4),
        File({{"barn", 2}}) + "z",
        std::string("\x01\x00", 2),
    };
    for (const std::string& bytes : cases)
    {
        WriteCg(bytes);
        const std::string before = DataTreeHash();
        m_Host.m_Shown.clear();
        EXPECT_EQ(Merge("a.rec", {{"a.rec", PackRecord("well", 1)}}), plResult_Failed);
        EXPECT_EQ(m_Host.m_Shown, std::vector<int32_t>{plResult_CorruptedPack});
        // The host names the game's file here, so the user is not told that the pack is the broken
        // one.
        EXPECT_EQ(m_Host.CurrentFile(), (m_Data / "Config" / "custom.cg").string());
        EXPECT_EQ(DataTreeHash(), before);
    }
}

TEST_F(plCustomGraphicsOpTest, AddRecordReplacesANameWithoutRegardToCase)
{
    plCustomGraphicsOp operation;
    CustomizeRepro* one = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    one->Resize(1);
    CustomizeRepro* two = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    // The different slot counts tell the two records apart after the merge. The test frees neither
    // of them once AddRecord has them.
    two->Resize(2);
    operation.AddRecord("Mill", one);
    operation.AddRecord("MILL", two);
    ASSERT_EQ(operation.GetRecords().GetCount(), 1u);
    ASSERT_NE(operation.GetRecords().Find("mill"), nullptr);
    EXPECT_EQ(operation.GetRecords().Find("mill")->GetSlotCount(), 2u);
}

} // namespace
