// Tests of the property iterators, the iterator master and the iteration filters.
#include "qpIterator.h"
#include "qkString.h"
#include "qpIterationFilter.h"
#include "qpIteratorMaster.h"
#include "qpProperty.h"
#include "qpPropertyClasses.h"
#include "qpTestSupport.h"
#include "qpValueVariable.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives iterators over the shared truck sets and checks three things: where each move ends up,
// how many iterators the truck has registered with it, and which nodes a filter lets through. The
// truck is its own iterator master, so GetCount on it tells how many iterators it would have to
// invalidate when it dies. Walk turns a whole traversal into a list of paths, which lets a test
// compare order and skipping in one step.
class qpIteratorTest : public qpManagerTest
{
protected:
    void SetUp() override
    {
        qpManagerTest::SetUp();
        m_Sets = std::make_unique<qpTestSets>();
    }
    // The sets go before the base fixture is torn down, the reverse of SetUp. Iterators are locals
    // of the test bodies, so they are already gone by then.
    void TearDown() override
    {
        m_Sets.reset();
        qpManagerTest::TearDown();
    }

    // The paths of every node a depth-first walk of the iterator reaches.
    static void Walk(qpIterator& it, qpIterationFilter* filter, std::vector<std::string>& out)
    {
        // The current node is recorded before any move is made, so the iterator must be valid on
        // entry.
        do
        {
            out.push_back(it.GetCurrentProperty()->GetPath()->c_str());
            if (it.GetCurrentProperty()->HasSons())
            {
                // The copy has to be of the real iterator type. A plain qpIterator copied from a
                // variable iterator would be sliced, and the sons would then be walked without the
                // skipping of valueless nodes.
                qpVariableIterator* variable = dynamic_cast<qpVariableIterator*>(&it);
                if (variable != nullptr)
                {
                    // The descent runs on a copy, so the iterator of this level keeps its position
                    // for MoveToNextSibling.
                    qpVariableIterator son(*variable);
                    if (son.MoveToFirstSon(filter))
                        Walk(son, filter, out);
                }
                else
                {
                    qpIterator son(it);
                    if (son.MoveToFirstSon(filter))
                        Walk(son, filter, out);
                }
            }
        } while (it.MoveToNextSibling(filter));
    }

    std::unique_ptr<qpTestSets> m_Sets;
};

TEST_F(qpIteratorTest, APlainIteratorMovesBySiblingsAndSonsAndStopsAtTheEnds)
{
    qpTestTruck truck;
    // A new iterator stands on the first son of the root, not on the root itself, which has no
    // path.
    qpIterator it = m_Sets->m_Truck->GetIterator(&truck);
    ASSERT_TRUE(it.IsValid());
    EXPECT_STREQ(it.GetName(), "Body");
    // A move that fails returns false and leaves the position as it was.
    EXPECT_FALSE(it.MoveToPrevSibling());
    EXPECT_STREQ(it.GetName(), "Body");
    ASSERT_TRUE(it.MoveToFirstSon());
    EXPECT_STREQ(it.GetName(), "Wheels");
    EXPECT_FALSE(it.MoveToFirstSon()); // a leaf
    ASSERT_TRUE(it.MoveToNextSibling());
    EXPECT_FALSE(it.MoveToNextSibling()); // the last son
    EXPECT_STREQ(it.GetName(), "Name");
    qkString name;
    ASSERT_TRUE(it.GetVariable()->ToString(name));
    EXPECT_STREQ(name.c_str(), "Hauler");
    // The iterator stands on a son of Body here; Reset takes it back to the top level, not just to
    // the start of its siblings.
    it.Reset();
    EXPECT_STREQ(it.GetName(), "Body");
    ASSERT_TRUE(it.FindAbsolute("engine/gears"));
    EXPECT_STREQ(it.GetName(), "Gears");
    EXPECT_FALSE(it.FindAbsolute("engine/none"));
    EXPECT_STREQ(it.GetName(), "Gears");

    std::vector<std::string> paths;
    it.Reset();
    Walk(it, nullptr, paths);
    // Nodes come in declaration order, each parent ahead of its sons. Spare and its two sons are
    // listed although m_Spare is null, because a plain iterator follows the tree and does not ask
    // for values.
    const std::vector<std::string> expected = {"Body/",  "Body/Wheels/", "Body/Name/",    "Speed/",
                                               "Load/",  "Engine/",      "Engine/Power/", "Engine/Gears/",
                                               "Spare/", "Spare/Power/", "Spare/Gears/"};
    EXPECT_EQ(paths, expected);
}

