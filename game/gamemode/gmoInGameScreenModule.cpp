// gmoInGameScreenModule: the in-game screen, the owner of the city and the main panel, with its menu and boxes.
#include "gmoInGameScreenModule.h"

#include "entBase.h"
#include "entInterfaceHooks.h"
#include "fvEditorFrameWnd.h"
#include "fvSituationFile.h"
#include "fvWorldInstance.h"
#include "fwkGlobalSettings.h"
#include "genModuleChrono.h"
#include "genModuleEvent.h"
#include "gmoCameraScreen.h"
#include "gmoDistrictLabelSet.h"
#include "gmoFindWidget.h"
#include "gmoGameModeController.h"
#include "gmoGameSpeed.h"
#include "gmoGameState.h"
#include "gmoIntroBriefScreen.h"
#include "gmoLoadingPicture.h"
#include "gmoMainPanel.h"
#include "gmoPannelManager.h"
#include "gmoSaveScreen.h"
#include "gmoStartGameBox.h"
#include "gmoTutorial.h"
#include "lcDataHandlerL.h"
#include "ovw2ndViewportModule.h"
#include "ovwLightmessageModule.h"
#include "ovwOverlayWidgetController.h"
#include "ovwYesNoBoxModule.h"
#include "qgColor.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkStreamHelpers.h"
#include "qkStreamIO.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "qoWidgetProgressBar.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simMediaReportHooks.h"
#include "simPlayerManager.h"
#include "simScriptCall.h"
#include "simSimulationController.h"
#include "uniSelectionModule.h"
#include "uniShowInfo.h"
#include "wdSoundHooks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The state in which Escape reaches the menu and Process updates the city and the main panel; code
// that changes the interface on menu open and close tests for it too.
constexpr int32_t s_IgsStateInGame = 13;
// ToggleMenu neither opens nor closes the menu in this state.
constexpr int32_t s_IgsStateCutscene = 10;
// The design screen of the loading widgets.
constexpr float s_DesignWidth = 1024.0f;
constexpr float s_DesignHeight = 768.0f;
// A tip count or a picture count above this counts as this.
constexpr int32_t s_MostTips = 99;

// The order counts: entry 0 must be the progress bar, because the loading code casts m_Loading4[0]
// to one. The same index leads to the widget's design position.
const char* const s_LoadingNames[gmoInGameScreenModule::LOADING_WIDGETS] = {
    "LOAD_SAVE_PROGRESSBAR", "WID_LOADING_INPROGRESS_TITLE", "WID_LOADING_3POINTS_ANIM", "ANI_LOADING_3POINTS"};
// The screens whose black backdrop makes a box modal.
const char* const s_ModalScreens[] = {"OPTION_ECRAN_BLACK", "SAUVEGARDE_ECRAN_BLACK", "BOX_OBJECTIVES_BLACK",
                                      "MS_BOXYESNO_BACK", "MENUINGAME_BLACK"};
// The boxes under which Escape does nothing.
const char* const s_BlockingBoxes[] = {
    "OPTION_ECRAN_BLACK",         "SAUVEGARDE_ECRAN_BLACK",        "BOX_OBJECTIVES_BLACK",
    "MS_BOXYESNO_BACK",           "BOX_USERMESSAGE_VICTORY_BLACK", "BOX_USERMESSAGE_DEFEAT_BLACK",
    "BOX_USERMESSAGE_PAUSE_BLACK"};
// The boxes the menu puts aside while it is open.
const char* const s_MenuHidden[3] = {"BOXTUTORIAL_BACK", "BOX_FREEPLAYER_MSG", "BOX_FREEPLAYER_VALID_MSG"};

// Gives null for a missing widget; the helpers below all accept that, so a screen that lacks a
// widget loses that part alone.
qoWidget* IgsFind(const char* name)
{
    return gmoFindWidget(name, "gmoInGameScreenModule");
}

// A missing widget counts as hidden, so it can neither block Escape nor make a box modal.
bool IgsIsShown(const char* name)
{
    const qoWidget* widget = IgsFind(name);
    return widget != nullptr && widget->IsVisible();
}

void IgsSetShown(const char* name, bool on)
{
    if (qoWidget* widget = IgsFind(name))
        widget->SetVisibleAndEnable(on);
}

qkUniString IgsText(const char* key)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key) : qkUniString();
}

// Gives the widget's callback table to write a handler into; null without the widget, in which
// case the binding is skipped.
qoWidgetCallbacks* IgsCallbacks(const char* name)
{
    qoWidget* widget = IgsFind(name);
    return widget != nullptr ? widget->CreateCallbackTable() : nullptr;
}

using Handler = bool (*)(qoWidget*, int32_t, const qoMouseState*);

// Bound to the release of the button; IgsBindPress below uses the press. A widget can have both,
// as the free player's validation box does.
void IgsBindClick(const char* name, Handler handler)
{
    if (qoWidgetCallbacks* callbacks = IgsCallbacks(name))
        callbacks->m_OnButtonUp = handler;
}

void IgsBindPress(const char* name, Handler handler)
{
    if (qoWidgetCallbacks* callbacks = IgsCallbacks(name))
        callbacks->m_OnButtonDown = handler;
}

// The handlers are plain functions without an object, so they find the screen here and must test
// for null: the destructor clears the instance.
gmoInGameScreenModule* IgsScreen()
{
    return gmoInGameScreenModule::Get();
}

// State 1 goes with a shown main interface and state 2 with a hidden one. This sets the button
// alone; callers show or hide the interface themselves.
void IgsSetToggleState(int32_t state)
{
    gmoInterfacePanel::SetButtonState(IgsFind("BUT_NP_TOGGLEMAININTERFACE"), state);
}

// Does nothing but return true; bound to message boxes and buttons that have no action of their
// own here.
bool IgsConsumed(qoWidget*, int32_t, const qoMouseState*)
{
    return true;
}

bool IgsOnBack(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->ToggleMenu();
    return true;
}

// Reads the button's state and brings the interface in line with it: 1 shows it, anything else
// hides it.
bool OnToggleMainInterface(qoWidget* widget, int32_t, const qoMouseState*)
{
    gmoInGameScreenModule* screen = IgsScreen();
    if (screen == nullptr)
        return true;
    if (gmoInterfacePanel::GetButtonState(widget) == 1)
        screen->ShowMainInterface();
    else
        screen->HideMainInterface();
    return true;
}

bool IgsOnContinue(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->Continue();
    return true;
}

bool IgsOnRestart(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->RestartMission();
    return true;
}

bool IgsOnObjectives(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->ShowObjectives();
    return true;
}

bool IgsOnLoadScreen(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoSaveScreen* saves = gmoSaveScreen::Get())
        saves->OpenLoadScreen();
    return true;
}

bool IgsOnSaveScreen(qoWidget* widget, int32_t, const qoMouseState*)
{
    // The enabled test repeats the lock that ToggleMenu puts on this button while saving is
    // locked, so a click reaching the disabled button opens nothing.
    if (gmoSaveScreen* saves = gmoSaveScreen::Get(); saves != nullptr && widget != nullptr && widget->IsEnabled())
        saves->OpenSaveScreen();
    return true;
}

