// ovwModuleConsole: the console's start and shutdown, its history and message handler, its keys and the running
// of typed lines, the player's box.
#include "ovwModuleConsole.h"

#include "fwkConsoleText.h"
#include "genModuleMacro.h"
#include "ovwWidgetText.h"
#include "pfAsyncInput.h"
#include "pfScanCode.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgScreenMessages.h"
#include "qiInputDx8.h"
#include "qkErrorInfo.h"
#include "qkVString.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetEditText.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qoWidgetVScrollBar.h"
#include "wdGameModeHooks.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives null both for an unknown name and without a widget manager, so callers test one pointer
// for either case.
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

qgFontDx* EngineFont()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr ? engine->GetDebugFont() : nullptr;
}

// The first of the two extents is the width, the figure that PrintText and OnKey hold against
// MaxLinePixels.
uint32_t TextWidth(qgFontDx& font, const char* text)
{
    uint32_t extent[2] = {0, 0};
    font.GetTextExtent(text, extent, 0, 0xFFFFFFFFu);
    return extent[0];
}

// The static_cast checks nothing by itself, so the type is tested first; a list box or a null
// widget gives null and the edit-only steps are skipped.
qoWidgetEditText* AsEdit(qoWidget* widget)
{
    return widget != nullptr && widget->GetType() == qoWidget::Type_Edit ? static_cast<qoWidgetEditText*>(widget)
                                                                         : nullptr;
}

// The errors reported on other threads wait here for the main thread's next Process: the history's widgets are
// the main thread's.
std::mutex s_QueueLock;
// Filled by ShowMessage and Print off the main thread, emptied by PrintQueued and Shutdown; each
// of them holds s_QueueLock while touching it.
std::vector<std::string> s_Queued;
// Until Ignite sets it, it equals no running thread's id, so lines printed before then are queued.
std::thread::id s_MainThread;

} // namespace

ovwModuleConsole::ovwModuleConsole(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Console = this;
}

ovwModuleConsole::~ovwModuleConsole()
{
    // A console destroyed without its shutdown must not leave the registry calling into it.
    if (m_HoldsErrors)
        fwkConsoleGiveBackErrors();
    // A console constructed later has already put itself here and must stay reachable.
    if (s_Console == this)
        s_Console = nullptr;
}

bool ovwModuleConsole::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    s_Console = this;
    // The igniting thread counts as the widgets' owner; lines from other threads go through the
    // queue.
    s_MainThread = std::this_thread::get_id();
    m_Edit = nullptr;
    m_List = nullptr;
    m_Open = false;
    m_LineCount = 0;
    if (qoWidgetManager::Get() != nullptr)
    {
        SetVisibleAndEnable("CONSOLEBORDER", false);
        m_Edit = FindWidget("CONSOLE");
        if (m_Edit != nullptr)
        {
            // The edit line and the history share one handler, which compares the widget with
            // m_Edit where the difference matters.
            m_Edit->CreateCallbackTable()->m_OnStateChange = OnKey;
            m_Edit->SetVisibleAndEnable(false);
        }
        qoWidget* list = FindWidget("LISTBOX1");
        if (list != nullptr && list->GetType() == qoWidget::Type_List)
        {
            m_List = static_cast<qoWidgetListBox*>(list);
            m_List->SetVisibleAndEnable(false);
            m_List->CreateCallbackTable()->m_OnStateChange = OnKey;
            // The rows are made up front because PrintText only rewrites the text of existing rows
            // and adds none.
            for (int32_t i = 0; i < HistoryLines; ++i)
                m_List->AddLine();
        }
        // The lambda adapts the callback's signature: ClosePlayerBox takes its state as const
        // void*, which keeps qoMouseState out of the console's header.
        if (qoWidget* valid = FindWidget("PLAYER_OUTPUT0_VALID"))
            valid->CreateCallbackTable()->m_OnButtonUp = [](qoWidget* widget, int32_t button,
                                                            const qoMouseState* state) {
                return ClosePlayerBox(widget, button, state);
            };
    }
    // The flag pairs one take-over with one hand-back, however often Ignite runs; Shutdown and the
    // destructor both go by it.
    if (!m_HoldsErrors)
    {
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
    {
        // Cleared after the hand-back, so the registry's messages no longer refill the queue; the
        // braces release the lock before the base's shutdown.
        std::lock_guard<std::mutex> lock(s_QueueLock);
        s_Queued.clear();
    }
    return wdModuleBase::Shutdown();
}

