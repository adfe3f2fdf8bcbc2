// Tests of the key curves and the motion channels: interpolation, clamping, ranges and the transform sample.
#include "motCompoundMotion.h"
#include "motFloatCurve.h"
#include "motFloatMotion.h"
#include "motGroupMotion.h"
#include "motMovieMotion.h"
#include "motMultiCurveMotion.h"
#include "motRotationCurve.h"
#include "motTransformMotion.h"
#include "motTransformValue.h"
#include "motVectorCurve.h"
#include "qmMatrix.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

TEST(motKeyCurve, FloatCurveInterpolatesAndClamps)
{
    motFloatCurve curve;
    curve.AddKey({0.0f, 1.0f});
    curve.AddKey({320.0f, 3.0f});
    const struct
    {
        float m_Frame, m_Value;
    } rows[] = {{0, 1}, {1, 2}, {2, 3}, {-5, 1}, {10, 3}, {0.5f, 1.5f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Frame);
        float value = -1.0f;
        ASSERT_TRUE(curve.Evaluate(value, row.m_Frame));
        EXPECT_FLOAT_EQ(value, row.m_Value);
    }
    EXPECT_EQ(curve.GetStartFrame(), 0.0f);
    EXPECT_EQ(curve.GetEndFrame(), 2.0f);
}

TEST(motKeyCurve, BinarySearchFindsTheBracketingKeys)
{
    motFloatCurve curve;
    for (int i = 0; i < 9; ++i)
        curve.AddKey({160.0f * i, 10.0f * i * i});
    for (float frame = 0.0f; frame <= 8.0f; frame += 0.25f)
    {
        SCOPED_TRACE(frame);
        const int lo =
            std::min(7, static_cast<int>(std::ceil(frame)) - 1 < 0 ? 0 : static_cast<int>(std::ceil(frame)) - 1);
        const float f = frame - lo;
        const float expected = 10.0f * lo * lo + (10.0f * (lo + 1) * (lo + 1) - 10.0f * lo * lo) * f;
        float value = 0.0f;
        ASSERT_TRUE(curve.Evaluate(value, frame));
        EXPECT_NEAR(value, expected, 1e-3f);
    }
}

TEST(motKeyCurve, OneKeyNoKeyAndKeysOfOneTime)
{
    motFloatCurve one;
    one.AddKey({480.0f, 7.0f});
    for (float frame : {-100.0f, 0.0f, 3.0f, 1000.0f})
    {
        float value = 0.0f;
        ASSERT_TRUE(one.Evaluate(value, frame));
        EXPECT_EQ(value, 7.0f);
    }

    motFloatCurve none;
    float untouched = 42.0f;
    EXPECT_FALSE(none.Evaluate(untouched, 1.0f));
    EXPECT_EQ(untouched, 42.0f);
    EXPECT_EQ(none.GetStart(), FLT_MAX);
    EXPECT_EQ(none.GetEnd(), -FLT_MAX);

    // Two keys at one time: the later key's value, never a division by zero.
    motFloatCurve step;
    step.AddKey({0.0f, 1.0f});
    step.AddKey({160.0f, 2.0f});
    step.AddKey({160.0f, 5.0f});
    step.AddKey({320.0f, 5.0f});
    float value = 0.0f;
    ASSERT_TRUE(step.Evaluate(value, 1.0f));
    EXPECT_FALSE(std::isnan(value));
    motFloatCurve same;
    same.AddKey({160.0f, 2.0f});
    same.AddKey({160.0f, 5.0f});
    ASSERT_TRUE(same.Evaluate(value, 1.0f));
    EXPECT_EQ(value, 5.0f);
}

TEST(motKeyCurve, VectorAndRotationCurves)
{
    motVectorCurve vector;
    vector.AddKey({0.0f, 0.0f, 10.0f, -2.0f});
    vector.AddKey({160.0f, 2.0f, 20.0f, -4.0f});
    P3f v;
    ASSERT_TRUE(vector.Evaluate(v, 0.5f));
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 15.0f);
    EXPECT_FLOAT_EQ(v.z, -3.0f);

    // q and -q are one orientation: interpolating between them turns nothing.
    const float s = std::sqrt(0.5f);
    motRotationCurve rotation;
    rotation.AddKey({0.0f, 0.0f, 0.0f, s, s});
    rotation.AddKey({160.0f, 0.0f, 0.0f, -s, -s});
    for (float frame : {0.25f, 0.5f, 0.75f})
    {
        P4f q;
        ASSERT_TRUE(rotation.Evaluate(q, frame));
        EXPECT_NEAR(q.z, s, 1e-5f);
        EXPECT_NEAR(q.w, s, 1e-5f);
    }
}