bool IgsOnQuit(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->Quit();
    return true;
}

// The return target is set before the state changes, so it is already known when state 22 takes
// over. The state changes even without a tutorial object.
bool OnTutorialScreen(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoTutorial* tutorial = gmoTutorial::Get())
        tutorial->SetReturnTarget(gmoTutorial::RETURN_GAME);
    SetGameState(22);
    return true;
}

bool OnOptionsExit(qoWidget*, int32_t, const qoMouseState*)
{
    IgsSetShown("OPTION_ECRAN_BLACK", false);
    return true;
}

// The menu is shown and then put away again by Continue, which also brings back the interface, the
// hidden boxes and the speed; it stays up when there is no screen to continue.
bool OnObjectivesClose(qoWidget*, int32_t, const qoMouseState*)
{
    IgsSetShown("BOX_OBJECTIVES_BLACK", false);
    IgsSetShown("MENUINGAME_BLACK", true);
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->Continue();
    return true;
}

bool OnUserMessageClose(qoWidget*, int32_t, const qoMouseState*)
{
    IgsSetShown("BOX_USERMESSAGE_BLACK", false);
    return true;
}

// Hiding the box is half of the work: the clock counts it as a pausing box until ClosePausingBox
// is called.
bool OnPauseMessageClose(qoWidget*, int32_t, const qoMouseState*)
{
    IgsSetShown("BOX_USERMESSAGE_PAUSE_BLACK", false);
    if (genModuleChrono* clock = genModuleChrono::Get())
        clock->ClosePausingBox();
    return true;
}

// The pausing box is closed before the state changes to 7, so the clock does not carry it into the
// next state.
bool OnDefeatContinue(qoWidget*, int32_t, const qoMouseState*)
{
    IgsSetShown("BOX_USERMESSAGE_DEFEAT_BLACK", false);
    if (genModuleChrono* clock = genModuleChrono::Get())
        clock->ClosePausingBox();
    SetGameState(7);
    return true;
}

bool OnNewLandscapeBack(qoWidget*, int32_t, const qoMouseState*)
{
    IgsSetShown("MENU_NEWLANDSCAPE_BACK", false);
    IgsSetShown("MENUINGAME_BLACK", true);
    return true;
}

// The boxes are hidden before the callback runs, so a box the callback opens stays open. The
// callback is optional and may be null.
bool OnFreePlayerValid(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->HideFreePlayerBoxes();
    if (gmoInGameScreenModule::s_FreePlayerValidated != nullptr)
        gmoInGameScreenModule::s_FreePlayerValidated();
    return true;
}

bool OnFreePlayerBack(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->ShowTutorialBox();
    return true;
}

// As OnFreePlayerValid, and then back to the tutorial box, which is shown last so that it comes
// after whatever the callback did.
bool OnFreePlayerValidBack(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoInGameScreenModule* screen = IgsScreen())
    {
        screen->HideFreePlayerBoxes();
        if (gmoInGameScreenModule::s_FreePlayerValidated != nullptr)
            gmoInGameScreenModule::s_FreePlayerValidated();
        screen->ShowTutorialBox();
    }
    return true;
}

// One handler serves the quit button and the seven choices, and the widget's name tells them
// apart: "BOXTUTORIAL_QUIT" is choice 8, "BOXTUTORIAL_CHOICE3" is choice 3 by its last character.
bool OnTutorialChoice(qoWidget* widget, int32_t, const qoMouseState*)
{
    gmoInGameScreenModule* screen = IgsScreen();
    if (screen == nullptr || widget == nullptr)
        return true;
    const qkString& name = widget->GetName();
    if (name == qkString("BOXTUTORIAL_QUIT"))
        screen->TutorialChoice(8);
    else
    {
        // An empty name counts as ending in '0', which is outside 1 to 7 and so starts no choice.
        const char last = name.GetLength() > 0 ? name.c_str()[name.GetLength() - 1] : '0';
        if (last >= '1' && last <= '7')
            screen->TutorialChoice(last - '0');
    }
    return true;
}

bool OnTutorialReturn(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->TutorialReturn();
    return true;
}

// The action "MenuToExit" of the input bindings (Escape).
bool OnMenuToExit(const void*, void*)
{
    // Outside the game state nothing is done and false is returned, so Escape opens no menu over
    // the main menu or a briefing.
    if (gmoInGameScreenModule* screen = IgsScreen(); screen != nullptr && g_GameState == s_IgsStateInGame)
    {
        screen->ToggleMenu();
        return true;
    }
    return false;
}

// The pausing message put away for good when the player leaves the game or plays it again: the yes/no box that
// asked brings it back as it closes, so it is hidden again and its pausing box of the clock closed, as its close
// button does (the script module then sees it closed).
void IgsPutAwayPauseMessage()
{
    // Without this test the clock would be told to close a pausing box that this message had not
    // opened.
    if (!IgsIsShown("BOX_USERMESSAGE_PAUSE_BLACK"))
        return;
    IgsSetShown("BOX_USERMESSAGE_PAUSE_BLACK", false);
    if (genModuleChrono* clock = genModuleChrono::Get())
        clock->ClosePausingBox();
}

void OnQuitYes()
{
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->QuitConfirmed();
}

// The second action of the questions asked by IgsAsk: it brings the in-game menu back when the
// player does not go on.
void OnMenuAgain()
{
    IgsSetShown("MENUINGAME_BLACK", true);
}

void OnRestartYes()
{
    if (gmoInGameScreenModule* screen = IgsScreen())
        screen->RestartConfirmed();
}

// The key names a text of the text table, not the text itself. The yes action runs later, from the
// box, so nothing after this call may assume an answer.
void IgsAsk(const char* key, ovwYesNoBoxModule::Action yes)
{
    if (ovwYesNoBoxModule* box = ovwYesNoBoxModule::Get())
        box->AskWithActions(IgsText(key), yes, OnMenuAgain);
}

// The situation last saved or loaded is the world's; the city takes its file title for a scenario's name.
bool IgsGetSituationName(qkUniString& name)
{
    // On false the name is left as it was; an unsaved, unloaded world has an empty situation name
    // and counts as having none.
    const fvWorldInstance* world = fvEditorFrameWnd::GetWorld();
    if (world == nullptr || world->GetSituationName().GetLength() == 0)
        return false;
    name = world->GetSituationName();
    return true;
}

// While the save screen is up no media report is requested: the same byte that stops the scoring's medal check.
bool IgsIsMediaReportSuppressed()
{
    const gmoSaveScreen* screen = gmoSaveScreen::Get();
    return screen != nullptr && screen->IsOpen();
}

bool IgsIsRepairOfferedWhenDestroyed()
{
    const gmoInGameScreenModule* screen = gmoInGameScreenModule::Get();
    return screen != nullptr && screen->IsRepairOfferedWhenDestroyed();
}

