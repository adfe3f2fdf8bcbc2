// gmoIntroBriefScreen: the map briefing screen and the campaign's map table with its difficulties.
#include "gmoIntroBriefScreen.h"

#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "gmoInGameScreenModule.h"
#include "gmoMainScreenModule.h"
#include "gmoScoringPanel.h"
#include "lcDataHandlerL.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "simRuleHooks.h"
#include "simScoringModule.h"

#include <cstdio>

namespace {

// Shows one campaign map before play, or as the objectives during play, and starts or leaves it.
// SetMap stores the map and whether the game opened the screen; Show draws from these two values,
// and OnOk and OnReturn branch on them, so SetMap has to run before the screen is shown. The
// widget callbacks are plain functions that reach the screen through its single instance. While
// that instance lives, it also answers two questions for the simulation through the rule hooks.
constexpr int32_t s_StateInGame = 13;

// The four rating rows: the widgets' prefix and the value they show.
const char* const s_RatingPrefixes[4] = {
    "MAPSCREEN_DETAIL_DIFFICULTY_QUALITE_VIE_", "MAPSCREEN_DETAIL_DIFFICULTY_ATTRAIT_TOURIST_",
    "MAPSCREEN_DETAIL_DIFFICULTY_RELIEF_ROUTES_", "MAPSCREEN_DETAIL_DIFFICULTY_RELIEF_ZONESRESID_"};

qoWidget* IbsFind(const char* name)
{
    return gmoFindWidget(name, "gmoIntroBriefScreen");
}

// A screenshot widget is looked up quietly each time: a map without one shows none.
qoWidget* IbsScreenshot(uint32_t index)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr)
        return nullptr;
    char name[96];
    std::snprintf(name, sizeof name, "MAPSCREEN_DETAIL_%s_SCREENSHOT", gmoIntroBriefScreen::GetIdentifier(index));
    return widgets->FindWidget(qkString(name));
}

// Without a widget manager there is no text table, and the result is an empty string.
qkUniString IbsText(const qkString& key)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key.c_str()) : qkUniString();
}

void IbsHint(const char* widget, const char* key)
{
    if (qoWidget* button = IbsFind(widget))
        button->SetInfoString(IbsText(qkString(key)));
}

// Acts only for mouse button 0 on an enabled widget, but returns true in every case.
bool IbsOnOk(qoWidget* widget, int32_t button, const qoMouseState*)
{
    if (gmoIntroBriefScreen* screen = gmoIntroBriefScreen::Get();
        screen != nullptr && button == 0 && widget != nullptr && widget->IsEnabled())
        screen->OnOk();
    return true;
}

bool IbsOnReturn(qoWidget* widget, int32_t button, const qoMouseState*)
{
    if (gmoIntroBriefScreen* screen = gmoIntroBriefScreen::Get();
        screen != nullptr && button == 0 && widget != nullptr && widget->IsEnabled())
        screen->OnReturn();
    return true;
}

// The title-brief module's questions: the situation being played, and the campaign map of that file.
bool IbsSituationName(qkString& out)
{
    // No world or an empty situation name gives false and leaves out untouched.
    const fvWorldInstance* world = fvEditorFrameWnd::GetWorld();
    if (world == nullptr || world->GetSituationName().GetLength() == 0)
        return false;
    out = qkToNarrow(world->GetSituationName());
    return true;
}

// The name handed back is the upper-cased identifier, not the level file name that was searched
// for.
bool IbsFindKnownMap(const qkString& situation, qkString& mapName)
{
    const uint32_t index = gmoIntroBriefScreen::FindMapByFileName(situation);
    if (index >= gmoIntroBriefScreen::MAP_COUNT)
        return false;
    mapName.Assign(gmoIntroBriefScreen::GetIdentifier(index));
    return true;
}

} // namespace

