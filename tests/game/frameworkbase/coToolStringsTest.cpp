// Tests of the scratch strings: created with their room, freed, and out of range.
#include "coToolStrings.h"

#include "qkString.h"
#include "qkUniString.h"

#include <gtest/gtest.h>

TEST(coToolStrings, TwentyStringsWithRoomForTheirTextLiveFromCreationToFreeing)
{
    EXPECT_EQ(coGetToolString(0), nullptr);
    coCreateToolStrings();
    for (uint32_t i = 0; i < coTOOL_STRING_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(coGetToolString(i), nullptr);
        ASSERT_NE(coGetToolUniString(i), nullptr);
        EXPECT_GE(coGetToolString(i)->GetCapacity(), coTOOL_STRING_RESERVE);
        EXPECT_TRUE(coGetToolString(i)->IsEmpty());
        EXPECT_TRUE(coGetToolUniString(i)->IsEmpty());
    }
    EXPECT_EQ(coGetToolString(coTOOL_STRING_COUNT), nullptr);
    EXPECT_EQ(coGetToolUniString(coTOOL_STRING_COUNT), nullptr);
    qkString* first = coGetToolString(3);
    first->Assign("scratch");
    coCreateToolStrings();
    EXPECT_EQ(coGetToolString(3), first);
    coFreeToolStrings();
    EXPECT_EQ(coGetToolString(3), nullptr);
    EXPECT_EQ(coGetToolUniString(9), nullptr);
}
