// Tests of the file and folder functions on real files: search folders, mixed-case names, listings, times,
// copies and the mounted-archive hook.
#include "qkFileSystem.h"
#include "qkDateTime.h"
#include "qkMountedArchiveLookup.h"
#include "qkPath.h"
#include "qkVString.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder under the system temp folder as its current folder; the search folders,
// the archive hook and the current folder are put back afterwards.
class qkFileSystemTest : public testing::Test
{
protected:
    // The fixture enters its own folder first and then saves and empties the search folders, so
    // relative names are looked up only there until a test adds more.
    void SetUp() override
    {
        m_OldFolder = fs::current_path();
        ASSERT_TRUE(m_Temp.Make("qkFileSystem"));
        m_Root = m_Temp.Path().string();
        ASSERT_TRUE(qkChangeDir(qkString(m_Root.c_str())));
        // This is a copy, since the next line clears the list itself.
        m_OldSearch = qkGetSearchFolders();
        qkGetSearchFolders().clear();
    }
    void TearDown() override
    {
        // The lookup is a process-wide pointer, so it is cleared here even if a test ended before
        // its own reset.
        qkSetMountedArchiveLookup(nullptr);
        qkGetSearchFolders() = m_OldSearch;
        // The process must be out of the temporary folder before that is removed.
        qkChangeDir(qkString(m_OldFolder.c_str()));
        m_Temp.Remove();
    }

