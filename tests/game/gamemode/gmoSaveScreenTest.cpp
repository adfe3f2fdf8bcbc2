// gmoSaveScreenTest: the save screen's file names, list, snapshot, questions, and the save and load of a world
// in a temporary save folder.
#include "gmoSaveScreen.h"

#include "appGameCommandsManager.h"
#include "fvSituationFile.h"
#include "fwkTestSupport.h"
#include "gmoGameState.h"
#include "gmoInGameScreenModule.h"
#include "qgImageClass.h"
#include "qkFileZipDir.h"
#include "qkPath.h"
#include "qkStreamBin.h"
#include "simPlayerManager.h"
#include "wdTestWorld.h"
#include "wdWorkFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives one save screen object directly, without widgets, and checks the outcome on disk, in the
// test module's payload and in g_GameState. A save runs through OpenSaveScreen, SetTypedName and
// Validate, which either starts a countdown or raises a question for Answer to settle; the file
// appears only once ProcessCountdown has used up the frames. A load takes the pending path, set by
// a list line or by hand, through Validate or StartLoadOrSave. The fixture tests share the global
// g_GameState, so the fixture saves and restores it around them.
std::u16string SaveTestText(const qkUniString& s)
{
    return s.c_str();
}

// The narrowed string is a temporary; its characters are copied into the returned std::string
// before it dies at the end of the statement.
std::string SaveTestNarrow(const qkUniString& s)
{
    return qkToNarrow(s).c_str();
}

// A bitmap of the size, 24 bits, rows of black pixels.
std::string SaveTestBitmap(int32_t width, int32_t height)
{
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 1025 needs 3075 bytes and takes
    // 3076.
    const uint32_t row = (uint32_t(width) * 3 + 3) & ~3u;
    // A negative height marks rows stored from the top down, so the size is taken from its
    // absolute value: 2 x -1025 gives 8 * 1025 = 8200 bytes.
    const uint32_t pixels = row * uint32_t(height < 0 ? -height : height);
    std::string bytes(54, '\0');
    // Writes the value as four bytes, lowest first, whatever the byte order of the machine.
    auto put = [&bytes](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54 + pixels);
    put(10, 54);
    put(14, 40);
    put(18, uint32_t(width));
    // A negative height wraps to its two's complement pattern, -1025 becoming 0xFFFFFBFF, which a
    // reader takes back as a signed number.
    put(22, uint32_t(height));
    // The plane count and the bit depth are neighbouring 16-bit fields whose high bytes are
    // already zero, so one byte each is enough; put would write across both.
    bytes[26] = 1;
    bytes[28] = 24;
    put(34, pixels);
    bytes.append(pixels, '\0');
    return bytes;
}

// A profile "Anna" with its save folder, a world of one controller whose module saves a payload, and the
// save screen over them.
class gmoSaveScreenTest : public fwkFolderTest
{
protected:
    // The base class comes first because m_Folder is used right after it. The profile's folder
    // exists before the profiles are listed, and they are listed before one is selected by name.
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        fs::create_directories(m_Folder / "root" / "SAVE" / "Anna");
        m_Players.SetFolders(qkString((m_Folder / "root").string().c_str()), qkString(m_Folder.string().c_str()));
        m_Players.ListProfiles();
        m_Players.SelectProfile(qkUniString(u"Anna"));
        m_Module = &m_World.Add("city").Add("block");
        m_Module->m_Payload = "first city";
        m_SavedState = g_GameState;
    }
    void TearDown() override
    {
        g_GameState = m_SavedState;
        fwkFolderTest::TearDown();
    }
    // The path ends with its separator: callers append a file name to it directly.
    std::string SaveFolder() const { return SaveTestNarrow(m_Screen.GetSaveFolder()); }
    // Returns every entry of the save folder, not only saves, so a leftover file of any kind shows
    // up in a comparison.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(SaveFolder()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order; without the sort the comparisons with fixed
        // lists could fail at random.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The one-byte content is no archive, which is enough for tests that only list, compare or
    // delete saves by name.
    void Touch(const std::string& name, std::time_t when) const
    {
        const std::string path = SaveFolder() + name;
        std::ofstream(path, std::ios::binary) << "x";
        // The epoch of the file clock is not fixed by the language, so the Unix time is applied as
        // an offset from now on both clocks. The reading of now can shift by a second between two
        // calls, which the 60 second gaps in the tests absorb.
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(when - std::time(nullptr)));
    }
    // Saves the world under the typed name from the save screen, the countdown run out.
    bool SaveAs(const char16_t* name)
    {
        m_Screen.OpenSaveScreen();
        m_Screen.SetTypedName(qkUniString(name));
        // Validate also returns false when it raises a question, so this helper succeeds only for
        // a name that no listed save already shows.
        if (!m_Screen.Validate())
            return false;
        for (int i = 0; i < gmoSaveScreen::SAVE_DELAY_FRAMES; ++i)
            m_Screen.ProcessCountdown(13);
        // A countdown below zero means that no save is waiting any more; it ends that way after a
        // failure too, so the empty message is needed to tell success.
        return m_Screen.GetSaveCountdown() < 0 && m_Screen.GetMessage().IsEmpty();
    }

    simPlayerManager m_Players{nullptr};
    wdTestWorld m_World;
    // Points into m_World, which owns the module; tests change the payload or the mode through it
    // between saves.
    wdTestModule* m_Module = nullptr;
    // Declared after the players and the world, so it is destroyed before them.
    gmoSaveScreen m_Screen;
    int32_t m_SavedState = 0;
};

