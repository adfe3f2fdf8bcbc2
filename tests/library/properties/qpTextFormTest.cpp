// Tests of the text forms of the scalar, boolean and string values: what FromString reads and ToString writes.
#include "qpFactories.h"
#include "qpTestSupport.h"
#include "qpValueVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Scans the factory table for an entry with exactly this name, case included, and hands back a new
// variable that the handle destroys through qkDELETE. A name that is not in the table gives null,
// so a caller has to check the result before using it.
qpVariablePtr Make(const char* typeName)
{
    // Passed by reference and filled in by the call below; the loop bound depends on it.
    uint32_t count = 0;
    const qpVariableFactoryEntry* entries = qpGetVariableFactories(count);
    for (uint32_t i = 0; i < count; ++i)
        if (std::strcmp(entries[i].m_Name, typeName) == 0)
            return qpVariablePtr(entries[i].m_Factory());
    return nullptr;
}

// Starts from an empty string because the number types append to what is already there. The result
// is copied into a std::string, so it outlives the local text.
std::string FormText(qpVariable& variable)
{
    qkString text;
    EXPECT_TRUE(variable.ToString(text));
    return text.c_str();
}

// One row of the table. Integer rows with values out of range show how the low bits are kept:
// 70000 read as s16 is 70000 - 65536 = 4464, 200 read as s8 is 200 - 256 = -56, and 300 read as u8
// is 300 - 256 = 44.
struct ReadCase
{
    const char* m_Type;
    const char* m_Input;
    // What FromString returns. A lone "-" counts as read and gives 0, while "x" is refused; both
    // leave the text "0", so only this field tells them apart.
    bool m_Result;
    const char* m_Text; // ToString afterwards, from a value that started at zero or empty
};

// The table of what each type reads. Integers keep their low bits; 64-bit values are read whole; floats read
// back exactly; unreadable text changes nothing.
const ReadCase s_ReadCases[] = {
    {"s32", "  -12x", true, "-12"},
    {"s32", "x", false, "0"},
    {"s32", "-", true, "0"},
    {"s32", "\t\r\n 7", true, "7"},
    {"s32", "2147483648", true, "-2147483648"},
    {"s32", "", false, "0"},
    {"u32", "-1", true, "4294967295"},
    {"u32", "4294967295", true, "4294967295"},
    {"s16", "70000", true, "4464"},
    {"s16", "-32768", true, "-32768"},
    {"u16", "65537", true, "1"},
    {"s8", "-3", true, "-3"},
    {"s8", "200", true, "-56"},
    {"u8", "300", true, "44"},
    {"u8", "-1", true, "255"},
    {"s64", "-1", true, "-1"},
    {"s64", "4294967301", true, "4294967301"},
    {"s64", "9223372036854775807", true, "9223372036854775807"},
    {"s64", "-9223372036854775808", true, "-9223372036854775808"},
    {"u64", "18446744073709551615", true, "18446744073709551615"},
    {"u64", "-1", true, "18446744073709551615"},
    {"u64", "x1", false, "0"},
    {"qkBool", "2", true, "1"},
    {"qkBool", "256", true, "0"},
    {"qkBool", "true", false, "0"},
    {"qkBool", " 1 ", true, "1"},
    {"f32", "1.5", true, "1.5"},
    {"f32", "2.75xyz", true, "2.75"},
    {"f32", "1.2345678", true, "1.2345678"},
    {"f32", "0.1", true, "0.1"},
    {"f32", "1e+20", true, "1e+20"},
    {"f32", "3.4028235e+38", true, "3.4028235e+38"},
    {"f32", "1e-45", true, "1e-45"},
    {"f32", "-0", true, "-0"},
    {"f32", "inf", true, "inf"},
    {"f32", "-INF", true, "-inf"},
    {"f32", "-", true, "0"},
    {"f32", "abc", false, "0"},
    {"f64", "0.1", true, "0.1"},
    {"f64", "1.7976931348623157e+308", true, "1.7976931348623157e+308"},
    {"f64", "5e-324", true, "5e-324"},
    {"f64", "123456789.125", true, "123456789.125"},
    {"qkString", "\"\"", true, ""},
    {"qkString", "\"word\"", true, "\"word\""},
    {"qkString", "  two words ", true, "  two words "},
    {"qkString", "", true, ""},
    {"qkUniString", "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x8F\xA0", true, "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x8F\xA0"},
    {"qkUniString", "", true, ""},
};

TEST(qpTextForm, EveryTypeReadsAndWritesItsTable)
{
    for (const ReadCase& c : s_ReadCases)
    {
        // All rows fail on the same source lines, so the trace adds the type and the input to the
        // message.
        SCOPED_TRACE(std::string(c.m_Type) + " from '" + c.m_Input + "'");
        // A new variable for each row, so a refused input must show the type's starting value and
        // not a leftover of the previous row.
        qpVariablePtr variable = Make(c.m_Type);
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(variable->FromString(qkString(c.m_Input)), c.m_Result);
        // Checked after a refusal as well: this is what proves that unreadable text changes
        // nothing.
        EXPECT_EQ(FormText(*variable), c.m_Text);
    }
}

