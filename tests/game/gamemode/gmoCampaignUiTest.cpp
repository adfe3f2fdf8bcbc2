// gmoCampaignUiTest: the campaign's screens over the sample overlay in a temporary program folder: from the main
// screen through a profile and the region screen to the temperate maps, ROCK_LAKE's briefing and the game; locks,
// medals and resets; the sandbox carousel, its reset and launch; and the campaign board's progression and story.
#include "fvSituationFile.h"
#include "fwkTestSupport.h"
#include "gmoChoiceMapModule.h"
#include "gmoInGameScreenModule.h"
#include "gmoIntroBriefScreen.h"
#include "gmoMainScreenModule.h"
#include "gmoSandboxModule.h"
#include "gmoSaveScreen.h"
#include "gmoStartScenarioScreenModule.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qoGraphicObject.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qpPropertyManager.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "sgNode.h"
#include "simCity.h"
#include "simPlayerManager.h"
#include "simProfileMedal.h"
#include "simScoringModule.h"
#include "simScoringVictory.h"
#include "tcWaterModule.h"
#include "tcWaterSurface.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"
#include "wdTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Map = gmoIntroBriefScreen;

// The program runs in "bin"; the profiles lie under "../SAVE", the levels under "../DATA/LEVELS", the scoring
// files under "../Data/Levels" (two folders here, one on the game's data folder, which is found in any case). The
// levels are situations of the test world, which saves a payload.
class gmoCampaignUiTest : public fwkFolderTest
{
protected:
    // The order matters: the program folder becomes the current one before the player manager gets
    // its relative folders, and the test world has its modules before a level is saved from it.
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        // The level scoring files are read through the property tables.
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        // Where file names ignore case, "DATA/LEVELS" and "Data/Levels" are one folder;
        // create_directories accepts a folder that already exists, so both cases work.
        for (const char* folder : {"bin", "SAVE", "DATA/LEVELS"})
            fs::create_directories(m_Folder / folder);
        fs::create_directories(m_Folder / "Data" / "Levels");
        // The one scoring file provided. Tests recognise that it was read by the value 20 of its
        // first objective.
        fs::copy_file(fs::path(VH_DATA_DIR) / "Levels" / "TEM_ROCK_LAKE.xml",
                      m_Folder / "Data" / "Levels" / "TEM_ROCK_LAKE.xml");
        fs::current_path(m_Folder / "bin");
        m_Players.SetFolders(qkString(".."), qkString("."));
        m_Players.ListProfiles();
        // The payload of this module is what a situation file saves and loads. Tests give each
        // file its own text and tell from the payload which file was loaded last.
        m_Module = &m_World.Add("city").Add("block");
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        ASSERT_TRUE(Map::LoadMapTableFrom(qkString((std::string(VH_DATA_DIR) + "/Levels/LvlDifficult.ini").c_str())));
        // The sandbox's first-scan state is reset through a static call, as it is not part of this
        // fixture and could carry over from a test run earlier in the same process.
        gmoSandboxModule::ResetFirstScan();
    }
    // Undoes SetUp in reverse: the interface stops first, and the base class finishes last with
    // the folder the others worked in.
    void TearDown() override
    {
        m_Ui.Stop();
        qpPropertyManager::Stop();
        fwkFolderTest::TearDown();
    }
    // A level of the map: the world's payload saved as its level file.
    void MakeLevel(uint32_t map, const char* payload)
    {
        // An ASSERT in a helper returns from the helper only, so the test goes on after a failure
        // here. The payload is left at this level's text; a test that wants to see a later load
        // must first set it to something else.
        qkString path;
        ASSERT_TRUE(Map::GetLevelPath(map, path));
        m_Module->m_Payload = payload;
        ASSERT_TRUE(fvSaveSituationFile(m_World.m_World, path.c_str()));
    }
    // Goes through the real interface: the click on the edit field comes before the typing, each
    // character is sent as a key, and 13, the carriage return, confirms the name. The frame
    // afterwards lets the screens react.
    void CreateProfile(const char* name)
    {
        ASSERT_TRUE(m_Ui.Click("BUT_MAINSCREEN_CREATE_PROFIL"));
        ASSERT_TRUE(m_Ui.Click("EDIT_SET_PROFIL"));
        for (const char* c = name; *c != '\0'; ++c)
            m_Ui.Type(static_cast<uint16_t>(*c));
        m_Ui.Type(13);
        m_Ui.Frames(1);
    }
    // A missing widget gives an empty hint, the same as a widget without one, so a comparison says
    // something only if the expected text is not empty.
    std::string Hint(const char* name) const
    {
        const qoWidget* widget = m_Ui.Find(name);
        return widget != nullptr ? std::string(qkToNarrow(widget->GetHint()).c_str()) : std::string();
    }
    std::string TextOf(const char* key) const
    {
        return qkToNarrow(m_Ui.GetWidgets()->GetTextTable().GetText(key)).c_str();
    }
    // The file of the picture in state 0. Empty if the widget or that picture is missing.
    std::string TextureOf(const char* name) const
    {
        qoWidget* widget = m_Ui.Find(name);
        qoGraphicObject* normal = widget != nullptr ? widget->GetTextureState(0) : nullptr;
        return normal != nullptr ? std::string(normal->GetFile().c_str()) : std::string();
    }
    // A save of the map in the profile's campaign folder, as the save screen names it.
    std::string SaveOf(uint32_t map, const char16_t* name, const char* payload)
    {
        qkString level;
        Map::GetLevelFileName(map, level);
        // Drops the last four characters of the level's file name, the length of a dot and a
        // three-letter extension, to get the title that the save name is built from.
        const std::string title = std::string(level.c_str()).substr(0, level.GetLength() - 4);
        qkString folder;
        // The folder depends on the player manager's state, so the profile must be selected, and
        // the sandbox flag set if wanted, before this helper is called.
        m_Players.GetSaveFolder(folder);
        qkUniString path;
        gmoSaveScreen::BuildSaveFileName(path, qkToWideString(folder), qkString(title.c_str()), qkUniString(name),
                                         false);
        // Like MakeLevel, this leaves the payload at the saved text.
        m_Module->m_Payload = payload;
        EXPECT_TRUE(fvSaveSituationFile(m_World.m_World, qkToNarrow(path).c_str()));
        // The file was written behind the player manager's back, so its list of saves is read
        // again.
        m_Players.ListSaves();
        return qkToNarrow(path).c_str();
    }

    simPlayerManager m_Players{nullptr};
    simScoringModule m_Scoring{nullptr};
    wdTestWorld m_World;
    wdTestModule* m_Module = nullptr;
    // Declared after the players, the scoring and the world, so it is destroyed before them.
    vhUiDriver m_Ui;
};