// A count read from the global settings' section, at most 99; 0 when the key is missing.
int32_t IgsReadCount(qkINI& ini, const char* section, const char* key)
{
    // The clamp also turns a negative count into 0, so callers can test for more than 0 and then
    // use the count as a divisor: 120 gives 99, -3 gives 0.
    return std::clamp(ini.GetInt(section, key, 0), 0, s_MostTips);
}

} // namespace

// True when none of the modal backdrops is visible. The victory, defeat and pause messages are not
// in that list, though they do block Escape.
bool IsNoModalScreenVisible()
{
    for (const char* name : s_ModalScreens)
        if (IgsIsShown(name))
            return false;
    return true;
}

// Registers the object for the callbacks and hooks above, which reach it through Get.
gmoInGameScreenModule::gmoInGameScreenModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

// Frees what Ignite made in case Shutdown has not run. The instance is cleared only if it is still
// this object, so a newer screen's registration is kept.
gmoInGameScreenModule::~gmoInGameScreenModule()
{
    qkDELETE(m_MainPanel);
    DeleteCity();
    if (s_Instance == this)
        s_Instance = nullptr;
}

// The panel manager belongs to the main panel, so this is null before the first Ignite and after
// Shutdown; callers test for it.
gmoPannelManager* gmoInGameScreenModule::GetPannelManager() const
{
    return m_MainPanel != nullptr ? m_MainPanel->GetPannelManager() : nullptr;
}

gmoCameraScreen* gmoInGameScreenModule::GetCameraScreen() const
{
    return m_MainPanel != nullptr ? m_MainPanel->GetCameraScreen() : nullptr;
}

bool gmoInGameScreenModule::Ignite(const char* name)
{
    // There is at most one city, one main panel and one registration: a second Ignite (a newly loaded overlay)
    // keeps them and finds the widgets again.
    const bool result = gmoScreenModule::Ignite(name);
    // Doubles as the mark of the first Ignite: the Escape binding and the panel's Init run once
    // per panel, while InitWidgets below runs each time because the widgets may be new.
    if (m_MainPanel == nullptr)
    {
        if (genModuleEvent* bindings = genModuleEvent::Get())
            bindings->SetActionCallback("MenuToExit", OnMenuToExit, this);
        m_MainPanel = qkNEW(qkMEM_CAT_DEFAULT, gmoMainPanel);
        m_MainPanel->Init();
    }
    m_MainPanel->InitWidgets();
    // The new city's pointer is not kept here: it is reached through simCity::Get, and DeleteCity
    // frees it.
    if (simCity::Get() == nullptr)
    {
        new simCity();
        // The city's start sets the clock, which starts paused, to speed 1.
        if (genModuleChrono* clock = genModuleChrono::Get())
            clock->SetSpeed(1, true);
    }
    // These hooks let the simulation and entity code ask the interface for facts. Shutdown sets
    // them back to null, so a hook added here needs its counterpart there.
    simGetCityHooks().m_GetSituationName = IgsGetSituationName;
    simGetMediaReportHooks().m_IsSuppressed = IgsIsMediaReportSuppressed;
    entGetInterfaceHooks().m_IsRepairOfferedWhenDestroyed = IgsIsRepairOfferedWhenDestroyed;
    FindWidgets();
    return result;
}

void gmoInGameScreenModule::FindWidgets()
{
    // A missing widget leaves a null entry, and the users of m_Loading4 test for it.
    for (int32_t i = 0; i < LOADING_WIDGETS; ++i)
    {
        m_Loading4[i] = IgsFind(s_LoadingNames[i]);
        if (m_Loading4[i] == nullptr)
            continue;
        // The design places are read once: a second Ignite finds the widgets where the last loading put them.
        if (!m_DesignKnown)
        {
            m_DesignX[i] = m_Loading4[i]->GetX();
            m_DesignY[i] = m_Loading4[i]->GetY();
        }
        // Colour and alpha are set to 0 at every Ignite, but ShowLoadingScreen gives an opaque
        // colour to the backdrop alone.
        m_Loading4[i]->SetColor(0, 0, 0, 0);
    }
    // Set after the loop, not inside it, so that the first pass reads the places of all the
    // loading widgets and not just of the first one.
    m_DesignKnown = true;
    // The main menu's film belongs to the main screen's widgets: looked up without a word when they lack it.
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        if (qoWidget* film = widgets->FindWidget(qkString("ANIMATION_VIDEOMENU")))
            film->SetVisibleAndEnable(true);
    // The widget names count from 1 and the array from 0: entry 0 is "LOADING_NAME1". They stay
    // hidden until ShowNetworkNames has players for them.
    for (int32_t i = 0; i < NETWORK_NAMES; ++i)
    {
        char name[24];
        std::snprintf(name, sizeof(name), "LOADING_NAME%d", int(i + 1));
        m_NetworkNames[i] = IgsFind(name);
        if (m_NetworkNames[i] != nullptr)
            m_NetworkNames[i]->SetVisibleAndEnable(false);
    }
}

// Switching loading off hides the player names at once; switching it on shows none until the next
// RefreshNetworkNames.
void gmoInGameScreenModule::SetLoading(bool on)
{
    m_Loading = on;
    if (!on)
        ShowNetworkNames({});
}

// Player i goes to name widget i. With two players the first two names are shown and the later
// ones hidden; players beyond the last widget get no line, and an empty list hides every name.
void gmoInGameScreenModule::ShowNetworkNames(const std::vector<netNetworkModule::PlayerLine>& players)
{
    for (size_t i = 0; i < size_t(NETWORK_NAMES); ++i)
    {
        qoWidget* name = m_NetworkNames[i];
        if (name == nullptr)
            continue;
        const bool shown = i < players.size();
        if (shown)
        {
            name->SetText(qkToWideString(qkString(players[i].m_Text.c_str())));
            // The player's colour is one packed value, split here into the four parts that the
            // widget takes.
            const qgColor colour(players[i].m_Colour);
            name->SetTextColor(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha());
        }
        name->SetVisibleAndEnable(shown);
    }
}

// Called when the loading screen opens and again at each progress step, so the list follows the
// network's players during a load. Outside a multiplayer load it clears the names.
void gmoInGameScreenModule::RefreshNetworkNames()
{
    const netNetworkModule* network = netNetworkModule::Get();
    if (m_Loading && network != nullptr && netNetworkModule::IsMultiplayer())
        ShowNetworkNames(network->GetPlayerLines());
    else
        ShowNetworkNames({});
}

