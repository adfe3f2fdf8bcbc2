// genModuleScript: the player messages of the scripts: replacements, the pausing queue, the objectives box lines.
#include "genModuleScript.h"

#include "genFuncScript.h"
#include "genFuncScriptArgs.h"
#include "genModuleChrono.h"
#include "ovwYesNoBoxModule.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "qoWidgetVScrollBar.h"

#include <string>

namespace {

// A null text becomes an empty string, since std::u16string may not be built from a null pointer.
std::u16string ToU16(const qkUniString& text)
{
    return text.c_str() != nullptr ? std::u16string(text.c_str(), text.GetLength()) : std::u16string();
}

} // namespace

void genModuleScript::ShowPauseMessage(const qkUniString& text)
{
    // One pausing box of the clock for as long as the box shows: a text put into the box already showing keeps
    // the speed the box kept.
    const bool showing = m_MessageBoxOpen && m_PauseBox != nullptr && m_PauseBox->IsVisible();
    if (!showing)
        if (genModuleChrono* chrono = genModuleChrono::Get())
            chrono->OpenPausingBox();
    if (m_PauseBox != nullptr)
        m_PauseBox->SetVisibleAndEnable(true);
    // The cast gives null when the widget is missing or is no list box. The text is then not
    // shown, but the message still counts as open.
    if (auto* list = dynamic_cast<qoWidgetListBox*>(genFindWidget("USERMESSAGE_PAUSE_LISTBOX1")))
    {
        list->Reset();
        list->InsertText(text);
        // The scroll bar only for a message longer than the box shows.
        if (qoWidgetVScrollBar* scroll = list->GetScrollBar())
            scroll->SetVisible(list->GetNbLines() > PAUSE_MESSAGE_LINES);
    }
    m_MessageBoxOpen = true;
    m_MessageCompanion = false;
}

// The counterpart of ShowPauseMessage. The guard on m_MessageBoxOpen keeps a second call from
// closing the clock's pausing box twice.
void genModuleScript::ClosePauseMessage()
{
    if (!m_MessageBoxOpen)
        return;
    if (m_PauseBox != nullptr)
        m_PauseBox->SetVisibleAndEnable(false);
    if (genModuleChrono* chrono = genModuleChrono::Get())
        chrono->ClosePausingBox();
    m_MessageBoxOpen = false;
    m_WaitPauseShown = false;
    m_WaitPauseAnswered = true;
}

// For a box hidden by something other than ClosePauseMessage: it brings the flags in line and
// leaves the clock alone.
void genModuleScript::NotePauseBoxClosed()
{
    if (!m_MessageBoxOpen)
        return;
    // The yes/no question hides the box while it asks and shows it again after the answer.
    if (m_PauseBox != nullptr && m_PauseBox->IsVisible())
        return;
    const ovwYesNoBoxModule* question = ovwYesNoBoxModule::Get();
    if (m_PauseBox != nullptr && question != nullptr && question->IsOpen())
        return;
    // The in-game screen's close button gave the clock its speed back.
    m_MessageBoxOpen = false;
    m_WaitPauseShown = false;
    m_WaitPauseAnswered = true;
}

bool genModuleScript::ShowNextPauseMessage()
{
    if (m_PauseQueue.empty() || m_MessageBoxOpen || (m_PauseBox != nullptr && m_PauseBox->IsVisible()))
        return false;
    // Copied, since the erase destroys the queue's first element.
    const qkUniString text = m_PauseQueue.front();
    m_PauseQueue.erase(m_PauseQueue.begin());
    ShowPauseMessage(text);
    return true;
}