    // Missing parent folders are created, and the names keep the exact case given. It uses the
    // standard library and not the functions under test, so a fault in those cannot hide itself.
    void Write(const std::string& relative, const std::string& text)
    {
        const fs::path path = fs::path(m_Root) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Takes the exact case on the disk, so a test that reads a name back also proves how it was
    // spelt. A missing file reads as empty text.
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(fs::path(m_Root) / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::vector<std::string> Texts(const qkVString& list)
    {
        std::vector<std::string> texts;
        for (const qkString& s : list)
            texts.emplace_back(s.c_str());
        return texts;
    }

    vhTempFolder m_Temp;
    std::string m_Root;
    fs::path m_OldFolder;
    qkVString m_OldSearch;
};

// A standard string makes the comparisons go by characters.
std::u16string Text(const qkUniString& s)
{
    return s.c_str();
}

// A mounted archive stand-in: one file and its folder under "pack".
bool FakeContains(const qkString& name)
{
    // The name is normalised first, so "Pack/Tex/A.dds" and "pack\\tex\\a.dds" are the same entry,
    // as the tests use both spellings.
    qkString normal;
    qkNormalizeFull(normal, name);
    return std::string(normal.c_str()) == "pack\\tex\\a.dds";
}
uint32_t FakeSize(const qkString& name)
{
    // Zero stands for an entry the archive does not have.
    return FakeContains(name) ? 1234u : 0u;
}
bool FakeTime(const qkString& name, qkDateTime& out)
{
    // A failed lookup leaves the output as it was.
    if (!FakeContains(name))
        return false;
    out.Set(2006, 5, 17, 13, 45, 30);
    return true;
}
// The folder and the recursive flag are ignored: the entry is offered for whatever folder is
// listed, provided that files are wanted. The pattern is matched against the bare file name, while
// the full name goes into the list.
void FakeList(qkVString& list, const qkString&, const qkString& pattern, bool, bool foldersOnly)
{
    if (!foldersOnly && qkMatchSpec(qkString("a.dds"), pattern))
        list.push_back(qkString("pack\\tex\\a.dds"));
}
// A static object, because the lookup is installed by address and must live as long as it is in
// use.
const qkMountedArchiveLookup s_FakeArchives = {FakeContains, FakeSize, FakeTime, FakeList};

} // namespace

TEST_F(qkFileSystemTest, RelativeNamesAreFoundInTheSearchFoldersInAnyCase)
{
    Write("SearchA/Other.ini", "a");
    // X.ini lies in two of the three folders with different texts, so the result tells which
    // folder was taken. Its 6 bytes, "second", are the size expected further down.
    Write("SearchB/Data/Maps/X.ini", "second");
    Write("SearchC/Data/Maps/X.ini", "third");
    Write("Local.TXT", "here");
    qkGetSearchFolders().push_back(qkString("SearchA"));
    qkGetSearchFolders().push_back(qkString("searchb"));
    qkGetSearchFolders().push_back(qkString("SearchC"));

    qkString resolved;
    qkResolvePath(resolved, qkString("data\\maps\\x.ini"));
    // The first search folder that has the file wins. The result joins the folder as it was listed
    // with the name as it was asked for, so neither part takes the spelling on the disk.
    EXPECT_STREQ(resolved.c_str(), "searchb/data\\maps\\x.ini");
    qkResolvePath(resolved, qkString("local.txt"));
    EXPECT_STREQ(resolved.c_str(), "local.txt"); // the current folder comes first
    qkResolvePath(resolved, qkString("missing.ini"));
    // A name found nowhere comes back unchanged.
    EXPECT_STREQ(resolved.c_str(), "missing.ini");

    EXPECT_TRUE(qkFileExists(qkString("data\\maps\\x.ini"), true));
    // The flag switches the search folders off, and the current folder has no such file.
    EXPECT_FALSE(qkFileExists(qkString("data\\maps\\x.ini"), false));
    EXPECT_TRUE(qkPathExists(qkString("DATA/MAPS/X.INI"), true));
    EXPECT_FALSE(qkFileExists(qkString(""), true));
    EXPECT_EQ(qkGetFileSize(qkString("data\\maps\\x.ini")), 6u);
    EXPECT_EQ(qkGetFileSize(qkString("missing.ini")), 0u);
    // A folder has size 0, just like a missing file, so the size alone cannot tell them apart.
    EXPECT_EQ(qkGetFileSize(qkString("data\\maps")), 0u);
    EXPECT_TRUE(qkIsDirectoryPath(qkString("data\\maps")));
    EXPECT_FALSE(qkIsDirectoryPath(qkString("data\\maps\\x.ini")));
    EXPECT_FALSE(qkIsDirectoryPath(qkString("missing")));
    EXPECT_TRUE(qkIsPathWritable(qkString("data\\maps\\x.ini")));
    // A missing file counts as not writable, even where it could be created.
    EXPECT_FALSE(qkIsPathWritable(qkString("missing.ini")));

    // An opener gets the disk path of the same file in one lookup.
    qkString disk;
    EXPECT_TRUE(qkResolveDiskPath(disk, qkString("data\\maps\\x.ini")));
    EXPECT_STREQ(disk.c_str(), "SearchB/Data/Maps/X.ini");
    EXPECT_TRUE(qkResolveDiskPath(disk, qkString("LOCAL.txt")));
    EXPECT_STREQ(disk.c_str(), "Local.TXT");
    // The file does not exist, so the answer is false, yet the path is filled in: the existing
    // folder gets its spelling on the disk and the new name keeps the one it was given.
    EXPECT_FALSE(qkResolveDiskPath(disk, qkString("searcha\\New.ini")));
    EXPECT_STREQ(disk.c_str(), "SearchA/New.ini");
    EXPECT_FALSE(qkResolveDiskPath(disk, qkString("")));

    // Absolute names are taken as they are.
    const qkString absolute((m_Root + "/SEARCHB/data/maps/x.ini").c_str());
    qkResolvePath(resolved, absolute);
    EXPECT_STREQ(resolved.c_str(), absolute.c_str());
    EXPECT_TRUE(qkFileExists(absolute, true));

    // The wide forms search the same folders.
    qkUniString wide;
    qkResolvePathW(wide, qkUniString(u"data\\maps\\x.ini"));
    EXPECT_EQ(Text(wide), u"searchb/data\\maps\\x.ini");
    EXPECT_TRUE(qkFileExistsW(qkUniString(u"Data/Maps/X.ini"), true));
    EXPECT_FALSE(qkFileExistsW(qkUniString(u"Data/Maps/X.ini"), false));
    EXPECT_FALSE(qkFileExistsW(qkUniString(), true));
    EXPECT_TRUE(qkIsDirectoryPathW(qkUniString(u"data/maps")));
}

TEST_F(qkFileSystemTest, MountedArchivesCountAsFilesButNotAsFolders)
{
    Write("Pack/Disk.dds", "d");
    // Before the lookup is installed the same name must fail, which proves that the later
    // successes come from the archive.
    EXPECT_FALSE(qkFileExists(qkString("pack\\tex\\a.dds"), true));
    qkSetMountedArchiveLookup(&s_FakeArchives);
    ASSERT_NE(qkGetMountedArchiveLookup(), nullptr);

    EXPECT_TRUE(qkFileExists(qkString("Pack/Tex/A.dds"), false));
    // Only the file query asks the archives. The path query looks on the disk, where "Pack" has no
    // "Tex".
    EXPECT_FALSE(qkPathExists(qkString("Pack/Tex/A.dds"), false));
    EXPECT_FALSE(qkIsDirectoryPath(qkString("Pack/Tex/A.dds")));
    EXPECT_EQ(qkGetFileSize(qkString("Pack/Tex/A.dds")), 1234u);
    qkDateTime time;
    // Without the third argument the time is the local form; the archive's stamp arrives as it was
    // given.
    qkGetFileTime(time, qkString("Pack/Tex/A.dds"));
    EXPECT_EQ(time.m_Year, 2006u);
    EXPECT_EQ(time.m_SecondsOfDay, 13u * 3600 + 45 * 60 + 30);
    qkString resolved;
    qkGetSearchFolders().push_back(qkString("Elsewhere"));
    Write("Elsewhere/Pack/Tex/A.dds", "on disk");
    qkResolvePath(resolved, qkString("Pack/Tex/A.dds"));
    // The archive holds the name, so it stays unchanged although a search folder now has such a
    // file.
    EXPECT_STREQ(resolved.c_str(), "Pack/Tex/A.dds");
    // The resolution stops at the archives, so the disk file behind them in a search folder does not count.
    EXPECT_FALSE(qkPathExists(qkString("Pack/Tex/A.dds"), true));
    EXPECT_TRUE(qkFileExists(qkString("Pack/Tex/A.dds"), true));
    // The wide form does not stop at the archive and goes on to the file in "Elsewhere".
    EXPECT_TRUE(qkPathExistsW(qkUniString(u"Pack/Tex/A.dds"), true));
    // The wide forms look on the disk only.
    EXPECT_FALSE(qkFileExistsW(qkUniString(u"pack\\tex\\a.dds"), false));

    // The archive's entries join a sorted listing once.
    qkVString list;
    qkListFilesRecursiveToVector(list, qkString("Pack"), qkString("*.dds"), false);
    // The file on the disk keeps the case of its own name under a lower-case folder part, and the
    // archive's entry stays as the lookup spelt it.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"pack\\Disk.dds", "pack\\tex\\a.dds"}));

    qkSetMountedArchiveLookup(nullptr);
    EXPECT_FALSE(qkFileExists(qkString("Pack/Tex/A.dds"), false));
}

TEST_F(qkFileSystemTest, ListingsAreSortedWithoutRegardToCaseAndKeepTheNamesAsFound)
{
    Write("Lists/B.txt", "");
    Write("Lists/a.txt", "");
    Write("Lists/d.ini", "");
    Write("Lists/Sub/c.txt", "");
    Write("Lists/Sub/Deeper/E.TXT", "");
    const std::string prefix = "lists\\";

    qkVString list;
    qkListFiles(list, qkString("Lists"), qkString("*.txt"), /*recursive=*/true, /*sort=*/true, /*foldersOnly=*/false);
    // The folder part of each entry is in lower case, even for the subfolders, while the last name
    // is as on the disk. The pattern ignores case too, so "E.TXT" is included.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{prefix + "a.txt", prefix + "B.txt", prefix + "sub\\c.txt",
                                                     prefix + "sub\\deeper\\E.TXT"}));

    // The list still holds the four names from before, so the result also shows that this form
    // empties it first. The pattern "*.*" matches the folder "Sub" although its name has no dot,
    // and nothing inside "Sub" appears.
    qkListFilesToVector(list, qkString("LISTS"), qkString("*.*"));
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{prefix + "a.txt", prefix + "B.txt", prefix + "d.ini", prefix + "Sub"}));

    // With folders only, each folder is listed under its parent, so "Sub" keeps its case as an
    // entry and loses it as the parent of "Deeper".
    qkListFilesRecursiveToVector(list, qkString("lists"), qkString("*"), true);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{prefix + "Sub", prefix + "sub\\Deeper"}));

    // An absolute folder is spelt in normal form; a pattern list takes several wildcards.
    qkListFilesToVector(list, qkString((m_Root + "/Lists").c_str()), qkString("*.ini; b*"));
    qkString absolutePrefix((m_Root + "/Lists").c_str());
    qkAddTrailingBackslash(absolutePrefix);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{std::string(absolutePrefix.c_str()) + "B.txt",
                                                     std::string(absolutePrefix.c_str()) + "d.ini"}));

    // A list that was not empty is appended to and not sorted; a missing folder adds nothing.
    qkVString appended;
    appended.push_back(qkString("zzz"));
    qkListFiles(appended, qkString("Lists"), qkString("*.txt"), /*recursive=*/false, /*sort=*/true,
                /*foldersOnly=*/false);
    // One old entry and the two text files at the top level; "c.txt" is left out because the call
    // is not recursive.
    ASSERT_EQ(appended.size(), 3u);
    EXPECT_STREQ(appended[0].c_str(), "zzz");
    qkListFilesToVector(list, qkString("NoSuchFolder"), qkString("*.*"));
    // The list held two names before the call, so this form empties it even when the folder is
    // missing.
    EXPECT_TRUE(list.empty());
}