// Binds the widgets' handlers. A name that is not found is passed over, and the result is true
// even then.
bool gmoInGameScreenModule::InitScreen()
{
    // The screen lies over the 3-D view: the keys that reach it go to the input bindings, as the view's would.
    if (qoWidget* root = FindRoot("INGAMESCREEN"))
    {
        // The handlers are the 3-D view's own, so the input bindings get the same events whether
        // they arrive through the view or through this screen.
        qoWidgetCallbacks* table = root->CreateCallbackTable();
        table->m_OnStateChange = fvEditorFrameWnd::ViewportKey;
        // Presses and moves over the world reach the input bindings too.
        table->m_OnMouseMove = fvEditorFrameWnd::ViewportMouseMove;
        table->m_OnButtonDown = fvEditorFrameWnd::ViewportButtonDown;
        table->m_OnButtonUp = fvEditorFrameWnd::ViewportButtonUp;
        // The screen's focus is the view's: leaving it lets the held buttons go and stops the border scrolling.
        table->m_OnFocus = fvEditorFrameWnd::ViewportFocus;
    }
    // The one menu control bound to the press; the menu's other buttons act on release.
    IgsBindPress("IGS_BACK_MS", IgsOnBack);
    IgsBindClick("BUT_NP_TOGGLEMAININTERFACE", OnToggleMainInterface);
    IgsBindClick("MENUINGAME_CONTINUER", IgsOnContinue);
    IgsBindClick("MENUINGAME_RECOMMENCER_MISSION", IgsOnRestart);
    IgsBindClick("MENUINGAME_OBJECTIVES", IgsOnObjectives);
    IgsSetShown("MENUINGAME_OBJECTIVES", true);
    IgsBindClick("MENUINGAME_ABANDONNER", IgsOnQuit);
    IgsBindClick("MENUINGAME_CHARGER_JEU", IgsOnLoadScreen);
    IgsBindClick("MENUINGAME_SAUVEGARDER", IgsOnSaveScreen);
    IgsBindClick("MENUINGAME_TUTORIAL", OnTutorialScreen);
    IgsBindClick("BUT_OPTIONS_EXIT", OnOptionsExit);
    IgsBindClick("BOX_OBJECTIVES_CLOSE_BUTTON", OnObjectivesClose);
    IgsBindClick("BOX_USERMESSAGE_CLOSE_BUTTON", OnUserMessageClose);
    IgsBindClick("BOX_USERMESSAGE_PAUSE_CLOSE_BUTTON", OnPauseMessageClose);
    IgsBindClick("BOX_USERMESSAGE_DEFEAT_CONTINUE_BUTTON", OnDefeatContinue);
    IgsBindClick("BOX_USERMESSAGE_VICTORY_NEXT_BUTTON", IgsConsumed);
    IgsBindClick("BOX_USERMESSAGE_DEFEAT_NEXT_BUTTON", IgsConsumed);
    for (const char* box : {"BOX_USERMESSAGE_PAUSE_BLACK", "BOX_USERMESSAGE_VICTORY_BLACK",
                            "BOX_USERMESSAGE_DEFEAT_BLACK", "BOX_USERMESSAGE_BLACK"})
        IgsBindPress(box, IgsConsumed);
    IgsBindClick("MENU_NEWLANDSCAPE_BACK", OnNewLandscapeBack);
    IgsBindClick("BOX_FREEPLAYER_VALID_MSG_VALID_BUTTON", OnFreePlayerValid);
    // Both press and release are taken, so a click on the box beside its buttons starts no action.
    IgsBindPress("BOX_FREEPLAYER_VALID_MSG", IgsConsumed);
    IgsBindClick("BOX_FREEPLAYER_VALID_MSG", IgsConsumed);
    IgsBindClick("BOX_FREEPLAYER_MSG_RETOUR_MENU_BUTTON", OnFreePlayerBack);
    IgsBindClick("BOX_FREEPLAYER_VALID_MSG_RETOUR_MENU_BUTTON", OnFreePlayerValidBack);
    // The handler reads the choice from the last character of the name, so these widgets must keep
    // ending in their digit.
    for (int32_t i = 1; i <= 7; ++i)
    {
        char name[24];
        std::snprintf(name, sizeof(name), "BOXTUTORIAL_CHOICE%d", i);
        IgsBindClick(name, OnTutorialChoice);
    }
    IgsBindClick("BOXTUTORIAL_QUIT", OnTutorialChoice);
    IgsBindClick("BOXTUTORIAL_RETURN", OnTutorialReturn);
    // Fills the list up to 23 lines with empty texts: a list of 20 lines gets three, a full one
    // none. The count of the loop ends it even if an insertion adds no line.
    if (qoWidgetListBox* list = dynamic_cast<qoWidgetListBox*>(IgsFind("LIST_SAUVEGARDE_FOR_DISPLAY")))
        for (int32_t i = 0; i < 23 && list->GetNbLines() < 23; ++i)
            list->InsertText(qkUniString());
    return true;
}

bool gmoInGameScreenModule::IsMenuOpen() const
{
    return IgsIsShown("MENUINGAME_BLACK");
}

// Opens or closes the in-game menu. Opening records the speed, the visible boxes and the open
// panels before putting them aside; closing gives back what was recorded, so the two halves must
// treat the same things.
void gmoInGameScreenModule::ToggleMenu()
{
    // A box of this list needs an answer or its own close button first; the menu is then neither
    // opened nor closed.
    for (const char* name : s_BlockingBoxes)
        if (IgsIsShown(name))
            return;
    if (g_GameState == s_IgsStateCutscene)
        return;
    qoWidget* menu = IgsFind("MENUINGAME_BLACK");
    if (menu == nullptr)
        return;
    const bool open = !menu->IsVisible();
    menu->SetVisibleAndEnable(open);
    gmoCameraScreen* photo = GetCameraScreen();
    if (open)
    {
        // Must be read before the speed is set to 0 below, or closing the menu would bring back a
        // paused game. Outside the game state 0 is recorded.
        m_SpeedBeforeMenu = g_GameState == s_IgsStateInGame ? gmoGetSpeedMode() : 0;
        // A network game runs on while the menu is open, since one player's menu does not stop it.
        if (!gmoIsNetworkGame())
            gmoSetSpeed(0, true);
        // With the camera screen open it alone is put aside, and the early return leaves the
        // boxes, the panels and the interface untouched. The flag makes the closing half return
        // just as early.
        if (photo != nullptr && photo->IsOpen())
        {
            photo->HideForMenu();
            m_CameraScreenHidden = true;
            return;
        }
        // Only boxes that are visible now get a flag, so closing the menu does not bring up a box
        // the player had not seen.
        for (int32_t i = 0; i < 3; ++i)
            if (IgsIsShown(s_MenuHidden[i]))
            {
                IgsSetShown(s_MenuHidden[i], false);
                m_HiddenByMenu[i] = true;
            }
        // Recorded before the main interface is hidden further down, so the flags tell which panel
        // the player had open; RestorePanelState reads them in the same order.
        if (const gmoPannelManager* panels = GetPannelManager())
        {
            m_PanelStates[0] = panels->IsBudgetOpen();
            m_PanelStates[1] = panels->IsPopulationOpen();
            m_PanelStates[2] = panels->IsBookmarksOpen();
            m_PanelStates[3] = panels->IsCityOpen();
        }
        if (qoWidget* save = IgsFind("MENUINGAME_SAUVEGARDER"))
        {
            // While saving is locked the button is disabled and its info text tells why; otherwise
            // the text is emptied, which removes one left from an earlier opening.
            save->SetEnable(!m_SaveLocked);
            save->SetInfoString(m_SaveLocked ? IgsText("BOX_MAIN_BUTTON_CANT_SAVE_BEFORE_START") : qkUniString());
        }
        if (g_GameState == s_IgsStateInGame)
        {
            // The toggle button is set together with the interface, so that the next click on it
            // acts on what is really shown.
            IgsSetToggleState(2);
            HideMainInterface();
        }
        return;
    }
    // Only a game the menu paused gets its speed back here; a network game kept its speed (the main interface
    // applies it again below, once).
    if (!gmoIsNetworkGame())
        gmoSetSpeed(m_SpeedBeforeMenu, true);
    // The flag, not the camera screen's present state, decides: it was set when the menu hid that
    // screen, and is cleared before the screen returns.
    if (m_CameraScreenHidden)
    {
        m_CameraScreenHidden = false;
        if (photo != nullptr)
            photo->ShowAfterMenu();
        return;
    }
    // False leaves the tutorial box out. It comes back below, after the main interface and in the
    // game state alone; elsewhere its flag stays set for a later return.
    ShowHiddenBoxes(false);
    RestorePanelState();
    if (g_GameState == s_IgsStateInGame)
    {
        IgsSetToggleState(1);
        ShowMainInterface();
        if (m_HiddenByMenu[0])
        {
            m_HiddenByMenu[0] = false;
            ShowTutorialBox();
        }
    }
    // The start box belongs to a game in which saving is still locked, so it is opened again once
    // the rest of the interface is back.
    if (m_SaveLocked && m_MainPanel != nullptr && m_MainPanel->GetStartGameBox() != nullptr)
        m_MainPanel->GetStartGameBox()->Open();
}

