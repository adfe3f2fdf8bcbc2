// Tests of qkIniEditable on real files: edits, line rewriting, additions, saving, backups and the tables form.
#include "qkIniEditable.h"
#include "qkINISection.h"
#include "qkINITestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Checks qkIniEditable by round trip: a test writes an INI text into its own folder, loads it,
// changes values through the Set calls and saves. The result is then compared as raw text or
// loaded again with a plain qkINI. Two ways of saving are covered: Save keeps the untouched lines
// as they stand, while SaveFromTables writes the file anew from the loaded values and drops the
// comments. Edits show in lookups before a save, and reports land in the catcher of the base
// fixture, whose count tells whether a step was silent.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // getline drops the line feed but keeps a carriage return, and a final line feed adds no empty
    // line: "a\nb\n" gives two lines.
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace

class qkIniEditableFile : public qkINIFileTest
{
protected:
    // Writes the text, loads it for editing and gives the file's path.
    std::string Open(qkIniEditable& ini, const std::string& text, const char* name = "edit.ini")
    {
        const std::string path = Write(name, text);
        // EXPECT, not ASSERT, because the method returns a value and a fatal assertion needs a
        // void function. A failed load marks the test, which then goes on.
        EXPECT_TRUE(ini.Load(qkString(path.c_str()), /*keepOrder=*/true, /*buildInheritance=*/true));
        return path;
    }

    // The lines that differ between two texts of the same line count, by index.
    static std::vector<size_t> ChangedLines(const std::string& before, const std::string& after)
    {
        const std::vector<std::string> a = SplitLines(before);
        const std::vector<std::string> b = SplitLines(after);
        // A different line count fails the test here. The loop below still stops at the shorter
        // text, so the indexing stays in range.
        EXPECT_EQ(a.size(), b.size());
        std::vector<size_t> changed;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                changed.push_back(i);
        return changed;
    }
};

TEST_F(qkIniEditableFile, SameValueChangesNothing)
{
    qkIniEditable ini;
    Open(ini, "[Sound]\nVolume = Loud\nEmpty =\n");
    // Section and key are found whatever their case. The value is compared the same way, so "LOUD"
    // over "Loud" is no change either.
    EXPECT_FALSE(ini.SetString("sound", "VOLUME", qkString("Loud")));
    EXPECT_FALSE(ini.SetString("Sound", "Volume", qkString("LOUD")));
    EXPECT_FALSE(ini.SetString("Sound", "Empty", qkString("")));
    // Even a missing key can count as unchanged: this call returns false and leaves no addition,
    // as the pending counts below confirm.
    EXPECT_FALSE(ini.SetInt("Sound", "Missing", 2147483647));
    EXPECT_EQ(ini.GetPendingChanges() + ini.GetPendingAdditions(), 0u);
    // A bool is stored as the text "1", and the lookup sees it before anything is saved.
    EXPECT_TRUE(ini.SetBool("Sound", "Flag", true));
    EXPECT_EQ(Lookup(ini, "Sound", "Flag"), "1");
    EXPECT_FALSE(ini.SetBool("Sound", "Flag", true));
    // Setting the same text twice on a new key returns true both times, unlike the repeated bool
    // above.
    EXPECT_TRUE(ini.SetString("Sound", "Other", "x"));
    EXPECT_TRUE(ini.SetString("Sound", "Other", "x"));
}

