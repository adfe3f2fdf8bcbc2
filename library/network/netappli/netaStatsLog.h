// netaStatsLog: the trace of the lock-step traffic, gathered in memory and written to NetworkStats.txt.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <functional>

class netaStatsLog
{
public:
    // The buffer's room at start, and the size at which it stops growing while the file cannot be written.
    static constexpr uint32_t RESERVE = 0x20000;
    static constexpr uint32_t LIMIT = 16u << 20;
    // The line that marks the place where entries were left out.
    static constexpr const char* CUT_MARK = "\n[entries left out: the statistics file could not be written]";

    // seconds: the core clock's time for the stamps.
    netaStatsLog(const char* path, std::function<double()> seconds);
    ~netaStatsLog();
    netaStatsLog(const netaStatsLog&) = delete;
    netaStatsLog& operator=(const netaStatsLog&) = delete;

    // Empties the file ("wt") and reserves the buffer.
    void Start();
    // Appends "\n", then "%03.03f\t" of the clock when stamped, then the text; and the same entry to the
    // debugger output when asked.
    void AddLine(const char* text, bool toDebugger = true, bool stamped = true);
    // Appends the buffer to the file ("a+t") and empties it; keeps it when the file cannot be opened.
    bool Flush();
    // Flush, then frees the buffer.
    void Shutdown();

    const qkString& GetBuffer() const { return m_Buffer; }
    bool IsCut() const { return m_Cut; }

private:
    qkString m_Path;
    std::function<double()> m_Seconds;
    qkString m_Buffer;
    bool m_Cut = false;
};