// Index 0 is the tutorial box, so starting at 1 skips it and keeps its flag. That box goes through
// ShowTutorialBox, which also shows its return button and clears the copied pop-up list.
void gmoInGameScreenModule::ShowHiddenBoxes(bool tutorialToo)
{
    for (int32_t i = tutorialToo ? 0 : 1; i < 3; ++i)
        if (m_HiddenByMenu[i])
        {
            // The flag is cleared before the box is shown, so one hiding leads to one return.
            m_HiddenByMenu[i] = false;
            if (i == 0)
                ShowTutorialBox();
            else
                IgsSetShown(s_MenuHidden[i], true);
        }
}

// Reopens at most one panel, the first flagged in the order budget, population, bookmarks, city:
// with budget and city both flagged, the budget comes back.
void gmoInGameScreenModule::RestorePanelState()
{
    gmoPannelManager* panels = GetPannelManager();
    if (panels != nullptr)
    {
        if (m_PanelStates[0])
            panels->ReopenBudget();
        else if (m_PanelStates[1])
            panels->ReopenPopulation();
        else if (m_PanelStates[2])
            panels->ReopenBookmarks();
        else if (m_PanelStates[3])
            panels->ReopenCity();
    }
    // Cleared even when there is no panel manager, so that an old record can not reopen a panel
    // after a later menu.
    for (bool& state : m_PanelStates)
        state = false;
}

// Closes the menu without toggling, so it works whether the menu is visible or not, which the
// objectives box relies on. It does what the closing half of ToggleMenu does, except for the
// camera screen.
void gmoInGameScreenModule::Continue()
{
    if (g_GameState == s_IgsStateInGame)
    {
        IgsSetToggleState(1);
        ShowMainInterface();
        ShowHiddenBoxes(true);
        RestorePanelState();
    }
    IgsSetShown("MENUINGAME_BLACK", false);
    // Must come after ShowMainInterface, which applies the current speed mode again; while the
    // menu paused the game that mode is 0, and this call brings back the recorded one.
    gmoSetSpeed(m_SpeedBeforeMenu, true);
    if (m_SaveLocked && m_MainPanel != nullptr && m_MainPanel->GetStartGameBox() != nullptr)
        m_MainPanel->GetStartGameBox()->Open();
}

// Asks first; the game is left in QuitConfirmed, called from the yes action. Any other answer
// brings the menu back.
void gmoInGameScreenModule::Quit()
{
    IgsSetShown("MENUINGAME_BLACK", false);
    IgsAsk("DOYOUQUITGAME", OnQuitYes);
    // Hidden after the question is put, without telling the clock: the game is not left yet, and
    // the message may still return. QuitConfirmed closes it for good.
    IgsSetShown("BOX_USERMESSAGE_PAUSE_BLACK", false);
    IgsSetShown("BOX_PAUSE", false);
}

// Takes the game down in steps: messages and scripted widgets, then panels and bindings, then the
// new state, then sounds, the world and the engine's banks. The callback that tells others the
// game was left comes last.
void gmoInGameScreenModule::QuitConfirmed()
{
    IgsPutAwayPauseMessage();
    // Unlocked so that the next game does not start with the save lock of this one.
    m_SaveLocked = false;
    IgsSetShown("MENUINGAME_BLACK", false);
    // The pop-up list (the widgets a tutorial step keeps usable) and the widgets scripts showed go with the game.
    if (ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get())
    {
        overlay->GetModalWidgets().clear();
        overlay->HideScriptWidgets();
    }
    // The copied pop-up list is dropped along with the list itself, so that no widget of the
    // finished game's tutorial is left in it.
    m_PopupCopy.clear();
    // The tutorial box and the free player's box come back at the next return to the game.
    m_HiddenByMenu[0] = IgsIsShown("BOXTUTORIAL_BACK") || m_HiddenByMenu[0];
    m_HiddenByMenu[1] = IgsIsShown("BOX_FREEPLAYER_MSG") || m_HiddenByMenu[1];
    if (gmoPannelManager* panels = GetPannelManager())
        panels->CloseAllPanels();
    gmoMainPanel::HideEditorPanel();
    if (genModuleEvent* bindings = genModuleEvent::Get())
        bindings->RestoreDefaultBindings();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
        engine->SetBackgroundColor(0xFF000000u);
    const simPlayerManager* players = simPlayerManager::Get();
    // A sandbox game leads to state 23, any other to 16, and so does a missing player manager.
    SetGameState(players != nullptr && players->m_Sandbox ? 23 : 16);
    // Follows the state change, so the lower interface ends up hidden whatever the change to the
    // new state did to it.
    if (m_MainPanel != nullptr)
        m_MainPanel->SetLowerInterfaceHidden(true);
    // No timed script call outlives the game; its sounds stop and the menu's music starts at full volume.
    if (gmoSaveScreen::s_StopTimedCalls != nullptr)
        gmoSaveScreen::s_StopTimedCalls();
    wdSoundHooks& sound = wdGetSoundHooks();
    sound.m_StopAllSounds();
    sound.m_SelectSoundTrack(1001);
    sound.m_FadeAllSounds(100, 1.0f, false);
    // Then the game's sounds once more and its 3-D sources freed; the menu's music plays on.
    sound.m_StopAllSounds();
    sound.m_Release3DSounds();
    if (fvWorldInstance* world = fvEditorFrameWnd::GetWorld())
        world->Reset();
    if (engine != nullptr)
        engine->FlushAllBank();
    if (uniShowInfo* labels = uniShowInfo::Get())
        labels->ClearAll();
    // Runs last, when the world is reset and the labels are cleared, so the callback finds nothing
    // of the old game there. It may be null.
    if (s_GameLeft != nullptr)
        s_GameLeft();
}