TEST_F(qkIniEditableFile, SaveRewritesOnlyTheTouchedLines)
{
    // The comment at index 4 and the [Video] line at index 8 also hold "Volume". A rewrite that
    // matched by key text alone would touch them too.
    const std::string before = "; Sound settings\n"
                               "[Sound]\n"
                               "Volume = 5 ; loud\n"
                               "\n"
                               "  ; a comment with Volume = 1\n"
                               "Rate=44100\n"
                               "Name = \"a;b\" ; quoted\n"
                               "[Video]\n"
                               "Volume = 9\n";
    qkIniEditable ini;
    Open(ini, before);
    EXPECT_TRUE(ini.SetInt("Sound", "Volume", 7));
    EXPECT_TRUE(ini.SetInt("Sound", "Rate", 22050));
    EXPECT_TRUE(ini.SetString("Sound", "Name", qkString("c")));
    EXPECT_EQ(ini.GetInt("Sound", "Volume", 0), 7);
    ASSERT_TRUE(ini.Save(false));
    const std::string after = Read("edit.ini");
    // Indices count from zero: 2 is Volume, 5 is Rate and 6 is Name.
    EXPECT_EQ(ChangedLines(before, after), (std::vector<size_t>{2, 5, 6}));
    const std::vector<std::string> lines = SplitLines(after);
    // A rewritten line comes out in upper case, its trailing comment included. The spacing around
    // the equals sign stays, so "Rate=44100" becomes "RATE=22050", while the blank before the
    // semicolon goes.
    EXPECT_EQ(lines[2], "VOLUME = 7; LOUD");
    EXPECT_EQ(lines[5], "RATE=22050");
    EXPECT_EQ(lines[6], "NAME = c; QUOTED");
    EXPECT_EQ(m_Reports.Count(), 0u);

    qkINI reread;
    ASSERT_TRUE(reread.Load(qkString(PathOf("edit.ini").c_str()), /*keepOrder=*/false, /*buildInheritance=*/true));
    EXPECT_EQ(reread.GetInt("Sound", "Volume", 0), 7);
    EXPECT_EQ(reread.GetInt("Sound", "Rate", 0), 22050);
    EXPECT_EQ(reread.GetInt("Video", "Volume", 0), 9);
    // No temporary file is left beside the saved one.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
        entries += entry.path().filename() != "edit.ini";
    EXPECT_EQ(entries, 0u);
}

