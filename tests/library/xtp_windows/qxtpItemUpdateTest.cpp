// Tests of an item bound to a property of a live object: a refresh shows the object's value, a write gives the
// item's text to the object, a refused write leaves the object as it was, an array element writes its element,
// and an item whose object is gone neither reads nor writes.
#include "qgColor.h"
#include "qkString.h"
#include "qkVector.h"
#include "qpFlags.h"
#include "qpIteratorMaster.h"
#include "qpPropertySet.h"
#include "qxtpColorItem.h"
#include "qxtpFloatItem.h"
#include "qxtpNumberItem.h"
#include "qxtpPropertyGridItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An object that publishes values of several kinds; its death invalidates the iterators on it.
struct Sample : qpIteratorMaster
{
    int32_t m_Count = 3;
    uint32_t m_Mask = 0x80000000u;
    float m_Speed = 1.5f;
    qgColor m_Tint{10, 20, 30, 255};
    qkString m_Name{"abc"};
    int32_t m_Fixed = 9;
    qkVector<float> m_Values{1.0f, 2.0f, 3.0f};
};

class qxtpItemUpdateTest : public testing::Test
{
protected:
    qxtpItemUpdateTest()
    {
        m_Set.EnsureRoot();
        m_Set.AddProperty("Count", &Sample::m_Count);
        m_Set.AddProperty("Mask", &Sample::m_Mask);
        m_Set.AddProperty("Motion/Speed", &Sample::m_Speed);
        m_Set.AddProperty("Tint", &Sample::m_Tint);
        m_Set.AddProperty("Name", &Sample::m_Name);
        m_Set.AddProperty("Fixed", &Sample::m_Fixed, qpEFlag_READONLY);
        m_Set.AddProperty("Values", &Sample::m_Values);
    }
    // The item bound to the property of the path on the object.
    template <class Item> std::unique_ptr<Item> Make(Sample& object, const char* path, const char* caption)
    {
        auto item = std::make_unique<Item>(qkString(caption));
        qpIterator it = m_Set.GetIterator(&object);
        EXPECT_TRUE(it.FindAbsolute(path)) << path;
        item->Bind(it);
        return item;
    }
    static std::string Shown(const qxtpPropertyGridItem& item) { return item.GetValue().c_str(); }

    qpPropertySet<Sample> m_Set;
};

TEST_F(qxtpItemUpdateTest, ARefreshShowsTheObjectsValueAndTellsOnlyAChange)
{
    Sample object;
    auto count = Make<qxtpNumberItem>(object, "Count", "Count");
    auto mask = Make<qxtpNumberItem>(object, "Mask", "Mask");
    auto speed = Make<qxtpFloatItem>(object, "Motion/Speed", "Speed");
    auto tint = Make<qxtpColorItem>(object, "Tint", "Tint");
    EXPECT_TRUE(count->Update(false));
    EXPECT_EQ(Shown(*count), "3");
    EXPECT_FALSE(count->Update(false));
    // An unsigned value with bit 31 set shows negative.
    EXPECT_TRUE(mask->Update(false));
    EXPECT_EQ(Shown(*mask), "-2147483648");
    EXPECT_TRUE(speed->Update(false));
    EXPECT_EQ(Shown(*speed), "1.5");
    EXPECT_TRUE(tint->Update(false));
    EXPECT_EQ(Shown(*tint), "10,20,30,255");
    object.m_Count = -12;
    object.m_Speed = 0.25f;
    EXPECT_TRUE(count->Update(false));
    EXPECT_EQ(Shown(*count), "-12");
    EXPECT_TRUE(speed->Update(false));
    EXPECT_EQ(Shown(*speed), "0.25");
    EXPECT_FALSE(tint->Update(false));
}

