// gmoKeyShortcutModule: the key-shortcut module of the game-mode controller: what the game's named key actions do.
#include "gmoKeyShortcutModule.h"

#include "entBase.h"
#include "genModuleEvent.h"
#include "gmoFindWidget.h"
#include "gmoGameSpeed.h"
#include "gmoGameState.h"
#include "gmoInGameScreenModule.h"
#include "gmoIntroBriefScreen.h"
#include "gmoIsUserMessageBoxVisible.h"
#include "gmoMainPanel.h"
#include "gmoMainScreenModule.h"
#include "ovwOverlayWidgetController.h"
#include "qkString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "uniDemolition.h"
#include "uniSelectionModule.h"

namespace {

// Binds seven named key actions to static handlers and carries them out. The module keeps no data
// of its own: each key press reads the game state, the widgets and the selection afresh. Speed
// keys pass SpeedGuard and then press a button of the main panel, so keys and mouse share one
// path. The objectives key opens the briefing screen by way of the in-game menu, and the repair
// and activity keys end in OrderEntity.
constexpr int32_t s_KsmStateCutscene = 10;
constexpr int32_t s_KsmStateInGameSecond = 11;
constexpr int32_t s_KsmStateInGame = 13;
constexpr int32_t s_KsmStateBriefing = 15;
constexpr int32_t s_KsmFastestSpeed = 3;

// Looked up by name on every call, so no pointer is kept that could outlive its widget.
qoWidget* KsmFind(const char* name)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString(name)) : nullptr;
}

bool KsmShown(const char* name)
{
    const qoWidget* widget = KsmFind(name);
    return widget != nullptr && widget->IsVisible();
}

} // namespace

gmoKeyShortcutModule::gmoKeyShortcutModule(wdControllerBase* controller) : wdModuleBase(controller) {}

gmoKeyShortcutModule::~gmoKeyShortcutModule() = default;

// The argument is ignored. Without an event module no action is bound, yet the result is still
// true.
bool gmoKeyShortcutModule::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    genModuleEvent* events = genModuleEvent::Get();
    if (events == nullptr)
        return true;
    // The comma operator makes each callback return true, even when the handler's own checks
    // turned the key down.
    const struct
    {
        const char* m_Name;
        genActionCallback m_Callback;
    } actions[] = {
        {"TogglePause", [](const void*, void*) { return TogglePause(), true; }},
        {"IncreasePlaySpeed", [](const void*, void*) { return ChangePlaySpeed(true), true; }},
        {"DecreasePlaySpeed", [](const void*, void*) { return ChangePlaySpeed(false), true; }},
        {"ToggleObjectives", [](const void*, void*) { return ToggleObjectives(), true; }},
        {"DeleteEntity", [](const void*, void*) { return DeleteSelection(), true; }},
        {"RepairEntity", [](const void*, void*) { return RepairSelection(), true; }},
        {"StopActivityEntity", [](const void*, void*) { return ToggleSelectionActivity(), true; }},
    };
    // Ignited again, the module keeps the actions it declared.
    for (const auto& action : actions)
        if (events->FindAction(action.m_Name) < 0)
            events->SetActionCallback(action.m_Name, action.m_Callback, this);
    return true;
}

// Either of two things opens the way: the interface toggle button is visible, or the pause button
// is visible and enabled through its whole tree. A message box or the cutscene state refuses in
// both cases.
bool gmoKeyShortcutModule::SpeedGuard()
{
    if (!KsmShown("BUT_NP_TOGGLEMAININTERFACE"))
    {
        const gmoMainPanel* panel = gmoMainPanel::Get();
        const qoWidget* pause = panel != nullptr ? panel->GetSpeedButton(0) : nullptr;
        if (pause == nullptr || !pause->IsVisibleInTree() || !pause->IsEnabledInTree())
            return false;
    }
    return !gmoIsUserMessageBoxVisible() && g_GameState != s_KsmStateCutscene;
}

