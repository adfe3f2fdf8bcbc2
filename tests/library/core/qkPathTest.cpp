// Tests of the file-name functions: parts of names, normal forms, joins and the wide-name encoding.
#include "qkPath.h"

#include "qkString.h"
#include "qkUniString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using NameFunction = void (*)(qkString&, const qkString&);

// One row of the name table. The function's name is kept as text beside its pointer, because a
// failure message could not show from the pointer which function was called.
struct NameCase
{
    const char* m_Function;
    NameFunction m_Call;
    const char* m_Path;
    const char* m_Expected;
};

// The output starts as "untouched", so a function that leaves it alone fails even where an empty
// result is expected. Returning a std::string makes the comparison go by content and keeps the
// text alive after the local qkString is gone.
std::string Call(NameFunction function, const char* path)
{
    qkString out("untouched");
    function(out, qkString(path));
    return out.c_str();
}

// Copies the text into a std::u16string so that EXPECT_EQ compares characters and not pointers.
// The copy ends at the first zero character.
std::u16string PathText(const qkUniString& s)
{
    return s.c_str();
}

} // namespace

TEST(qkPath, NamePartsFollowTheLastSeparatorOfEitherKind)
{
    // Both kinds of separator count, and the last one of either kind decides: "a/b\c.txt" splits
    // at the backslash. A bare name lies in ".", while a name directly under the root has an empty
    // directory. A dot counts as the start of an extension only after the last separator, so
    // "dir.old/readme" has none, and only the last such dot counts, so "b.tar.gz" has the title
    // "b.tar".
    const NameCase cases[] = {
        {"GetDirectory", qkGetDirectory, "a/b\\c.txt", "a/b"},
        {"GetDirectory", qkGetDirectory, "a\\b/c.txt", "a\\b"},
        {"GetDirectory", qkGetDirectory, "c.txt", "."},
        {"GetDirectory", qkGetDirectory, "\\c.txt", ""},
        {"GetFileName", qkGetFileName, "a/b\\c.txt", "c.txt"},
        {"GetFileName", qkGetFileName, "c.txt", "c.txt"},
        {"GetFileName", qkGetFileName, "a/", ""},
        {"GetFileTitle", qkGetFileTitle, "dir.old/readme", "readme"},
        {"GetFileTitle", qkGetFileTitle, "a/b.tar.gz", "b.tar"},
        {"GetFileTitle", qkGetFileTitle, "Readme.TXT", "Readme"},
        {"GetExtension", qkGetExtension, "dir.old/readme", ""},
        {"GetExtension", qkGetExtension, "a/b.tar.gz", "gz"},
        {"GetExtension", qkGetExtension, "a.b\\c", ""},
        {"RemoveExtension", qkRemoveExtension, "a/b.tar.gz", "a/b.tar"},
        {"RemoveExtension", qkRemoveExtension, "dir.old/readme", "dir.old/readme"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(Call(c.m_Call, c.m_Path), c.m_Expected) << c.m_Function << "(" << c.m_Path << ")";
}

TEST(qkPath, ReplaceExtensionAppendsWhereThereIsNone)
{
    qkString path("Data/Maps/X.INI");
    // The new extension is given without its dot. The rest of the path keeps its case and its
    // slashes, since this function does not normalize.
    qkReplaceExtension(path, qkString("bak"));
    EXPECT_STREQ(path.c_str(), "Data/Maps/X.bak");
    // The only dot belongs to the folder. Cutting at it would give "dir.txt", so the extension has
    // to be added at the end instead.
    qkString bare("dir.old/readme");
    qkReplaceExtension(bare, qkString("txt"));
    EXPECT_STREQ(bare.c_str(), "dir.old/readme.txt");
}

TEST(qkPath, NormalFormsLowerCaseAndTurnSlashesButKeepLongNames)
{
    qkString path("Data/Maps/X.INI");
    qkNormalizePath(path);
    EXPECT_STREQ(path.c_str(), "data\\maps\\x.ini");

    // Names longer than the old 259-character limit keep every character.
    const std::string longName = "Folder/" + std::string(300, 'A') + ".txt";
    qkString longPath(longName.c_str());
    qkNormalizePath(longPath);
    // The length is 7 + 300 + 4 = 311 characters, and lowering the case or turning a slash must
    // not change it.
    EXPECT_EQ(longPath.GetLength(), longName.size());

    // In the first row "." and the doubled slash vanish and ".." takes "Maps" away, which leaves
    // "c:\game\data\x.ini". A path that starts with a separator is resolved the same way without a
    // drive, and its closing separator stays.
    struct Case
    {
        const char* m_Path;
        const char* m_Full;
    } cases[] = {
        {"C:/Game/./Data//Maps/../X.INI", "c:\\game\\data\\x.ini"},
        {"/Game/Data/../Save/", "\\game\\save\\"},
        {"..\\Data\\.\\Pack\\A.dds", "..\\data\\.\\pack\\a.dds"}, // relative paths keep their dots
        {"", ""},
    };
    for (const Case& c : cases)
    {
        qkString out;
        qkNormalizeFull(out, qkString(c.m_Path));
        EXPECT_STREQ(out.c_str(), c.m_Full) << c.m_Path;
        // The one-argument form reads and writes the same string, so it must give what the form
        // with a separate output gives.
        qkString inPlace(c.m_Path);
        qkNormalizeFull(inPlace);
        EXPECT_STREQ(inPlace.c_str(), c.m_Full) << c.m_Path;
    }

    // A relative path comes back exactly as it went in: even the forward slashes are kept.
    qkString relative("a/./b");
    qkCanonicalizePath(relative);
    EXPECT_STREQ(relative.c_str(), "a/./b");

    // Adding the backslash also normalizes the whole path, which is why the case and the inner
    // slash change too. A second call finds the backslash in place and adds none, so the function
    // may be repeated.
    qkString folder("Data/Maps");
    qkAddTrailingBackslash(folder);
    EXPECT_STREQ(folder.c_str(), "data\\maps\\");
    qkAddTrailingBackslash(folder);
    EXPECT_STREQ(folder.c_str(), "data\\maps\\");
}

TEST(qkPath, AppendJoinsCanonicallyAndKeepsALeadingClimb)
{
    // A separator at the joint is never doubled, and one at the start of the second part does not
    // restart at the root: "data\" and "\maps" give "data\maps". A ".." removes a folder where
    // there is one to remove, as "data" in the fourth row, and stays where the path begins with
    // it.
    struct Case
    {
        const char* m_Path;
        const char* m_More;
        const char* m_Expected;
    } cases[] = {
        {"..\\data", "x.ini", "..\\data\\x.ini"},
        {"../../data", "maps\\x.ini", "..\\..\\data\\maps\\x.ini"},
        {"data\\", "\\maps", "data\\maps"},
        {"C:\\game\\data", "..\\save", "C:\\game\\save"},
        {"data", "", "data"}, // nothing to append: unchanged
        {"", "x.ini", "x.ini"},
    };
    for (const Case& c : cases)
    {
        qkString path(c.m_Path);
        qkPathAppend(path, qkString(c.m_More));
        EXPECT_STREQ(path.c_str(), c.m_Expected) << c.m_Path << " + " << c.m_More;
    }
}

TEST(qkPath, CommonPrefixAndRelativePathWorkOnWholeFolders)
{
    // The prefix is made of whole folders, so "data\maps" and "database\x" share nothing although
    // four letters agree. Case is ignored in the comparison, but the relative path takes its
    // spelling from b. In the third row x.txt is a file and is dropped, so one ".." leaves
    // "desktop" and "System\y.dll" follows.
    struct Case
    {
        const char* m_A;
        const char* m_B;
        const char* m_Prefix;
        const char* m_Relative; // from a (a file unless it ends in a separator) to b
    } cases[] = {
        {"..\\data\\pack\\", "..\\data\\pack\\tex\\a.dds", "..\\data\\pack", "tex\\a.dds"},
        {"..\\data\\pack\\", "..\\data\\pack\\a.dds", "..\\data\\pack", "a.dds"},
        {"c:\\win\\desktop\\x.txt", "C:\\Win\\System\\y.dll", "c:\\win", "..\\System\\y.dll"},
        {"\\a\\b", "\\c", "\\", "..\\c"},
        {"data\\maps", "database\\x", "", "untouched"},
        {"C:\\a", "D:\\a", "", "untouched"},
        {"", "a", "untouched", "untouched"},
    };
    for (const Case& c : cases)
    {
        // The marker tells an emptied output from one never written: without a common folder the
        // prefix is emptied and the relative path is left alone, and with an empty first path both
        // are left alone.
        qkString prefix("untouched");
        qkCommonPrefix(prefix, qkString(c.m_A), qkString(c.m_B));
        EXPECT_STREQ(prefix.c_str(), c.m_Prefix) << c.m_A << " / " << c.m_B;
        qkString relative("untouched");
        qkRelativePath(relative, qkString(c.m_A), qkString(c.m_B));
        EXPECT_STREQ(relative.c_str(), c.m_Relative) << c.m_A << " -> " << c.m_B;
    }
}

TEST(qkPath, SplitPathGivesDriveFolderNameAndDottedExtension)
{
    // The four parts put together in order give the path back, because the folder keeps its
    // closing separator and the extension its dot. Only the last dot splits, so the name is
    // "slot.1".
    qkString drive, folder, name, extension;
    qkSplitPath(drive, folder, name, extension, qkString("C:\\game/save\\slot.1.vhs"));
    EXPECT_STREQ(drive.c_str(), "C:");
    EXPECT_STREQ(folder.c_str(), "\\game/save\\");
    EXPECT_STREQ(name.c_str(), "slot.1");
    EXPECT_STREQ(extension.c_str(), ".vhs");

    // The strings still hold the parts of the previous path, so the empty results show that
    // missing parts are cleared and not skipped.
    qkSplitPath(drive, folder, name, extension, qkString("readme"));
    EXPECT_STREQ(drive.c_str(), "");
    EXPECT_STREQ(folder.c_str(), "");
    EXPECT_STREQ(name.c_str(), "readme");
    EXPECT_STREQ(extension.c_str(), "");

    // An empty path writes no output at all. One string can stand for all four, since clearing any
    // of them would lose "kept".
    qkString kept("kept");
    qkSplitPath(kept, kept, kept, kept, qkString(""));
    EXPECT_STREQ(kept.c_str(), "kept");
}

TEST(qkPath, SaveNamesAreEncodedWholeAndReadBack)
{
    // A title is '_', the readable part, '_', then four hexadecimal digits for each character: 'P'
    // gives 0050. m_Shown is what decoding returns, which differs from m_Name where a character
    // was replaced before it was encoded.
    struct Case
    {
        const char16_t* m_Name;
        const char* m_Title;
        const char16_t* m_Shown;
    };
    // The third row shows why low bytes need care: U+012E ends in 0x2E and shows as '.', while
    // U+012F ends in 0x2F, a slash, and becomes '_' in both parts. Its hexadecimal group is then
    // 005F, so the original character does not come back.
    const Case cases[] = {
        {u"Paris", "_Paris_00500061007200690073", u"Paris"},
        {u"", "new file", u""},
        // A separator stays in the title as '_': the save stays in its folder.
        {u"\u012E\u012E\u012F/x", "_..__x_012E012E005F005F0078", u"\u012E\u012E__x"},
        // Bytes of 0x7F and up never reach the readable part; the hexadecimal part keeps the character.
        {u"\u00E9", "___00E9", u"\u00E9"},
        {u"a.b c", "_a.b c_0061002E006200200063", u"a.b c"},
    };
    for (const Case& c : cases)
    {
        const qkString title = qkEncodeSaveFileName(qkUniString(c.m_Name));
        EXPECT_STREQ(title.c_str(), c.m_Title);
        EXPECT_EQ(PathText(qkDecodeSaveFileName(title)), c.m_Shown);
        // Without the cast a byte of 0x80 or more would be negative where char is signed, and
        // would pass the comparison.
        for (const char* p = title.c_str(); *p != 0; ++p)
            EXPECT_LT(static_cast<unsigned char>(*p), 0x7Fu) << c.m_Title;
    }
}

TEST(qkPath, FullPathStartsFromTheCurrentFolder)
{
    qkString path("sub/../file.txt");
    ASSERT_TRUE(qkFullPath(path));
    qkString expected((std::filesystem::current_path().string() + "/file.txt").c_str());
    // The expected text mixes the system's slashes with the test's own, so both sides are
    // normalized before they are compared. This also removes differences of case.
    qkNormalizePath(expected);
    qkNormalizePath(path);
    EXPECT_STREQ(path.c_str(), expected.c_str());
}

TEST(qkPath, WideNamesAreEncodedInReadableAndHexadecimalParts)
{
    EXPECT_STREQ(qkEncodeWideFileName(qkUniString(u"ab")).c_str(), "_ab_00610062");
    // Here the folder and the extension stay plain and only the title between them is encoded,
    // whereas qkEncodeSaveFileName encodes dots and separators along with the rest.
    EXPECT_STREQ(qkEncodeWideFileName(qkUniString(u"save\\ab.sav")).c_str(), "save\\_ab_00610062.sav");
    // 0x4E2D shows its low byte ('-') in the readable part; a rejected character is written as '_'.
    EXPECT_STREQ(qkEncodeWideFileName(qkUniString(u"\u4E2Dx")).c_str(), "_-x_4E2D0078");
    // The '?' is replaced before the hexadecimal part is made, so its group is 005F and decoding
    // would give '_'.
    EXPECT_STREQ(qkEncodeWideFileName(qkUniString(u"a?")).c_str(), "_a__0061005F");
    EXPECT_STREQ(qkEncodeWideFileName(qkUniString()).c_str(), "new file");

    EXPECT_EQ(PathText(qkDecodeWideFileName(qkString("_ab_00610062.sav"))), u"ab.sav");
    // The name comes from the hexadecimal part alone: 4E2D gives back the character that the
    // readable part could only show as '-'.
    EXPECT_EQ(PathText(qkDecodeWideFileName(qkString("save\\_-x_4E2D0078"))), u"save\\\u4E2Dx");
    EXPECT_EQ(PathText(qkDecodeWideFileName(qkString(""))), u"new file");
    // A damaged or short group ends the name instead of reading past it.
    EXPECT_EQ(PathText(qkDecodeWideFileName(qkString("_ab_0061006"))), u"a");
    // The group 0061 gives 'a' and "zz62" ends the name, yet the extension is still put back after
    // it.
    EXPECT_EQ(PathText(qkDecodeWideFileName(qkString("_ab_0061zz62.x"))), u"a.x");

    // None of these names holds a dot, a separator or a rejected character, so they must survive
    // the round trip exactly.
    const char16_t* names[] = {u"Élodie's town", u"\u4E2D\u6587", u"plain"};
    for (const char16_t* name : names)
        EXPECT_EQ(PathText(qkDecodeWideFileName(qkEncodeWideFileName(qkUniString(name)))), name);
}

TEST(qkPath, WideFormsBehaveAsTheNarrowOnes)
{
    const qkUniString path(u"Save/Profil\u00E9\\Slot.1.VHS");
    qkUniString out;
    qkGetFolderW(out, path);
    EXPECT_EQ(PathText(out), u"Save/Profil\u00E9");
    qkGetFileNameW(out, path);
    EXPECT_EQ(PathText(out), u"Slot.1.VHS");
    qkGetFileTitleW(out, path);
    EXPECT_EQ(PathText(out), u"Slot.1");
    qkGetExtensionW(out, path);
    EXPECT_EQ(PathText(out), u"VHS");

    // Only the plain letters need lowering here; U+00E9 must pass through unchanged, which would
    // fail if the text went through an 8-bit form that lacks it.
    qkUniString normal = path;
    qkNormalizePathW(normal);
    EXPECT_EQ(PathText(normal), u"save\\profil\u00E9\\slot.1.vhs");
    qkAddTrailingBackslashW(normal);
    EXPECT_EQ(PathText(normal), u"save\\profil\u00E9\\slot.1.vhs\\");

    // Canonicalizing resolves the dots and turns the slashes but keeps the case, unlike
    // qkNormalizePathW above.
    qkUniString canonical(u"C:/Save/./Profil\u00E9/../X");
    qkCanonicalizePathW(canonical);
    EXPECT_EQ(PathText(canonical), u"C:\\Save\\X");

    qkUniString drive, folder, name, extension;
    qkSplitPathW(drive, folder, name, extension, path);
    EXPECT_EQ(PathText(folder), u"Save/Profil\u00E9\\");
    EXPECT_EQ(PathText(name), u"Slot.1");
    EXPECT_EQ(PathText(extension), u".VHS");
}
