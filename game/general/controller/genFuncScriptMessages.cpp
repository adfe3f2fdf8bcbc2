// genFuncScriptMessages: the script functions that show the player messages and boxes and read the answers.
#include "genFuncScriptMessages.h"

#include "genFuncScriptArgs.h"
#include "genModuleScript.h"
#include "gmoGameSpeed.h"
#include "gmoGameState.h"
#include "gmoInGameScreenModule.h"
#include "gmoStartGameBox.h"
#include "ovwLightmessageModule.h"
#include "ovwModuleConsole.h"
#include "ovwYesNoBoxModule.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "qoWidgetVScrollBar.h"
#include "simCity.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The message's text, with the pending replacements (kept for the yes/no questions).
qkUniString Message(const qkString& key, bool keep = false)
{
    // Without the script module there are no replacements to apply, so the plain localised text is
    // used.
    genModuleScript* script = genModuleScript::GetInstance();
    return script != nullptr ? script->BuildMessage(key, keep) : genLocalisedText(key);
}

// A list emptied and given the text; its scroll bar shows only past that many lines.
void FillList(const char* name, const qkUniString& text, int32_t lines)
{
    // The cast also covers a missing widget: a null or a widget of another class gives null, and
    // the text is dropped.
    auto* list = dynamic_cast<qoWidgetListBox*>(genFindWidget(name));
    if (list == nullptr)
        return;
    list->Reset();
    list->InsertText(text);
    // The line count is valid only after the text is inserted. With a limit of 12, a text of 12
    // lines hides the bar and one of 13 shows it.
    if (qoWidgetVScrollBar* scroll = list->GetScrollBar())
        scroll->SetVisible(list->GetNbLines() > lines);
}

// Seconds from a script into milliseconds, in 64 bits (negative counts as 0).
int64_t Milliseconds(int32_t seconds)
{
    // The cast comes before the multiplication: 3,000,000 seconds make 3,000,000,000 milliseconds,
    // more than an int32_t can hold.
    return seconds > 0 ? int64_t(seconds) * 1000 : 0;
}

// Closes both kinds of box whichever is open, and empties both lists so that no old text is left
// for the next message.
void CloseFreePlayerBoxes()
{
    for (const char* box : {"BOX_FREEPLAYER_MSG", "BOX_FREEPLAYER_VALID_MSG"})
        if (qoWidget* widget = genFindWidget(box))
            widget->SetVisibleAndEnable(false);
    for (const char* name : {"BOX_FREEPLAYER_MSG_LISTBOX1", "BOX_FREEPLAYER_VALID_MSG_LISTBOX1"})
        if (auto* list = dynamic_cast<qoWidgetListBox*>(genFindWidget(name)))
            list->Reset();
}

// A free player box shown with its text and picture (the logo hidden without a picture).
void ShowFreePlayerBox(const char* box, const char* list, const char* logo, const qkString& key,
                       const qkString& picture)
{
    // Closing first means the plain box and the one with validation are not shown together by
    // these functions, and a new message replaces the previous one.
    CloseFreePlayerBoxes();
    if (qoWidget* widget = genFindWidget(box))
        widget->SetVisibleAndEnable(true);
    FillList(list, genLocalisedText(key), genFREE_PLAYER_LINES);
    if (qoWidget* widget = genFindWidget(logo))
    {
        const bool show = !picture.IsEmpty();
        // The texture is set only for a named picture; otherwise the logo keeps its old texture,
        // which does no harm as it is hidden just below.
        if (show)
            widget->SetTexture(picture, 0);
        // Visibility is written only when it differs, so a logo already in the wanted state is
        // left alone.
        if (widget->IsVisible() != show)
            widget->SetVisible(show);
    }
}

} // namespace

void genMsgPlayerNative(qscStackEntry* P)
{
    // Taken as it is: a '%' of the text is shown, never read as a format.
    if (ovwModuleConsole* console = ovwModuleConsole::Get())
        console->ShowPlayerMessage("%s", genArgString(P, -2).c_str());
}

