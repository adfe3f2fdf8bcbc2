// qgScreenMessages: the last 20 short text lines shown over the picture, each until its expiry time.
#pragma once

#include "qkClock.h"
#include "qkErrorInfo.h"
#include "qkString.h"

#include <cstdint>
#include <memory>

// The one set of on-screen message lines of the program: a line goes into the current slot with an expiry
// of now + its duration and the slot advances modulo 20. Times come from the object's own clock (a
// performance clock unless one is given), in milliseconds since the object was made. While it lives its
// ShowError is the error registry's default handler, unless the program had put a handler of its own there
// first, which then stays in charge.
class qgScreenMessages
{
public:
    static constexpr uint32_t s_LineCount = 20;

    // The clock is taken over; null makes a performance clock. The new object becomes the program's one.
    explicit qgScreenMessages(std::unique_ptr<qkClock> clock = nullptr);
    virtual ~qgScreenMessages();
    qgScreenMessages(const qgScreenMessages&) = delete;
    qgScreenMessages& operator=(const qgScreenMessages&) = delete;

    // The program's message lines, or null when there are none.
    static qgScreenMessages* Get();

    // An empty text does nothing.
    void Add(const qkString& text, int64_t duration);
    // Draws the lines not yet expired with the engine's debug font, each at the place of its slot (25, 100 +
    // 18 x slot): the newest in white, the others in green; the slot the next line goes to is not drawn.
    // Nothing without a debug font.
    void Draw();
    const qkString& GetLine(uint32_t index) const { return m_Lines[index]; }
    int64_t GetExpiry(uint32_t index) const { return m_Expiry[index]; }
    uint32_t GetWriteIndex() const { return m_WriteIndex; }
    // Milliseconds of the object's clock since it was made.
    int64_t Now();

    // Writes the report as a line of "ErrorLog.txt" and to the debug output, its code as decimal text; in
    // full screen (no engine in a window) it is also shown as a line for 5 seconds. True.
    static bool LogError(const qkErrorInfo& info);
    // LogError, then in a window a box over the program with Abort, Retry and Ignore, captioned "Assertion
    // failed : <expression>" for an assertion, else "Error <code>", its text "<file>(<line>):\n<message>";
    // Abort ends the program with exit code -1. True.
    static bool ShowError(const qkErrorInfo& info);
    // The default handler that was in place before this object took the place.
    qkErrorHandler GetPreviousHandler() const { return m_PreviousHandler; }

private:
    qkErrorHandler m_PreviousHandler = nullptr;
    std::unique_ptr<qkClock> m_Clock;
    uint64_t m_Start = 0;
    uint32_t m_WriteIndex = 0;
    qkString m_Lines[s_LineCount];
    int64_t m_Expiry[s_LineCount] = {};
};