// Puts the same question as Quit, but yes leads to RestartConfirmed.
void gmoInGameScreenModule::RestartMission()
{
    IgsAsk("DOYOUQUITGAME", OnRestartYes);
    IgsSetShown("BOX_USERMESSAGE_PAUSE_BLACK", false);
}

void gmoInGameScreenModule::RestartConfirmed()
{
    // Only the situation being played is loaded again; without one nothing happens.
    const fvWorldInstance* world = fvEditorFrameWnd::GetWorld();
    // Tested before anything is put away, so a world without a situation name leaves the pausing
    // message and the map as they are.
    if (world == nullptr || world->GetSituationName().GetLength() == 0)
        return;
    IgsPutAwayPauseMessage();
    // The map being played outlives the load, which reads the situation's own: the briefing and the city keep it.
    gmoIntroBriefScreen* brief = gmoIntroBriefScreen::Get();
    // Read before the load, because the load replaces it; the values are written back at the end.
    // Without a briefing screen the map is NO_MAP.
    const uint32_t map = brief != nullptr ? brief->GetSelectedMap() : gmoIntroBriefScreen::NO_MAP;
    const bool fromGame = brief != nullptr && brief->IsFromGame();
    // The save screen's forced load: the loading screen up, the situation read, the loading screen down again and
    // the game shown, at speed 1.
    if (gmoSaveScreen* save = gmoSaveScreen::Get())
    {
        // The path is set before the load starts, since StartLoadOrSave gets no path of its own.
        save->SetPendingPath(world->GetSituationName());
        save->StartLoadOrSave(true);
    }
    else
    {
        // Without a save screen the file is loaded directly, so the game state and speed 1 have to
        // be set here.
        const qkString path = qkToNarrow(world->GetSituationName());
        fvLoadSituationFile(*fvEditorFrameWnd::GetWorld(), path.c_str());
        SetGameState(s_IgsStateInGame);
        gmoSetSpeed(1, true);
    }
    // These two writes must follow the load, or the situation's own map would replace the one
    // being played.
    if (brief != nullptr)
        brief->SetMap(map, fromGame);
    if (simCity* city = simCity::Get())
        city->m_MapScreenIndex = map;
}

void gmoInGameScreenModule::ShowObjectives()
{
    // The briefing of the map being played, opened from the game: its buttons lead back here.
    const simCity* city = simCity::Get();
    // The second argument marks the briefing as opened from the game. It is set before the change
    // to state 15, so the briefing has its map when it comes up.
    if (gmoIntroBriefScreen* brief = gmoIntroBriefScreen::Get(); brief != nullptr && city != nullptr)
        brief->SetMap(city->m_MapScreenIndex, true);
    SetGameState(15);
}

// Leaves the toggle button and the speed alone; a caller that wants the button to match sets its
// state as well.
void gmoInGameScreenModule::HideMainInterface()
{
    if (m_MainPanel != nullptr)
    {
        m_MainPanel->Hide();
        m_MainPanel->SetLowerInterfaceHidden(true);
    }
    if (ovw2ndViewportModule* second = ovw2ndViewportModule::Get())
        second->Hide();
    IgsSetShown("LOW_INFORMATIONS", false);
}

// The counterpart of HideMainInterface. It also makes the labels visible and applies the speed
// mode again, so it affects more than widgets.
void gmoInGameScreenModule::ShowMainInterface()
{
    if (m_MainPanel != nullptr)
    {
        m_MainPanel->Show();
        m_MainPanel->SetLowerInterfaceHidden(false);
    }
    // The second view comes back looking at the selected object, when there is one.
    if (ovw2ndViewportModule* second = ovw2ndViewportModule::Get())
    {
        // The target is set before the view is shown, so it does not appear first at its old
        // place. Without a selection the old target stays.
        if (const entBase* selected = uniSelectionModule::GetSelectedEntity())
        {
            const P3f place = selected->GetPosition();
            second->SetTarget(place.x, place.y, place.z);
        }
        second->Show();
    }
    // The floating labels over the buildings come back with the interface.
    simSimulationController::ClearGameInterfaceHidden();
    if (uniShowInfo* labels = uniShowInfo::Get())
        labels->SetLabelsVisible(true);
    // Sets the mode that is already current, so a caller that wants another speed has to set it
    // after this call, or before it as ToggleMenu does.
    gmoSetSpeed(gmoGetSpeedMode(), true);
}

// Hides the interface and the labels for a picture and gives them back. Hide and show have to come
// in pairs, since each hide records the toggle button anew.
void gmoInGameScreenModule::ShowGameInterface(bool shown)
{
    qoWidget* toggle = IgsFind("BUT_NP_TOGGLEMAININTERFACE");
    if (!shown)
    {
        if (uniShowInfo* labels = uniShowInfo::Get())
            labels->SetLabelsVisible(false);
        HideMainInterface();
        // Records whether the button was visible, so that the show below does not bring up a
        // button that was hidden before the picture.
        m_ToggleHiddenForShot = toggle != nullptr && toggle->IsVisible();
        if (m_ToggleHiddenForShot)
            toggle->SetVisibleAndEnable(false);
        return;
    }
    // The main interface's show gives the labels back as well.
    ShowMainInterface();
    if (m_ToggleHiddenForShot && toggle != nullptr)
        toggle->SetVisibleAndEnable(true);
    // Cleared so that a later show without a hide leaves the button as it is.
    m_ToggleHiddenForShot = false;
}

void gmoInGameScreenModule::CloseStartGameBox()
{
    // Closed or not, the box's close gives back the lower-interface widgets its opening hid (a cut-scene hid
    // "LOW_INFORMATIONS" too).
    if (m_MainPanel != nullptr && m_MainPanel->GetStartGameBox() != nullptr)
    {
        // The box's own Close is used where there is one; the plain hiding further down gives no
        // lower-interface widgets back.
        m_MainPanel->GetStartGameBox()->Close();
        return;
    }
    if (qoWidget* box = IgsFind("BOX_START_GAME"); box != nullptr && box->IsVisible())
        box->SetVisibleAndEnable(false);
}

// Hides the menu and nothing else: speed, panels and boxes stay as the menu left them. To return
// to the game use Continue or ToggleMenu.
void gmoInGameScreenModule::CloseMenuIfOpen()
{
    if (qoWidget* menu = IgsFind("MENUINGAME_BLACK"); menu != nullptr && menu->IsVisible())
        menu->SetVisibleAndEnable(false);
}