// Runs on whichever thread reports the error. The name "Loader" with the message "bad size" gives
// "Loader: bad size"; a null name leaves ": bad size". Without a console the message is still
// passed on.
bool ovwModuleConsole::ShowMessage(const qkErrorInfo& info)
{
    // The warnings of code 0 reach the error log (and the screen's messages) first.
    if (info.m_Code == 0)
        qgScreenMessages::LogError(info);
    std::string line = info.m_Name != nullptr ? info.m_Name : "";
    line += ": ";
    line += info.m_Message;
    if (ovwModuleConsole* console = s_Console)
    {
        // The text goes in as an argument of "%s", so a percent sign inside a message is printed
        // as it stands and not read as a format.
        if (std::this_thread::get_id() == s_MainThread)
            console->Print("%s", line.c_str());
        else
        {
            std::lock_guard<std::mutex> lock(s_QueueLock);
            s_Queued.push_back(line);
        }
    }
    // The log keeps every message the console shows.
    return fwkConsolePassOn(info);
}

void ovwModuleConsole::Print(const char* format, ...)
{
    if (format == nullptr || EngineFont() == nullptr)
        return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // The result is the length the full text would have had, so a line cut at 511 characters still
    // counts as positive and is printed; a formatting error is negative and prints nothing.
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length <= 0 || text[0] == '\0')
        return;
    // The text is formatted before this test because the caller's arguments live only as long as
    // the call; the queue keeps a finished copy.
    if (std::this_thread::get_id() != s_MainThread)
    {
        std::lock_guard<std::mutex> lock(s_QueueLock);
        s_Queued.emplace_back(text);
        return;
    }
    PrintText(text);
}

// Must run on the main thread, since it writes to the widgets directly; Print and PrintQueued see
// to that.
void ovwModuleConsole::PrintText(const char* text)
{
    qgFontDx* font = EngineFont();
    if (font == nullptr || text == nullptr || text[0] == '\0')
        return;
    ++m_LineCount;
    // The count is also the number of rows in use. At the 101st line it becomes 101: rows 1 to 99
    // move to 0 to 98, row 99 is emptied, and the count returns to 100 so that the new text lands
    // in row 99.
    if (m_LineCount > uint32_t(HistoryLines))
    {
        if (m_List != nullptr)
        {
            // Upwards, so that each row is read before it is overwritten; downwards the last line
            // would be copied into every row.
            for (int32_t i = 0; i + 1 < HistoryLines; ++i)
            {
                qoWidgetListBoxLine* to = m_List->GetLine(i);
                qoWidgetListBoxLine* from = m_List->GetLine(i + 1);
                if (to != nullptr)
                    to->SetCellText(0, from != nullptr && from->GetCell(0) != nullptr ? from->GetCell(0)->GetText()
                                                                                      : qkUniString());
            }
            if (qoWidgetListBoxLine* last = m_List->GetLine(HistoryLines - 1))
                last->SetCellText(0, qkUniString());
        }
        m_LineCount = HistoryLines;
    }
    std::string line = " ";
    line += text;
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    if (TextWidth(*font, line.c_str()) > MaxLinePixels)
    {
        // Cut by halving: the longest prefix that fits is found in a logarithmic number of measures, so that a
        // flood of long errors costs no more than a few measures a line.
        size_t fits = 0;
        size_t wide = line.size();
        // The prefix of length fits is known to fit and that of length wide to be too wide, until
        // they are neighbours. With 100 characters of 10 pixels the middles are 50, 75, 62, 56,
        // 59, 57 and 58, and 58 characters (580 pixels) remain.
        while (wide - fits > 1)
        {
            const size_t middle = fits + (wide - fits) / 2;
            if (TextWidth(*font, line.substr(0, middle).c_str()) <= MaxLinePixels)
                fits = middle;
            else
                wide = middle;
        }
        line.resize(fits);
        line += "...";
    }
    // Without the list the line has still been counted, so GetLineCount goes on working.
    if (m_List == nullptr)
        return;
    if (qoWidgetListBoxLine* row = m_List->GetLine(int32_t(m_LineCount) - 1))
        row->SetCellText(0, qkToWideString(qkString(line.c_str())));
    // The bar moves in proportion to the filled rows: 25 lines with a range of 200 give 50, and a
    // full history gives the end of the range. The product is taken in 64 bits so that a large
    // range cannot overflow it.
    if (qoWidgetVScrollBar* bar = m_List->GetScrollBar())
        bar->SetScroll(int32_t(int64_t(m_LineCount) * bar->GetRange() / HistoryLines), bar->GetRange());
}