// In "S_Mont_..." the name Mont stands at position 2 and the text before it, "S_", becomes the
// prefix; with m_EditMap set only "_" is left. The tail holds four hex digits for each UTF-16 unit
// of the name: "Paris" gives 0050 0061 0072 0069 0073.
TEST(gmoSaveScreenNames, TheFileNameTakesTheMapPrefixAndTheEncodedName)
{
    struct Case
    {
        const char* m_Situation;
        const char16_t* m_Typed;
        bool m_EditMap;
        const char* m_Expected;
    };
    // The readable part keeps only the low byte where it can: U+012E shows as '.', but U+012F
    // would become '/' and so turns into '_', in the hex tail as well (005F).
    const Case cases[] = {
        {"S_Mont_004D006F006E0074", u"Paris", false, "S/S_Paris_00500061007200690073.vhs"},
        {"S_Mont_004D006F006E0074", u"Paris", true, "S/_Paris_00500061007200690073.vhs"},
        {"S_Mont_004D006F006E0074", u"", false, "S/Snew file.vhs"},
        // The separator is taken in as '_': the save stays in its folder.
        {"S_Mont_004D006F006E0074", u"\u012E\u012E\u012F/x", false, "S/S_..__x_012E012E005F005F0078.vhs"},
        {"S_Mont_004D006F006E0074", u"\u00E9", false, "S/S___00E9.vhs"},
        // A save made while editing a map: its name stands at position 1.
        {"_Mont_004D006F006E0074", u"Paris", false, "S/_Mont_Paris_00500061007200690073.vhs"},
        // The name at the start or nowhere in the title gives no prefix.
        {"Mont", u"Paris", false, "S/_Paris_00500061007200690073.vhs"},
        {"Level3", u"Paris", false, "S/_Paris_00500061007200690073.vhs"},
        {"", u"Paris", false, "S/_Paris_00500061007200690073.vhs"},
    };
    for (const Case& c : cases)
    {
        qkUniString out;
        gmoSaveScreen::BuildSaveFileName(out, qkUniString(u"S/"), qkString(c.m_Situation), qkUniString(c.m_Typed),
                                         c.m_EditMap);
        EXPECT_EQ(SaveTestNarrow(out), c.m_Expected) << c.m_Situation;
    }
    // The readable part of "é" is '_', the name read back is "é".
    EXPECT_EQ(SaveTestText(qkDecodeSaveFileName(qkString("S___00E9"))), u"\u00E9");
}

