// qgScreenMessages: adding the lines and the object's clock.
#include "qgScreenMessages.h"

#include "qkPerformanceClock.h"

namespace {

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
}

qgScreenMessages::~qgScreenMessages()
{
    if (s_Messages == this)
        s_Messages = nullptr;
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
    m_Lines[m_WriteIndex] = text;
    m_Expiry[m_WriteIndex] = Now() + duration;
    m_WriteIndex = (m_WriteIndex + 1) % s_LineCount;
}
