// qkZipFormat: the DOS date-time of archive entries, in both directions.
#include "qkZipFormat.h"

#include "qkDateTime.h"
#include "qkZipEntryInfo.h"

uint32_t qkZipFormat::ToDosDateTime(const qkDateTime& time)
{
    // 0-based, as the entry's date fields count it; month 0 wraps and comes back to 0 below.
    const uint32_t month = time.m_Month - 1;
    uint32_t year = time.m_Year;
    if (year > 1980)
        year -= 1980;
    else if (year > 80)
        year -= 80;
    const uint32_t date = time.m_Day + 32 * (month + 1) + 512 * year;
    const uint32_t clock = time.m_Second / 2 + 32 * time.m_Minute + 2048 * time.m_Hour;
    return ((date & 0xFFFF) << 16) | (clock & 0xFFFF);
}

void qkZipFormat::SplitDosDateTime(qkZipEntryInfo& info)
{
    const uint32_t date = info.m_DosDate >> 16;
    const uint32_t time = info.m_DosDate & 0xFFFF;
    info.m_Year = (date >> 9) + 1980;
    info.m_Month = ((date >> 5) & 15) - 1;
    info.m_Day = date & 31;
    info.m_Hour = time >> 11;
    info.m_Minute = (time >> 5) & 63;
    info.m_Second = 2 * (time & 31);
}

qkDateTime qkZipFormat::EntryTime(const qkZipEntryInfo& info)
{
    qkDateTime time;
    time.Set(info.m_Year, info.m_Month + 1, info.m_Day, info.m_Hour, info.m_Minute, info.m_Second);
    return time;
}
