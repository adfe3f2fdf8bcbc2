// Tests of packs made to write outside the data folder: every one is refused and the data folder stays as it was.
#include "plImporter.h"
#include "plPackTestSupport.h"
#include "plTargetPath.h"
#include "qkFileZipDirTable.h"
#include "qkString.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Writes packs into the pack folder, imports them through one importer and checks both the result
// code and that nothing on disk moved. The packs go through ImportRefused, which hashes the data
// folder and the outside folder before and after the import, so whatever a test sets up on disk
// has to be there before that call. SetUp plants the files that such packs aim at. The last suite
// needs no fixture or disk and asks plTargetPath about bare names.
class plHostilePackTest : public plPackFolderTest
{
protected:
    // The base setup runs first, because the lines after it use the folders m_Data, m_Root and
    // m_Packs that the base class provides.
    void SetUp() override
    {
        plPackFolderTest::SetUp();
        m_Importer.SetDataFolder(m_Data.c_str());
        // What a pack must never reach: a file beside the data folder, and one beside the pack.
        m_Outside = m_Root / "outside";
        std::filesystem::create_directories(m_Outside);
        // The stream is a temporary, so the file is flushed and closed at the end of the statement
        // and is complete before any hash is taken.
        std::ofstream(m_Outside / "x") << "keep";
        // A usable include: if a pack could read it, a section without a Type would become CG and
        // would no longer be turned down for want of a type.
        std::ofstream(m_Packs / "outside.ini") << "[#DEFAULT]\nType = CG\n";
    }

    // The import's result; the data folder, the folder outside it and the pack folder are unchanged.
    int32_t ImportRefused(const std::string& name)
    {
        // Both hashes are taken here, after the caller has written its pack and any links, so only
        // changes made by the import itself can make them differ.
        const std::string data = DataTreeHash();
        const std::string outside = TreeHash(m_Outside);
        const int32_t result = m_Importer.Import(Wide(name));
        // These are EXPECT checks because the fatal ASSERT macros return without a value and do
        // not compile in a function that returns int32_t. A mismatch is reported and the caller
        // still gets the result.
        EXPECT_EQ(DataTreeHash(), data);
        EXPECT_EQ(TreeHash(m_Outside), outside);
        // The result is left to the caller to judge: one test expects plResult_Success here, with
        // the folders still unchanged.
        return result;
    }

