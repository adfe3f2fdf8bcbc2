// gmoStartGameBox: the box that keeps a new map paused until the player starts the game.
#include "gmoStartGameBox.h"

#include "HideMap4IfShown.h"
#include "genModuleChrono.h"
#include "gmoFindWidget.h"
#include "gmoGameSpeed.h"
#include "gmoInGameScreenModule.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "simCity.h"
#include "simCityVar.h"
#include "simMapManagerModule.h"
#include "simScriptCall.h"

namespace {

// Index i stands for the same button here, in s_Maps and in m_Maps, so the three must keep one
// order. A press travels from widget to index in BoxOnMap and from index to map name in PressMap.
const char* const s_MapNames[gmoStartGameBox::MAP_COUNT] = {
    "BOX_START_GAME_MAP_TERRITORY", "BOX_START_GAME_MAP_WATER",   "BOX_START_GAME_MAP_FOOD",
    "BOX_START_GAME_MAP_FAITH",     "BOX_START_GAME_MAP_LEISURE", "BOX_START_GAME_MAP_DISEACE_RISKS",
    "BOX_START_GAME_MAP_WALLS",
};
// The simulation map each button shows; the territory and the food show none of their own.
const char* const s_Maps[gmoStartGameBox::MAP_COUNT] = {
    nullptr, "MAP_WATER", nullptr, "MAP_FAITH", "MAP_LEISURE", "MAP_HEALTH", "MAP_DEFENSIVE_FEELING",
};
// Positions in the two tables above. PressMap treats these two buttons apart, so reordering the
// tables means changing these numbers too.
constexpr int32_t s_Territory = 0;
constexpr int32_t s_Food = 2;

// Open and Close walk this whole table. Raising HIDDEN_COUNT without adding a name would leave a
// null pointer at the end, which would be passed on to the widget lookup.
const char* const s_Hidden[gmoStartGameBox::HIDDEN_COUNT] = {
    "LOW_INFORMATIONS",   "IGS_BACK_MS",     "BUT_NP_TOGGLEMAININTERFACE",
    "GRO_TIME_FREQUENCE", "BUT_TIME_PAUSE",  "BUT_TIME_PLAY",
    "BUT_TIME_PLAY_2",    "BUT_TIME_PLAY_3", "LOW_LIST_ADVISERS",
};

qoWidget* BoxFind(const char* name)
{
    return gmoFindWidget(name, "gmoStartGameBox");
}

// A widget that is not found is skipped, so an overlay lacking one of the controls still opens and
// closes the box.
void BoxSetShown(const char* name, bool on)
{
    if (qoWidget* widget = BoxFind(name))
        widget->SetVisibleAndEnable(on);
}

void BoxHideShownMap()
{
    if (simMapManagerModule* maps = simMapManagerModule::Get(); maps != nullptr && maps->IsDisplayOn())
        maps->HideMap();
}

bool BoxOnStart(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoStartGameBox* box = gmoStartGameBox::Get())
        box->Start();
    return true;
}

// The handler is a plain function without an object, so it gets the box from Get() and turns the
// widget back into its index by comparing pointers.
bool BoxOnMap(qoWidget* widget, int32_t, const qoMouseState*)
{
    gmoStartGameBox* box = gmoStartGameBox::Get();
    for (int32_t i = 0; box != nullptr && i < gmoStartGameBox::MAP_COUNT; ++i)
        if (box->GetMapButton(i) == widget)
            box->PressMap(i);
    return true;
}

void BoxBindPress(qoWidget* widget, bool (*handler)(qoWidget*, int32_t, const qoMouseState*))
{
    if (widget != nullptr)
        widget->CreateCallbackTable()->m_OnButtonDown = handler;
}

} // namespace

void gmoStartGameBox::SetHighlightedWidget(HighlightedWidget highlighted)
{
    s_Highlighted = highlighted;
}

gmoStartGameBox::gmoStartGameBox()
{
    s_Instance = this;
}

// The pointer is cleared only by the box that holds it: if a second box was built since,
// destroying the first leaves the second registered.
gmoStartGameBox::~gmoStartGameBox()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoStartGameBox::Init()
{
    InitWidgets();
    return gmoInterfacePanel::Init();
}

