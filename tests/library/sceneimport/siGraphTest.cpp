// Tests of the scene files: records written and read back, version-100 records, the name map and the
// level-of-detail list, damaged files that stop the read, and the bank's cache by lower-cased name.
#include "siGraph.h"
#include "siGraphBank.h"
#include "siNode.h"

#include "qkStreamBin.h"
#include "qkString.h"
#include "siReportCatch.h"
#include "siTestScene.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Reads a graph from the bytes as a file would give them.
bool ReadGraph(siGraph& graph, const std::vector<uint8_t>& bytes)
{
    qkStreamBin stream;
    stream.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    return graph.Serialize(stream, true, "test.sg");
}

void Append32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

void AppendText(std::vector<uint8_t>& bytes, const char* text)
{
    Append32(bytes, uint32_t(std::strlen(text) + 1));
    bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
}

// A node record without sons: kind, name, an empty second text, a matrix whose element 12 is x, the vectors,
// the quaternion and (from version 101) the flag.
void AppendLeaf(std::vector<uint8_t>& bytes, uint32_t version, uint32_t kind, const char* name, float x, uint8_t flag)
{
    Append32(bytes, version);
    Append32(bytes, 0);
    Append32(bytes, kind);
    AppendText(bytes, name);
    AppendText(bytes, "");
    for (int i = 0; i < 16; ++i)
    {
        float value = i == 12 ? x : (i % 5 == 0 ? 1.0f : 0.0f);
        uint32_t word;
        std::memcpy(&word, &value, 4);
        Append32(bytes, word);
    }
    for (int i = 0; i < 10; ++i)
        Append32(bytes, 0);
    if (version >= 101)
        bytes.push_back(flag);
}

// A root of version 101 with the given son count, its sons' records already in the bytes after the header.
std::vector<uint8_t> RootHeader(uint32_t sons)
{
    std::vector<uint8_t> bytes;
    Append32(bytes, 102);
    Append32(bytes, 101);
    Append32(bytes, sons);
    return bytes;
}

void AppendRootFields(std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> leaf;
    AppendLeaf(leaf, 101, 0, "Root", 0.0f, 0);
    // The root's own fields follow its sons: the leaf without its version and son count.
    bytes.insert(bytes.end(), leaf.begin() + 8, leaf.end());
}

} // namespace

TEST(siGraphFile, EveryFieldOfEveryNodeReadsBack)
{
    siNode* mesh = siMakeNode(5, "House_L1");
    mesh->SetSecondText("exported");
    qmMatrix matrix;
    matrix.SetIdentity();
    matrix[12] = 3.0f;
    matrix[14] = -7.5f;
    mesh->SetLocalMatrix(matrix);
    mesh->SetVector1(1.0f, 2.0f, 3.0f);
    mesh->SetVector2(4.0f, 5.0f, 6.0f);
    mesh->SetQuaternion(0.0f, 0.5f, 0.0f, 0.5f);
    mesh->SetFlag(1);
    const std::vector<uint8_t> bytes =
        siSceneBytes({siMakeNode(24, "dum_door"), siMakeNode(21, "House", {mesh, siMakeNode(7, "Spot.Target")})});

    siGraph graph;
    ASSERT_TRUE(ReadGraph(graph, bytes));
    EXPECT_TRUE(graph.IsWhole());
    EXPECT_EQ(graph.GetVersion(), 102u);
    const siNode* root = graph.GetRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetNbSons(), 2u);
    EXPECT_STREQ(root->GetSon(0)->GetName().c_str(), "dum_door");
    EXPECT_EQ(root->GetSon(0)->GetKind(), 24u);
    const siNode* lod = root->GetSon(1);
    ASSERT_EQ(lod->GetNbSons(), 2u);
    const siNode* read = lod->GetSon(0);
    EXPECT_STREQ(read->GetName().c_str(), "House_L1");
    EXPECT_STREQ(read->GetSecondText().c_str(), "exported");
    EXPECT_FLOAT_EQ(read->GetLocalMatrix()[12], 3.0f);
    EXPECT_FLOAT_EQ(read->GetLocalMatrix()[14], -7.5f);
    EXPECT_FLOAT_EQ(read->GetVector1()[2], 3.0f);
    EXPECT_FLOAT_EQ(read->GetVector2()[0], 4.0f);
    EXPECT_FLOAT_EQ(read->GetQuaternion()[1], 0.5f);
    EXPECT_EQ(read->GetFlag(), 1u);
    EXPECT_EQ(read->GetVersion(), 101u);
    EXPECT_STREQ(lod->GetSon(1)->GetName().c_str(), "Spot.Target");
    // Every node in the map, the one level-of-detail node in the list.
    EXPECT_EQ(graph.GetNameMap().Size(), 5u);
    EXPECT_EQ(graph.FindNode("House_L1"), read);
    ASSERT_EQ(graph.GetLodList().size(), 1u);
    EXPECT_EQ(graph.GetLodList()[0], lod);
}