void gmoInGameScreenModule::ShowTutorialBox()
{
    // With the box already up nothing is touched, so the copied pop-up list survives a second
    // call.
    if (IgsIsShown("BOXTUTORIAL_BACK"))
        return;
    IgsSetShown("BOXTUTORIAL_BACK", true);
    m_PopupCopy.clear();
    IgsSetShown("BOXTUTORIAL_RETURN", true);
}

// Runs the script function for a choice from 1 to 8, where 8 is the quit button: choice 3 calls
// "TutorialPlayerChoose3". Other numbers are ignored and leave the box open.
void gmoInGameScreenModule::TutorialChoice(int32_t choice)
{
    if (choice < 1 || choice > 8)
        return;
    // Hidden before the script runs, so a function that opens the box again is not undone.
    IgsSetShown("BOXTUTORIAL_BACK", false);
    char function[32];
    std::snprintf(function, sizeof(function), "TutorialPlayerChoose%d", choice);
    simRunScriptFunction(function);
}

// Closes the box without running a script function, unlike a choice.
void gmoInGameScreenModule::TutorialReturn()
{
    IgsSetShown("BOXTUTORIAL_BACK", false);
}

// The lists are emptied even when the boxes were hidden already, so old lines do not show at the
// next opening.
void gmoInGameScreenModule::HideFreePlayerBoxes()
{
    for (const char* box : {"BOX_FREEPLAYER_VALID_MSG", "BOX_FREEPLAYER_MSG"})
        if (IgsIsShown(box))
            IgsSetShown(box, false);
    for (const char* list : {"BOX_FREEPLAYER_MSG_LISTBOX1", "BOX_FREEPLAYER_VALID_MSG_LISTBOX1"})
        if (qoWidgetListBox* box = dynamic_cast<qoWidgetListBox*>(IgsFind(list)))
            box->Reset();
}

// An index outside the loading widgets gives 0 for both.
void gmoInGameScreenModule::GetDesignPosition(int32_t index, float& x, float& y) const
{
    x = index >= 0 && index < LOADING_WIDGETS ? m_DesignX[index] : 0.0f;
    y = index >= 0 && index < LOADING_WIDGETS ? m_DesignY[index] : 0.0f;
}

// Puts up the loading screen on the save screen's backdrop: bar at 0, widgets centred, a random
// tip and a random picture. SetLoadProgress then moves the bar.
void gmoInGameScreenModule::ShowLoadingScreen()
{
    // Set before the call of RefreshNetworkNames at the end, which shows no names while this is
    // false.
    m_Loading = true;
    IgsSetShown("WID_LOADING_INPROGRESS_TITLE", true);
    IgsSetShown("SAUVEGARDE_ECRAN_BLACK", true);
    if (qoWidgetProgressBar* bar = dynamic_cast<qoWidgetProgressBar*>(m_Loading4[0]))
    {
        // The first argument is the current value and the other two are the limits, so the bar
        // starts empty.
        bar->SetMinMax(0.0f, 0.0f, 100.0f);
        bar->SetVisibleAndEnable(true);
    }
    // Signed offsets: a screen smaller than the design one moves the widgets up and left.
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    // Without a widget manager the design size is used, and the offset becomes 0.
    const float width = widgets != nullptr ? widgets->GetScreenWidth() : s_DesignWidth;
    const float height = widgets != nullptr ? widgets->GetScreenHeight() : s_DesignHeight;
    // Half the difference, cut to a whole number: a width of 1280 gives 128, a width of 800 gives
    // -112.
    const float dx = float(int32_t(width - s_DesignWidth) / 2);
    const float dy = float(int32_t(height - s_DesignHeight) / 2);
    // The offset is added to the design place, not to the present one; otherwise each loading
    // would move the widgets further.
    for (int32_t i = 0; i < LOADING_WIDGETS; ++i)
        if (m_Loading4[i] != nullptr)
            m_Loading4[i]->SetPositionAndUpdate(m_DesignX[i] + dx, m_DesignY[i] + dy);
    if (qoWidget* backdrop = IgsFind("SAUVEGARDE_ECRAN_BLACK"))
        backdrop->SetColor(0, 0, 0, 255);
    // The save screen and the loading part share one backdrop, so the first is hidden as the
    // second is shown.
    IgsSetShown("SAUVEGARDE_ECRAN", false);
    IgsSetShown("SAUVEGARDE_ECRAN_LOADING", true);
    IgsSetShown("BUT_NP_TOGGLEMAININTERFACE", false);
    qkINI* settings = fwkGetGlobalSettings();
    const bool read = settings != nullptr;
    // Emptied first, so that a run without tips does not keep the key of the loading before.
    m_TipKey = qkString();
    const int32_t tips = read ? IgsReadCount(*settings, "TIPS", "CountTips") : 0;
    if (tips > 0)
    {
        // Tips count from 1: with 20 tips the keys run from "TIP_01" to "TIP_20". The count is
        // above 0 here, so the remainder is defined.
        m_TipKey.Sprintf("TIP_%02d", qkGetRandom().Next() % tips + 1);
        if (qoWidgetListBox* list = dynamic_cast<qoWidgetListBox*>(IgsFind("LOADING_LISTBOX2")))
        {
            list->Reset();
            list->SetVisibleAndEnable(true);
            list->InsertText(IgsText(m_TipKey.c_str()));
        }
    }
    m_Picture = qkString();
    const int32_t pictures = read ? IgsReadCount(*settings, "SCREEN", "PictureCount") : 0;
    if (pictures > 0)
    {
        qkString key;
        // Pictures count from 0, unlike the tips: with 5 pictures the keys run from "Picture0" to
        // "Picture4".
        key.Sprintf("Picture%d", qkGetRandom().Next() % pictures);
        settings->GetValueIn("SCREEN", key.c_str(), m_Picture);
    }
    // Called with an empty name too, when there are no settings, no pictures or no name was read.
    gmoLoadingPicture::Show(m_Picture);
    RefreshNetworkNames();
}

// Moves the bar, and with it the mission panel's bar while that one is visible. Without the
// loading bar it returns at once and the mission bar is not moved either.
void gmoInGameScreenModule::SetLoadProgress(float value)
{
    qoWidgetProgressBar* bar = dynamic_cast<qoWidgetProgressBar*>(m_Loading4[0]);
    if (bar == nullptr)
        return;
    // Capped at the top alone: 120 is shown as 100.
    const float shown = std::min(value, 100.0f);
    bar->SetMinMax(shown, 0.0f, 100.0f);
    RefreshNetworkNames();
    if (qoWidgetProgressBar* mission =
            dynamic_cast<qoWidgetProgressBar*>(IgsFind("PANEL_SELECTION_MISSION_PROGRESSBAR"));
        mission != nullptr && mission->IsVisible())
        mission->SetMinMax(shown, 0.0f, 100.0f);
}

