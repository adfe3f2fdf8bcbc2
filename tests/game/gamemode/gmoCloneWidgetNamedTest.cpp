// Tests of the named widget copy: the name "<parent>_<suffix>_<index>", the template's settings without its
// children, the copy hidden and disabled, and nothing without a template or a parent.
#include "gmoCloneWidgetNamed.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

#include <gtest/gtest.h>

namespace {

// The widget is made visible and enabled before it is registered, so a copy later found hidden and
// disabled proves that cloning cleared those flags rather than kept them from the template.
qoWidget* AddNamedWidget(qoWidgetManager& manager, const char* name, qoWidget* parent = nullptr)
{
    qoWidget* widget = qkNEW(0, qoWidget);
    widget->SetName(name);
    widget->SetVisibleAndEnable(true);
    manager.AddWidget(widget, parent);
    return widget;
}

TEST(gmoCloneWidgetNamed, NamesTheCopyAfterItsParentTheSuffixAndTheIndex)
{
    qoWidgetManager manager;
    qoWidget* main = AddNamedWidget(manager, "BOX_CONST_BLOC_MAIN");
    qoWidget* line = AddNamedWidget(manager, "BOX_CONST_BLOC_DESCRIPTIF_LVL345_LOOP", main);
    line->SetSize(180.0f, 14.0f);
    // Gives the template a child, without which the check for an empty child list on the copy
    // could not fail.
    AddNamedWidget(manager, "LOOP_CHILD", line);
    // Both underscores stay when the suffix is empty or null, so "" with 3 ends in "__3", and a
    // negative index keeps its sign. The names must differ, since the copies share one manager and
    // are looked up by name.
    const struct
    {
        const char* m_Suffix;
        int32_t m_Index;
        const char* m_Name;
    } cases[] = {{"DYNAMBACK_UP", 0, "BOX_CONST_BLOC_MAIN_DYNAMBACK_UP_0"},
                 {"DYNAMBACK_LINE", 49, "BOX_CONST_BLOC_MAIN_DYNAMBACK_LINE_49"},
                 {"DYNAMLINE_ALPHA", 7, "BOX_CONST_BLOC_MAIN_DYNAMLINE_ALPHA_7"},
                 {"", 3, "BOX_CONST_BLOC_MAIN__3"},
                 {nullptr, -1, "BOX_CONST_BLOC_MAIN__-1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qoWidget* copy = gmoCloneWidgetNamed(line, main, c.m_Suffix, c.m_Index);
        // Stops the test on null, because the checks below dereference the copy.
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(manager.FindWidget(c.m_Name), copy);
        EXPECT_EQ(copy->GetParent(), main);
        EXPECT_FLOAT_EQ(copy->GetWidth(), 180.0f);
        EXPECT_FLOAT_EQ(copy->GetHeight(), 14.0f);
        EXPECT_FALSE(copy->IsVisible());
        EXPECT_FALSE(copy->IsEnabled());
        // The template's children stay with the template.
        EXPECT_TRUE(copy->GetChildren().empty());
    }
    // After five copies the template is still visible, so hiding touches the copy alone.
    EXPECT_TRUE(line->IsVisible());
    EXPECT_EQ(gmoCloneWidgetNamed(nullptr, main, "X", 0), nullptr);
    EXPECT_EQ(gmoCloneWidgetNamed(line, nullptr, "X", 0), nullptr);
}

} // namespace