// The pointers are plain and refer to the loaded overlay's widgets, so this must run again after
// the overlay is reloaded. The press handlers are bound anew at the same time.
void gmoStartGameBox::InitWidgets()
{
    m_Box = BoxFind("BOX_START_GAME");
    m_StartButton = BoxFind("BOX_START_GAME_START_BUTTON");
    BoxBindPress(m_StartButton, BoxOnStart);
    for (int32_t i = 0; i < MAP_COUNT; ++i)
    {
        m_Maps[i] = BoxFind(s_MapNames[i]);
        BoxBindPress(m_Maps[i], BoxOnMap);
    }
}

// The widget's visibility is the open state; no separate flag has to be kept in step with it.
bool gmoStartGameBox::IsOpen() const
{
    return m_Box != nullptr && m_Box->IsVisible();
}

void gmoStartGameBox::Open()
{
    if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
        inGame->SetSaveLocked(true);
    gmoSetSpeed(0, false);
    BoxHideShownMap();
    if (m_Box != nullptr)
        m_Box->SetVisibleAndEnable(true);
    for (const char* name : s_Hidden)
        BoxSetShown(name, false);
    if (m_TerritoryFirst && m_Maps[s_Territory] != nullptr)
    {
        // PressMap reads the button's state to choose between showing and hiding, so the button is
        // pushed by hand first, as a real press would have left it.
        SetButtonState(m_Maps[s_Territory], 2);
        PressMap(s_Territory);
    }
}

// The save lock and the speed that Open set are left as they are here; Start is what releases
// them.
void gmoStartGameBox::Close()
{
    if (m_Box != nullptr)
        m_Box->SetVisibleAndEnable(false);
    for (const char* name : s_Hidden)
        BoxSetShown(name, true);
}

void gmoStartGameBox::Start()
{
    if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
        inGame->SetSaveLocked(false);
    gmoSetSpeed(1, false);
    Close();
    simRunScriptFunction("StartGame");
    BoxHideShownMap();
    genModuleChrono* clock = genModuleChrono::Get();
    // Read after the script has run, and shared by the clock and the city's watch so that both
    // start from the same time; 0 without a clock.
    const int64_t now = clock != nullptr ? clock->GetGameTime() : 0;
    if (clock != nullptr)
        clock->SetStartTime(now);
    if (simCity* city = simCity::Get())
        if (simCityVar* variation = city->GetCityVar())
            variation->StartWatch(now);
}

void gmoStartGameBox::PressMap(int32_t index)
{
    if (index < 0 || index >= MAP_COUNT)
        return;
    qoWidget* pressed = m_Maps[index];
    // The state the press left the button in (a toggle button flips before its handler runs): pushed shows its
    // map, released hides it; the buttons are exclusive.
    const bool pushed = GetButtonState(pressed) == 2;
    // The state was read above because this loop releases the pressed button as well. With water
    // shown, pressing faith finds it pushed, releases all seven, then pushes faith again and shows
    // MAP_FAITH. A second press on faith finds it released and hides the map.
    for (qoWidget* button : m_Maps)
        SetButtonState(button, 1);
    // The function is asked at the moment of the press, so the answer follows the tutorial's
    // current step. A highlighted button takes the showing path even when the press released it.
    const bool highlighted = pressed != nullptr && s_Highlighted != nullptr && s_Highlighted() == pressed;
    simMapManagerModule* maps = simMapManagerModule::Get();
    if (!pushed && !highlighted)
    {
        if (maps == nullptr)
            return;
        // The territory's and the food's buttons hide only their own map; the others any map shown.
        if (index == s_Territory)
            maps->HideMapOne();
        else if (index == s_Food)
            HideMap4IfShown();
        else if (maps->IsDisplayOn())
            maps->HideMap();
        return;
    }
    SetButtonState(pressed, 2);
    // Without a map manager the buttons still change state; just the map display is left alone.
    if (maps == nullptr)
        return;
    if (index == s_Territory)
        BoxHideShownMap();
    else if (s_Maps[index] != nullptr)
        maps->ShowMap(qkString(s_Maps[index]));
}