void ovwModuleConsole::PrintQueued()
{
    std::vector<std::string> queued;
    {
        std::lock_guard<std::mutex> lock(s_QueueLock);
        // Only the swap happens under the lock; the slow measuring and printing follow without it,
        // so reporting threads are not held up. The lines keep the order they were queued in.
        queued.swap(s_Queued);
    }
    for (const std::string& line : queued)
        PrintText(line.c_str());
}

qkUniString ovwModuleConsole::GetHistoryLine(int32_t index) const
{
    qoWidgetListBoxLine* line = m_List != nullptr ? m_List->GetLine(index) : nullptr;
    qoWidget* cell = line != nullptr ? line->GetCell(0) : nullptr;
    return cell != nullptr ? cell->GetText() : qkUniString();
}

void ovwModuleConsole::ShowPlayerMessage(const char* format, ...)
{
    if (format == nullptr)
        return;
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    SetVisibleAndEnable("PLAYER_OUTPUT0", true);
    qoWidget* box = FindWidget("LISTBOX2");
    if (box == nullptr || box->GetType() != qoWidget::Type_List)
        return;
    qoWidgetListBox* list = static_cast<qoWidgetListBox*>(box);
    // The box holds one message at a time: the former text goes before the new one is inserted.
    list->Reset();
    list->InsertTextEx(qkToWideString(qkString(text)), 0, 0, 0, 0xFFF0F078u);
}

bool ovwModuleConsole::ClosePlayerBox(qoWidget*, int32_t, const void*)
{
    SetVisibleAndEnable("PLAYER_OUTPUT0", false);
    return true;
}

void ovwModuleConsole::Open(bool on)
{
    if (on && !m_Open)
    {
        SetVisibleAndEnable("CONSOLEBORDER", true);
        m_Open = true;
        if (m_Edit != nullptr)
        {
            m_Edit->SetVisibleAndEnable(true);
            // A press of the left button gives the edit line the keyboard's focus.
            qoMouseState zeroed;
            zeroed.m_X = 0;
            zeroed.m_Y = 0;
            m_Edit->OnMouseButtonDown(0, zeroed);
        }
    }
    else if (!on && m_Open)
    {
        SetVisibleAndEnable("CONSOLEBORDER", false);
        ClearWidgetText(m_Edit);
        if (m_Edit != nullptr)
            m_Edit->SetVisibleAndEnable(false);
        m_Open = false;
        if (m_Edit != nullptr)
            m_Edit->SetFocus(false);
    }
}

void ovwModuleConsole::Toggle()
{
    Open(!m_Open);
}

// Does not look at m_Open itself; OnKey tests it before calling.
void ovwModuleConsole::CloseByKey()
{
    SetVisibleAndEnable("CONSOLEBORDER", false);
    ClearWidgetText(m_Edit);
    if (m_Edit != nullptr)
    {
        // Set before the Enter is sent, because OnKey would otherwise take the key-down with 13 on
        // the edit line as a typed Enter and call RunLine.
        s_EnterSuppressed = true;
        m_Edit->SetState(qoWidget::State_KeyDown, s_CloseState);
        m_Edit->SetState(qoWidget::State_KeyUp, s_CloseState);
        // The edit line and everything below it lose the focus and the highlight; the keyboard goes free too,
        // or the keys would still reach the hidden line.
        m_Edit->SetFocus(false);
        m_Edit->ClearFocus();
        m_Edit->ClearHighlight();
        m_Edit->SetVisibleAndEnable(false);
    }
    if (m_List != nullptr)
        m_List->SetVisibleAndEnable(false);
    // Dropped only once everything is hidden. Left set, it would make OnKey ignore every further
    // key.
    s_EnterSuppressed = false;
    m_Open = false;
}

// The leading :: picks the global function; without it the method would call itself without end.
void ovwModuleConsole::RegisterInstruction(const char* name, qkInstructionFunction callback)
{
    ::RegisterInstruction(name, callback);
}

void ovwModuleConsole::Process()
{
    const bool control = (pfGetAsyncKeyState(pfVK_CONTROL) & 0x8000) != 0;
    const bool alt = (pfGetAsyncKeyState(pfVK_MENU) & 0x8000) != 0;
    const uint8_t* now = qiInputDx8::s_CurrentKeys;
    const uint8_t* before = qiInputDx8::s_PreviousKeys;
    // C must be down now and up in the previous key state, so holding the combination toggles
    // once. This stands before the game-state test and therefore works outside the game too.
    if (control && alt && now != nullptr && before != nullptr && now[ScanCodeC] != 0 && before[ScanCodeC] == 0)
        Toggle();
    // Outside the game the queued lines and a pending refresh are kept, not lost.
    if (wdGetGameModeHooks().m_GetGameState() != InGameState)
        return;
    PrintQueued();
    if (!s_Refresh)
        return;
    s_Refresh = false;
    if (qoWidgetEditText* edit = AsEdit(m_Edit))
        edit->SetCaret(0);
    if (m_Open)
    {
        // Open(true) does nothing while the console is open, so it is closed first. Closing
        // empties the line, reopening gives it the focus again, and only then can the pending text
        // go in: empty after an accepted line, the typed text after a refused one.
        Open(false);
        Open(true);
        if (m_Edit != nullptr)
            m_Edit->SetText(m_PendingInput);
    }
    else
        m_PendingInput = qkUniString();
}

