// Tests of the property grid on the sample object, headless: rows from paths, their look by flags and by
// agreement of merged objects, help texts, the refresh of the rows in view as properties come and go, the
// scroll position and the entry point, and the edits a person makes reaching the object.
#include "qxtpPropertyGrid.h"
#include "qpFlags.h"
#include "qpIntersector.h"
#include "qpProperty.h"
#include "qxtpColorItem.h"
#include "vhGridSample.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class qxtpPropertyGridTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Grid.Create({0, 0, 400, 600}, 7)); }
    bool Show(vhGridSample& object, bool readOnly = false)
    {
        qpVariableIterator it(m_Set.GetIterator(&object));
        it.Reset();
        return m_Grid.SetObject(it, readOnly);
    }
    qxtpPropertyGridItem* Row(const char* path)
    {
        qxtpPropertyGridItem* row = m_Grid.FindRow(path);
        EXPECT_NE(row, nullptr) << path;
        return row;
    }
    std::string Shown(const char* path)
    {
        qxtpPropertyGridItem* row = m_Grid.FindRow(path);
        return row != nullptr ? row->GetValue().c_str() : "<none>";
    }
    void SetFlags(const char* path, uint8_t flags)
    {
        qpProperty* property = m_Set.FindProperty(path);
        ASSERT_NE(property, nullptr);
        property->GetUnboundVariable()->SetFlags(flags);
    }
    static uint32_t View(qgColor color) { return qxtpPropertyGrid::ToViewColor(color); }

    vhGridSampleSet m_Set;
    qxtpPropertyGrid m_Grid;
};

TEST_F(qxtpPropertyGridTest, PathsBecomeCategoryAndValueRowsExpandedAsRemembered)
{
    vhGridSample object;
    EXPECT_FALSE(qxtpPropertyGrid().SetObject(qpVariableIterator(m_Set.GetIterator(&object)), false))
        << "no window yet";
    m_Grid.GetExpandedCategories().push_back(qkString("Camera"));
    ASSERT_TRUE(Show(object));
    qxtpPropertyGridItem* camera = Row("Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsCategory());
    EXPECT_TRUE(camera->IsExpanded());
    EXPECT_TRUE(Row("Camera/Params")->IsCategory());
    EXPECT_FALSE(Row("Camera/Params")->IsExpanded());
    EXPECT_FALSE(Row("Camera/Budget")->IsCategory());
    EXPECT_EQ(Shown("Camera/Params/Near"), "1");
    EXPECT_FALSE(Row("Numbers")->IsExpanded());
    EXPECT_EQ(Shown("Numbers/U32"), "-2147483648");
    // A vector's elements are its sons.
    ASSERT_EQ(Row("Floats")->GetChildCount(), 3u);
    EXPECT_EQ(Shown("Floats/Floats[2]"), "3");
    // Expanding and collapsing keep the list of expanded captions.
    m_Grid.Expand(Row("Numbers"));
    m_Grid.Collapse(camera);
    ASSERT_EQ(m_Grid.GetExpandedCategories().size(), 1u);
    EXPECT_STREQ(m_Grid.GetExpandedCategories()[0].c_str(), "Numbers");
}

TEST_F(qxtpPropertyGridTest, TheHelpPaneShowsTheSelectedRowsHelpOrNotDocumented)
{
    vhGridSample object;
    ASSERT_TRUE(Show(object));
    m_Grid.Select(Row("Weather"));
    EXPECT_STREQ(m_Grid.GetHelpCaption().c_str(), "Weather");
    EXPECT_STREQ(m_Grid.GetHelpText().c_str(), "Today's weather");
    m_Grid.Select(Row("Name"));
    EXPECT_STREQ(m_Grid.GetHelpText().c_str(), "Not documented");
}

// The look of rows by their variable's flags, and of every row in a read-only grid.
TEST_F(qxtpPropertyGridTest, FlagsGiveColourBoldItalicAndReadOnly)
{
    struct Case
    {
        const char* m_Path;
        bool m_ReadOnly;
        bool m_Bold;
        bool m_Italic;
        uint32_t m_Color; // in the view's order
    };
    const uint32_t blue = 0x00FF0000u;  // blue in the view's order
    const uint32_t paler = 0x00FF7F7Fu; // halfway to white
    const Case cases[] = {
        {"Flags/Fixed", true, true, false, paler},
        {"Flags/Scratch", false, true, true, blue}, // INHERITED clear, NOSAVE set: bold italic
        {"Flags/Default", false, false, false, 0x00000000u},
        {"Name", false, true, false, blue},
    };
    // An entry for INHERITED in the flag colours: black.
    m_Grid.GetFlagColors()[qpEFlag_INHERITED] = qgColor(0u);
    vhGridSample object;
    ASSERT_TRUE(Show(object));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Path);
        qxtpPropertyGridItem* row = Row(c.m_Path);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->IsReadOnly(), c.m_ReadOnly);
        EXPECT_EQ(row->IsBold(), c.m_Bold);
        EXPECT_EQ(row->IsItalic(), c.m_Italic);
        EXPECT_EQ(row->GetValueColor().m_Value, c.m_Color);
    }
    // A read-only edit is refused and the next refresh shows the object's value.
    Row("Flags/Fixed")->OnValueChanged(qkString("4"));
    EXPECT_EQ(object.m_Fixed, 9);
    ASSERT_TRUE(Show(object, true));
    EXPECT_TRUE(Row("Name")->IsReadOnly());
    EXPECT_EQ(Row("Name")->GetValueColor().m_Value, paler);
}

