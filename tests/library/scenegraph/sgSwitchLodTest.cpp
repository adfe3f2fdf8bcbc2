// Tests of the switch and level-of-detail nodes and the LOD bank: choosing and detaching choices, the level pass
// over distances and factors, the passes that reach every choice, and LOD files read, sorted, cached and refused.
#include "qkErrorInfo.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgLod.h"
#include "sgLodBank.h"
#include "sgLodInstance.h"
#include "sgSwitch.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// The node is made on the heap and nothing here frees it: the caller must hand it to a father or
// to a switch.
sgNode* Named(const char* name)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(qkString(name));
    return node;
}

// The levels stay in the order given, sorted or not. The damaged-data test counts on "a", "bb",
// "c" being written in that order although their distances are 5, 1 and 3.
sgLodInstance Levels(std::initializer_list<std::pair<const char*, float>> levels)
{
    sgLodInstance instance;
    for (const auto& [name, distance] : levels)
        instance.AddLevel(qkString(name), distance);
    return instance;
}

// Writes the instance through a memory stream and copies the buffer out before the stream that
// owns it goes away.
std::vector<uint8_t> Bytes(const sgLodInstance& instance)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(instance.Write(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Fills a stream with the bytes and goes back to the start before switching to read mode, so that
// reading begins with the first byte. The instance's own answer is passed on, as damaged data is
// expected to give false.
bool Read(sgLodInstance& instance, const std::vector<uint8_t>& bytes)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    stream.Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, 0);
    stream.SetMode(qkSTREAM_MODE_READ);
    return instance.Read(stream);
}

// A graph engine with the standard action set, and a LOD node at the origin with levels 10, 50, 200.
class sgLodPass : public testing::Test
{
protected:
    // The choices are added in the order of the levels, so one index stands for both a choice and
    // its level in the tests below.
    void SetUp() override
    {
        m_Lod = qkNEW(sgNode::s_MemCategory, sgLod, Levels({{"near", 10.0f}, {"mid", 50.0f}, {"far", 200.0f}}));
        for (const char* name : {"near", "mid", "far"})
            m_Lod->AddChoice(Named(name));
        m_Lod->SetFather(m_Engine.GetRoot());
    }
    // Declared before the engine, which is given its address: members are built in this order and
    // destroyed in reverse, so the action set outlives the engine.
    sgActionCtrl m_Actions{50};
    sgGraphEngine m_Engine{&m_Actions};
    sgLod* m_Lod = nullptr;
};

} // namespace

TEST_F(sgLodPass, TheEyesDistanceTimesTheFactorChoosesTheLevel)
{
    // The compared value is distance times factor, and a level still holds at exactly its own
    // distance: 10 shows level 0, 10.01 level 1. Beyond the last level the last one stays, so 500
    // shows level 2. With a factor, 10 x 2 = 20 falls in level 1 and 30 x 0.1 = 3 in level 0.
    const struct
    {
        float eye;
        float factor;
        int32_t shown;
    } rows[] = {{10.0f, 1.0f, 0}, {10.01f, 1.0f, 1}, {200.0f, 1.0f, 2}, {500.0f, 1.0f, 2},
                {10.0f, 2.0f, 1}, {0.0f, 1.0f, 0},   {30.0f, 0.1f, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.eye << " x " << row.factor);
        m_Engine.SelectLod(P3f(0.0f, row.eye, 0.0f), row.factor);
        EXPECT_EQ(m_Lod->GetCurrentIndex(), row.shown);
        // The shown choice is the one son; a level left behind by an earlier row would make two.
        // It is an ASSERT because the next line reads son 0.
        ASSERT_EQ(m_Lod->GetNbSons(), 1u);
        EXPECT_EQ(m_Lod->GetSon(0), m_Lod->GetChoice(uint32_t(row.shown)));
    }
}

