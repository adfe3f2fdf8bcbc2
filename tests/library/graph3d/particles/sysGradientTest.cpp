// Tests of the colour gradients: building from images written to disk, looking up by age, the global alpha and
// the ".grad" file read back, refused and cut short.
#include "sysGradient.h"

#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test its own temporary folder for the images it writes.
class sysGradientImages : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("sysGradient")); }
    template <class ColourOf> std::string WriteBmp(const char* name, uint32_t width, ColourOf colourOf)
    {
        const std::string path = (m_Folder.Path() / name).string();
        // The image is two rows high, so a test can give the second row other colours and show
        // that it is not used.
        const std::vector<uint8_t> bytes = vhMakeBmp24(width, 2, colourOf);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // A path where no test writes a file, for the case of an absent image.
    std::string Missing() const { return (m_Folder.Path() / "missing.bmp").string(); }
    vhTempFolder m_Folder;
};

sysGradient Table(std::vector<uint32_t> entries)
{
    sysGradient gradient;
    gradient.SetColors(qkVector<uint32_t>(entries.begin(), entries.end()));
    return gradient;
}

// Entries carry their own index in the low byte, so the colour returned tells which one was read.
// With 10 entries the age 0.55 gives 5.5 and so entry 5, and an age of 7 is held at 0.99, which
// gives 9.
TEST(sysGradient, EvalClampsTheAgeAndNeverReadsPastTheTable)
{
    std::vector<uint32_t> entries;
    for (uint32_t i = 0; i < 10; ++i)
        entries.push_back(0xFF000000u | i);
    const sysGradient gradient = Table(entries);
    struct Case
    {
        float t;
        uint32_t index;
    };
    // t = 1 or more gives entry truncate(0.99 n), below 0 entry 0.
    const Case cases[] = {{0.0f, 0},  {0.05f, 0}, {0.1f, 1}, {0.55f, 5}, {0.98f, 9},
                          {0.99f, 9}, {1.0f, 9},  {7.0f, 9}, {-0.5f, 0}, {-1e30f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(gradient.Eval(c.t), 0xFF000000u | c.index);
    }
    // With a single entry the clamped age gives 0.99, truncated to entry 0. An empty table has
    // nothing to read and gives the neutral colour.
    const sysGradient one = Table({0x11223344u});
    EXPECT_EQ(one.Eval(1.0f), 0x11223344u);
    EXPECT_EQ(sysGradient().Eval(0.5f), sysGradient::NEUTRAL);
}

// The alpha is applied to a stored copy of the table as built, not to the current entries.
// Otherwise repeated calls would add up and a clamped alpha could not be brought back.
TEST(sysGradient, GlobalAlphaScalesTheTableAsBuiltAndClampsAboveOne)
{
    sysGradient gradient = Table({0xC8102030u, 0x00405060u, 0xFF708090u});
    gradient.SetGlobalAlpha(0.5f);
    gradient.SetGlobalAlpha(0.5f);
    // Half the built alpha, not a quarter; the colours untouched.
    EXPECT_EQ(gradient.GetColors()[0], 0x64102030u);
    EXPECT_EQ(gradient.GetColors()[1], 0x00405060u);
    EXPECT_EQ(gradient.GetColors()[2], 0x7F708090u);
    // Three times 200 would not fit in the alpha byte and would spill, so the result is held at
    // 255.
    gradient.SetGlobalAlpha(3.0f);
    EXPECT_EQ(gradient.GetColors()[0] >> 24, 255u);
    EXPECT_EQ(gradient.GetColors()[2] >> 24, 255u);
    // After the clamp the original 0xC8 returns, which is possible only because the built table
    // was kept.
    gradient.SetGlobalAlpha(1.0f);
    EXPECT_EQ(gradient.GetColors()[0], 0xC8102030u);
    // A copy takes the current entries and starts a table as built of its own.
    sysGradient copy(gradient);
    EXPECT_TRUE(copy.GetBaseColors().empty());
    EXPECT_EQ(copy.GetCount(), 3u);
}

TEST_F(sysGradientImages, ColourImageAloneGivesHalfChannelsAllOpaque)
{
    const std::string colour = WriteBmp("colour.bmp", 64, [](uint32_t x, uint32_t y) {
        // Only row 0 has colours; the black second row would show up in the result if it were read
        // or averaged in.
        return y == 0 ? (x * 4) << 16 | 0x00FF00u | (255 - x * 4) : 0x000000u;
    });
    sysGradient gradient;
    EXPECT_TRUE(gradient.BuildFromImages(colour.c_str(), Missing().c_str()));
    ASSERT_EQ(gradient.GetCount(), 64u);
    ASSERT_EQ(gradient.GetColors().size(), 64u);
    for (uint32_t x = 0; x < 64; ++x)
    {
        SCOPED_TRACE(x);
        // Each channel is halved by a shift, and without an opacity image the alpha is full. At x
        // = 10 the red 40 becomes 20 and the blue 215 becomes 107, giving 0xFF147F6B.
        const uint32_t expected = 0xFF000000u | ((x * 4) >> 1) << 16 | 0x7Fu << 8 | ((255 - x * 4) >> 1);
        EXPECT_EQ(gradient.GetColors()[x], expected);
    }
}

TEST_F(sysGradientImages, OpacityIsAWeightedGreyAndTheWiderImageSetsTheCount)
{
    const std::string colour = WriteBmp("c.bmp", 2, [](uint32_t, uint32_t) { return 0xFFFFFFu; });
    // One pixel for each case. Red counts for 127 and blue for 63, and white's 253 leaves 63 for
    // green.
    const std::string opacity = WriteBmp("a.bmp", 4, [](uint32_t x, uint32_t) {
        const uint32_t table[] = {0xFFFFFFu, 0x000000u, 0xFF0000u, 0x0000FFu};
        return table[x];
    });
    sysGradient gradient;
    EXPECT_TRUE(gradient.BuildFromImages(colour.c_str(), opacity.c_str()));
    ASSERT_EQ(gradient.GetCount(), 4u);
    // White gives 253, black 0, red 127, blue 63; past the colour image the channels stay at 128.
    EXPECT_EQ(gradient.GetColors()[0], 0xFD7F7F7Fu);
    EXPECT_EQ(gradient.GetColors()[1], 0x007F7F7Fu);
    // From here on the colour image, two pixels wide, has run out. The channels are 0x80 instead
    // of the halved white's 0x7F, so the two cases can be told apart.
    EXPECT_EQ(gradient.GetColors()[2], 0x7F808080u);
    EXPECT_EQ(gradient.GetColors()[3], 0x3F808080u);
}

TEST_F(sysGradientImages, WithoutImagesTheGradientIsOneNeutralEntry)
{
    sysGradient gradient;
    // The result is false, yet the gradient remains usable with one entry. The opacity path is
    // given here as an empty string and below as null.
    EXPECT_FALSE(gradient.BuildFromImages(Missing().c_str(), ""));
    ASSERT_EQ(gradient.GetCount(), 1u);
    EXPECT_EQ(gradient.Eval(0.7f), 0xFF808080u);
    // A file that exists but is no image counts as present and gives the neutral entry.
    const std::string junk = (m_Folder.Path() / "junk.bmp").string();
    std::ofstream(junk) << "not a picture";
    EXPECT_FALSE(gradient.BuildFromImages(junk.c_str(), nullptr));
    EXPECT_EQ(gradient.Eval(0.0f), 0xFF808080u);
}

std::vector<uint8_t> Written(sysGradient& gradient)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(gradient.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

bool Read(sysGradient& gradient, const std::vector<uint8_t>& bytes)
{
    qkStreamBin stream;
    // Nothing is copied for an empty file, so Serialize meets a stream without content.
    if (!bytes.empty())
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    return gradient.Serialize(stream);
}

TEST(sysGradientFile, ReadsBackWhatItWrote)
{
    sysGradient gradient = Table({0xFF102030u, 0x80405060u});
    // Scaling makes the current entries differ from those as built (alpha 0x7F against 0xFF), so a
    // file that mixed up the two lists would be noticed.
    gradient.SetGlobalAlpha(0.5f);
    const std::vector<uint8_t> bytes = Written(gradient);
    // Tag and version take 8 bytes, then come two lists, each a 4-byte length and two 4-byte
    // entries, and last the 4-byte count: 36 in all.
    ASSERT_EQ(bytes.size(), 8u + 4 + 8 + 4 + 8 + 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "grad");
    sysGradient read;
    ASSERT_TRUE(Read(read, bytes));
    EXPECT_EQ(read.GetColors(), gradient.GetColors());
    EXPECT_EQ(read.GetBaseColors(), gradient.GetBaseColors());
    EXPECT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(Written(read), bytes);
}

TEST(sysGradientFile, RefusedAndDamagedFilesLeaveTheGradientAsItWas)
{
    sysGradient source = Table({1u, 2u, 3u});
    const std::vector<uint8_t> good = Written(source);
    std::vector<uint8_t> wrongTag = good;
    // Each copy is damaged in one field: the tag's first letter, the version's low byte, the count
    // in the last four bytes, and the length of the first list at byte 8.
    wrongTag[0] = 'x';
    std::vector<uint8_t> tooOld = good;
    tooOld[4] = 99;
    std::vector<uint8_t> countTooBig = good;
    // The count becomes 4 while the lists hold 3 entries. Accepting it would let a lookup read
    // past the table.
    countTooBig[good.size() - 4] = 4;
    std::vector<uint8_t> hugeList = good;
    // With the lowest byte first the length becomes 0x7F0000FF, positive even as a signed number
    // and far beyond the file, so it has to be checked against the data present.
    hugeList[8] = 0xFF;
    hugeList[11] = 0x7F;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* report;
    };
    // A null report means that only the refusal is checked. The cut at 17 bytes falls inside the
    // second entry of the first list.
    const Case cases[] = {
        {"another tag", wrongTag, "Serialize Error : Stream content is not a <sysGradient>"},
        {"too old", tooOld, "Serialize Error : module <sysGradient> version is too old (99) expected (100)"},
        {"count above the entries", countTooBig, nullptr},
        {"a list longer than the file", hugeList, nullptr},
        {"cut in the entries", std::vector<uint8_t>(good.begin(), good.begin() + 17), nullptr},
        {"empty", {}, "Serialize Error : Stream content is not a <sysGradient>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The collector is made anew for each case, so the first message belongs to that case.
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        sysGradient kept = Table({7u, 8u});
        EXPECT_FALSE(Read(kept, c.bytes));
        EXPECT_EQ(kept.GetCount(), 2u);
        // The age 0.9 over two entries gives 1.8 and so entry 1, which shows that a refused read
        // left the old table in place.
        EXPECT_EQ(kept.Eval(0.9f), 8u);
        if (c.report != nullptr)
        {
            ASSERT_FALSE(reports.Messages().empty());
            EXPECT_EQ(reports.Messages()[0], c.report);
        }
    }
}

} // namespace
