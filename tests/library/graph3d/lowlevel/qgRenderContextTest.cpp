// Tests of the render context's attribute table and of the attributes' defaults and light passes.
#include "qgRenderContext.h"

#include "qgLightsAttribute.h"
#include "qgListAttribute.h"
#include "qgMatrixAttribute.h"
#include "qgNodeAttribute.h"
#include "qgPointerAttribute.h"
#include "qgShadowAttribute.h"
#include "qkBoost.h"

#include <gtest/gtest.h>

namespace {

// Checks the table in which a render context keeps shared attributes by kind, and the values the
// attributes start with. Make builds an attribute and hands it out as the base type the table
// takes. The kind an attribute reports is its place in the table, and reference counts show
// whether the table holds it or has let it go. The tests of the attributes themselves need no
// context.
template <class T> boost::shared_ptr<qgRenderAttribute> Make()
{
    return boost::shared_ptr<qgRenderAttribute>(qkSHARED_NEW(qkMEM_CAT_DEFAULT, T));
}

TEST(qgRenderContext, StartsWithTheDocumentedPassDataAndAnEmptyTable)
{
    const qgRenderContext context;
    EXPECT_EQ(context.m_PassKind, 1u);
    EXPECT_EQ(context.m_CullMode, 2u);
    EXPECT_EQ(context.m_Value0, 4u);
    EXPECT_EQ(context.m_Value2, 1u);
    EXPECT_TRUE(context.m_Flag0);
    EXPECT_FALSE(context.m_Flag2);
    EXPECT_TRUE(context.m_Flag7);
    EXPECT_EQ(context.GetNbAttributes(), 0u);
    // The table is empty, so even kind 0 lies outside it and gives null.
    EXPECT_EQ(context.GetAttribute(0), nullptr);
}

TEST(qgRenderContext, TheTableAnswersByKindAndRefusesKindsOutsideIt)
{
    qgRenderContext context;
    context.SetNbAttributes(qgRenderContext::AttributeKinds);
    EXPECT_EQ(context.GetAttribute(14), nullptr);
    EXPECT_EQ(context.GetAttribute(6), nullptr);
    const boost::shared_ptr<qgRenderAttribute> lights = Make<qgLightsAttribute>();
    // No place is named in the call: the attribute's own kind, 6, picks it.
    ASSERT_TRUE(context.SetAttribute(lights));
    EXPECT_EQ(context.GetAttribute(6), lights.get());

    // A kind at or above the size is reported and refused; the table keeps its size.
    qgRenderContext small;
    small.SetNbAttributes(4);
    EXPECT_FALSE(small.SetAttribute(lights));
    EXPECT_FALSE(small.SetAttribute(boost::shared_ptr<qgRenderAttribute>()));
    EXPECT_EQ(small.GetNbAttributes(), 4u);
    // One count is this pointer and one is the first context's table; the refusal by small left no
    // extra count.
    EXPECT_EQ(lights.use_count(), 2);
}

TEST(qgRenderContext, SettingAKindTwiceReleasesTheFirstAndShrinkingReleasesTheCut)
{
    qgRenderContext context;
    context.SetNbAttributes(20);
    boost::shared_ptr<qgRenderAttribute> first = Make<qgNodeAttribute>();
    const boost::shared_ptr<qgRenderAttribute> second = Make<qgNodeAttribute>();
    ASSERT_TRUE(context.SetAttribute(first));
    ASSERT_TRUE(context.SetAttribute(second));
    // The table dropped its count when second took place 3, which leaves just the local pointer.
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(context.GetAttribute(3), second.get());

    // Six attributes beyond the fourteen kinds, held only by the table, are released by the cut.
    std::vector<boost::weak_ptr<qgRenderAttribute>> tail;
    for (int32_t kind = 14; kind < 20; ++kind)
    {
        // A local type with a free choice of kind, to fill the places 14 to 19.
        struct Extra : qgRenderAttribute
        {
            explicit Extra(int32_t k) : qgRenderAttribute(k) {}
        };
        boost::shared_ptr<qgRenderAttribute> extra(qkSHARED_NEW(qkMEM_CAT_DEFAULT, Extra, kind));
        ASSERT_TRUE(context.SetAttribute(extra));
        // A weak pointer does not count as a holder. Once extra goes out of scope at the end of
        // the pass, the table is the sole owner, so expired() later proves the release.
        tail.push_back(extra);
    }
    context.SetNbAttributes(14);
    EXPECT_EQ(context.GetNbAttributes(), 14u);
    for (const auto& weak : tail)
        EXPECT_TRUE(weak.expired());
    EXPECT_EQ(context.GetAttribute(3), second.get());
    EXPECT_EQ(context.GetAttribute(19), nullptr);
}

// Matrices are divided by the batch size and a rest costs one more draw: 5 by 4 gives 2, and so
// does 8 by 4. A batch size of 0 gives 0 draws and not a division by zero.
TEST(qgLightsAttribute, DrawCallsRoundTheInstanceCountUp)
{
    struct Case
    {
        uint32_t m_Matrices;
        uint32_t m_BatchSize;
        uint32_t m_Draws;
    };
    const Case cases[] = {
        {5, 4, 2}, {4, 4, 1}, {0, 4, 0}, {1, 4, 1}, {8, 4, 2}, {9, 1, 9}, {3, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Matrices << " matrices, " << c.m_BatchSize << " a draw");
        qgLightsAttribute::MatrixList list(c.m_Matrices);
        qgLightsAttribute attribute;
        // The attribute holds a plain pointer, so the list is declared first and outlives it.
        attribute.m_Matrices = &list;
        EXPECT_EQ(attribute.GetDrawCount(c.m_BatchSize), c.m_Draws);
    }
    const qgLightsAttribute none;
    EXPECT_EQ(none.GetDrawCount(4), 0u);
    EXPECT_EQ(none.m_Values, nullptr);
}

// The kinds checked here are places in the context's table, so a changed number would move the
// attribute to another place.
TEST(qgRenderAttribute, EachKindStartsAtItsDefaults)
{
    const qgShadowAttribute shadow;
    EXPECT_EQ(shadow.GetKind(), 0);
    EXPECT_TRUE(shadow.m_ShadowsOn);
    EXPECT_TRUE(shadow.GetCastShadow());
    EXPECT_TRUE(shadow.GetReceiveShadow());
    EXPECT_FALSE(shadow.m_Flag3);
    EXPECT_EQ(shadow.m_Value, 0.5f);
    EXPECT_FALSE(shadow.m_Shared);
    EXPECT_EQ(shadow.m_Vector.x, 0.0f);
    for (const qmMatrix& m : shadow.m_Matrices)
        EXPECT_TRUE(m.IsEqual(qmMatrix()));
    qgShadowAttribute changed;
    changed.SetCastShadow(false);
    changed.SetReceiveShadow(false);
    EXPECT_FALSE(changed.GetCastShadow());
    EXPECT_FALSE(changed.GetReceiveShadow());

    const qgPointerAttribute pointer;
    EXPECT_EQ(pointer.GetKind(), 1);
    EXPECT_EQ(pointer.m_Pointer, nullptr);
    const qgListAttribute list;
    EXPECT_EQ(list.GetKind(), 2);
    EXPECT_TRUE(list.m_Items.empty());
    const qgNodeAttribute node;
    EXPECT_EQ(node.GetKind(), 3);
    EXPECT_EQ(node.m_Node, nullptr);
    const qgMatrixAttribute matrix;
    EXPECT_EQ(matrix.GetKind(), 5);
    EXPECT_FALSE(matrix.m_Flag0);
    EXPECT_FALSE(matrix.m_Flag1);
    EXPECT_TRUE(matrix.m_Matrix.IsEqual(qmMatrix()));
    const qgLightsAttribute lights;
    EXPECT_EQ(lights.GetKind(), 6);
}

} // namespace
