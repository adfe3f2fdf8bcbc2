// Tests of the texture page builder: which pictures it collects, where it cuts their frames, the pages and the
// definition file it writes, and when it loads that file again or makes the pages anew.
#include "qoTexturePageBuilder.h"

#include "qgTextureDx.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qoGraphicEntry.h"
#include "qoOverlayDrawFixture.h"
#include "qoTexturePageFile.h"
#include "qoWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

class qoTexturePageBuilderTest : public qoOverlayDrawFixture
{
protected:
    // A shown widget under the root whose normal picture is the graphic.
    qoWidget* Show(const char* graphic)
    {
        qoWidget* widget = qkNEW(0, qoWidget);
        m_Widgets->AddWidget(widget);
        widget->SetTexture(graphic, 0);
        return widget;
    }
    qoTexturePageSettings Settings() const
    {
        qoTexturePageSettings settings;
        settings.m_DefinitionFile = PathOf("Pages.dat").c_str();
        settings.m_Format = 27;
        settings.m_PageWidth = 256;
        settings.m_PageHeight = 256;
        settings.m_LargestArea = 200 * 200;
        return settings;
    }
    // A builder run over the whole tree.
    std::unique_ptr<qoTexturePageBuilder> Build(const qoTexturePageSettings& settings)
    {
        auto builder = std::make_unique<qoTexturePageBuilder>(Graphics());
        builder->Build(settings, m_Widgets->GetRoot());
        return builder;
    }
    bool Exists(const char* name) const { return std::filesystem::exists(PathOf(name)); }
    qoGraphicEntry& Entry(const char* name) { return *Graphics().GetGraphic(Graphics().FindGraphic(name)); }
};

TEST_F(qoTexturePageBuilderTest, CollectsEachShownPictureOnceWithinTheLargestArea)
{
    const std::string sheet = Picture("sheet.tga", 402, 200);
    Ini("g.ini", "[FIT]\nFILENAME = " + sheet + "\nSIZE = 0 0 200 200\n[WIDE]\nFILENAME = " + sheet +
                     "\nSIZE = 0 0 201 200\n[OUT]\nFILENAME = " + sheet +
                     "\nSIZE = 0 0 8 8\nEXCLUDE = 1\n"
                     "[HIDDEN]\nFILENAME = " +
                     sheet + "\nSIZE = 0 0 8 8\n");
    ASSERT_TRUE(Graphics().Load(PathOf("g.ini").c_str()));
    Show("FIT");
    Show("FIT");
    Show("WIDE");
    Show("OUT");
    auto builder = Build(Settings());
    // 200 x 200 is the largest area itself and is taken; 201 x 200 and the excluded picture are not, and the
    // picture no widget shows is never met.
    ASSERT_EQ(builder->GetEntries().size(), 1u);
    EXPECT_EQ(builder->GetEntries()[0], &Entry("FIT"));
    EXPECT_TRUE(builder->HasPacked());
    EXPECT_FALSE(Entry("FIT").m_PageTextures.empty());
    EXPECT_TRUE(Entry("WIDE").m_FrameRects.empty());
    EXPECT_TRUE(Entry("OUT").m_FrameRects.empty());
}

