// simMediaReportKind: one kind of media report, a section of MediaReports.ini.
#pragma once

#include "qkString.h"
#include "qkUniString.h"

#include <cstdint>

// What every report of a kind shows and how long it may wait and stay: read once from its section.
class simMediaReportKind
{
public:
    int32_t m_Priority = 10;
    qkString m_Name;
    qkUniString m_Title;
    qkString m_TextKey;
    qkUniString m_Text;
    qkString m_SoundKey;
    // The longest stay or wait a section may give: a hundred years of seconds.
    static constexpr double LONGEST_SECONDS = 100.0 * 365.0 * 86400.0;
    // Milliseconds a queued report may wait, and that a shown one stays at most (0 to LONGEST_SECONDS x 1000).
    int64_t m_LongestWait = 120000;
    int64_t m_Duration = 20000;
    qkString m_VideoName;
    // Four bytes in memory order blue, green, red, alpha.
    uint32_t m_TitleColour = 0xFF000000u;
};