// The states met on the way, here and in the other tests: 16 is the region screen, 17 the mountain
// maps, 19 the temperate maps, 15 the briefing and 13 the game. Map 7 is Rock Lake.
TEST_F(gmoCampaignUiTest, ANewProfileGoesThroughTheTemperateRegionAndRockLakesBriefingIntoTheGame)
{
    MakeLevel(7, "rock lake");
    // MakeLevel left "rock lake" in the payload. It is replaced so that finding that text again at
    // the end proves the level file was loaded.
    m_Module->m_Payload = "main screen";
    CreateProfile("Anna");
    ASSERT_TRUE(m_Ui.Click("BUT_MAINSCREEN_LAUNCH_CURRENT_PROFIL"));
    ASSERT_EQ(g_GameState, 16);
    EXPECT_TRUE(m_Ui.IsVisible("REGIONSCREEN"));
    EXPECT_EQ(m_Ui.Text("WID_REGIONSCREEN_PROFIL_EN_COURS"), "Anna");
    EXPECT_FALSE(m_Ui.IsVisible("WID_REGIONSCREEN_TEMPERATE_LOCK")) << "difficulty 0 is open to a new profile";
    EXPECT_TRUE(m_Ui.IsVisible("WID_REGIONSCREEN_MOUTAIN_LOCK"));
    EXPECT_TRUE(m_Ui.IsVisible("WID_REGIONSCREEN_TROPICAL_LOCK"));

    ASSERT_TRUE(m_Ui.Click("BUT_REGIONSCREEN_TEMPERATE"));
    ASSERT_EQ(g_GameState, 19);
    EXPECT_EQ(m_Ui.Text("WID_REGIONSCREEN_TEMPERATE_PROFIL_EN_COURS"), "Anna");
    EXPECT_FALSE(m_Ui.IsVisible("WID_REGIONSCREEN_TEM_ROCK_LAKE_LOCK"));
    EXPECT_FALSE(m_Ui.IsVisible("BUT_REGIONSCREEN_TEM_ROCK_LAKE_RESET")) << "no save yet";

    ASSERT_TRUE(m_Ui.Click("BUT_REGIONSCREEN_TEM_ROCK_LAKE"));
    ASSERT_EQ(g_GameState, 15) << "a fresh map shows its briefing";
    EXPECT_EQ(m_Ui.Text("MAPSCREEN_DETAIL_TITLE"), "Rock Lake");
    EXPECT_TRUE(m_Ui.IsVisible("MAPSCREEN_DETAIL_TEM_ROCK_LAKE_SCREENSHOT"));
    EXPECT_FALSE(m_Ui.IsVisible("MAPSCREEN_DETAIL_TEM_ESTUARY_SCREENSHOT"));
    const qoWidgetListBox* brief =
        dynamic_cast<const qoWidgetListBox*>(m_Ui.Find("LISTBOX_MAPSCREEN_DETAIL_BRIEFING_TEXT"));
    // The cast gives null both for a missing widget and for one that is not a list box, so this
    // check covers both.
    ASSERT_NE(brief, nullptr);
    EXPECT_GT(brief->GetNbLines(), 0);
    // LIFE 2, TOURISM 1, ROAD 3, ZONING 2: one widget a row.
    const struct
    {
        const char* m_Prefix;
        int32_t m_Value;
    } rows[] = {{"MAPSCREEN_DETAIL_DIFFICULTY_QUALITE_VIE_", 2},
                {"MAPSCREEN_DETAIL_DIFFICULTY_ATTRAIT_TOURIST_", 1},
                {"MAPSCREEN_DETAIL_DIFFICULTY_RELIEF_ROUTES_", 3},
                {"MAPSCREEN_DETAIL_DIFFICULTY_RELIEF_ZONESRESID_", 2}};
    // Each row has five widgets numbered 0 to 4 and shows the one whose number is the value. LIFE
    // 2 shows the widget ending in "VIE_2" and hides 0, 1, 3 and 4.
    for (const auto& row : rows)
        for (int32_t n = 0; n < 5; ++n)
            EXPECT_EQ(m_Ui.IsVisible((std::string(row.m_Prefix) + std::to_string(n)).c_str()), n == row.m_Value)
                << row.m_Prefix << n;
    // The hint of OK depends on where the briefing was opened from; opened from the game it has
    // another text.
    EXPECT_EQ(Hint("BUT_MAPSCREEN_DETAIL_OK"), TextOf("BOX_MAIN_BUTTON_VALID_FILE"));

    ASSERT_TRUE(m_Ui.Click("BUT_MAPSCREEN_DETAIL_OK"));
    EXPECT_EQ(g_GameState, 13);
    EXPECT_EQ(m_Module->m_Payload, "rock lake") << "the level's situation was loaded";
    EXPECT_EQ(gmoMainScreenModule::Get()->GetCampaignMap(), 7u);
    ASSERT_NE(simCity::Get(), nullptr) << "the in-game screen makes the city";
    EXPECT_EQ(simCity::Get()->m_MapScreenIndex, 7u) << "the campaign map is the city's, saved with it";
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetObjective(0)->m_Value, 20.0f) << "TEM_ROCK_LAKE.xml was read";
}

