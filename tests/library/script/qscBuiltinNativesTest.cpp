// Tests of the built-in value types' natives by tables of cases: integer and float arithmetic, assignments
// and conversions, comparisons, maths, and the functions of both string types.
#include "qkUniString.h"
#include "qscScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using qscNativesTest = qscTablesTest;

// Goes through qkString because the tables hold narrow literals; one row can thus feed the natives
// of both string types.
qkUniString Wide(const char* text)
{
    return qkToWideString(qkString(text));
}

// The std::string owns a copy of the characters, so a comparison with a literal compares text, not
// addresses, and does not depend on how long the object returned by qkToNarrow lives.
std::string Narrow(const qkUniString& text)
{
    return qkToNarrow(text).c_str();
}

// Each row looks up a native by its name and operand types, runs it on the addresses of two s32
// and checks the stored result. Operands are given in reading order: OpSub with 2 and 3 gives -1.
TEST_F(qscNativesTest, IntegerArithmeticWrapsAndNeverTraps)
{
    struct Case
    {
        const char* m_Op;
        int32_t m_A, m_B, m_Result;
    };
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    // Division truncates toward zero: 7 / -2 is -3, where rounding down would give -4. A zero
    // divisor gives 0. kMin / -1 would be 2147483648, one above kMax, and wraps back to kMin.
    // 65536 * 65536 is 2 to the power 32, whose low 32 bits are 0.
    const Case cases[] = {
        {"OpDiv", 7, -2, -3},      {"OpDiv", -7, 2, -3},     {"OpDiv", 5, 0, 0},         {"OpDiv", 0, 0, 0},
        {"OpDiv", kMin, -1, kMin}, {"OpDiv", kMin, 1, kMin}, {"OpDiv", kMax, -1, -kMax}, {"OpDiv", -9, -3, 3},
        {"OpAdd", kMax, 1, kMin},  {"OpSub", kMin, 1, kMax}, {"OpMul", 65536, 65536, 0}, {"OpMul", -3, 4, -12},
        {"OpAdd", 2, 3, 5},        {"OpSub", 2, 3, -1},
    };
    for (const Case& c : cases)
    {
        // No row expects 12345, so a native that leaves its result unwritten fails the comparison.
        int32_t a = c.m_A, b = c.m_B, result = 12345;
        Call(c.m_Op, {"s32", "s32"}, &result, {&a, &b});
        EXPECT_EQ(result, c.m_Result) << c.m_A << " " << c.m_Op << " " << c.m_B;
    }
    for (int32_t value : {0, 5, kMin})
    {
        int32_t result = 0;
        Call("OpSubUnary", {"s32"}, &result, {&value});
        // kMin has no positive counterpart in 32 bits, so it negates to itself. The expected value
        // is chosen by a test because writing -kMin in C++ would be signed overflow, which is
        // undefined.
        EXPECT_EQ(result, value == kMin ? kMin : -value);
    }
}

// The variable is both the left operand and the place of the result. The type names give the
// variable first and the value second, an order that matters once the two types differ.
TEST_F(qscNativesTest, IntegerCompoundAssignments)
{
    struct Case
    {
        const char* m_Op;
        int32_t m_Variable, m_Value, m_Result;
    };
    // The division rules of OpDiv hold here too: 5 /= 0 stores 0 and INT32_MIN /= -1 leaves
    // INT32_MIN. 9 /= 2 drops the remainder and stores 4, and INT32_MAX += 1 wraps to INT32_MIN.
    const Case cases[] = {
        {"OpDivAssign", 5, 0, 0},  {"OpDivAssign", INT32_MIN, -1, INT32_MIN},
        {"OpDivAssign", 9, 2, 4},  {"OpAddAssign", 5, 2, 7},
        {"OpSubAssign", 5, 7, -2}, {"OpMulAssign", 5, -3, -15},
        {"OpAssign", 5, -8, -8},   {"OpAddAssign", INT32_MAX, 1, INT32_MIN},
    };
    for (const Case& c : cases)
    {
        int32_t variable = c.m_Variable, value = c.m_Value;
        Assign(c.m_Op, {"s32", "s32"}, &variable, &value);
        EXPECT_EQ(variable, c.m_Result) << c.m_Variable << " " << c.m_Op << " " << c.m_Value;
    }
}