// Reads the value back from the bar, so it is the capped one; 0 when there is no bar.
float gmoInGameScreenModule::GetLoadProgress() const
{
    const qoWidgetProgressBar* bar = dynamic_cast<const qoWidgetProgressBar*>(m_Loading4[0]);
    return bar != nullptr ? bar->GetCurrent() : 0.0f;
}

// Shows the notice for 1000 ms, counted down in Process. A call while it is still up changes the
// text and starts the time again.
void gmoInGameScreenModule::ShowBuildingInConstruction(const char* key)
{
    if (qoWidget* text = IgsFind("WID_BUILDING_IN_CONSTRUCTION_TEXT"))
        text->SetText(IgsText(key));
    IgsSetShown("WID_BUILDING_IN_CONSTRUCTION", true);
    m_NoticeMs = 1000.0f;
}

bool gmoInGameScreenModule::Shutdown()
{
    // The hooks are cleared before the city and the panel are deleted, so none of them is called
    // into this screen once it is closed.
    simGetCityHooks().m_GetSituationName = nullptr;
    simGetMediaReportHooks().m_IsSuppressed = nullptr;
    entGetInterfaceHooks().m_IsRepairOfferedWhenDestroyed = nullptr;
    gmoLoadingPicture::Free();
    DeleteCity();
    qkDELETE(m_MainPanel);
    // Set to null so that the getters, which test this pointer, report no panel, and a later
    // Ignite makes a new one.
    m_MainPanel = nullptr;
    return gmoScreenModule::Shutdown();
}

void gmoInGameScreenModule::Reset()
{
    if (gmoDistrictLabelSet* labels = gmoDistrictLabelSet::Get())
        labels->CloseForPlacement();
}

// The instance pointer is cleared after the delete, so simCity::Get gives null and a second call
// finds nothing to do. Both Shutdown and the destructor call this.
void gmoInGameScreenModule::DeleteCity()
{
    if (simCity* city = simCity::Get())
    {
        delete city;
        simCity::ClearInstance();
    }
}

// One frame of work. The information bar and the save countdowns also run in state 11; the city,
// the panels, the labels and the notice run in the game state alone.
void gmoInGameScreenModule::Process()
{
    const bool playing = g_GameState == s_IgsStateInGame || g_GameState == 11;
    if (playing)
    {
        // The information bar is written from here, once a frame of play, rather than as a widget's update
        // handler: the scoring it feeds never waits on the widgets' drawing.
        if (gmoPannelManager* panels = GetPannelManager())
        {
            panels->UpdateInfoBar();
            ++m_InfoBarUpdates;
        }
        // Counts frames of play: from 2, the first frame gives 1 and the second gives 0 and counts
        // a save. A countdown at or below 0 moves to -1, which means idle.
        if (m_SaveCountdown >= 0 && --m_SaveCountdown == 0)
            ++m_SavesRun;
        if (m_SaveCountdown < 0)
            m_SaveCountdown = -1;
        // The save screen's requested save is written once its frames of play have passed.
        if (gmoSaveScreen* saves = gmoSaveScreen::Get())
            saves->ProcessCountdown(g_GameState);
    }
    if (g_GameState != s_IgsStateInGame)
        return;
    if (qoWidget* objectives = IgsFind("MENUINGAME_OBJECTIVES"))
    {
        const simPlayerManager* players = simPlayerManager::Get();
        // A sandbox game has its objectives button disabled; without a player manager the button
        // is enabled.
        objectives->SetEnable(players == nullptr || !players->m_Sandbox);
    }
    simCity* city = simCity::Get();
    const genModuleChrono* clock = genModuleChrono::Get();
    // The city takes its time, factor and pause from the clock, so without a clock it does not
    // advance.
    if (city != nullptr && clock != nullptr)
    {
        city->Update(clock->GetGameModeTime(), clock->GetTimeFactor(), clock->IsPaused());
        ++m_Updates;
    }
    // After the city's update, so the panels work from this frame's figures.
    if (m_MainPanel != nullptr)
        m_MainPanel->Update();
    // The district labels follow the map view once a frame of play, after the panels.
    if (gmoDistrictLabelSet* labels = gmoDistrictLabelSet::Get())
        labels->Process();
    if (m_NoticeMs > 0.0f)
    {
        // Counted in the clock's game-mode frame time: at 16 ms a frame, 1000 ms run out on the
        // 63rd frame. Without a clock the notice stays.
        m_NoticeMs -= clock != nullptr ? float(clock->GetGameModeFrameTime()) : 0.0f;
        if (m_NoticeMs <= 0.0f)
            IgsSetShown("WID_BUILDING_IN_CONSTRUCTION", false);
    }
}

// Lets the city relink its citizens and then refreshes the speed buttons; the result is true even
// when both objects are missing.
bool gmoInGameScreenModule::m_bLinkSituation()
{
    if (simCity* city = simCity::Get())
        city->RelinkCitizens();
    if (m_MainPanel != nullptr)
        m_MainPanel->RefreshSpeedButtons();
    return true;
}

// Writes or reads the city's block behind a leading word of 0. False means that the word or the
// city failed; the boxes closed below stay closed even then.
bool gmoInGameScreenModule::Serialize(qkStreamIO& stream)
{
    // Before a read, the boxes of the old game and the menu's record of them are dropped, or
    // closing the menu later would bring one back into the loaded game.
    if (stream.GetMode() != qkSTREAM_MODE_WRITE)
    {
        HideFreePlayerBoxes();
        IgsSetShown("BOXTUTORIAL_BACK", false);
        for (bool& hidden : m_HiddenByMenu)
            hidden = false;
    }
    // The same call writes and reads the word: writing stores 0, and reading any other value ends
    // the load before the city is touched.
    uint32_t word = 0;
    if (stream.Serialize(&word, 4, 1) != 1 || word != 0)
        return false;
    simCity* city = simCity::Get();
    if (city == nullptr)
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_WRITE)
        return city->Serialize(stream);
    // Taken after the leading word, so the checksum below covers the city's bytes alone.
    const uint32_t start = stream.Tell();
    const bool read = city->Serialize(stream);
    // The block's checksum seeds the simulation's random stream when the situation has no step-state entry.
    const uint32_t end = stream.Tell();
    // A failed or empty read sets no checksum, and the city keeps whatever it had.
    if (read && end > start)
    {
        std::vector<uint8_t> bytes(end - start);
        // Goes back to the start of the block and reads its bytes once more; a full read ends at
        // the block's end again, where the next reader expects the stream.
        stream.Seek(int32_t(start), qkSEEK_SET);
        const bool again = stream.Read(bytes.data(), 1, uint32_t(bytes.size())) == bytes.size();
        // A short second read gives the checksum 0 but does not make the load fail, since the
        // result is that of the city's own read.
        city->SetLoadedBlockCrc(again ? qkCrc32(bytes.data(), uint32_t(bytes.size())) : 0);
    }
    return read;
}
