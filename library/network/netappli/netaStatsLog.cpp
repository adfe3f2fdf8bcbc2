// netaStatsLog: the trace of the lock-step traffic, gathered in memory and written to NetworkStats.txt.
#include "netaStatsLog.h"

#include "pfDebugOutput.h"
#include "qkHDFile.h"

#include <cstdio>
#include <cstring>

netaStatsLog::netaStatsLog(const char* path, std::function<double()> seconds)
    : m_Path(path), m_Seconds(std::move(seconds))
{
}

// After an explicit Shutdown the buffer is empty, so this second call writes nothing.
netaStatsLog::~netaStatsLog()
{
    Shutdown();
}

void netaStatsLog::Start()
{
    m_Buffer.Reserve(RESERVE);
    m_Cut = false;
    qkHDFile file;
    // Opening for writing truncates what an earlier run left; Flush later reopens the file to
    // append.
    if (file.Open(m_Path.c_str(), "wt"))
        file.Close();
}

void netaStatsLog::AddLine(const char* text, bool toDebugger, bool stamped)
{
    char stamp[48] = "";
    if (stamped)
        std::snprintf(stamp, sizeof(stamp), "%03.03f\t", m_Seconds ? m_Seconds() : 0.0);
    const char* body = text != nullptr ? text : "";
    // The 1 counts the newline put before each entry.
    size_t length = 1 + std::strlen(stamp) + std::strlen(body);
    if (m_Cut)
        return;
    // The test covers the whole entry, so an entry is kept complete or left out. Once cut, further
    // lines return above and do not reach the debugger output either.
    if (m_Buffer.GetLength() + length > LIMIT)
    {
        // The file cannot be written and the buffer is full: the place is marked and nothing more is kept.
        m_Buffer.Append(CUT_MARK);
        m_Cut = true;
        return;
    }
    m_Buffer.Append("\n");
    m_Buffer.Append(stamp);
    m_Buffer.Append(body);
    if (toDebugger)
    {
        qkString entry("\n");
        entry.Append(stamp);
        entry.Append(body);
        pfDebugOutput(entry.c_str());
    }
}

bool netaStatsLog::Flush()
{
    if (m_Buffer.IsEmpty())
        return true;
    qkHDFile file;
    if (!file.Open(m_Path.c_str(), "a+t"))
        return false;
    bool written = file.Write(m_Buffer.c_str(), 1, m_Buffer.GetLength()) == m_Buffer.GetLength();
    file.Close();
    // Only a complete write empties the buffer and lets AddLine take entries again after a cut.
    if (written)
    {
        m_Buffer = qkString();
        m_Buffer.Reserve(RESERVE);
        m_Cut = false;
    }
    return written;
}

void netaStatsLog::Shutdown()
{
    // The result is not looked at: what could not be written is discarded with the buffer.
    Flush();
    m_Buffer = qkString();
}
