// Tests of the player manager: the eight players and the current one, the module block, and the profiles in a
// temporary save root: listing, refused names, deletion that follows no link, curprofile.txt and the saves.
#include "simCitizenTestSupport.h"

#include "fwkTestSupport.h"
#include "pfFile.h"
#include "simPlayer.h"
#include "simPlayerHistoric.h"
#include "simPlayerManager.h"
#include "simProfileMedal.h"
#include "vhTempFolder.h"
#include "wdGeneralHooks.h"
#include "wdSituation.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Runs the player manager against a real save root on disk. The fixture points it at two fresh
// folders, root and work, and makes its eight players with player 1 current. The block tests pass
// through SaveModule and LoadModule, which call the same Serialize with the stream in opposite
// modes. The profile tests prepare folders and files, call the manager, then compare both its
// lists and what is left on disk. The loaded version is global state, so it is put back to the
// current one around every test.
class simPlayerManagerTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        // A fatal failure here ends the setup and skips the test body, so no test runs with paths
        // built on a folder that was not made.
        ASSERT_TRUE(m_Temp.Make("simProfiles"));
        m_Root = m_Temp.Path() / "root";
        m_Work = m_Temp.Path() / "work";
        // Only SAVE is made in advance. The Music and Sandbox folders that later tests look for
        // have to come from CreateProfile.
        fs::create_directories(m_Root / "SAVE");
        fs::create_directories(m_Work);
        m_Players.SetFolders(qkString(m_Root.string().c_str()), qkString(m_Work.string().c_str()));
        // The players are made directly, without Ignite, so a test that needs the profile list has
        // to fill it through ListProfiles or CreateProfile.
        m_Players.CreatePlayers(simPlayerManager::PLAYERS);
        m_Players.SetCurrentPlayer(1);
        wdSetLoadedVersion(wdDATA_VERSION);
    }
    void TearDown() override
    {
        // A test may leave an old version behind, even by a failed assertion halfway; without this
        // reset, code run after the test would still see it.
        wdSetLoadedVersion(wdDATA_VERSION);
        simCitizenTest::TearDown();
    }
    static qkUniString Wide(const char* text) { return qkToWideString(qkString(text)); }
    std::vector<std::string> Names(const qkVector<qkUniString>& list)
    {
        std::vector<std::string> names;
        for (const qkUniString& name : list)
            names.push_back(qkToNarrow(name).c_str());
        return names;
    }
    // Binary mode keeps every byte as stored, without line end translation. A missing file gives
    // an empty string, which then fails the comparison.
    std::string ReadFile(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    vhTempFolder m_Temp;
    fs::path m_Root;
    fs::path m_Work;
    // Declared after m_Temp and therefore destroyed before it: the manager is gone by the time the
    // folder object goes.
    simPlayerManager m_Players{nullptr};
};

TEST_F(simPlayerManagerTest, EightPlayersWithPlayerOneCurrentAndTheTurnWraps)
{
    ASSERT_EQ(m_Players.GetPlayerCount(), 8u);
    EXPECT_EQ(m_Players.GetCurrentPlayerRecord(), m_Players.GetPlayer(1));
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(m_Players.GetPlayer(i)->GetIndex(), int32_t(i));
    // From the last index, 7, the next player is 0, and one step back from 0 is 7 again.
    m_Players.SetCurrentPlayer(7);
    m_Players.NextPlayer();
    EXPECT_EQ(m_Players.GetCurrentPlayer(), 0u);
    m_Players.PreviousPlayer();
    EXPECT_EQ(m_Players.GetCurrentPlayer(), 7u);
    EXPECT_EQ(m_Players.GetColour(12), simPlayerManager::FALLBACK_COLOUR) << "no player.ini entry: the fallback";
}