// Two kinds of lock: a region's lock still leads to its maps, while a map's lock refuses the click
// until the profile's best medal reaches the map's difficulty.
TEST_F(gmoCampaignUiTest, ALockedRegionStillOpensAndALockedMapShowsItsMedalAndTakesNoClick)
{
    CreateProfile("Anna");
    ASSERT_TRUE(m_Ui.Click("BUT_MAINSCREEN_LAUNCH_CURRENT_PROFIL"));
    ASSERT_TRUE(m_Ui.IsVisible("WID_REGIONSCREEN_MOUTAIN_LOCK"));
    ASSERT_TRUE(m_Ui.Click("WID_REGIONSCREEN_MOUTAIN_LOCK"));
    EXPECT_EQ(g_GameState, 17) << "the lock leads to the region's maps";
    ASSERT_TRUE(m_Ui.Click("BUT_REGIONSCREEN_MOUNTAIN_RETURN_REGIONSCREEN"));
    ASSERT_EQ(g_GameState, 16);

    // Estuary asks for bronze; a swamp of difficulty 3 asks for gold.
    Write("levels.ini", "[TEM_ESTUARY]\nDIFFICULTY = 1\n[TEM_SWAMP]\nDIFFICULTY = 3\n");
    // Write puts the file into the test folder and the program runs in "bin" below it, hence the
    // "..". The table loaded here takes the place of the one from SetUp, so the difficulties are
    // known to the test.
    ASSERT_TRUE(Map::LoadMapTableFrom(qkString("../levels.ini")));
    // The level exists, so a refused click is due to the lock and not to a missing file.
    MakeLevel(6, "estuary");
    ASSERT_TRUE(m_Ui.Click("BUT_REGIONSCREEN_TEMPERATE"));
    ASSERT_EQ(g_GameState, 19);
    const struct
    {
        const char* m_Map;
        const char* m_Medal;
        const char* m_Hint;
    } locked[] = {{"ESTUARY", "WID_REGIONSCREEN_MEDAL_BRONZE_REF", "WID_BRONZE_UNLOCK"},
                  {"SWAMP", "WID_REGIONSCREEN_MEDAL_GOLD_REF", "WID_GOLD_UNLOCK"}};
    for (const auto& map : locked)
    {
        // The widget names are put together from the map's name: ESTUARY gives
        // WID_REGIONSCREEN_TEM_ESTUARY_LOCK and WID_REGIONSCREEN_TEM_ESTUARY_UNLOCK.
        const std::string lock = std::string("WID_REGIONSCREEN_TEM_") + map.m_Map + "_LOCK";
        const std::string unlock = std::string("WID_REGIONSCREEN_TEM_") + map.m_Map + "_UNLOCK";
        EXPECT_TRUE(m_Ui.IsVisible(lock.c_str())) << map.m_Map;
        // The medal on the locked map must use the same picture file as the screen's reference
        // widget for that medal.
        EXPECT_EQ(TextureOf(unlock.c_str()), TextureOf(map.m_Medal)) << map.m_Map;
        // Without this check a missing text would match the empty hint of a missing widget, and
        // the two comparisons below would pass for nothing.
        EXPECT_FALSE(TextOf(map.m_Hint).empty());
        EXPECT_EQ(Hint(lock.c_str()), TextOf(map.m_Hint)) << map.m_Map;
        EXPECT_EQ(Hint(unlock.c_str()), TextOf(map.m_Hint)) << map.m_Map;
    }
    gmoChoiceMapModule* screen = gmoChoiceMapModule::GetScreen(Map::REGION_TEMPERATE);
    ASSERT_NE(screen, nullptr);
    // The argument is the map's place on this screen, not its campaign number: place 2 of the
    // temperate screen is campaign map 6. The method is called directly because on screen the
    // medal lies over the button and would take the click.
    screen->OnMapClick(2);
    EXPECT_EQ(g_GameState, 19) << "a locked map takes no click";
    EXPECT_EQ(m_Module->m_Payload, "estuary");

    // A bronze medal opens the estuary.
    m_Players.GetProfileMedal().SetBestMedal(0);
    // Shown again so that the locks follow the new medal.
    screen->Show();
    EXPECT_FALSE(m_Ui.IsVisible("WID_REGIONSCREEN_TEM_ESTUARY_LOCK"));
    EXPECT_TRUE(m_Ui.IsVisible("WID_REGIONSCREEN_TEM_SWAMP_LOCK"));
    screen->OnMapClick(2);
    EXPECT_EQ(g_GameState, 15);
    EXPECT_EQ(gmoIntroBriefScreen::Get()->GetSelectedMap(), 6u);
}