TEST(motMotionChannel, TransformChannelNeedsEveryCurve)
{
    motTransformMotion motion;
    motion.m_Rotation.AddKey({0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    motion.m_Scale.AddKey({0.0f, 2.0f, 2.0f, 2.0f});
    EXPECT_FALSE(motion.Evaluate(0.0f)) << "no position keys";
    EXPECT_EQ(motion.m_Value.m_Scale.x, 1.0f) << "the scale is not sampled without a position";

    motion.m_Position.AddKey({0.0f, 1.0f, 2.0f, 3.0f});
    motion.m_Position.AddKey({800.0f, 1.0f, 2.0f, 8.0f});
    EXPECT_TRUE(motion.Evaluate(5.0f));
    EXPECT_EQ(motion.m_Value.m_Position.z, 8.0f);
    EXPECT_EQ(motion.m_Value.m_Scale.y, 2.0f);
    EXPECT_EQ(motion.GetStartFrame(), 0.0f);
    EXPECT_EQ(motion.GetEndFrame(), 5.0f);
    EXPECT_FALSE(motion.QueryFlag());
}

// A frame met again takes the value kept from its first sampling, with its matrix; a key added since is sampled.
TEST(motMotionChannel, TransformChannelKeepsTheFramesItSampled)
{
    motTransformMotion motion;
    motion.m_Rotation.AddKey({0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    motion.m_Scale.AddKey({0.0f, 1.0f, 1.0f, 1.0f});
    motion.m_Position.AddKey({0.0f, 0.0f, 0.0f, 0.0f});
    motion.m_Position.AddKey({1600.0f, 10.0f, 0.0f, 0.0f});
    // Many frames in turn, each met again: every answer is the one sampled first.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i <= 100; ++i)
        {
            const float frame = float(i) * 0.1f;
            ASSERT_TRUE(motion.Evaluate(frame));
            EXPECT_NEAR(motion.m_Value.m_Position.x, frame, 1e-5f) << frame;
            EXPECT_EQ(motion.GetMatrix()[12], motion.m_Value.m_Position.x) << frame;
        }
    // A key added after the frame was kept: the frame is sampled again.
    motion.m_Position.AddKey({3200.0f, 0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(motion.Evaluate(10.0f));
    EXPECT_FLOAT_EQ(motion.m_Value.m_Position.x, 10.0f);
    ASSERT_TRUE(motion.Evaluate(15.0f));
    EXPECT_FLOAT_EQ(motion.m_Value.m_Position.x, 5.0f);
    EXPECT_FLOAT_EQ(motion.GetMatrix()[12], 5.0f);
    // A frame that is no number is never kept: it is sampled (clamped) every time.
    EXPECT_TRUE(motion.Evaluate(std::numeric_limits<float>::quiet_NaN()));
}

TEST(motMotionChannel, TransformValueMatrixAndBlend)
{
    motTransformValue value;
    value.m_Position = P3f(1.0f, 2.0f, 3.0f);
    value.m_Rotation = P4f(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)); // 90 degrees about Z
    value.m_Scale = P3f(2.0f, 3.0f, 4.0f);
    qmMatrix matrix;
    value.ToMatrix(matrix);
    // Compared with the product of a scaling and a rotation matrix.
    qmMatrix scale;
    scale.SetScaling(value.m_Scale);
    qmMatrix rotation;
    rotation.RotationQuaternion(value.m_Rotation);
    qmMatrix expected;
    expected.SetProduct(rotation, scale);
    expected.SetTranslation(value.m_Position);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(matrix[i], expected[i], 1e-6f) << i;
    // The X axis (scaled by 2) turns to +Y.
    EXPECT_NEAR(matrix.At(0, 1), 2.0f, 1e-6f);
    EXPECT_EQ(matrix.At(3, 0), 1.0f);
    EXPECT_EQ(matrix.At(3, 3), 1.0f);

    motTransformValue other;
    other.m_Position = P3f(3.0f, 2.0f, 1.0f);
    other.m_Rotation = P4f(0.0f, 0.0f, -std::sqrt(0.5f), -std::sqrt(0.5f));
    other.m_Scale = P3f(4.0f, 3.0f, 2.0f);
    value.Blend(other, 0.5f);
    EXPECT_FLOAT_EQ(value.m_Position.x, 2.0f);
    EXPECT_FLOAT_EQ(value.m_Scale.z, 3.0f);
    EXPECT_NEAR(value.m_Rotation.z, std::sqrt(0.5f), 1e-5f) << "the same orientation, reached the short way";
}

TEST(motMotionChannel, CompoundRangeIgnoresCurveE)
{
    motCompoundMotion motion;
    motion.m_CurveA.AddKey({0.0f, 1.0f});
    motion.m_CurveA.AddKey({1600.0f, 2.0f});
    motion.m_CurveD.AddKey({0.0f, 1.0f, 1.0f, 1.0f});
    motion.m_CurveE.AddKey({0.0f, 0.0f});
    motion.m_CurveE.AddKey({8000.0f, 50.0f});
    EXPECT_EQ(motion.GetEndFrame(), 10.0f);
    EXPECT_EQ(motion.GetStartFrame(), 0.0f);
    ASSERT_TRUE(motion.Evaluate(20.0f));
    EXPECT_EQ(motion.m_Produced,
              motCompoundMotion::PRODUCED_A | motCompoundMotion::PRODUCED_D | motCompoundMotion::PRODUCED_E);
    EXPECT_FLOAT_EQ(motion.m_ValueE, 20.0f);

    motCompoundMotion empty;
    EXPECT_FALSE(empty.Evaluate(0.0f));
    EXPECT_EQ(empty.m_Produced, 0u);
}

TEST(motMotionChannel, MultiCurveChannel)
{
    motMultiCurveMotion empty;
    EXPECT_FALSE(empty.Evaluate(1.0f));
    EXPECT_EQ(empty.GetStartFrame(), FLT_MAX / 160.0f);
    EXPECT_EQ(empty.GetEndFrame(), -FLT_MAX / 160.0f);

    motMultiCurveMotion motion;
    motion.m_Elements.resize(2);
    motion.m_Elements[0].m_Curve.AddKey({0.0f, 0.0f});
    motion.m_Elements[0].m_Curve.AddKey({160.0f, 100.0f});
    motion.m_Elements[1].m_Curve.AddKey({320.0f, 50.0f});
    ASSERT_TRUE(motion.Evaluate(0.5f));
    EXPECT_FLOAT_EQ(motion.GetValue(0), 50.0f);
    EXPECT_FLOAT_EQ(motion.GetValue(1), 50.0f);
    EXPECT_EQ(motion.GetStartFrame(), 0.0f);
    EXPECT_EQ(motion.GetEndFrame(), 2.0f);
}

TEST(motMotionChannel, GroupStartsAtZeroWithItsDefaults)
{
    motGroupMotion motion;
    const float defaults[5] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(motion.m_Values[i], defaults[i]);
    motion.m_Channels[1].m_Curve.AddKey({320.0f, 4.0f});
    motion.m_Channels[4].m_Curve.AddKey({480.0f, 9.0f});
    EXPECT_EQ(motion.GetStartFrame(), 0.0f);
    EXPECT_EQ(motion.GetEndFrame(), 3.0f);
    EXPECT_TRUE(motion.Evaluate(1.0f));
    const float after[5] = {0.0f, 4.0f, 1.0f, 1.0f, 9.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(motion.m_Values[i], after[i]) << i;
    EXPECT_EQ(motion.m_Channels[0].GetKind(), motKIND_GROUP);
}

TEST(motMotionChannel, MovieFramesAndVisibilityDefault)
{
    motMovieMotion movie;
    movie.m_Curve.AddKey({0.0f, 0.0f});
    movie.m_Curve.AddKey({1600.0f, 25.0f});
    const struct
    {
        float m_Frame;
        int32_t m_Shown;
    } rows[] = {{5.0f, 12}, {10.0f, 25}, {30.0f, 25}, {0.0f, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Frame);
        EXPECT_TRUE(movie.Evaluate(row.m_Frame));
        EXPECT_EQ(movie.m_CurrentFrame, row.m_Shown);
    }
    motMovieMotion none;
    none.m_CurrentFrame = 9;
    EXPECT_FALSE(none.Evaluate(1.0f));
    EXPECT_EQ(none.m_CurrentFrame, 0) << "the frame of nothing produced is 0";

    EXPECT_EQ(motFloatMotion(motKIND_VISIBILITY).m_Value, 1.0f);
    EXPECT_EQ(motFloatMotion(motKIND_CURVE_A).m_Value, 0.0f);
}

} // namespace
