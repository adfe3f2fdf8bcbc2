// Tests of typed variables: the four storage kinds, the store check, copying, comparing, binding and clones.
#include "qpAccessorVariable.h"
#include "qpMemberVariable.h"
#include "qpPointerVariable.h"
#include "qpRestrictionEnum.h"
#include "qpRestrictionLimit.h"
#include "qpTestSupport.h"
#include "qpValueVariable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// Enumerations that classes declare live at global scope, beside their descriptor getters.
enum qpTestWeather : int32_t
{
    // Without an initializer the first two are 0 and 1.
    qpTestWeather_SUN,
    qpTestWeather_RAIN,
    // The gap is deliberate input for the tests: 7 has a name here and none in qpTestSize, which
    // is what shows how a number without a name is written.
    qpTestWeather_SNOW = 7,
};

// A second enumeration with the same underlying type. Because that type is fixed, a qpTestSize can
// hold any int32_t value, also one that has no enumerator.
enum qpTestSize : int32_t
{
    qpTestSize_SMALL,
    qpTestSize_LARGE,
};

qkDECLARE_ENUM_DESCRIPTOR(qpTestWeather);
qkDECLARE_ENUM_DESCRIPTOR(qpTestSize);
namespace {
// Each entry is the text of one enumerator, with its explicit number where it has one, and a null
// pointer ends the list. The entries have to follow the declaration above: if "= 7" were changed
// on one side only, SNOW would no longer stand for the same number.
const char* const s_WeatherNames[] = {"qpTestWeather_SUN", "qpTestWeather_RAIN", "qpTestWeather_SNOW = 7", nullptr};
const char* const s_SizeNames[] = {"qpTestSize_SMALL", "qpTestSize_LARGE", nullptr};
} // namespace
// The second argument is the prefix that the names lose, so values are written and read as "SNOW"
// and not as "qpTestWeather_SNOW".
qkDEFINE_ENUM_DESCRIPTOR(qpTestWeather, "qpTestWeather_", s_WeatherNames);
qkDEFINE_ENUM_DESCRIPTOR(qpTestSize, "qpTestSize_", s_SizeNames);

namespace {

// A class that publishes a data member and a pair of accessors, as the system's classes do.
class Building
{
public:
    int32_t GetLevel() const { return m_Level; }
    void SetLevel(const int32_t& level)
    {
        // Goes through the setter, so m_Sets is raised; tests that write m_Level directly leave
        // the counter alone.
        m_Level = level;
        ++m_Sets;
    }