TEST_F(qkIniEditableFile, ValuesSurviveSaveAndReload)
{
    // Values that collide with the syntax: semicolons, quotes, outer blanks, an equals sign, a
    // header look-alike and carriage returns. The two bytes after "caf" are one UTF-8 letter.
    const std::vector<std::string> values = {
        "a;b",   "\"lead",  "  blanks  ",     "tab\t", "x\"y;z",      "\"a\" ; \"b\"", "",
        "a = b", "#FF0000", "[not a header]", "\"",    "caf\xC3\xA9", "cr\r",          "\r"};
    std::string text = "[S]\n";
    // The Old keys exist already and carry a comment, so their values go through line rewriting.
    // The New keys set below go through the path for added lines.
    for (size_t i = 0; i < values.size(); ++i)
        text += "Old" + std::to_string(i) + " = 1 ; keep\n";
    qkIniEditable ini;
    Open(ini, text);
    for (size_t i = 0; i < values.size(); ++i)
    {
        ini.SetString("S", ("New" + std::to_string(i)).c_str(), qkString(values[i].c_str()));
        ini.SetString("S", ("Old" + std::to_string(i)).c_str(), qkString(values[i].c_str()));
    }
    ASSERT_TRUE(ini.Save(false));
    qkINI reread;
    ASSERT_TRUE(reread.Load(qkString(PathOf("edit.ini").c_str()), /*keepOrder=*/false, /*buildInheritance=*/false));
    for (size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE(values[i]);
        EXPECT_EQ(Lookup(reread, "S", ("New" + std::to_string(i)).c_str()), values[i]);
        EXPECT_EQ(Lookup(reread, "S", ("Old" + std::to_string(i)).c_str()), values[i]);
    }
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(qkIniEditableFile, ValueThatCannotReadBackIsReportedAndKeepsTheOldLine)
{
    qkIniEditable ini;
    Open(ini, "[S]\nK = old\n");
    // A line feed inside a value would end its line, and the rest would be read as a line of its
    // own. Save still succeeds: it warns once and keeps "K = old".
    ini.SetString("S", "K", qkString("two\nlines"));
    ASSERT_TRUE(ini.Save(false));
    ASSERT_EQ(m_Reports.Count(), 1u);
    EXPECT_EQ(m_Reports.Last().m_Code, qkERR_WARNING);
    EXPECT_EQ(Read("edit.ini"), "[S]\nK = old\n");
}

TEST_F(qkIniEditableFile, AdditionsFollowTheirHeader)
{
    qkIniEditable ini;
    // "[Empty]" appears first as a value and then inside a comment. The additions must land under
    // the real header, which is the last line.
    Open(ini, "[Other]\nX = [Empty]\n; [Empty]\n[Empty]\n");
    EXPECT_TRUE(ini.SetString("Empty", "A", qkString("1")));
    EXPECT_TRUE(ini.SetString("Empty", "B", qkString("2")));
    EXPECT_TRUE(ini.SetString("New Part", "key", qkString("3")));
    ASSERT_TRUE(ini.Save(false));
    // Additions go straight below the header, the later one on top, so B stands above A. A new
    // section goes to the end after a blank line; its name keeps its case while the key is put in
    // upper case.
    EXPECT_EQ(Read("edit.ini"), "[Other]\nX = [Empty]\n; [Empty]\n[Empty]\nB = 2\nA = 1\n\n[New Part]\nKEY = 3\n");
    // Other is 0, Empty is 1 and the section just added is 2.
    EXPECT_EQ(ini.GetSectionIndex(qkString("NEW PART")), 2);
}

TEST_F(qkIniEditableFile, KeyAddedThenChangedSavesTheLastValue)
{
    qkIniEditable ini;
    Open(ini, "[S]\n");
    ini.SetString("S", "K", qkString("first"));
    // The second call replaces the value of the waiting addition, so one line is written and not
    // two.
    ini.SetString("S", "K", qkString("second"));
    ASSERT_TRUE(ini.Save(false));
    EXPECT_EQ(Read("edit.ini"), "[S]\nK = second\n");
}

TEST_F(qkIniEditableFile, LastLineOfARepeatedKeyIsRewritten)
{
    qkIniEditable ini;
    // [S] and [s] are the same section, which gives Size three values. The last line, at index 6,
    // is the one to rewrite: with an earlier one changed, the 3 below it would still follow.
    Open(ini, "[S]\nSize = 1\nsize = 2\n[T]\nX = 0\n[s]\nSIZE = 3\n");
    m_Reports.All();
    EXPECT_TRUE(ini.SetInt("S", "Size", 4));
    ASSERT_TRUE(ini.Save(false));
    qkINI reread;
    reread.Load(qkString(PathOf("edit.ini").c_str()), /*keepOrder=*/false, /*buildInheritance=*/false);
    EXPECT_EQ(reread.GetInt("S", "Size", 0), 4);
    EXPECT_EQ(SplitLines(Read("edit.ini"))[6], "SIZE = 4");
}

TEST_F(qkIniEditableFile, DefaultValueGetsItsOwnLine)
{
    qkIniEditable ini;
    // Car has no Speed line and takes 5 from [#DEFAULT]. Setting 5 is therefore no change, while 6
    // needs a line under [Car] and leaves the default alone.
    Open(ini, "[#DEFAULT]\nSpeed = 5\n[Car]\n");
    EXPECT_FALSE(ini.SetInt("Car", "Speed", 5));
    EXPECT_TRUE(ini.SetInt("Car", "Speed", 6));
    ASSERT_TRUE(ini.Save(false));
    EXPECT_EQ(Read("edit.ini"), "[#DEFAULT]\nSpeed = 5\n[Car]\nSPEED = 6\n");
}

TEST_F(qkIniEditableFile, FloatsAreWrittenSoThatTheyReadBack)
{
    qkIniEditable ini;
    Open(ini, "[S]\n");
    EXPECT_TRUE(ini.SetFloat("S", "F", 0.1f));
    EXPECT_TRUE(ini.SetFloat("S", "G", 16777216.0f));
    ASSERT_TRUE(ini.Save(false));
    qkINI reread;
    reread.Load(qkString(PathOf("edit.ini").c_str()), /*keepOrder=*/false, /*buildInheritance=*/false);
    // Exact equality is meant: 0.1f has no finite binary form, so too few written digits would
    // read back as a neighbouring float. The default 0.0f differs from both values, so a missing
    // key fails too.
    EXPECT_EQ(reread.GetFloat("S", "F", 0.0f), 0.1f);
    EXPECT_EQ(reread.GetFloat("S", "G", 0.0f), 16777216.0f);
}

TEST_F(qkIniEditableFile, BackupAndByteOrderMark)
{
    // The three bytes before the header are the UTF-8 byte order mark. Reading K as 1 shows that
    // it does not hide [S], and Save must write it back.
    const std::string before = "\xEF\xBB\xBF[S]\nK = 1\n";
    qkIniEditable ini;
    Open(ini, before, "users.ini");
    EXPECT_EQ(ini.GetInt("S", "K", 0), 1);
    ini.SetInt("S", "K", 2);
    ASSERT_TRUE(ini.Save(true));
    // The backup is named by adding ".bak" to the full name and holds the text from before the
    // save.
    EXPECT_EQ(Read("users.ini.bak"), before);
    EXPECT_EQ(Read("users.ini"), "\xEF\xBB\xBF[S]\nK = 2\n");
}

TEST_F(qkIniEditableFile, WriteProtectedOrMissingFileIsNotSaved)
{
    // Permission bits do not stop the superuser, so the save would go through and the checks below
    // would fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write to any file";
    qkIniEditable ini;
    const std::string path = Open(ini, "[S]\nK = 1\n");
    chmod(path.c_str(), 0444);
    ini.SetInt("S", "K", 2);
    EXPECT_FALSE(ini.Save(false));
    ASSERT_EQ(m_Reports.Count(), 1u);
    EXPECT_EQ(m_Reports.Last().m_Code, qkERR_TRACE);
    EXPECT_NE(m_Reports.Last().m_Message.find("Unable to save '" + path + "'.\nFile is write-protected"),
              std::string::npos);
    EXPECT_EQ(Read("edit.ini"), "[S]\nK = 1\n");
    // The tables form refuses as well and adds a second report.
    EXPECT_FALSE(ini.SaveFromTables(/*makeBackup=*/false, /*skipWhenUnchanged=*/false));
    EXPECT_EQ(m_Reports.Count(), 2u);
}

// The refusal to save over a file that cannot be replaced, in two forms that hold for the superuser too.
TEST_F(qkIniEditableFile, AFileThatCannotBeReplacedIsNotSavedOver)
{
    {
        // A folder stands where the file was.
        qkIniEditable ini;
        const std::string path = Open(ini, "[S]\nK = 1\n");
        // The swap comes after loading, so the edit itself works and it is the save that meets the
        // folder.
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
        ini.SetInt("S", "K", 2);
        // Counted just before the saves, so that reports from loading or editing do not satisfy
        // the check below.
        const size_t before = m_Reports.Count();
        EXPECT_FALSE(ini.Save(false));
        EXPECT_FALSE(ini.SaveFromTables(/*makeBackup=*/false, /*skipWhenUnchanged=*/false));
        EXPECT_GT(m_Reports.Count(), before);
        EXPECT_TRUE(std::filesystem::is_directory(path));
        // An empty folder also shows that no temporary or target file was put inside it.
        EXPECT_TRUE(std::filesystem::is_empty(path));
    }
    {
        // The file's folder is gone.
        std::filesystem::create_directories(PathOf("gone"));
        {
            // The inner block closes the stream, so the text is on disk before Load reads it.
            std::ofstream file(PathOf("gone/edit.ini"));
            file << "[S]\nK = 1\n";
        }
        qkIniEditable ini;
        ASSERT_TRUE(
            ini.Load(qkString(PathOf("gone/edit.ini").c_str()), /*keepOrder=*/false, /*buildInheritance=*/true));
        std::filesystem::remove_all(PathOf("gone"));
        ini.SetInt("S", "K", 2);
        const size_t before = m_Reports.Count();
        EXPECT_FALSE(ini.Save(false));
        EXPECT_GT(m_Reports.Count(), before);
        // Save must not bring the removed folder back to make room for its output.
        EXPECT_FALSE(std::filesystem::exists(PathOf("gone")));
    }
}

TEST_F(qkIniEditableFile, MissingFileIsNeverCreated)
{
    qkIniEditable missing;
    EXPECT_FALSE(missing.Load(qkString(PathOf("none.ini").c_str()), /*keepOrder=*/false, /*buildInheritance=*/true));
    // After the failed load the object still takes an edit, so Save has something to write and
    // must refuse because of the missing file.
    missing.SetString("S", "K", qkString("1"));
    EXPECT_FALSE(missing.Save(false));
    EXPECT_FALSE(std::filesystem::exists(PathOf("none.ini")));
}

TEST_F(qkIniEditableFile, SaveFromTables)
{
    const std::string before = "; comment\n[Window]\nLeft = 10\nName = \"a;b\"\n[Other]\nX = 1\n";
    qkIniEditable ini;
    Open(ini, before, "GameFrontiers.ini");
    // With nothing changed the call succeeds and the file stays byte for byte the same, comment
    // included. The requested backup is made all the same.
    EXPECT_TRUE(ini.SaveFromTables(/*makeBackup=*/true, /*skipWhenUnchanged=*/true));
    EXPECT_EQ(Read("GameFrontiers.ini"), before);
    EXPECT_EQ(Read("GameFrontiers.ini.bak"), before);

    // The new key makes the tables differ from the file, so this time it is written despite
    // skipWhenUnchanged.
    ini.SetString("Window", "Top", qkString("5"));
    EXPECT_TRUE(ini.SaveFromTables(/*makeBackup=*/false, /*skipWhenUnchanged=*/true));
    const std::string after = Read("GameFrontiers.ini");
    EXPECT_EQ(after.find("comment"), std::string::npos);
    EXPECT_NE(after.find("[WINDOW]\n"), std::string::npos);
    // The quotes must be put back, since a bare a;b would be cut at the semicolon when read again.
    EXPECT_NE(after.find("NAME = \"a;b\"\n"), std::string::npos);
    EXPECT_NE(after.find("\n\n"), std::string::npos);
    qkINI reread;
    ASSERT_TRUE(
        reread.Load(qkString(PathOf("GameFrontiers.ini").c_str()), /*keepOrder=*/false, /*buildInheritance=*/true));
    EXPECT_EQ(Lookup(reread, "Window", "Name"), "a;b");
    EXPECT_EQ(reread.GetInt("Window", "Top", 0), 5);
    EXPECT_EQ(reread.GetInt("Other", "X", 0), 1);
    // The addition stays pending: the tables form leaves the edits to Save.
    EXPECT_EQ(ini.GetPendingAdditions(), 1u);
}

TEST_F(qkIniEditableFile, LineEndingInACarriageReturnKeepsIt)
{
    // Reading in text mode drops the return before the line feed, so the kept line "A = x\r" must be
    // written with a return and a line feed to read back the same.
    qkIniEditable ini;
    Open(ini, "[S]\nA = x\r\r\nB = 1\n");
    // The edit is on B so that line A passes through Save as a kept line.
    EXPECT_TRUE(ini.SetInt("S", "B", 2));
    ASSERT_TRUE(ini.Save(false));
    EXPECT_EQ(Read("edit.ini"), "[S]\nA = x\r\r\nB = 2\n");
}

TEST_F(qkIniEditableFile, OverlongNamesAreReportedAndWriteNothing)
{
    qkIniEditable ini;
    Open(ini, "[S]\n");
    // One name of 256 characters is tried as a section and then as a key. Both reports are there
    // before Save, so the names are refused when set, and the save that follows has nothing to
    // write.
    const std::string longName(256, 'n');
    ini.SetString(longName.c_str(), "K", qkString("1"));
    ini.SetString("S", longName.c_str(), qkString("1"));
    ASSERT_EQ(m_Reports.Count(), 2u);
    EXPECT_EQ(m_Reports.All()[0].m_Code, qkERR_WARNING);
    EXPECT_EQ(m_Reports.All()[1].m_Code, qkERR_WARNING);
    ASSERT_TRUE(ini.Save(false));
    EXPECT_EQ(Read("edit.ini"), "[S]\n");
}
