// Tests of the last error code and its text.
#include "pfLastError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

// Checks that a code set as the last error is held in errno itself, and that the error text is the
// C library's own message, cut to fit the caller's buffer.
TEST(pfLastError, SetAndGetGoThroughErrno)
{
    pfSetLastError(ENOENT);
    EXPECT_EQ(pfGetLastError(), static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(errno, ENOENT);
    pfSetLastError(0);
    EXPECT_EQ(pfGetLastError(), 0u);
}

TEST(pfLastError, TextIsTheSystemsAndFitsTheBuffer)
{
    char buffer[256];
    EXPECT_EQ(std::string(pfGetErrorText(ENOENT, buffer, sizeof buffer)), std::string(std::strerror(ENOENT)));
    char small[6];
    pfGetErrorText(ENOENT, small, sizeof small);
    // Six bytes leave room for five characters and the terminating zero.
    EXPECT_EQ(std::strlen(small), 5u);
    EXPECT_EQ(std::string(small), std::string(std::strerror(ENOENT)).substr(0, 5));
}
