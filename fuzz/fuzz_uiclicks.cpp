// Fuzz target of the game-mode interface over the sample overlay: the bytes choose game states, clicks, hovers,
// typing and frames; nothing crashes and at most one screen is ever shown. A click or hover value of 200 or more
// takes a widget of the selection panels and the district overlay, which act on nothing selected.
#include "FuzzHarness.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char* const kWidgets[] = {"LOW_BUTTON_CITY",
                                "LOW_BUTTON_FOOD",
                                "LOW_BUTTON_TRANSPORT",
                                "LOW_BUTTON_POPULATION",
                                "LOW_BUTTON_REGION",
                                "BUT_NAVIGATION_AUBE",
                                "BUT_NAVIGATION_JOUR",
                                "BUT_NAVIGATION_CYCLE",
                                "BUT_NAVIGATION_NUIT",
                                "LOW_INFO_TREASURE_TEXT",
                                "LOW_INFO_STANDING_TEXT_SUITS",
                                "LOW_INFO_STANDING_TEXT_BOBOS",
                                "WID_LOW_INFO_FRINGE_FOND",
                                "LOW_INFO_NOMBRE_CITOYENS_DANS_LA_VILLE",
                                "LOW_SHOW_POP_INFO",
                                "BUT_CACHE_MEDIA",
                                "BUT_NAVIGATION_AFFICHER_CACHER_CONSTR",
                                "TEXTURE_SET1",
                                "SPEED_PAUSE",
                                "SPEED_FAST",
                                "INGAMESCREEN",
                                "MAINSCREEN",
                                "VIEWPORT",
                                "IGS_BACK_MS",
                                "MENUINGAME_CONTINUER",
                                "MENUINGAME_ABANDONNER",
                                "MENUINGAME_RECOMMENCER_MISSION",
                                "MENUINGAME_OBJECTIVES",
                                "MS_BOXYESNO_BUTTON_YES",
                                "MS_BOXYESNO_BUTTON_NO",
                                "BOX_START_GAME_START_BUTTON",
                                "BOX_START_GAME_MAP_WATER",
                                "BOX_START_GAME_MAP_TERRITORY",
                                "BUT_TIME_PAUSE",
                                "BUT_TIME_PLAY_3",
                                "BUT_NP_CAMERALEFT",
                                "BUT_NP_ZOOMIN",
                                "BUT_NP_ALARM_TOGGLE",
                                "BUT_NP_TOGGLEMAININTERFACE",
                                "BOXTUTORIAL_CHOICE1",
                                "BOX_OBJECTIVES_CLOSE_BUTTON",
                                "MENUINGAME_CHARGER_JEU",
                                "SAUVEGARDE_EXIT",
                                "SAUVEGARDE_DELETE",
                                "LIST_SAUVEGARDE",
                                "DELETE_BOX_SCREEN_PAUSE_NO_BUTTON",
                                "BUT_MAINSCREEN_CREATE_PROFIL",
                                "EDIT_SET_PROFIL",
                                "SAUVEGARDE_PROFIL_VALID",
                                "SAUVEGARDE_PROFIL_EXIT",
                                "BUT_MAINSCREEN_LOAD_PROFILE",
                                "LISTBOX_LOAD_PROFIL_LIST",
                                "BUT_LOAD_PROFIL_VALID",
                                "BUT_LOAD_PROFIL_EXIT",
                                "BUT_ATTENTION_QUIT_GAME_EXIT",
                                "BUT_MAINSCREEN_OPTIONS",
                                "BUT_MAINSCREEN_LAUNCH_SANDBOX",
                                "SCORING_INGAME",
                                "SCORING_INGAME_MEDAL_BRONZE",
                                "BUT_SCORING_BRIEFING_MEDAL_SILVER",
                                "BUT_END_POPU_GRAPH",
                                "BUT_END_POGNON_GRAPH",
                                "BUT_END_BATIMENTS_GRAPH",
                                "BUT_END_QUIT",
                                "NO_SUCH_WIDGET"};
constexpr size_t kWidgetCount = sizeof(kWidgets) / sizeof(kWidgets[0]);

const char* const kPanelWidgets[] = {"BUT_INT_HABITATION_DESTRUCTION",
                                     "BUT_OPENCLOSE_WID_INTERF_FLOT_RES_HINTDETAIL",
                                     "BUT_INT_HOTEL_DESTRUCTION",
                                     "BUT_OPENCLOSE_WID_INTERF_FLOT_SER_HINTDETAIL",
                                     "BUT_INT_UTILITIES_DESTRUCTION",
                                     "BUT_INT_ROAD_UPGRADE",
                                     "BUT_INT_ROAD_DOWNGRADE",
                                     "BUT_INT_ROAD_WITH_TREES",
                                     "BUT_INT_ROAD_NO_TREES",
                                     "BUT_INT_ROAD_DESTRUCTION",
                                     "BUT_INT_CARPET_DESTRUCTION",
                                     "BOX_FRONTIER_0",
                                     "BUT_FRONTIER_BUY",
                                     "BUT_FRONTIER_RESELL",
                                     "LOW_BUY_NEIGHBOURHOOD",
                                     "LOW_SHOW_NEIGHBOURHOODTOSELL"};
constexpr size_t kPanelWidgetCount = sizeof(kPanelWidgets) / sizeof(kPanelWidgets[0]);

const char* WidgetOf(uint8_t value)
{
    return value >= 200 ? kPanelWidgets[(value - 200) % kPanelWidgetCount] : kWidgets[value % kWidgetCount];
}

vhUiDriver& Driver()
{
    static vhUiDriver* s_Driver = [] {
        auto* driver = new vhUiDriver();
        if (!driver->Start(std::string(VH_DATA_DIR) + "/overlay"))
            std::abort();
        return driver;
    }();
    return *s_Driver;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{0x10000004u, "Warning", FuzzSilentHandler}});
    vhUiDriver& ui = Driver();
    ui.SetGameState(4);
    for (size_t i = 0; i + 1 < size && i < 2048; i += 2)
    {
        const uint8_t value = data[i + 1];
        switch (data[i] % 6)
        {
        case 0:
            ui.SetGameState(int32_t(value % 26));
            break;
        case 1:
            ui.Click(WidgetOf(value));
            break;
        case 2:
            ui.Hover(WidgetOf(value));
            break;
        case 3:
            ui.Type(value);
            break;
        case 4:
            ui.Key(value);
            break;
        default:
            ui.Frames(value % 8, int64_t(value) * 20);
            break;
        }
        if (ui.ShownScreens() > 1)
            std::abort();
    }
    return 0;
}