TEST_F(qkFileSystemTest, ARecursiveListingDoesNotFollowLinks)
{
    Write("Loop/f.txt", "");
    // The link leads back to its own parent, so a listing that went through it would find "Back"
    // inside "Back" again and again.
    fs::create_directory_symlink(fs::path(m_Root) / "Loop", fs::path(m_Root) / "Loop" / "Back");
    qkVString list;
    qkListFilesRecursiveToVector(list, qkString("Loop"), qkString("*.*"), false);
    // The link is listed as an entry, but nothing below it is.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"loop\\Back", "loop\\f.txt"}));
}

TEST_F(qkFileSystemTest, WideListingsAndNamesUseUtf8OnTheDisk)
{
    Write("Saves/Profil\xC3\xA9/Ville.sav", "v");
    Write("Saves/Profil\xC3\xA9/alpha.sav", "a");
    qkVUniString list;
    // The name differs from the disk in its ASCII letters only; the accented letter is given in
    // its own case.
    qkListFilesToVectorW(list, qkUniString(u"saves/PROFIL\u00E9"), qkUniString(u"*.sav"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Text(list[0]), u"saves\\profil\u00E9\\alpha.sav");
    EXPECT_EQ(Text(list[1]), u"saves\\profil\u00E9\\Ville.sav");
    qkListFilesRecursiveToVectorW(list, qkUniString(u"Saves"), qkUniString(u"*"), true);
    ASSERT_EQ(list.size(), 1u);
    // The folder found keeps its capital, while in the file names above, where it is the parent,
    // it is in lower case.
    EXPECT_EQ(Text(list[0]), u"saves\\Profil\u00E9");

    EXPECT_TRUE(qkPathExistsW(qkUniString(u"saves/profil\u00E9/ville.sav"), false));
    EXPECT_TRUE(qkMakeDirectoryW(qkUniString(u"Saves/Nouveau \u4E2D")));
    // E4 B8 AD is U+4E2D in UTF-8, so the folder on the disk must carry exactly these bytes.
    EXPECT_TRUE(fs::is_directory(fs::path(m_Root) / "Saves" / "Nouveau \xE4\xB8\xAD"));
    // The target is the first argument and the source the second.
    EXPECT_TRUE(qkCopyFileForcedW(qkUniString(u"Saves/Nouveau \u4E2D/Copie.sav"),
                                  qkUniString(u"saves/profil\u00E9/ville.sav")));
    EXPECT_EQ(Read("Saves/Nouveau \xE4\xB8\xAD/Copie.sav"), "v");
    // These two return 0 for success, unlike the neighbouring calls, which return true. The file
    // is made writable again before it is removed.
    EXPECT_EQ(qkSetFileWritableW(qkUniString(u"Saves/Nouveau \u4E2D/Copie.sav"), false), 0);
    EXPECT_EQ(qkSetFileWritableW(qkUniString(u"Saves/Nouveau \u4E2D/Copie.sav"), true), 0);
    EXPECT_TRUE(qkRemoveFileW(qkUniString(u"saves/nouveau \u4E2D/copie.sav")));
    EXPECT_TRUE(qkRemoveFileByCopyW(qkUniString(u"saves/profil\u00E9/alpha.sav")));
    // The file is already gone, which proves that the call before really removed it.
    EXPECT_FALSE(qkRemoveFileW(qkUniString(u"saves/profil\u00E9/alpha.sav")));
    EXPECT_TRUE(qkMatchSpecW(qkUniString(u"Ville.SAV"), qkUniString(u"v*.sav")));
    // An empty pattern matches nothing.
    EXPECT_FALSE(qkMatchSpecW(qkUniString(u"Ville.SAV"), qkUniString()));
}

TEST_F(qkFileSystemTest, FileTimesAreReadInUtcOrLocalTimeAndSetInUtc)
{
    Write("Times/Old.dat", "x");
    qkDateTime stamp;
    stamp.Set(2006, 5, 17, 13, 45, 30);
    EXPECT_TRUE(qkSetFileTimeW(qkUniString(u"times/old.dat"), stamp));

    qkDateTime utc;
    // The third argument asks for UTC, the form in which the stamp was set, so the two must agree
    // in any time zone.
    qkGetFileTime(utc, qkString("TIMES/OLD.DAT"), true);
    EXPECT_TRUE(utc.IsEqual(stamp));
    EXPECT_EQ(utc.m_Month, 5u);
    EXPECT_EQ(utc.m_Hour, 13u);
    qkGetFileTimeW(utc, qkUniString(u"times/old.dat"), true);
    EXPECT_TRUE(utc.IsEqual(stamp));

    // The local form agrees with the C run-time's local time of the same moment.
    const std::time_t moment = 1147873530; // 2006-05-17 13:45:30 UTC
    std::tm local;
    localtime_r(&moment, &local);
    qkDateTime expected;
    // The C structure counts years from 1900 and months from 0, hence the two corrections.
    expected.Set(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    qkDateTime read;
    // Without the third argument the time is local, so it is compared with the C library's
    // conversion and not with the stamp.
    qkGetFileTime(read, qkString("times/old.dat"));
    EXPECT_TRUE(read.IsEqual(expected));

    qkGetFileTime(read, qkString("times/missing.dat"), true);
    // A missing file gives a zeroed record and does not keep the time read just before.
    EXPECT_TRUE(read.IsEqual(qkDateTime()));
    EXPECT_EQ(read.m_Year, 0u);
    // True comes back for a missing file as well, so the result does not tell whether the file
    // exists.
    EXPECT_TRUE(qkSetFileTimeW(qkUniString(u"times/missing.dat"), stamp));
}

TEST_F(qkFileSystemTest, ForcedCopiesOverwriteReadOnlyTargets)
{
    Write("Copy/Source.txt", "new text");
    Write("Copy/Target.txt", "old");
    // The target must really be read-only first, or the forced copy would have nothing to
    // overcome.
    ASSERT_EQ(qkSetFileWritable(qkString("copy/target.txt"), false), 0);
    if (geteuid() != 0)
    {
        // Only an ordinary user is refused writing; the superuser writes anyway.
        EXPECT_FALSE(qkIsPathWritable(qkString("copy/target.txt")));
    }
    EXPECT_TRUE(qkCopyFileForced(qkString("copy/target.txt"), qkString("copy/source.txt")));
    EXPECT_EQ(Read("Copy/Target.txt"), "new text");
    // The copy leaves the target writable; the read-only state is not put back.
    EXPECT_TRUE(qkIsPathWritable(qkString("copy/target.txt")));

    // A new target keeps the case it is given; a copy onto itself fails and keeps the file.
    EXPECT_TRUE(qkCopyFileForced(qkString("copy/NewName.TXT"), qkString("COPY/SOURCE.TXT")));
    EXPECT_EQ(Read("Copy/NewName.TXT"), "new text");
    EXPECT_FALSE(qkCopyFileForced(qkString("copy/SOURCE.txt"), qkString("Copy/Source.txt")));
    EXPECT_EQ(Read("Copy/Source.txt"), "new text");
    // A missing source makes the copy fail.
    EXPECT_FALSE(qkCopyFileForced(qkString("copy/x.txt"), qkString("copy/missing.txt")));

    // Cleared first, so that the ENOENT below must come from this call.
    errno = 0;
    EXPECT_EQ(qkSetFileWritable(qkString("copy/missing.txt"), true), -1);
    EXPECT_EQ(errno, ENOENT);

    EXPECT_TRUE(qkRemoveFile(qkString("copy/newname.txt")));
    // The name was given in lower case, so the exact spelling is checked on the disk to show that
    // the right file went.
    EXPECT_FALSE(fs::exists(fs::path(m_Root) / "Copy" / "NewName.TXT"));
    EXPECT_FALSE(qkRemoveFile(qkString("copy/newname.txt")));
    EXPECT_FALSE(qkRemoveFile(qkString("copy"))); // never a folder
    EXPECT_TRUE(qkRemoveFileByCopy(qkString("Copy/Target.TXT")));
}

TEST_F(qkFileSystemTest, MakeDirectoryCreatesOneLevelAndKeepsTheCase)
{
    Write("Made/File.txt", "");
    // A folder that already exists counts as success, in any case; a file with that name does not.
    EXPECT_TRUE(qkMakeDirectory(qkString("made")));
    EXPECT_FALSE(qkMakeDirectory(qkString("made/file.txt")));
    EXPECT_TRUE(qkMakeDirectory(qkString("made/NewFolder")));
    EXPECT_TRUE(fs::is_directory(fs::path(m_Root) / "Made" / "NewFolder"));
    // The parent is missing, and only the last level would be created.
    EXPECT_FALSE(qkMakeDirectory(qkString("made/Missing/Child")));
    // The dots are resolved in the text before the disk is asked: "made/./Other/../Abs" becomes
    // "made/Abs", so "Other" need not exist.
    EXPECT_TRUE(qkMakeDirectory(qkString((m_Root + "/made/./Other/../Abs").c_str())));
    EXPECT_TRUE(fs::is_directory(fs::path(m_Root) / "Made" / "Abs"));
    EXPECT_TRUE(qkMakeDirectoryW(qkUniString(u"made/newfolder")));
}

TEST_F(qkFileSystemTest, MatchSpecTakesWildcardsWithoutRegardToCase)
{
    struct Case
    {
        const char* m_Name;
        const char* m_Pattern;
        bool m_Match;
    } cases[] = {
        {"readme", "*.*", true},
        {"X.INI", "*.ini", true},
        {"x.ini.bak", "*.ini", false},
        {"map01.xml", "map??.xml", true},
        {"map1.xml", "map??.xml", false},
        {"a.b", "*.txt;*.B", true},
        {"a.b", "*.txt; a*", true},
        {"", "*.*", false},
        {"a", "", false},
        {"abcabd", "*abd", true},
        {"abc", "a*c*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qkMatchSpec(qkString(c.m_Name), qkString(c.m_Pattern)), c.m_Match)
            << c.m_Name << " ~ " << c.m_Pattern;
}

TEST_F(qkFileSystemTest, PushingTheCurrentFolderKeepsOneSavedSlot)
{
    Write("First/Second/f.txt", "");
    qkString start;
    qkGetCurrentDir(start);
    // Saves the start folder and enters "First"; the relative name on the next line is found only
    // from there.
    EXPECT_TRUE(qkPushCurrentDir(qkUniString(u"first")));
    EXPECT_TRUE(qkFileExists(qkString("second/f.txt"), false));
    // Relative to "First", which now takes the place of the start folder in the slot.
    EXPECT_TRUE(qkPushCurrentDir(qkUniString(u"SECOND")));
    EXPECT_TRUE(qkFileExists(qkString("f.txt"), false));
    EXPECT_TRUE(qkRestoreCurrentDir());
    // The second push overwrote the slot: the restore leads to First, not to the start.
    qkString current;
    qkGetCurrentDir(current);
    // The folder was pushed as "first" but reads back as it is spelt on the disk.
    EXPECT_EQ(std::string(current.c_str()), std::string(start.c_str()) + "/First");
    // A failed change leaves the current folder alone: it is still "First", so going up one level
    // below leads back to the start.
    EXPECT_FALSE(qkChangeDir(qkString("no such folder")));
    EXPECT_FALSE(qkChangeDirW(qkUniString(u"no such folder")));
    EXPECT_TRUE(qkChangeDirW(qkUniString(u"..")));
    qkGetCurrentDir(current);
    EXPECT_STREQ(current.c_str(), start.c_str());
}