TEST_F(sgLodPass, TheLevelPassFollowsTheNodesPlaceAndDoesNotEnterALevel)
{
    // A LOD nested in the shown level is not chosen by the same pass.
    sgLod* inner = qkNEW(sgNode::s_MemCategory, sgLod, Levels({{"a", 1.0f}, {"b", 2.0f}}));
    inner->AddChoice(Named("a"));
    inner->AddChoice(Named("b"));
    // Starts at "a" so that a choice made by the pass would be seen: the inner node also sits at x
    // = 100, and an eye 5 away would move it to "b".
    inner->Select(0);
    inner->SetFather(m_Lod->GetChoice(0));
    m_Lod->Select(0);
    m_Lod->SetLocalPosition(100.0f, 0.0f, 0.0f);
    // The eye is 5 from the node at x = 100, hence level 0. Measured from the origin, 95 would
    // give level 2.
    m_Engine.SelectLod(P3f(95.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(m_Lod->GetCurrentIndex(), 0);
    EXPECT_EQ(inner->GetCurrentIndex(), 0) << "the pass does not descend below a level-of-detail node";
    // Now 40 away, past 10 and within 50, so level 1.
    m_Engine.SelectLod(P3f(60.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(m_Lod->GetCurrentIndex(), 1);
}

TEST(sgSwitch, SelectingKeepsTheSonOrderDetachesWithMinusOneAndRefusesOtherIndices)
{
    sgSwitch node;
    sgNode* before = Named("before");
    before->SetFather(&node);
    sgNode* father = Named("father");
    sgNode* first = Named("first");
    first->SetFather(father);
    node.AddChoice(first);
    EXPECT_EQ(father->GetNbSons(), 0u) << "a choice leaves its father";
    EXPECT_EQ(first->GetFather(), nullptr);
    node.AddChoice(Named("second"));
    // Adding choices shows none of them; that takes a Select.
    EXPECT_EQ(node.GetCurrentChoice(), nullptr);
    // "before" is already son 0, so the shown choice becomes son 1, and "after", attached next,
    // son 2.
    EXPECT_TRUE(node.Select(1));
    sgNode* after = Named("after");
    after->SetFather(&node);
    ASSERT_EQ(node.GetNbSons(), 3u);
    EXPECT_EQ(node.GetSon(1), node.GetChoice(1));
    // The shown index again: the son stays where it is.
    EXPECT_TRUE(node.Select(1));
    EXPECT_EQ(node.GetSon(1), node.GetChoice(1));
    EXPECT_EQ(node.GetSon(2), after);
    // "second" is detached and "first" appended, which leaves before, after, first.
    EXPECT_TRUE(node.Select(0));
    EXPECT_EQ(node.GetSon(2), first) << "a newly shown choice is the last son";
    EXPECT_EQ(first->GetFather(), &node);
    // With two choices the accepted indices are -1, 0 and 1. A refused one changes nothing, so
    // index 0 is still shown afterwards.
    for (int32_t bad : {-2, 2, 40})
        EXPECT_FALSE(node.Select(bad)) << bad;
    EXPECT_EQ(node.GetCurrentIndex(), 0);
    EXPECT_TRUE(node.Select(-1));
    // The two plain sons, "before" and "after", are left in place.
    EXPECT_EQ(node.GetNbSons(), 2u);
    EXPECT_EQ(node.GetCurrentChoice(), nullptr);
    EXPECT_EQ(node.GetNbChoices(), 2u) << "the choice stays owned by the switch";
    // This father was made on the heap and has lost its son to the switch, so it is freed by hand.
    qkDELETE(father);
    // The switch's destruction frees the choices shown or not (the sanitizer sees a leak otherwise).
}

TEST(sgSwitch, ThePassesThatReachEveryChoice)
{
    sgActionCtrl actions(50);
    sgGraphEngine engine(&actions);
    sgSwitch* node = qkNEW(sgNode::s_MemCategory, sgSwitch);
    node->SetName(qkString("Switch"));
    node->SetFather(engine.GetRoot());
    sgNode* shown = Named("shown");
    sgNode* hidden = Named("hidden");
    sgNode* deep = Named("deep");
    deep->SetFather(hidden);
    node->AddChoice(shown);
    node->AddChoice(hidden);
    node->Select(0);

    // A hidden choice is found by name, not a node below it.
    EXPECT_EQ(engine.FindNode(qkString("HIDDEN")), hidden);
    // The search tests the hidden choice itself but does not walk below it, whereas collecting and
    // the name map further down do reach "deep".
    EXPECT_EQ(engine.FindNode(qkString("deep")), nullptr);
    EXPECT_EQ(engine.FindNode(qkString("shown")), shown);
    EXPECT_EQ(engine.FindNode(qkString("switch")), node);

    // Collecting lists the shown choice twice (once as a choice, once as a son), and every other choice once.
    qkVector<sgNode*> plain;
    engine.RunTypeCallbacks(sgNode::Type_Node, plain);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), shown), 2);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), hidden), 1);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), deep), 1);
    qkVector<sgNode*> switches;
    engine.RunTypeCallbacks(sgNode::Type_Switch, switches);
    ASSERT_EQ(switches.size(), 1u);

    // The name map holds every choice's subtree and the switch.
    sgNameMap map(16);
    engine.BuildNameMap(map);
    for (const char* name : {"Switch", "shown", "hidden", "deep"})
        EXPECT_NE(map.Find(qkString(name)), nullptr) << name;

    // A level-of-detail node inherits the switch's callbacks.
    EXPECT_EQ(actions.GetFindNameAction().GetTypeCallback(sgNode::Type_Lod), &sgSwitch::ActionFind);
    EXPECT_EQ(actions.GetCallbackAction().GetTypeCallback(sgNode::Type_Lod), &sgSwitch::ActionCollect);
    // Inheritance runs from the switch to the level-of-detail node and not back: the level pass
    // has no callback for a plain switch, whose choice it therefore leaves alone.
    EXPECT_EQ(actions.GetLod().GetTypeCallback(sgNode::Type_Switch), nullptr);
}

