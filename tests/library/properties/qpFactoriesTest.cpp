// Tests of the factories of value types and restriction kinds, and of the string pool.
#include "qpFactories.h"
#include "pfDebugOutput.h"
#include "qkVString.h"
#include "qpRestriction.h"
#include "qpStringPool.h"
#include "qpTestSupport.h"
#include "qpValueTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Runs each entry of the two factory tables and checks that the object made matches its entry and
// starts out empty, then checks how the string pool shares texts and counts its lookups. The
// tables are read by index, so their order and size are part of what is tested. The pool's
// statistics are caught through a debug-output sink, which must be in place while the pool is
// destroyed.
TEST(qpFactories, EveryValueTypeMakesAnEmptyValueVariableOfItsType)
{
    uint32_t count = 0;
    const qpVariableFactoryEntry* entries = qpGetVariableFactories(count);
    ASSERT_EQ(count, 45u);
    EXPECT_STREQ(entries[0].m_Name, "qkBool");
    EXPECT_STREQ(entries[44].m_Name, "qkVector<P2s32>");
    // Collects the type numbers; as many distinct ones as entries means that no two factories make
    // the same type.
    std::set<uint32_t> types;
    for (uint32_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(entries[i].m_Name);
        qpVariablePtr variable(entries[i].m_Factory());
        ASSERT_NE(variable, nullptr);
        EXPECT_STREQ(variable->GetTypeName(), entries[i].m_Name);
        EXPECT_EQ(variable->GetStorage(), qpSTORAGE_VALUE);
        EXPECT_EQ(variable->GetFlags(), 0);
        EXPECT_FALSE(variable->GetRestriction());
        EXPECT_NE(variable->GetType(), qpTYPE_ENUM);
        types.insert(variable->GetType());
        qkString text;
        variable->ToString(text);
        if (qpIsVectorType(variable->GetType()))
        {
            EXPECT_STREQ(text.c_str(), "0:;");
        }
        else if (variable->GetType() == qpTYPE_STRING || variable->GetType() == qpTYPE_UNISTRING)
        {
            EXPECT_STREQ(text.c_str(), "");
        }
        // Starts at -1, so a 0 can only have come from the conversion. Vectors and strings are
        // left out, as their emptiness is checked through their text above.
        int32_t number = -1;
        if (!qpIsVectorType(variable->GetType()) && variable->GetType() != qpTYPE_STRING &&
            variable->GetType() != qpTYPE_UNISTRING)
        {
            EXPECT_TRUE(variable->ToInteger(number));
            EXPECT_EQ(number, 0);
        }
    }
    EXPECT_EQ(types.size(), 45u);
}

TEST(qpFactories, EveryRestrictionKindIsMadeEmpty)
{
    uint32_t count = 0;
    const qpRestrictionFactoryEntry* entries = qpGetRestrictionFactories(count);
    ASSERT_EQ(count, 7u);
    // The expected kinds follow the order of the table, not of the numbers: the first entry makes
    // kind 2 and the second kind 1.
    const uint32_t kinds[] = {2, 1, 8, 3, 4, 5, 6};
    for (uint32_t i = 0; i < count; ++i)
    {
        qpRestriction* restriction = entries[i].m_Factory();
        ASSERT_NE(restriction, nullptr);
        EXPECT_STREQ(restriction->GetName(), entries[i].m_Name);
        EXPECT_EQ(restriction->GetKind(), kinds[i]);
        // The factory hands over a raw pointer, so the caller has to delete it.
        qkDELETE(restriction);
    }
}

// Appends rather than assigns, so output that arrives in several pieces still forms one text.
void Collect(const char* text, void* user)
{
    static_cast<std::string*>(user)->append(text);
}

// The misses are "Abc", "abc" and "Shadow"; the hits are the second "Abc" and the one inside the
// list. That gives 3 misses, 2 hits and 3 stored texts.
TEST(qpStringPool, InternsEachTextOnceAndReportsItsStatistics)
{
    std::string output;
    const pfDebugOutputMode oldMode = pfSetDebugOutputMode(pfDebugOutputMode::ForcedOn);
    const pfDebugOutputSink oldSink = pfSetDebugOutputSink(Collect, &output);
    {
        // The inner scope matters: the pool prints its statistics when it is destroyed, which has
        // to happen before the old sink returns.
        qpStringPool pool;
        const qkString* first = pool.Intern("Abc");
        EXPECT_EQ(pool.Intern("Abc"), first);
        EXPECT_NE(pool.Intern("abc"), first);
        qkVString components;
        components.push_back(qkString("Shadow"));
        components.push_back(qkString("Abc"));
        qkVector<const qkString*> pooled;
        pool.InternAll(components, pooled);
        ASSERT_EQ(pooled.size(), 2u);
        EXPECT_EQ(pooled[1], first);
        EXPECT_STREQ(pooled[0]->c_str(), "Shadow");
        EXPECT_EQ(pool.GetSize(), 3u);
        EXPECT_EQ(pool.GetHits(), 2);
        EXPECT_EQ(pool.GetMisses(), 3);
    }
    pfSetDebugOutputSink(oldSink);
    pfSetDebugOutputMode(oldMode);
    EXPECT_EQ(output, "String Cache Stats :\n\tSize : 3\n\tHit  : 2\n\tMiss : 3\n");
}

} // namespace
