// Tests of Crateforge: the built program packs and converts real folders and archives in a temporary folder.
#include "qkDateTime.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "qkZipEntryInfo.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhTextShape.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

// Runs the built packer as a child process over small folders made for the purpose, then checks
// the exit code, the printed text and the archive left on disk. Write, MakeTextures and
// WriteNested lay out the input, Crateforge starts the program, Read gives raw bytes, and Entries
// and Names unpack a result through qkFileZipDir. That reader opens both signatures used here,
// "QL" and "PK", so tests that care which one was written look at the bytes. GoogleTest builds a
// new fixture for each test, so the tests need no order among themselves.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// What a test compares of one unpacked entry; the entry's name is the key of the map that Entries
// returns.
struct Entry
{
    std::string m_Data;
    uint32_t m_Method = 0;
    // Date in the high 16 bits (year since 1980 << 9 | month << 5 | day), time in the low 16 (hour
    // << 11 | minute << 5 | seconds / 2), so an odd second cannot be expressed.
    uint32_t m_DosDate = 0;
};

class CrateforgeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test writes through
        // an unset m_Folder.
        ASSERT_TRUE(m_Temp.Make("CrateforgeTest"));
        m_Folder = m_Temp.Path();
        setenv("VH_MESSAGEBOX", "headless", 1);
    }
    void TearDown() override { m_Temp.Remove(); }

    // Runs the packer in the test folder with the arguments, standard input not a terminal.
    vhRunResult Crateforge(const std::vector<std::string>& args)
    {
        // The program itself is the first element and the test's arguments follow it, so an empty
        // list still starts the packer.
        std::vector<std::string> all = {VH_CRATEFORGE};
        all.insert(all.end(), args.begin(), args.end());
        return vhRunProgram(all, m_Folder, m_Folder);
    }

    std::string Read(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string, so a missing output shows up as a
        // failed comparison of size or signature and not as an exception.
        std::ifstream file(m_Folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A utc of 0 leaves the file with the time of writing; other values become its access and
    // modification time.
    void Write(const std::string& name, const std::string& text, std::time_t utc = 0) const
    {
        fs::create_directories((m_Folder / name).parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. The time is set after that, since a later flush would replace it with the
        // current time.
        std::ofstream(m_Folder / name, std::ios::binary) << text;
        if (utc != 0)
        {
            const timespec times[2] = {{utc, 0}, {utc, 0}};
            utimensat(AT_FDCWD, (m_Folder / name).c_str(), times, 0);
        }
    }

    // Every entry of an archive by name, read with the core's reader; empty when it cannot be opened.
    std::map<std::string, Entry> Entries(const std::string& name) const
    {
        // The map sorts by name and holds a name once: of two entries with the same name the later
        // one wins. Tests that care about archive order or duplicates have to walk the archive
        // themselves.
        std::map<std::string, Entry> entries;
        qkFileZipDir zip;
        // An archive without entries gives the same empty map as one that cannot be opened, so
        // tests of empty archives also check the file's size or signature.
        if (!zip.Open((m_Folder / name).c_str(), "rb") || !zip.GoToFirstFile())
            return entries;
        do
        {
            qkZipEntryInfo info;
            qkString entryName;
            qkStreamBin stream;
            // Stops at the first entry that cannot be read and returns those before it, so damage
            // shows as missing names.
            if (!zip.GetCurrentFileInfo(info, entryName) || !zip.ExtractCurrentFile(stream, true))
                break;
            entries[entryName.c_str()] = {
                std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()),
                info.m_CompressionMethod, info.m_DosDate};
        } while (zip.GoToNextFile());
        return entries;
    }

    // The names come in the map's byte order, whatever their order in the archive, so expected
    // lists are written sorted.
    std::vector<std::string> Names(const std::string& archive) const
    {
        std::vector<std::string> names;
        for (const auto& [name, entry] : Entries(archive))
            names.push_back(name);
        return names;
    }

    // A nested archive in the standard form, written by the core's writer.
    void WriteNested(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        fs::create_directories((m_Folder / name).parent_path());
        // The writer is local and has no explicit close here: it is destroyed on return, before
        // the packer is started on the file.
        qkFileZipDir zip((m_Folder / name).c_str(), "wbpk");
        for (const auto& [entryName, text] : entries)
        {
            qkStreamBin source;
            source.CreateCopy(text.data(), uint32_t(text.size()));
            qkDateTime time;
            // The seconds are even, so the two-second steps of the DOS time keep them exactly.
            time.Set(2010, 6, 7, 8, 9, 10);
            EXPECT_TRUE(zip.AddFile(entryName.c_str(), source, text.size(), time, false));
        }
    }

    void MakeTextures()
    {
        // Four files and two folders, Sub and a.tga. The names mix upper and lower case, and
        // ".tga" appears as an extension, in the middle of a file name and in a folder name, which
        // the mask test relies on.
        Write("Data/Textures/Sub/Wall.TGA", "wall", 1614834368); // 2021-03-04 05:06:08 UTC
        // A long run of one character shrinks well under deflate, so the entry's method tells a
        // compressing run from a storing one.
        Write("Data/Textures/Read.me", std::string(5000, 'r'));
        Write("Data/Textures/x.tga.bak", "bak");
        Write("Data/Textures/a.tga/inside.txt", "inside");
    }

    vhTempFolder m_Temp;
    fs::path m_Folder;
};

// Compared with the whole rest of the output, so the text has to match to the last character, and
// nothing may follow "Press any key...".
const char* const s_Usage = "Crateforge directory [output name] [/store] [/ignore:'mask']\n"
                            "\tdirectory      : directory to compress\n"
                            "\toutput name    : filename of the compressed archive (optional)\n"
                            "\t/store         : no compression (optional)\n"
                            "\t/ignore:'mask' : ignore files matching 'mask' (optional)\n\n"
                            "Crateforge file.pak [/store]\n"
                            "\tfile.pak    : file to convert in zip file\n"
                            "\t/store      : no compression (optional)\n\n"
                            "Crateforge file.bank [/store]\n"
                            "\tfile.bank   : file to convert in zip file\n"
                            "\t/store      : no compression (optional)\n\n"
                            "Example : Crateforge TextureData /store /ignore:.tga /ignore:.bmp\n\n"
                            "Note : You could use the explorer to make your pack files.\n"
                            "Select a folder in My Computer or Explorer and right click over it.\n"
                            "In the popup menu, select \"Convert to qkZipDir File...\"."
                            "\n\nPress any key...";

} // namespace

