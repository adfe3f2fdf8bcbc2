// Tests of the tree controller's model cache on the null device: one model a key (file name in any folder or
// case, seed, size), ignored seeds and sizes, the LOD distances given to the models, a new cache generation
// after the trees are released, and the statistics file.
#include "qkStringTestReports.h"
#include "stTreeEngineFixture.h"
#include "stTreeInstanceData.h"
#include "vhTempFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Two copies of one tree file lie in folders a and b under names that differ only in case, so a
// test can tell a key built from the file name from one built from the path.
class stCtrlModelsTest : public stTreeEngineFixture
{
protected:
    void SetUp() override
    {
        stTreeEngineFixture::SetUp();
        ASSERT_TRUE(m_Folder.Make("stCtrlModels"));
        const std::filesystem::path root = m_Folder.Path();
        std::filesystem::create_directories(root / "a");
        std::filesystem::create_directories(root / "b");
        const std::filesystem::path oak = std::filesystem::path(VH_DATA_DIR) / "Trees" / "oak.spt";
        std::filesystem::copy_file(oak, root / "a" / "oak.spt");
        std::filesystem::copy_file(oak, root / "b" / "OAK.SPT");
        // The bark beside each copy.
        for (const char* folder : {"a", "b"})
            std::filesystem::copy_file(oak.parent_path() / "oak_bark.tga", root / folder / "oak_bark.tga");
    }
    // The argument may contain subfolders, and nothing checks that the file exists.
    std::string In(const char* file) const { return (m_Folder.Path() / file).string(); }
    static std::string ReadAll(const std::string& path)
    {
        // A file that cannot be opened gives an empty string.
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    vhTempFolder m_Folder;
};

} // namespace

TEST_F(stCtrlModelsTest, OneModelAKey)
{
    struct Case
    {
        const char* m_Second;
        float m_Size;
        int32_t m_Seed;
        bool m_IgnoreSeed, m_IgnoreSize;
        uint32_t m_Models;
    } const cases[] = {
        {"b/OAK.SPT", 1400.0f, 11, false, false, 1}, // another folder and case: the same model
        {"a/oak.spt", 1400.0f, 12, false, false, 2}, // another seed
        {"a/oak.spt", 1500.0f, 11, false, false, 2}, // another size
        {"b/OAK.SPT", 900.0f, 3, true, true, 1},     // both ignored: the first model
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Second) + " " + std::to_string(c.m_Seed));
        // A new controller gives each case an empty cache, and the two ignore flags are set before
        // the first request so that they govern both lookups.
        m_Ctrl = std::make_unique<stCtrl>();
        m_Ctrl->SetIgnoreSeed(c.m_IgnoreSeed);
        m_Ctrl->SetIgnoreSize(c.m_IgnoreSize);
        auto first = m_Ctrl->GetTree(In("a/oak.spt").c_str(), 1400.0f, 11);
        auto second = m_Ctrl->GetTree(In(c.m_Second).c_str(), c.m_Size, c.m_Seed);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(m_Ctrl->GetCachedModelCount(), c.m_Models);
        // Trees of one model share its render data, so the pointers are equal exactly when one
        // model is expected.
        EXPECT_EQ(first->GetRenderData() == second->GetRenderData(), c.m_Models == 1);
        // The index is the model's place in the cache: 0 when the second request finds the first
        // model, 1 when it adds another.
        EXPECT_EQ(second->GetModelIndex(), c.m_Models - 1);
        // The model keeps the size and seed of the first request.
        EXPECT_EQ(m_Ctrl->GetCachedModel(0)->GetSize(), 1400.0f);
        EXPECT_EQ(m_Ctrl->GetCachedModel(0)->GetSeed(), 11);
    }
}

TEST_F(stCtrlModelsTest, TheLodDistancesReachTheModels)
{
    auto tree = m_Ctrl->GetTree(In("a/oak.spt").c_str(), 1400.0f, 11);
    const boost::shared_ptr<stTree>& model = m_Ctrl->GetCachedModel(0);
    EXPECT_EQ(model->GetNearFactor(), 5.0f) << "the default distances";
    EXPECT_EQ(model->GetFarFactor(), 50.0f);
    // The values 9 and 90 are set on the model behind the controller's back, as markers: they
    // survive a call that skips the models and vanish when the controller hands out its own
    // distances again.
    const float moved[2] = {9.0f, 90.0f};
    model->SetLodLimits(moved);
    m_Ctrl->SetLodNear(5.0f);
    EXPECT_EQ(model->GetNearFactor(), 9.0f) << "the same near distance touches no model";
    m_Ctrl->SetMinTreeSize(0.0f);
    EXPECT_EQ(model->GetNearFactor(), 5.0f) << "the minimum size always reapplies";
    m_Ctrl->SetLodDistances(2.0f, 25.0f);
    EXPECT_EQ(model->GetNearFactor(), 2.0f);
    EXPECT_EQ(model->GetFarFactor(), 25.0f);
}

