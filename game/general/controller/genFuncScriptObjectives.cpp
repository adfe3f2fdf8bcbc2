// genFuncScriptObjectives: the script functions of the objectives box, the game's speed and end, the city's names.
#include "genFuncScriptObjectives.h"

#include "appGameCommandsManager.h"
#include "genFuncScriptArgs.h"
#include "genModuleChrono.h"
#include "genModuleScript.h"
#include "gmoGameState.h"
#include "gmoVictoryEndModule.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "simCity.h"

#include <cstdint>

namespace {

// The objectives box's line of a script's number 1 to 5, stored 0 to 4; -1 outside.
int32_t Line(qscStackEntry* P)
{
    const int32_t line = genArgInt(P, -2);
    // The result doubles as the validity test: 1 gives 0, 5 gives 4, while 0 and 6 give -1, which
    // the setters below refuse.
    return line >= 1 && line <= genModuleScript::OBJECTIVE_COUNT ? line - 1 : -1;
}

// The game ends: the speed in force kept for the end screen to give back, the game paused, the screen told.
void EndGame(bool won, int32_t medal)
{
    // The order matters: the speed has to be saved and the outcome stored before the state
    // changes, so that the end screen finds both ready.
    if (genModuleChrono* chrono = genModuleChrono::Get())
        chrono->OpenPausingBox();
    if (gmoVictoryEndModule* screen = gmoVictoryEndModule::Get())
        screen->SetOutcome(won, medal);
    SetGameState(7);
}

} // namespace

void genSetObjectiveNative(qscStackEntry* P)
{
    genModuleScript* script = genModuleScript::GetInstance();
    const int32_t line = Line(P);
    // A number out of range stops here, before it can end up in a widget name or in the module's
    // stored lines.
    if (script == nullptr || line < 0)
        return;
    const qkString& key = genArgString(P, -3);
    qkString name;
    // The widget names count from 1 like the scripts do: script number 3 is stored as 2 and gives
    // "BOX_OBJECTIVES_TEXT_IMPACT3".
    name.Sprintf("BOX_OBJECTIVES_TEXT_IMPACT%d", line + 1);
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    qoWidget* widget = widgets != nullptr ? widgets->FindWidget(name) : nullptr;
    // The line can be one of two kinds of widget: a list box receives the localised text, another
    // widget receives the key itself as its text property.
    if (auto* list = dynamic_cast<qoWidgetListBox*>(widget))
    {
        // An empty key is the way to clear a line: the list is emptied and nothing is inserted.
        if (key.IsEmpty())
            list->Reset();
        else
            list->InsertText(genLocalisedText(key));
    }
    else if (widget != nullptr)
        widget->SetTextKeyProperty(key);
    // The key is stored even when no widget was found, so the module knows the objective without
    // the box.
    script->SetObjectiveKey(line, key);
    // The button shows a line just set as not reached yet.
    qkString button;
    button.Sprintf("BOX_OBJECTIVES_VALIDATE_%d", line + 1);
    if (widgets != nullptr)
        if (auto* state = dynamic_cast<qoWidgetButton*>(widgets->FindWidget(button)))
            state->SetButtonState(E_QO_BUTTON_STATE_UNCHECKED);
}

void genSetObjectiveInitNative(qscStackEntry* P)
{
    // The two flags are succeeded and failed, in that order; both false means the objective is
    // open again. Calling Line twice is harmless, as it only reads the argument.
    if (genModuleScript* script = genModuleScript::GetInstance(); script != nullptr && Line(P) >= 0)
        script->SetObjectiveState(Line(P), false, false);
}

void genSetObjectiveSucceedNative(qscStackEntry* P)
{
    // Success also clears a failure set earlier, because both flags are written together.
    if (genModuleScript* script = genModuleScript::GetInstance(); script != nullptr && Line(P) >= 0)
        script->SetObjectiveState(Line(P), true, false);
}

void genSetObjectiveFailedNative(qscStackEntry* P)
{
    // Failure likewise takes back an earlier success, so a line is not left with both flags set by
    // these natives.
    if (genModuleScript* script = genModuleScript::GetInstance(); script != nullptr && Line(P) >= 0)
        script->SetObjectiveState(Line(P), false, true);
}

void genIsObjectiveSucceedNative(qscStackEntry* P)
{
    const genModuleScript* script = genModuleScript::GetInstance();
    *static_cast<int32_t*>(P[-1]) = script != nullptr && script->IsObjectiveSucceeded(Line(P)) ? 1 : 0;
}

void genSetGameSpeedNative(qscStackEntry* P)
{
    const int32_t mode = genArgInt(P, -2);
    // The game commands send it while a network game records them, else apply it here, not forced.
    if (appGameCommandsManager* commands = appGameCommandsManager::Get())
        commands->SetSpeed(mode);
    else if (genModuleChrono* chrono = genModuleChrono::Get())
        chrono->SetSpeed(mode, false);
}

void genPlayerVictoryNative(qscStackEntry* P)
{
    // The medal is the second argument, at -3, for a victory and a defeat alike.
    EndGame(true, genArgInt(P, -3));
}

void genPlayerDefeatNative(qscStackEntry* P)
{
    EndGame(false, genArgInt(P, -3));
}

void genSetMissionIDNative(qscStackEntry* P)
{
    if (simCity* city = simCity::Get())
    {
        // The mission and its sub-mission are written together, so neither keeps a value from the
        // previous mission.
        city->MisionID = genArgInt(P, -2);
        city->SubMisionID = genArgInt(P, -3);
    }
}

void genSetKeyHistoryNative(qscStackEntry* P)
{
    if (simCity* city = simCity::Get())
        city->KeyHistory = genArgString(P, -2);
}

void genSetKeyTitleNative(qscStackEntry* P)
{
    if (simCity* city = simCity::Get())
        city->KeyTitle = genArgString(P, -2);
}

void genForceCityNameNative(qscStackEntry* P)
{
    if (simCity* city = simCity::Get())
    {
        // The name is stored as text in the language in force now; a later change of language does
        // not translate it.
        city->cityName = genLocalisedText(genArgString(P, -2));
        city->cityNameEditable = false;
    }
}

void genSetCityNameNative(qscStackEntry* P)
{
    if (simCity* city = simCity::Get())
    {
        city->cityName = genLocalisedText(genArgString(P, -2));
        // The only difference from genForceCityNameNative: the name stays editable, and this also
        // lifts a lock set by an earlier forced name.
        city->cityNameEditable = true;
    }
}

void genSetTutorialEndNative(qscStackEntry* P)
{
    // Any value other than 0, negative ones included, marks the tutorial as ended, which makes
    // genShowTutorialBoxNative hide the return button.
    simCity::SetTutorialEnded(genArgInt(P, -2) != 0);
}
