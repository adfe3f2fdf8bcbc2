// Tests of the widget tree copy: names take the index, the copy keeps the template's place, size and shown flag.
#include "qoCloneWidgetTree.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

#include <gtest/gtest.h>

namespace {

// Makes a named widget and hands it to the manager; the tests do not delete it afterwards. The
// shown flag is set before the widget is added.
qoWidget* AddWidget(qoWidgetManager& manager, const char* name, qoWidget* parent = nullptr, bool visible = true)
{
    qoWidget* widget = qkNEW(0, qoWidget);
    widget->SetName(name);
    widget->SetVisibleAndEnable(visible);
    manager.AddWidget(widget, parent);
    return widget;
}

TEST(qoCloneWidgetTree, CopiesTheTemplateTreeWithIndexedNames)
{
    qoWidgetManager manager;
    qoWidget* frame = AddWidget(manager, "FRAME");
    qoWidget* badge = AddWidget(manager, "BADGE", frame);
    badge->SetPosition(40.0f, 30.0f, false, false);
    badge->SetSize(64.0f, 32.0f);
    // Hidden, unlike its siblings, so the copy shows whether the flag was carried over for each
    // widget separately.
    AddWidget(manager, "BADGE_ICON", badge, false);
    qoWidget* text = AddWidget(manager, "BADGE_TEXT", badge);
    // A grandchild of the template, which proves that the copy goes deeper than the direct
    // children.
    AddWidget(manager, "BADGE_TEXT_SHADOW", text);

    qoWidget* copy = qoCloneWidgetTree(badge, frame, 17);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(manager.FindWidget("BADGE17"), copy);
    EXPECT_EQ(copy->GetParent(), frame);
    EXPECT_FLOAT_EQ(copy->GetX(), 40.0f);
    EXPECT_FLOAT_EQ(copy->GetY(), 30.0f);
    EXPECT_FLOAT_EQ(copy->GetWidth(), 64.0f);
    EXPECT_FLOAT_EQ(copy->GetHeight(), 32.0f);
    ASSERT_NE(manager.FindWidget("BADGE_ICON17"), nullptr);
    EXPECT_FALSE(manager.FindWidget("BADGE_ICON17")->IsVisible());
    qoWidget* shadow = manager.FindWidget("BADGE_TEXT_SHADOW17");
    ASSERT_NE(shadow, nullptr);
    // The parent must be the copied text, not the template's: links inside the tree lead to the
    // new widgets.
    EXPECT_EQ(shadow->GetParent(), manager.FindWidget("BADGE_TEXT17"));
    // The template is left as it was.
    EXPECT_EQ(badge->GetChildren().size(), 2u);
    EXPECT_EQ(manager.FindWidget("BADGE"), badge);

    // Copied into its own subtree, it copies only what it held before.
    qoWidget* inner = qoCloneWidgetTree(badge, badge, 0);
    ASSERT_NE(inner, nullptr);
    // The copy itself becomes the third child of the badge. It holds only the icon and the text,
    // so it does not contain a copy of itself, which a walk over the growing child list could
    // produce.
    EXPECT_EQ(inner->GetChildren().size(), 2u);
    EXPECT_EQ(badge->GetChildren().size(), 3u);

    // Without a template or without a parent there is nothing to copy or nowhere to put it, and
    // the result is null.
    EXPECT_EQ(qoCloneWidgetTree(nullptr, frame, 1), nullptr);
    EXPECT_EQ(qoCloneWidgetTree(badge, nullptr, 1), nullptr);
}

TEST(qoCloneWidgetTree, NothingWithoutAWidgetManager)
{
    // These two widgets never join a manager, so the test has to delete them itself. The null
    // result means there is no copy to delete as well.
    qoWidget* lone = qkNEW(0, qoWidget);
    lone->SetName("LONE");
    qoWidget* parent = qkNEW(0, qoWidget);
    EXPECT_EQ(qoCloneWidgetTree(lone, parent, 2), nullptr);
    qkDELETE(lone);
    qkDELETE(parent);
}

} // namespace
