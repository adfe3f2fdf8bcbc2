// gmoIntroBriefScreen: the map briefing screen and the campaign's map table with its difficulties.
#pragma once

#include "gmoScreenModule.h"
#include "qkString.h"
#include "qkUniString.h"

#include <cstdint>

// The values of a campaign map in "LvlDifficult.ini": four ratings shown on the briefing (0 to 4) and the
// difficulty that unlocks the map (0 to 3). 0 when absent.
struct gmoMapRating
{
    int32_t m_Life = 0;
    int32_t m_Tourism = 0;
    int32_t m_Road = 0;
    int32_t m_Zoning = 0;
    int32_t m_Difficulty = 0;
};

// The map briefing screen (game state 15): a campaign map's screenshot, title, briefing and four ratings; OK
// starts the map, RETURN goes back to its region's map choice screen. Opened from the game it is the objectives
// view: OK goes back to the in-game menu, RETURN to the game. The class also keeps the campaign's map table
// (22 maps, their level files and the values of "LvlDifficult.ini"), which the main screen, the map choice
// screens, the sandbox and the title-brief module read; index 22 means no map.
class gmoIntroBriefScreen : public gmoScreenModule
{
public:
    static constexpr uint32_t MAP_COUNT = 22;
    static constexpr uint32_t NO_MAP = 22;
    static constexpr int32_t STATE_BRIEFING = 15;
    // The regions, in the order of the region sections of "LvlDifficult.ini".
    enum Region : uint32_t
    {
        REGION_MOUNTAIN,
        REGION_CANYON,
        REGION_TEMPERATE,
        REGION_MEDITERRANEAN,
        REGION_TROPICAL,
        REGION_COUNT
    };

    explicit gmoIntroBriefScreen(wdControllerBase* controller);
    ~gmoIntroBriefScreen() override;

    // The one screen, or null.
    static gmoIntroBriefScreen* Get() { return s_Instance; }

    const char* GetName() override { return "gmoIntroBriefScreen"; }
    // Loads the map table, binds OK and RETURN, finds the rating widgets.
    bool InitScreen() override;
    // The root shown, every screenshot hidden, then the selected map's title, briefing, screenshot and ratings.
    void Show() override;
    // The scoring panel hidden with the screen.
    void Hide() override;
    // While shown: the scoring panel's update.
    void Process() override;

    // The map table: the identifiers, the level file names and every value set to 0, then "LvlDifficult.ini"
    // read through the virtual file table. False when the file is missing or unreadable (every value 0).
    static bool LoadMapTable();
    // The same from a given file (the tests' own).
    static bool LoadMapTableFrom(const qkString& path);
    // The upper-cased identifier ("TEM_ROCK_LAKE"), empty for 22 or more.
    static const char* GetIdentifier(uint32_t index);
    // "_", the identifier as written, "_", the map's name as four upper-case hex digits a character, ".vhs".
    static bool GetLevelFileName(uint32_t index, qkString& out);
    // "..//DATA//LEVELS//" and the level file name.
    static bool GetLevelPath(uint32_t index, qkString& out);
    // "WID_%s_TITLE" and "WID_BRIEF_%s_TEXT" with the upper-cased identifier.
    static bool GetTitleKey(uint32_t index, qkString& out);
    static bool GetBriefKey(uint32_t index, qkString& out);
    // The level's scoring file "../Data/Levels/<identifier>.xml".
    static bool GetScoringPath(uint32_t index, qkString& out);
    // The map's values (all 0 for 22 or more).
    static gmoMapRating GetRating(uint32_t index);
    // The unlock difficulties, clamped to 0 to 3.
    static int32_t GetMapDifficulty(uint32_t index);
    static int32_t GetRegionDifficulty(Region region);
    static Region GetMapRegion(uint32_t index);
    // The map whose level file name equals the path's file name (after the last slash or backslash); 22 when
    // none does.
    static uint32_t FindMapByFileName(const qkString& path);
    static uint32_t FindMapByPath(const qkUniString& path);
    // The game state RETURN leads to outside the game for a selected map: its region's map choice screen; -1
    // for 22 or more.
    static int32_t GetReturnState(uint32_t index);

    // Stores the map and the opened-from-game flag and sets the hints of OK and RETURN.
    void SetMap(uint32_t index, bool fromGame);
    // From a map choice screen: a map without a usable save (or 22 or more) shows the briefing (state 15); a map
    // with one continues its save at once.
    void OpenMap(uint32_t index);
    // OK: from the game, the game and its menu; otherwise the selected map started, its scoring file read.
    void OnOk();
    // RETURN: from the game, the game; otherwise the selected map's region screen.
    void OnReturn();
    uint32_t GetSelectedMap() const { return m_Map; }
    bool IsFromGame() const { return m_FromGame; }

private:
    void ShowRatingRow(const char* prefix, int32_t value);

    uint32_t m_Map = NO_MAP;
    bool m_FromGame = false;
    static inline gmoIntroBriefScreen* s_Instance = nullptr;
};

// Starts a campaign map's level and reads its scoring file into the scoring module: the main screen's start of
// the map's start file, then "../Data/Levels/<identifier>.xml". False when the map did not start.
bool gmoStartLevel(uint32_t index);
