// Tests of the fire system types' names: the node names the systems get and the types read back from them.
#include "secEFireSystemType.h"
#include "qkEnum.h"

#include <gtest/gtest.h>

#include <string>

TEST(secEFireSystemType, NamesWithoutThePrefixAndBack)
{
    struct Case
    {
        uint32_t type;
        const char* name;
    };
    const Case cases[] = {
        {secEFireSystemType_FIRE, "FIRE"},
        {secEFireSystemType_SMOKE, "SMOKE"},
        {secEFireSystemType_MAX, "MAX"},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(secFireSystemTypeName(c.type), nullptr);
        EXPECT_STREQ(secFireSystemTypeName(c.type), c.name);
        EXPECT_EQ(secFireSystemTypeOfName(c.name), c.type);
    }
    EXPECT_EQ(qkEnumOf<secEFireSystemType>()->GetNames().size(), 3u);
    EXPECT_EQ(secFireSystemTypeName(3), nullptr);
}

TEST(secEFireSystemType, OtherNamesAreReadAsNumbers)
{
    struct Case
    {
        const char* name;
        uint32_t type;
    };
    const Case cases[] = {
        {"1", 1},
        {"7", 7},
        {"fire", 0}, // names are told apart by case: "fire" is no number either
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(secFireSystemTypeOfName(c.name), c.type) << c.name;
    EXPECT_EQ(secFireSystemTypeOfName(nullptr), 0u);
}
