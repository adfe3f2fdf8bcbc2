// gmoGameState: the one game state of the whole system, which says which screen is up.
#include "gmoGameState.h"

#include "entBase.h"
#include "fvWorldInstance.h"
#include "genCameraModule.h"
#include "gmoCameraScreen.h"
#include "gmoChoiceMapCanyonModule.h"
#include "gmoChoiceMapMediterraneanModule.h"
#include "gmoChoiceMapMontainModule.h"
#include "gmoChoiceMapTemperateModule.h"
#include "gmoChoiceMapTropicalModule.h"
#include "gmoChoiceRegionModule.h"
#include "gmoCreditsScreen.h"
#include "gmoFindWidget.h"
#include "gmoInGameScreenModule.h"
#include "gmoIntroBriefScreen.h"
#include "gmoMainPanel.h"
#include "gmoMainScreenModule.h"
#include "gmoOptionsScreen.h"
#include "gmoPannelManager.h"
#include "gmoSandboxModule.h"
#include "gmoStartScenarioScreenModule.h"
#include "gmoTutorial.h"
#include "gmoVictoryEndModule.h"
#include "gmoVideoScreen.h"
#include "ovw2ndViewportModule.h"
#include "qoGraphicCtrl.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetManager.h"
#include "simPlayerManager.h"
#include "uniSelectionModule.h"

// The state number is stored here and turned into what stands on screen. SetGameState writes it,
// adjusts the sandbox flag and calls ApplyGameState, which hides all the screens, shows what the
// state needs and clears the changed flag. While that flag is set, the controller's Process and
// Render apply the state too, which is how a number written before the modules exist gets its
// screen.
int32_t g_GameState = 4;
// Starts true so that the controller's first processed or rendered frame shows the screen of the
// initial state 4.
bool g_GameStateChanged = true;

namespace {

constexpr int32_t s_StateInGame = 13;
// Gets the same interface as 13, but the second viewport stays hidden, and SetGameState neither
// drops the edit box focus nor turns smoothing off for it.
constexpr int32_t s_StateInGameSecond = 11;
constexpr int32_t s_StateCutscene = 10;
// The widget type of an edit box.
constexpr int32_t s_EditBoxType = 2;

// Hide runs just for a screen that exists and is up, so calling this twice in a row does no extra
// work.
void HideIfVisible(gmoScreenModule* screen)
{
    if (screen != nullptr && screen->IsVisible())
        screen->Hide();
}

void ShowScreen(gmoScreenModule* screen)
{
    if (screen != nullptr)
        screen->Show();
}

void SetWidgetShown(const char* name, bool on)
{
    // A name missing from the overlay costs one warning the first time and is then passed over, so
    // a state can still be applied with an incomplete overlay.
    if (qoWidget* widget = gmoFindWidget(name, "ApplyGameState"))
        widget->SetVisibleAndEnable(on);
}

// Photo mode follows the camera: the three picture cameras open it, every other camera closes it.
void FollowCameraType()
{
    gmoCameraScreen* photo = gmoCameraScreen::Get();
    if (photo == nullptr)
        return;
    const genCameraModule* cameras = genCameraModule::Get();
    // Without a camera module the type counts as 2, the same fallback the controller's Process
    // uses for its pending photo refresh.
    const int type = cameras != nullptr ? int(cameras->GetCurrentCameraType()) : 2;
    if (gmoCameraScreen::IsPictureCamera(type))
        photo->Open();
    else
        photo->Close();
}

void ApplyInGame()
{
    gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get();
    if (inGame != nullptr)
        inGame->CloseStartGameBox();
    // The in-game editor and the lower interface go, then the construction panel and the lower interface come.
    if (gmoMainPanel* panel = gmoMainPanel::Get())
    {
        panel->HideEditorPanel();
        panel->GetPannelManager()->HideLowInterface();
        panel->ShowConstructionPanel();
    }
    // The cast gives null both for a missing widget and for one that is not a button, and the
    // toggle is then left as it is.
    if (qoWidgetButton* toggle = dynamic_cast<qoWidgetButton*>(gmoFindWidget("BUT_NP_TOGGLEMAININTERFACE", "")))
        toggle->SetButtonState(1);
    HideIfVisible(gmoMainScreenModule::Get());
    ShowScreen(inGame);
    // The flag is used up by the first in-game application after a load. The next one runs to the
    // end again, closing the menu and following the camera.
    if (wdWorldInstanceBase::IsSituationJustLoaded())
    {
        // Right after a load the menu and photo mode stay as the load left them.
        wdWorldInstanceBase::SetSituationJustLoaded(false);
        return;
    }
    if (inGame != nullptr)
        inGame->CloseMenuIfOpen();
    FollowCameraType();
}

void ApplyCutscene()
{
    // The construction panel and the lower interface go, then the in-game editor and the lower interface.
    if (gmoMainPanel* panel = gmoMainPanel::Get())
    {
        panel->HideConstructionPanel();
        panel->HideEditorPanel();
        panel->GetPannelManager()->HideLowInterface();
    }
    SetWidgetShown("LOW_INFORMATIONS", false);
    HideIfVisible(gmoMainScreenModule::Get());
    SetWidgetShown("BUT_NP_TOGGLEMAININTERFACE", false);
    // A cutscene still runs on the in-game screen, which HideAllScreens has just taken down, so it
    // has to be shown again here.
    ShowScreen(gmoInGameScreenModule::Get());
}

} // namespace

