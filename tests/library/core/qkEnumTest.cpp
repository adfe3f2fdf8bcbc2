// Tests of the enumeration descriptors: building from a table, names, values and their text forms.
#include "qkEnum.h"
#include "qkGlobals.h"
#include "qkMem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds enumeration descriptors from null-terminated tables of texts such as "E_B = 5" and checks
// the maps from value to name and from name to value, and the parsing and printing on top of them.
// The helper here turns the value map into standard pairs, so that a whole descriptor is compared
// with one expected list in ascending order of value. Most tests make their own local descriptor;
// the getter test instead uses the enumeration declared below, whose descriptor is shared and
// registered as a singleton.
std::vector<std::pair<uint32_t, std::string>> Entries(const qkEnum& descriptor)
{
    std::vector<std::pair<uint32_t, std::string>> entries;
    for (const auto& [value, name] : descriptor.GetValues())
        entries.emplace_back(value, name.c_str());
    return entries;
}

enum qkTestColour
{
    qkTestColour_Red,
    qkTestColour_Green = 5,
    qkTestColour_Blue,
};
// The texts must repeat the values of the enumeration: the 5 is read from the text, and Blue takes
// the next number, 6, in both.
const char* const s_ColourNames[] = {"qkTestColour_Red", "qkTestColour_Green = 5", "qkTestColour_Blue", nullptr};
qkDECLARE_ENUM_DESCRIPTOR(qkTestColour);
qkDEFINE_ENUM_DESCRIPTOR(qkTestColour, "qkTestColour_", s_ColourNames)

} // namespace

TEST(qkEnum, EntriesTakeTheRunningValueOrTheGivenOneAndLoseTheirPrefix)
{
    const char* const names[] = {"E_A", "E_B = 5", "E_C", nullptr};
    qkEnum descriptor(names, "E_");
    // A starts the running value at 0, B sets it to 5, and C goes on with 6. The numbers between
    // have no name, as the null for 1 shows below.
    EXPECT_EQ(Entries(descriptor), (std::vector<std::pair<uint32_t, std::string>>{{0, "A"}, {5, "B"}, {6, "C"}}));
    ASSERT_NE(descriptor.GetName(5), nullptr);
    EXPECT_STREQ(descriptor.GetName(5)->c_str(), "B");
    EXPECT_EQ(descriptor.GetName(1), nullptr);
}

