// Tests of the multi-object intersection: merged trees, the multiple variable and dying objects.
#include "qpIntersector.h"
#include "qkString.h"
#include "qpIterator.h"
#include "qpMultipleVariable.h"
#include "qpPropertyClasses.h"
#include "qpPropertySet.h"
#include "qpTestSupport.h"
#include "qpValueVariable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Another class that shares the path Body/Wheels (as "body/WHEELS") with the truck, has Speed as "s32" where
// the truck has "f32", and properties of its own.
class qpTestCrane : public qpIteratorMaster
{
public:
    int32_t m_Wheels = 6;
    int32_t m_Speed = 2;
    float m_Reach = 30.f;
};

// Gives each test fresh property sets for the truck and the crane and an empty merger. A test adds
// iterators of live objects to the merger, asks it for an intersection or a union, and then reads
// or writes through the merged tree.
class qpIntersectorTest : public qpManagerTest
{
protected:
    // The manager has to be up before any property set is made, and the crane's root has to exist
    // before properties are added under it.
    void SetUp() override
    {
        qpManagerTest::SetUp();
        m_Sets = std::make_unique<qpTestSets>();
        m_Crane = std::make_unique<qpPropertySet<qpTestCrane>>();
        m_Crane->EnsureRoot();
        m_Crane->AddProperty("body/WHEELS", &qpTestCrane::m_Wheels, 0, "Crane wheels");
        m_Crane->AddProperty("Speed", &qpTestCrane::m_Speed);
        m_Crane->AddProperty("Reach", &qpTestCrane::m_Reach);
    }
    // Releases the property sets in reverse order, before the manager they were created under goes
    // down.
    void TearDown() override
    {
        m_Crane.reset();
        m_Sets.reset();
        qpManagerTest::TearDown();
    }

    // The paths of the valued nodes the iterator shows, depth first.
    static std::vector<std::string> Shown(qpIterator& start)
    {
        std::vector<std::string> out;
        qpVariableIterator it;
        it.Set(start, nullptr, 2);
        Collect(it, out);
        return out;
    }
    // Walks a level through its siblings and goes down on a copy, so the iterator keeps its place
    // while the sons are listed. Nodes without a variable, such as a mere category, are passed
    // over, but their sons are still visited.
    static void Collect(qpVariableIterator& it, std::vector<std::string>& out)
    {
        if (!it.IsValid())
            return;
        do
        {
            if (it.GetVariable() != nullptr)
                out.push_back(it.GetCurrentProperty()->GetPath()->c_str());
            qpVariableIterator son(it);
            if (son.MoveToFirstSon())
                Collect(son, out);
        } while (it.MoveToNextSibling());
    }
    // Null has two causes: the path is not in the merged tree, or its node has no variable for
    // this instance at present. Tests that must tell them apart look up the node itself.
    qpVariable* Merged(qpIterator& it, const char* path)
    {
        qpProperty* node = m_Merger.GetMergedSet().FindProperty(path);
        return node != nullptr ? node->GetVariable(it.GetInstance()) : nullptr;
    }

    std::unique_ptr<qpTestSets> m_Sets;
    std::unique_ptr<qpPropertySet<qpTestCrane>> m_Crane;
    qpIntersector m_Merger;
};

// Both trucks start with equal values, so the merged property can show a common one. Setting one
// to 7 while the other stays at 6 leaves no common value, and writing through the merged property
// restores it.
TEST_F(qpIntersectorTest, TwoObjectsOfOneClassShowTheirCommonValuesUntilOneDiffers)
{
    qpTestTruck a, b;
    m_Merger.AddIterator(m_Sets->m_Truck->GetIterator(&a));
    m_Merger.AddIterator(m_Sets->m_Truck->GetIterator(&b));
    m_Merger.AddIterator(m_Sets->m_Truck->GetIterator(&b)); // the same object again: nothing
    EXPECT_EQ(m_Merger.GetObjectCount(), 2u);
    qpIterator it;
    m_Merger.GetIterator(it);
    const std::vector<std::string> expected = {"Body/Wheels/", "Body/Name/",    "Speed/",
                                               "Load/",        "Engine/Power/", "Engine/Gears/"};
    EXPECT_EQ(Shown(it), expected);
    qkString text;
    ASSERT_TRUE(Merged(it, "Body/Wheels")->ToString(text));
    EXPECT_STREQ(text.c_str(), "6");
    EXPECT_STREQ(m_Merger.GetMergedSet().FindProperty("Body/Wheels")->GetDescription()->c_str(), "Wheel count");

    b.m_Wheels = 7;
    // Emptied so that the "6" read earlier is not left over for the failing call.
    text.Assign("");
    EXPECT_FALSE(Merged(it, "Body/Wheels")->ToString(text));
    EXPECT_FALSE(static_cast<qpMultipleVariable*>(Merged(it, "Body/Wheels"))->AllValuesEqual());

    // A value written to the merged property reaches both objects, also through an accessor.
    ASSERT_TRUE(Merged(it, "Body/Wheels")->FromString(qkString("4")));
    EXPECT_EQ(a.m_Wheels, 4);
    EXPECT_EQ(b.m_Wheels, 4);
    // Load is read back as 10 after 5 is written, so the value passed through the accessor and was
    // not simply stored.
    ASSERT_TRUE(Merged(it, "Load")->FromString(qkString("5")));
    EXPECT_EQ(a.GetLoad(), 10);
    EXPECT_EQ(b.GetLoad(), 10);
    // Both trucks have 4 wheels again, so the conversion that failed before now succeeds.
    ASSERT_TRUE(Merged(it, "Body/Wheels")->ToString(text));
}