TEST_F(qscNativesTest, ConversionsHappenOnlyByAssignment)
{
    struct FloatToInt
    {
        float m_Value;
        int32_t m_Result;
    };
    // An f32 is truncated toward zero, so -2.7 becomes -2. Values beyond the s32 range stop at its
    // nearest end, infinity included, and NaN becomes 0. A plain C++ cast is undefined for these
    // last cases, so the native has to test for them before it casts.
    const FloatToInt toInt[] = {
        {-2.7f, -2},
        {2.7f, 2},
        {0.0f, 0},
        {1e10f, INT32_MAX},
        {-1e10f, INT32_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), INT32_MAX},
    };
    for (const FloatToInt& c : toInt)
    {
        int32_t variable = 99;
        float value = c.m_Value;
        Assign("OpAssign", {"s32", "f32"}, &variable, &value);
        EXPECT_EQ(variable, c.m_Result) << c.m_Value;
    }
    // This is 2 to the power 24 plus 1, the first positive integer an f32 cannot hold. It lies
    // halfway between 16777216 and 16777218 and rounds to the one with the even significand,
    // 16777216.
    int32_t big = 16777217;
    float asFloat = 0;
    Assign("OpAssign", {"f32", "s32"}, &asFloat, &big);
    EXPECT_EQ(asFloat, 16777216.0f);
    for (int32_t value : {5, 0, -1})
    {
        // The start value 7 is neither of the two accepted results. A nonzero s32 must be stored
        // as exactly 1: -1 gives 1, not the byte 0xFF that a plain copy of the low byte would
        // leave.
        uint8_t flag = 7;
        Assign("OpAssign", {"qkBool", "s32"}, &flag, &value);
        EXPECT_EQ(flag, value != 0 ? 1 : 0) << value;
    }
    // The lookup answers -1 when no native has exactly these operand types. An s32 therefore
    // cannot be assigned from a qkBool, and an s32 and an f32 cannot be added without an
    // assignment that converts one of them first.
    EXPECT_EQ(m_Functions.FindFunctionByTypeNames("OpAssign", qscNames({"s32", "qkBool"})), -1);
    EXPECT_EQ(m_Functions.FindFunctionByTypeNames("OpAdd", qscNames({"s32", "f32"})), -1);
}

TEST_F(qscNativesTest, FloatArithmeticAndComparisons)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* m_Op;
        float m_A, m_B, m_Result;
    };
    // The values have exact binary forms, so the results can be compared without a tolerance.
    // Dividing by zero gives 0 here, for a negative zero as well. The comparison does not check
    // the sign of that zero, since 0.0 equals -0.0.
    const Case cases[] = {
        {"OpAdd", 1.5f, 2.25f, 3.75f}, {"OpSub", 1.0f, 2.5f, -1.5f}, {"OpMul", 3.0f, -0.5f, -1.5f},
        {"OpDiv", 1.0f, 4.0f, 0.25f},  {"OpDiv", 1.0f, 0.0f, 0.0f},  {"OpDiv", 1.0f, -0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        float a = c.m_A, b = c.m_B, result = 99.0f;
        Call(c.m_Op, {"f32", "f32"}, &result, {&a, &b});
        EXPECT_EQ(result, c.m_Result) << c.m_A << " " << c.m_Op << " " << c.m_B;
    }
    // The zero rule of OpDiv does not extend to OpDivAssign on f32: 1.0 /= 0.0 leaves infinity in
    // the variable. Sharing one division helper between the two natives would change one of these
    // results.
    float variable = 1.0f, zero = 0.0f;
    Assign("OpDivAssign", {"f32", "f32"}, &variable, &zero);
    EXPECT_TRUE(std::isinf(variable));

    struct Test
    {
        const char* m_Op;
        float m_A, m_B;
        uint8_t m_Result;
    };
    // With a NaN operand every ordering and equality test is 0 and TestNotEqual is 1. A test can
    // therefore not be written as the negation of its opposite: TestSupEqual as "not
    // TestInfStrict" would give 1 for two NaNs, where 0 is expected.
    const Test tests[] = {
        {"TestEqual", 1.0f, 1.0f, 1},    {"TestNotEqual", 1.0f, 1.0f, 0},  {"TestInfStrict", 1.0f, 2.0f, 1},
        {"TestInfEqual", 2.0f, 2.0f, 1}, {"TestSupStrict", 2.0f, 2.0f, 0}, {"TestSupEqual", 2.0f, 1.0f, 1},
        {"TestEqual", nan, nan, 0},      {"TestNotEqual", nan, 1.0f, 1},   {"TestInfStrict", nan, 1.0f, 0},
        {"TestInfEqual", nan, 1.0f, 0},  {"TestSupStrict", 1.0f, nan, 0},  {"TestSupEqual", nan, nan, 0},
    };
    for (const Test& t : tests)
    {
        float a = t.m_A, b = t.m_B;
        uint8_t result = 7;
        Call(t.m_Op, {"f32", "f32"}, &result, {&a, &b});
        EXPECT_EQ(result, t.m_Result) << t.m_A << " " << t.m_Op << " " << t.m_B;
    }
}