// A map counts as started when it has a save newer than its reset marker. Resetting does not have
// to remove the save: it writes a marker, and a save written later wins again.
TEST_F(gmoCampaignUiTest, ASaveContinuesAtOnceAndAResetOnlyHoldsAgainstAnOlderSave)
{
    MakeLevel(7, "rock lake");
    CreateProfile("Anna");
    // Selected before SaveOf, which asks for the folder of the selected profile.
    m_Players.SelectProfile(qkUniString(u"Anna"));
    const std::string save = SaveOf(7, u"Home", "my rock lake");
    gmoMainScreenModule* main = gmoMainScreenModule::Get();
    EXPECT_FALSE(main->IsFreshStart(7u));
    ASSERT_TRUE(m_Ui.Click("BUT_MAINSCREEN_LAUNCH_CURRENT_PROFIL"));
    ASSERT_TRUE(m_Ui.Click("BUT_REGIONSCREEN_TEMPERATE"));
    EXPECT_TRUE(m_Ui.IsVisible("BUT_REGIONSCREEN_TEM_ROCK_LAKE_RESET")) << "a usable save shows the reset";

    // The reset's marker is newer than the save: the map starts fresh, its reset hidden.
    ASSERT_TRUE(m_Ui.Click("BUT_REGIONSCREEN_TEM_ROCK_LAKE_RESET"));
    EXPECT_FALSE(m_Ui.IsVisible("BUT_REGIONSCREEN_TEM_ROCK_LAKE_RESET"));
    EXPECT_TRUE(main->IsFreshStart(7u));
    // A save written after the marker is used again.
    fs::last_write_time(save, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_FALSE(main->IsFreshStart(7u));

    // Neither the level's text nor the save's, so the payload checked below must come from a load.
    m_Module->m_Payload = "elsewhere";
    ASSERT_TRUE(m_Ui.Click("WID_REGIONSCREEN_TEM_ROCK_LAKE_PLAY"));
    EXPECT_EQ(g_GameState, 13) << "the save continues without the briefing";
    EXPECT_EQ(m_Module->m_Payload, "my rock lake");
}

// With the in-game flag set the two buttons differ: RETURN goes straight back to the game, OK goes
// back with the in-game menu open.
TEST_F(gmoCampaignUiTest, TheBriefingOpenedFromTheGameLeadsBackToIt)
{
    gmoIntroBriefScreen* brief = gmoIntroBriefScreen::Get();
    ASSERT_NE(brief, nullptr);
    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    // The flag says that the briefing was opened from the game. It stays set for the second visit
    // below, which does not call SetMap again.
    brief->SetMap(7, true);
    m_Ui.SetGameState(15);
    m_Ui.Frames(1);
    EXPECT_EQ(Hint("BUT_MAPSCREEN_DETAIL_OK"), TextOf("BOX_MAPSCREEN_BUTTON_BACK_MENU_INGAME"));
    EXPECT_EQ(Hint("BUT_MAPSCREEN_DETAIL_RETURN_REGIONSCREEN"), TextOf("BOX_MAPSCREEN_BUTTON_RETURN_TO_GAME_DIRECTLY"));
    ASSERT_TRUE(m_Ui.Click("BUT_MAPSCREEN_DETAIL_RETURN_REGIONSCREEN"));
    EXPECT_EQ(g_GameState, 13);
    m_Ui.SetGameState(15);
    ASSERT_TRUE(m_Ui.Click("BUT_MAPSCREEN_DETAIL_OK"));
    EXPECT_EQ(g_GameState, 13);
    EXPECT_TRUE(gmoInGameScreenModule::Get()->IsMenuOpen()) << "OK comes back to the in-game menu";

    // Outside the game RETURN goes to each map's region, and does nothing without a map.
    for (uint32_t i = 0; i <= Map::MAP_COUNT; ++i)
    {
        m_Ui.SetGameState(15);
        brief->SetMap(i, false);
        brief->OnReturn();
        EXPECT_EQ(g_GameState, i < Map::MAP_COUNT ? Map::GetReturnState(i) : 15) << "map " << i;
    }
    // The loop's last turn left no map selected and the state at 15, which is what this check
    // needs.
    brief->OnOk();
    EXPECT_EQ(g_GameState, 15) << "OK without a map does nothing";
}

// The sandbox: five unlocked maps of a new profile, the estuary another profile opened.
class gmoSandboxUiTest : public gmoCampaignUiTest
{
protected:
    // Builds on the campaign's set-up: the levels must exist before the sandbox screen is entered
    // by the click, because the list of entries is checked right after it.
    void SetUp() override
    {
        gmoCampaignUiTest::SetUp();
        // Each level's payload is its own identifier, so a loaded fresh copy can be told from a
        // save: map 7 gives "TEM_ROCK_LAKE".
        for (uint32_t map : {0u, 4u, 5u, 7u, 8u})
            MakeLevel(map, Map::GetIdentifier(map));
        qkString estuary;
        Map::GetLevelFileName(6, estuary);
        fs::create_directories(m_Folder / "Sandbox");
        MakeLevel(6, "estuary");
        qkString path;
        Map::GetLevelPath(6, path);
        // The copy lies directly in the shared folder, as if another profile had opened the map.
        // The new profile Anna has no medal for it.
        fs::copy_file(path.c_str(), m_Folder / "Sandbox" / estuary.c_str());
        CreateProfile("Anna");
        ASSERT_TRUE(m_Ui.Click("BUT_MAINSCREEN_LAUNCH_SANDBOX"));
        ASSERT_EQ(g_GameState, 23);
        m_Screen = gmoSandboxModule::Get();
        ASSERT_NE(m_Screen, nullptr);
    }
    // The file name of the entry at the carousel's position. An empty list gives an empty string,
    // since the position would then index nothing.
    std::string Current() const
    {
        return m_Screen->GetEntries().empty() ? std::string()
                                              : m_Screen->GetEntries()[size_t(m_Screen->GetPosition())].c_str();
    }
    gmoSandboxModule* m_Screen = nullptr;
};

TEST_F(gmoSandboxUiTest, TheFirstVisitShowsRockLakeAndTheStepsWrap)
{
    ASSERT_EQ(m_Screen->GetEntries().size(), 5u) << "the estuary another profile opened is not listed";
    for (const qkString& entry : m_Screen->GetEntries())
        EXPECT_EQ(std::string(entry.c_str()).find("Estuary"), std::string::npos);
    EXPECT_NE(Current().find("ROCK_LAKE"), std::string::npos);
    EXPECT_EQ(m_Ui.Text("WID_SANDBOXSCREEN_ACTUAL_MAP_TITLE"), "Rock Lake");
    EXPECT_TRUE(fs::exists(m_Folder / "Sandbox" / "Anna" / Current())) << "the profile's copy was made";

    // Positions are taken modulo the number of entries. With five entries the quick steps of 5
    // land where they started, and -1 from position 0 gives 4.
    const int32_t rock = m_Screen->GetPosition();
    ASSERT_TRUE(m_Ui.Click("BUT_SANDBOXSCREEN_QUICKSEARCH_AFTER"));
    EXPECT_EQ(m_Screen->GetPosition(), rock) << "+5 of five entries comes back";
    // Steps back by the whole position to reach the first entry, wherever Rock Lake was in the
    // list.
    m_Screen->Step(-rock);
    ASSERT_EQ(m_Screen->GetPosition(), 0);
    ASSERT_TRUE(m_Ui.Click("BUT_SANDBOXSCREEN_SEARCH_BEFORE"));
    EXPECT_EQ(m_Screen->GetPosition(), 4) << "-1 from the first is the fifth";
    ASSERT_TRUE(m_Ui.Click("BUT_SANDBOXSCREEN_QUICKSEARCH_BEFORE"));
    EXPECT_EQ(m_Screen->GetPosition(), 4);

    // The position survives a second visit.
    m_Ui.SetGameState(4);
    m_Ui.SetGameState(23);
    EXPECT_EQ(m_Screen->GetPosition(), 4);
}

TEST_F(gmoSandboxUiTest, ANewerSaveIsTheEntryUntilAResetMakesAFreshCopyCurrent)
{
    // Set before SaveOf, so that the player manager gives the folder of the sandbox saves.
    m_Players.m_Sandbox = true;
    const std::string save = SaveOf(7, u"Home", "my rock lake");
    const auto now = fs::file_time_type::clock::now();
    // Both times are set by hand: the copy is 120 seconds old and the save 60, so the save is
    // clearly the newer one. Files written moments apart could otherwise have equal times.
    fs::last_write_time(m_Folder / "Sandbox" / "Anna" / Current(), now - std::chrono::seconds(120));
    fs::last_write_time(save, now - std::chrono::seconds(60));
    m_Screen->ScanMaps();
    // A step of zero keeps the position and takes up the entry again after the scan.
    m_Screen->Step(0);
    EXPECT_EQ(Current(), fs::path(save).filename().string()) << "the newest file of the map";
    ASSERT_TRUE(m_Ui.Click("BUT_SANDBOXSCREEN_ACTUAL_MAP_RESET"));
    EXPECT_NE(Current().find("ROCK_LAKE"), std::string::npos) << "the fresh copy is current";

    m_Module->m_Payload = "elsewhere";
    ASSERT_TRUE(m_Ui.Click("WID_SANDBOXSCREEN_ACTUAL_MAP_PLAY"));
    EXPECT_EQ(g_GameState, 13);
    // The identifier saved by the fixture, not "my rock lake": the reset made the game start from
    // the level's copy although the save was the entry before.
    EXPECT_EQ(m_Module->m_Payload, "TEM_ROCK_LAKE");
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetObjective(0)->m_Value, 20.0f) << "TEM_ROCK_LAKE.xml was read";
}

