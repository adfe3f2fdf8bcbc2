// Tests of the history window's widget pools (copies made once and reused, named after the template, hidden by a
// reset, given the click callback) and of the hint blocks' road type of a construction tree node.
#include "gmoWidgetPool.h"
#include "gmoHintRoadTypeIndex.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"

#include <gtest/gtest.h>

namespace {

// The tests compare this function's address with the copy's m_OnButtonUp; nothing here clicks a
// widget, so the returned true is never looked at.
bool PoolClick(qoWidget*, int32_t, const qoMouseState*)
{
    return true;
}

qoWidget* AddPoolWidget(qoWidgetManager& manager, const char* name, qoWidget* parent = nullptr)
{
    qoWidget* widget = qkNEW(0, qoWidget);
    widget->SetName(name);
    manager.AddWidget(widget, parent);
    return widget;
}

TEST(gmoWidgetPool, CopiesAreMadeOnceAndReusedAfterAReset)
{
    qoWidgetManager manager;
    qoWidget* window = AddPoolWidget(manager, "WID_HISTORY_CITOYEN");
    qoWidget* marker = AddPoolWidget(manager, "WID_HISTORY_CITOYEN_RESIDENCE_SUIT", window);
    marker->SetSize(6.0f, 12.0f);
    // Hiding the template first shows that Next() makes a copy visible by itself rather than
    // inheriting the flag. The template must still be hidden at the end of the test.
    marker->SetVisibleAndEnable(false);
    gmoWidgetPool pool(marker, PoolClick);

    qoWidget* first = pool.Next();
    qoWidget* second = pool.Next();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A copy's name is the template's name with a zero-based number appended directly. The number
    // follows the copies made, not those in use, so the third copy ends in 2 even though a reset
    // came between.
    EXPECT_EQ(manager.FindWidget("WID_HISTORY_CITOYEN_RESIDENCE_SUIT0"), first);
    EXPECT_EQ(manager.FindWidget("WID_HISTORY_CITOYEN_RESIDENCE_SUIT1"), second);
    EXPECT_EQ(first->GetParent(), window);
    EXPECT_FLOAT_EQ(first->GetHeight(), 12.0f);
    EXPECT_TRUE(first->IsVisible());
    ASSERT_NE(first->GetCallbackTable(), nullptr);
    EXPECT_EQ(first->GetCallbackTable()->m_OnButtonUp, &PoolClick);
    EXPECT_EQ(pool.GetInUse(), 2);

    pool.Reset();
    // A reset drops the count in use from 2 to 0 but keeps the copies, which is why GetMade() is
    // still 2 after two more calls of Next().
    EXPECT_EQ(pool.GetInUse(), 0);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    // After the reset the same copies come back, shown, before any new one is made.
    EXPECT_EQ(pool.Next(), first);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(pool.Next(), second);
    EXPECT_EQ(pool.GetMade(), 2);
    qoWidget* third = pool.Next();
    EXPECT_EQ(manager.FindWidget("WID_HISTORY_CITOYEN_RESIDENCE_SUIT2"), third);
    EXPECT_EQ(pool.GetMade(), 3);
    EXPECT_FALSE(marker->IsVisible());

    // A pool without a template hands out null, and the failed request does not count as a copy in
    // use.
    gmoWidgetPool empty(nullptr, PoolClick);
    EXPECT_EQ(empty.Next(), nullptr);
    EXPECT_EQ(empty.GetInUse(), 0);
}

TEST(gmoHintRoadTypeIndex, NamesTheFourRoadTypesWithoutRegardToCase)
{
    // Index 4 is the answer both for ROADS2_TYPE4 and for every name that matches nothing, null
    // and empty included, so a caller cannot tell these apart by the result. The whole name has to
    // match: a leading space, a trailing underscore or the bare prefix gives 4.
    const struct
    {
        const char* m_Node;
        int32_t m_Index;
    } cases[] = {{"ROADS2_TYPE1", 0},
                 {"roads2_type1_2", 1},
                 {"Roads2_Type2", 2},
                 {"ROADS2_TYPE3", 3},
                 {"ROADS2_TYPE4", 4},
                 {"ROADS2_TYPE1_", 4},
                 {"", 4},
                 {nullptr, 4},
                 {" ROADS2_TYPE1", 4},
                 {"ROADS2", 4},
                 {"HOUSING_SUIT", 4}};
    for (const auto& c : cases)
        EXPECT_EQ(gmoHintRoadTypeIndex(c.m_Node), c.m_Index) << (c.m_Node != nullptr ? c.m_Node : "(null)");
}

} // namespace