TEST_F(stCtrlModelsTest, ReleasedTreesAreNotQueuedAndNewOnesAre)
{
    // The shared pointer keeps this tree alive after ReleaseTrees, so it can be offered to the
    // controller again.
    auto before = m_Ctrl->GetTree(In("a/oak.spt").c_str(), 1400.0f, 11);
    m_Ctrl->AddVisibleTree(before.get());
    EXPECT_EQ(m_Ctrl->GetVisibleList(0).size(), 1u);
    m_Ctrl->ReleaseTrees();
    EXPECT_EQ(m_Ctrl->GetCachedModelCount(), 0u);
    EXPECT_TRUE(m_Ctrl->GetVisibleList(0).empty());
    m_Ctrl->AddVisibleTree(before.get());
    EXPECT_TRUE(m_Ctrl->GetVisibleList(0).empty()) << "a tree of the released cache";
    auto after = m_Ctrl->GetTree(In("b/OAK.SPT").c_str(), 1400.0f, 11);
    ASSERT_NE(after, nullptr);
    // The new tree has index 0, just as the released one had, so the index alone cannot tell them
    // apart; the controller must also know which cache a tree came from.
    EXPECT_EQ(after->GetModelIndex(), 0u);
    m_Ctrl->AddVisibleTree(after.get());
    EXPECT_EQ(m_Ctrl->GetVisibleList(0).size(), 1u) << "the tree asked for again draws";
}

TEST_F(stCtrlModelsTest, TheStatisticsFile)
{
    // An empty cache writes this header and nothing more. Its three line ends put the first
    // model's row after two blank lines.
    const std::string header = "Filename;Height;Seed;Lod 1.00;Lod 0.75;Lod 0.50;Lod 0.25;Lod 0.00;\n\n\n";
    EXPECT_TRUE(m_Ctrl->WriteStatistics(In("empty.csv").c_str()));
    EXPECT_EQ(ReadAll(In("empty.csv")), header);
    // Missing folders are not created; the call reports failure.
    EXPECT_FALSE(m_Ctrl->WriteStatistics(In("missing/folder/stats.csv").c_str()));
    EXPECT_FALSE(std::filesystem::exists(In("missing/folder/stats.csv")));

    m_Ctrl->GetTree(In("a/oak.spt").c_str(), 1400.0f, 11);
    {
        // A description that does not compute stays cached and writes zeros.
        std::ofstream(In("broken.spt")) << "not a tree\n";
        // The collector covers only this block, where the failed description is expected to be
        // reported.
        qkStringTestReports reports(0x80000100u);
        m_Ctrl->GetTree(In("broken.spt").c_str(), 10.0f, 2);
    }
    ASSERT_TRUE(m_Ctrl->WriteStatistics(In("stats.csv").c_str()));
    const std::string text = ReadAll(In("stats.csv"));
    ASSERT_EQ(text.compare(0, header.size(), header), 0) << text;
    // Rows follow the order in which the models entered the cache, so oak comes before broken.
    std::istringstream lines(text.substr(header.size()));
    std::string oak, broken;
    std::getline(lines, oak);
    std::getline(lines, broken);
    // The 22 characters compared are the file name without its folder, the size with six decimals,
    // and the seed.
    EXPECT_EQ(oak.compare(0, 22, "oak.spt;1400.000000;11"), 0) << oak;
    // The semicolons on both sides keep the count from matching part of a longer number.
    const uint32_t full = m_Ctrl->GetCachedModel(0)->GetTriangleCount(1.0f);
    EXPECT_NE(oak.find(";" + std::to_string(full) + ";"), std::string::npos) << oak;
    // The five zeros stand for the five LOD columns of the header.
    EXPECT_EQ(broken, "broken.spt;10.000000;2;0;0;0;0;0;");
}