    // Reached by its offset and not through accessors. The offsetof in the tests relies on this
    // class staying plain, with no virtual functions and no mixed access among its data members.
    int32_t m_Height = 0;
    int32_t m_Level = 0;
    // Counts setter calls, to show that one SetValue on an accessor variable calls the setter
    // exactly once.
    int32_t m_Sets = 0;
};

using LevelAccessor =
    qpAccessorVariable<Building, int32_t, int32_t (Building::*)() const, void (Building::*)(const int32_t&)>;

// The variable comes back without an instance; SetInstancePtr has to be called on it before its
// value is read or set.
qpVariablePtr NewLevelAccessor()
{
    return qpVariablePtr(qpNewAccessorVariable<Building, int32_t>(&Building::GetLevel, &Building::SetLevel, 0));
}

// The cast is unchecked and the pointer is dereferenced at once: the variable must hold an
// int32_t, and a member or accessor variable must be bound to an object.
int32_t ValueOf(qpVariable& variable)
{
    return *static_cast<qpTypedVariable<int32_t>&>(variable).GetValuePtr();
}

TEST(qpVariable, StorageKindsReachTheirValues)
{
    qpValueVariable<int32_t> value(5);
    int32_t outside = 6;
    qpPointerVariable<int32_t> pointer(&outside);
    qpMemberVariable<int32_t> member(offsetof(Building, m_Height));
    qpVariablePtr accessor = NewLevelAccessor();
    EXPECT_EQ(value.GetStorage(), qpSTORAGE_VALUE);
    EXPECT_EQ(pointer.GetStorage(), qpSTORAGE_POINTER);
    EXPECT_EQ(member.GetStorage(), qpSTORAGE_MEMBER);
    EXPECT_EQ(accessor->GetStorage(), qpSTORAGE_ACCESSOR);
    EXPECT_FALSE(value.NeedsInstance());
    EXPECT_FALSE(pointer.NeedsInstance());
    EXPECT_TRUE(member.NeedsInstance());
    EXPECT_TRUE(accessor->NeedsInstance());

    Building building;
    // Both variables are bound to the same object but reach different fields, so each store below
    // can be checked in the object itself.
    member.SetInstancePtr(&building);
    accessor->SetInstancePtr(&building);
    const int32_t seven = 7, eight = 8;
    EXPECT_TRUE(member.SetValue(&seven));
    EXPECT_EQ(building.m_Height, 7);
    // The handle is of the base type, so the typed interface is reached by a cast before SetValue.
    EXPECT_TRUE(static_cast<qpTypedVariable<int32_t>&>(*accessor).SetValue(&eight));
    EXPECT_EQ(building.m_Level, 8);
    EXPECT_EQ(building.m_Sets, 1);
    EXPECT_TRUE(pointer.SetValue(&seven));
    EXPECT_EQ(outside, 7);
    EXPECT_EQ(ValueOf(*accessor), 8);
    // An unbound member variable reaches nothing and stores nothing.
    qpMemberVariable<int32_t> unbound(offsetof(Building, m_Height));
    EXPECT_EQ(unbound.GetValuePtr(), nullptr);
    EXPECT_FALSE(unbound.SetValue(&seven));
}

// These numbers are part of the stream form as well: the block of an s32 carries its type number
// 3, and a reader compares it with its own. Renumbering a type would make blocks already written
// unreadable.
TEST(qpVariable, TypesAndNamesOfEveryScalar)
{
    EXPECT_EQ(qpValueVariable<int64_t>().GetType(), 0u);
    EXPECT_STREQ(qpValueVariable<int64_t>().GetTypeName(), "s64");
    EXPECT_EQ(qpValueVariable<bool>().GetType(), 8u);
    EXPECT_STREQ(qpValueVariable<bool>().GetTypeName(), "qkBool");
    // The number and the name stand for enumerations in general, so they do not tell qpTestWeather
    // from qpTestSize.
    EXPECT_EQ(qpValueVariable<qpTestWeather>().GetType(), 11u);
    EXPECT_STREQ(qpValueVariable<qpTestWeather>().GetTypeName(), "Enum");
    EXPECT_EQ(qpValueVariable<qkUniString>().GetType(), 23u);
    // For a type that is not a vector the element type is the type itself.
    EXPECT_EQ(qpValueVariable<qkUniString>().GetElementType(), 23u);
    EXPECT_FALSE(qpValueVariable<int32_t>().IsMultiple());
}

TEST(qpVariable, TheStoreCheckRefusesReadOnlyAndAsksTheRestriction)
{
    qpValueVariable<int32_t> variable(1, qpEFlag_READONLY | qpEFlag_INHERITED);
    const int32_t five = 5;
    EXPECT_FALSE(variable.SetValue(&five));
    EXPECT_EQ(*variable.GetValuePtr(), 1);
    // The refusal is reported by FromString too, and nothing changes.
    EXPECT_FALSE(variable.FromString(qkString("5")));
    EXPECT_EQ(*variable.GetValuePtr(), 1);
    // A refused store leaves INHERITED set; the accepted one further down clears it.
    EXPECT_TRUE(variable.HasFlag(qpEFlag_INHERITED));

    qpValueVariable<int32_t> limited(0, qpEFlag_INHERITED);
    limited.SetRestriction(qpMakeRestriction<qpRestrictionLimitS32>(0, 100));
    const int32_t tooMuch = 150;
    // A correction counts as success: 150 is stored as 100 and the result is still true. A caller
    // that needs to know must read the value back.
    EXPECT_TRUE(limited.SetValue(&tooMuch));
    EXPECT_EQ(*limited.GetValuePtr(), 100);
    EXPECT_EQ(tooMuch, 150); // the given value is never changed
    EXPECT_FALSE(limited.HasFlag(qpEFlag_INHERITED));

    qpValueVariable<qkString> chosen{qkString("Low")};
    // The handle is of the base restriction type, hence the casts before AddValue.
    auto list = qpMakeRestriction<qpRestrictionEnum>();
    static_cast<qpRestrictionEnum&>(*list).AddValue("Low");
    static_cast<qpRestrictionEnum&>(*list).AddValue("High");
    chosen.SetRestriction(list);
    // The choice "High" is matched without regard to case, and the text is stored as it was given,
    // not as it stands in the list.
    EXPECT_TRUE(chosen.FromString(qkString("high")));
    EXPECT_STREQ(chosen.GetValuePtr()->c_str(), "high");
    // Unlike a limit, the list has no nearest value to fall back on: "Top" is refused and "high"
    // stays.
    EXPECT_FALSE(chosen.FromString(qkString("Top")));
    EXPECT_STREQ(chosen.GetValuePtr()->c_str(), "high");

    // A restriction of another value type is not consulted.
    qpValueVariable<float> other(3.0f);
    // If this limit were applied, 2.5 could not be stored, since it lies above 1.
    other.SetRestriction(qpMakeRestriction<qpRestrictionLimitS32>(0, 1));
    EXPECT_TRUE(other.FromString(qkString("2.5")));
    EXPECT_EQ(*other.GetValuePtr(), 2.5f);
}

TEST(qpVariable, AssignStoresACopyAndTakesFlagsAndRestriction)
{
    qpValueVariable<int32_t> source(150, qpEFlag_DEBUG | qpEFlag_INHERITED);
    qpValueVariable<int32_t> target(0);
    target.SetRestriction(qpMakeRestriction<qpRestrictionLimitS32>(0, 100));
    EXPECT_TRUE(target.Assign(source));
    // The value passes the target's own limit, 0 to 100, before that restriction is replaced by
    // the source's: 150 becomes 100. With the order turned round, 150 would be stored.
    EXPECT_EQ(*target.GetValuePtr(), 100);
    EXPECT_EQ(*source.GetValuePtr(), 150); // the target's correction does not reach the source
    // INHERITED is set here although a plain store clears it, because the source's flags are taken
    // over as they are.
    EXPECT_EQ(target.GetFlags(), qpEFlag_DEBUG | qpEFlag_INHERITED);
    EXPECT_FALSE(target.GetRestriction()); // the source's (empty) restriction

    qpValueVariable<float> otherType(1.0f);
    // A float is not converted to an s32; a different type makes Assign fail.
    EXPECT_FALSE(target.Assign(otherType));

    // A read-only target refuses, keeps its value, and stays read-only with its own restriction.
    auto limit = qpMakeRestriction<qpRestrictionLimitS32>(0, 10);
    qpValueVariable<int32_t> readOnly(3, qpEFlag_READONLY);
    readOnly.SetRestriction(limit);
    EXPECT_FALSE(readOnly.Assign(source));
    EXPECT_EQ(*readOnly.GetValuePtr(), 3);
    EXPECT_TRUE(readOnly.HasFlag(qpEFlag_READONLY));
    EXPECT_EQ(readOnly.GetRestriction(), limit);
}

TEST(qpVariable, EnumerationsShareTheirTypeAndExchangeNumbers)
{
    qpValueVariable<qpTestWeather> weather(qpTestWeather_SNOW);
    qpValueVariable<qpTestSize> size(qpTestSize_LARGE);
    EXPECT_EQ(weather.GetType(), size.GetType());
    // SNOW is 7 and LARGE is 1. Enumerations compare by number, so after the Assign below the two
    // are equal although their C++ types differ.
    EXPECT_FALSE(weather.IsEqual(size));
    EXPECT_TRUE(size.Assign(weather));
    EXPECT_EQ(static_cast<int32_t>(*size.GetValuePtr()), 7);
    EXPECT_TRUE(size.IsEqual(weather));

    qkString text("x");
    weather.ToString(text);
    // A named value replaces the text, so the "x" is gone; only the digits of an unnamed value are
    // appended.
    EXPECT_STREQ(text.c_str(), "SNOW");
    text.Assign("x");
    size.ToString(text); // 7 has no name among the sizes: its digits are appended
    EXPECT_STREQ(text.c_str(), "x7");
    EXPECT_TRUE(weather.FromString(qkString("RAIN")));
    EXPECT_EQ(*weather.GetValuePtr(), qpTestWeather_RAIN);
    EXPECT_TRUE(weather.FromString(qkString("7")));
    EXPECT_EQ(*weather.GetValuePtr(), qpTestWeather_SNOW);
    // An unknown name changes nothing, as the 7 read back below confirms.
    EXPECT_FALSE(weather.FromString(qkString("HAIL")));
    int32_t number = 0;
    EXPECT_TRUE(weather.ToInteger(number));
    EXPECT_EQ(number, 7);

    qkEnum::NameMap::const_iterator begin, end;
    ASSERT_TRUE(weather.GetEnumValuesByName(begin, end));
    // The two iterators bound a half-open range with one entry per enumerator.
    EXPECT_EQ(std::distance(begin, end), 3);
    qkEnum::ValueMap::const_iterator valueBegin, valueEnd;
    ASSERT_TRUE(weather.GetEnumNamesByValue(valueBegin, valueEnd));
    EXPECT_EQ(valueBegin->first, 0u);
    qpValueVariable<int32_t> plain(1);
    // A type that is not an enumeration returns false from both lookups, so the iterators must not
    // be used after it.
    EXPECT_FALSE(plain.GetEnumValuesByName(begin, end));
    EXPECT_FALSE(plain.GetEnumNamesByValue(valueBegin, valueEnd));
    EXPECT_EQ(plain.GetElement(0), nullptr);
}

TEST(qpVariable, IsEqualComparesValuesByTheRulesOfTheirType)
{
    // Strings compare without regard to case.
    EXPECT_TRUE(qpValueVariable<qkString>(qkString("Abc"))
                    .IsEqual(*qpVariablePtr(
                        qkNEW(qkMEM_CAT_PROPERTIES, qpValueVariable<qkString>, qkString("aBC"), uint8_t{0}))));
    qpValueVariable<qkString> empty{qkString("")};
    qpValueVariable<qkString> noBuffer;
    qpValueVariable<qkString> word{qkString("a")};
    // A string set to "" and one that was never given any text count as equal.
    EXPECT_TRUE(empty.IsEqual(noBuffer));
    EXPECT_FALSE(noBuffer.IsEqual(word));
    qpValueVariable<float> zero(0.0f), negativeZero(-0.0f), nan(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(zero.IsEqual(negativeZero));
    // The rule of the float type holds even for a variable compared with itself: a NaN equals
    // nothing.
    EXPECT_FALSE(nan.IsEqual(nan));
    qpValueVariable<int8_t> s8(-1);
    qpValueVariable<uint8_t> u8(255);
    // Both hold the byte 0xFF, so comparing raw memory would call them equal.
    EXPECT_FALSE(s8.IsEqual(u8)); // different types
    qpValueVariable<qkUniString> wide{qkUniString(u"ÄbC")}, wideLower{qkUniString(u"Äbc")};
    EXPECT_TRUE(wide.IsEqual(wideLower));
}

// Each accessor variable keeps its own buffer, so two of them on different objects compare their values.
TEST(qpVariable, AccessorVariablesCompareTheirOwnValues)
{
    Building a, b;
    a.m_Level = 1;
    b.m_Level = 2;
    qpVariablePtr first = NewLevelAccessor();
    qpVariablePtr second = NewLevelAccessor();
    first->SetInstancePtr(&a);
    second->SetInstancePtr(&b);
    EXPECT_FALSE(first->IsEqual(*second));
    EXPECT_FALSE(second->IsEqual(*first));
    // Written straight into the object, past the variable. The next comparison has to see it, so
    // the getter must be called again each time and the buffer cannot serve as a cache.
    b.m_Level = 1;
    EXPECT_TRUE(first->IsEqual(*second));
    int32_t* pointerA = static_cast<qpTypedVariable<int32_t>&>(*first).GetValuePtr();
    static_cast<qpTypedVariable<int32_t>&>(*second).GetValuePtr();
    EXPECT_EQ(*pointerA, 1);
}

TEST(qpVariable, ClonesReachTheSameStorageOrHoldACopy)
{
    auto limit = qpMakeRestriction<qpRestrictionLimitS32>(0, 100);
    qpValueVariable<int32_t> value(5, qpEFlag_NOSAVE);
    value.SetRestriction(limit);
    // The clone of a value variable points at the original's storage, so the 9 written through it
    // lands in the original. It must not be used after the original is gone; here it is declared
    // later and therefore destroyed first.
    qpVariablePtr clone(value.Clone());
    EXPECT_EQ(clone->GetStorage(), qpSTORAGE_POINTER);
    EXPECT_EQ(clone->GetFlags(), qpEFlag_NOSAVE);
    EXPECT_EQ(clone->GetRestriction(), limit);
    EXPECT_TRUE(clone->FromString(qkString("9")));
    EXPECT_EQ(*value.GetValuePtr(), 9);
    // Holds its own value: the 11 stored in it leaves the 9 in the original. Flags and restriction
    // go along with either kind of clone.
    qpVariablePtr copy(value.CloneAsValue());
    EXPECT_EQ(copy->GetStorage(), qpSTORAGE_VALUE);
    EXPECT_TRUE(copy->FromString(qkString("11")));
    EXPECT_EQ(*value.GetValuePtr(), 9);
    EXPECT_EQ(copy->GetRestriction(), limit);

    // IsSameBinding: Value and its Pointer clone both ways; two Values never, not even with themselves.
    EXPECT_TRUE(value.IsSameBinding(*clone));
    EXPECT_TRUE(clone->IsSameBinding(value));
    EXPECT_FALSE(value.IsSameBinding(*copy));
    EXPECT_FALSE(value.IsSameBinding(value));
    // Cloning a pointer variable gives another pointer to the same storage, not a pointer to the
    // clone.
    qpVariablePtr pointerClone(clone->Clone());
    EXPECT_TRUE(pointerClone->IsSameBinding(*clone));

    Building building;
    building.m_Height = 4;
    qpMemberVariable<int32_t> member(offsetof(Building, m_Height), qpEFlag_DEBUG);
    qpVariablePtr unboundCopy(member.CloneAsValue());
    EXPECT_EQ(ValueOf(*unboundCopy), 0); // the type's default, with the flags
    EXPECT_EQ(unboundCopy->GetFlags(), qpEFlag_DEBUG);
    // Without an instance there is no address to point at, so the result is null and has to be
    // checked, while CloneAsValue still returns a variable.
    EXPECT_EQ(member.CloneAsPointer(), nullptr);
    member.SetInstancePtr(&building);
    // The clone takes over the instance as well as the offset, which is why it has the same
    // binding straight away.
    qpVariablePtr memberClone(member.Clone());
    EXPECT_EQ(memberClone->GetStorage(), qpSTORAGE_MEMBER);
    EXPECT_TRUE(memberClone->IsSameBinding(member));
    qpVariablePtr memberPointer(member.CloneAsPointer());
    EXPECT_EQ(memberPointer->GetStorage(), qpSTORAGE_POINTER);
    EXPECT_EQ(ValueOf(*memberPointer), 4);
    qpVariablePtr memberValue(member.CloneAsValue());
    EXPECT_EQ(ValueOf(*memberValue), 4);
    Building other;
    // Rebinding the clone leaves the original on its building. The offset is still the same, so
    // the instance alone makes the bindings differ.
    memberClone->SetInstancePtr(&other);
    EXPECT_FALSE(memberClone->IsSameBinding(member));

    qpVariablePtr accessor = NewLevelAccessor();
    accessor->SetInstancePtr(&building);
    building.m_Level = 3;
    qpVariablePtr accessorClone(accessor->Clone());
    // A value behind a getter and setter has no address to hand out, so asking for a pointer clone
    // gives another accessor variable.
    qpVariablePtr accessorPointer(accessor->CloneAsPointer());
    EXPECT_EQ(accessorClone->GetStorage(), qpSTORAGE_ACCESSOR);
    EXPECT_EQ(accessorPointer->GetStorage(), qpSTORAGE_ACCESSOR);
    EXPECT_TRUE(accessorClone->IsSameBinding(*accessor));
    qpVariablePtr accessorValue(accessor->CloneAsValue());
    // The getter is read once while cloning and the 3 is kept, so this copy has no binding to the
    // building any more.
    EXPECT_EQ(ValueOf(*accessorValue), 3);
    EXPECT_FALSE(accessorValue->IsSameBinding(*accessor));
}

} // namespace

namespace {

// Stands in for the multi-object variable: multiple, with the common value that the finder gives.
class FakeMultiple : public qpValueVariable<int32_t>
{
public:
    using qpValueVariable<int32_t>::qpValueVariable;
    // This is what makes Assign ask the finder for a common value and not take the value held
    // here.
    bool IsMultiple() const override { return true; }

