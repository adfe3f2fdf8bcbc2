// gmoChoiceMapModule: a map choice screen of the campaign, one per region, each made from its row.
#pragma once

#include "gmoIntroBriefScreen.h"
#include "gmoMapPicture.h"
#include "gmoScreenModule.h"

#include <cstdint>

// A region's map choice screen (game states 17 to 21): per map its button and play widget (a click opens the
// map when the profile unlocked it), its reset button (shown exactly while the profile has a usable save of it),
// its lock and unlock widgets (the medal that opens a locked map, with its hint) and the picture of its save;
// the profile's name and the return and exit buttons. The five screens differ only by their row.
class gmoChoiceMapModule : public gmoScreenModule
{
public:
    static constexpr uint32_t MAX_MAPS = 5;
    // A region's row: its root widget, the abbreviation of its widget names, its maps and their name parts.
    struct Row
    {
        gmoIntroBriefScreen::Region m_Region;
        const char* m_Root;
        const char* m_Abbreviation;
        uint32_t m_MapCount;
        uint32_t m_Maps[MAX_MAPS];
        const char* m_MapNames[MAX_MAPS];
    };

    gmoChoiceMapModule(wdControllerBase* controller, const Row& row);
    ~gmoChoiceMapModule() override;

    // The screen of a region, or null.
    static gmoChoiceMapModule* GetScreen(gmoIntroBriefScreen::Region region);

    bool InitScreen() override;
    // The root shown, the pictures loaded again, the profile's name, and each locked map's medal and hint.
    void Show() override;
    void Hide() override;
    // Every picture released, then each map's save picture loaded; its reset button shown exactly while the map has a
    // usable save.
    void RefreshSavedMaps();
    // Map m of the row (0 to the row's count): opened when unlocked, else nothing.
    void OnMapClick(uint32_t slot);
    // The map's reset marker stamped, then the pictures again.
    void OnResetClick(uint32_t slot);
    // Each map's picture over its map button.
    void DrawSavedMaps();

    const Row& GetRow() const { return m_Row; }
    const gmoMapPicture& GetPicture(uint32_t slot) const { return m_Pictures[slot < MAX_MAPS ? slot : 0]; }
    // The widget names of a map of the row: kind "" (the map button), "_PLAY", "_RESET", "_LOCK", "_UNLOCK".
    qkString GetMapWidgetName(uint32_t slot, const char* kind) const;
    // The screen's widgets named after its root: "_PROFIL_EN_COURS", "_RETURN_REGIONSCREEN", ...
    qkString GetScreenWidgetName(const char* kind) const;

private:
    Row m_Row;
    gmoMapPicture m_Pictures[MAX_MAPS];
    static inline gmoChoiceMapModule* s_Screens[gmoIntroBriefScreen::REGION_COUNT] = {};
};
