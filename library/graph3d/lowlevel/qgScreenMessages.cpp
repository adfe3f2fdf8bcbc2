// qgScreenMessages: adding the lines and the object's clock.
#include "qgScreenMessages.h"

#include "qgEngineDx.h"
#include "qgFontDx.h"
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

void qgScreenMessages::Draw()
{
    qgEngineDx* engine = qgEngineDx::Get();
    qgFontDx* font = engine != nullptr ? engine->GetDebugFont() : nullptr;
    if (font == nullptr)
        return;
    const int64_t now = Now();
    for (uint32_t i = 0; i < s_LineCount; ++i)
    {
        if (m_Expiry[i] <= now || i == m_WriteIndex)
            continue;
        const uint32_t colour = (i + 1) % s_LineCount == m_WriteIndex ? 0xFFFFFFFFu : 0xFF00FF00u;
        font->DrawTxt(25.0f, 100.0f + 18.0f * float(i), 0.0f, colour, m_Lines[i].c_str(), 0);
    }
}