// A string that changes only its case is a change.
TEST_F(qxtpItemUpdateTest, AChangeOfCaseIsAChange)
{
    Sample object;
    auto name = Make<qxtpPropertyGridItem>(object, "Name", "Name");
    EXPECT_TRUE(name->Update(false));
    EXPECT_EQ(Shown(*name), "abc");
    object.m_Name = "ABC";
    EXPECT_TRUE(name->Update(false));
    EXPECT_EQ(Shown(*name), "ABC");
}

TEST_F(qxtpItemUpdateTest, AWriteGivesTheItemsTextToTheObject)
{
    Sample object;
    auto count = Make<qxtpNumberItem>(object, "Count", "Count");
    count->SetValue(qkString("12abc"));
    EXPECT_EQ(Shown(*count), "12");
    EXPECT_TRUE(count->Update(true));
    EXPECT_EQ(object.m_Count, 12);
    // The negative text of an unsigned value gives it back its bits.
    auto mask = Make<qxtpNumberItem>(object, "Mask", "Mask");
    mask->SetValue(qkString("-1"));
    EXPECT_TRUE(mask->Update(true));
    EXPECT_EQ(object.m_Mask, 0xFFFFFFFFu);
    auto tint = Make<qxtpColorItem>(object, "Tint", "Tint");
    tint->SetValue(qkString("1,2,3"));
    EXPECT_TRUE(tint->Update(true));
    EXPECT_EQ(object.m_Tint, qgColor(1, 2, 3, 255));
    auto name = Make<qxtpPropertyGridItem>(object, "Name", "Name");
    name->SetValue(qkString("new name"));
    EXPECT_TRUE(name->Update(true));
    EXPECT_STREQ(object.m_Name.c_str(), "new name");
}

// A read-only variable refuses the write; the next refresh shows the object's value again.
TEST_F(qxtpItemUpdateTest, ARefusedWriteLeavesTheObjectAndTheNextRefreshShowsItsValue)
{
    Sample object;
    auto fixed = Make<qxtpNumberItem>(object, "Fixed", "Fixed");
    fixed->Update(false);
    fixed->SetValue(qkString("40"));
    EXPECT_FALSE(fixed->Update(true));
    EXPECT_EQ(object.m_Fixed, 9);
    EXPECT_TRUE(fixed->Update(false));
    EXPECT_EQ(Shown(*fixed), "9");
}

// The sons of a vector's item write their own element; a caption that names another property or an element
// past the end writes nothing.
TEST_F(qxtpItemUpdateTest, AnArrayElementWritesTheElementItsCaptionNames)
{
    Sample object;
    auto values = Make<qxtpPropertyGridItem>(object, "Values", "Values");
    qpIterator it = values->GetIterator();
    struct Case
    {
        const char* m_Caption;
        bool m_Written;
    };
    const Case cases[] = {{"Values[1]", true}, {"Values[7]", false}, {"Other[1]", false},
                          {"[1]", false},      {"Values", false},    {"Values[x]", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Caption);
        object.m_Values = qkVector<float>{1.0f, 2.0f, 3.0f};
        auto element = std::make_unique<qxtpFloatItem>(qkString(c.m_Caption));
        element->Bind(it);
        qxtpPropertyGridItem* son = values->AddChild(std::move(element));
        son->SetValue(qkString("2.5"));
        EXPECT_EQ(son->Update(true), c.m_Written);
        EXPECT_EQ(object.m_Values[1], c.m_Written ? 2.5f : 2.0f);
        // A son never refreshes itself: its parent brings it in line.
        EXPECT_FALSE(son->Update(false));
        values->RemoveChild(0);
    }
}

TEST_F(qxtpItemUpdateTest, AnItemWhoseObjectIsGoneNeitherReadsNorWrites)
{
    auto object = std::make_unique<Sample>();
    auto count = Make<qxtpNumberItem>(*object, "Count", "Count");
    EXPECT_TRUE(count->Update(false));
    object.reset();
    count->SetValue(qkString("5"));
    EXPECT_FALSE(count->Update(true));
    EXPECT_FALSE(count->Update(false));
    EXPECT_EQ(Shown(*count), "5");
}

} // namespace
