// Tests of qkZipFormat: the DOS date-time in both directions and the signature forms.
#include "qkZipFormat.h"

#include "qkDateTime.h"
#include "qkZipEntryInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The DOS date-time written out by hand: day, month and years since 1980 in the high half; seconds / 2,
// minutes and hours in the low half.
constexpr uint32_t Dos(uint32_t years, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second)
{
    return (years << 9 | month << 5 | day) << 16 | (hour << 11 | minute << 5 | second / 2);
}

} // namespace

TEST(qkZipFormatTest, DosDateTimeBothWays)
{
    struct Case
    {
        uint32_t m_Year, m_Month, m_Day, m_Hour, m_Minute, m_Second;
        uint32_t m_Dos;
        uint32_t m_BackYear; // the year read back
    };
    const Case cases[] = {
        {2024, 2, 29, 23, 59, 58, Dos(44, 2, 29, 23, 59, 58), 2024},
        {1981, 1, 1, 0, 0, 0, Dos(1, 1, 1, 0, 0, 0), 1981},
        {99, 12, 31, 12, 30, 10, Dos(19, 12, 31, 12, 30, 10), 1999}, // a two-digit year
        {2107, 6, 15, 6, 7, 9, Dos(127, 6, 15, 6, 7, 8), 2107},      // odd seconds are rounded down
    };
    for (const Case& c : cases)
    {
        qkDateTime time;
        time.Set(c.m_Year, c.m_Month, c.m_Day, c.m_Hour, c.m_Minute, c.m_Second);
        EXPECT_EQ(qkZipFormat::ToDosDateTime(time), c.m_Dos) << c.m_Year;
        qkZipEntryInfo info;
        info.m_DosDate = c.m_Dos;
        qkZipFormat::SplitDosDateTime(info);
        const qkDateTime back = qkZipFormat::EntryTime(info);
        EXPECT_EQ(back.m_Year, c.m_BackYear);
        EXPECT_EQ(back.m_Month, c.m_Month);
        EXPECT_EQ(info.m_Month, c.m_Month - 1);
        EXPECT_EQ(back.m_Day, c.m_Day);
        EXPECT_EQ(back.m_Hour, c.m_Hour);
        EXPECT_EQ(back.m_Minute, c.m_Minute);
        EXPECT_EQ(back.m_Second, c.m_Second & ~1u);
    }
    qkDateTime zero;
    zero.Clear();
    EXPECT_EQ(qkZipFormat::ToDosDateTime(zero), 0u);
}

TEST(qkZipFormatTest, SignaturesInBothForms)
{
    uint8_t bytes[4] = {};
    qkZipFormat::PutSignature(bytes, true, qkZipFormat::s_EndRecord);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), std::string("QL\x05\x06"));
    EXPECT_TRUE(qkZipFormat::IsSignature(bytes, qkZipFormat::s_EndRecord));
    EXPECT_FALSE(qkZipFormat::IsSignature(bytes, qkZipFormat::s_LocalHeader));
    qkZipFormat::PutSignature(bytes, false, qkZipFormat::s_LocalHeader);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), std::string("PK\x03\x04"));
    bytes[1] = 'L';
    EXPECT_FALSE(qkZipFormat::IsSignature(bytes, qkZipFormat::s_LocalHeader)); // "PL" is neither form
}
