// Fuzz target of the game-mode interface over the sample overlay: the bytes choose game states, clicks, hovers,
// typing and frames; nothing crashes and at most one screen is ever shown. A click or hover value of 200 or more
// takes a widget of the selection panels and the district overlay, which act on nothing selected. Two more
// choices hover and right-press the construction buttons, and show the construction hint, at once or level by
// level, for a prototype made of the following bytes.
#include "FuzzHarness.h"
#include "gmoConstructionPanel.h"
#include "gmoHintConstructionPanel.h"
#include "gmoLeaf.h"
#include "proPrototype.h"
#include "simTransmitter.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A byte below 200 picks an entry here by remainder, so only the first 200 entries can ever be
// reached. The order matters: adding or moving a name changes which widget an existing input
// takes.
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

// Bytes 200 to 255 pick from this table, which leaves 56 values, so an entry past the 56th would
// never be chosen.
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
                                     "LOW_SHOW_NEIGHBOURHOODTOSELL",
                                     "BUT_INT_HABITAT_ATTRAC_CULT_SUIT_ICO",
                                     "BUT_INT_HABITAT_ATTRAC_CULT_BOBO_ICO",
                                     "BOX_INT_HABITAT_CASE_HABITANT01",
                                     "BOX_INT_HABITAT_CASE_HABITANT015",
                                     "BUT_OPENCLOSE_WID_INTERF_FLOT_RES_SATIS_HINTDETAIL",
                                     "BUT_INT_HOTEL_ATTRAC_CULT_PREPPY_ICO",
                                     "BOX_INT_HOTEL_CASE_HABITANT01",
                                     "BOX_INT_INDUSTRIE_CASE_TRAVAILLEUR_1_SUIT",
                                     "BOX_INT_UTILITIES_CASE_TRAVAILLEUR_1_FRINGE7",
                                     "BOX_INT_BAND_SERVICES_CASE_TRAVAILLEUR_SUIT00"};
constexpr size_t kPanelWidgetCount = sizeof(kPanelWidgets) / sizeof(kPanelWidgets[0]);

// Both tables wrap around, so every byte gives a valid name. With 63 general names, 130 gives
// index 4, LOW_BUTTON_REGION; with 26 panel names, 211 gives index 11, BOX_FRONTIER_0, and 226 is
// back at index 0.
const char* WidgetOf(uint8_t value)
{
    return value >= 200 ? kPanelWidgets[(value - 200) % kPanelWidgetCount] : kWidgets[value % kWidgetCount];
}

// Declared ahead of its definition because FuzzHint looks up a widget through it.
vhUiDriver& Driver();

const char* const kTreeButtons[] = {"CONSTRUCTION_BUTTON_ROADS2_TYPE1",   "CONSTRUCTION_BUTTON_ROADS2_TYPE1_2",
                                    "CONSTRUCTION_BUTTON_ROADS2_TYPE3",   "CONSTRUCTION_BUTTON_HOUSES",
                                    "CONSTRUCTION_BUTTON_CONSTR_HOUSING", "CONSTRUCTION_BUTTON_CONSTR_SERVICES",
                                    "CONSTRUCTION_PANEL_HOUSES"};
constexpr size_t kTreeButtonCount = sizeof(kTreeButtons) / sizeof(kTreeButtons[0]);
// Indexed by the flag byte shifted right by two, modulo the six entries. The empty name and the
// lower-case one are deliberate inputs for the hint, not placeholders to tidy away.
const char* const kNodeNames[] = {"", "ROADS2_TYPE1", "roads2_type1_2", "ROADS2_TYPE2", "ROADS2_TYPE3", "HOUSES"};

// A prototype made of fuzz bytes, with an emitter, a job and a hotel component each there or not; the components
// are never freed, so that the prototype's destructor never meets them.
struct FuzzHintPrototype
{
    proPrototype m_Prototype;
    simTransmitter m_Emitter;
    simTransmitterJob m_Jobs;
    simTransmitterHotel m_Hotel;
    gmoLeaf m_Leaf;
};

