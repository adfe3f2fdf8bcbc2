// Tests of the "Citoyen viewer debugger" dialog: the citizens listed by position, the chosen number's citizen shown
// in the grid, a number past the end after citizens have gone, and numbers past 999 in the sorted list.
#include "CCitizenViewer.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPushButton.h"
#include "qpPropertyManager.h"
#include "simCitoyen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CCitizenViewerTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
    }
    void TearDown() override
    {
        m_Viewer.reset();
        m_Citizens.clear();
        m_Owned.clear();
        qpPropertyManager::Stop();
        pfDesktopHeadlessTest::TearDown();
    }
    void MakeCitizens(size_t count)
    {
        m_Citizens.clear();
        m_Owned.clear();
        for (size_t i = 0; i < count; ++i)
        {
            m_Owned.push_back(std::make_unique<simCitoyen>(int32_t(i % 6)));
            m_Citizens.push_back(m_Owned.back().get());
        }
    }
    void MakeViewer()
    {
        m_Viewer = std::make_unique<CCitizenViewer>();
        m_Viewer->SetCitizenSource([this] { return &m_Citizens; });
    }
    // Chooses the entry whose text is given, as a person does.
    void Choose(const char* text)
    {
        pfDesktopComboBox& list = m_Viewer->GetList();
        for (size_t i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItem(i) == text)
            {
                list.Choose(int32_t(i));
                return;
            }
        ADD_FAILURE() << "no entry " << text;
    }

    std::vector<std::unique_ptr<simCitoyen>> m_Owned;
    qkVector<simCitoyen*> m_Citizens;
    std::unique_ptr<CCitizenViewer> m_Viewer;
};

TEST_F(CCitizenViewerTest, TwoHundredFiftyCitizensListFrom000To249And042ShowsTheFortySecond)
{
    MakeCitizens(250);
    MakeViewer();
    EXPECT_EQ(m_Viewer->GetTemplateId(), CCitizenViewer::s_TemplateId);
    EXPECT_EQ(m_Viewer->GetWindow()->GetParent(), nullptr);
    EXPECT_EQ(m_Viewer->OnActivate(), 0);
    pfDesktopComboBox& list = m_Viewer->GetList();
    ASSERT_EQ(list.GetItemCount(), 250u);
    EXPECT_EQ(list.GetItem(0), "000");
    EXPECT_EQ(list.GetItem(249), "249");
    Choose("042");
    EXPECT_EQ(m_Viewer->GetShown(), m_Citizens[42]);
    EXPECT_GT(m_Viewer->GetGrid().GetRowCount(), 0u);
    EXPECT_TRUE(m_Viewer->GetGrid().GetCurrentIterator().IsValid());
}

// Citizens gone since the last refill: a number still in the list shows the citizen now at that position, a
// number past the end changes nothing; "Refresh" numbers them again.
TEST_F(CCitizenViewerTest, NumbersAfterCitizensHaveGone)
{
    MakeCitizens(10);
    MakeViewer();
    m_Viewer->OnActivate();
    Choose("003");
    ASSERT_EQ(m_Viewer->GetShown(), m_Citizens[3]);
    m_Citizens.erase(m_Citizens.begin() + 2, m_Citizens.begin() + 5);
    Choose("004");
    EXPECT_EQ(m_Viewer->GetShown(), m_Citizens[4]);
    Choose("009");
    EXPECT_EQ(m_Viewer->GetShown(), m_Citizens[4]);
    EXPECT_TRUE(m_Viewer->GetRefreshButton().Click());
    EXPECT_EQ(m_Viewer->GetList().GetItemCount(), 7u);
}

// Past 999 the four-digit numbers sort among the others; the number, not the entry's place, names the citizen.
TEST_F(CCitizenViewerTest, NumbersPast999StillNameTheirCitizens)
{
    MakeCitizens(1002);
    MakeViewer();
    m_Viewer->OnActivate();
    pfDesktopComboBox& list = m_Viewer->GetList();
    ASSERT_EQ(list.GetItemCount(), 1002u);
    EXPECT_EQ(list.GetItem(101), "1000");
    Choose("1001");
    EXPECT_EQ(m_Viewer->GetShown(), m_Citizens[1001]);
    Choose("101");
    EXPECT_EQ(m_Viewer->GetShown(), m_Citizens[101]);
}

TEST_F(CCitizenViewerTest, WithoutCitizensTheListIsEmpty)
{
    MakeViewer();
    m_Viewer->SetCitizenSource([] { return nullptr; });
    m_Viewer->OnActivate();
    EXPECT_EQ(m_Viewer->GetList().GetItemCount(), 0u);
    m_Viewer->ShowProperties();
    EXPECT_EQ(m_Viewer->GetShown(), nullptr);
}

} // namespace
