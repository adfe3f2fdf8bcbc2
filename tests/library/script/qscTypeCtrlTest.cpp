// Tests of the script type registry: names and aliases, the built-in records and their routines.
#include "qscTypeCtrl.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "qscScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using qscTypeTableTest = qscTablesTest;

// Spelling counts letter for letter: "S32", "Int" and "qkstring" differ from known names only in
// case and must not be found.
TEST_F(qscTypeTableTest, NamesAndAliasesFindTheirTypeExactly)
{
    struct Case
    {
        const char* m_Name;
        const char* m_Type; // null: not found
    };
    const Case cases[] = {
        {"void", "void"},      {"s32", "s32"},
        {"int", "s32"},        {"f32", "f32"},
        {"float", "f32"},      {"qkBool", "qkBool"},
        {"bool", "qkBool"},    {"qkString", "qkString"},
        {"Str", "qkString"},   {"UniStr", "qkUniString"},
        {"S32", nullptr},      {"Int", nullptr},
        {"qkstring", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases)
    {
        // An alias gives the index of the type it stands for, so the name read back is the
        // registered one: "int" yields the index whose name is "s32".
        const int32_t index = m_Types.FindType(c.m_Name);
        if (c.m_Type == nullptr)
        {
            EXPECT_EQ(index, -1) << c.m_Name;
            continue;
        }
        // The assertion stops the test here, because a negative index must not go on to
        // GetTypeName.
        ASSERT_GE(index, 0) << c.m_Name;
        EXPECT_STREQ(m_Types.GetTypeName(index).c_str(), c.m_Type) << c.m_Name;
    }
    EXPECT_EQ(m_Types.FindStringType(), m_Types.FindType("qkString"));
}

TEST_F(qscTypeTableTest, StartUpOrderGivesTheIndexes)
{
    // The place in this array is the expected index, so a built-in type added or moved at start-up
    // must be added or moved here too, along with the count.
    const char* order[] = {"void", "f32", "s32", "qkBool", "qkString", "qkUniString"};
    ASSERT_EQ(m_Types.GetTypeCount(), 6);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_STREQ(m_Types.GetTypeName(i).c_str(), order[i]);
    EXPECT_EQ(m_Types.GetTypeInfo(Type("f32")).m_Aliases.size(), 1u);
    EXPECT_STREQ(m_Types.GetTypeInfo(Type("f32")).m_Aliases[0].c_str(), "float");
    // 100 asked for gives the first prime of the list not below it.
    EXPECT_EQ(m_Types.GetBucketCount(), qkHashPrimeAtLeast(100));
}

TEST_F(qscTypeTableTest, RecordsCarryRealSizesAndTheirRoutines)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_ValueType;
        int32_t m_SlotSize;
        bool m_InPlace;
    };
    // The two string types are the ones built and released in place. void is left out because it
    // has no routines and no size; it is checked after the loop.
    const Case cases[] = {
        {"f32", 1, 4, false},
        {"s32", 1, 4, false},
        {"qkBool", 1, 4, false},
        {"qkString", 0, static_cast<int32_t>(sizeof(qkString)), true},
        {"qkUniString", 0, static_cast<int32_t>(sizeof(qkUniString)), true},
    };
    for (const Case& c : cases)
    {
        const qscTypeInfo& info = m_Types.GetTypeInfo(Type(c.m_Name));
        EXPECT_EQ(info.m_ValueType, c.m_ValueType) << c.m_Name;
        EXPECT_EQ(info.m_SlotSize, c.m_SlotSize) << c.m_Name;
        EXPECT_NE(info.m_Create, nullptr) << c.m_Name;
        EXPECT_NE(info.m_TextForm, nullptr) << c.m_Name;
        EXPECT_EQ(info.m_InitInPlace != nullptr, c.m_InPlace) << c.m_Name;
        EXPECT_EQ(info.m_Release != nullptr, c.m_InPlace) << c.m_Name;
        // A frame holds the value in whole pointer-sized entries and its address in one more.
        const int32_t entries =
            (c.m_SlotSize + static_cast<int32_t>(sizeof(void*)) - 1) / static_cast<int32_t>(sizeof(void*));
        // With 8-byte pointers a 4-byte slot gives (4 + 7) / 8 = 1 entry, so FrameSlots is 2.
        EXPECT_EQ(info.FrameSlots(), entries + 1) << c.m_Name;
        EXPECT_GE(static_cast<size_t>(info.FrameSlots() - 1) * sizeof(qscStackEntry),
                  static_cast<size_t>(c.m_SlotSize));
    }
    const qscTypeInfo& voidInfo = m_Types.GetTypeInfo(Type("void"));
    EXPECT_EQ(voidInfo.m_Create, nullptr);
    EXPECT_EQ(voidInfo.m_TextForm, nullptr);
    EXPECT_EQ(voidInfo.m_SlotSize, 0);
}