void gmoKeyShortcutModule::TogglePause()
{
    gmoMainPanel* panel = gmoMainPanel::Get();
    if (panel == nullptr || !SpeedGuard())
        return;
    // Any running speed goes to 0, and 0 goes to 1. The earlier speed is not restored: from 3, two
    // presses end at 1.
    panel->PressSpeed(gmoGetSpeedMode() != 0 ? 0 : 1);
}

// The mode moves by one within 0 to 3, so stepping up from 0 also ends a pause. At either end the
// same button is pressed again.
void gmoKeyShortcutModule::ChangePlaySpeed(bool up)
{
    gmoMainPanel* panel = gmoMainPanel::Get();
    if (panel == nullptr || !SpeedGuard())
        return;
    int32_t mode = gmoGetSpeedMode();
    if (up && mode < s_KsmFastestSpeed)
        ++mode;
    else if (!up && mode > 0)
        --mode;
    panel->PressSpeed(mode);
}

// With the objectives box open, the key swaps it for the menu and stops. Otherwise the menu is
// opened if needed, and the briefing follows as the objectives view.
void gmoKeyShortcutModule::ToggleObjectives()
{
    if ((g_GameState != s_KsmStateInGameSecond && g_GameState != s_KsmStateInGame) || gmoIsUserMessageBoxVisible())
        return;
    if (!KsmShown("MENUINGAME_BLACK"))
    {
        if (KsmShown("BOX_OBJECTIVES_BLACK"))
        {
            // The widget cannot be null here, because KsmShown has just found it.
            KsmFind("BOX_OBJECTIVES_BLACK")->SetVisibleAndEnable(false);
            if (qoWidget* menu = KsmFind("MENUINGAME_BLACK"))
                menu->SetVisibleAndEnable(true);
            return;
        }
        if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
            inGame->ToggleMenu();
        // ToggleMenu may not have brought the menu up, so it is checked again before the state
        // changes.
        if (!KsmShown("MENUINGAME_BLACK"))
            return;
    }
    const gmoMainScreenModule* main = gmoMainScreenModule::Get();
    // The true marks the screen as opened from the game, which makes OK and RETURN lead back
    // there.
    if (gmoIntroBriefScreen* brief = gmoIntroBriefScreen::Get())
        brief->SetMap(main != nullptr ? main->GetCampaignMap() : 0, true);
    SetGameState(s_KsmStateBriefing);
}

void gmoKeyShortcutModule::DeleteSelection()
{
    // An open modal overlay blocks the key, so nothing is demolished behind it.
    ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    if (overlay != nullptr && !overlay->GetModalWidgets().empty())
        return;
    const uniSelectionModule* selection = uniSelectionModule::Get();
    if (uniDemolition* demolition = selection != nullptr ? selection->GetDemolition() : nullptr)
        demolition->DemolishSelection();
}

void gmoKeyShortcutModule::RepairSelection()
{
    OrderEntity(uniSelectionModule::GetSelectedEntity(), true);
}

void gmoKeyShortcutModule::ToggleSelectionActivity()
{
    OrderEntity(uniSelectionModule::GetSelectedEntity(), false);
}

// An entity already being removed or waiting for destruction takes no order. False also covers an
// order that is hidden, disabled or refused.
bool gmoKeyShortcutModule::OrderEntity(entBase* entity, bool repair)
{
    if (entity == nullptr || entity->IsRemoving() || entity->IsPendingDestruction())
        return false;
    // Repair wins first; otherwise an open entity is told to close and a closed one to open.
    const int32_t order = repair ? entORDER_REPAIR : entity->IsOpened() ? entORDER_CLOSE : entORDER_OPEN;
    // The tests run left to right, so the order is issued only when it is both shown and enabled.
    return entity->IsOrderShown(order) && entity->IsOrderEnabled(order) && entity->IssueOrder(order);
}
