// Tests of the one last error that the window operations and the system calls share, and the two boxes that show it.
#include "qkShowLastError.h"
#include "FormatErrorMessage.h"
#include "pfMessageBox.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The text of the box shown by `show`, or "" when it showed none.
template <class Show> std::string BoxTextOf(Show show)
{
    const uint32_t before = pfMessageBoxGetLast(nullptr);
    pfMessageBoxRecord record;
    if (!show() || pfMessageBoxGetLast(&record) != before + 1)
        return "";
    EXPECT_STREQ(record.m_Caption, "FormatErrorMessage");
    return record.m_Text;
}

} // namespace

TEST(qkShowLastError, AFailedWindowOperationLeavesItsCodeInTheSystemLastError)
{
    pfSetLastError(0);
    EXPECT_EQ(pfCreateWindow(0, "NoSuchClass", "x", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(pfGetLastError(), static_cast<uint32_t>(pfERROR_CLASS_UNKNOWN));
    EXPECT_EQ(BoxTextOf(qkShowLastError), "Cannot find window class.");
    // The core's box sees the same pending error, with the system's text for the code.
    EXPECT_FALSE(BoxTextOf(FormatErrorMessage).empty());
    pfSetLastError(0);
}

TEST(qkShowLastError, ASystemErrorIsShownWithTheSystemTextByEitherBox)
{
    pfSetLastError(ENOENT);
    EXPECT_EQ(BoxTextOf(qkShowLastError), std::strerror(ENOENT));
    EXPECT_EQ(BoxTextOf(FormatErrorMessage), std::strerror(ENOENT));
    pfSetLastError(0);
    EXPECT_EQ(BoxTextOf(qkShowLastError), "");
    EXPECT_EQ(BoxTextOf(FormatErrorMessage), "");
}
