// Tests of the state sets' rule against the default image, the viewport's truncation and the fog record.
#include "shdStateSet.h"

#include "dispDev.h"
#include "qgFog.h"
#include "qgReportCatch.h"
#include "qgViewPort.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

TEST(shdStateSet, AStageStateEqualToItsDefaultHasNoEntry)
{
    shdStateSet set;
    // COLOROP of stage 0 is modulate (4) by default.
    set.SetTextureStageState(0, 1, 4);
    EXPECT_TRUE(set.GetTextureStageStates().empty());
    set.SetTextureStageState(0, 1, 2);
    ASSERT_EQ(set.GetTextureStageStates().size(), 1u);
    // Going back to the default removes the entry, where render and sampler states would keep
    // theirs.
    set.SetTextureStageState(0, 1, 4);
    EXPECT_TRUE(set.GetTextureStageStates().empty());
}

TEST(shdStateSet, ASecondValueKeepsTheFirstEntrysPlace)
{
    shdStateSet set;
    // Modulate is the default for stage 0 only. On stage 1 the same value differs from the default
    // and so gets an entry.
    set.SetTextureStageState(1, 1, 4);
    set.SetTextureStageState(1, 2, 3);
    set.SetTextureStageState(1, 1, 7);
    ASSERT_EQ(set.GetTextureStageStates().size(), 2u);
    EXPECT_EQ(set.GetTextureStageStates()[0].m_State, 1u);
    // The new value replaces the old one in the first entry; it is not appended behind state 2.
    EXPECT_EQ(set.GetTextureStageStates()[0].m_Value, 7u);
}

TEST(shdStateSet, RenderAndSamplerEntriesAreUpdatedEvenBackToTheirDefault)
{
    shdStateSet set;
    // The default image holds 1 for state 27, so setting 1 in an empty set records nothing.
    set.SetRenderState(27, 1);
    EXPECT_TRUE(set.GetRenderStates().empty());
    set.SetRenderState(27, 0);
    // Once the 0 has made an entry, the default is written into it and the entry stays. The
    // sampler state below does the same with its default of 0.
    set.SetRenderState(27, 1);
    ASSERT_EQ(set.GetRenderStates().size(), 1u);
    EXPECT_EQ(set.GetRenderStates()[0].m_Value, 1u);
    set.SetSamplerState(2, 8, 5);
    set.SetSamplerState(2, 8, 0);
    ASSERT_EQ(set.GetSamplerStates().size(), 1u);
    EXPECT_EQ(set.GetSamplerStates()[0].m_Value, 0u);
}

TEST(shdStateSet, StatesOutsideTheTablesAreReportedAndRefused)
{
    qgReportCatch reports;
    shdStateSet set;
    // Each call is the first step past a table: render states end at 209, stages and samplers at
    // 7, stage states at 32 and sampler states at 13.
    set.SetRenderState(210, 1);
    set.SetTextureStageState(8, 1, 2);
    set.SetTextureStageState(0, 33, 2);
    set.SetSamplerState(8, 1, 2);
    set.SetSamplerState(0, 14, 2);
    EXPECT_TRUE(set.IsEmpty());
    // One report for each refused call, and none of them left an entry.
    EXPECT_EQ(reports.Reports().size(), 5u);
}

TEST(qgViewPort, SetTruncatesTheRectangleTowardZero)
{
    qgViewPort viewport;
    EXPECT_EQ(viewport.m_Width, 0u);
    EXPECT_EQ(viewport.m_MaxZ, 0.0f);
    viewport.Set(10.9f, 20.2f, 640.7f, 480.5f, 0.0f, 1.0f);
    EXPECT_EQ(viewport.m_X, 10u);
    EXPECT_EQ(viewport.m_Y, 20u);
    EXPECT_EQ(viewport.m_Width, 640u);
    EXPECT_EQ(viewport.m_Height, 480u);
    EXPECT_EQ(viewport.m_MaxZ, 1.0f);
    // What no unsigned number holds is clamped rather than left to the conversion.
    viewport.Set(-3.0f, 1e20f, 0.5f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(viewport.m_X, 0u);
    // The largest unsigned number has no exact float and would round up to 2^32, which does not
    // fit. The limit is the greatest float below that, 0xFFFFFF00.
    EXPECT_EQ(viewport.m_Y, 0xFFFFFF00u);
    EXPECT_EQ(viewport.m_Width, 0u);
}

class qgFogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The value types have to be registered before a case converts a property to or from text.
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
    }
    void TearDown() override { qpPropertyManager::Stop(); }

    // False means either that the path names no property or that the text was refused.
    static bool Write(qgFog& fog, const char* path, const char* text)
    {
        qpVariable* variable = fog.FindVariable(path);
        return variable != nullptr && variable->FromString(qkString(text));
    }
    static std::string Text(qgFog& fog, const char* path)
    {
        qpVariable* variable = fog.FindVariable(path);
        qkString out;
        if (variable == nullptr || !variable->ToString(out))
            return "(none)";
        return out.c_str();
    }
};

TEST_F(qgFogTest, ANewRecordIsDisabledWhiteFromTenToFiftyThousand)
{
    qgFog fog;
    EXPECT_FALSE(fog.m_Enable);
    EXPECT_EQ(fog.m_Type, qgEFog_STANDARD);
    EXPECT_EQ(fog.m_Color, 0xFFFFFFFFu);
    EXPECT_EQ(fog.m_Density, 0.5f);
    EXPECT_EQ(fog.m_Start, 10000.0f);
    EXPECT_EQ(fog.m_End, 50000.0f);
}

TEST_F(qgFogTest, PropertiesWriteTheFieldsAndDensityIsKeptWithinOne)
{
    qgFog fog;
    EXPECT_TRUE(Write(fog, "Density", "2"));
    // The property clamps 2 to 1.
    EXPECT_EQ(fog.m_Density, 1.0f);
    EXPECT_TRUE(Write(fog, "Type", "LAYERED"));
    EXPECT_EQ(fog.m_Type, qgEFog_LAYERED);
    EXPECT_EQ(Text(fog, "Type"), "LAYERED");
    // A value without a name is written as its number, so the text still shows what the field
    // holds.
    fog.m_Type = qgEFog(7);
    EXPECT_EQ(Text(fog, "Type"), "7");
    EXPECT_TRUE(Write(fog, "Near", "12.5"));
    EXPECT_TRUE(Write(fog, "Far", "99"));
    EXPECT_TRUE(Write(fog, "Enable", "1"));
    // The property names differ from the fields: "Near" writes the start and "Far" the end.
    EXPECT_EQ(fog.GetStart(), 12.5f);
    EXPECT_EQ(fog.GetEnd(), 99.0f);
    EXPECT_TRUE(fog.m_Enable);
    qgFog copy;
    // Assignment carries the type over as it is, even the 7 that has no name.
    copy = fog;
    EXPECT_EQ(copy.m_End, 99.0f);
    EXPECT_EQ(copy.m_Type, qgEFog(7));
}