TEST_F(simPlayerManagerTest, IgniteMakesEightPlayersListsTheProfilesAndNamesTheChosenOne)
{
    fwkReportCatch reports;
    // The folder must exist before Ignite, because the test expects the list to be filled by
    // Ignite itself.
    fs::create_directories(m_Root / "SAVE" / "Bob");
    simPlayerManager players(nullptr);
    players.SetFolders(qkString(m_Root.string().c_str()), qkString(m_Work.string().c_str()));
    ASSERT_TRUE(players.Ignite(""));
    EXPECT_EQ(players.GetPlayerCount(), 8u);
    EXPECT_EQ(players.GetCurrentPlayer(), 1u);
    EXPECT_EQ(Names(players.GetProfiles()), std::vector<std::string>{"Bob"});
    EXPECT_STREQ(wdGetGeneralHooks().m_GetPlayerProfileName(), "");
    // The choice ignores case, and the hook then gives the folder's spelling: "bob" selects and
    // "Bob" is returned.
    players.SelectProfile(Wide("bob"));
    EXPECT_STREQ(wdGetGeneralHooks().m_GetPlayerProfileName(), "Bob");
    // The hooks are global while this manager is local to the test, so a hook left set would
    // outlive the object it serves.
    players.Shutdown();
    EXPECT_FALSE(wdGetGeneralHooks().m_GetPlayerProfileName) << "the hook goes with the manager";
}

TEST_F(simPlayerManagerTest, TheMonthlyHistoryAndTheCheckStateCoverEveryPlayer)
{
    // Without a city the calendar stands in month 0, which a fresh history counts as sampled.
    m_Players.UpdateHistoric();
    ASSERT_NE(m_Players.GetCurrentPlayerHistoric(), nullptr);
    EXPECT_EQ(m_Players.GetCurrentPlayerHistoric()->GetWritePosition(), 0u);
    // The month's roll-over reaches every player with its own money.
    for (uint32_t i = 0; i < m_Players.GetPlayerCount(); ++i)
    {
        // The fraction shows that the month's start is kept in whole units: player 3 has 300.75
        // and its history must hold 300.
        m_Players.GetPlayer(i)->SetMoney(float(100 * i) + 0.75f);
        // A different count for each player reveals a mix-up between them. The roll-over moves it
        // to the last month's counter and starts the new month at zero.
        m_Players.GetPlayer(i)->GetHistoric()->m_CounterB = i;
    }
    m_Players.RollHistoric();
    for (uint32_t i = 0; i < m_Players.GetPlayerCount(); ++i)
    {
        SCOPED_TRACE(i);
        const simPlayerHistoric& historic = *m_Players.GetPlayer(i)->GetHistoric();
        EXPECT_EQ(historic.GetMoneyAtMonthStart(), int32_t(100 * i));
        EXPECT_EQ(historic.m_CounterBLast, i);
        EXPECT_EQ(historic.m_CounterB, 0u);
    }
    // Four amounts that a plain cast would get wrong or leave undefined. Rounding goes down, so
    // -0.5 gives -1 where cutting the fraction would give 0; a value too large stops at INT32_MAX.
    m_Players.GetPlayer(0)->SetMoney(12.75f);
    m_Players.GetPlayer(1)->SetMoney(-0.5f);
    m_Players.GetPlayer(2)->SetMoney(std::nanf(""));
    m_Players.GetPlayer(3)->SetMoney(1e30f);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    m_Players.WriteCheckState(stream);
    // One 32-bit word for each of the eight players. The check is fatal because the copy below
    // reads exactly that many bytes.
    ASSERT_EQ(stream.GetLength(), 32u);
    int32_t words[8];
    std::memcpy(words, stream.GetBuffer(), 32);
    EXPECT_EQ(words[0], 12);
    EXPECT_EQ(words[1], -1) << "the floor";
    EXPECT_EQ(words[2], 0) << "not a number";
    EXPECT_EQ(words[3], INT32_MAX);
}

std::vector<uint8_t> SaveModule(simPlayerManager& players)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    // A non-fatal check, since the fatal ones cannot be used in a function that returns a value.
    EXPECT_TRUE(players.Serialize(stream));
    // The bytes are copied out because the stream, and the buffer with it, ends with this
    // function.
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Gives back the result of Serialize instead of checking it, so that tests can expect a refusal.
// An empty vector skips the copy and leaves the stream with nothing to read.
bool LoadModule(simPlayerManager& players, const std::vector<uint8_t>& bytes)
{
    qkStreamBin stream;
    if (!bytes.empty())
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    return players.Serialize(stream);
}

