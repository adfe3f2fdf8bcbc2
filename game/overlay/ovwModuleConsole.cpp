// ovwModuleConsole: the console's start and shutdown, its message handler, and showing and hiding it.
#include "ovwModuleConsole.h"

#include "fwkConsoleText.h"
#include "ovwWidgetText.h"
#include "qkErrorInfo.h"
#include "qoWidget.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"

namespace {

qoWidget* FindWidget(const char* name)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    return manager != nullptr ? manager->FindWidget(name) : nullptr;
}

void SetVisibleAndEnable(const char* name, bool on)
{
    if (qoWidget* widget = FindWidget(name))
        widget->SetVisibleAndEnable(on);
}

} // namespace

ovwModuleConsole::ovwModuleConsole(wdControllerBase* controller) : wdModuleBase(controller) {}

ovwModuleConsole::~ovwModuleConsole()
{
    // A console destroyed without its shutdown must not leave the registry calling into it.
    if (m_HoldsErrors)
        fwkConsoleGiveBackErrors();
    if (s_Console == this)
        s_Console = nullptr;
}

bool ovwModuleConsole::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    m_Edit = FindWidget("CONSOLE");
    m_List = FindWidget("LISTBOX1");
    if (!m_HoldsErrors)
    {
        s_Console = this;
        fwkConsoleTakeOverErrors(ShowMessage);
        m_HoldsErrors = true;
    }
    return true;
}

bool ovwModuleConsole::Shutdown()
{
    if (m_HoldsErrors)
    {
        fwkConsoleGiveBackErrors();
        m_HoldsErrors = false;
    }
    if (s_Console == this)
        s_Console = nullptr;
    s_StateValues[0] = 0;
    s_StateValues[1] = 0;
    return wdModuleBase::Shutdown();
}

bool ovwModuleConsole::ShowMessage(const qkErrorInfo& info)
{
    ovwModuleConsole* console = s_Console;
    if (console != nullptr && console->m_List != nullptr && console->m_List->GetType() == qoWidget::Type_List)
        static_cast<qoWidgetListBox*>(console->m_List)->InsertText(qkToWideString(qkString(info.m_Message)));
    // The log keeps every message the console shows.
    return fwkConsolePassOn(info);
}

void ovwModuleConsole::ShowConsole(bool show)
{
    if (show && !m_Shown)
    {
        SetVisibleAndEnable("CONSOLEBORDER", true);
        m_Shown = true;
        // The edit line takes the keyboard and is activated for typing.
        if (m_Edit != nullptr)
        {
            m_Edit->SetVisibleAndEnable(true);
            m_Edit->SetFocus(true);
        }
    }
    else if (!show && m_Shown)
    {
        SetVisibleAndEnable("CONSOLEBORDER", false);
        ClearWidgetText(m_Edit);
        if (m_Edit != nullptr)
            m_Edit->SetVisibleAndEnable(false);
        m_Shown = false;
        if (m_Edit != nullptr)
            m_Edit->SetFocus(false);
    }
}

void ovwModuleConsole::ToggleConsole()
{
    ShowConsole(!m_Shown);
}

void ovwModuleConsole::CloseConsole()
{
    SetVisibleAndEnable("CONSOLEBORDER", false);
    ClearWidgetText(m_Edit);
    // The edit line is told the closing Enter, as a press and a release, while the widget manager holds the
    // events back, so that the console's own key handler does not run the line as typed.
    qoWidgetManager* manager = qoWidgetManager::Get();
    const bool suppressed = manager != nullptr && manager->AreEventsSuppressed();
    if (manager != nullptr)
        manager->SetEventsSuppressed(true);
    if (m_Edit != nullptr)
    {
        m_Edit->SetState(qoWidget::State_KeyDown, s_CloseState);
        m_Edit->SetState(qoWidget::State_KeyUp, s_CloseState);
        // Reset and marked: the edit line and everything below it lose the focus and the highlight. The
        // keyboard goes free too, or the keys would still reach the hidden line.
        m_Edit->SetFocus(false);
        m_Edit->ClearFocus();
        m_Edit->ClearHighlight();
        m_Edit->SetVisibleAndEnable(false);
    }
    if (m_List != nullptr)
        m_List->SetVisibleAndEnable(false);
    if (manager != nullptr)
        manager->SetEventsSuppressed(suppressed);
    m_Shown = false;
}

bool ovwModuleConsole::HideOutputPanel(qoWidget*, int32_t, void*)
{
    SetVisibleAndEnable("PLAYER_OUTPUT0", false);
    s_StateValues[0] = 0;
    s_StateValues[1] = 0;
    s_StateValues[2] = 0;
    return true;
}
