// Tests of pfGetSetting: settings read from the environment.
#include "pfSettings.h"

#include "ScopedSetting.h"

#include <gtest/gtest.h>

// Checks that a setting follows the environment: its text is there while the variable is set, and
// null comes back once the scope ends, as for a null or empty name.
TEST(pfSettings, ReadsTheEnvironmentAndGivesNullForAnUnsetOrInvalidName)
{
    {
        ScopedSetting setting("VH_TEST_SETTING", "value 1");
        ASSERT_NE(pfGetSetting("VH_TEST_SETTING"), nullptr);
        EXPECT_STREQ(pfGetSetting("VH_TEST_SETTING"), "value 1");
    }
    EXPECT_EQ(pfGetSetting("VH_TEST_SETTING"), nullptr);
    EXPECT_EQ(pfGetSetting(nullptr), nullptr);
    EXPECT_EQ(pfGetSetting(""), nullptr);
}
