// Tests of colour, point and vector variables: text forms, element access, comparison and storing.
#include "qpMemberVariable.h"
#include "qpPointerVariable.h"
#include "qpRestrictionLimit.h"
#include "qpTestSupport.h"
#include "qpValueVariable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

namespace {

// Wraps colours, points and vectors in property variables, turns them into text and back, and
// checks the stored value after each step. The helper here reads a variable for most of the
// checks: it hands ToString a string that may already hold a start text, and since ToString
// appends, the result shows prefix and value together. The tables of cases build a new variable
// for each input, so a refused read shows as the untouched start value. Later tests change
// elements in place, store whole vectors and clone them. No test depends on another having run.
template <class T> std::string TypedText(qpTypedVariable<T>& variable, const char* start = "")
{
    qkString text(start);
    EXPECT_TRUE(variable.ToString(text));
    return text.c_str();
}

TEST(qpColor, TextFormsAndReading)
{
    qpValueVariable<qgColor> color(qgColor(255, 0, 0, 255));
    EXPECT_EQ(color.GetType(), qpTYPE_COLOR);
    EXPECT_STREQ(color.GetTypeName(), "qgColor");
    EXPECT_EQ(TypedText(color), "255,0,0,255");
    // Packed into 32 bits, the two components of 255, red and alpha, fill the upper two bytes;
    // green and blue, both 0, fill the lower two.
    EXPECT_EQ(color.GetValuePtr()->m_Value, 0xFFFF0000u);
    struct Case
    {
        const char* m_Input;
        bool m_Result;
        const char* m_Text;
    };
    // A component outside 0 to 255 is not refused but keeps its low byte: 300 - 256 = 44, and -1
    // becomes 255. A missing fourth component reads as 255, yet a trailing comma promises one and
    // fails. A semicolon ends the colour, so the 4 in "1,2,3;4" is not read as alpha.
    const Case cases[] = {
        {"255,128,0", true, "255,128,0,255"},
        {"1,2,3,4", true, "1,2,3,4"},
        {"300,0,0", true, "44,0,0,255"},
        {"-1 2 3", true, "255,2,3,255"},
        {"1, 2, 3, 4", true, "1,2,3,4"},
        {"", false, "9,9,9,9"},
        {"1,2", false, "9,9,9,9"},
        {"1,2,3,", false, "9,9,9,9"},
        {"1,2,3;4", true, "1,2,3,255"},
    };
    for (const Case& c : cases)
    {
        // The start value makes partial writes visible: "1,2" has to leave 9,9,9,9 and not
        // 1,2,9,9.
        qpValueVariable<qgColor> v(qgColor(9, 9, 9, 9));
        EXPECT_EQ(v.FromString(qkString(c.m_Input)), c.m_Result) << c.m_Input;
        EXPECT_EQ(TypedText(v), c.m_Text) << c.m_Input;
    }
    // As an integer a colour gives its first component, not its packed 32-bit value.
    int32_t red = 0;
    EXPECT_TRUE(color.ToInteger(red));
    EXPECT_EQ(red, 255);
}

TEST(qpPoint, TextFormsAndReading)
{
    qpValueVariable<qpP2f> p2{qpP2f{{1.0f, 2.0f}}};
    EXPECT_EQ(TypedText(p2, "x="), "x=1,2");
    EXPECT_STREQ(p2.GetTypeName(), "P2f");
    qpValueVariable<qpP3f> p3;
    // Blank, semicolon and comma each serve as the one separator; in "1, 2, 3" the blank after the
    // comma is passed over as well.
    for (const char* text : {"1 2 3", "1;2;3", "1, 2, 3"})
    {
        EXPECT_TRUE(p3.FromString(qkString(text))) << text;
        EXPECT_EQ(TypedText(p3), "1,2,3") << text;
    }
    // Two components are too few for a P3f, and the 1,2,3 left by the loop must survive the failed
    // read whole.
    EXPECT_FALSE(p3.FromString(qkString("4,5")));
    EXPECT_EQ(TypedText(p3), "1,2,3");
    qpValueVariable<qpP2f> twoCommas;
    EXPECT_FALSE(twoCommas.FromString(qkString("4,,5"))); // two characters between components: the next fails
    EXPECT_TRUE(p3.FromString(qkString("1.2345678,0,0")));
    EXPECT_EQ(TypedText(p3), "1.2345678,0,0"); // floats keep every digit they need
    qpValueVariable<qpP2u32> u;
    // A negative number wraps in an unsigned component: -1 becomes 2^32 - 1 = 4294967295.
    EXPECT_TRUE(u.FromString(qkString("-1,5")));
    EXPECT_EQ(TypedText(u), "4294967295,5");
    EXPECT_TRUE(u.FromString(qkString("4294967295,0")));
    EXPECT_EQ((*u.GetValuePtr())[0], 4294967295u);
    qpValueVariable<qpP4s32> s4;
    EXPECT_TRUE(s4.FromString(qkString("-3,7,0,-2147483648")));
    EXPECT_EQ(TypedText(s4), "-3,7,0,-2147483648");
    // ToInteger takes the first component of a point and cuts the fraction, so 2.75 gives 2; the
    // other two play no part.
    qpValueVariable<qpP3f> ints{qpP3f{{2.75f, -1.0f, 0.0f}}};
    int32_t first = 0;
    EXPECT_TRUE(ints.ToInteger(first));
    EXPECT_EQ(first, 2);
}

TEST(qpPoint, EqualityAndStoring)
{
    // 0.0 and -0.0 differ in their bits but are equal as floats, so points must be compared by
    // value and not as raw memory.
    qpValueVariable<qpP3f> a{qpP3f{{1.0f, 0.0f, 2.0f}}}, b{qpP3f{{1.0f, -0.0f, 2.0f}}};
    EXPECT_TRUE(a.IsEqual(b));
    // NaN equals nothing, itself included. Comparing the variable with itself also shows that
    // IsEqual takes no shortcut for equal addresses.
    qpValueVariable<qpP3f> nan{qpP3f{{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}}};
    EXPECT_FALSE(nan.IsEqual(nan));
    // Float and integer points have the same number of components, but no conversion takes place:
    // a different type is neither equal nor assignable.
    qpValueVariable<qpP3s32> other;
    EXPECT_FALSE(a.IsEqual(other));
    EXPECT_FALSE(a.Assign(other));
    // The flag blocks both ways of storing, from another variable and from text, while the value
    // given at construction stays.
    qpValueVariable<qpP3f> readOnly(qpP3f{}, qpEFlag_READONLY);
    EXPECT_FALSE(readOnly.Assign(a));
    EXPECT_FALSE(readOnly.FromString(qkString("1,2,3")));
    EXPECT_TRUE(readOnly.HasFlag(qpEFlag_READONLY));
    EXPECT_EQ((*readOnly.GetValuePtr())[0], 0.0f);
}

TEST(qpVector, TextFormsOfEveryElementKind)
{
    qpValueVariable<qkVector<int32_t>> empty;
    // The text of a vector is its count, then ":;", then each element followed by a semicolon. An
    // empty vector still writes its count and the mark.
    EXPECT_EQ(TypedText(empty, "v"), "v0:;");
    EXPECT_EQ(empty.GetType(), qpTYPE_VECTOR | qpTYPE_S32);
    EXPECT_EQ(empty.GetElementType(), qpTYPE_S32);
    EXPECT_STREQ(empty.GetTypeName(), "qkVector<s32>");
    qpValueVariable<qkVector<int32_t>> s32{qkVector<int32_t>{1, 2, 3}};
    EXPECT_EQ(TypedText(s32), "3:;1;2;3;");
    qpValueVariable<qkVector<qpP3f>> points{qkVector<qpP3f>{qpP3f{{1, 2, 3}}, qpP3f{{4.5f, 5, 6}}}};
    EXPECT_EQ(TypedText(points), "2:;1,2,3;4.5,5,6;");
    qpValueVariable<qkVector<qgColor>> colors{qkVector<qgColor>{qgColor(255, 0, 0, 255), qgColor(0, 0, 0, 128)}};
    EXPECT_EQ(TypedText(colors), "2:;255,0,0,255;0,0,0,128;");
    qkVString words;
    words.push_back(qkString("ab"));
    words.push_back(qkString("c d"));
    qpValueVariable<qkVString> strings(words);
    EXPECT_STREQ(strings.GetTypeName(), "qkVector<qkString>");
    EXPECT_EQ(TypedText(strings), "2:;\"ab\";\"c d\";");
    // 65 is the code of the letter A: 8-bit elements must be written as numbers, not as
    // characters.
    qpValueVariable<qkVector<int8_t>> s8{qkVector<int8_t>{-5, 65}};
    EXPECT_EQ(TypedText(s8), "2:;-5;65;");
    qpValueVariable<qkVector<uint64_t>> u64{qkVector<uint64_t>{(1ull << 32) + 5}};
    EXPECT_EQ(TypedText(u64), "1:;4294967301;"); // 64-bit elements are written whole
}

TEST(qpVector, ReadingCountsAndElements)
{
    struct Case
    {
        const char* m_Input;
        bool m_Result;
        const char* m_Text;
    };
    // The count decides the size. Missing elements become 0, so "3:;1;2" gives 1, 2, 0, and
    // surplus ones are dropped. An unreadable element ends the reading without failing it: in
    // "3:;1;x;3;" the last 3 is not reached. "9:;1;" asks for 9 elements from 5 characters and is
    // refused.
    const Case cases[] = {
        {"0:;", true, "0:;"},
        {"0", true, "0:;"},
        {"3:;1;2", true, "3:;1;2;0;"},
        {"2:;5;6;7;", true, "2:;5;6;"},
        {";1;2", false, "1:;9;"},
        {"", false, "1:;9;"},
        {"  ", false, "1:;9;"},
        {"3:;1;x;3;", true, "3:;1;0;0;"},
        {"4294967295:;1;", false, "1:;9;"}, // a count larger than the text fails before anything is allocated
        {"-1:;", false, "1:;9;"},
        {"9:;1;", false, "1:;9;"},
    };
    for (const Case& c : cases)
    {
        // Starting with one element tells a refused read, which keeps "1:;9;", from a successful
        // read of zero elements.
        qpValueVariable<qkVector<int32_t>> v{qkVector<int32_t>{9}};
        EXPECT_EQ(v.FromString(qkString(c.m_Input)), c.m_Result) << c.m_Input;
        EXPECT_EQ(TypedText(v), c.m_Text) << c.m_Input;
    }
    qpValueVariable<qkVString> strings;
    EXPECT_TRUE(strings.FromString(qkString("1:;\"a\"b\";")));
    ASSERT_EQ(strings.GetValuePtr()->size(), 1u);
    EXPECT_STREQ((*strings.GetValuePtr())[0].c_str(), "a"); // no escape: a quote ends the element
    qpValueVariable<qkVector<qkUniString>> wide;
    // Whatever stands before the opening quote of an element is skipped, so "junk" leaves no
    // trace.
    EXPECT_TRUE(wide.FromString(qkString("1:;junk\"abc\";")));
    ASSERT_EQ(wide.GetValuePtr()->size(), 1u);
    EXPECT_EQ((*wide.GetValuePtr())[0], qkUniString(u"abc"));
    qpValueVariable<qkVector<qgColor>> colors;
    EXPECT_TRUE(colors.FromString(qkString("2:;1,2,3;4,5,6,7;")));
    EXPECT_EQ(TypedText(colors), "2:;1,2,3,255;4,5,6,7;");
    // A refused store is reported.
    qpValueVariable<qkVector<int32_t>> readOnly(qkVector<int32_t>{}, qpEFlag_READONLY);
    EXPECT_FALSE(readOnly.FromString(qkString("1:;1;")));
    EXPECT_TRUE(readOnly.GetValuePtr()->empty());
}

// Texts written by ToString read back to the same value for integers of every width, colours, points and
// strings without quotes.
TEST(qpVector, TextReadsBackToTheSameValue)
{
    // The generic lambda lets one check serve variables of different element types; the text is
    // added to each message to show what failed to read back.
    auto check = [](auto& variable) {
        qkString text;
        variable.ToString(text);
        using V = std::remove_reference_t<decltype(variable)>;
        // Decltype of the parameter is a reference type, so the reference has to be stripped
        // before a second variable of the same type can be made.
        V back;
        EXPECT_TRUE(back.FromString(text)) << text.c_str();
        EXPECT_TRUE(back.IsEqual(variable)) << text.c_str();
    };
    qpValueVariable<qkVector<int64_t>> s64{qkVector<int64_t>{std::numeric_limits<int64_t>::min(), -1, 1ll << 40}};
    qpValueVariable<qkVector<uint64_t>> u64{qkVector<uint64_t>{std::numeric_limits<uint64_t>::max(), 4294967295u}};
    qpValueVariable<qkVector<uint16_t>> u16{qkVector<uint16_t>{0, 65535}};
    // -1e-40f lies below the smallest normal float and 3.4028235e+38f is the largest finite one,
    // so both ends of the range have to survive the text.
    qpValueVariable<qkVector<float>> f32{qkVector<float>{0.1f, -1e-40f, 3.4028235e+38f}};
    qpValueVariable<qkVector<double>> f64{qkVector<double>{0.1, 1e308}};
    qpValueVariable<qkVector<qpP4u32>> p4u{qkVector<qpP4u32>{qpP4u32{{0, 1, 4294967295u, 7}}}};
    qkVString words;
    words.push_back(qkString(""));
    // The blank and the semicolon lie inside the quotes and must not be taken for the end of the
    // element.
    words.push_back(qkString("a b;c"));
    qpValueVariable<qkVString> strings(words);
    check(s64);
    check(u64);
    check(u16);
    check(f32);
    check(f64);
    check(p4u);
    check(strings);
}

TEST(qpVector, ElementsAreReachedInPlace)
{
    qpValueVariable<qkVector<qpP3f>> points{qkVector<qpP3f>{qpP3f{{1, 2, 3}}}};
    EXPECT_EQ(points.GetElement(1), nullptr);
    // The variable returned here refers to the vector's own element, so reading "7,8,9" into it
    // changes the vector itself.
    qpVariablePtr element(points.GetElement(0));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetType(), qpTYPE_P3F);
    EXPECT_EQ(element->GetStorage(), qpSTORAGE_POINTER);
    EXPECT_EQ(element->GetFlags(), 0);
    EXPECT_TRUE(element->FromString(qkString("7,8,9")));
    EXPECT_EQ((*points.GetValuePtr())[0][2], 9.0f);
    // For a vector ToInteger gives the number of elements, not the first element's value.
    int32_t count = 0;
    EXPECT_TRUE(points.ToInteger(count));
    EXPECT_EQ(count, 1);
    qpValueVariable<qpP3f> single;
    EXPECT_EQ(single.GetElement(0), nullptr);
}

