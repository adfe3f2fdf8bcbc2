// Tests of the forest brushes on the tool's side: the tree lists of a forest set, the planting credit over
// frames, the selection's wrap, blocked and masked spots, the single click and the cursor colours.
#include "tcForestBrush.h"
#include "qkINI.h"
#include "tcBrushTestWorld.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class tcForestBrushTest : public tcBrushTestWorld
{
protected:
    void SetUp() override
    {
        tcBrushTestWorld::SetUp();
        s_Blocked = false;
        // The credit is static and outlives a brush, so what one test leaves over would otherwise
        // shift the planting in the next.
        tcForestBrush::SetCredit(0.0f);
        // The hooks must be in place before the Load below, which turns tree names into prototypes
        // through them.
        tcBrushHooks& hooks = tcGetBrushHooks();
        // "oak" is prototype 1 (size 200), "reed" 2 (size 400, floating); nothing else is a prototype.
        hooks.m_FindTreePrototype = [](const char* name, tcBrushTreeKind& out) {
            // The result is filled in even for an unknown name, so only the return value tells
            // "pine" from "reed".
            const bool oak = std::strcmp(name, "oak") == 0, reed = std::strcmp(name, "reed") == 0;
            out.m_Index = oak ? 1 : 2;
            out.m_Size = oak ? 200.0f : 400.0f;
            out.m_Floats = reed;
            return oak || reed;
        };
        hooks.m_IsSpotBlocked = [](const P2f& point, float distance) {
            // Points left of the map are refused only when asked about at distance 1000; the flag
            // refuses every spot.
            return s_Blocked || (distance == 1000.0f && point.x < 0.0f);
        };
        m_Brush = static_cast<tcForestBrush*>(Brushes().GetBrush(27));
        Load("[BRUSH_FOREST1]\nSpeed=2\nTree0=oak\nTree1=pine\nTree2=reed\n");
        Brushes().SelectBrush(27);
        Brushes().SetActive(true);
        Brushes().MoveCursorTo(P3f(25600.0f, 25600.0f, 0.0f));
        Brushes().Process();
    }
    // Replaces the brush's settings and tree list together; the old data is cleared first so that
    // no entry of an earlier list remains.
    void Load(const char* text)
    {
        qkINI forest;
        forest.Parse(qkString(text), false);
        m_Brush->ClearData();
        m_Brush->Load(27, forest);
        m_Brush->LoadTrees(forest);
    }
    // Static because the hook lambda captures nothing and so cannot reach the fixture object.
    static inline bool s_Blocked = false;
    tcForestBrush* m_Brush = nullptr;
};

} // namespace

TEST_F(tcForestBrushTest, TheListTakesTheKnownPrototypesUpToTheFirstMissingKey)
{
    // "pine" is skipped without ending the list, so Tree2 still counts; below, the absent Tree0
    // ends it before Tree1 is looked at.
    ASSERT_EQ(m_Brush->GetPrototypes().size(), 2u);
    EXPECT_EQ(m_Brush->GetPrototypes()[0].m_Index, 1);
    EXPECT_EQ(m_Brush->GetPrototypes()[1].m_Index, 2);
    EXPECT_FLOAT_EQ(m_Brush->GetDensity(), 2.0f);
    Load("[BRUSH_FOREST1]\nTree1=oak\n");
    EXPECT_TRUE(m_Brush->GetPrototypes().empty());
    tcBrushStroke stroke;
    // Ample credit, so that the empty list is the only reason for planting nothing.
    tcForestBrush::SetCredit(30.0f);
    m_Brush->PrepareStroke(stroke, 20.0f);
    EXPECT_TRUE(stroke.m_Trees.empty());
}

TEST_F(tcForestBrushTest, AtDensityTwoTwentyFiveFramesOfTwentyMillisecondsPlantNothingAndTheNextOne)
{
    tcBrushStroke stroke;
    stroke.m_Cursor = P2f(25600.0f, 25600.0f);
    for (int frame = 0; frame < 25; ++frame)
    {
        m_Brush->PrepareStroke(stroke, 20.0f);
        EXPECT_TRUE(stroke.m_Trees.empty());
    }
    // Each frame adds 2 x 20 / 1000 = 0.04, so 25 frames give 1, which is not yet enough. The next
    // frame reaches 1.04, plants one tree and leaves 0, not the 0.04 over.
    EXPECT_FLOAT_EQ(tcForestBrush::GetCredit(), 1.0f);
    m_Brush->PrepareStroke(stroke, 20.0f);
    ASSERT_EQ(stroke.m_Trees.size(), 1u);
    EXPECT_FLOAT_EQ(tcForestBrush::GetCredit(), 0.0f);
    const tcBrushTree& tree = stroke.m_Trees[0];
    EXPECT_TRUE(tree.m_PrototypeIndex == 1 || tree.m_PrototypeIndex == 2);
    // Within the circle of the brush's current size about the cursor.
    const float dx = tree.m_Point.x - 25600.0f, dy = tree.m_Point.y - 25600.0f;
    EXPECT_LE(dx * dx + dy * dy, 2500.0f * 2500.0f * 1.01f);
    EXPECT_GE(tree.m_Rotation, 0.0f);
    EXPECT_LT(tree.m_Rotation, 6.2831855f);
}