// The scoring file is read only after the map has started. A missing scoring module does not turn
// a started map into a failure.
bool gmoStartLevel(uint32_t index)
{
    gmoMainScreenModule* main = gmoMainScreenModule::Get();
    if (main == nullptr || index >= gmoIntroBriefScreen::MAP_COUNT || !main->StartMap(index))
        return false;
    qkString scoring;
    if (simScoringModule* module = simScoringModule::Get();
        module != nullptr && gmoIntroBriefScreen::GetScoringPath(index, scoring))
        module->LoadVictories(scoring.c_str());
    return true;
}

// The screen built last becomes the instance, and its hooks replace those set earlier.
gmoIntroBriefScreen::gmoIntroBriefScreen(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
    simRuleHooks& hooks = simGetRuleHooks();
    hooks.m_GetSituationName = IbsSituationName;
    hooks.m_FindKnownMap = IbsFindKnownMap;
}

gmoIntroBriefScreen::~gmoIntroBriefScreen()
{
    // Only the current instance clears the hooks, so destroying an older screen does not cut off a
    // newer one. Left set, they would go on answering after the screen is gone.
    if (s_Instance == this)
    {
        simRuleHooks& hooks = simGetRuleHooks();
        hooks.m_GetSituationName = nullptr;
        hooks.m_FindKnownMap = nullptr;
        s_Instance = nullptr;
    }
}

bool gmoIntroBriefScreen::InitScreen()
{
    // The result is not needed: without the ini file the names are still filled and the ratings
    // are 0.
    LoadMapTable();
    FindRoot("MAPSCREEN_DETAIL");
    if (qoWidget* ok = IbsFind("BUT_MAPSCREEN_DETAIL_OK"))
        ok->CreateCallbackTable()->m_OnButtonUp = IbsOnOk;
    if (qoWidget* back = IbsFind("BUT_MAPSCREEN_DETAIL_RETURN_REGIONSCREEN"))
        back->CreateCallbackTable()->m_OnButtonUp = IbsOnReturn;
    for (const char* prefix : s_RatingPrefixes)
        for (uint32_t n = 0; n < 5; ++n)
        {
            char name[96];
            std::snprintf(name, sizeof name, "%s%u", prefix, n);
            IbsFind(name);
        }
    return true;
}

// Of the five widgets of a row, only the one whose number equals the value is shown: 2 shows the
// third and hides the others. A value outside 0 to 4, such as -1, hides the whole row.
void gmoIntroBriefScreen::ShowRatingRow(const char* prefix, int32_t value)
{
    for (int32_t n = 0; n < 5; ++n)
    {
        char name[96];
        std::snprintf(name, sizeof name, "%s%d", prefix, n);
        if (qoWidget* widget = IbsFind(name))
            widget->SetVisibleAndEnable(n == value);
    }
}

void gmoIntroBriefScreen::Show()
{
    gmoScreenModule::Show();
    // The screen does not remember which map it drew last, so all screenshots are hidden before
    // one is shown.
    for (uint32_t i = 0; i < MAP_COUNT; ++i)
        if (qoWidget* shot = IbsScreenshot(i))
            shot->SetVisibleAndEnable(false);
    qoWidget* title = IbsFind("MAPSCREEN_DETAIL_TITLE");
    if (title != nullptr)
        title->SetText(qkUniString(u""));
    // The cast gives null when the widget is missing or is not a list box, and the briefing text
    // is then skipped.
    qoWidgetListBox* brief = dynamic_cast<qoWidgetListBox*>(IbsFind("LISTBOX_MAPSCREEN_DETAIL_BRIEFING_TEXT"));
    if (brief != nullptr)
        brief->Reset();
    // With no map, the title and text stay empty, the ratings are hidden and the scoring panel is
    // not opened.
    if (m_Map >= MAP_COUNT)
    {
        for (const char* prefix : s_RatingPrefixes)
            ShowRatingRow(prefix, -1);
        return;
    }
    // The map's medals on the scoring panel, read from its level file.
    if (gmoScoringPanel* scoring = gmoScoringPanel::Get())
        scoring->Show(true, m_FromGame);
    qkString key;
    GetTitleKey(m_Map, key);
    if (title != nullptr)
        title->SetText(IbsText(key));
    GetBriefKey(m_Map, key);
    if (brief != nullptr)
        brief->InsertText(IbsText(key));
    if (qoWidget* shot = IbsScreenshot(m_Map))
        shot->SetVisibleAndEnable(true);
    const gmoMapRating rating = GetRating(m_Map);
    // The order must match s_RatingPrefixes, since the loop pairs the two by row.
    const int32_t values[4] = {rating.m_Life, rating.m_Tourism, rating.m_Road, rating.m_Zoning};
    for (uint32_t row = 0; row < 4; ++row)
        ShowRatingRow(s_RatingPrefixes[row], values[row]);
}