TEST(sgLod, AChoicePairsWithItsOwnLevelWhenALevelsNodeIsMissing)
{
    sgNode scene;
    for (const char* name : {"L0", "L2"})
    {
        sgNode* level = Named(name);
        // An offset that must be gone once the node has become a choice, checked below.
        level->SetLocalPosition(5.0f, 0.0f, 0.0f);
        level->SetFather(&scene);
    }
    sgLod lod(Levels({{"L0", 10.0f}, {"L1", 50.0f}, {"L2", 200.0f}}));
    // The answer is the number of level nodes found: "L0" and "L2" out of three levels.
    EXPECT_EQ(lod.TakeLevelsFrom(&scene), 2u);
    ASSERT_EQ(lod.GetNbChoices(), 2u);
    EXPECT_EQ(lod.GetCurrentIndex(), 0);
    // Choice 1 belongs to level 2, so a choice's index must not be used as a level's index. The
    // distance has to be looked up through GetChoiceLevel.
    EXPECT_EQ(lod.GetChoiceLevel(1), 2u);
    EXPECT_EQ(lod.GetChoice(1)->GetLocalPosition().x, 0.0f) << "a level's local matrix is reset";
    sgActionLod action(50);
    // At 100 the middle level would show; its node is missing, so the far level (200) shows, not at 50.
    for (const auto& [eye, shown] : {std::pair{100.0f, 1}, std::pair{40.0f, 1}, std::pair{9.0f, 0}})
    {
        // At 40 the level up to 50 would fit, but no choice carries it, so the next one that has a
        // node shows: choice 1, of level 2. At 9, within the 10 of "L0", choice 0 shows.
        sgLod::ActionSelectLevel(&lod, P3f(eye, 0.0f, 0.0f), 1.0f, action);
        EXPECT_EQ(lod.GetCurrentIndex(), shown) << eye;
    }
    // No levels, no choices: nothing is chosen.
    sgLod empty;
    // False tells that there was nothing to choose, and the index stays at -1.
    EXPECT_FALSE(sgLod::ActionSelectLevel(&empty, P3f(0.0f, 0.0f, 0.0f), 1.0f, action));
    EXPECT_EQ(empty.GetCurrentIndex(), -1);
}

TEST(sgLodInstance, LevelsAreSortedByDistanceTiesInFileOrder)
{
    sgLodInstance read;
    // Written unsorted on purpose: the order is made by the read. "mid" and the empty name share
    // distance 50 and must keep their written order.
    ASSERT_TRUE(Read(read, Bytes(Levels({{"far", 200.0f}, {"near", 10.0f}, {"mid", 50.0f}, {"", 50.0f}}))));
    ASSERT_EQ(read.GetNbLevels(), 4u);
    const char* names[] = {"near", "mid", "", "far"};
    const float distances[] = {10.0f, 50.0f, 50.0f, 200.0f};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(read.GetNames()[i].c_str(), names[i]);
        EXPECT_EQ(read.GetDistances()[i], distances[i]);
    }
    // An empty name is stored as size 1 and one zero byte.
    const std::vector<uint8_t> bytes = Bytes(Levels({{"", 1.0f}}));
    // Four bytes come before the count, then 4 of count, 4 of name size, 1 of name and 4 of
    // distance: 17. The name size thus starts at byte 8 and the name at byte 12.
    ASSERT_EQ(bytes.size(), 17u);
    EXPECT_EQ(bytes[8], 1u);
    EXPECT_EQ(bytes[12], 0u);
}