TEST(gmoSaveScreenNames, TheDateIsWrittenInTheLocalZoneWithALeadingBlank)
{
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer getenv returned. The pointer itself
    // is later only tested for null, to tell an unset variable from an empty one.
    const std::string saved = old != nullptr ? old : "";
    // POSIX counts the offset westward, so "UTC-2" is two hours east of UTC.
    setenv("TZ", "UTC-2", 1);
    tzset();
    // 4 March 2006, 07:05:30 UTC is 09:05 two hours east.
    EXPECT_STREQ(gmoSaveScreen::FormatSaveDate(1141455930).c_str(), " 2006/03/04 09:05");
    if (old != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library keeps the zone it last read; without this call later tests would still run in
    // the test's zone.
    tzset();
}

TEST_F(gmoSaveScreenTest, TheListShowsTheNewestSaveFirstWithDecodedNames)
{
    Touch("S_Paris_00500061007200690073.vhs", 1141455930);
    Touch("_Lyon_004C0079006F006E.vhs", 1141455930 + 60);
    // The newest file of the three, yet it must not take a line, since it is no .vhs file.
    Touch("notes.txt", 1141455930 + 120);
    m_Screen.FillSaveList(m_Screen.GetSaveFolder());
    ASSERT_EQ(m_Screen.GetLines().size(), 2u);
    EXPECT_EQ(SaveTestText(m_Screen.GetLines()[0].m_Name), u"Lyon");
    EXPECT_EQ(SaveTestText(m_Screen.GetLines()[1].m_Name), u"Paris");
    EXPECT_EQ(m_Screen.GetLines()[0].m_Date.c_str()[0], ' ');
    // Selecting a line makes its file the pending path.
    m_Screen.OnSaveListPress(1);
    EXPECT_EQ(SaveTestNarrow(m_Screen.GetPendingPath()), SaveFolder() + "S_Paris_00500061007200690073.vhs");
    EXPECT_EQ(SaveTestText(m_Screen.GetTypedName()), u"Paris");
    // An index past the two lines clears the selection instead of keeping the previous one.
    m_Screen.OnSaveListPress(5);
    EXPECT_EQ(m_Screen.GetSelectedLine(), -1);
}

TEST_F(gmoSaveScreenTest, ASaveLoadsBackAndASecondSaveWritesTheSameBlocks)
{
    ASSERT_TRUE(SaveAs(u"Paris"));
    EXPECT_EQ(Files(), std::vector<std::string>{"_Paris_00500061007200690073.vhs"});
    // The payload is changed so that finding "first city" again proves the load restored it.
    m_Module->m_Payload = "changed";
    m_Screen.OpenLoadScreen();
    m_Screen.OnSaveListPress(0);
    ASSERT_TRUE(m_Screen.Validate());
    EXPECT_EQ(m_Module->m_Payload, "first city");
    EXPECT_EQ(g_GameState, 13);
    EXPECT_TRUE(m_Screen.GetPendingPath().IsEmpty());

    const std::string first = SaveFolder() + "_Paris_00500061007200690073.vhs";
    // The first archive is set aside under another ending, to be compared with the second one.
    fs::rename(first, SaveFolder() + "kept.bin");
    ASSERT_TRUE(SaveAs(u"Paris2"));
    qkFileZipDir a, b;
    ASSERT_TRUE(a.OpenZip((SaveFolder() + "kept.bin").c_str(), "rb"));
    ASSERT_TRUE(b.OpenZip((SaveFolder() + "_Paris2_005000610072006900730032.vhs").c_str(), "rb"));
    size_t blocks = 0;
    for (bool more = a.GoToFirstFile(); more; more = a.GoToNextFile())
    {
        const std::string name = a.GetCurrentFileName().c_str();
        // Only the situation blocks are compared; other entries of the archive are passed over.
        if (name.find(".situation.auto") == std::string::npos)
            continue;
        ++blocks;
        qkStreamBin blockA, blockB;
        // Blocks are looked up by name, so their order in the second archive does not matter.
        ASSERT_TRUE(a.OpenEntry(name.c_str(), blockA)) << name;
        ASSERT_TRUE(b.OpenEntry(name.c_str(), blockB)) << name;
        // Built from pointer and length because a block may contain zero bytes, which would end a
        // plain C string early.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(blockA.GetBuffer()), blockA.GetLength()),
                  std::string(reinterpret_cast<const char*>(blockB.GetBuffer()), blockB.GetLength()))
            << name;
    }
    // Without this check the test would pass on an archive holding no blocks at all.
    EXPECT_GT(blocks, 0u);
}

