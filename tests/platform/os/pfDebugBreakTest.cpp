// Tests of pfDebugBreak: without a debugger the break does nothing and the process goes on.
#include "pfDebugBreak.h"

#include <gtest/gtest.h>

TEST(pfDebugBreak, WithoutADebuggerTheBreakReturns)
{
    if (pfIsDebuggerAttached())
        GTEST_SKIP() << "a debugger is attached: the break would stop in it";
    pfDebugBreak();
    SUCCEED();
}