TEST_F(simPlayerManagerTest, TheBlockCarriesEveryPlayerAndTheCurrentOneIsPlayerOneAfterALoad)
{
    m_Players.GetPlayer(3)->SetMoney(1234.0f);
    m_Players.SetCurrentPlayer(5);
    const std::vector<uint8_t> bytes = SaveModule(m_Players);
    // Changed after the save, so that 1234 can only come back from the block. The current player
    // is treated otherwise: 5 was current at the save, yet 1 is after the load.
    m_Players.GetPlayer(3)->SetMoney(1.0f);
    ASSERT_TRUE(LoadModule(m_Players, bytes));
    EXPECT_FLOAT_EQ(m_Players.GetPlayer(3)->GetMoney(), 1234.0f);
    EXPECT_EQ(m_Players.GetCurrentPlayer(), 1u);

    // A situation older than version 25 has no block: nothing is read and the money stays.
    wdSetLoadedVersion(24);
    m_Players.GetPlayer(3)->SetMoney(7.0f);
    // The empty stream is the proof: a load that tried to read a block would find no bytes for it.
    EXPECT_TRUE(LoadModule(m_Players, {}));
    EXPECT_FLOAT_EQ(m_Players.GetPlayer(3)->GetMoney(), 7.0f);
}

TEST_F(simPlayerManagerTest, MorePlayerBlocksThanPlayersOrANewerVersionFailTheLoad)
{
    fwkReportCatch reports;
    const std::vector<uint8_t> bytes = SaveModule(m_Players);
    // 9 is the smallest count above the eight players; 1000 is far beyond it.
    const uint32_t counts[] = {9, 1000};
    for (uint32_t count : counts)
    {
        SCOPED_TRACE(count);
        std::vector<uint8_t> more = bytes;
        // The count of player blocks starts at byte 14, after the six bytes of the head and eight
        // more. Only these four bytes change, so the refusal is due to the count alone.
        std::memcpy(&more[6 + 8], &count, 4);
        // Reports of the round before would otherwise satisfy the check below.
        reports.Clear();
        EXPECT_FALSE(LoadModule(m_Players, more));
        EXPECT_TRUE(reports.CountContaining("damaged save") > 0);
        EXPECT_EQ(m_Players.GetPlayerCount(), 8u) << "no player is made";
    }
    std::vector<uint8_t> newer = bytes;
    // The version stands in the first byte; 1 is already newer than what the manager writes.
    newer[0] = 1;
    reports.Clear();
    EXPECT_FALSE(LoadModule(m_Players, newer));
    EXPECT_TRUE(reports.CountContaining("newer version") > 0);
    // Without its last 30 bytes the block ends too early, and the load must say so instead of
    // keeping a partial result as good.
    EXPECT_FALSE(LoadModule(m_Players, std::vector<uint8_t>(bytes.begin(), bytes.end() - 30)));
}

TEST_F(simPlayerManagerTest, ProfilesAreTheFoldersOfTheSaveRootWithoutRegardToCase)
{
    fs::create_directories(m_Root / "SAVE" / "Bob");
    fs::create_directories(m_Root / "SAVE" / "alice.old");
    std::ofstream(m_Root / "SAVE" / "loose.vhs") << "x";
    m_Players.ListProfiles();
    const std::vector<std::string> names = Names(m_Players.GetProfiles());
    // The loose file is left out, and a dot in a folder's name is no obstacle. The order ignores
    // case: by plain character codes "Bob" would come before "alice.old".
    EXPECT_EQ(names, (std::vector<std::string>{"alice.old", "Bob"}));
    EXPECT_TRUE(m_Players.ProfileExists(Wide("BOB")));
    EXPECT_FALSE(m_Players.ProfileExists(Wide("Carol")));
}