// Visibility is tested before the base Hide runs. Hiding a screen that is not up leaves the
// scoring panel alone.
void gmoIntroBriefScreen::Hide()
{
    if (gmoScoringPanel* scoring = gmoScoringPanel::Get(); scoring != nullptr && m_Visible)
        scoring->Hide();
    gmoScreenModule::Hide();
}

void gmoIntroBriefScreen::Process()
{
    if (gmoScoringPanel* scoring = gmoScoringPanel::Get(); scoring != nullptr && m_Visible)
        scoring->Update();
}

// Changes no title, text or rating on screen; those wait for the next Show. The same two buttons
// serve both uses, so their hints are set on every call.
void gmoIntroBriefScreen::SetMap(uint32_t index, bool fromGame)
{
    m_Map = index;
    m_FromGame = fromGame;
    if (fromGame)
    {
        IbsHint("BUT_MAPSCREEN_DETAIL_OK", "BOX_MAPSCREEN_BUTTON_BACK_MENU_INGAME");
        IbsHint("BUT_MAPSCREEN_DETAIL_RETURN_REGIONSCREEN", "BOX_MAPSCREEN_BUTTON_RETURN_TO_GAME_DIRECTLY");
    }
    else
    {
        IbsHint("BUT_MAPSCREEN_DETAIL_OK", "BOX_MAIN_BUTTON_VALID_FILE");
        IbsHint("BUT_MAPSCREEN_DETAIL_RETURN_REGIONSCREEN", "BOX_MAIN_BUTTON_BACK_MENUBOX");
    }
}

void gmoIntroBriefScreen::OpenMap(uint32_t index)
{
    const gmoMainScreenModule* main = gmoMainScreenModule::Get();
    if (index >= MAP_COUNT || main == nullptr || main->IsFreshStart(index))
    {
        // The map is stored before the state changes, so the briefing does not draw the previous
        // one. An index of 22 or more is stored too and draws as no map.
        SetMap(index, false);
        SetGameState(STATE_BRIEFING);
        return;
    }
    // This path calls StartMap directly, so the scoring file is not read here as gmoStartLevel
    // would.
    gmoMainScreenModule::Get()->StartMap(index);
}

void gmoIntroBriefScreen::OnOk()
{
    if (m_FromGame)
    {
        // The state alone would lead back to the game, as RETURN does; toggling the menu
        // afterwards is what makes OK different.
        SetGameState(s_StateInGame);
        if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
            inGame->ToggleMenu();
        return;
    }
    if (m_Map >= MAP_COUNT)
        return;
    // Whether the map starts fresh is asked again at the click. A fresh start also reads the
    // scoring file; otherwise StartMap runs alone.
    const gmoMainScreenModule* main = gmoMainScreenModule::Get();
    if (main != nullptr && main->IsFreshStart(m_Map))
        gmoStartLevel(m_Map);
    else if (main != nullptr)
        gmoMainScreenModule::Get()->StartMap(m_Map);
}

void gmoIntroBriefScreen::OnReturn()
{
    if (m_FromGame)
    {
        SetGameState(s_StateInGame);
        return;
    }
    // Map 7 lies in the temperate region and leads to state 19. With no map the state is -1 and
    // the screen stays.
    const int32_t state = GetReturnState(m_Map);
    if (state >= 0)
        SetGameState(state);
}