// Compares path and write time of every file under the sandbox folder, so a file that is written
// again under the same name is noticed as well as an added one.
TEST_F(gmoSandboxUiTest, ASecondScanCopiesNothing)
{
    std::vector<std::pair<std::string, fs::file_time_type>> before;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_Folder / "Sandbox"))
        if (entry.is_regular_file())
            before.emplace_back(entry.path().string(), entry.last_write_time());
    ASSERT_EQ(before.size(), 11u) << "five shared copies, five of the profile, the estuary";
    const std::vector<qkString> entries = m_Screen->GetEntries();
    m_Screen->ScanMaps();
    std::vector<std::pair<std::string, fs::file_time_type>> after;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_Folder / "Sandbox"))
        if (entry.is_regular_file())
            after.emplace_back(entry.path().string(), entry.last_write_time());
    // The order in which a folder is walked is not specified, so both lists are sorted before they
    // are compared.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(m_Screen->GetEntries(), entries);
}

// Reads three campaign files one after the other. Missions are clicked by a number counted from 1,
// while the sections and their ids count from 0: mission 4 is MISSION3, with the nodes "m3" and
// "g3".
TEST_F(gmoCampaignUiTest, TheCampaignBoardSelectsOpenMissionsAndScrollsALongStory)
{
    gmoStartScenarioScreenModule* board = gmoStartScenarioScreenModule::Get();
    ASSERT_NE(board, nullptr);
    Write("campaign.ini", "[WATER]\nColor = 300 -4 20\n[PROGRESSION0]\nMissionID = 1\n[PROGRESSION1]\n"
                          "MissionID = 2\n[PROGRESSION2]\nMissionID = 4\n"
                          "[MISSION0]\nid = 0\nmap = m0\nglow = g0\nHistory = CAMPAIGN_ROCK_LAKE_HISTORY\n"
                          "Title = WID_TEM_ROCK_LAKE_TITLE\n[MISSION1]\nid = 1\nmap = m1\nglow = g1\n"
                          "[MISSION2]\nid = 2\nmap = m2\nglow = g2\n[MISSION3]\nid = 3\nmap = m3\nglow = g3\n");
    tcWaterSurface surface;
    // Setting the surface alone already gives it the default texture set, before any campaign is
    // read.
    gmoStartScenarioScreenModule::SetWaterSurface(&surface);
    EXPECT_STREQ(surface.GetTextureSetName().c_str(), "Set_Sky04");
    ASSERT_TRUE(board->ReadCampaign(qkString("../campaign.ini")));
    // The surface is a local of this test, so the module must not keep its address. It is detached
    // after each reading.
    gmoStartScenarioScreenModule::SetWaterSurface(nullptr);
    // The four values are in the order alpha, red, green, blue, though the file gives only the
    // last three here.
    const int32_t* water = board->GetWaterColor();
    EXPECT_EQ(water[0], 255) << "alpha, absent";
    EXPECT_EQ(water[1], 255) << "300 clamps to 255";
    EXPECT_EQ(water[2], 0) << "-4 clamps to 0";
    EXPECT_EQ(water[3], 20);
    // The same four values packed from the highest byte down: 255, 255, 0 and 20 give FF, FF, 00
    // and 14.
    EXPECT_EQ(surface.GetColour(), 0xFFFF0014u) << "the water surface takes the clamped colour";
    EXPECT_STREQ(surface.GetTextureSetName().c_str(), "Set_Sky04") << "no texture key: the default set";
    // This file has a texture but no colour, the opposite of the first one. Reading it must not
    // keep the colour of the campaign read before.
    Write("campaign.ini", "[WATER]\nTexture = Set_Sky07\n");
    gmoStartScenarioScreenModule::SetWaterSurface(&surface);
    ASSERT_TRUE(board->ReadCampaign(qkString("../campaign.ini")));
    gmoStartScenarioScreenModule::SetWaterSurface(nullptr);
    EXPECT_STREQ(surface.GetTextureSetName().c_str(), "Set_Sky07");
    EXPECT_EQ(surface.GetColour(), 0xC89B9B9Bu) << "no colour key: alpha 200, grey 155";
    // The file just read had no missions, so the full campaign is written and read again for the
    // rest of the test.
    Write("campaign.ini", "[WATER]\nColor = 300 -4 20\n[PROGRESSION0]\nMissionID = 1\n[PROGRESSION1]\n"
                          "MissionID = 2\n[PROGRESSION2]\nMissionID = 4\n"
                          "[MISSION0]\nid = 0\nmap = m0\nglow = g0\nHistory = CAMPAIGN_ROCK_LAKE_HISTORY\n"
                          "Title = WID_TEM_ROCK_LAKE_TITLE\n[MISSION1]\nid = 1\nmap = m1\nglow = g1\n"
                          "[MISSION2]\nid = 2\nmap = m2\nglow = g2\n[MISSION3]\nid = 3\nmap = m3\nglow = g3\n");
    ASSERT_TRUE(board->ReadCampaign(qkString("../campaign.ini")));
    // The list of progression entries comes from the file, so it can be handed over only after the
    // reading. Of the entries 1, 2 and 4 the first starts marked, the second available and the
    // third locked.
    board->GetProgress().Init(board->GetProgressionList());
    ASSERT_EQ(board->GetMissions().size(), 4u);

    // Mission 4's entry is locked and unmarked: its glow is the red one; mission 1 is marked, 2 available.
    EXPECT_STREQ(board->GetGlowName(board->GetMissions()[3]).c_str(), "g3_red");
    EXPECT_STREQ(board->GetGlowName(board->GetMissions()[0]).c_str(), "g0");
    EXPECT_STREQ(board->GetGlowName(board->GetMissions()[1]).c_str(), "g1");
    board->ClickArea(4);
    EXPECT_EQ(board->GetSelectedMission(), nullptr) << "a locked mission is not selected";
    board->ClickArea(9);
    EXPECT_EQ(board->GetSelectedMission(), nullptr) << "no such mission";
    // With everything unlocked the same mission loses the "_red" glow name and can be selected.
    board->GetProgress().UnlockAll();
    EXPECT_STREQ(board->GetGlowName(board->GetMissions()[3]).c_str(), "g3");
    board->ClickArea(4);
    EXPECT_EQ(board->GetSelectedMission(), &board->GetMissions()[3]);
    EXPECT_TRUE(board->IsNodeOn("m3"));
    EXPECT_TRUE(board->IsNodeOn("g3"));

    // Mission 1 is the one whose section has a title and a history, which the panel's texts below
    // are checked against.
    board->ClickArea(1);
    EXPECT_FALSE(board->IsNodeOn("m3")) << "a click hides every node first";
    EXPECT_EQ(m_Ui.Text("PANEL_SELECTION_MISSION_MAP_NAME"), "Rock Lake");
    const qoWidgetListBox* story =
        dynamic_cast<const qoWidgetListBox*>(m_Ui.Find("PANEL_SELECTION_MISSION_LIST_STORY"));
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->GetNbLines(), 5) << "the five story lines";
    EXPECT_GT(story->GetNbLines(), 4) << "more than four lines scroll";
    EXPECT_FALSE(board->Play().IsEmpty());

    // Shown, the story's four lines scroll by a click on the bar's buttons, which have the bar's width.
    qoWidget* panel = m_Ui.Find("PANEL_SELECTION_MISSION");
    ASSERT_NE(panel, nullptr);
    // The panel is made visible by hand; the frame that follows lays out the scroll bars before
    // they are checked.
    panel->SetVisibleAndEnable(true);
    m_Ui.Frames(1);
    ASSERT_TRUE(m_Ui.IsVisible("PANEL_SELECTION_MISSION_STORY_BAR")) << "more than four lines show the bar";
    EXPECT_FALSE(m_Ui.IsVisible("PANEL_SELECTION_MISSION_TARGET_BAR")) << "one target line";
    for (const char* part : {"PANEL_SELECTION_MISSION_STORY_UP", "PANEL_SELECTION_MISSION_STORY_DOWN",
                             "PANEL_SELECTION_MISSION_STORY_THUMB"})
    {
        const qoWidget* widget = m_Ui.Find(part);
        ASSERT_NE(widget, nullptr) << part;
        EXPECT_EQ(widget->GetWidth(), 16.0f) << part;
        EXPECT_GE(widget->GetHeight(), 5.0f) << part;
    }
    // Five lines with four in view leave one step: the first visible line can be 0 or 1, so a
    // second click on the down button changes nothing.
    EXPECT_EQ(story->GetFirstVisibleLine(), 0);
    ASSERT_TRUE(m_Ui.Hover("PANEL_SELECTION_MISSION_STORY_DOWN"));
    // After the hover this is the widget that a click would reach. It must be the button itself
    // and not something lying over it.
    ASSERT_NE(m_Ui.ClickTarget(), nullptr);
    EXPECT_STREQ(m_Ui.ClickTarget()->GetName().c_str(), "PANEL_SELECTION_MISSION_STORY_DOWN");
    ASSERT_TRUE(m_Ui.Click("PANEL_SELECTION_MISSION_STORY_DOWN"));
    EXPECT_EQ(story->GetFirstVisibleLine(), 1) << "the last line comes into view";
    ASSERT_TRUE(m_Ui.Click("PANEL_SELECTION_MISSION_STORY_DOWN"));
    EXPECT_EQ(story->GetFirstVisibleLine(), 1) << "no further than the last line";
    ASSERT_TRUE(m_Ui.Click("PANEL_SELECTION_MISSION_STORY_UP"));
    EXPECT_EQ(story->GetFirstVisibleLine(), 0);
    panel->SetVisibleAndEnable(false);
}

} // namespace