TEST_F(CrateforgeTest, WithoutArgumentsPrintsTheBannerAndUsageAndEndsWithoutWaiting)
{
    const vhRunResult run = Crateforge({});
    EXPECT_EQ(run.m_Exit, 0);
    // The banner's date is the build time as "Www Mmm dd hh:mm:ss yyyy" (the day padded with a space).
    const std::string start = "\nCrateforge v1.3 <";
    ASSERT_EQ(run.m_Output.compare(0, start.size(), start), 0) << run.m_Output;
    ASSERT_TRUE(vhFitsShape(run.m_Output, "Aaa Aaa ~# ##:##:## ####>\n\n", start.size())) << run.m_Output;
    // 27 is the length of the shape matched above: 24 characters of date and time, the ">" and two
    // line feeds.
    EXPECT_EQ(run.m_Output.substr(start.size() + 27), s_Usage);
}

TEST_F(CrateforgeTest, PacksAFolderBesideItWithLowerCaseRelativeNamesAndUtcTimes)
{
    MakeTextures();
    const vhRunResult run = Crateforge({"Data/Textures"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output;
    // The six counts the folders Sub and a.tga along with the four files.
    EXPECT_NE(run.m_Output.find("building file list : 6 file found.\noutput file : Data\\Textures.pak\n"
                                "[use compression]\n\narchive in progress...                 "),
              std::string::npos)
        << run.m_Output;
    // The part taken from the argument is printed in lower case, while the name found below it
    // keeps its case.
    EXPECT_NE(run.m_Output.find("\t<data\\textures\\Sub> skipped\n"), std::string::npos) << run.m_Output;
    // The backspaces rewrite the counter in place. It reaches 6 with four entries packed, because
    // skipped folders are counted too.
    EXPECT_NE(run.m_Output.find("\b\b\b\b\b\b\b\b\b\b\b\b\b\b(00006/00006)."), std::string::npos);

    const std::string bytes = Read("Data/Textures.pak"); // the disk path keeps its case
    ASSERT_GE(bytes.size(), 4u);
    // The layout is that of a zip local file header, with "QL" standing where a standard zip file
    // has "PK".
    EXPECT_EQ(bytes.substr(0, 4), std::string("QL\x03\x04"));
    const auto entries = Entries("Data/Textures.pak");
    EXPECT_EQ(Names("Data/Textures.pak"),
              (std::vector<std::string>{"a.tga\\inside.txt", "read.me", "sub\\wall.tga", "x.tga.bak"}));
    ASSERT_EQ(entries.count("sub\\wall.tga"), 1u);
    EXPECT_EQ(entries.at("sub\\wall.tga").m_Data, "wall");
    EXPECT_EQ(entries.at("read.me").m_Data, std::string(5000, 'r'));
    // Method 8 is deflate in the zip format, and 0 is stored.
    EXPECT_EQ(entries.at("read.me").m_Method, 8u);
    // 2021-03-04 05:06:08, in UTC.
    EXPECT_EQ(entries.at("sub\\wall.tga").m_DosDate, uint32_t((41 << 9 | 3 << 5 | 4) << 16 | (5 << 11 | 6 << 5 | 4)));

    // A second run replaces the archive.
    fs::remove(m_Folder / "Data/Textures/Read.me");
    EXPECT_EQ(Crateforge({"Data/Textures"}).m_Exit, 0);
    EXPECT_EQ(Names("Data/Textures.pak").size(), 3u);
}

TEST_F(CrateforgeTest, OptionsAreRecognisedAtTheStartOfAnArgumentOnly)
{
    MakeTextures();
    // The spellings cover case, a longer word that merely starts with the option, and a dash in
    // place of the slash.
    for (const char* store : {"/STORE", "/Store", "/storeall", "-store"})
    {
        SCOPED_TRACE(store);
        const vhRunResult run = Crateforge({"Data/Textures", store});
        EXPECT_EQ(run.m_Exit, 0);
        EXPECT_NE(run.m_Output.find("[store only]\n"), std::string::npos);
        EXPECT_EQ(Entries("Data/Textures.pak").at("read.me").m_Method, 0u);
    }
    // A path with "/store" inside is an output name, and keeps its case.
    fs::create_directories(m_Folder / "srv/store");
    // The absolute path starts with "/" as an option does and holds "/store" further on, so
    // neither a search inside the argument nor a test of its first character alone would get it
    // right.
    const std::string output = (m_Folder / "srv/store/Art.PAK").string();
    const vhRunResult run = Crateforge({"Data/Textures", output});
    EXPECT_EQ(run.m_Exit, 0);
    EXPECT_NE(run.m_Output.find("[use compression]\n"), std::string::npos);
    EXPECT_EQ(Names("srv/store/Art.PAK").size(), 4u);
}

TEST_F(CrateforgeTest, IgnoreMasksSkipEveryPathThatContainsThem)
{
    MakeTextures();
    // Masks are compared without regard to case. ".tga" hits Wall.TGA, x.tga.bak and the file
    // inside the folder a.tga; "read" hits Read.me, so nothing is left to pack.
    vhRunResult run = Crateforge({"Data/Textures", "out.pak", "/ignore:.TGA", "-IGNORE:read"});
    EXPECT_EQ(run.m_Exit, 0);
    EXPECT_NE(run.m_Output.find("Ignore '*.tga*'\nIgnore '*read*'\n"), std::string::npos) << run.m_Output;
    EXPECT_EQ(Names("out.pak"), std::vector<std::string>{});
    // 22 bytes is a zip end record without a comment. It shows that an archive was written and is
    // empty, which the empty list of names cannot tell.
    EXPECT_EQ(Read("out.pak").size(), 22u);

    run = Crateforge({"Data/Textures", "all.pak", "/ignore:"});
    EXPECT_EQ(run.m_Exit, 0);
    EXPECT_EQ(Read("all.pak").size(), 22u); // every path contains the empty mask
}

TEST_F(CrateforgeTest, NestedArchivesAreFlattenedUnderTheirTitle)
{
    MakeTextures();
    // The archive lies in Sub, yet its entries are expected under "textures\" alone: the title
    // replaces the whole relative path.
    WriteNested("Data/Textures/Sub/Textures.pak", {{"In.txt", "inner"}, {"Deep/B.dds", "b"}});
    const vhRunResult run = Crateforge({"Data/Textures", "flat.pak"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output;
    const auto entries = Entries("flat.pak");
    ASSERT_EQ(entries.count("textures\\in.txt"), 1u);
    EXPECT_EQ(entries.at("textures\\in.txt").m_Data, "inner");
    EXPECT_EQ(entries.at("textures\\deep\\b.dds").m_Data, "b");
    EXPECT_EQ(entries.count("sub\\textures.pak"), 0u);
    // The nested entry keeps its stored time: 2010-06-07 08:09:10.
    EXPECT_EQ(entries.at("textures\\in.txt").m_DosDate,
              uint32_t((30 << 9 | 6 << 5 | 7) << 16 | (8 << 11 | 9 << 5 | 5)));
}

TEST_F(CrateforgeTest, NestedEntriesThatDifferOnlyInCaseAreEachTakenOnce)
{
    // Both names become a.txt in lower case, while their data differ, so the data shows which
    // nested entry was read.
    WriteNested("Pack/Twice.pak", {{"a.txt", "first"}, {"A.TXT", "second"}});
    const vhRunResult run = Crateforge({"Pack", "twice-out.pak"});
    EXPECT_EQ(run.m_Exit, 0);
    // Walked by hand in archive order, since the map from Entries would fold the two equal names
    // into one.
    qkFileZipDir zip((m_Folder / "twice-out.pak").c_str(), "rb");
    std::vector<std::string> data;
    for (bool more = zip.GoToFirstFile(); more; more = zip.GoToNextFile())
    {
        qkStreamBin stream;
        ASSERT_TRUE(zip.ExtractCurrentFile(stream, true));
        data.emplace_back(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
    }
    // Finding the nested entries again by a name compared without case would give "first" twice.
    EXPECT_EQ(data, (std::vector<std::string>{"first", "second"}));
}

TEST_F(CrateforgeTest, AnEmptyFolderStillGivesAnArchive)
{
    fs::create_directories(m_Folder / "Empty");
    const vhRunResult run = Crateforge({"Empty"});
    EXPECT_EQ(run.m_Exit, 0);
    EXPECT_NE(run.m_Output.find("0 file found.\n"), std::string::npos);
    // The bytes after "QL" mark the zip end record: without entries the archive starts with it, as
    // there is no local header.
    EXPECT_EQ(Read("Empty.pak").substr(0, 4), std::string("QL\x05\x06"));
}

TEST_F(CrateforgeTest, AFolderWhoseNameHoldsPakOrBankIsPacked)
{
    // "Paks/art" has the word in a parent folder and "sound.bank.src" has it in the middle of the
    // name, so the test covers more than an ending.
    for (const char* folder : {"packs/empty", "Paks/art", "sound.bank.src"})
    {
        SCOPED_TRACE(folder);
        fs::create_directories(m_Folder / folder);
        std::ofstream(m_Folder / folder / "main.ini") << "; pack\n";
        const vhRunResult run = Crateforge({folder, "out.pkb"});
        EXPECT_EQ(run.m_Exit, 0);
        EXPECT_EQ(run.m_Output.find("convert to zip file..."), std::string::npos);
        EXPECT_EQ(Names("out.pkb"), std::vector<std::string>{"main.ini"});
    }
}

TEST_F(CrateforgeTest, ConvertsAnArchiveIntoAStandardZipFile)
{
    MakeTextures();
    // The conversion below needs this archive, so a failure here ends the test.
    ASSERT_EQ(Crateforge({"Data/Textures"}).m_Exit, 0);
    const vhRunResult run = Crateforge({"Data/Textures.pak"});
    EXPECT_EQ(run.m_Exit, 0);
    EXPECT_NE(run.m_Output.find("convert to zip file..."), std::string::npos);
    EXPECT_EQ(Read("Data/Textures.zip").substr(0, 4), std::string("PK\x03\x04"));
    const auto entries = Entries("Data/Textures.zip");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.at("read.me").m_Data, std::string(5000, 'r'));
    // Each entry keeps the time it has stored in the archive converted, rather than the invalid all-zero date.
    const auto packed = Entries("Data/Textures.pak");
    // at() throws when the converted name is absent from the packed archive, which GoogleTest
    // reports as a failure, so names are compared along with times.
    for (const auto& [name, entry] : entries)
    {
        EXPECT_NE(entry.m_DosDate, 0u) << name;
        EXPECT_EQ(entry.m_DosDate, packed.at(name).m_DosDate) << name;
    }
    // Info-ZIP accepts it.
    std::string zipPath = (m_Folder / "Data/Textures.zip").string();
    // posix_spawnp takes pointers to non-const char, hence the casts and the non-const zipPath.
    // "-t" tests the archive without unpacking it, and "qq" keeps it quiet.
    std::vector<char*> argv = {const_cast<char*>("unzip"), const_cast<char*>("-tqq"), zipPath.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The error number is returned directly, not through errno. A machine without unzip fails
    // here.
    ASSERT_EQ(posix_spawnp(&pid, "unzip", &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit status has a meaning only after a normal exit, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // A .bank in the standard form converts too, stored when asked.
    WriteNested("Sound.bank", {{"s.wav", "sound"}});
    EXPECT_EQ(Crateforge({"Sound.bank", "/store"}).m_Exit, 0);
    EXPECT_EQ(Entries("Sound.zip").at("s.wav").m_Method, 0u);
}

TEST_F(CrateforgeTest, AnEntryThatCannotBeExtractedIsNamedAndTheOthersAreKept)
{
    // The nested archive's first entry has broken deflate data; its second one is sound.
    WriteNested("Art/inner.pak", {{"bad.txt", std::string(5000, 'b')}, {"good.txt", "good"}});
    std::string bytes = Read("Art/inner.pak");
    // The data follows a local header of 30 bytes and the 7 letters of "bad.txt", so it starts at
    // 37. Bytes 39 to 44 are overwritten: headers, names and sizes stay as they were, the archive
    // still opens and its second entry is still found.
    for (size_t i = 30 + 7 + 2; i < 30 + 7 + 8; ++i)
        bytes[i] = '\xFF';
    Write("Art/inner.pak", bytes);
    const vhRunResult run = Crateforge({"Art", "art-out.pak"});
    EXPECT_NE(run.m_Exit, 0);
    EXPECT_NE(run.m_Output.find("failed to extract <bad.txt> from <"), std::string::npos) << run.m_Output;
    // A failure on one entry gives a non-zero exit, yet the archive is finished and readable with
    // the rest.
    EXPECT_EQ(Names("art-out.pak"), std::vector<std::string>{"inner\\good.txt"});
    // Converting the archive tells the same.
    const vhRunResult convert = Crateforge({"Art/inner.pak"});
    EXPECT_NE(convert.m_Exit, 0);
    EXPECT_NE(convert.m_Output.find("failed to extract <bad.txt> from <Art/inner.pak>"), std::string::npos)
        << convert.m_Output;
    // Conversion keeps the entry names as they are; the title "inner" is put in front only when
    // packing a folder.
    EXPECT_EQ(Names("Art/inner.zip"), std::vector<std::string>{"good.txt"});
}

TEST_F(CrateforgeTest, ExitCodesTellWhatWentWrong)
{
    // A file whose path holds "pak" is taken for an archive, which cannot be opened (a folder is packed).
    Write("Paks/Art.txt", "a");
    EXPECT_NE(Crateforge({"Paks/Art.txt"}).m_Exit, 0);

    // A listed file that cannot be read: -1, and the entries before it stay readable.
    Write("Broken/a.txt", "a");
    // A link to a target that does not exist is listed with the folder but cannot be opened, which
    // works even for a user whom file permissions do not stop.
    fs::create_symlink(m_Folder / "nowhere", m_Folder / "Broken/b.txt");
    vhRunResult run = Crateforge({"Broken"});
    // The system keeps the low eight bits of an exit code, so -1 arrives as 255.
    EXPECT_EQ(run.m_Exit, 255);
    EXPECT_NE(run.m_Output.find("File not found : <broken\\b.txt>\n"), std::string::npos) << run.m_Output;
    EXPECT_EQ(Names("Broken.pak"), std::vector<std::string>{"a.txt"});

    // An output that cannot be opened.
    Write("Good/a.txt", "a");
    // The folders of the output path do not exist, and the packer is expected to fail and not to
    // make them.
    EXPECT_NE(Crateforge({"Good", "no/such/folder/out.pak"}).m_Exit, 0);

    // A nested archive that cannot be read whole.
    Write("Bad/broken.pak", "this is no archive");
    run = Crateforge({"Bad", "bad-out.pak"});
    EXPECT_NE(run.m_Exit, 0);

    // A root has no name to make the default output name from.
    EXPECT_NE(Crateforge({"/"}).m_Exit, 0);
}