// The pairs apply in the order they were added, each to the result of the one before, so a later
// key can also match text an earlier one put in.
void genModuleScript::ApplyTextReplacements(qkUniString& text) const
{
    std::u16string result = ToU16(text);
    for (size_t i = 0; i < m_ReplaceKeys.size() && i < m_ReplaceTexts.size(); ++i)
    {
        const std::u16string search = ToU16(genLocalisedText(m_ReplaceKeys[i]));
        // An empty search text matches at every position, and the loop below would never end.
        if (search.empty())
            continue;
        const std::u16string replacement = ToU16(m_ReplaceTexts[i]);
        // The search resumes behind the inserted text, so a replacement containing its own key is
        // not replaced again: with "N" replaced by "NN", "aNb" becomes "aNNb" and the search goes
        // on at index 3.
        for (size_t at = result.find(search); at != std::u16string::npos;
             at = result.find(search, at + replacement.size()))
            result.replace(at, search.size(), replacement);
    }
    text = qkUniString(result.c_str());
}

// Unless told to keep them, the replacements serve one message only and the next starts with none.
qkUniString genModuleScript::BuildMessage(const qkString& key, bool keepReplacements)
{
    qkUniString text = genLocalisedText(key);
    ApplyTextReplacements(text);
    if (!keepReplacements)
        ClearReplacements();
    return text;
}

void genModuleScript::AddReplacement(const qkString& key, const qkUniString& text)
{
    m_ReplaceKeys.push_back(key);
    m_ReplaceTexts.push_back(text);
}

void genModuleScript::ClearReplacements()
{
    m_ReplaceKeys.clear();
    m_ReplaceTexts.clear();
}

// The boxes are hidden and emptied before the script function runs, so a message that function
// puts up is not wiped. The function's name stays set here, so the next validation runs it again.
void genModuleScript::ValidateFreePlayerMessage()
{
    for (const char* box : {"BOX_FREEPLAYER_MSG", "BOX_FREEPLAYER_VALID_MSG"})
        if (qoWidget* widget = genFindWidget(box))
            widget->SetVisibleAndEnable(false);
    for (const char* name : {"BOX_FREEPLAYER_MSG_LISTBOX1", "BOX_FREEPLAYER_VALID_MSG_LISTBOX1"})
        if (auto* list = dynamic_cast<qoWidgetListBox*>(genFindWidget(name)))
            list->Reset();
    if (!m_ValidateFunction.IsEmpty())
        ExecScriptFunctionByName(m_ValidateFunction.c_str());
}

// Success and failure are separate bits: objective 2 uses bit value 4 in each byte. Serialize
// saves both bytes and restores them through this method, which also brings the button up to date.
void genModuleScript::SetObjectiveState(int32_t objective, bool succeeded, bool failed)
{
    if (objective < 0 || objective >= OBJECTIVE_COUNT)
        return;
    const uint8_t bit = uint8_t(1u << objective);
    m_ObjectiveSucceeded = uint8_t(succeeded ? m_ObjectiveSucceeded | bit : m_ObjectiveSucceeded & ~bit);
    m_ObjectiveFailed = uint8_t(failed ? m_ObjectiveFailed | bit : m_ObjectiveFailed & ~bit);
    qkString name;
    name.Sprintf("BOX_OBJECTIVES_VALIDATE_%d", objective + 1);
    // The button shows success only; a failed objective looks the same as an undecided one.
    if (auto* button = dynamic_cast<qoWidgetButton*>(genFindWidget(name.c_str())))
        button->SetButtonState(succeeded ? E_QO_BUTTON_STATE_CHECKED : E_QO_BUTTON_STATE_UNCHECKED);
}

bool genModuleScript::IsObjectiveSucceeded(int32_t objective) const
{
    // The range test comes first, since shifting by a negative number is undefined.
    return objective >= 0 && objective < OBJECTIVE_COUNT && (m_ObjectiveSucceeded >> objective & 1u) != 0;
}

// False does not mean success: an undecided objective has neither bit set.
bool genModuleScript::IsObjectiveFailed(int32_t objective) const
{
    return objective >= 0 && objective < OBJECTIVE_COUNT && (m_ObjectiveFailed >> objective & 1u) != 0;
}