TEST(sgLodInstance, DamagedFilesKeepTheLevelsReadBefore)
{
    const std::vector<uint8_t> whole = Bytes(Levels({{"a", 5.0f}, {"bb", 1.0f}, {"c", 3.0f}}));
    std::vector<uint8_t> huge = whole;
    const uint32_t many = 1000;
    // The count is stored at byte 4. 1000 levels cannot fit in the bytes that follow, so the read
    // must stop before taking any.
    std::memcpy(&huge[4], &many, 4);
    std::vector<uint8_t> notANumber = whole;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Skips the 8 byte header, the first level (size 4, "a" with its zero 2, distance 4), then the
    // second one's size 4 and "bb" with its zero 3: byte 25.
    std::memcpy(&notANumber[8 + 4 + 2 + 4 + 4 + 3], &nan, 4); // the second level's distance
    // Leaves one byte of the last level's four byte distance.
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
    // A bad count or distance is reported once as corrupt data, while bytes that simply end give
    // false without a report. In the cut row the two whole levels come sorted, "bb" (1) before "a"
    // (5), followed by an unnamed entry in place of the cut one.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t reports;
        std::vector<std::string> names;
    } rows[] = {
        {"a count beyond the bytes left", huge, 1, {}},
        {"a distance that is no number", notANumber, 1, {"a"}},
        {"a cut last level", cut, 0, {"bb", "a", ""}},
        {"a cut header", std::vector<uint8_t>(whole.begin(), whole.begin() + 6), 0, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        sgLodInstance read;
        EXPECT_FALSE(Read(read, row.bytes));
        EXPECT_EQ(reports.Messages().size(), row.reports);
        ASSERT_EQ(read.GetNbLevels(), row.names.size());
        for (uint32_t i = 0; i < read.GetNbLevels(); ++i)
        {
            EXPECT_EQ(read.GetNames()[i].c_str(), row.names[i]);
            // Holds for the entry of the cut level too: no half-read distance is left behind.
            EXPECT_TRUE(std::isfinite(read.GetDistances()[i]));
        }
    }
}

TEST(sgLodBank, OneInstancePerPathWithoutRegardToCaseAndMissingFilesAreCachedEmpty)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("sgLodBank"));
    const std::vector<uint8_t> bytes = Bytes(Levels({{"x", 1.0f}}));
    const std::string path = (folder.Path() / "Tower.lod").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The bank is shared by the whole process and what it caches outlives the test; the temporary
    // folder gives the test paths of its own.
    sgLodBank& bank = *sgLodBank::GetInstance();
    boost::shared_ptr<sgLodInstance> first = bank.GetLod(qkString(path.c_str()));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetNbLevels(), 1u);
    std::string upper = path;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(bank.GetLod(qkString(upper.c_str())), first) << "read once, through the path asked first";
    qkStringTestReports reports(qkERR_FAILED);
    const std::string missing = (folder.Path() / "absent.lod").string();
    boost::shared_ptr<sgLodInstance> none = bank.GetLod(qkString(missing.c_str()));
    // A missing file still gives an instance, with no levels in it, so a caller sees zero levels
    // rather than a null pointer.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetNbLevels(), 0u);
    EXPECT_EQ(bank.GetLod(qkString(missing.c_str())), none);
    EXPECT_EQ(reports.Messages().size(), 1u) << "a missing file is not read again";
    sgLod lod{qkString(missing.c_str())};
    EXPECT_EQ(lod.GetNbLevels(), 0u);
}

TEST(sgLodBank, TheSampleFileIsTheInstancesWriteMode)
{
    sgLodInstance read;
    ASSERT_TRUE(read.Load(qkString((std::string(VH_FIXTURES_DIR) + "/scene/Tower.lod").c_str())));
    ASSERT_EQ(read.GetNbLevels(), 3u);
    EXPECT_STREQ(read.GetNames()[0].c_str(), "Tower_L0");
    EXPECT_EQ(read.GetDistances()[2], 200.0f);
    std::ifstream file(std::string(VH_FIXTURES_DIR) + "/scene/Tower.lod", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Reading sorts the levels, so the sample must list them by rising distance for the rewritten
    // bytes to match it.
    EXPECT_EQ(stored, Bytes(read));
}