    // A raw archive of count empty stored entries: the classic end record holds only the low 16 bits of the
    // count, as a writer that does not check it would leave them.
    void WriteManyEntries(const std::string& name, uint32_t count)
    {
        // The local entries and the central directory grow side by side in one loop and are joined
        // afterwards, since in a zip file the directory follows all the entries.
        std::vector<uint8_t> local;
        std::vector<uint8_t> central;
        // Zip numbers are little-endian, so the low byte goes first: 0x4B50 is written as 50 4B.
        auto put16 = [](std::vector<uint8_t>& b, uint32_t v) {
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(v >> 8));
        };
        // The low half goes first: 0x04034B50 comes out as the bytes 50 4B 03 04.
        auto put32 = [&put16](std::vector<uint8_t>& b, uint32_t v) {
            put16(b, v & 0xFFFF);
            put16(b, v >> 16);
        };
        for (uint32_t i = 0; i < count; ++i)
        {
            // The name is 7 characters as long as i stays below 1000000, for example e000012. Both
            // headers state a name length of 7 and copy 7 bytes, so a larger count would no longer
            // match them.
            char entry[16];
            std::snprintf(entry, sizeof entry, "e%06u", i);
            // This must be read before the header is appended, because the directory needs the
            // position where the entry starts. Each entry takes 30 header bytes and 7 name bytes,
            // so entry 2 starts at 74.
            const uint32_t offset = uint32_t(local.size());
            put32(local, 0x04034B50);
            put16(local, 10);
            put16(local, 0);
            put16(local, 0);
            // Time and date are two 16-bit fields written as one zero. The checksum and both sizes
            // follow, and zero is right for them because the entry is empty.
            put32(local, 0);
            put32(local, 0);
            put32(local, 0);
            put32(local, 0);
            put16(local, 7);
            put16(local, 0);
            local.insert(local.end(), entry, entry + 7);
            put32(central, 0x02014B50);
            put16(central, 20);
            put16(central, 10);
            put16(central, 0);
            put16(central, 0);
            put32(central, 0);
            put32(central, 0);
            put32(central, 0);
            put32(central, 0);
            put16(central, 7);
            put16(central, 0);
            put16(central, 0);
            put16(central, 0);
            put16(central, 0);
            put32(central, 0);
            // Links the directory record to its local header. A record is 46 bytes and the name,
            // 53 in all.
            put32(central, offset);
            central.insert(central.end(), entry, entry + 7);
        }
        std::vector<uint8_t> bytes = local;
        bytes.insert(bytes.end(), central.begin(), central.end());
        put32(bytes, 0x06054B50);
        put16(bytes, 0);
        put16(bytes, 0);
        // For 100001 entries the mask leaves 100001 - 65536 = 34465, while the directory still
        // holds all 100001 records. For 10001 nothing is lost.
        put16(bytes, count & 0xFFFF);
        put16(bytes, count & 0xFFFF);
        // The directory's size comes first, then its offset, which equals the size of the local
        // part because the directory directly follows it.
        put32(bytes, uint32_t(central.size()));
        put32(bytes, uint32_t(local.size()));
        put16(bytes, 0);
        std::ofstream file(m_Packs / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Declared before the importer that is constructed with it, so it exists first and is
    // destroyed last.
    plTestHost m_Host;
    plImporter m_Importer{m_Host};
    std::filesystem::path m_Outside;
};

// Tries 8 paths with 7 kinds, 56 packs in all, so that a kind with its own way of using Path
// cannot escape the rule.
TEST_F(plHostilePackTest, PathsLeavingTheDataFolderAreRefusedUnwritten)
{
    // The forms are parent steps at the start, in the middle and alone, rooted paths with either
    // slash, a drive with and without a root, and an empty path component.
    const char* const paths[] = {"..\\..\\x", "/etc/x", "C:\\x", "a\\..\\..\\x", "..", "\\x", "a\\\\b", "c:x"};
    const char* const kinds[] = {"BuildingGraph",  "CG",      "TreeRoot", "Overlay", "LaunchBat",
                                 "LargeBuildings", "Cultures"};
    for (const char* path : paths)
        for (const char* kind : kinds)
        {
            SCOPED_TRACE(std::string(kind) + " " + path);
            // The host lives through the whole loop, so messages from an earlier pack would
            // otherwise fail the emptiness check below.
            m_Host.m_Shown.clear();
            // The pack does contain f.txt, so a missing element cannot be the reason for the
            // refusal.
            WritePack("hostile.pkb",
                      {{"main.ini", std::string("[a]\nType = ") + kind + "\nPath = " + path + "\nElements = f.txt\n"},
                       {"f.txt", "x"}});
            EXPECT_EQ(ImportRefused("hostile.pkb"), plResult_CorruptedPack);
            EXPECT_TRUE(m_Host.m_Shown.empty());
            // The message names the refused target as the pack wrote it (its folder lower-cased).
            std::string shown = m_Host.CurrentFile();
            std::string written = path;
            for (std::string* text : {&shown, &written})
                for (char& c : *text)
                    c = char(std::tolower(static_cast<unsigned char>(c)));
            // Looks for the written path inside the reported name, which may hold more text around
            // it.
            EXPECT_NE(shown.find(written), std::string::npos) << shown;
        }
}

// The target folder is harmless here and the first element is valid and present. The bad second
// element must stop the whole pack, so ok.txt may not be left behind in the data folder.
TEST_F(plHostilePackTest, ElementsLeavingTheTargetFolderAreRefused)
{
    for (const char* element : {"../x", "..\\..\\outside\\x", "/x", "c:\\x", "a//b"})
    {
        SCOPED_TRACE(element);
        WritePack("hostile.pkb", {{"main.ini", std::string("[a]\nType = IconGraph\nPath = icons\nElements = ok.txt ") +
                                                   element + "\n"},
                                  {"ok.txt", "x"}});
        EXPECT_EQ(ImportRefused("hostile.pkb"), plResult_CorruptedPack);
    }
}

// Bad entry names do not fail the import: the archive is accepted and those entries are left out
// of its table. The empty main.ini has no sections, so the result is plResult_Success.
TEST_F(plHostilePackTest, EntriesLeavingThePackFolderAreNotMapped)
{
    WritePack("entries.pkb", {{"main.ini", ""}, {"../x", "a"}, {"/x", "b"}, {"sub\\..\\..\\y", "c"}, {"ok", "d"}});
    EXPECT_EQ(ImportRefused("entries.pkb"), plResult_Success);
    // The table is still available after the import. The ASSERT that follows stops the test before
    // a null pointer is used.
    const qkFileZipDirTable* table = m_Importer.GetTable();
    ASSERT_NE(table, nullptr);
    // Of the five entries, main.ini and ok remain. Mapped names carry the pack's name as their
    // folder, as in entries\ok.
    EXPECT_EQ(table->GetFileCount(), 2u);
    EXPECT_NE(table->Find("entries\\ok"), nullptr);
    // The skipped entry must be found neither under a shortened name nor under its unresolved one.
    EXPECT_EQ(table->Find("x"), nullptr);
    EXPECT_EQ(table->Find("entries\\..\\x"), nullptr);
}

// The first two names lead to the real file that SetUp put beside the pack, one with each slash.
// The last has an ordinary name but is not in the pack.
TEST_F(plHostilePackTest, IncludesOutsideThePackAreRefused)
{
    for (const char* include : {"..\\outside.ini", "../outside.ini", "/etc/passwd", "missing.ini"})
    {
        SCOPED_TRACE(include);
        WritePack("inc.pkb", {{"main.ini", std::string("[#INCLUDE]\nFILE0 = ") + include + "\n[a]\nPath = x\n"}});
        EXPECT_EQ(ImportRefused("inc.pkb"), plResult_CorruptedPack);
    }
}

// The folder on disk has the same name as the folder the pack is mapped to, and its Main.ini would
// be a valid one. The pack itself has none, and the disk file must not stand in for it.
TEST_F(plHostilePackTest, MainIniBesideThePackIsNotRead)
{
    std::filesystem::create_directories(m_Packs / "nomain");
    std::ofstream(m_Packs / "nomain" / "Main.ini") << "[a]\nType = CG\nPath = x\n";
    WritePack("nomain.pkb", {{"other.txt", "x"}});
    EXPECT_EQ(ImportRefused("nomain.pkb"), plResult_CorruptedPack);
}

// Too many entries are refused while the archive is registered, giving plResult_CantRegisterPack.
// An oversized or overlong main.ini is found after that and gives plResult_CorruptedPack.
TEST_F(plHostilePackTest, OversizedPacksAreRefused)
{
    WriteManyEntries("many.pkb", 100001);
    EXPECT_EQ(ImportRefused("many.pkb"), plResult_CantRegisterPack);
    WriteManyEntries("some.pkb", 10001);
    EXPECT_EQ(ImportRefused("some.pkb"), plResult_CantRegisterPack);

    // One comment line of 65539 bytes: it has no sections, so apart from its length it would
    // import nothing and succeed.
    WritePack("bigini.pkb", {{"main.ini", "; " + std::string(64 * 1024, 'x') + "\n"}});
    EXPECT_EQ(ImportRefused("bigini.pkb"), plResult_CorruptedPack);
    std::string sections;
    // Makes sections s0 to s256, each with a valid type, so their number is what gets the pack
    // refused.
    for (int i = 0; i < 257; ++i)
        sections += "[s" + std::to_string(i) + "]\nType = CG\n";
    WritePack("sections.pkb", {{"main.ini", sections}});
    EXPECT_EQ(ImportRefused("sections.pkb"), plResult_CorruptedPack);
}

// The paths look harmless as text, so the refusal has to come from following the links on disk.
TEST_F(plHostilePackTest, ALinkInTheDataFolderLeadingOutIsRefused)
{
    std::filesystem::create_directory_symlink(m_Outside, m_Data / "link");
    std::filesystem::create_symlink(m_Outside / "x", m_Data / "filelink.ini");
    // The cases are the link itself, a folder below it that does not exist yet, a link to a file,
    // and the link spelled in another case, which matters because target names are matched to the
    // disk without regard to case.
    const char* const mainInis[] = {
        "[a]\nType = BuildingGraph\nPath = link\nElements = new.txt\n",
        "[a]\nType = BuildingGraph\nPath = link\\deeper\nElements = new.txt\n",
        "[a]\nType = TreeRoot\nPath = filelink.ini\n",
        "[a]\nType = Cultures\nPath = LINK\\x\n",
    };
    for (const char* mainIni : mainInis)
    {
        SCOPED_TRACE(mainIni);
        WritePack("link.pkb", {{"main.ini", mainIni}, {"new.txt", "x"}});
        EXPECT_EQ(ImportRefused("link.pkb"), plResult_CorruptedPack);
    }
}

// Judges names as text alone. A parent step is refused even where the path would end inside, as in
// a\..\x, while dots that are just part of a name, as in ..x\y.., are accepted.
TEST(plTargetPathTest, NamesInsideAndOutside)
{
    const struct
    {
        const char* m_Name;
        bool m_Inside;
    } cases[] = {
        {"a", true},      {"a\\b.ini", true}, {"a/b", true},       {"buildings\\", true}, {"a\\.\\b", true},
        {"..", false},    {"..\\x", false},   {"a\\..\\x", false}, {"/x", false},         {"\\x", false},
        {"c:\\x", false}, {"a:b", false},     {"a\\\\b", false},   {"", false},           {"..x\\y..", true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        EXPECT_EQ(plTargetPath::IsInsideName(row.m_Name, false), row.m_Inside);
    }
    // The second argument decides about the empty name: refused with false in the table above,
    // accepted with true.
    EXPECT_TRUE(plTargetPath::IsInsideName("", true));
}

} // namespace