TEST_F(qscNativesTest, IntegerAndBooleanTestsWriteOneByte)
{
    struct Case
    {
        const char* m_Op;
        const char* m_Type;
        int32_t m_A, m_B;
        uint8_t m_Result;
    };
    const Case cases[] = {
        {"TestInfStrict", "s32", -5, 3, 1}, {"TestSupStrict", "s32", -5, 3, 0}, {"TestInfEqual", "s32", 3, 3, 1},
        {"TestSupEqual", "s32", 2, 3, 0},   {"TestEqual", "s32", 4, 4, 1},      {"TestNotEqual", "s32", 4, 4, 0},
        {"OpAnd", "qkBool", 1, 0, 0},       {"OpAnd", "qkBool", 1, 1, 1},       {"OpOr", "qkBool", 0, 1, 1},
        {"OpOr", "qkBool", 0, 0, 0},        {"TestEqual", "qkBool", 1, 1, 1},   {"TestNotEqual", "qkBool", 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        int32_t a = c.m_A, b = c.m_B;
        // A qkBool operand is one byte, so the table's values are also kept as bytes. The native
        // then gets storage of the size its type has, whichever type the row names.
        uint8_t a8 = static_cast<uint8_t>(c.m_A), b8 = static_cast<uint8_t>(c.m_B);
        const bool isBool = std::string(c.m_Type) == "qkBool";
        // The first byte starts at 7, which is no valid answer, and the others hold a guard
        // pattern. A native that stored its answer as a four-byte integer would overwrite the
        // guard.
        uint8_t result[4] = {7, 0xEE, 0xEE, 0xEE};
        // The two branches of each conditional point to different types, which have no common
        // pointer type. Casting one of them to void* lets the other convert.
        Call(c.m_Op, {c.m_Type, c.m_Type}, result,
             {isBool ? static_cast<void*>(&a8) : &a, isBool ? static_cast<void*>(&b8) : &b});
        EXPECT_EQ(result[0], c.m_Result) << c.m_A << " " << c.m_Op << " " << c.m_B;
        EXPECT_EQ(result[1], 0xEE) << "a boolean result is one byte";
    }
    uint8_t variable = 0, value = 1;
    Assign("OpAssign", {"qkBool", "qkBool"}, &variable, &value);
    EXPECT_EQ(variable, 1);
}

TEST_F(qscNativesTest, MathsFunctions)
{
    const float pi = 3.14159265f;
    struct Case
    {
        const char* m_Name;
        float m_A;
        float m_B; // second argument, NaN for one-argument functions
        float m_Result;
    };
    const float one = std::numeric_limits<float>::quiet_NaN();
    // The two-argument arctangents take y before x: ATan2Deg(1, 0) is 90, the direction of the
    // positive y axis, and ATan2Rad(0, -1) is pi. With the arguments swapped, the first would give
    // 0.
    const Case cases[] = {
        {"SinDeg", 90.0f, one, 1.0f},    {"CosDeg", 180.0f, one, -1.0f}, {"TanDeg", 45.0f, one, 1.0f},
        {"ASinDeg", 1.0f, one, 90.0f},   {"ACosDeg", 0.0f, one, 90.0f},  {"ATanDeg", 1.0f, one, 45.0f},
        {"SinRad", pi / 2, one, 1.0f},   {"CosRad", 0.0f, one, 1.0f},    {"TanRad", 0.0f, one, 0.0f},
        {"ASinRad", 1.0f, one, pi / 2},  {"ACosRad", 1.0f, one, 0.0f},   {"ATanRad", 0.0f, one, 0.0f},
        {"ATan2Deg", 1.0f, 0.0f, 90.0f}, {"ATan2Rad", 0.0f, -1.0f, pi},  {"Sqrt", 2.25f, one, 1.5f},
    };
    for (const Case& c : cases)
    {
        float a = c.m_A, b = c.m_B, result = 0.0f;
        // The marker has to be found with isnan, as NaN compares unequal even to itself. The
        // outcome also decides how many type names go into the lookup, since the argument count is
        // part of a function's signature.
        if (std::isnan(c.m_B))
            Call(c.m_Name, {"f32"}, &result, {&a});
        else
            Call(c.m_Name, {"f32", "f32"}, &result, {&a, &b});
        // The tolerance grows with the expected value but does not fall below 1e-5: it is 0.0009
        // for 90 and 0.00001 for 0. A purely relative one would demand an exact result wherever 0
        // is expected.
        EXPECT_NEAR(result, c.m_Result, 1e-5f * std::max(1.0f, std::fabs(c.m_Result)))
            << c.m_Name << "(" << c.m_A << ")";
    }
    for (const char* name : {"Sqrt", "ASinRad", "ACosDeg"})
    {
        // The first letter selects an argument outside the function's domain: -1 for the square
        // root, 2 for the arcsine and arccosine, which accept -1 to 1. The result must be NaN, so
        // neither clamping the argument nor returning 0 would pass.
        float a = name[0] == 'S' ? -1.0f : 2.0f, result = 0.0f;
        Call(name, {"f32"}, &result, {&a});
        EXPECT_TRUE(std::isnan(result)) << name;
    }
    float x = 2.5f, result = 0.0f;
    Call("OpSubUnary", {"f32"}, &result, {&x});
    EXPECT_EQ(result, -2.5f);
}

TEST_F(qscNativesTest, ConcatenationWritesNumbersWithCFormats)
{
    struct Case
    {
        const char* m_Text;
        bool m_Float;
        // A double holds any s32 exactly as well as the f32 cases, so one field serves both
        // operand types. It is narrowed to the selected type before the call.
        double m_Number;
        const char* m_Result;
    };
    // Floats are written with six significant digits, as by %g. 123456789 becomes 1.23457e+08,
    // trailing zeros are dropped, and a negative zero keeps its sign. 0.0001 is still written in
    // fixed form, while 1e-5 is small enough to switch to an exponent.
    const Case cases[] = {
        {"abc", false, 5, "abc5"},
        {"", false, -12, "-12"},
        {"x", true, 0.1, "x0.1"},
        {"x", true, 2.50, "x2.5"},
        {"", true, 1.5, "1.5"},
        {"n", true, 1e20, "n1e+20"},
        {"n", true, 123456789.0, "n1.23457e+08"},
        {"n", true, 0.0001, "n0.0001"},
        {"n", true, 1e-5, "n1e-05"},
        {"n", true, -0.0, "n-0"},
        {"n", false, INT32_MIN, "n-2147483648"},
    };
    for (const Case& c : cases)
    {
        // The cast is skipped for float rows because some of them, such as 1e20, lie outside the
        // s32 range, where the conversion is undefined.
        int32_t integer = c.m_Float ? 0 : static_cast<int32_t>(c.m_Number);
        float number = static_cast<float>(c.m_Number);
        void* operand = c.m_Float ? static_cast<void*>(&number) : &integer;
        const char* type = c.m_Float ? "f32" : "s32";

        qkString text(c.m_Text), result;
        Call("OpAdd", {"qkString", type}, &result, {&text, operand});
        EXPECT_STREQ(result.c_str(), c.m_Result) << c.m_Text << " + " << c.m_Number;

        // The wide operator must give the same digits as the narrow one, so both are checked
        // against the same expected text.
        qkUniString wide = Wide(c.m_Text), wideResult;
        Call("OpAdd", {"qkUniString", type}, &wideResult, {&wide, operand});
        EXPECT_EQ(Narrow(wideResult), c.m_Result) << c.m_Text << " + " << c.m_Number;
    }
}

TEST_F(qscNativesTest, StringConcatenationAndAssignment)
{
    qkString a("ab"), b("cd"), result;
    Call("OpAdd", {"qkString", "qkString"}, &result, {&a, &b});
    EXPECT_STREQ(result.c_str(), "abcd");
    // The result storage may be an operand itself.
    Call("OpAdd", {"qkString", "qkString"}, &a, {&a, &a});
    // A native that cleared its result before reading the operands would lose "ab" here. It has to
    // build the joined text first and store it afterwards.
    EXPECT_STREQ(a.c_str(), "abab");
    // Assigning a string that was never given a text must clear the old content, not leave "old"
    // in place.
    qkString empty, target("old");
    Assign("OpAssign", {"qkString", "qkString"}, &target, &empty);
    EXPECT_TRUE(target.IsEmpty());
    // In a self-assignment source and target share their content, so releasing the old text before
    // copying would destroy the value.
    Assign("OpAssign", {"qkString", "qkString"}, &b, &b);
    EXPECT_STREQ(b.c_str(), "cd");

    qkUniString u = Wide("x"), v = Wide("yz"), uniResult;
    Call("OpAdd", {"qkUniString", "qkUniString"}, &uniResult, {&u, &v});
    EXPECT_EQ(Narrow(uniResult), "xyz");
    Assign("OpAssign", {"qkUniString", "qkUniString"}, &u, &uniResult);
    EXPECT_EQ(Narrow(u), "xyz");
}

TEST_F(qscNativesTest, StringEqualityIgnoresCaseAndInequalityIsABoolean)
{
    struct Case
    {
        const char* m_A;
        const char* m_B; // null: a string without buffer
        uint8_t m_Equal;
    };
    // Letter case is ignored but length still counts: "ab" differs from "abc". A string that was
    // never assigned equals one assigned the empty text, so the comparison must cope with a
    // missing buffer on the right.
    const Case cases[] = {
        {"ABC", "abc", 1}, {"", "", 1},      {"", nullptr, 1},
        {"", "a", 0},      {"a", "", 0},     {"A", "a", 1},
        {"abc", "abd", 0}, {"ab", "abc", 0}, {"Hello World", "hELLO wORLD", 1},
    };
    for (const char* type : {"qkString", "qkUniString"})
    {
        const int32_t notEqual = m_Functions.FindFunctionByTypeNames("TestNotEqual", qscNames({type, type}));
        ASSERT_GE(notEqual, 0);
        // The declared type has to match what the native writes. Code that uses the result as a
        // condition relies on it being a one-byte qkBool.
        EXPECT_EQ(m_Functions.GetReturnType(notEqual), Type("qkBool")) << type;
        for (const Case& c : cases)
        {
            // b receives no text when the row holds null; the "" rows go through Assign instead.
            // Both kinds of emptiness thus reach the natives.
            qkString a(c.m_A), b;
            if (c.m_B != nullptr)
                b.Assign(c.m_B);
            qkUniString wa = Wide(c.m_A), wb;
            if (c.m_B != nullptr)
                wb = Wide(c.m_B);
            const bool wide = std::string(type) == "qkUniString";
            void* left = wide ? static_cast<void*>(&wa) : &a;
            void* right = wide ? static_cast<void*>(&wb) : &b;
            uint8_t equal[4] = {7, 0xEE, 0xEE, 0xEE}, different[4] = {7, 0xEE, 0xEE, 0xEE};
            Call("TestEqual", {type, type}, equal, {left, right});
            Call("TestNotEqual", {type, type}, different, {left, right});
            // Streaming a null char pointer is undefined, hence the substitute text for rows
            // without a second string.
            EXPECT_EQ(equal[0], c.m_Equal) << type << " " << c.m_A << " == " << (c.m_B ? c.m_B : "(none)");
            // Inequality has to be the exact opposite of equality in each row, which also makes it
            // ignore case: "ABC" and "abc" are not different.
            EXPECT_EQ(different[0], c.m_Equal ? 0 : 1) << type << " " << c.m_A;
            EXPECT_EQ(different[1], 0xEE);
        }
    }
}

TEST_F(qscNativesTest, StringConversionsAndTests)
{
    struct Case
    {
        const char* m_Text;
        int32_t m_Int;
        float m_Float;
        int32_t m_Length;
    };
    // Leading blanks, tabs, line feeds and a sign are accepted, and reading stops at the first
    // character that does not fit, so "12abc" gives 12 and "abc" gives 0. StrToS32 stops at the e
    // of "1e3" and gives 1, while StrToF32 reads the exponent and gives 1000. Integers out of
    // range stop at the s32 limits.
    const Case cases[] = {
        {"12abc", 12, 12.0f, 5},
        {"abc", 0, 0.0f, 3},
        {"", 0, 0.0f, 0},
        {" 2.5", 2, 2.5f, 4},
        {"  -42x", -42, -42.0f, 6},
        {"+7", 7, 7.0f, 2},
        {"99999999999", INT32_MAX, 1e11f, 11},
        {"-99999999999", INT32_MIN, -1e11f, 12},
        {"1e3", 1, 1000.0f, 3},
        {"\t\n8", 8, 8.0f, 3},
    };
    for (const Case& c : cases)
    {
        qkString text(c.m_Text);
        qkUniString wide = Wide(c.m_Text);
        for (void* operand : {static_cast<void*>(&text), static_cast<void*>(&wide)})
        {
            // The loop passes untyped addresses, so the type name for the lookup is recovered by
            // comparing the address with that of the narrow string.
            const char* type = operand == &text ? "qkString" : "qkUniString";
            int32_t integer = -1, length = -1;
            float number = -1.0f;
            uint8_t empty = 7;
            Call("StrToS32", {type}, &integer, {operand});
            Call("StrToF32", {type}, &number, {operand});
            Call("StrLength", {type}, &length, {operand});
            Call("StrIsEmpty", {type}, &empty, {operand});
            EXPECT_EQ(integer, c.m_Int) << type << " '" << c.m_Text << "'";
            EXPECT_EQ(number, c.m_Float) << type << " '" << c.m_Text << "'";
            EXPECT_EQ(length, c.m_Length) << type << " '" << c.m_Text << "'";
            EXPECT_EQ(empty, c.m_Length == 0 ? 1 : 0) << type;
        }
    }
    // A string without buffer counts as empty everywhere.
    qkString none;
    int32_t length = -1, integer = -1;
    Call("StrLength", {"qkString"}, &length, {&none});
    // "Str" finds the native declared for qkString: the lookup accepts this shorter type name as
    // well.
    Call("StrToS32", {"Str"}, &integer, {&none});
    EXPECT_EQ(length, 0);
    EXPECT_EQ(integer, 0);
}

TEST_F(qscNativesTest, WideStringsAreEditedInPlace)
{
    qkUniString s = Wide("ab");
    // The result storage is filled beforehand to show that these functions leave it alone. They
    // append to their operand and write nothing to the result, so a caller must look for the new
    // text in the operand.
    qkUniString untouched = Wide("result");
    Call("StrAddReturn", {"qkUniString"}, &untouched, {&s});
    EXPECT_EQ(Narrow(s), "ab\n");
    EXPECT_EQ(Narrow(untouched), "result");
    int32_t length = 0;
    Call("StrLength", {"UniStr"}, &length, {&s});
    EXPECT_EQ(length, 3);
    Call("StrAddSpace", {"qkUniString"}, &untouched, {&s});
    EXPECT_EQ(Narrow(s), "ab\n ");
    // 16-bit characters count one each.
    const char16_t text[] = {0x4E2D, 0x6587, 0};
    qkUniString chinese(text);
    Call("StrLength", {"qkUniString"}, &length, {&chinese});
    EXPECT_EQ(length, 2);
}

TEST_F(qscNativesTest, PrintingWritesToTheStandardOutput)
{
    qkString text("printed");
    qkUniString wide = Wide("wide");
    int32_t result = 31;
    // From here until the captured text is fetched, standard output goes to the test framework.
    // Both prints must fall in between, and the flush hands over what stdio still buffers.
    testing::internal::CaptureStdout();
    Call("PrintStr", {"qkString"}, &result, {&text});
    Call("PrintUniStr", {"qkUniString"}, &result, {&wide});
    std::fflush(stdout);
    // The two texts follow each other directly: the natives add neither a separator nor a line
    // feed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "printedwide");
    EXPECT_EQ(result, 31); // the result is not written
}

TEST_F(qscNativesTest, DeclarationsFollowTheModulesOrder)
{
    // The position in this list is the function's number, so adding, removing or moving a
    // declaration shifts the numbers of those after it. OpAssign stands twice because overloads
    // have separate entries.
    const char* f32Order[] = {
        "OpAdd",         "OpSub",        "OpMul",       "OpDiv",     "OpAssign",     "OpAssign",      "OpAddAssign",
        "OpSubAssign",   "OpMulAssign",  "OpDivAssign", "TestEqual", "TestNotEqual", "TestInfStrict", "TestInfEqual",
        "TestSupStrict", "TestSupEqual", "OpSubUnary",  "SinRad",    "CosRad",       "TanRad",        "ASinRad",
        "ACosRad",       "ATanRad",      "SinDeg",      "CosDeg",    "TanDeg",       "ASinDeg",       "ACosDeg",
        "ATanDeg",       "ATan2Rad",     "ATan2Deg",    "Sqrt"};
    for (int32_t i = 0; i < 32; ++i)
        EXPECT_STREQ(m_Functions.GetName(i).c_str(), f32Order[i]) << i;
    // f32 32, s32 17, qkBool 6, qkString 11, qkUniString 13.
    EXPECT_EQ(m_Functions.GetFunctionCount(), 32 + 17 + 6 + 11 + 13);
    // The f32 functions take numbers 0 to 31, so number 32 opens the s32 group. Both groups begin
    // with OpAdd, and the return type tells them apart.
    EXPECT_STREQ(m_Functions.GetName(32).c_str(), "OpAdd");
    EXPECT_EQ(m_Functions.GetReturnType(32), Type("s32"));
    for (int32_t i = 0; i < m_Functions.GetFunctionCount(); ++i)
    {
        EXPECT_NE(m_Functions.GetNative(i), nullptr) << i;
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // this a prefix test. "OpAdd" and "TestEqual" must carry the operator flag, "SinRad" must
        // not.
        const bool isOperator = std::string(m_Functions.GetName(i).c_str()).rfind("Op", 0) == 0 ||
                                std::string(m_Functions.GetName(i).c_str()).rfind("Test", 0) == 0;
        EXPECT_EQ(m_Functions.GetInfo(i).m_OperatorFlag, isOperator ? 1 : 0) << m_Functions.GetName(i).c_str();
    }
    // A mangled name joins the function's name, _R_ with the result type, and the argument types.
    // Operators have an extra _M before their arguments, which plain functions such as SinRad
    // lack.
    EXPECT_STREQ(m_Functions.GetMangledName(4).c_str(), "OpAssign_R_f32_M_f32_f32");
    EXPECT_STREQ(m_Functions.GetMangledName(17).c_str(), "SinRad_R_f32_f32");
    // "bool" and "int" are accepted as names of qkBool and s32, but the mangled name uses the
    // latter. The declared result is s32 although the assigned variable is a qkBool.
    const int32_t boolFromInt = m_Functions.FindFunctionByTypeNames("OpAssign", qscNames({"bool", "int"}));
    ASSERT_GE(boolFromInt, 0);
    EXPECT_STREQ(m_Functions.GetMangledName(boolFromInt).c_str(), "OpAssign_R_s32_M_qkBool_s32");
    // Neither declaring the natives nor the lookups above may leave an entry in the report.
    EXPECT_TRUE(m_Report.m_Entries.empty());
}

} // namespace