TEST(qpVector, StoringSkipsTheRestrictionAndComparesElementByElement)
{
    qpValueVariable<qkVector<int32_t>> v;
    // The restriction allows 0 to 1, yet 100 and 200 are stored unchanged: storing a vector does
    // not clamp its elements.
    v.SetRestriction(qpMakeRestriction<qpRestrictionLimitS32>(0, 1));
    const qkVector<int32_t> big{100, 200};
    EXPECT_TRUE(v.SetValue(&big));
    EXPECT_EQ((*v.GetValuePtr())[1], 200);
    EXPECT_TRUE(v.SetValue(v.GetValuePtr())); // assigning a vector to itself changes nothing
    EXPECT_EQ(v.GetValuePtr()->size(), 2u);
    // The shorter vector matches as far as it goes. Comparing in both directions shows that the
    // lengths count, whichever side is shorter.
    qpValueVariable<qkVector<int32_t>> prefix{qkVector<int32_t>{100}};
    EXPECT_FALSE(v.IsEqual(prefix));
    EXPECT_FALSE(prefix.IsEqual(v));
    qkVString upper, lower;
    upper.push_back(qkString("ABC"));
    lower.push_back(qkString("abc"));
    // String elements are compared without regard to case.
    EXPECT_TRUE(qpValueVariable<qkVString>(upper).IsEqual(
        *qpVariablePtr(qkNEW(qkMEM_CAT_PROPERTIES, qpValueVariable<qkVString>, lower, uint8_t{0}))));
    qpValueVariable<qkVector<int32_t>> readOnly(qkVector<int32_t>{}, qpEFlag_READONLY);
    EXPECT_FALSE(readOnly.SetValue(&big));
    qpValueVariable<qkVector<uint32_t>> otherElement;
    EXPECT_FALSE(v.Assign(otherElement));

    // CloneAsValue holds its own copy of every element; a Member variable's vector is reached in its object.
    qkVString words;
    words.push_back(qkString("one"));
    qpValueVariable<qkVString> strings(words);
    qpVariablePtr copy(strings.CloneAsValue());
    (*strings.GetValuePtr())[0].Assign("changed");
    EXPECT_STREQ((*static_cast<qpTypedVariable<qkVString>&>(*copy).GetValuePtr())[0].c_str(), "one");
    struct Holder
    {
        qkVector<float> m_Values;
    } holder;
    qpMemberVariable<qkVector<float>> member(0); // the first member of the holder
    // With no instance set there is no object to read from, and the clone must then hold an empty
    // vector.
    qpVariablePtr unbound(member.CloneAsValue());
    EXPECT_TRUE(static_cast<qpTypedVariable<qkVector<float>>&>(*unbound).GetValuePtr()->empty());
    member.SetInstancePtr(&holder);
    EXPECT_TRUE(member.FromString(qkString("2:;0.5;1;")));
    EXPECT_EQ(holder.m_Values.size(), 2u);
}

} // namespace