// The board's nodes are switched in its scene: the named node with every graphic node below it, other nodes below
// it left as they are; a name the scene lacks only changes the kept list.
// While the board shows, its frame sets up a water module that is not set up; its back button goes to the main
// screen and resets the water surface, which keeps the campaign's texture set and colour.
TEST_F(gmoCampaignUiTest, TheBoardSetsTheWaterUpWhileItShowsAndItsBackButtonResetsTheSurface)
{
    gmoStartScenarioScreenModule* board = gmoStartScenarioScreenModule::Get();
    ASSERT_NE(board, nullptr);
    qoWidget* panel = m_Ui.Find("PANEL_SELECTION_MISSION");
    ASSERT_NE(panel, nullptr);
    // The engine is shared by the whole process. An existing one is used as it is, and only an
    // engine made here is ended and destroyed at the end.
    const bool made = qgEngineDx::Get() == nullptr;
    qgEngineDx* engine = made ? qgEngineDx::Create() : qgEngineDx::Get();
    if (made)
    {
        // The null machine stands in for a graphics device, so the water can be set up without
        // one.
        engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    }
    {
        // Lives in a block of its own, so that the water module is gone before the engine below is
        // ended.
        tcWaterModule water(nullptr);
        gmoStartScenarioScreenModule::SetWaterModule(&water);
        panel->SetVisibleAndEnable(false);
        // The board's frame is run by hand, first hidden and then visible, to show that visibility
        // decides whether the water is set up.
        board->Process();
        EXPECT_FALSE(water.IsSetUp()) << "the board is hidden";
        panel->SetVisibleAndEnable(true);
        board->Process();
        EXPECT_TRUE(water.IsSetUp());
        EXPECT_NE(water.GetEffect(), nullptr);
        // Detached before it is shut down and destroyed, so the board's later frames do not reach
        // it.
        gmoStartScenarioScreenModule::SetWaterModule(nullptr);
        water.Shutdown();
    }
    tcWaterSurface surface;
    surface.Build(qpP2f{{1600.0f, 800.0f}}, qpP2u32{{16, 8}});
    // A height other than the 5500 expected after the reset, so the reset can be seen. The colour
    // is a campaign's colour and must survive it.
    surface.SetTranslation(qpP3f{{0.0f, 0.0f, 3750.0f}});
    surface.SetColour(0xFFFF0014u);
    gmoStartScenarioScreenModule::SetWaterSurface(&surface);
    // The panel is still visible from the block above; entering the region screen puts it over
    // that screen, where its back button is clicked.
    m_Ui.SetGameState(16);
    m_Ui.Frames(1);
    ASSERT_TRUE(m_Ui.IsVisible("REGIONSCREEN")) << "the board shows over the region screen";
    ASSERT_TRUE(m_Ui.Click("PANEL_SELECTION_MISSION_BUTTON_BACK"));
    gmoStartScenarioScreenModule::SetWaterSurface(nullptr);
    EXPECT_EQ(g_GameState, 4);
    EXPECT_EQ(surface.GetVertexCount(), 6144u);
    EXPECT_FLOAT_EQ(surface.GetTranslation()[2], 5500.0f);
    EXPECT_EQ(surface.GetColour(), 0xFFFF0014u);
    if (made)
    {
        // The 3D part is ended before the engine is destroyed, and neither is done to an engine
        // that existed before this test.
        engine->End3D();
        qgEngineDx::Destroy();
    }
}

