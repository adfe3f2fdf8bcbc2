// Tests of what the grid's view measures and takes from a person: a list as wide as its widest choice and the
// up-down button of the selected number row.
#include "qxtpComboItem.h"
#include "qxtpPropertyGrid.h"
#include "qxtpPropertyGridView.h"
#include "qxtpSpinnerItem.h"
#include "vhGridSample.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A headless grid of the sample object, every category open: a text is 8 pixels a character without a view.
class qxtpGridViewClickTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Grid.Create({0, 0, 400, 2000}, 7));
        qpVariableIterator it(m_Set.GetIterator(&m_Object));
        it.Reset();
        ASSERT_TRUE(m_Grid.SetObject(it, false));
        if (qxtpPropertyGridItem* numbers = m_Grid.FindRow("Numbers"))
            m_Grid.Expand(numbers);
    }
    // A click in the middle of a row's value cell.
    void ClickValue(qxtpPropertyGridItem* row, bool doubleClick = false)
    {
        const qxtpRect rect = m_Grid.GetRowRect(row);
        m_Grid.ClickAt(300, (rect.m_Top + rect.m_Bottom) / 2, doubleClick);
    }

    vhGridSampleSet m_Set;
    vhGridSample m_Object;
    qxtpPropertyGrid m_Grid;
};

TEST_F(qxtpGridViewClickTest, AListIsAsWideAsItsWidestChoice)
{
    EXPECT_EQ(m_Grid.MeasureText(qkString("SNOW")), 32);
    auto* weather = dynamic_cast<qxtpComboItem*>(m_Grid.FindRow("Weather"));
    ASSERT_NE(weather, nullptr);
    // Short choices: the value cell's width (+2).
    ClickValue(weather);
    ClickValue(weather);
    ASSERT_TRUE(weather->IsListShown());
    const qxtpRect cell = weather->GetValueRect();
    EXPECT_EQ(weather->GetListRect().m_Right, cell.m_Right + 2);
    // A choice wider than the cell widens the list.
    weather->GetChoices().push_back(qkString(std::string(60, 'W').c_str()));
    m_Grid.Select(nullptr);
    ClickValue(weather);
    ClickValue(weather);
    ASSERT_TRUE(weather->IsListShown());
    EXPECT_EQ(weather->GetListRect().m_Right, weather->GetListRect().m_Left + 60 * 8 + 8);
}

TEST_F(qxtpGridViewClickTest, TheUpDownButtonStepsTheSelectedNumber)
{
    auto* number = dynamic_cast<qxtpSpinnerItem*>(m_Grid.FindRow("Numbers/S32"));
    ASSERT_NE(number, nullptr);
    m_Grid.Select(number);
    ASSERT_TRUE(number->IsSpinShown());
    qxtpPropertyGridView view(m_Grid);
    const int32_t before = m_Object.m_S32;
    const qxtpRect rect = m_Grid.GetRowRect(number);
    const int32_t right = m_Grid.GetClientRect().m_Right - 3;
    // The upper half adds one, the lower half takes one; the value cell left of the button is a plain click.
    view.LeftDown(right, rect.m_Top + 2);
    EXPECT_EQ(m_Object.m_S32, before + 1);
    view.LeftDown(right, rect.m_Bottom - 2);
    view.LeftDown(right, rect.m_Bottom - 2);
    EXPECT_EQ(m_Object.m_S32, before - 1);
    view.LeftDown(right - 40, rect.m_Top + 2);
    EXPECT_EQ(m_Object.m_S32, before - 1);
}

} // namespace