// Takes one byte and moves the caller's pointer on; past the end it reads as 0 and gives -16. Even
// bytes give -16 to 47.5 in quarter steps, odd bytes -94.5 to 286.5, so one byte covers small,
// large and negative figures.
float FuzzFigure(const uint8_t*& at, const uint8_t* end)
{
    const uint8_t byte = at < end ? *at++ : 0;
    return float(int32_t(byte) - 64) * (byte & 1 ? 1.5f : 0.25f);
}

// Shows the hint of a prototype drawn from the bytes; the bytes used are skipped.
size_t FuzzHint(const uint8_t* data, size_t size, bool detailed)
{
    // Without a panel the hint stays null, yet the prototype is still filled, so the number of
    // bytes used does not depend on whether a hint can be shown.
    gmoConstructionPanel* panel = gmoConstructionPanel::Get();
    gmoHintConstructionPanel* hint = panel != nullptr ? panel->GetHintPanel() : nullptr;
    // One object serves the whole process, so the leaf's address stays valid after this function
    // returns. Fields a call does not write keep the values of an earlier call.
    static FuzzHintPrototype* s_Made = new FuzzHintPrototype();
    FuzzHintPrototype& made = *s_Made;
    const uint8_t* at = data;
    const uint8_t* end = data + size;
    // One byte steers several choices at once, and its bits overlap. For example 0x2C gives class
    // 11, the emitter but no job or hotel, an attached prototype, an available price, the name at
    // index 11 % 6 = 5 (HOUSES) and mode 44 % 3 - 1 = 1.
    const uint8_t flags = at < end ? *at++ : 0;
    proPrototype& prototype = made.m_Prototype;
    // Low bits 00 and 01 force the classes 11 and 28; otherwise the whole flag byte is the class,
    // so 6 gives class 6.
    prototype.m_EntityClassID = (flags & 3) == 0 ? 11 : ((flags & 3) == 1 ? 28 : uint32_t(flags));
    prototype.m_MaxCitoyen = uint32_t(FuzzFigure(at, end) > 0 ? FuzzFigure(at, end) : 0);
    prototype.m_ConstructionCost = FuzzFigure(at, end) * 1000.0f;
    prototype.m_IncomeMaxByDemography = FuzzFigure(at, end);
    prototype.m_IncomeByCitoyen = int32_t(FuzzFigure(at, end));
    for (float& figure : prototype.m_MonthFigures)
        figure = FuzzFigure(at, end);
    prototype.m_IsHelicoPoliceBuilding = (flags & 0x10) != 0;
    // Each pointer is set or cleared on every call, so a component attached by an earlier call
    // never lingers.
    prototype.m_Transmitter = (flags & 0x20) != 0 ? &made.m_Emitter : nullptr;
    prototype.m_TransmitterJob = (flags & 0x40) != 0 ? &made.m_Jobs : nullptr;
    prototype.m_TransmitterHotel = (flags & 0x80) != 0 ? &made.m_Hotel : nullptr;
    // The step of 1 to 3 only peeks at the next byte, which the following round then reads as its
    // m_Impact. Once the bytes run out the step is 2. Kinds stepped over keep their earlier
    // figures.
    for (uint32_t k = 0; k < simTransmitter::KindCount; k += 1 + (at < end ? *at % 3 : 1))
    {
        made.m_Emitter.m_Impact[k] = FuzzFigure(at, end);
        made.m_Emitter.m_ImpactByWorker[k] = FuzzFigure(at, end);
        // The figure's range keeps this factor between 0.055 and 3.865, so it is never zero or
        // negative.
        made.m_Emitter.m_AllTownFactor[k] = 1.0f + FuzzFigure(at, end) * 0.01f;
        // On for odd bytes from 85 and even bytes from 186, since only those give a figure above
        // 30.
        made.m_Emitter.m_AllTownAdd[k] = FuzzFigure(at, end) > 30.0f ? 1.0f : 0.0f;
        made.m_Emitter.m_ImpactRangeMin[k] = FuzzFigure(at, end) * 100.0f;
    }
    for (int32_t c = 0; c < 6; ++c)
    {
        made.m_Jobs.m_JobCulture[c] = int32_t(FuzzFigure(at, end));
        // Clamped at zero before the conversion, because turning a negative float below -1 into an
        // unsigned integer is undefined.
        made.m_Hotel.m_CultureRooms[c] = uint32_t(std::max(FuzzFigure(at, end), 0.0f));
    }
    // Taken after the loop, once all six job figures are in place.
    made.m_Jobs.m_TotalJob = made.m_Jobs.SumJobs();
    // The remainder keeps its sign, so this runs from -7 to 7 and also covers values outside the
    // six cultures filled above.
    made.m_Jobs.m_DominantCulture = int32_t(FuzzFigure(at, end)) % 8;
    made.m_Jobs.m_IncomeByCitoyen = int32_t(FuzzFigure(at, end));
    gmoLeaf& leaf = made.m_Leaf;
    // With bit 0x08 clear the leaf has no prototype, and the figures filled above are not
    // reachable through it.
    leaf.m_Prototype = (flags & 0x08) != 0 ? &prototype : nullptr;
    leaf.m_Name = kNodeNames[(flags >> 2) % (sizeof(kNodeNames) / sizeof(kNodeNames[0]))];
    leaf.m_PriceAvailable = (flags & 0x04) != 0;
    leaf.m_Button = Driver().Find("LOW_BUTTON_CITY");
    if (hint != nullptr)
    {
        const int32_t mode = int32_t(flags % 3) - 1;
        if (detailed)
            hint->ShowDetailedHint(&leaf, 100.0f, 300.0f, mode, (flags & 0x02) != 0);
        else
            hint->ShowHint(&leaf, 100.0f, 300.0f, mode, (flags & 0x02) != 0);
        // The hint is updated and laid out while the leaf still holds this call's data, then
        // hidden before the next step can refill it.
        hint->Update();
        hint->Layout();
        hint->HideHint();
    }
    // At least 1 whenever size is not zero, because the flag byte is always taken.
    return size_t(at - data);
}