TEST_F(qxtpPropertyGridTest, ADebugPropertyShowsOnlyWithoutTheExcludeMask)
{
    vhGridSample object;
    ASSERT_TRUE(Show(object));
    EXPECT_EQ(m_Grid.FindRow("Flags/Secret"), nullptr);
    m_Grid.GetExcludeFilter() = qpExcludeFlagIterationFilter(0);
    ASSERT_TRUE(Show(object));
    ASSERT_NE(m_Grid.FindRow("Flags/Secret"), nullptr);
    // The debug colour of the flag colours.
    EXPECT_EQ(Row("Flags/Secret")->GetValueColor().m_Value, View(qgColor(50, 10, 150, 0)));
}

// Three objects, one property differing: the no-value colour until they agree and the text changes.
TEST_F(qxtpPropertyGridTest, AMergedRowOfThreeObjectsShowsNoValueUntilTheyAgree)
{
    vhGridSample a, b, c;
    b.m_S32 = 8;
    qpIntersector merger;
    merger.AddIterator(m_Set.GetIterator(&a));
    merger.AddIterator(m_Set.GetIterator(&b));
    merger.AddIterator(m_Set.GetIterator(&c));
    qpIterator merged;
    merger.GetIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.GetExpandedCategories().push_back(qkString("Numbers"));
    ASSERT_TRUE(m_Grid.SetObject(it, false));
    qxtpPropertyGridItem* row = Row("Numbers/S32");
    ASSERT_NE(row, nullptr);
    const uint32_t red = View(qgColor(255, 0, 0, 0));
    EXPECT_EQ(row->GetValueColor().m_Value, red);
    m_Grid.Update(nullptr, true);
    EXPECT_EQ(Shown("Numbers/S32"), "");
    EXPECT_EQ(Row("Numbers/U8")->GetValueColor().m_Value, View(qgColor(0, 0, 255, 0)));
    b.m_S32 = 3;
    m_Grid.Update(nullptr, true);
    EXPECT_EQ(Shown("Numbers/S32"), "3");
    EXPECT_EQ(row->GetValueColor().m_Value, View(qgColor(0, 0, 255, 0)));
    // An edit reaches all three.
    row->OnValueChanged(qkString("12abc"));
    EXPECT_EQ(a.m_S32, 12);
    EXPECT_EQ(b.m_S32, 12);
    EXPECT_EQ(c.m_S32, 12);
}

TEST_F(qxtpPropertyGridTest, TypedTextsReachTheObjectInTheirRowsForm)
{
    vhGridSample object;
    m_Grid.GetExpandedCategories().push_back(qkString("Numbers"));
    ASSERT_TRUE(Show(object));
    Row("Numbers/S32")->OnValueChanged(qkString("12abc"));
    EXPECT_EQ(object.m_S32, 12);
    EXPECT_EQ(Shown("Numbers/S32"), "12");
    Row("Tint")->OnValueChanged(qkString("10,20,30"));
    EXPECT_EQ(object.m_Color, qgColor(10, 20, 30, 255));
    EXPECT_EQ(Shown("Tint"), "10,20,30,255");
    // A vector shrinking from three elements to one loses two sons at the next refresh.
    m_Grid.Expand(Row("Floats"));
    object.m_Floats.resize(1);
    m_Grid.Update(nullptr, true);
    EXPECT_EQ(Row("Floats")->GetChildCount(), 1u);
    Row("Floats/Floats[0]")->OnValueChanged(qkString("2.5"));
    EXPECT_EQ(object.m_Floats[0], 2.5f);
}