void HideAllScreens()
{
    // The pointers are fetched anew on each call, since the controller can destroy and remake its
    // modules. A new screen module must be added to this list, or it stays up when the state
    // changes.
    gmoScreenModule* const screens[] = {
        gmoMainScreenModule::Get(),
        gmoStartScenarioScreenModule::Get(),
        gmoInGameScreenModule::Get(),
        gmoVideoScreen::Get(),
        gmoOptionsScreen::Get(),
        gmoCreditsScreen::Get(),
        gmoVictoryEndModule::Get(),
        gmoIntroBriefScreen::Get(),
        gmoChoiceRegionModule::Get(),
        gmoChoiceMapMontainModule::Get(),
        gmoChoiceMapCanyonModule::Get(),
        gmoChoiceMapTemperateModule::Get(),
        gmoChoiceMapMediterraneanModule::Get(),
        gmoChoiceMapTropicalModule::Get(),
        gmoTutorial::Get(),
        gmoSandboxModule::Get(),
    };
    for (gmoScreenModule* screen : screens)
        HideIfVisible(screen);
    // The second viewport waits with the screens; the in-game state brings it back.
    if (ovw2ndViewportModule* second = ovw2ndViewportModule::Get())
        second->Hide();
}

void ApplyGameState()
{
    // Hiding comes before the switch, so each case has just its own screen to show. A number
    // without a case, such as 3, ends with all of these screens hidden.
    HideAllScreens();
    gmoMainPanel::HideEditorPanel();
    switch (g_GameState)
    {
    case 0:
        if (gmoMainScreenModule* main = gmoMainScreenModule::Get())
            main->Hide();
        break;
    case 2:
        ShowScreen(gmoVideoScreen::Get());
        break;
    case 4:
        ShowScreen(gmoMainScreenModule::Get());
        break;
    case 5:
        ShowScreen(gmoStartScenarioScreenModule::Get());
        break;
    case 7:
        ShowScreen(gmoVictoryEndModule::Get());
        break;
    case 8:
        ShowScreen(gmoCreditsScreen::Get());
        break;
    case 9:
        ShowScreen(gmoOptionsScreen::Get());
        break;
    case s_StateCutscene:
        ApplyCutscene();
        break;
    case s_StateInGameSecond:
    case s_StateInGame:
        ApplyInGame();
        // States 11 and 13 share the interface set up above, but 11 leaves the second viewport as
        // HideAllScreens left it, hidden.
        if (ovw2ndViewportModule* second = ovw2ndViewportModule::Get();
            second != nullptr && g_GameState == s_StateInGame)
        {
            // The second view looks at the selected object, given before it shows again.
            if (const entBase* selected = uniSelectionModule::GetSelectedEntity())
            {
                const P3f place = selected->GetPosition();
                second->SetTarget(place.x, place.y, place.z);
            }
            second->Show();
        }
        break;
    case 15:
        ShowScreen(gmoIntroBriefScreen::Get());
        break;
    case 16:
        ShowScreen(gmoChoiceRegionModule::Get());
        break;
    case 17:
        ShowScreen(gmoChoiceMapMontainModule::Get());
        break;
    case 18:
        ShowScreen(gmoChoiceMapCanyonModule::Get());
        break;
    case 19:
        ShowScreen(gmoChoiceMapTemperateModule::Get());
        break;
    case 20:
        ShowScreen(gmoChoiceMapMediterraneanModule::Get());
        break;
    case 21:
        ShowScreen(gmoChoiceMapTropicalModule::Get());
        break;
    case 22:
        ShowScreen(gmoTutorial::Get());
        break;
    case 23:
        ShowScreen(gmoSandboxModule::Get());
        break;
    default:
        break;
    }
    // Clearing the flag tells the controller's next Process and Render that there is nothing left
    // to apply.
    g_GameStateChanged = false;
}

// Setting the current value again is not skipped: the screens are hidden and shown anew. The
// controller's WriteGameState bypasses this function, so it changes neither the sandbox flag nor
// the focus and filtering.
void SetGameState(int32_t value)
{
    g_GameState = value;
    g_GameStateChanged = true;
    // The flag is set before the screens are shown. Only 16 and 23 touch it, so going from 23 to
    // 13 keeps sandbox on during the game.
    if (simPlayerManager* players = simPlayerManager::Get())
    {
        if (value == 16)
            players->m_Sandbox = false;
        else if (value == 23)
            players->m_Sandbox = true;
    }
    ApplyGameState();
    qoWidgetManager* widgets = qoWidgetManager::Get();
    // The state is already applied at this point; only the focus and filtering steps need the
    // widget manager.
    if (widgets == nullptr)
        return;
    if (value == s_StateInGame)
    {
        // Only an edit box loses the focus on entering the game; a focused widget of another type
        // keeps it.
        const qoWidget* focused = widgets->GetFocusedWidget();
        if (focused != nullptr && focused->GetType() == s_EditBoxType)
            widgets->SetFocus(nullptr, false);
    }
    // In game the overlay's pictures are drawn texel for pixel (point filtering); elsewhere they are smoothed.
    if (widgets->HasServices())
        widgets->GetGraphicCtrl().SetFiltering(value != s_StateInGame);
}