TEST_F(simPlayerManagerTest, RefusedNamesMakeNoFolder)
{
    const char16_t tooLong[] = u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    // Refused are the empty name, the two dot names, both slashes, control characters and an
    // overlong name. U+012F is a single letter whose low byte equals the code of the slash.
    // Accented letters and a dot inside the name are accepted.
    const struct
    {
        const char16_t* m_Name;
        bool m_Valid;
    } cases[] = {{u"Anna", true},
                 {u"", false},
                 {u".", false},
                 {u"..", false},
                 {u"a/b", false},
                 {u"a\\b", false},
                 {u"a\tb", false},
                 {u"a\x7F", false},
                 {tooLong, false},
                 {u"\u012F", false},
                 {u"J\u00E9r\u00F4me", true},
                 {u"a.b", true}};
    for (const auto& c : cases)
    {
        const qkUniString name(c.m_Name);
        SCOPED_TRACE(qkToNarrow(name).c_str());
        EXPECT_EQ(simPlayerManager::IsValidProfileName(name), c.m_Valid);
        // Creation has to agree with the check in every case, so a caller that skips
        // IsValidProfileName still gets no folder for a refused name.
        EXPECT_EQ(m_Players.CreateProfile(name), c.m_Valid);
    }
    EXPECT_TRUE(fs::is_directory(m_Root / "SAVE" / "Anna"));
    EXPECT_TRUE(fs::is_directory(m_Root / "Music" / "Anna"));
    EXPECT_TRUE(fs::is_directory(m_Root / "Sandbox" / "Anna"));
    // This folder would appear if "a/b" were taken as a path.
    EXPECT_FALSE(fs::exists(m_Root / "SAVE" / "a"));
    // One folder for each accepted name: Anna, the accented one and "a.b". A refused name that
    // left anything behind would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Root / "SAVE"), fs::directory_iterator()), 3);
}

TEST_F(simPlayerManagerTest, DeletingAProfileFollowsNoSymbolicLink)
{
    ASSERT_TRUE(m_Players.CreateProfile(Wide("Bob")));
    const fs::path outside = m_Temp.Path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "keep";
    fs::create_directories(m_Root / "SAVE" / "Bob" / "deep");
    std::ofstream(m_Root / "SAVE" / "Bob" / "deep" / "a.vhs") << "x";
    // One link in each of the two trees that the deletion clears, as either could lead it to the
    // file outside.
    fs::create_directory_symlink(outside, m_Root / "SAVE" / "Bob" / "link");
    fs::create_directory_symlink(outside, m_Root / "Sandbox" / "Bob" / "link");

    EXPECT_FALSE(m_Players.DeleteProfile(Wide("Carol"))) << "only a listed profile is deleted";
    // Joined to the SAVE folder, this name would lead to the root itself.
    EXPECT_FALSE(m_Players.DeleteProfile(Wide("..")));
    ASSERT_TRUE(m_Players.DeleteProfile(Wide("bob")));
    EXPECT_FALSE(fs::exists(m_Root / "SAVE" / "Bob"));
    EXPECT_FALSE(fs::exists(m_Root / "Sandbox" / "Bob"));
    EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "the link's target is left alone";
    // The deletion clears the SAVE and Sandbox folders; the one under Music stays.
    EXPECT_TRUE(fs::is_directory(m_Root / "Music" / "Bob"));
    EXPECT_TRUE(m_Players.GetProfiles().empty());
}

TEST_F(simPlayerManagerTest, ASelectedProfileIsRememberedInCurprofileAsUtf16)
{
    ASSERT_TRUE(m_Players.CreateProfile(Wide("Bob")));
    m_Players.SelectProfile(Wide("BOB"));
    qkUniString current;
    ASSERT_TRUE(m_Players.GetCurrentProfileName(current));
    EXPECT_STREQ(qkToNarrow(current).c_str(), "Bob");
    const std::string bytes = ReadFile(m_Work / "curprofile.txt");
    // Two bytes of mark and two for each of three letters make 8; the length is given because the
    // text contains zeros. The literal is split since B is a hex digit and would be taken into the
    // escape before it. The file keeps the name as it was typed, while the manager reports the
    // folder's spelling.
    EXPECT_EQ(bytes, std::string("\xFF\xFE"
                                 "B\0O\0B\0",
                                 8));
    qkUniString read;
    ASSERT_TRUE(m_Players.ReadCurrentProfileFile(read));
    EXPECT_STREQ(qkToNarrow(read).c_str(), "BOB");
    EXPECT_EQ(m_Players.GetProfileMedal().GetBestMedal(), -1) << "no player.profile yet";

    // Selecting an unknown name does not keep Bob: afterwards there is no current profile and no
    // list of saves.
    m_Players.SelectProfile(Wide("Nobody"));
    EXPECT_FALSE(m_Players.GetCurrentProfileName(current));
    EXPECT_TRUE(m_Players.GetSaveNames().empty());
}