// Properties that come and go at run time (here by the debug flag the row filter hides): with dynamic update
// the next refresh adds or removes their rows; without it rows never appear or disappear by refresh.
TEST_F(qxtpPropertyGridTest, RowsFollowPropertiesThatComeAndGo)
{
    vhGridSample object;
    m_Grid.GetExpandedCategories().push_back(qkString("Flags"));
    SetFlags("Flags/Scratch", qpEFlag_DEBUG);
    ASSERT_TRUE(Show(object));
    qxtpPropertyGridItem* flags = Row("Flags");
    ASSERT_EQ(flags->GetChildCount(), 2u);
    SetFlags("Flags/Scratch", qpEFlag_NOSAVE);
    m_Grid.Update(nullptr, true);
    ASSERT_EQ(flags->GetChildCount(), 3u);
    EXPECT_STREQ(flags->GetChild(1)->GetCaption().c_str(), "Scratch"); // at its place
    SetFlags("Flags/Fixed", qpEFlag_DEBUG | qpEFlag_READONLY);
    m_Grid.Update(nullptr, true);
    ASSERT_EQ(flags->GetChildCount(), 2u);
    EXPECT_STREQ(flags->GetChild(0)->GetCaption().c_str(), "Scratch");
    m_Grid.SetDynamicUpdate(false);
    SetFlags("Flags/Fixed", qpEFlag_READONLY);
    m_Grid.Update(nullptr, true);
    EXPECT_EQ(flags->GetChildCount(), 2u);
    SetFlags("Flags/Fixed", qpEFlag_READONLY);
}

TEST_F(qxtpPropertyGridTest, RowsOutOfViewKeepTheirValuesUntilShown)
{
    vhGridSample object;
    m_Grid.GetExpandedCategories().push_back(qkString("Numbers"));
    m_Grid.Resize(400, 58 + 3 * 18); // three rows above the help pane
    ASSERT_TRUE(Show(object));
    object.m_S64 = 1;
    object.m_S8 = 5;
    m_Grid.Update(nullptr, true);
    EXPECT_EQ(Shown("Numbers/S64"), "1");
    EXPECT_EQ(Shown("Numbers/S8"), "-100");
    m_Grid.SetViewScroll(static_cast<uint32_t>(Row("Numbers/S8")->GetListIndex()));
    m_Grid.Update(nullptr, true);
    EXPECT_EQ(Shown("Numbers/S8"), "5");
}

TEST_F(qxtpPropertyGridTest, ShowingTheSameObjectAgainKeepsTheScrollPosition)
{
    vhGridSample object;
    m_Grid.GetExpandedCategories().push_back(qkString("Numbers"));
    ASSERT_TRUE(Show(object));
    m_Grid.SetViewScroll(5);
    ASSERT_TRUE(Show(object));
    EXPECT_EQ(m_Grid.GetViewScroll(), 5u);
    m_Grid.Clear();
    EXPECT_EQ(m_Grid.GetRowCount(), 0u);
    ASSERT_TRUE(Show(object));
    EXPECT_EQ(m_Grid.GetViewScroll(), 5u);
}

TEST_F(qxtpPropertyGridTest, AnEntryPointShowsItsLevelAndIsDroppedWhenMissing)
{
    vhGridSample object;
    m_Grid.GetEntryPoint() = qkString("Camera/Params");
    ASSERT_TRUE(Show(object));
    ASSERT_EQ(m_Grid.GetRowCount(), 2u);
    EXPECT_STREQ(m_Grid.GetRow(0)->GetCaption().c_str(), "Near");
    EXPECT_STREQ(m_Grid.GetRow(1)->GetCaption().c_str(), "Level");
    EXPECT_STREQ(m_Grid.GetEntryPoint().c_str(), "Camera/Params");
    m_Grid.GetEntryPoint() = qkString("Camera/Gone");
    ASSERT_TRUE(Show(object));
    EXPECT_NE(m_Grid.FindRow("Camera"), nullptr);
    EXPECT_TRUE(m_Grid.GetEntryPoint().IsEmpty());
}

TEST_F(qxtpPropertyGridTest, AGoneObjectEmptiesTheGrid)
{
    auto object = std::make_unique<vhGridSample>();
    ASSERT_TRUE(Show(*object));
    EXPECT_GT(m_Grid.GetRowCount(), 0u);
    object.reset();
    m_Grid.Update(nullptr, true);
    EXPECT_EQ(m_Grid.GetRowCount(), 0u);
}

} // namespace