// The in-game screen's frame runs the save screen's countdown: the save is written on the last of its frames
// of play, and a frame in another state does not count.
TEST_F(gmoSaveScreenTest, TheInGameScreenWritesTheRequestedSaveAfterItsFramesOfPlay)
{
    // The module is not handed m_Screen; its Process has to find the open save screen itself.
    gmoInGameScreenModule inGame(nullptr);
    m_Screen.OpenSaveScreen();
    m_Screen.SetTypedName(qkUniString(u"berlin"));
    ASSERT_TRUE(m_Screen.Validate());
    g_GameState = 15;
    inGame.Process();
    EXPECT_EQ(m_Screen.GetSaveCountdown(), gmoSaveScreen::SAVE_DELAY_FRAMES);
    // Runs one frame fewer than the delay, alternating 11 and 13 to show that both states count,
    // which leaves the countdown at 1.
    for (int i = 1; i < gmoSaveScreen::SAVE_DELAY_FRAMES; ++i)
    {
        g_GameState = i % 2 == 0 ? 13 : 11;
        inGame.Process();
    }
    EXPECT_EQ(m_Screen.GetSaveCountdown(), 1);
    EXPECT_TRUE(Files().empty());
    g_GameState = 13;
    inGame.Process();
    EXPECT_EQ(m_Screen.GetSaveCountdown(), -1);
    EXPECT_TRUE(m_Screen.GetMessage().IsEmpty());
    EXPECT_EQ(Files(), std::vector<std::string>{"_berlin_006200650072006C0069006E.vhs"});
}

TEST_F(gmoSaveScreenTest, TheSameShownNameAsksAndYesReplacesTheOldSaveOnlyAfterTheNewOne)
{
    Touch("S_Paris_00500061007200690073.vhs", 1141455930);
    m_Screen.OpenSaveScreen();
    // Differs from the existing save in case only, which is still the same shown name.
    m_Screen.SetTypedName(qkUniString(u"paris"));
    EXPECT_FALSE(m_Screen.Validate());
    EXPECT_EQ(m_Screen.GetQuestion(), gmoSaveScreen::Question::OVERWRITE);
    EXPECT_STREQ(m_Screen.GetReplacedTitle().c_str(), "S_Paris_00500061007200690073");
    // No keeps everything.
    m_Screen.Answer(false);
    EXPECT_TRUE(m_Screen.GetReplacedTitle().IsEmpty());
    EXPECT_EQ(m_Screen.GetSaveCountdown(), -1);
    // Yes saves, then deletes the old file.
    m_Screen.SetTypedName(qkUniString(u"paris"));
    EXPECT_FALSE(m_Screen.Validate());
    m_Screen.Answer(true);
    for (int i = 0; i < gmoSaveScreen::SAVE_DELAY_FRAMES; ++i)
        m_Screen.ProcessCountdown(11);
    // The new file's name differs in prefix and in hex digits (0070 for 'p', 0050 for 'P'), so
    // writing it does not overwrite the old one; the old file is gone only because it was deleted.
    EXPECT_EQ(Files(), std::vector<std::string>{"_paris_00700061007200690073.vhs"});
}

// Here the new save has the very same file name as the old one, so the old file survives only if
// the failed write never touches it.
TEST_F(gmoSaveScreenTest, AFailedSaveKeepsTheOldSaveAndShowsTheFailure)
{
    ASSERT_TRUE(SaveAs(u"Paris"));
    const std::string saved = SaveFolder() + "_Paris_00500061007200690073.vhs";
    const auto size = fs::file_size(saved);
    // A block that cannot be written fails the whole save.
    m_Module->m_Mode = wdTestModule::Mode::Fails;
    m_Screen.OpenSaveScreen();
    m_Screen.SetTypedName(qkUniString(u"Paris"));
    EXPECT_FALSE(m_Screen.Validate());
    m_Screen.Answer(true);
    for (int i = 0; i < gmoSaveScreen::SAVE_DELAY_FRAMES; ++i)
        m_Screen.ProcessCountdown(13);
    EXPECT_STREQ(m_Screen.GetMessage().c_str(), "SAVE_FAILED");
    EXPECT_EQ(fs::file_size(saved), size);
    // The single name also shows that the failed attempt left no partial file behind.
    EXPECT_EQ(Files(), std::vector<std::string>{"_Paris_00500061007200690073.vhs"});
}