TEST_F(gmoCampaignUiTest, TheBoardSwitchesItsNodesInItsSceneWithTheGraphicNodesBelowThem)
{
    gmoStartScenarioScreenModule* board = gmoStartScenarioScreenModule::Get();
    ASSERT_NE(board, nullptr);
    Write("campaign.ini", "[PROGRESSION0]\nMissionID = 1\n[PROGRESSION1]\nMissionID = 2\n"
                          "[MISSION0]\nid = 0\nmap = m0\nglow = g0\npath1 = p0\n"
                          "[MISSION1]\nid = 1\nmap = m1\nglow = g1\n[ARROW0]\nname = a0\n");
    ASSERT_TRUE(board->ReadCampaign(qkString("../campaign.ini")));
    board->GetProgress().Init(board->GetProgressionList());
    sgGraphEngine scene;
    // Every node starts hidden, so a node found shown later was switched on by the board. The
    // names are what the board finds the nodes by.
    auto add = [](sgNode* father, sgNode* node, const char* name) {
        node->SetName(qkString(name));
        node->SetFather(father);
        node->Hide();
        return node;
    };
    sgNode* map0 = add(scene.GetRoot(), qkNEW(sgNode::s_MemCategory, sgNode), "m0");
    sgNode* shape = add(map0, qkNEW(sgNode::s_MemCategory, sgGraphic), "m0_shape");
    sgNode* plain = add(map0, qkNEW(sgNode::s_MemCategory, sgNode), "m0_group");
    sgNode* deep = add(plain, qkNEW(sgNode::s_MemCategory, sgGraphic), "m0_deep");
    // Written in capitals while the campaign file says "g0", to test the search without regard to
    // case.
    sgNode* glow0 = add(scene.GetRoot(), qkNEW(sgNode::s_MemCategory, sgGraphic), "G0");
    sgNode* map1 = add(scene.GetRoot(), qkNEW(sgNode::s_MemCategory, sgNode), "m1");
    // Attached after the nodes are built and before the first click, which switches them. The
    // campaign also names "p0" and "a0", which this scene does not have.
    gmoStartScenarioScreenModule::SetBoardScene(&scene);

    ASSERT_TRUE(board->ClickArea(1));
    EXPECT_FALSE(map0->IsHidden());
    EXPECT_FALSE(shape->IsHidden());
    EXPECT_TRUE(plain->IsHidden()) << "a node below that is no graphic stays as it was";
    // IsHidden tells the node's own state: the graphic is switched on although the group between
    // it and the map stays hidden.
    EXPECT_FALSE(deep->IsHidden()) << "a graphic below it, however deep";
    EXPECT_FALSE(glow0->IsHidden()) << "names are found without regard to case";
    EXPECT_TRUE(map1->IsHidden());
    EXPECT_TRUE(board->IsNodeOn("g0"));

    // Hovering shows the map of mission 2 while mission 1 is still the selected one; the click
    // that follows hides all of mission 1's nodes.
    board->HoverArea(2);
    EXPECT_FALSE(map1->IsHidden()) << "the hovered mission's map shows";
    ASSERT_TRUE(board->ClickArea(2));
    EXPECT_TRUE(map0->IsHidden());
    EXPECT_TRUE(shape->IsHidden());
    EXPECT_TRUE(deep->IsHidden());
    EXPECT_TRUE(glow0->IsHidden());
    EXPECT_FALSE(map1->IsHidden());
    // The scene is a local and is destroyed at the end of the test, so the board must let go of it
    // first.
    gmoStartScenarioScreenModule::SetBoardScene(nullptr);
}