TEST_F(qpIntersectorTest, ObjectsOfTwoClassesAreEditedThroughOneMergedTree)
{
    qpTestTruck truck;
    qpTestCrane crane;
    m_Merger.AddIterator(m_Sets->m_Truck->GetIterator(&truck));
    m_Merger.AddIterator(m_Crane->GetIterator(&crane));
    qpIterator intersection;
    m_Merger.GetIterator(intersection);
    // Speed is "f32" in the truck and "s32" in the crane: only the shared path of one type remains.
    EXPECT_EQ(Shown(intersection), std::vector<std::string>{"Body/Wheels/"});
    // The path is found whatever its case, and the node stands for both objects, so one write
    // changes the two of them.
    qpVariable* wheels = Merged(intersection, "BODY/wheels");
    ASSERT_NE(wheels, nullptr);
    ASSERT_TRUE(wheels->FromString(qkString("10")));
    EXPECT_EQ(truck.m_Wheels, 10);
    EXPECT_EQ(crane.m_Wheels, 10);
    EXPECT_STREQ(wheels->GetTypeName(), "s32");
    EXPECT_EQ(wheels->GetType(), 3u);

    qpIterator all;
    m_Merger.GetUnionIterator(all);
    // The union lists the first object's properties in their order and then what the second adds.
    // A shared path keeps the spelling of the object added first.
    const std::vector<std::string> expected = {"Body/Wheels/",  "Body/Name/",    "Speed/", "Load/",
                                               "Engine/Power/", "Engine/Gears/", "Reach/"};
    EXPECT_EQ(Shown(all), expected);
    qpVariable* speed = Merged(all, "Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_STREQ(speed->GetTypeName(), "f32");
    // The truck was added first and sets the type of Speed to "f32". The crane's "s32" value does
    // not fit and is left out, so a single object remains behind the node.
    EXPECT_EQ(static_cast<qpMultipleVariable*>(speed)->GetObjectCount(), 1u);

    // A value copied from the merged tree into a plain variable takes the common value.
    qpValueVariable<int32_t> copy(0);
    EXPECT_TRUE(copy.Assign(*wheels));
    EXPECT_EQ(*copy.GetValuePtr(), 10);
}

// The crane is created on the heap so that it can be destroyed in the middle of the test while the
// truck lives on.
TEST_F(qpIntersectorTest, DestroyingASelectedObjectEmptiesItsMergedProperties)
{
    qpTestTruck truck;
    auto* crane = qkNEW(qkMEM_CAT_PROPERTIES, qpTestCrane);
    m_Merger.AddIterator(m_Sets->m_Truck->GetIterator(&truck));
    m_Merger.AddIterator(m_Crane->GetIterator(crane));
    qpIterator all;
    m_Merger.GetUnionIterator(all);
    ASSERT_NE(Merged(all, "Body/Wheels"), nullptr);
    ASSERT_NE(Merged(all, "Reach"), nullptr);
    qkDELETE(crane);
    // Wheels was shared with the truck, yet the whole merged property is emptied when one of its
    // objects dies. Name came from the truck alone and therefore survives.
    EXPECT_EQ(Merged(all, "Body/Wheels"), nullptr);
    EXPECT_EQ(Merged(all, "Reach"), nullptr);
    EXPECT_NE(Merged(all, "Body/Name"), nullptr);
}

// By default Clear drops the objects and replaces the tree, so iterators into the old tree turn
// invalid instead of pointing at freed nodes.
TEST_F(qpIntersectorTest, ClearReplacesTheTreeAndInvalidatesItsIteratorsUnlessTheTreeIsKept)
{
    qpTestTruck truck;
    qpTestCrane crane;
    m_Merger.AddIterator(m_Sets->m_Truck->GetIterator(&truck));
    qpIterator old;
    m_Merger.GetUnionIterator(old);
    ASSERT_TRUE(old.IsValid());
    m_Merger.Clear();
    EXPECT_FALSE(old.IsValid());
    EXPECT_EQ(m_Merger.GetObjectCount(), 0u);
    m_Merger.AddIterator(m_Crane->GetIterator(&crane));
    qpIterator fresh;
    m_Merger.GetUnionIterator(fresh);
    // The crane is now the first object added, so its own spelling of the shared path appears;
    // nothing of the earlier tree is left.
    EXPECT_EQ(Shown(fresh), (std::vector<std::string>{"body/WHEELS/", "Speed/", "Reach/"}));

    // With the tree kept, Clear leaves the nodes and their iterators valid but takes the objects
    // away: the node for Reach is still found, while its variable is null.
    m_Merger.SetKeepTree(true);
    m_Merger.Clear();
    EXPECT_TRUE(fresh.IsValid());
    EXPECT_NE(m_Merger.GetMergedSet().FindProperty("Reach"), nullptr);
    EXPECT_EQ(Merged(fresh, "Reach"), nullptr);
}

// With no objects there is no type and no common value, so reading fails and there is nothing to
// clone. Writing still succeeds, because there is no object that could refuse the value.
TEST(qpMultipleVariable, AnEmptyMultipleVariableIsUnset)
{
    qpMultipleVariable empty;
    EXPECT_STREQ(empty.GetTypeName(), "Unset");
    EXPECT_EQ(empty.GetType(), 0xFFFFFFFFu);
    EXPECT_TRUE(empty.IsMultiple());
    EXPECT_FALSE(empty.AllValuesEqual());
    EXPECT_EQ(empty.CloneFirst(), nullptr);
    qkString text;
    EXPECT_FALSE(empty.ToString(text));
    EXPECT_TRUE(empty.FromString(qkString("1")));
}

} // namespace