// Started on first use and kept for the whole process, so interface state carries over between
// inputs. A failed start aborts, since no step could run without the driver.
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
    // The driver outlives each input, so the game state is put back to 4 before the first step.
    ui.SetGameState(4);
    // Steps are pairs of a choice and a value; a last byte without a partner is ignored. The limit
    // of 2048 is on the position, hint bytes included, so at most 1024 steps run.
    for (size_t i = 0; i + 1 < size && i < 2048; i += 2)
    {
        const uint8_t value = data[i + 1];
        switch (data[i] % 8)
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
        case 6:
            // Bit 0 picks the action and the other bits the button: 9 right-clicks index 4,
            // CONSTRUCTION_BUTTON_CONSTR_HOUSING.
            if (value & 1)
                ui.RightClick(kTreeButtons[(value >> 1) % kTreeButtonCount]);
            else
                ui.Hover(kTreeButtons[(value >> 1) % kTreeButtonCount]);
            break;
        case 7:
            // The hint starts reading at the value byte itself, so value is also its flag byte.
            // Rounding down to even keeps the pairs aligned once the loop adds 2: 21 bytes used
            // moves i by 22, exactly to the next unread byte, while 20 also moves it by 22 and
            // drops one byte.
            i += FuzzHint(data + i + 1, size - i - 1, (value & 1) != 0) & ~size_t(1);
            break;
        // Only choice 5 lands here; it runs 0 to 7 frames, with a second argument of up to 5100.
        default:
            ui.Frames(value % 8, int64_t(value) * 20);
            break;
        }
        // Checked after every step rather than at the end, so the abort comes at the step that
        // showed a second screen.
        if (ui.ShownScreens() > 1)
            std::abort();
    }
    return 0;
}