TEST_F(qoTexturePageBuilderTest, CutsTheFramesWhereTheGraphicControllerDrawsThem)
{
    const struct
    {
        const char* m_Trace;
        uint32_t m_ImageWidth;
        const char* m_Keys;
        std::vector<std::pair<int, int>> m_Places;
    } cases[] = {
        {"side by side in a wide image", 64, "SIZE = 0 0 16 8\nNB_OBJECTS = 3\n", {{0, 0}, {16, 0}, {32, 0}}},
        {"stacked in a narrow image", 20, "SIZE = 0 0 16 8\nNB_OBJECTS = 3\n", {{0, 0}, {0, 8}, {0, 16}}},
        // Frames 1 and 3 are absent from the image: the six others follow each other.
        {"skipped frames take no room",
         48,
         "SIZE = 0 0 16 8\nNB_OBJECTS = 8\nSKIP_LIST = 1 3\n",
         {{0, 0}, {16, 0}, {32, 0}, {0, 8}, {16, 8}, {32, 8}}},
        // A sheet of rows wraps at the image's edge, to its left side, as the controller walks it: a frame that
        // ends on the edge stays on its row.
        {"rows wrap at the image's width", 40, "SIZE = 8 0 16 8\nNB_OBJECTS = 4\n", {{8, 0}, {24, 0}, {0, 8}, {16, 8}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Trace);
        m_Widgets = std::make_unique<qoWidgetManager>();
        const std::string image = Picture("frames.png", c.m_ImageWidth, 64);
        Ini("g.ini", "[STRIP]\nFILENAME = " + image + "\n" + c.m_Keys);
        ASSERT_TRUE(Graphics().Load(PathOf("g.ini").c_str()));
        Show("STRIP");
        qoTexturePageBuilder builder(Graphics());
        builder.SetSettings(Settings());
        builder.CollectTextures(m_Widgets->GetRoot());
        builder.RegisterFrames();
        ASSERT_EQ(builder.GetFrameCount(), c.m_Places.size());
        const qoGraphicEntry& entry = Entry("STRIP");
        // The loaded texture's walk agrees with the builder's.
        Graphics().LoadTexture(Graphics().FindGraphic("STRIP"));
        uint32_t frame = 0;
        for (uint32_t i = 0; i < builder.GetFrameCount(); ++i, ++frame)
        {
            while ((entry.m_SkipMask & (1u << frame)) != 0)
                ++frame;
            const qoTexturePageBuilder::Frame& f = builder.GetFrames()[i];
            EXPECT_EQ(std::make_pair(f.m_X, f.m_Y), c.m_Places[i]) << "frame " << i;
            EXPECT_EQ(f.m_Slot, i);
            qoRect drawn;
            Graphics().GetFrameRect(entry, frame, drawn);
            EXPECT_EQ(std::make_pair(int(drawn.m_X), int(drawn.m_Y)), c.m_Places[i]) << "frame " << i;
        }
        EXPECT_EQ(entry.m_FrameRects.size(), c.m_Places.size());
        EXPECT_EQ(entry.m_PageTextures.size(), c.m_Places.size());
    }
}

TEST_F(qoTexturePageBuilderTest, WritesEveryPageItMadeAndTheDefinitionFile)
{
    // An empty tree: a file with no names and no records.
    auto empty = Build(Settings());
    EXPECT_EQ(empty->GetFrameCount(), 0u);
    {
        qkStreamBin bytes;
        ASSERT_TRUE(bytes.Open(PathOf("Pages.dat").c_str()));
        qoTexturePageFile file;
        qkString reason;
        const qkString base = PathOf("Pages").c_str();
        EXPECT_TRUE(file.Read(bytes, empty->HashInputs(), base, 0, reason)) << reason.c_str();
        EXPECT_TRUE(file.m_Names.empty());
        EXPECT_TRUE(file.m_Records.empty());
    }

    // Three frames of 160 x 160 on pages of 256 x 256: one a page, the last one opening the third page.
    const std::string image = Picture("big.tga", 480, 160, 0xFF336699u);
    Ini("g.ini", "[BIG]\nFILENAME = " + image + "\nSIZE = 0 0 160 160\nNB_OBJECTS = 3\n");
    ASSERT_TRUE(Graphics().Load(PathOf("g.ini").c_str()));
    Show("BIG");
    auto builder = Build(Settings());
    ASSERT_EQ(builder->GetPages().size(), 3u);
    for (const char* name : {"Pages0__32bpp.dds", "Pages0__dxt3.dds", "Pages1__32bpp.dds", "Pages1__dxt3.dds",
                             "Pages2__32bpp.dds", "Pages2__dxt3.dds"})
        EXPECT_TRUE(Exists(name)) << name;
    EXPECT_FALSE(Exists("Pages3__32bpp.dds"));
    const qoGraphicEntry& entry = Entry("BIG");
    ASSERT_EQ(entry.m_FrameRects.size(), 3u);
    for (uint32_t slot = 0; slot < 3; ++slot)
    {
        EXPECT_EQ(entry.m_PageTextures[slot], builder->GetPages()[slot]);
        // The rectangle's corner on a texel edge inside the frame's border of one texel, its size over the page's.
        EXPECT_FLOAT_EQ(entry.m_FrameRects[slot].m_U, 1.0f / 256.0f);
        EXPECT_FLOAT_EQ(entry.m_FrameRects[slot].m_V, 1.0f / 256.0f);
        EXPECT_FLOAT_EQ(entry.m_FrameRects[slot].m_Width, 160.0f / 256.0f);
    }
    qkStreamBin bytes;
    ASSERT_TRUE(bytes.Open(PathOf("Pages.dat").c_str()));
    qoTexturePageFile file;
    qkString reason;
    ASSERT_TRUE(file.Read(bytes, builder->HashInputs(), PathOf("Pages").c_str(), 3, reason)) << reason.c_str();
    ASSERT_EQ(file.m_Names.size(), 6u);
    EXPECT_EQ(file.m_Records[2].m_Page, 2);
}

TEST_F(qoTexturePageBuilderTest, ASecondStartLoadsThePagesAndAChangedPictureMakesThemAgain)
{
    const std::string image = Picture("pic.tga", 64, 32, 0xFF00FF00u);
    const std::string graphics = Ini("g.ini", "[PIC]\nFILENAME = " + image + "\nSIZE = 0 0 32 32\nNB_OBJECTS = 2\n");
    ASSERT_TRUE(Graphics().Load(graphics.c_str()));
    Show("PIC");
    auto first = Build(Settings());
    EXPECT_TRUE(first->HasPacked());
    const qoFrameRect made = Entry("PIC").m_FrameRects[1];
    const auto madeTime = std::filesystem::last_write_time(PathOf("Pages.dat"));

    // The next start of the same overlay loads the pages without packing them.
    m_Widgets = std::make_unique<qoWidgetManager>();
    ASSERT_TRUE(Graphics().Load(graphics.c_str()));
    Show("PIC");
    auto second = Build(Settings());
    EXPECT_FALSE(second->HasPacked());
    ASSERT_EQ(second->GetPages().size(), 1u);
    ASSERT_TRUE(second->GetPages()[0]);
    // Both starts draw the page loaded from the same file, so that the first start looks as every later one.
    ASSERT_EQ(first->GetPages().size(), 1u);
    ASSERT_TRUE(first->GetPages()[0]);
    EXPECT_EQ(first->GetPages()[0]->GetName(), second->GetPages()[0]->GetName());
    EXPECT_EQ(Entry("PIC").m_PageTextures[1], second->GetPages()[0]);
    EXPECT_FLOAT_EQ(Entry("PIC").m_FrameRects[1].m_U, made.m_U);
    EXPECT_EQ(std::filesystem::last_write_time(PathOf("Pages.dat")), madeTime);

    // A graphics file that cuts the picture otherwise makes them again; so does a picture of another size.
    const struct
    {
        const char* m_Trace;
        std::string m_Graphics;
        uint32_t m_Width;
    } changes[] = {
        {"another rectangle", "[PIC]\nFILENAME = " + image + "\nSIZE = 0 0 32 16\nNB_OBJECTS = 2\n", 64},
        {"another picture", "[PIC]\nFILENAME = " + image + "\nSIZE = 0 0 32 16\nNB_OBJECTS = 2\n", 96},
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.m_Trace);
        m_Widgets = std::make_unique<qoWidgetManager>();
        Picture("pic.tga", change.m_Width, 32, 0xFF00FF00u);
        ASSERT_TRUE(Graphics().Load(Ini("g.ini", change.m_Graphics).c_str()));
        Show("PIC");
        auto again = Build(Settings());
        EXPECT_TRUE(again->HasPacked());
    }
}