TEST_F(qpIteratorTest, IteratorsRegisterWhileValidAndUnregisterWhenTheyGo)
{
    qpTestTruck truck;
    {
        qpIterator it = m_Sets->m_Truck->GetIterator(&truck);
        EXPECT_TRUE(it.IsRegistered());
        EXPECT_EQ(truck.GetCount(), 1u);
        // A copy registers on its own account, so the count follows iterators, not positions.
        qpIterator copy(it);
        EXPECT_EQ(truck.GetCount(), 2u);
        EXPECT_TRUE(copy == it);

        // Assigning an invalid iterator leaves the target invalid and unregistered.
        qpIterator invalid;
        copy = invalid;
        EXPECT_FALSE(copy.IsValid());
        EXPECT_FALSE(copy.IsRegistered());
        EXPECT_EQ(truck.GetCount(), 1u);

        // A failed lookup leaves the position and the registration alone.
        EXPECT_FALSE(it.FindAbsolute("Body/Missing"));
        EXPECT_TRUE(it.IsRegistered());
    }
    EXPECT_EQ(truck.GetCount(), 0u);

    // A null instance, or an empty tree, registers nowhere.
    qpIterator unbound = m_Sets->m_Truck->GetIterator(nullptr);
    // Validity needs a node to stand on, not an instance, so an iterator without an object can
    // still browse the tree.
    EXPECT_TRUE(unbound.IsValid());
    EXPECT_FALSE(unbound.IsRegistered());
    qpPropertySet<qpTestTruck> empty;
    empty.EnsureRoot();
    // The root exists but has no sons, so there is no first node to stand on even though an
    // instance is given.
    qpIterator none = empty.GetIterator(&truck);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(truck.GetCount(), 0u);
}

TEST_F(qpIteratorTest, AnIteratorKeptPastItsObjectIsInvalidAndEveryMoveFails)
{
    auto* truck = qkNEW(qkMEM_CAT_PROPERTIES, qpTestTruck);
    qpIterator kept = m_Sets->m_Truck->GetIterator(truck);
    // Made before kept moves on, so the two registered iterators stand on different nodes when the
    // truck goes.
    qpVariableIterator variable(kept);
    ASSERT_TRUE(kept.MoveToFirstSon());
    ASSERT_TRUE(variable.IsValid());
    EXPECT_EQ(truck->GetCount(), 2u);
    qkDELETE(truck);

    // The cast gives both list elements one type, which the braced list needs, and sends the same
    // calls to both iterators through the base class.
    for (qpIterator* it : {&kept, static_cast<qpIterator*>(&variable)})
    {
        EXPECT_FALSE(it->IsValid());
        EXPECT_FALSE(it->IsRegistered());
        EXPECT_FALSE(it->MoveToNextSibling());
        EXPECT_FALSE(it->MoveToPrevSibling());
        EXPECT_FALSE(it->MoveToFirstSon());
        EXPECT_FALSE(it->FindAbsolute("Body"));
        // Reset cannot revive an iterator whose object has died: the name and both variables are
        // still null afterwards.
        it->Reset();
        EXPECT_EQ(it->GetName(), nullptr);
        EXPECT_EQ(it->GetVariable(), nullptr);
        EXPECT_EQ(it->GetUnboundVariable(), nullptr);
    }
    EXPECT_FALSE(variable.IsQualified());
    // The iterators die after their object; the sanitizer sees no use of the freed master.
}

TEST_F(qpIteratorTest, EveryKindOfIteratorLeavesTheMasterWhenItIsInvalidatedOrDies)
{
    qpTestTruck truck;
    qpIterator plain = m_Sets->m_Truck->GetIterator(&truck);
    {
        qpVariableIterator variable(plain);
        // A detached iterator copies the position but never joins the master, so the count is 2,
        // for plain and variable. Nothing would tell it that the truck had died.
        qpDetachedIterator detached(plain);
        EXPECT_TRUE(detached.IsValid());
        EXPECT_FALSE(detached.IsRegistered());
        EXPECT_EQ(truck.GetCount(), 2u);
        variable.Invalidate();
        EXPECT_EQ(truck.GetCount(), 1u);
        // The temporary registers and leaves again within this statement; what remains is the
        // registration of the assigned target, so the count goes from 1 to 2.
        variable = qpVariableIterator(plain);
        EXPECT_EQ(truck.GetCount(), 2u);
        auto* onHeap = qkNEW(qkMEM_CAT_PROPERTIES, qpVariableIterator, plain);
        EXPECT_EQ(truck.GetCount(), 3u);
        qkDELETE(onHeap);
    }
    EXPECT_EQ(truck.GetCount(), 1u);
    truck.InvalidateAll();
    EXPECT_EQ(truck.GetCount(), 0u);
    EXPECT_FALSE(plain.IsValid());
}

TEST_F(qpIteratorTest, AVariableIteratorSkipsWhatHasNoValueOrFailsTheFilter)
{
    qpTestTruck truck; // no spare engine: Spare has no values
    qpExcludeFlagIterationFilter hideDebug(qpEFlag_DEBUG);
    qpVariableIterator it;
    it.Set(m_Sets->m_Truck->GetIterator(&truck), &hideDebug, 2);
    ASSERT_TRUE(it.IsValid(&hideDebug));
    std::vector<std::string> paths;
    Walk(it, &hideDebug, paths);
    // Seven of the eleven nodes remain: Speed carries the debug flag, and Spare drops out with
    // both its sons because its pointer is null. Body and Engine stay, having sons with values
    // that pass.
    const std::vector<std::string> expected = {"Body/",   "Body/Wheels/",  "Body/Name/",   "Load/",
                                               "Engine/", "Engine/Power/", "Engine/Gears/"};
    EXPECT_EQ(paths, expected);

    // Moving back over the hidden node and the valueless folder.
    ASSERT_TRUE(it.FindAbsolute("Engine"));
    ASSERT_TRUE(it.MoveToPrevSibling(&hideDebug));
    EXPECT_STREQ(it.GetName(), "Load");
    // The first move goes from Load to Engine, the second finds nothing beyond it because Spare
    // has no values. The name check below proves that the first move did succeed.
    EXPECT_FALSE(it.MoveToNextSibling(&hideDebug) && it.MoveToNextSibling(&hideDebug));
    EXPECT_STREQ(it.GetName(), "Engine");
}

