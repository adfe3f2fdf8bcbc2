// Tests of the editor's desktop windows in the desktop's headless form.
#include "qseDesktopHostTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST_F(qseDesktopHostTest, HeadlessTheEditorOpensCompilesShowsTheOutputAndSteps)
{
    setenv("VH_DESKTOP", "headless", 1);
    setenv("VH_MESSAGEBOX", "headless", 1);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(pfDesktopApp::IsHeadless());
    OpenCompileAndStep();
}

} // namespace