TEST_F(qoTexturePageBuilderTest, TheFormatSelectorChoosesThePageFiles)
{
    const std::string image = Picture("pic.tga", 16, 16);
    ASSERT_TRUE(Graphics().Load(Ini("g.ini", "[PIC]\nFILENAME = " + image + "\nSIZE = 0 0 16 16\n").c_str()));
    Show("PIC");
    Build(Settings());
    for (int32_t format : {10, 27})
    {
        SCOPED_TRACE(format);
        m_Widgets = std::make_unique<qoWidgetManager>();
        ASSERT_TRUE(Graphics().Load(PathOf("g.ini").c_str()));
        Show("PIC");
        qoTexturePageSettings settings = Settings();
        settings.m_Format = format;
        auto builder = Build(settings);
        ASSERT_FALSE(builder->HasPacked());
        ASSERT_TRUE(builder->GetPages()[0]);
        // The 32-bit page keeps its format; the device decides for the other selector.
        if (format == 10)
        {
            EXPECT_EQ(builder->GetPages()[0]->GetFormat(), 21u);
        }
    }
}

TEST_F(qoTexturePageBuilderTest, ADefinitionFileNotMadeFromTheseFramesIsMadeAgain)
{
    const std::string image = Picture("pic.tga", 32, 16);
    ASSERT_TRUE(
        Graphics().Load(Ini("g.ini", "[PIC]\nFILENAME = " + image + "\nSIZE = 0 0 16 16\nNB_OBJECTS = 2\n").c_str()));
    Show("PIC");
    auto made = Build(Settings());
    std::ifstream in(PathOf("Pages.dat"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header (16 bytes), the name count, the first name's count; the records are the last 40 bytes.
    const size_t records = good.size() - 40;
    auto with = [&good](size_t at, const void* bytes, size_t size) {
        std::string changed = good;
        changed.replace(at, size, static_cast<const char*>(bytes), size);
        return changed;
    };
    const int32_t outside = 1, below = -2;
    const float nan = std::numeric_limits<float>::quiet_NaN(), big = 1.5f;
    const uint32_t huge = 0x7FFFFFFFu;
    const struct
    {
        const char* m_Trace;
        std::string m_Bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in its header", good.substr(0, 10)},
        {"cut in its records", good.substr(0, good.size() - 3)},
        {"a byte too many", good + "x"},
        {"another magic", with(0, "XXXX", 4)},
        {"another version", with(4, "\x01\0\0\0", 4)},
        {"another hash", with(8, "\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"a name count beyond the file", with(16, &huge, 4)},
        {"a name that is not its page's", with(24, "x", 1)},
        {"a page index outside the pages", with(records, &outside, 4)},
        {"a page index below -1", with(records, &below, 4)},
        {"a rectangle not finite", with(records + 4, &nan, 4)},
        {"a rectangle leaving the page", with(records + 12, &big, 4)},
        {"a record count beyond the file", with(records - 4, &huge, 4)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Trace);
        std::ofstream(PathOf("Pages.dat"), std::ios::binary | std::ios::trunc) << c.m_Bytes;
        m_Widgets = std::make_unique<qoWidgetManager>();
        ASSERT_TRUE(Graphics().Load(PathOf("g.ini").c_str()));
        Show("PIC");
        auto builder = Build(Settings());
        EXPECT_TRUE(builder->HasPacked());
        ASSERT_EQ(Entry("PIC").m_PageTextures.size(), 2u);
        EXPECT_TRUE(Entry("PIC").m_PageTextures[1]);
        // What it wrote is the sound file again.
        std::ifstream again(PathOf("Pages.dat"), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), good);
    }
    // A page file gone makes the pages again too.
    std::filesystem::remove(PathOf("Pages0__dxt3.dds"));
    m_Widgets = std::make_unique<qoWidgetManager>();
    ASSERT_TRUE(Graphics().Load(PathOf("g.ini").c_str()));
    Show("PIC");
    EXPECT_TRUE(Build(Settings())->HasPacked());
    EXPECT_TRUE(Exists("Pages0__dxt3.dds"));
}

TEST_F(qoTexturePageBuilderTest, APagedPictureIsDrawnFromItsPageAndAnUnpagedOneFromItsImage)
{
    const std::string image = Picture("pic.png", 32, 16);
    ASSERT_TRUE(
        Graphics().Load(Ini("g.ini", "[PIC]\nFILENAME = " + image + "\nSIZE = 0 0 16 16\nNB_OBJECTS = 2\n").c_str()));
    Show("PIC");
    auto builder = Build(Settings());
    qoGraphicEntry& entry = Entry("PIC");
    EXPECT_TRUE(qoGraphicCtrl::HasPage(entry, 1));
    // A frame whose page was lost is drawn from the picture's own texture.
    entry.m_PageTextures[1].reset();
    EXPECT_FALSE(qoGraphicCtrl::HasPage(entry, 1));
    Graphics().BeginFrame();
    Graphics().DrawGraphic({0, 0, 16, 16}, 0.5f, uint32_t(Graphics().FindGraphic("PIC")), 1, 0xFFFFFFFFu, nullptr);
    Graphics().EndFrame();
    // The unpaged frame loaded the picture's texture to be drawn; the other frame keeps its page.
    EXPECT_TRUE(entry.m_Texture);
    EXPECT_TRUE(qoGraphicCtrl::HasPage(entry, 0));
}

} // namespace