TEST_F(qpIteratorTest, AVariableIteratorOverOnlyDebugValuesWithTheDebugFilterIsNotValid)
{
    // Probe has no iterator master, so it must outlive its iterators; it is declared ahead of them
    // for that reason.
    struct Probe
    {
        int32_t m_Value = 0;
    };
    qpPropertySet<Probe> set;
    set.EnsureRoot();
    set.AddProperty("Debug/Value", &Probe::m_Value, qpEFlag_DEBUG);
    set.AddProperty("Other", &Probe::m_Value, qpEFlag_DEBUG);
    Probe probe;
    qpExcludeFlagIterationFilter hideDebug(qpEFlag_DEBUG);
    qpIterator plain = set.GetIterator(&probe);
    qpVariableIterator lazy;
    lazy.Set(plain, nullptr, 1); // taken as qualified without a test
    EXPECT_TRUE(lazy.IsValid(&hideDebug));
    qpVariableIterator tested;
    tested.Set(plain, &hideDebug, 2);
    // Other fails by its own flag, and the folder Debug fails because its one son is filtered out,
    // so no node is left to stand on.
    EXPECT_FALSE(tested.IsValid(&hideDebug));
    EXPECT_FALSE(tested.IsRegistered());
    qpVariableIterator all;
    all.Set(plain, nullptr, 2);
    EXPECT_TRUE(all.IsValid());
}

TEST(qpIterationFilter, FlagAndNameFiltersPassWhatTheyShould)
{
    qpValueVariable<int32_t> plain(0, 0);
    qpValueVariable<int32_t> debug(0, qpEFlag_DEBUG | qpEFlag_READONLY);
    // An empty mask lets everything through, even a variable without flags.
    qpShowOnlyFlagIterationFilter all(0);
    EXPECT_TRUE(all.IsOk(&plain, "A/"));
    qpShowOnlyFlagIterationFilter readOnly(qpEFlag_READONLY | 0x100);
    EXPECT_FALSE(readOnly.IsOk(&plain, "A/"));
    // The variable lacks 0x100 and still passes, so not every bit of the mask has to be present.
    EXPECT_TRUE(readOnly.IsOk(&debug, "A/"));
    qpExcludeFlagIterationFilter hide(qpEFlag_DEBUG);
    EXPECT_TRUE(hide.IsOk(&plain, "A/"));
    EXPECT_FALSE(hide.IsOk(&debug, "A/"));

    qpNameMatchIterationFilter near("Near");
    EXPECT_TRUE(near.IsOk(&plain, "Lod/Far/")); // not enabled
    near.SetEnabled(true);
    EXPECT_TRUE(near.IsOk(&plain, "Lod/Near/"));
    EXPECT_TRUE(near.IsOk(&plain, "Near/"));
    // The match ignores case and accepts a longer name that begins with the text.
    EXPECT_TRUE(near.IsOk(&plain, "lod/nearest/"));
    EXPECT_FALSE(near.IsOk(&plain, "Lod/Far/"));
    EXPECT_FALSE(near.IsOk(&plain, ""));

    qpAggIterationFilter both;
    EXPECT_TRUE(both.IsOk(&debug, "Lod/Far/"));
    // The list holds plain pointers. Both filters are declared before the aggregate and so outlive
    // it.
    both.GetFilters().push_back(&hide);
    both.GetFilters().push_back(&near);
    // All the filters have to agree: the debug variable fails on hide, the Far path fails on near,
    // and an empty list rejects nothing.
    EXPECT_TRUE(both.IsOk(&plain, "Lod/Near/"));
    EXPECT_FALSE(both.IsOk(&debug, "Lod/Near/"));
    EXPECT_FALSE(both.IsOk(&plain, "Lod/Far/"));
}

TEST_F(qpIteratorTest, IteratorsOrderBySetThenInstanceWithANullInstanceLast)
{
    qpTestTruck a, b;
    qpIterator first = m_Sets->m_Truck->GetIterator(&a);
    qpIterator second = m_Sets->m_Truck->GetIterator(&b);
    qpIterator unbound = m_Sets->m_Truck->GetIterator(nullptr);
    EXPECT_TRUE(first < unbound);
    EXPECT_FALSE(unbound < first);
    // Which of the two trucks has the lower address is not fixed, so the test asks just that
    // exactly one of the two orders holds.
    EXPECT_NE(first < second, second < first);
    EXPECT_FALSE(first < first);
}

} // namespace