// Every visible button of the campaign board, the region screen and the five map choice screens takes a click at
// its centre; the board, which may be made visible over any screen, takes it over the region screen. A locked map's
// button lies under its medal, which answers the click by design.
TEST_F(gmoCampaignUiTest, EveryVisibleButtonOfTheBoardAndTheMapScreensTakesAClickAtItsCentre)
{
    // Collects each button that is covered, with the widget found over it, so the whole set can be
    // compared at the end and not just its size.
    std::vector<std::string> covered;
    // Walks the tree below the named root with a stack. An ASSERT inside returns from this lambda
    // only, so the test goes on with the next screen.
    auto check = [&](const char* rootName) {
        qoWidget* root = m_Ui.Find(rootName);
        ASSERT_NE(root, nullptr) << rootName;
        ASSERT_TRUE(root->IsVisibleInTree()) << rootName;
        std::vector<qoWidget*> stack{root};
        uint32_t buttons = 0;
        while (!stack.empty())
        {
            qoWidget* widget = stack.back();
            stack.pop_back();
            // The children are pushed before the widget itself is judged, because buttons also lie
            // below widgets that are no buttons.
            for (qoWidget* child : widget->GetChildren())
                stack.push_back(child);
            // Parts of a list's scroll bar with no width take no click.
            if (dynamic_cast<qoWidgetButton*>(widget) == nullptr || !widget->IsVisibleInTree() ||
                widget->GetWidth() < 1.0f || widget->GetHeight() < 1.0f)
                continue;
            ++buttons;
            const std::string name = widget->GetName().c_str();
            ASSERT_TRUE(m_Ui.Hover(name.c_str()));
            const qoWidget* target = m_Ui.ClickTarget();
            const std::string reached = target != nullptr ? target->GetName().c_str() : "";
            if (reached == name)
                continue;
            // The one accepted cover is a medal, recognised by "_UNLOCK" in its name. It is still
            // recorded, so the final comparison fails if another map is locked.
            EXPECT_NE(reached.find("_UNLOCK"), std::string::npos)
                << rootName << ": " << name << " lies under " << reached;
            covered.push_back(name + " under " + reached);
        }
        // Without a button on the screen the loop would check nothing and still pass.
        EXPECT_GT(buttons, 0u) << rootName;
    };
    qoWidget* board = m_Ui.Find("PANEL_SELECTION_MISSION");
    ASSERT_NE(board, nullptr);
    CreateProfile("Anna");
    ASSERT_TRUE(m_Ui.Click("BUT_MAINSCREEN_LAUNCH_CURRENT_PROFIL"));
    ASSERT_EQ(g_GameState, 16);
    check("REGIONSCREEN");
    // The board is checked while it lies over the region screen and then hidden again, as it would
    // otherwise cover the region buttons clicked below.
    board->SetVisibleAndEnable(true);
    check("PANEL_SELECTION_MISSION");
    board->SetVisibleAndEnable(false);
    m_Ui.Frames(1);
    const struct
    {
        const char* m_Region;
        const char* m_Screen;
    } regions[] = {{"MOUNTAIN", "REGIONSCREEN_MOUNTAIN"},
                   {"TEMPERATE", "REGIONSCREEN_TEMPERATE"},
                   {"CANYON", "REGIONSCREEN_CANYON"},
                   {"TROPICAL", "REGIONSCREEN_TROPICAL"},
                   {"MEDITERRANEAN", "REGIONSCREEN_MEDITERRANEAN"}};
    for (const auto& region : regions)
    {
        // The names follow from the table: CANYON gives the button BUT_REGIONSCREEN_CANYON, and
        // its screen REGIONSCREEN_CANYON gives BUT_REGIONSCREEN_CANYON_RETURN_REGIONSCREEN for the
        // way back. Each turn must end in state 16, where the next region's button is.
        ASSERT_TRUE(m_Ui.Click((std::string("BUT_REGIONSCREEN_") + region.m_Region).c_str()));
        check(region.m_Screen);
        ASSERT_TRUE(m_Ui.Click((std::string("BUT_") + region.m_Screen + "_RETURN_REGIONSCREEN").c_str()));
        ASSERT_EQ(g_GameState, 16) << region.m_Region;
    }
    // A new profile: the estuary asks for a bronze medal.
    EXPECT_EQ(covered,
              std::vector<std::string>{"BUT_REGIONSCREEN_TEM_ESTUARY under WID_REGIONSCREEN_TEM_ESTUARY_UNLOCK"});
}
