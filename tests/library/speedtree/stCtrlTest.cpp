// Tests of the tree controller's model table and visible lists.
#include "stCtrl.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "stTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A placed tree of the model number, without geometry: what the visible lists read of it.
class stPlacedTree : public stTree
{
public:
    // The model number is all that gets set here; no tree file is loaded. It decides which visible
    // list the controller queues the tree in.
    explicit stPlacedTree(uint32_t modelNumber) { SetModelIndex(modelNumber); }
};

// A controller with three models loaded, as the model loader leaves it.
class stCtrlTest : public testing::Test
{
protected:
    // The asserted return values fix the numbering the tests rely on: oak is list 0, birch 1 and
    // pine 2. The null second argument is enough for the table and list checks.
    void SetUp() override
    {
        m_Ctrl = std::make_unique<stCtrl>();
        ASSERT_EQ(m_Ctrl->RegisterModel("oak.spt", nullptr), 0);
        ASSERT_EQ(m_Ctrl->RegisterModel("birch.spt", nullptr), 1);
        ASSERT_EQ(m_Ctrl->RegisterModel("pine.spt", nullptr), 2);
    }

    std::unique_ptr<stCtrl> m_Ctrl;
};

} // namespace

TEST_F(stCtrlTest, ModelsAreNumberedInLoadingOrderAndOnceByName)
{
    EXPECT_EQ(m_Ctrl->GetListsInUse(), 3u);
    // A name already in the table gives back its existing number, so birch stays 1 and the count
    // stays 3.
    EXPECT_EQ(m_Ctrl->RegisterModel("birch.spt", nullptr), 1);
    EXPECT_EQ(m_Ctrl->GetModelCount(), 3u);
}

TEST_F(stCtrlTest, InstancesGoToTheirModelsListAndClearingKeepsStorage)
{
    // Number 3 is one past the last registered model. That tree and the null pointer must both be
    // dropped without disturbing the other lists.
    stPlacedTree oak(0), pine(2), pine2(2), unknown(3);
    m_Ctrl->AddVisibleTree(&oak);
    m_Ctrl->AddVisibleTree(&pine);
    m_Ctrl->AddVisibleTree(&pine2);
    m_Ctrl->AddVisibleTree(&unknown);
    m_Ctrl->AddVisibleTree(nullptr);
    ASSERT_EQ(m_Ctrl->GetVisibleList(0).size(), 1u);
    EXPECT_EQ(m_Ctrl->GetVisibleList(0)[0], &oak);
    EXPECT_TRUE(m_Ctrl->GetVisibleList(1).empty());
    ASSERT_EQ(m_Ctrl->GetVisibleList(2).size(), 2u);
    EXPECT_EQ(m_Ctrl->GetVisibleList(2)[1], &pine2);
    EXPECT_TRUE(m_Ctrl->GetVisibleList(3).empty());

    // Taken before the clear, since only an unchanged address and capacity show that the entries
    // went but the allocation stayed.
    stTree* const* storage = m_Ctrl->GetVisibleList(2).data();
    const size_t capacity = m_Ctrl->GetVisibleList(2).capacity();
    m_Ctrl->ClearVisibleLists();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(m_Ctrl->GetVisibleList(i).empty()) << i;
    EXPECT_EQ(m_Ctrl->GetVisibleList(2).data(), storage);
    EXPECT_EQ(m_Ctrl->GetVisibleList(2).capacity(), capacity);
}

TEST_F(stCtrlTest, AFullListDoublesFromRoomForOne)
{
    stPlacedTree birch(1);
    // Capacity after each of five adds: the third add outgrows 2 and gives 4, the fourth still
    // fits, and the fifth gives 8.
    const size_t expected[] = {1, 2, 4, 4, 8};
    for (size_t wanted : expected)
    {
        m_Ctrl->AddVisibleTree(&birch);
        EXPECT_EQ(m_Ctrl->GetVisibleList(1).capacity(), wanted);
    }
}

TEST_F(stCtrlTest, ModelNumberBeyondTheListsIsReportedAndIgnored)
{
    qkStringTestReports reports(qkERR_FAILED);
    // The first number past the limit and the largest 32-bit value; each add must give exactly one
    // report.
    stPlacedTree far(stCtrl::VisibleListCount), farther(0xFFFFFFFFu);
    m_Ctrl->AddVisibleTree(&far);
    m_Ctrl->AddVisibleTree(&farther);
    ASSERT_EQ(reports.Messages().size(), 2u);
    EXPECT_NE(reports.Messages()[0].find("1024"), std::string::npos);
}

// The visible lists grow with the models: 1,100 models are numbered in order and each one's trees queue.
TEST(stCtrl, ListsGrowBeyondTheFirst1024Models)
{
    auto ctrl = std::make_unique<stCtrl>();
    char name[32];
    for (uint32_t i = 0; i < 1100; ++i)
    {
        std::snprintf(name, sizeof name, "tree%u.spt", i);
        ASSERT_EQ(ctrl->RegisterModel(name, nullptr), static_cast<int32_t>(i));
    }
    EXPECT_EQ(ctrl->GetListsInUse(), 1100u);
    // The lists hold raw pointers, so the trees are owned here until the end. Growth of this
    // vector moves only the owning pointers, not the trees.
    std::vector<std::unique_ptr<stPlacedTree>> trees;
    for (uint32_t i = 0; i < 1100; ++i)
    {
        trees.push_back(std::make_unique<stPlacedTree>(i));
        ctrl->AddVisibleTree(trees.back().get());
    }
    // The first list, the two on either side of the 1024 boundary, and the last.
    for (uint32_t i : {0u, 1023u, 1024u, 1099u})
        EXPECT_EQ(ctrl->GetVisibleList(i).size(), 1u) << i;
    ctrl->ClearVisibleLists();
    EXPECT_TRUE(ctrl->GetVisibleList(1099).empty());
}
