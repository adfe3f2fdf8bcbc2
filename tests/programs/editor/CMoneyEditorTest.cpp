// Tests of the "Edit Money" dialog: made hidden, its grid over the dialog's host static, and nothing shown when
// the city has no current player.
#include "CMoneyEditor.h"
#include "pfDesktopHeadless.h"
#include "simPlayerManager.h"

#include <gtest/gtest.h>

namespace {

class CMoneyEditorTest : public pfDesktopHeadlessTest
{
};

TEST_F(CMoneyEditorTest, WithoutACurrentPlayerTheGridStaysEmpty)
{
    ASSERT_EQ(simPlayerManager::Get(), nullptr);
    CMoneyEditor editor;
    EXPECT_EQ(editor.GetTemplateId(), CMoneyEditor::s_TemplateId);
    EXPECT_EQ(editor.GetCaption(), "Edit Money");
    EXPECT_EQ(editor.GetWindow()->GetParent(), nullptr);
    EXPECT_FALSE(editor.IsWindowVisible());
    EXPECT_TRUE(editor.GetGrid().IsCreated());
    EXPECT_EQ(editor.GetGrid().GetControlId(), CMoneyEditor::s_GridHostId);
    EXPECT_EQ(editor.OnActivate(), 0);
    EXPECT_EQ(editor.GetGrid().GetRowCount(), 0u);
    EXPECT_FALSE(editor.GetGrid().GetCurrentIterator().IsValid());
}

} // namespace