TEST_F(simPlayerManagerTest, BrokenCurprofileFilesAreRefused)
{
    // Each case breaks one rule. The large file has an even size, so its refusal cannot come from
    // the check for odd ones; the slash and dot cases are well-formed text but no valid names.
    const struct
    {
        const char* m_Name;
        std::string m_Bytes;
    } cases[] = {{"no mark", std::string("B\0o\0b\0", 6)},
                 {"odd size", std::string("\xFF\xFE"
                                          "B\0o",
                                          5)},
                 {"1 MB", std::string("\xFF\xFE", 2) + std::string(1 << 20, 'a')},
                 {"slash", std::string("\xFF\xFE"
                                       "/\0",
                                       4)},
                 {"dot dot", std::string("\xFF\xFE"
                                         ".\0.\0",
                                         6)},
                 {"mark only", std::string("\xFF\xFE", 2)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Opening truncates the file of the case before, and the temporary stream closes at the
        // end of the statement, before the file is read.
        std::ofstream(m_Work / "curprofile.txt", std::ios::binary) << c.m_Bytes;
        qkUniString name;
        EXPECT_FALSE(m_Players.ReadCurrentProfileFile(name));
    }
}

TEST_F(simPlayerManagerTest, SavesAreListedNewestFirstAndEqualTimesByName)
{
    ASSERT_TRUE(m_Players.CreateProfile(Wide("Bob")));
    const fs::path folder = m_Root / "SAVE" / "Bob";
    const struct
    {
        const char* m_Name;
        int64_t m_Time;
    } files[] = {{"old.vhs", 1000000},
                 {"b.vhs", 3000000},
                 {"a.vhs", 3000000},
                 {"new.vhs", 5000000},
                 {"S_Paris_00500061007200690073.vhs", 6000000}};
    for (const auto& f : files)
    {
        std::ofstream(folder / f.m_Name) << "x";
        // The times are set by hand because files written in a row may get equal ones. This comes
        // after the stream has closed, as a later write would change the time again.
        ASSERT_TRUE(pfSetLastWrite((folder / f.m_Name).string().c_str(), f.m_Time));
    }
    std::ofstream(folder / "notes.txt") << "x";
    // Selected only now, with all files in place, since the selection is what fills the lists of
    // saves.
    m_Players.SelectProfile(Wide("Bob"));
    std::vector<std::string> titles;
    for (const qkString& title : m_Players.GetSaveTitles())
        titles.push_back(title.c_str());
    // "a" and "b" share a time and come out by name although "b" was made first. The text file is
    // not listed.
    EXPECT_EQ(titles, (std::vector<std::string>{"S_Paris_00500061007200690073", "new", "a", "b", "old"}));
    // The names shown are the titles read back.
    ASSERT_EQ(m_Players.GetSaveNames().size(), 5u);
    EXPECT_EQ(std::u16string(m_Players.GetSaveNames()[0].c_str()), u"Paris");
    qkString found;
    EXPECT_TRUE(m_Players.FindSave(qkString("ld"), found));
    EXPECT_STREQ(found.c_str(), "old");
    // "ld" finds "old" because it matches from the second character on, whereas "ne" matches "new"
    // only from the first.
    EXPECT_FALSE(m_Players.FindSave(qkString("ne"), found)) << "the name must start at the second character";
}

TEST_F(simPlayerManagerTest, ThePlayerProfileRecordIsWrittenAndReadBackClamped)
{
    ASSERT_TRUE(m_Players.CreateProfile(Wide("Bob")));
    m_Players.SelectProfile(Wide("Bob"));
    m_Players.SaveCurrentProfile();
    EXPECT_TRUE(fs::exists(m_Root / "SAVE" / "Bob" / "player.profile"));
    // The medal read back stays within -1 to 2: -5 becomes -1 and 7 becomes 2, while 1 passes
    // unchanged.
    const struct
    {
        int32_t m_Stored;
        int32_t m_Read;
    } cases[] = {{1, 1}, {-5, -1}, {7, 2}};
    for (const auto& c : cases)
    {
        simProfileMedal record;
        record.SetBestMedal(c.m_Stored);
        const std::string path = (m_Root / "SAVE" / "Bob" / "player.profile").string();
        ASSERT_TRUE(record.Save(path.c_str()));
        // Selecting the profile that is already current reads its record again, which is how each
        // round sees the file just written.
        m_Players.SelectProfile(Wide("Bob"));
        EXPECT_EQ(m_Players.GetProfileMedal().GetBestMedal(), c.m_Read) << c.m_Stored;
    }
}

} // namespace