    // Static, so that it can be installed as a plain function. The cast is unchecked: while this
    // finder is installed, each multiple variable handed to it must be a FakeMultiple.
    static qpVariable* Finder(qpVariable& multiple) { return static_cast<FakeMultiple&>(multiple).m_Common; }

    // Not owned. Null means that the objects disagree and there is no common value.
    qpVariable* m_Common = nullptr;
};

TEST(qpVariable, AssignFromAMultiObjectVariableTakesItsCommonValue)
{
    FakeMultiple multiple(0, qpEFlag_DEBUG);
    qpValueVariable<int32_t> first(12);
    qpValueVariable<int32_t> target(1);
    // Without a finder, or while the objects disagree, there is no common value and nothing changes.
    EXPECT_FALSE(target.Assign(multiple));
    // The finder is shared by all variables and not tied to one object, so it stays installed
    // until it is replaced.
    qpVariable::SetCommonValueFinder(FakeMultiple::Finder);
    EXPECT_FALSE(target.Assign(multiple));
    EXPECT_EQ(*target.GetValuePtr(), 1);
    // The refused Assign has not taken the DEBUG flag of the multiple variable either.
    EXPECT_EQ(target.GetFlags(), 0);
    // With a common value the target takes it and the multiple variable's own flags.
    multiple.m_Common = &first;
    EXPECT_TRUE(target.Assign(multiple));
    EXPECT_EQ(*target.GetValuePtr(), 12);
    // The variable that supplied the 12 has no flags, so DEBUG can only come from the multiple
    // one.
    EXPECT_EQ(target.GetFlags(), qpEFlag_DEBUG);
    // Nested multiple variables are followed down to the first real one.
    FakeMultiple outer(0);
    // The finder is asked twice: outer gives multiple, which is itself multiple and gives first,
    // so 12 arrives in nested.
    outer.m_Common = &multiple;
    qpValueVariable<int32_t> nested(0);
    EXPECT_TRUE(nested.Assign(outer));
    EXPECT_EQ(*nested.GetValuePtr(), 12);
    // Comparing with a multiple variable asks it.
    EXPECT_TRUE(first.IsEqual(multiple) == multiple.IsEqual(first));
    // Removes the shared finder so that later tests start without one. An ASSERT placed above this
    // line would skip it when it fails; the EXPECT checks do not.
    qpVariable::SetCommonValueFinder(nullptr);
}

TEST(qpVariable, TheFlagNamesAreAnEnumeration)
{
    const qkEnum* flags = qkEnumOf<qpEFlag>();
    ASSERT_NE(flags, nullptr);
    // Ends the test here if the name is missing, because the next line dereferences the pointer.
    ASSERT_NE(flags->GetName(qpEFlag_READONLY), nullptr);
    EXPECT_STREQ(flags->GetName(qpEFlag_READONLY)->c_str(), "READONLY");
    EXPECT_STREQ(flags->GetName(0x20)->c_str(), "LAST");
    // The count includes LAST, so a flag added to the enumeration has to be matched here.
    EXPECT_EQ(flags->GetValues().size(), 7u);
}

} // namespace
