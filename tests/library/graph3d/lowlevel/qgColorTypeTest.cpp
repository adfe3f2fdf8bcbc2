// Tests of the colour-type and depth-type tables and the packed colour of four floats.
#include "qgColorType.h"
#include "qgColor.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"

#include <gtest/gtest.h>

#include <cstdint>

// The static conversions are checked against literal tables in both directions, so an entry that
// breaks on one side shows up. Inputs outside a table must give a fixed fallback, and for
// type-to-format lookups also a report, which a local listener collects. The packed colour is
// checked channel by channel.
TEST(qgColorTypeDx, ColourTypesAndDeviceFormatsConvertBothWays)
{
    const uint32_t dxt1 = 0x31545844u, dxt5 = 0x35545844u;
    struct Case
    {
        uint32_t type;
        uint32_t format;
    };
    // Types missing here, such as 19, have no pair to check; each listed pair must be unique both
    // ways.
    const Case cases[] = {{0, 28},    {1, 50},  {2, 51},  {3, 52},  {4, 23},   {5, 25},  {6, 24},
                          {7, 26},    {8, 30},  {9, 20},  {10, 21}, {11, 22},  {12, 40}, {13, 41},
                          {14, 60},   {15, 61}, {16, 62}, {17, 63}, {18, 64},  {20, 67}, {23, dxt1},
                          {27, dxt5}, {28, 77}, {29, 75}, {30, 80}, {31, 111}, {36, 116}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(qgColorTypeDx::ToD3DFormat(c.type), c.format) << c.type;
        EXPECT_EQ(qgColorTypeDx::ToColorType(c.format), c.type) << c.type;
    }
    // A format without a colour type of its own gives A8R8G8B8's.
    EXPECT_EQ(qgColorTypeDx::ToColorType(31), 10u);
    EXPECT_EQ(qgColorTypeDx::ToColorType(0), 10u);

    // Collection starts here, so messages 0 and 1 belong to the two failing calls below, in call
    // order.
    qkStringTestReports reports(qkERR_FAILED);
    EXPECT_EQ(qgColorTypeDx::ToD3DFormat(19), 21u);
    EXPECT_EQ(qgColorTypeDx::ToD3DFormat(37), 21u);
    ASSERT_EQ(reports.Messages().size(), 2u);
    EXPECT_EQ(reports.Messages()[0], "Wrong Format : 19");
    EXPECT_EQ(reports.Messages()[1], "Wrong Format : 37");
}

TEST(qgColorTypeDx, DepthTypesAndSixteenBitFormats)
{
    // The index is the depth type. Formats 75, 77 and 80 also occur in the colour table under
    // other numbers (29, 28, 30), so the two numberings can't be mixed.
    const uint32_t depthFormats[8] = {0, 73, 80, 70, 71, 75, 77, 79};
    for (uint32_t type = 0; type < 8; ++type)
    {
        EXPECT_EQ(qgColorTypeDx::ToDepthFormat(type), depthFormats[type]) << type;
        EXPECT_EQ(qgColorTypeDx::ToDepthType(depthFormats[type]), type) << type;
    }
    EXPECT_EQ(qgColorTypeDx::ToDepthType(21), 2u);
    qkStringTestReports reports(qkERR_FAILED);
    EXPECT_EQ(qgColorTypeDx::ToDepthFormat(8), 80u);
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_EQ(reports.Messages()[0], "Wrong Format : 8");

    for (uint32_t format = 0; format < 120; ++format)
        EXPECT_EQ(qgColorTypeDx::Is16BitFormat(format),
                  format == 23 || format == 24 || format == 25 || format == 26 || format == 30)
            << format;
}

TEST(qgColor, FromFourFloatsClampsAndTruncates)
{
    // Arguments run red, green, blue, alpha. Green is 0.5 * 255 = 127.5, cut to 127 where rounding
    // would give 128.
    const qgColor colour = qgColor::FromColorF(1.5f, 0.5f, -1.0f, 1.0f);
    EXPECT_EQ(colour.GetAlpha(), 255);
    EXPECT_EQ(colour.GetRed(), 255);
    EXPECT_EQ(colour.GetGreen(), 127);
    EXPECT_EQ(colour.GetBlue(), 0);
}