TEST(siGraphFile, AVersion100RecordEndsAfterItsSecondVector)
{
    std::vector<uint8_t> bytes = RootHeader(2);
    AppendLeaf(bytes, 100, 5, "Old", 11.0f, 0);
    AppendLeaf(bytes, 101, 6, "New", 22.0f, 7);
    AppendRootFields(bytes);

    siGraph graph;
    ASSERT_TRUE(ReadGraph(graph, bytes));
    const siNode* root = graph.GetRoot();
    ASSERT_EQ(root->GetNbSons(), 2u);
    EXPECT_EQ(root->GetSon(0)->GetVersion(), 100u);
    EXPECT_EQ(root->GetSon(0)->GetFlag(), 0u);
    EXPECT_FLOAT_EQ(root->GetSon(0)->GetLocalMatrix()[12], 11.0f);
    // The next record starts right after vector 2: it reads whole.
    EXPECT_STREQ(root->GetSon(1)->GetName().c_str(), "New");
    EXPECT_EQ(root->GetSon(1)->GetKind(), 6u);
    EXPECT_FLOAT_EQ(root->GetSon(1)->GetLocalMatrix()[12], 22.0f);
    EXPECT_EQ(root->GetSon(1)->GetFlag(), 7u);
}

TEST(siGraphFile, OfTwoEqualNamesTheLaterInPreOrderIsMapped)
{
    siNode* first = siMakeNode(21, "Twin", {siMakeNode(21, "Twin")});
    siNode* later = first->GetSon(0);
    siGraph graph;
    ASSERT_TRUE(ReadGraph(graph, siSceneBytes({first})));
    const siNode* readLater = graph.GetRoot()->GetSon(0)->GetSon(0);
    EXPECT_NE(later, nullptr);
    EXPECT_EQ(graph.FindNode("Twin"), readLater);
    // Only the mapped one can be a level-of-detail entry.
    ASSERT_EQ(graph.GetLodList().size(), 1u);
    EXPECT_EQ(graph.GetLodList()[0], readLater);
}

