// Tests of the convolution kernel: the normal-map maker's gradient normalised to sixths and transposed, the
// all-zero kernel, and assignment from another kernel or none.
#include "qgConvolutionKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Adds nine taps row by row, x fastest, each row weighing 1, 0, -1. The tests index taps by this
// order: tap 2 is (1, -1) with weight -1.
qgConvolutionKernel Gradient()
{
    qgConvolutionKernel kernel;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            kernel.AddTap(dx, dy, float(-dx));
    return kernel;
}

} // namespace

TEST(qgConvolutionKernelTest, TheGradientNormalisesToSixthsAndItsTransposeIsTheVerticalOne)
{
    qgConvolutionKernel horizontal = Gradient();
    // The magnitudes sum to 6, hence the sixths. Normalising comes before the copy so that both
    // kernels carry them.
    horizontal.Normalize();
    qgConvolutionKernel vertical;
    vertical = horizontal;
    vertical.Transpose();
    ASSERT_EQ(horizontal.GetNbTaps(), 9u);
    ASSERT_EQ(vertical.GetNbTaps(), 9u);
    struct Row
    {
        int32_t m_X, m_Y;
        // Taps of weight zero are expected too: they keep their places and count towards the nine.
        float m_Weight;
    } const rows[9] = {{-1, -1, 1.0f / 6}, {0, -1, 0},        {1, -1, -1.0f / 6}, {-1, 0, 1.0f / 6}, {0, 0, 0},
                       {1, 0, -1.0f / 6},  {-1, 1, 1.0f / 6}, {0, 1, 0},          {1, 1, -1.0f / 6}};
    for (uint32_t i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        const qgConvolutionKernel::Tap& h = horizontal.GetTaps()[i];
        EXPECT_EQ(h.m_OffsetX, rows[i].m_X);
        EXPECT_EQ(h.m_OffsetY, rows[i].m_Y);
        EXPECT_FLOAT_EQ(h.m_Weight, rows[i].m_Weight);
        const qgConvolutionKernel::Tap& v = vertical.GetTaps()[i];
        // Transposing swaps the offsets within each tap but leaves order and weight alone: tap 2
        // goes from (1, -1) to (-1, 1), still -1/6.
        EXPECT_EQ(v.m_OffsetX, rows[i].m_Y);
        EXPECT_EQ(v.m_OffsetY, rows[i].m_X);
        EXPECT_FLOAT_EQ(v.m_Weight, rows[i].m_Weight);
    }
}

TEST(qgConvolutionKernelTest, NormalisingDividesByTheSumOfMagnitudesAndLeavesAnAllZeroKernel)
{
    // For {-3, 1} the divisor is 3 + 1 = 4, giving -0.75 and 0.25. For {2, -2} a plain sum would
    // be 0, while the magnitudes give 4.
    struct Case
    {
        const char* m_Name;
        std::vector<float> m_Weights;
        std::vector<float> m_Expected;
    } const cases[] = {
        {"all positive", {1, 2, 1}, {0.25f, 0.5f, 0.25f}},
        {"signs kept", {-3, 1}, {-0.75f, 0.25f}},
        {"summing to zero", {2, -2}, {0.5f, -0.5f}},
        {"all zero", {0, 0, 0}, {0, 0, 0}},
        {"none", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qgConvolutionKernel kernel;
        for (size_t i = 0; i < c.m_Weights.size(); ++i)
            kernel.AddTap(int32_t(i), 0, c.m_Weights[i]);
        kernel.Normalize();
        ASSERT_EQ(kernel.GetNbTaps(), c.m_Expected.size());
        for (size_t i = 0; i < c.m_Expected.size(); ++i)
        {
            EXPECT_FLOAT_EQ(kernel.GetTaps()[i].m_Weight, c.m_Expected[i]) << i;
            // Dividing the all-zero kernel by its sum would be 0 / 0, which is NaN.
            EXPECT_FALSE(std::isnan(kernel.GetTaps()[i].m_Weight));
        }
    }
}

TEST(qgConvolutionKernelTest, AssignmentCopiesTheTapsAndAMissingKernelEmptiesIt)
{
    qgConvolutionKernel source = Gradient();
    qgConvolutionKernel copy;
    // This earlier tap shows that assigning replaces: appending would leave ten taps.
    copy.AddTap(5, 5, 1.0f);
    copy.Assign(&source);
    ASSERT_EQ(copy.GetNbTaps(), 9u);
    EXPECT_EQ(copy.GetTaps()[2].m_OffsetX, 1);
    EXPECT_FLOAT_EQ(copy.GetTaps()[2].m_Weight, -1.0f);
    // Changes only the copy; if the taps were shared, the source's tap 2 would now have x offset
    // -1.
    copy.Transpose();
    EXPECT_EQ(source.GetTaps()[2].m_OffsetX, 1) << "the source keeps its own taps";
    // Self-assignment must keep the taps; emptying the target before reading the source would lose
    // them.
    copy.Assign(&copy);
    EXPECT_EQ(copy.GetNbTaps(), 9u);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.GetNbTaps(), 0u);
}