TEST(qpTextForm, NumbersAppendAndStringsReplace)
{
    struct Case
    {
        const char* m_Type;
        const char* m_Value;
        const char* m_Text;
    };
    const Case cases[] = {
        {"qkBool", "1", "a1"}, {"s32", "5", "a5"},         {"f32", "-2.5", "a-2.5"},
        {"u64", "7", "a7"},    {"qkString", "new", "new"}, {"qkUniString", "new", "new"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Type);
        qpVariablePtr variable = Make(c.m_Type);
        ASSERT_TRUE(variable->FromString(qkString(c.m_Value)));
        // The text is not empty on purpose: s32 has to turn "a" into "a5", while a string type
        // drops the "a" and leaves "new".
        qkString text("a");
        EXPECT_TRUE(variable->ToString(text));
        EXPECT_STREQ(text.c_str(), c.m_Text);
    }
}

// Every float and double written as text reads back to the very same bits.
TEST(qpTextForm, FloatsReadBackBitForBit)
{
    // The values sit at the edges of the format. 16777217 is 2^24 + 1, which a float cannot hold,
    // so the literal is already rounded to 16777216 and that is what must come back.
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            3.14159274f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::epsilon(),
                            -123456.789f,
                            16777217.0f,
                            std::numeric_limits<float>::infinity()};
    for (const float f : floats)
    {
        qpValueVariable<float> out(f);
        qpValueVariable<float> back;
        // Declared inside the loop because ToString appends; a shared string would collect the
        // digits of several numbers.
        qkString text;
        out.ToString(text);
        ASSERT_TRUE(back.FromString(text)) << text.c_str();
        // Compares bytes and not values, so a lost sign of zero or a last-bit rounding error would
        // show.
        EXPECT_EQ(std::memcmp(back.GetValuePtr(), &f, sizeof(f)), 0) << text.c_str();
    }
    // -9007199254740993 is -(2^53 + 1) and is rounded to an even neighbour in the literal; the
    // last entry is the largest subnormal double, just below min().
    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              -9007199254740993.0,
                              2.2250738585072009e-308};
    for (const double d : doubles)
    {
        qpValueVariable<double> out(d);
        qpValueVariable<double> back;
        qkString text;
        out.ToString(text);
        ASSERT_TRUE(back.FromString(text)) << text.c_str();
        EXPECT_EQ(std::memcmp(back.GetValuePtr(), &d, sizeof(d)), 0) << text.c_str();
    }
    // A NaN is checked apart from the others, and only for being a NaN: its payload bits are not
    // compared.
    qpValueVariable<float> nan(std::numeric_limits<float>::quiet_NaN());
    qpValueVariable<float> back;
    qkString text;
    nan.ToString(text);
    ASSERT_TRUE(back.FromString(text));
    EXPECT_TRUE(std::isnan(*back.GetValuePtr()));
}

// Wide strings go through UTF-8, so every 16-bit value comes back, lone surrogates included.
TEST(qpTextForm, WideStringsReadBackWhole)
{
    // Each row is an array of eight units padded with zeros, so the length ends at the first zero.
    // The third row holds a surrogate pair and an x, three units; the last two hold a high and a
    // low surrogate without a partner.
    const char16_t texts[][8] = {u"abc", u"\u00E9\u20AC", u"\U0001F3E0x", {0xD800, u'a', 0}, {u'b', 0xDFFF, 0}};
    for (const auto& wide : texts)
    {
        qpValueVariable<qkUniString> out{qkUniString(wide)};
        qpValueVariable<qkUniString> back;
        qkString text;
        out.ToString(text);
        ASSERT_TRUE(back.FromString(text));
        EXPECT_EQ(qkWcsLen(back.GetValuePtr()->c_str()), qkWcsLen(wide));
        // Two bytes per unit. The terminator is left out, as the length check above covers it.
        EXPECT_EQ(std::memcmp(back.GetValuePtr()->c_str(), wide, 2 * qkWcsLen(wide)), 0);
    }
}

TEST(qpTextForm, ToIntegerReadsTheTextThatBeginsTheValue)
{
    qpValueVariable<float> f(2.75f);
    int32_t number = 0;
    EXPECT_TRUE(f.ToInteger(number));
    // The fraction is dropped: 2.75 gives 2.
    EXPECT_EQ(number, 2);
    qpValueVariable<qkString> apples{qkString("12 apples")};
    EXPECT_TRUE(apples.ToInteger(number));
    EXPECT_EQ(number, 12);
    qpValueVariable<qkString> words{qkString("apples")};
    // A value that no successful read here would give, so the check below shows that a failed
    // ToInteger leaves its output alone.
    number = 99;
    EXPECT_FALSE(words.ToInteger(number));
    EXPECT_EQ(number, 99);
}

} // namespace