TEST_F(gmoSaveScreenTest, AReadOnlyFolderKeepsTheOldSaveAndShowsTheFailure)
{
    // Permission bits do not stop the superuser, so the save would succeed and the test would fail
    // for no reason.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    ASSERT_TRUE(SaveAs(u"Paris"));
    const std::string folder = SaveFolder();
    const auto before = fs::file_size(folder + "_Paris_00500061007200690073.vhs");
    // A longer payload changes the size of a new archive, so an overwritten file would show in the
    // size check.
    m_Module->m_Payload = "a much longer city than the first one";
    ::chmod(folder.c_str(), 0555);
    m_Screen.OpenSaveScreen();
    m_Screen.SetTypedName(qkUniString(u"Paris"));
    EXPECT_FALSE(m_Screen.Validate()) << "the save exists: the question is asked";
    m_Screen.Answer(true);
    for (int i = 0; i < gmoSaveScreen::SAVE_DELAY_FRAMES; ++i)
        m_Screen.ProcessCountdown(13);
    ::chmod(folder.c_str(), 0755);
    EXPECT_STREQ(m_Screen.GetMessage().c_str(), "SAVE_FAILED");
    EXPECT_EQ(fs::file_size(folder + "_Paris_00500061007200690073.vhs"), before);
}

TEST_F(gmoSaveScreenTest, ACutArchiveGoesBackToTheCallingScreen)
{
    ASSERT_TRUE(SaveAs(u"Paris"));
    const std::string path = SaveFolder() + "_Paris_00500061007200690073.vhs";
    // A zip archive keeps its directory at the end, so cutting off the second half makes it
    // unreadable.
    fs::resize_file(path, fs::file_size(path) / 2);
    g_GameState = 16;
    m_Screen.SetPendingPath(qkToWideString(qkString(path.c_str())));
    m_Screen.StartLoadOrSave(true);
    EXPECT_STREQ(m_Screen.GetMessage().c_str(), "LOAD_FAILED");
    EXPECT_EQ(g_GameState, 16);
    // From the game itself the city is gone with the reset: the main screen.
    g_GameState = 13;
    // The path is set again so that the second attempt does not depend on what the failed load
    // left pending.
    m_Screen.SetPendingPath(qkToWideString(qkString(path.c_str())));
    m_Screen.StartLoadOrSave(true);
    EXPECT_EQ(g_GameState, 4);
}

TEST_F(gmoSaveScreenTest, DeleteAsksAndYesRemovesTheSelectedSave)
{
    Touch("_Lyon_004C0079006F006E.vhs", 1141455930);
    m_Screen.OpenLoadScreen();
    // Opened in load mode the screen selects the newest save; once left, nothing is pending.
    EXPECT_FALSE(m_Screen.GetPendingPath().IsEmpty());
    m_Screen.Exit();
    m_Screen.AskDelete();
    EXPECT_EQ(m_Screen.GetQuestion(), gmoSaveScreen::Question::NONE) << "nothing selected, nothing asked";
    m_Screen.OnSaveListPress(0);
    ::chmod((SaveFolder() + "_Lyon_004C0079006F006E.vhs").c_str(), 0444);
    // The file is read-only by now. On POSIX, removing a file needs write permission on its
    // folder, not on the file, so the deletion must still succeed.
    m_Screen.AskDelete();
    EXPECT_EQ(m_Screen.GetQuestion(), gmoSaveScreen::Question::DELETE);
    m_Screen.Answer(true);
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(m_Screen.GetLines().empty());
}

TEST_F(gmoSaveScreenTest, CommandNineSavesUnderItsCheckedNameAndDeletesNoOtherSave)
{
    // Shows the same name as the coming save, which would raise the overwrite question on the
    // screen; the command neither asks nor replaces it.
    Touch("S_TESTNETWORK_0054004500530054004E004500540057004F0052004B.vhs", 1141455930);
    appGameCommandsManager commands;
    commands.SaveSituation(qkString("TESTNETWORK"));
    // The order follows the sort by character code, in which 'S' comes before '_'.
    EXPECT_EQ(Files(), (std::vector<std::string>{"S_TESTNETWORK_0054004500530054004E004500540057004F0052004B.vhs",
                                                 "_TESTNETWORK_0054004500530054004E004500540057004F0052004B.vhs"}));
    // A name that is not plain saves nothing.
    commands.SaveSituation(qkString("../x"));
    EXPECT_EQ(Files().size(), 2u);
}