TEST_F(qscTypeTableTest, CreatedValuesAreZeroAndStringsBuildAndReleaseInPlace)
{
    for (const char* name : {"f32", "s32", "qkBool"})
    {
        const qscTypeInfo& info = m_Types.GetTypeInfo(Type(name));
        void* value = info.m_Create();
        ASSERT_NE(value, nullptr);
        const uint8_t zero[4] = {};
        // The first letter picks out qkBool, whose value is compared as one byte although its slot
        // is four; f32 and s32 are compared whole.
        EXPECT_EQ(std::memcmp(value, zero, name[0] == 'q' ? 1 : 4), 0) << name;
        // The caller owns what m_Create returns and gives it back as an object block.
        qkMem::Get()->Free(value, qkMEM_KIND_OBJECT, __FILE__, __LINE__);
    }
    const qscTypeInfo& info = m_Types.GetTypeInfo(Type("qkString"));
    alignas(qkString) unsigned char words[sizeof(qkString)];
    // The fill makes a field that m_InitInPlace leaves untouched show up as a buffer or length
    // that is not zero.
    std::memset(words, 0xCD, sizeof(words));
    info.m_InitInPlace(words);
    auto* text = reinterpret_cast<qkString*>(words);
    EXPECT_EQ(text->GetBuffer(), nullptr);
    EXPECT_EQ(text->GetLength(), 0u);
    // Text is assigned first so that m_Release has something to let go; no destructor runs on
    // these raw bytes, so that call is the only clean-up.
    text->Assign("held");
    info.m_Release(words);
    EXPECT_EQ(text->GetBuffer(), nullptr);
    EXPECT_EQ(text->GetCapacity(), 0u);
}

TEST_F(qscTypeTableTest, TextFormsWriteEachValue)
{
    const float f = 1.5f;
    const int32_t s = -3;
    const uint8_t yes = 1, no = 0;
    const qkString str("Hello");
    // Each wide character is cut to its low byte in the text form: 0x141 becomes 0x41, 'A', hence
    // "wAx" below.
    const char16_t wide[] = {u'w', 0x141, u'x', 0};
    const qkUniString uni(wide);
    struct Case
    {
        const char* m_Type;
        const void* m_Value;
        const char* m_Text;
    };
    const Case cases[] = {
        {"f32", &f, "1.5"},   {"s32", &s, "-3"},           {"qkBool", &yes, "1"},
        {"qkBool", &no, "0"}, {"qkString", &str, "Hello"}, {"qkUniString", &uni, "wAx"},
    };
    for (const Case& c : cases)
    {
        qkString text;
        m_Types.GetTextForm(Type(c.m_Type))(c.m_Value, text);
        EXPECT_STREQ(text.c_str(), c.m_Text) << c.m_Type;
    }
}

TEST(qscTypeRegistry, SecondRegistrationIsLoggedAndChangesNothing)
{
    qscTypeCtrl types;
    // void takes index 0, the same number that the refused registration below returns, so a return
    // of 0 alone does not tell the two apart.
    EXPECT_EQ(types.RegisterType("void", 1, nullptr), 0);
    EXPECT_EQ(types.RegisterType("Point", 0, nullptr), 1);
    types.AddAlias("Point", "P");
    types.AddAlias("Missing", "M");
    // The catch starts after the alias for the missing type, so the one line it holds comes from
    // the repeated registration.
    qscLogCatch log;
    EXPECT_EQ(types.RegisterType("Point", 1, nullptr), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Vous tentez de créer deux fois le type Point");
    EXPECT_EQ(types.GetTypeCount(), 2);
    // The refused call passed 1; the 0 of the first registration has to survive.
    EXPECT_EQ(types.GetTypeInfo(1).m_ValueType, 0);
    EXPECT_EQ(types.FindType("P"), 1);
    EXPECT_EQ(types.FindType("M"), -1);
}

} // namespace