// Damaged files: the read stops, what was read stays, one report says so.
TEST(siGraphFile, AnUntrustedTreeStopsTheReadWithOneReport)
{
    struct Case
    {
        const char* m_What;
        std::vector<uint8_t> m_Bytes;
        uint32_t m_SonsKept;
    };
    std::vector<Case> cases;
    {
        // A son count the bytes left cannot hold: 1000 sons in 200 bytes.
        std::vector<uint8_t> bytes = RootHeader(1000);
        bytes.resize(bytes.size() + 200, 0);
        cases.push_back({"son count above the bytes left", bytes, 0});
    }
    {
        // A chain deeper than the bound.
        siNode* top = siMakeNode(1, "n0");
        siNode* walk = top;
        for (int i = 1; i < 300; ++i)
        {
            siNode* son = siMakeNode(1, ("n" + std::to_string(i)).c_str());
            walk->AddSon(son);
            walk = son;
        }
        cases.push_back({"depth beyond the bound", siSceneBytes({top}), 1});
    }
    {
        std::vector<uint8_t> bytes = siSceneBytes({siMakeNode(5, "A"), siMakeNode(5, "B")});
        bytes.resize(bytes.size() - 40);
        cases.push_back({"a cut file", bytes, 2});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        siReportCatch reports;
        siGraph graph;
        EXPECT_FALSE(ReadGraph(graph, c.m_Bytes));
        EXPECT_FALSE(graph.IsWhole());
        EXPECT_EQ(reports.Count("stopped short"), 1u);
        ASSERT_NE(graph.GetRoot(), nullptr);
        EXPECT_EQ(graph.GetRoot()->GetNbSons(), c.m_SonsKept);
        // No node lies deeper than the bound.
        uint32_t depth = 0;
        for (const siNode* walk = graph.GetRoot(); walk->GetNbSons() > 0; walk = walk->GetSon(0))
            ++depth;
        EXPECT_LE(depth, siNode::MAX_DEPTH);
    }
}

TEST(siGraphFile, EveryCutOfAFileReadsWithoutHarm)
{
    const std::vector<uint8_t> whole =
        siSceneBytes({siMakeNode(21, "L", {siMakeNode(5, "L_L1"), siMakeNode(5, "L_L2")}), siMakeNode(24, "D")});
    for (size_t size = 0; size < whole.size(); ++size)
    {
        SCOPED_TRACE(size);
        siReportCatch reports;
        siGraph graph;
        EXPECT_FALSE(ReadGraph(graph, std::vector<uint8_t>(whole.begin(), whole.begin() + long(size))));
        EXPECT_LE(reports.Reports().size(), 2u);
        EXPECT_NE(graph.GetRoot(), nullptr);
    }
}

class siGraphBankFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("siGraphBank")); }
    std::string Path(const char* name) const { return (m_Folder.Path() / name).string(); }
    vhTempFolder m_Folder;
};

TEST_F(siGraphBankFiles, NamesThatDifferInCaseGiveOneGraph)
{
    ASSERT_TRUE(siWriteScene(Path("Villa.sg"), {siMakeNode(24, "dum_door")}));
    siGraphBank* bank = siGraphBank::GetInstance();
    const uint32_t before = bank->GetCount();
    boost::shared_ptr<siGraph> first = bank->GetGraph(Path("Villa.sg").c_str());
    ASSERT_TRUE(first);
    ASSERT_EQ(first->GetRoot()->GetNbSons(), 1u);
    // The file goes: the second spelling is answered from the cache.
    std::filesystem::remove(Path("Villa.sg"));
    qkString lower(Path("Villa.sg").c_str());
    lower.MakeLower();
    boost::shared_ptr<siGraph> second = bank->GetGraph(lower);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(bank->GetCount(), before + 1);
}

TEST_F(siGraphBankFiles, AMissingFileIsReportedOnceAndStaysCachedEmpty)
{
    siReportCatch reports;
    siGraphBank* bank = siGraphBank::GetInstance();
    boost::shared_ptr<siGraph> first = bank->GetGraph(Path("Missing.sg").c_str());
    ASSERT_TRUE(first);
    ASSERT_NE(first->GetRoot(), nullptr);
    EXPECT_STREQ(first->GetRoot()->GetName().c_str(), "Root");
    EXPECT_EQ(first->GetRoot()->GetNbSons(), 0u);
    EXPECT_FALSE(first->IsWhole());
    // Written later, it is not read: the empty graph stays.
    ASSERT_TRUE(siWriteScene(Path("Missing.sg"), {siMakeNode(24, "late")}));
    EXPECT_EQ(bank->GetGraph(Path("MISSING.SG").c_str()).get(), first.get());
    EXPECT_EQ(reports.Count("failed to open file"), 1u);
}
