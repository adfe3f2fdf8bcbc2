// Tests of the box that shows the last system error.
#include "FormatErrorMessage.h"
#include "pfLastError.h"
#include "pfMessageBox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(FormatErrorMessage, NoErrorShowsNothing)
{
    // The count of boxes runs on through the whole process, so the test compares it with a value
    // taken beforehand and not with a fixed number.
    const uint32_t before = pfMessageBoxGetLast(nullptr);
    pfSetLastError(0);
    EXPECT_FALSE(FormatErrorMessage());
    EXPECT_EQ(pfMessageBoxGetLast(nullptr), before);
}

TEST(FormatErrorMessage, ShowsTheSystemTextOfTheLastError)
{
    const uint32_t before = pfMessageBoxGetLast(nullptr);
    pfSetLastError(ENOENT);
    EXPECT_TRUE(FormatErrorMessage());
    pfMessageBoxRecord record;
    // Exactly one more box than before; the record then holds that box's contents.
    EXPECT_EQ(pfMessageBoxGetLast(&record), before + 1);
    EXPECT_STREQ(record.m_Caption, "FormatErrorMessage");
    EXPECT_STREQ(record.m_Text, std::strerror(ENOENT));
    EXPECT_EQ(record.m_Buttons, pfMessageBoxButtons::Ok);
    EXPECT_EQ(record.m_Icon, pfMessageBoxIcon::Error);
    // Clears the error again, so that it does not reach tests that run later in this process.
    pfSetLastError(0);
}