TEST(qkEnum, ValueTextsAreDecimalOrHexadecimal)
{
    // Leading spaces and tabs are skipped, and 0x or 0X selects base 16. A minus sign wraps round
    // in 32 bits, so -3 becomes 2^32 - 3 = 0xFFFFFFFD. Text without digits gives 0.
    const struct
    {
        const char* m_Text;
        uint32_t m_Value;
    } cases[] = {
        {"0x10", 16},  {"10", 10},          {"  0x1F", 31},
        {" 0X1f", 31}, {"-3", 0xFFFFFFFDu}, {"", 0},
        {"  ", 0},     {"abc", 0},          {"0xFFFFFFFF", 0xFFFFFFFFu},
        {"\t7", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qkEnum::ParseIntOrHex(c.m_Text), c.m_Value) << '"' << c.m_Text << '"';
}

TEST(qkEnum, TheNameEndsOneCharacterBeforeTheEqualsSign)
{
    // The character before the equals sign is dropped whatever it is. In "E_B = 5" it is the
    // space, but in "E_XY=3" it is the Y, which leaves "X". With nothing before the sign the name
    // is empty.
    const char* const names[] = {"E_XY=3", "E_Next", "=9", nullptr};
    qkEnum descriptor(names, "E_");
    EXPECT_EQ(Entries(descriptor), (std::vector<std::pair<uint32_t, std::string>>{{3, "X"}, {4, "Next"}, {9, ""}}));
}

TEST(qkEnum, OnlyALeadingPrefixIsRemoved)
{
    // The first text has the prefix only in its middle and stays whole; the second loses one of
    // its two.
    const char* const names[] = {"A_E_B", "E_E_C", nullptr};
    qkEnum descriptor(names, "E_");
    EXPECT_EQ(Entries(descriptor), (std::vector<std::pair<uint32_t, std::string>>{{0, "A_E_B"}, {1, "E_C"}}));
}

TEST(qkEnum, OfTwoNamesForOneValueTheLaterWinsAndOfOneNameForTwoValuesTheHigher)
{
    // The two maps settle duplicates differently. Value 2 ends with the name "Second", and "First"
    // can no longer be parsed; "Same" keeps 7 although 4 comes later in the table.
    const char* const names[] = {"E_First = 2", "E_Second = 2", "E_Same = 7", "E_Same = 4", nullptr};
    qkEnum descriptor(names, "E_");
    EXPECT_STREQ(descriptor.GetName(2)->c_str(), "Second");
    uint32_t position = 0;
    uint32_t value = 0;
    EXPECT_FALSE(descriptor.ParseName(qkString("First"), position, value));
    EXPECT_TRUE(descriptor.ParseName(qkString("Same"), position, value));
    EXPECT_EQ(value, 7u);
}

TEST(qkEnum, ParseNameMatchesTheWholeRestExactly)
{
    const char* const names[] = {"E_A", "E_B = 5", "E_C", nullptr};
    qkEnum descriptor(names, "E_");
    const struct
    {
        const char* m_Text;
        uint32_t m_Start;
        bool m_Found;
        uint32_t m_Value;
        uint32_t m_End;
    } cases[] = {
        {"B", 0, true, 5, 1},    {"BX", 0, false, 99, 0}, {"b", 0, false, 99, 0}, {"xxC", 2, true, 6, 3},
        {"B ", 0, false, 99, 0}, {"", 0, false, 99, 0},   {"A", 7, false, 99, 7},
    };
    for (const auto& c : cases)
    {
        uint32_t position = c.m_Start;
        // The 99 is no entry's value, so finding it afterwards shows that a failed parse left the
        // output alone. The position also moves only on success: "xxC" from 2 ends at 3, while a
        // start of 7 behind the end of "A" stays 7.
        uint32_t value = 99;
        EXPECT_EQ(descriptor.ParseName(qkString(c.m_Text), position, value), c.m_Found) << c.m_Text;
        EXPECT_EQ(value, c.m_Value) << c.m_Text;
        EXPECT_EQ(position, c.m_End) << c.m_Text;
    }
}

TEST(qkEnum, TextFormsFallBackToNumbers)
{
    const char* const names[] = {"E_A", "E_B = 5", "E_C", nullptr};
    qkEnum descriptor(names, "E_");
    uint32_t position = 0;
    uint32_t value = 0;
    EXPECT_TRUE(descriptor.ReadValue(qkString("C"), position, value));
    EXPECT_EQ(value, 6u);
    position = 0;
    // "BX" is neither a name nor a number, so the 6 of the call before is kept.
    EXPECT_FALSE(descriptor.ReadValue(qkString("BX"), position, value));
    EXPECT_EQ(value, 6u);
    position = 0;
    EXPECT_TRUE(descriptor.ReadValue(qkString(" 42"), position, value));
    EXPECT_EQ(value, 42u);
    // The position counts the skipped space as well as the two digits.
    EXPECT_EQ(position, 3u);

    qkString text;
    // A value without a name is written as an unsigned decimal number. Either form is appended, so
    // the text already present stays in front.
    descriptor.AppendValue(0xFFFFFFFFu, text);
    EXPECT_STREQ(text.c_str(), "4294967295");
    text = "flags:";
    descriptor.AppendValue(5, text);
    EXPECT_STREQ(text.c_str(), "flags:B");
}

TEST(qkEnum, TheGetterMakesOneDescriptorAndRegistersItAsASingleton)
{
    // The count has to be taken before the getter's first call, since that call alone adds the
    // descriptor to the list.
    const uint32_t singletons = qkGlobals::GetSingletonList().GetCount();
    qkEnum* descriptor = qkEnumOf<qkTestColour>();
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(qkEnumOf<qkTestColour>(), descriptor);
    EXPECT_EQ(qkGlobals::GetSingletonList().GetCount(), singletons + 1);
    EXPECT_STREQ(descriptor->GetName(qkTestColour_Blue)->c_str(), "Blue");
    EXPECT_STREQ(descriptor->GetName(qkTestColour_Green)->c_str(), "Green");
}

TEST(qkEnum, ANullTableGivesAnEmptyDescriptor)
{
    qkEnum descriptor(nullptr, "E_");
    EXPECT_TRUE(descriptor.GetValues().empty());
    EXPECT_TRUE(descriptor.GetNames().empty());
}