void genMessageUserNative(qscStackEntry* P)
{
    // The text is built before the box is looked up, so the replacements are handled the same way
    // whether or not the box exists.
    const qkUniString text = Message(genArgString(P, -2));
    if (qoWidget* box = genFindWidget("BOX_USERMESSAGE_BLACK"))
        box->SetVisibleAndEnable(true);
    FillList("USERMESSAGE_LISTBOX1", text, genModuleScript::PAUSE_MESSAGE_LINES);
}

void genMessageUserPauseNative(qscStackEntry* P)
{
    const qkUniString text = Message(genArgString(P, -2));
    // The text is fixed at the moment of queueing: replacements registered later do not change a
    // message already waiting.
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->QueuePauseMessage(text);
}

void genShowWaitMessageUserPauseNative(qscStackEntry* P)
{
    const qkUniString text = Message(genArgString(P, -2));
    genModuleScript* script = genModuleScript::GetInstance();
    if (script == nullptr)
        return;
    // The answered flag is reset for this new message, so a script polling for the answer does not
    // take the one given to an earlier message. Unlike genMessageUserPauseNative, this bypasses
    // the queue.
    script->ShowPauseMessage(text);
    script->SetWaitPauseShown(true);
    script->SetWaitPauseAnswered(false);
}

void genIsPlayerHasAnsweredWaitMessageUserPauseNative(qscStackEntry* P)
{
    const genModuleScript* script = genModuleScript::GetInstance();
    // Reading leaves the flag as it is, so the script gets 1 on every call until the next waiting
    // message resets it. Without the script module the result is 0.
    genSetResultS32(P, script != nullptr && script->IsWaitPauseAnswered() ? 1 : 0);
}

void genFreePlayerMessageNative(qscStackEntry* P)
{
    // The key is at -2 and the picture at -3; the text is localised directly, without the pending
    // replacements.
    ShowFreePlayerBox("BOX_FREEPLAYER_MSG", "BOX_FREEPLAYER_MSG_LISTBOX1", "BOX_FREEPLAYER_MSG_LOGO",
                      genArgString(P, -2), genArgString(P, -3));
}

void genFreePlayerValidMessageNative(qscStackEntry* P)
{
    ShowFreePlayerBox("BOX_FREEPLAYER_VALID_MSG", "BOX_FREEPLAYER_VALID_MSG_LISTBOX1", "BOX_FREEPLAYER_VALID_MSG_LOGO",
                      genArgString(P, -2), genArgString(P, -3));
    // The third argument names the script function for the validation; it replaces the one stored
    // by an earlier call, in step with the box that was just replaced.
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->SetValidateFunction(genArgString(P, -4));
}

void genCloseFreePlayerMessageNative(qscStackEntry*)
{
    CloseFreePlayerBoxes();
}

void genLightMessageNative(qscStackEntry* P)
{
    const qkUniString text = Message(genArgString(P, -2));
    // The last two arguments are seconds in the script, display then wait, and become milliseconds
    // here.
    if (ovwLightmessageModule* messages = ovwLightmessageModule::Get())
        messages->AddMessage(text, genArgString(P, -3), Milliseconds(genArgInt(P, -4)), Milliseconds(genArgInt(P, -5)));
}

void genLightMessageGotoNative(qscStackEntry* P)
{
    const qkUniString text = Message(genArgString(P, -2));
    // The picture sits at -3, so the place starts at -4 and the two durations follow it at -7 and
    // -8.
    const float position[3] = {genArgFloat(P, -4), genArgFloat(P, -5), genArgFloat(P, -6)};
    // A place that is not a number would send the camera nowhere.
    for (float value : position)
        if (!std::isfinite(value))
            return;
    if (ovwLightmessageModule* messages = ovwLightmessageModule::Get())
        messages->AddMessageAt(text, genArgString(P, -3), position, Milliseconds(genArgInt(P, -7)),
                               Milliseconds(genArgInt(P, -8)));
}

void genShowPlayerYesNoNative(qscStackEntry* P)
{
    // The replacements are kept after this question, so a later message can still use them.
    const qkUniString text = Message(genArgString(P, -2), true);
    if (ovwYesNoBoxModule* question = ovwYesNoBoxModule::Get())
        question->Ask(text);
}

void genShowPlayerYesNoSpecNative(qscStackEntry* P)
{
    // The buttons keep the texts of their widgets; the two further keys are not shown.
    genShowPlayerYesNoNative(P);
}