TEST_F(tcForestBrushTest, ChosenTreesKeepTheirSpacingAndBlockedOrMaskedSpotsTakeNone)
{
    tcBrushStroke stroke;
    stroke.m_Cursor = P2f(25600.0f, 25600.0f);
    tcForestBrush::SetCredit(40.0f);
    // A frame of 0 ms adds no credit, so the 40 set above are the whole budget.
    m_Brush->PrepareStroke(stroke, 0.0f);
    // Enough trees that the pair check below has something to compare.
    ASSERT_GT(stroke.m_Trees.size(), 5u);
    EXPECT_LE(stroke.m_Trees.size(), 40u);
    for (size_t i = 0; i < stroke.m_Trees.size(); ++i)
        for (size_t j = i + 1; j < stroke.m_Trees.size(); ++j)
        {
            const tcBrushTree& a = stroke.m_Trees[i];
            const tcBrushTree& b = stroke.m_Trees[j];
            // Half of each tree's size: two oaks stay 200 apart, an oak and a reed 300, two reeds
            // 400.
            const float reach =
                (a.m_PrototypeIndex == 1 ? 100.0f : 200.0f) + (b.m_PrototypeIndex == 1 ? 100.0f : 200.0f);
            const float dx = a.m_Point.x - b.m_Point.x, dy = a.m_Point.y - b.m_Point.y;
            EXPECT_GE(dx * dx + dy * dy, reach * reach);
        }
    s_Blocked = true;
    tcForestBrush::SetCredit(40.0f);
    m_Brush->PrepareStroke(stroke, 0.0f);
    // The stroke still held the trees of the previous call, so preparing also empties the old
    // list. Refused spots use up their credit too.
    EXPECT_TRUE(stroke.m_Trees.empty());
    EXPECT_FLOAT_EQ(tcForestBrush::GetCredit(), 0.0f);
    // A closed mask far from the cursor keeps every tree out, and the single click too.
    s_Blocked = false;
    // With the blocking flag off again, only the mask can refuse. Its circle has radius 1000 about
    // (500, 500), while the cursor is some 35000 away.
    stroke.m_Mask.m_On = stroke.m_Mask.m_Closed = true;
    stroke.m_Mask.m_Outline = {P2f(0, 0), P2f(1000, 0), P2f(1000, 1000), P2f(0, 0)};
    stroke.m_Mask.m_Centre = P3f(500.0f, 500.0f, 0.0f);
    stroke.m_Mask.m_RadiusSquared = 1.0e6f;
    tcForestBrush::SetCredit(40.0f);
    m_Brush->PrepareStroke(stroke, 0.0f);
    EXPECT_TRUE(stroke.m_Trees.empty());
    EXPECT_FALSE(m_Brush->PrepareClick(stroke));
}

TEST_F(tcForestBrushTest, AClickPlantsTheSelectedPrototypeAtTheCursorAndTheSelectionWraps)
{
    Brushes().SetPreview(true);
    tcBrushStroke stroke;
    stroke.m_Cursor = P2f(-500.0f, 70000.0f);
    ASSERT_TRUE(m_Brush->PrepareClick(stroke));
    ASSERT_EQ(stroke.m_Trees.size(), 1u);
    EXPECT_EQ(stroke.m_Trees[0].m_PrototypeIndex, 1);
    // The point is clamped to the map.
    EXPECT_FLOAT_EQ(stroke.m_Trees[0].m_Point.x, 0.0f);
    // The last sample is number 63, so the limit is 50400 and not 64 x 800 = 51200.
    EXPECT_FLOAT_EQ(stroke.m_Trees[0].m_Point.y, 63.0f * 800.0f);
    // Repeated names keep entries of their own, giving five; the selected index is a position in
    // this list, not a prototype index.
    Load("[BRUSH_FOREST1]\nTree0=oak\nTree1=reed\nTree2=oak\nTree3=reed\nTree4=oak\n");
    EXPECT_EQ(m_Brush->GetSelectedIndex(), 0);
    m_Brush->SelectPrevious();
    EXPECT_EQ(m_Brush->GetSelectedIndex(), 4);
    m_Brush->SelectNext();
    EXPECT_EQ(m_Brush->GetSelectedIndex(), 0);
    // The module passes the step on to the selected brush, and preview stays on.
    Brushes().PreviousTreePrototype();
    EXPECT_EQ(m_Brush->GetSelectedIndex(), 4);
    EXPECT_TRUE(Brushes().IsPreview());
    // Preview colours and markers.
    EXPECT_EQ(m_Brush->GetColour(true), tcForestBrush::PREVIEW_COLOUR);
    EXPECT_EQ(m_Brush->GetColour(false), tcBrush::GROUND_COLOUR);
    EXPECT_FALSE(m_Brush->ShowsBigMarker(true));
    EXPECT_TRUE(m_Brush->ShowsBigMarker(false));
    EXPECT_FALSE(Brushes().GetBrush(56)->ShowsBigMarker(false));
    EXPECT_EQ(Brushes().GetBrush(56)->GetColour(false), 0xFFB4B400u);
}