TEST_F(gmoSaveScreenTest, ARefusedCharacterIsTakenOutOfTheName)
{
    m_Screen.SetTypedName(qkUniString(u"ab"));
    // Of the four characters only 'c' is kept: "ab" becomes "abc".
    for (char16_t c : std::u16string(u"?c*:"))
        m_Screen.TypeCharacter(c);
    EXPECT_EQ(SaveTestText(m_Screen.GetTypedName()), u"abc");
}

TEST_F(gmoSaveScreenTest, TheSnapshotComesFromTheArchiveOrBesideItWithinTheLimits)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_Width;
        int32_t m_Height;
        bool m_InArchive;
        bool m_Shown;
    };
    // A side of 1025 is refused both as a width inside the archive and as a negative, top-down
    // height beside it.
    const Case cases[] = {
        {"inside", 8, 6, true, true},
        {"beside", 4, 4, false, true},
        {"toowide", 1025, 2, true, false},
        {"tootall", 2, -1025, false, false},
    };
    for (const Case& c : cases)
    {
        const std::string save = SaveFolder() + c.m_Name + ".vhs";
        {
            // The inner block ends the writer's life before LoadSnapshot opens the same file for
            // reading.
            qkFileZipDir archive;
            ASSERT_TRUE(archive.OpenZip(save.c_str(), "wb"));
            qkStreamBin picture;
            const std::string bytes = SaveTestBitmap(c.m_Width, c.m_Height);
            ASSERT_TRUE(picture.CreateCopy(bytes.data(), uint32_t(bytes.size())));
            if (c.m_InArchive)
                archive.AddFile("game_snap.BMP", picture, picture.GetLength(), false);
            else
                std::ofstream(SaveFolder() + c.m_Name + ".bmp", std::ios::binary) << bytes;
            // A small block goes into each archive, so the one whose picture lies beside it is not
            // empty.
            qkStreamBin other;
            ASSERT_TRUE(other.CreateCopy("abc", 3));
            archive.AddFile("city.situation.auto", other, 3, true);
            ASSERT_TRUE(archive.Close());
        }
        qgImageClass holder;
        // True also for the two oversized pictures: the result does not tell whether a picture was
        // taken, only the holder does.
        EXPECT_TRUE(gmoSaveScreen::LoadSnapshot(qkToWideString(qkString(save.c_str())), holder)) << c.m_Name;
        EXPECT_EQ(!holder.IsEmpty(), c.m_Shown) << c.m_Name;
        if (c.m_Shown)
        {
            EXPECT_EQ(holder.GetWidth(), uint32_t(c.m_Width)) << c.m_Name;
        }
    }
    qgImageClass holder;
    EXPECT_FALSE(gmoSaveScreen::LoadSnapshot(qkUniString(u"missing.vhs"), holder));
}

} // namespace

// The files the world's modules keep in the situation work folder go into the save after the blocks; the
// plain file writer adds none.
TEST_F(gmoSaveScreenTest, TheWorkFolderFilesGoIntoTheSave)
{
    // Remembers whether the shared work folder existed before, so the end of the test destroys it
    // only if this test created it and otherwise just empties it.
    const bool made = wdWorkFolder::Get() == nullptr;
    wdWorkFolder* work = wdWorkFolder::Create();
    fs::create_directories(work->GetPath().c_str());
    std::ofstream(fs::path(work->GetPath().c_str()) / "notes.txt", std::ios::binary) << "kept beside the city";
    ASSERT_TRUE(SaveAs(u"Paris"));
    qkFileZipDir archive;
    ASSERT_TRUE(archive.OpenZip((SaveFolder() + "_Paris_00500061007200690073.vhs").c_str(), "rb"));
    qkStreamBin notes;
    ASSERT_TRUE(archive.OpenEntry("notes.txt", notes));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(notes.GetBuffer()), notes.GetLength()), "kept beside the city");
    archive.Close();

    const std::string plain = SaveFolder() + "plain.vhs";
    // Calls the file writer directly, past the save screen, while notes.txt still lies in the work
    // folder.
    ASSERT_TRUE(fvSaveSituationFile(m_World.m_World, plain.c_str()));
    qkFileZipDir without;
    ASSERT_TRUE(without.OpenZip(plain.c_str(), "rb"));
    qkStreamBin none;
    EXPECT_FALSE(without.OpenEntry("notes.txt", none));
    without.Close();
    if (made)
        wdWorkFolder::Destroy();
    else
        work->Empty();
}
