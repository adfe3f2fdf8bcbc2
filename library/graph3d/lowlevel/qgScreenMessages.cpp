// qgScreenMessages: adding the lines and the object's clock.
#include "qgScreenMessages.h"

#include "pfMessageBox.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkErrorManager.h"
#include "qkPerformanceClock.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Keeps a ring of 20 timed text lines for the screen and reports errors to a log and the debug
// output, then to a message box in a window or to these lines otherwise. The constructor publishes
// the object through this pointer, which is how the static error handlers find it; without an
// object they still log, but add no line.
qgScreenMessages* s_Messages = nullptr;

} // namespace

qgScreenMessages::qgScreenMessages(std::unique_ptr<qkClock> clock) : m_Clock(std::move(clock))
{
    if (!m_Clock)
        m_Clock = std::make_unique<qkPerformanceClock>();
    m_Start = m_Clock->GetTime();
    for (qkString& line : m_Lines)
        line = " ";
    s_Messages = this;
    // A handler the program installed before keeps its place; the core's own dialog gives way.
    if (qkErrorManager* errors = qkErrorManager::Get())
    {
        // The old handler is only known once it has been replaced, so ours is installed first and
        // the old one put back if it is not the core's dialog.
        m_PreviousHandler = errors->SetDefaultHandler(&qgScreenMessages::ShowError);
        if (m_PreviousHandler != &qkErrorDialogHandler)
            errors->SetDefaultHandler(m_PreviousHandler);
    }
}

qgScreenMessages::~qgScreenMessages()
{
    if (qkErrorManager* errors = qkErrorManager::Get())
        errors->SetDefaultHandler(m_PreviousHandler);
    // A newer object may have taken the pointer over; it then stays.
    if (s_Messages == this)
        s_Messages = nullptr;
}

namespace {

// The engine draws in a window (in full screen the reports are shown as lines instead of boxes).
bool InAWindow()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->IsActualWindowed();
}

// Holds the error registry's lock for a scope, or does nothing without a registry. The manager is
// kept so that Leave goes to the same one as Enter.
class RegistryLock
{
public:
    RegistryLock() : m_Manager(qkErrorManager::Get())
    {
        if (m_Manager != nullptr)
            m_Manager->GetLock().Enter();
    }
    ~RegistryLock()
    {
        if (m_Manager != nullptr)
            m_Manager->GetLock().Leave();
    }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

private:
    qkErrorManager* m_Manager;
};

} // namespace

bool qgScreenMessages::LogError(const qkErrorInfo& info)
{
    RegistryLock lock;
    char code[16];
    std::snprintf(code, sizeof code, "%d", int32_t(info.m_Code));
    qkErrorLogWrite(qkERROR_LOG_NAME, qkFileNameOfPath(info.m_File), info.m_Line, code, info.m_Message);
    qkErrorDebugOutput(info.m_File, info.m_Line, code, info.m_Message);
    if (!InAWindow())
        if (qgScreenMessages* messages = Get())
            messages->Add(qkString(info.m_Message), 5000);
    return true;
}

bool qgScreenMessages::ShowError(const qkErrorInfo& info)
{
    // Takes and leaves the registry lock itself, before it is taken again below for the texts.
    LogError(info);
    if (!InAWindow())
        return true;
    char caption[512];
    char text[1024];
    {
        RegistryLock lock;
        const char* file = qkFileNameOfPath(info.m_File);
        if (info.m_Expression != nullptr)
            std::snprintf(caption, sizeof caption, "Assertion failed : %s", info.m_Expression);
        else
            std::snprintf(caption, sizeof caption, "Error %d", int32_t(info.m_Code));
        std::snprintf(text, sizeof text, "%s(%d):\n%s", file != nullptr ? file : "", info.m_Line, info.m_Message);
    }
    // The box is shown after the lock is left, so that other threads can report while it is open.
    if (pfMessageBox(caption, text, pfMessageBoxButtons::AbortRetryIgnore, pfMessageBoxIcon::Error) ==
        pfMessageBoxAnswer::Abort)
        std::exit(-1);
    return true;
}

qgScreenMessages* qgScreenMessages::Get()
{
    return s_Messages;
}

int64_t qgScreenMessages::Now()
{
    return static_cast<int64_t>(m_Clock->GetTime() - m_Start);
}

void qgScreenMessages::Add(const qkString& text, int64_t duration)
{
    if (text.IsEmpty())
        return;
    // Once the ring has gone round, this overwrites the oldest line, expired or not. After slot 19
    // the index becomes 20 % 20 = 0.
    m_Lines[m_WriteIndex] = text;
    m_Expiry[m_WriteIndex] = Now() + duration;
    m_WriteIndex = (m_WriteIndex + 1) % s_LineCount;
}

void qgScreenMessages::Draw()
{
    qgEngineDx* engine = qgEngineDx::Get();
    qgFontDx* font = engine != nullptr ? engine->GetDebugFont() : nullptr;
    if (font == nullptr)
        return;
    const int64_t now = Now();
    for (uint32_t i = 0; i < s_LineCount; ++i)
    {
        // Unused slots have expiry 0 and so count as expired. Skipping the write slot leaves at
        // most 19 lines visible.
        if (m_Expiry[i] <= now || i == m_WriteIndex)
            continue;
        // The newest line is in the slot just before the write index, across the wrap too: with
        // index 0, slot 19 gives 20 % 20 = 0 and is white.
        const uint32_t colour = (i + 1) % s_LineCount == m_WriteIndex ? 0xFFFFFFFFu : 0xFF00FF00u;
        font->DrawTxt(25.0f, 100.0f + 18.0f * float(i), 0.0f, colour, m_Lines[i].c_str(), 0);
    }
}