void ovwModuleConsole::RecordLine(const qkString& line)
{
    genModuleMacro* macro = genModuleMacro::GetInstance();
    if (macro == nullptr || !macro->IsRecording() || !macro->IsCategoryEnabled("standard"))
        return;
    macro->AppendWait();
    // A line whose first word is "x" is script text: it is recorded as a statement of its own.
    qkString trimmed;
    // Leading blanks and tabs go first, so that a leading "x" stands at index 0 and the cut below
    // can count from there.
    uint32_t start = 0;
    while (start < line.GetLength() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    trimmed.AssignRange(line, start, line.GetLength());
    qkVString tokens;
    tokens.ParseTokens(trimmed, 0);
    if (!tokens.empty() && (tokens[0].IsEqual("x") || tokens[0].IsEqual("X")))
    {
        qkString statement;
        // Skips the "x" and the one separator after it: "  x foo();" is trimmed to "x foo();" and
        // recorded as "foo();".
        statement.AssignRange(trimmed, 2, trimmed.GetLength());
        macro->AppendStatement(statement);
    }
    else
        macro->AppendInstruction(line);
    macro->MarkAction();
}

void ovwModuleConsole::RunLine()
{
    // A copy, because the widget is emptied before the line is echoed and recorded.
    const qkString line = m_Edit != nullptr ? qkToNarrow(m_Edit->GetText()) : qkString();
    qkInstruction* instructions = qkInstruction::Get();
    if (instructions == nullptr)
        InitDecodeInstruction();
    // Fetched again, since the first pointer is still null when the instruction table has just
    // been made.
    instructions = qkInstruction::Get();
    // Recording is tested only after the line has run, so a line that switches it on would itself
    // be recorded and one that switches it off would not.
    if (instructions != nullptr && instructions->ExecuteLine(line))
    {
        ClearWidgetText(m_Edit);
        Print("%s", line.c_str());
        RecordLine(line);
        m_PendingInput = qkUniString();
    }
    else if (m_Edit != nullptr)
        m_PendingInput = m_Edit->GetText();
    // Set for accepted and refused lines alike; the edit line is put right in the next in-game
    // Process, not inside the key callback that led here.
    s_Refresh = true;
}

void ovwModuleConsole::OnKey(qoWidget* widget, int32_t kind, intptr_t value, intptr_t, intptr_t, intptr_t)
{
    ovwModuleConsole* console = s_Console;
    // The console's own closing Enter runs nothing.
    if (console == nullptr || widget == nullptr || s_EnterSuppressed)
        return;
    // Both sides are cut to 32 bits, so the code 0xFFFF00DE matches whether or not its sign was
    // extended to the pointer's width.
    if (kind == qoWidget::State_KeyUp && int32_t(value) == int32_t(CloseKeyUp))
    {
        if (console->m_Open)
        {
            qoWidget* edit = console->m_Edit;
            if (edit != nullptr && !edit->GetText().IsEmpty() &&
                edit->GetText()[edit->GetText().GetLength() - 1] == CloseKeyCharacter)
                ClearWidgetText(edit);
            console->CloseByKey();
        }
        return;
    }
    if (kind != qoWidget::State_KeyDown && kind != qoWidget::State_KeyUp)
        return;
    if (!widget->GetText().IsEmpty())
        if (qoWidgetEditText* edit = AsEdit(widget))
            if (qgFontDx* font = EngineFont())
            {
                // The limit follows the text at each key event: 40 characters that fit give a
                // limit of 41, room for one more, while 60 characters wider than 580 pixels give
                // 60 and typing stops.
                const qkString narrow = qkToNarrow(widget->GetText());
                const int32_t length = int32_t(widget->GetText().GetLength());
                edit->SetMaxLength(TextWidth(*font, narrow.c_str()) > MaxLinePixels ? length : length + 1);
            }
    // Only the press on the edit line runs it, so the release does not run it a second time and
    // Enter on the history does nothing.
    if (kind == qoWidget::State_KeyDown && value == s_CloseState && widget == console->m_Edit)
        console->RunLine();
}