void genIsPlayerHasAnsweredYesNoNative(qscStackEntry* P)
{
    ovwYesNoBoxModule* question = ovwYesNoBoxModule::Get();
    const bool answered = question != nullptr && question->IsAnswered();
    // The flag is cleared by the very read that reports it: a polling script gets 1 once and then
    // 0 until another answer comes. The const-less pointer is needed for this.
    if (answered)
        question->ClearAnswered();
    genSetResultS32(P, answered ? 1 : 0);
}

void genGetPlayerYesNoAnswerNative(qscStackEntry* P)
{
    const ovwYesNoBoxModule* question = ovwYesNoBoxModule::Get();
    // Without the question module the result is 0, so a script should first wait for
    // genIsPlayerHasAnsweredYesNoNative to report 1.
    genSetResultS32(P, question != nullptr ? int32_t(question->GetAnswer()) : 0);
}

void genInitPlayerPossibleEscapeNative(qscStackEntry*)
{
    // A script calls this before it starts polling, so that a key pressed earlier does not count
    // as a wish to escape.
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->SetKeyPressed(false);
}

void genIsPlayerWantEscapeNative(qscStackEntry* P)
{
    const genModuleScript* script = genModuleScript::GetInstance();
    // Polling does not reset the key state; once set it reads 1 until
    // genInitPlayerPossibleEscapeNative clears it.
    genSetResultS32(P, script != nullptr && script->IsKeyPressed() ? 1 : 0);
}

void genShowStartGameNative(qscStackEntry* P)
{
    if (qoWidget* text = genFindWidget("BOX_START_GAME_OBJECTIF"))
        text->SetText(genLocalisedText(genArgString(P, -2)));
    if (gmoStartGameBox* box = gmoStartGameBox::Get())
    {
        box->Open();
        // The box takes over from here; the fallback below must not run as well.
        return;
    }
    // Without the box's panel the game still waits: saving locked and paused.
    if (gmoInGameScreenModule* screen = gmoInGameScreenModule::Get())
        screen->SetSaveLocked(true);
    gmoSetSpeed(0, false);
}

void genShowTutorialBoxNative(qscStackEntry*)
{
    // The in-game screen does the work when it exists. The fallback touches the widgets only when
    // the box is present and still hidden, so repeated calls change nothing there.
    if (gmoInGameScreenModule* screen = gmoInGameScreenModule::Get())
        screen->ShowTutorialBox();
    else if (qoWidget* box = genFindWidget("BOXTUTORIAL_BACK"); box != nullptr && !box->IsVisible())
    {
        // As the in-game screen shows it: the box with its return button.
        box->SetVisibleAndEnable(true);
        if (qoWidget* back = genFindWidget("BOXTUTORIAL_RETURN"))
            back->SetVisibleAndEnable(true);
    }
    // This must stay after both branches, since showing the box can bring the return button with
    // it; once the tutorial has ended the button is hidden again.
    if (simCity::IsTutorialEnded())
        if (qoWidget* back = genFindWidget("BOXTUTORIAL_RETURN"))
            back->SetVisibleAndEnable(false);
}

void genShowScreenObjectifNative(qscStackEntry*)
{
    SetGameState(15);
}

void genReplaceTxtKeyNative(qscStackEntry* P)
{
    // The replacement's text is localised now, when it is registered, not when the message is
    // built.
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->AddReplacement(genArgString(P, -2), genLocalisedText(genArgString(P, -3)));
}

void genReplaceTxtS32Native(qscStackEntry* P)
{
    // The longest value, -2147483648, takes 11 characters and the terminator, which fits in 16.
    char text[16];
    std::snprintf(text, sizeof text, "%d", genArgInt(P, -3));
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->AddReplacement(genArgString(P, -2), qkToWideString(qkString(text)));
}

void genReplaceTxtF32Native(qscStackEntry* P)
{
    // Any float fits: the largest is 39 digits before the point.
    char text[64];
    // Two decimals are kept, so 3.14159 becomes "3.14". The longest finite result has a sign, 39
    // digits, the point and 2 decimals: 43 characters and the terminator.
    std::snprintf(text, sizeof text, "%.2f", double(genArgFloat(P, -3)));
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->AddReplacement(genArgString(P, -2), qkToWideString(qkString(text)));
}
