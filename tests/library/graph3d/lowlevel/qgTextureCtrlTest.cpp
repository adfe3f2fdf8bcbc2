// Tests of the texture manager: keys, conversions and sizes, the missing texture, the option stack, the
// creators, and the Cache.pak of a cache folder with its dates, through real image files on the null device.
#include "qgTextureCtrl.h"
#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureCacheSet.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
#include "qkDateTime.h"
#include "qkFileZipDir.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/time.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Texture = qgTextureCtrl::Texture;

// A level's bytes as the device holds them.
Bytes Level(const qgTextureDx& texture, uint32_t level)
{
    qgSurface surface;
    // A level that cannot be read gives an empty vector.
    if (!texture.ReadLevel(level, surface))
        return Bytes();
    return Bytes(surface.GetData(), surface.GetData() + surface.GetSize());
}

// The first pixel of level 0 as 0xAARRGGBB, decoded from its format.
uint32_t FirstPixel(const qgTextureDx& texture)
{
    // The target is a single 32-bit pixel, so the copy does the decoding from whatever format the
    // level has, block-compressed ones included. The rectangle's temporary vector lives until the
    // whole condition is evaluated, which covers the call. A failure at any step gives 0, which is
    // transparent black.
    qgTextureUtils::Surface surface = qgSurface::CreateShared(1, 1, qgSurface::Format_A8R8G8B8);
    qgSurface level;
    if (!surface || !texture.ReadLevel(0, level) ||
        !qgTextureUtils::CopySurface(*surface, level, qgTextureUtils::Filter_None,
                                     std::vector<pfRECT>{{0, 0, 1, 1}}.data(), nullptr))
        return 0;
    uint32_t pixel = 0;
    // Format_A8R8G8B8 stores blue first in memory, so a little-endian read of the four bytes gives
    // 0xAARRGGBB.
    std::memcpy(&pixel, surface->GetData(), 4);
    return pixel;
}

// Sets a file's last write to a local time of 1 May 2024.
void SetLocalTime(const std::string& path, int hour, int minute, int second)
{
    std::tm local{};
    // The C library counts years from 1900 and months from 0, so 4 is May.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime find out whether daylight saving time applies on that date, so the hour is right
    // in any time zone.
    local.tm_isdst = -1;
    // The first time is the last access and the second the last write; both are set to whole
    // seconds.
    const timeval times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    // A fatal assertion in a helper returns from the helper only; the test that called it is
    // marked as failed but goes on.
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

// The entries of an archive, lower-cased as its table keeps them.
std::vector<std::string> Entries(const std::string& archive)
{
    qkFileZipDir zip;
    std::vector<std::string> names;
    // An archive that cannot be opened gives an empty list, the same as one without entries.
    if (!zip.Open(archive.c_str(), "r"))
        return names;
    zip.BuildEntryTable();
    for (const auto& node : zip.GetEntryTable())
        names.push_back(node.m_Key.c_str());
    // Sorted so that the tests can compare with a fixed list whatever the order of the table. A
    // name added twice appears once, since the table keeps one node for it.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class qgTextureCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine comes first because the controller makes its textures on the engine's device.
        qgEngineDx::Create();
        ASSERT_TRUE(m_Folder.Make("qgTextureCtrl"));
        std::filesystem::create_directories(m_Folder.Path() / "cache");
        m_Ctrl = std::make_unique<qgTextureCtrl>();
    }
    void TearDown() override
    {
        // The controller and the textures in its table go while the engine still exists, the
        // reverse of the order in SetUp.
        m_Ctrl.reset();
        qgEngineDx::Destroy();
    }

    std::string Path(const char* name) const { return (m_Folder.Path() / name).string(); }
    // Writes a bitmap with one colour, given as 0xRRGGBB, in all its pixels, so a test can
    // recognise the source by its first pixel. Missing parent folders are made, which lets names
    // such as "a/rock.bmp" place equal titles in different folders.
    std::string WriteBmp(const char* name, uint32_t width, uint32_t height, uint32_t rgb)
    {
        const std::string path = Path(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(vhWriteBytes(path, vhMakeBmp24(width, height, [rgb](uint32_t, uint32_t) { return rgb; })));
        return path;
    }
    // The folder ends in a slash because entry paths are formed by adding the entry name directly
    // behind it.
    std::string CacheFolder() const { return (m_Folder.Path() / "cache").string() + "/"; }
    std::string Archive() const { return (m_Folder.Path() / "cache" / "Cache.pak").string(); }
    // The cache is off until a test asks for it. Several controllers can be pointed at the same
    // archive, each standing for a new run of the program.
    void UseCache(qgTextureCtrl& ctrl) const { ctrl.SetCacheFolder(CacheFolder().c_str()); }

    vhTempFolder m_Folder;
    std::unique_ptr<qgTextureCtrl> m_Ctrl;
};

// Every loader's key and result format.
TEST_F(qgTextureCtrlTest, EachLoaderStoresUnderItsKeyInItsFormat)
{
    const std::string rock = WriteBmp("rock.bmp", 8, 8, 0x808080);
    const std::string alpha = WriteBmp("rock_alpha.bmp", 8, 8, 0x00FF00);
    // One row per loader. The lambdas capture nothing, so they fit a plain function pointer, and
    // each receives both source paths whether it needs them or not.
    struct Case
    {
        const char* m_Key;
        uint32_t m_Format;
        void (*m_Load)(qgTextureCtrl&, Texture&, const std::string&, const std::string&);
    };
    const Case cases[] = {
        {"rock_DXT1", qgSurface::Format_DXT1,
         [](qgTextureCtrl& c, Texture& t, const std::string& r, const std::string&) {
             c.LoadTexture(t, r.c_str(), 0);
         }},
        {"rock_RGBX", qgSurface::Format_X8R8G8B8,
         [](qgTextureCtrl& c, Texture& t, const std::string& r, const std::string&) {
             c.LoadTextureRGBX(t, r.c_str(), 0);
         }},
        {"rock_DXT5", qgSurface::Format_DXT5,
         [](qgTextureCtrl& c, Texture& t, const std::string& r, const std::string&) {
             c.LoadTextureDXT5(t, r.c_str(), 0);
         }},
        {"rockrock_alpha_DXT5", qgSurface::Format_DXT5,
         [](qgTextureCtrl& c, Texture& t, const std::string& r, const std::string& a) {
             c.LoadTextureWithAlphaMap(t, r.c_str(), a.c_str(), 0);
         }},
        {"rockrock_alpha_RGBA", qgSurface::Format_A8R8G8B8,
         [](qgTextureCtrl& c, Texture& t, const std::string& r, const std::string& a) {
             c.LoadTextureWithAlphaMapRGBA(t, r.c_str(), a.c_str(), 0);
         }},
        {"rock_DXT5A[128.128.128.128]", qgSurface::Format_DXT5,
         [](qgTextureCtrl& c, Texture& t, const std::string& r, const std::string&) {
             c.LoadTextureWithConstantAlpha(t, r.c_str(), 0x180, 0); // only the lowest byte counts
         }},
        {"[255.0.255.255]rock_DXT5RGB", qgSurface::Format_DXT5,
         [](qgTextureCtrl& c, Texture& t, const std::string& r, const std::string&) {
             c.LoadTextureWithColor(t, r.c_str(), 0xFFFF00FFu, 0);
         }},
        {"[16.32.48.255]_DXT5RGBA", qgSurface::Format_DXT5,
         [](qgTextureCtrl& c, Texture& t, const std::string&, const std::string&) {
             c.CreateColorTexture(t, 0xFF102030u);
         }},
        {"rock_nmap", qgSurface::Format_DXT5,
         [](qgTextureCtrl& c, Texture& t, const std::string& r, const std::string&) {
             c.LoadNormalMap(t, r.c_str(), 2.0f, 0, false);
         }},
        {"rock", qgSurface::Format_R8G8B8, // the file's own
         [](qgTextureCtrl& c, Texture& t, const std::string& r, const std::string&) {
             c.GetTexture(t, r.c_str(), 0, false);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Key);
        Texture texture;
        c.m_Load(*m_Ctrl, texture, rock, alpha);
        ASSERT_TRUE(texture);
        // A failed load also hands out a texture, the missing one, so a non-null result alone
        // would not prove success.
        EXPECT_NE(texture, m_Ctrl->GetMissingTexture());
        EXPECT_EQ(m_Ctrl->Find(c.m_Key), texture);
        EXPECT_EQ(texture->GetFormat(), c.m_Format);
        Texture again;
        // The second load must find the key in the table and return the same object, not an equal
        // copy.
        c.m_Load(*m_Ctrl, again, rock, alpha);
        EXPECT_EQ(again, texture);
    }
    // One texture per row: the repeated loads added none, and no two loaders share a key.
    EXPECT_EQ(m_Ctrl->GetCount(), std::size(cases));
    // The float colour packs each channel to the nearest byte, 0 below and 255 above the range.
    Texture floats;
    // 2.0 is held at 255, -1.0 at 0, and 0.5 gives 127.5, which rounds to 128.
    m_Ctrl->CreateColorTexture(floats, 2.0f, -1.0f, 0.5f, 1.0f);
    EXPECT_EQ(m_Ctrl->Find("[255.0.128.255]_DXT5RGBA"), floats);
}

TEST_F(qgTextureCtrlTest, ConvertedSidesFollowTheScaleAndThePowerOfTwoStep)
{
    struct Case
    {
        uint32_t m_Width, m_Height;
        float m_Scale;
        bool m_RGBX;
        uint32_t m_ExpectedWidth, m_ExpectedHeight;
    };
    // The scale comes first: 6 at 0.5 is 3 and is raised to 4. The power-of-two step is neither
    // always up nor down nor to the nearest: 300 goes up to 512 although 256 is closer, while 257
    // goes down to 256. The RGBX rows show the scaled size unchanged, with 32 by 16 at 0.5 giving
    // 16 by 8.
    const Case cases[] = {
        {6, 6, 0.5f, false, 4, 4}, // at least 4 a side
        {1, 1, 1.0f, false, 4, 4}, // DXT1: the power-of-two step
        {1, 1, 1.0f, true, 1, 1},  // 32 bits keep the size
        {300, 200, 1.0f, false, 512, 256}, {257, 129, 1.0f, false, 256, 128}, {32, 16, 0.5f, true, 16, 8},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n);
        // Each row needs a title of its own. Under a repeated title the controller would find the
        // key in its table and return the texture of an earlier row in the old size.
        const std::string name = "side" + std::to_string(n++) + ".bmp";
        const std::string path = WriteBmp(name.c_str(), c.m_Width, c.m_Height, 0x204060);
        // The scale belongs to the controller's current options, so it must be set before the load
        // and holds until the next row changes it.
        m_Ctrl->SetSizeScale(c.m_Scale);
        Texture texture;
        if (c.m_RGBX)
            m_Ctrl->LoadTextureRGBX(texture, path.c_str(), 1);
        else
            m_Ctrl->LoadTexture(texture, path.c_str(), 1);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), c.m_ExpectedWidth);
        EXPECT_EQ(texture->GetHeight(), c.m_ExpectedHeight);
    }
}

TEST_F(qgTextureCtrlTest, OneKeyPerTitleAndFormatWhateverTheFolderButCaseCounts)
{
    const std::string a = WriteBmp("a/rock.bmp", 4, 4, 0xFF0000);
    const std::string b = WriteBmp("b/rock.bmp", 4, 4, 0x00FF00);
    Texture first, second;
    m_Ctrl->LoadTexture(first, a.c_str(), 0);
    m_Ctrl->LoadTexture(second, b.c_str(), 0);
    // The key holds the title and the format but no folder, so the second call returns the first
    // texture and the green bitmap is not used.
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_Ctrl->GetCount(), 1u);

    // Rock and rock are two keys and two textures, but the archive finds one entry for both.
    qgTextureCtrl cached;
    UseCache(cached);
    // The two names differ only in case, and the files have the same colour, so the levels can be
    // compared although only one of them is converted.
    const std::string upper = WriteBmp("c/Rock.bmp", 4, 4, 0x0000FF);
    const std::string lower = WriteBmp("c/rock.bmp", 4, 4, 0x0000FF);
    Texture r1, r2;
    {
        // A conversion for a cache folder reports one trace message and a load served from the
        // archive reports none. The cache tests count these messages to tell the two apart.
        qkStringTestReports traces(qkERR_TRACE);
        cached.LoadTexture(r1, upper.c_str(), 0);
        cached.LoadTexture(r2, lower.c_str(), 0);
        EXPECT_EQ(traces.Messages().size(), 1u); // the second is served from the first's entry
    }
    EXPECT_NE(r1, r2);
    EXPECT_EQ(r1, cached.Find("Rock_DXT1"));
    EXPECT_EQ(r2, cached.Find("rock_DXT1"));
    EXPECT_EQ(Level(*r1, 0), Level(*r2, 0));
    // The archive's table keeps names in lower case, so Rock_DXT1.dds and rock_DXT1.dds are the
    // same entry there, while the controller's own table tells the keys apart.
    EXPECT_EQ(Entries(Archive()), (std::vector<std::string>{"rock_dxt1.dds"}));
}

TEST_F(qgTextureCtrlTest, EachFormatOfASourceHasItsOwnEntry)
{
    UseCache(*m_Ctrl);
    const std::string rock = WriteBmp("rock.bmp", 8, 8, 0x336699);
    Texture dxt1, dxt5, half, quarter;
    m_Ctrl->LoadTexture(dxt1, rock.c_str(), 0);
    m_Ctrl->LoadTextureDXT5(dxt5, rock.c_str(), 0);
    // Two constant alphas are two entries too.
    m_Ctrl->LoadTextureWithConstantAlpha(half, rock.c_str(), 128, 0);
    m_Ctrl->LoadTextureWithConstantAlpha(quarter, rock.c_str(), 64, 0);
    EXPECT_EQ(dxt5->GetFormat(), uint32_t(qgSurface::Format_DXT5));
    EXPECT_EQ(Entries(Archive()),
              (std::vector<std::string>{"rock_dxt1.dds", "rock_dxt5.dds", "rock_dxt5a[128.128.128.128].dds",
                                        "rock_dxt5a[64.64.64.64].dds"}));

    // A second run is served from the archive: nothing is converted again.
    qgTextureCtrl second;
    UseCache(second);
    // The collector starts after the first controller's four conversions, so only what the second
    // one does is counted.
    qkStringTestReports traces(qkERR_TRACE);
    Texture again, againHalf;
    second.LoadTextureDXT5(again, rock.c_str(), 0);
    second.LoadTextureWithConstantAlpha(againHalf, rock.c_str(), 128, 0);
    EXPECT_TRUE(traces.Messages().empty());
    EXPECT_EQ(Level(*again, 0), Level(*dxt5, 0));
    // The shift leaves the alpha byte of 0xAARRGGBB.
    EXPECT_EQ(FirstPixel(*againHalf) >> 24, FirstPixel(*half) >> 24);
    // The two steps of tolerance allow for the loss of block compression.
    EXPECT_NEAR(int(FirstPixel(*againHalf) >> 24), 128, 2);
    EXPECT_NEAR(int(FirstPixel(*quarter) >> 24), 64, 2);
}

TEST_F(qgTextureCtrlTest, AMissingFileGivesMagentaUntilItExists)
{
    const std::string path = Path("late.bmp");
    Texture texture;
    {
        // Collects the report that the missing file causes, so the test can check that the failure
        // is not silent.
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        m_Ctrl->LoadTexture(texture, path.c_str(), 0);
        EXPECT_FALSE(reports.Messages().empty());
    }
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture, m_Ctrl->GetMissingTexture());
    EXPECT_EQ(texture->GetWidth(), 4u);
    EXPECT_EQ(texture->GetHeight(), 4u);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    // Full alpha, red and blue without green: opaque magenta.
    EXPECT_EQ(FirstPixel(*texture), 0xFFFF00FFu);
    // The substitute is not stored under the key of the file. If it were, the next load would find
    // it in the table and the bitmap written later would not be seen.
    EXPECT_EQ(m_Ctrl->GetCount(), 0u);

    WriteBmp("late.bmp", 4, 4, 0xFFFFFF);
    // The same call as before now succeeds, since nothing was remembered from the failure. The
    // variable still holds the missing texture and has it replaced.
    m_Ctrl->LoadTexture(texture, path.c_str(), 0);
    ASSERT_TRUE(texture);
    EXPECT_NE(texture, m_Ctrl->GetMissingTexture());
    EXPECT_EQ(FirstPixel(*texture), 0xFFFFFFFFu);
    EXPECT_EQ(m_Ctrl->GetCount(), 1u);
}

TEST_F(qgTextureCtrlTest, AnEmptyCacheFolderOpensNoArchive)
{
    const std::string rock = WriteBmp("rock.bmp", 4, 4, 0x112233);
    qkStringTestReports traces(qkERR_TRACE);
    Texture texture;
    m_Ctrl->LoadTexture(texture, rock.c_str(), 0);
    m_Ctrl->LoadTextureDXT5(texture, rock.c_str(), 0);
    // Both loads convert the bitmap, yet no trace appears, because without a cache folder there is
    // no archive to write to.
    EXPECT_TRUE(traces.Messages().empty());
    EXPECT_EQ(m_Ctrl->GetCacheSet().GetCount(), 0u);
    EXPECT_EQ(m_Ctrl->GetCacheSet().GetCurrent(), nullptr);
    qkString entry;
    // The probe is a texture outside the controller's table, there only to receive data. With no
    // folder set, the call fails before it forms an entry name, so the string stays empty.
    qgTextureDx probe("probe");
    EXPECT_FALSE(m_Ctrl->TryToLoadDDSFile(rock.c_str(), probe, entry));
    EXPECT_TRUE(entry.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(Archive()));
}

TEST_F(qgTextureCtrlTest, CacheEntryDatesDecideWhetherASourceIsConvertedAgain)
{
    UseCache(*m_Ctrl);
    const std::string rock = WriteBmp("rock.bmp", 4, 4, 0xFF0000);
    // An odd second: the archive keeps two-second dates, and the source's date is rounded down alike.
    SetLocalTime(rock, 10, 0, 1);
    Texture red;
    m_Ctrl->LoadTexture(red, rock.c_str(), 0);
    {
        qkFileZipDir zip;
        ASSERT_TRUE(zip.Open(Archive().c_str(), "r"));
        zip.BuildEntryTable();
        // Asked for in mixed case, although the table keeps its names in lower case. The source's
        // 10:00:01 is stored as 10:00:00.
        const qkDateTime date = zip.GetFileTime("rock_DXT1.dds");
        EXPECT_EQ(date.m_Hour, 10u);
        EXPECT_EQ(date.m_Minute, 0u);
        EXPECT_EQ(date.m_Second, 0u);
    }
    struct Step
    {
        const char* m_What;
        uint32_t m_Colour;
        int m_Second;
        bool m_Converts;
    };
    // The source at second 1 is rounded down to 0 and equals the entry, so it is fresh; unrounded
    // it would look newer. Second 5 rounds to 4, which is later than 0, so the source is
    // converted. In the last step 4 meets the new entry's 4, and the green result shows that the
    // newer copy is the one read.
    const Step steps[] = {
        {"the same source is fresh", 0xFF0000, 1, false},
        {"a newer source converts again", 0x00FF00, 5, true},
        {"the appended copy wins", 0x00FF00, 5, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.m_What);
        // Writing the file sets its date to the present, so the wanted time has to be set after
        // it.
        WriteBmp("rock.bmp", 4, 4, step.m_Colour);
        SetLocalTime(rock, 10, 0, step.m_Second);
        // A new controller for each step starts with an empty table. One that already held the key
        // would return its texture without looking at the archive or the dates.
        qgTextureCtrl run;
        UseCache(run);
        qkStringTestReports traces(qkERR_TRACE);
        Texture texture;
        run.LoadTexture(texture, rock.c_str(), 0);
        ASSERT_TRUE(texture);
        EXPECT_EQ(traces.Messages().size(), step.m_Converts ? 1u : 0u);
        // Only the colour is compared; the mask drops the alpha byte.
        EXPECT_EQ(FirstPixel(*texture) & 0xFFFFFF, step.m_Colour);
    }
    // Old and new copies both lie in the archive; its table resolves the name to the last.
    EXPECT_EQ(Entries(Archive()).size(), 1u);
    EXPECT_GT(std::filesystem::file_size(Archive()), 2 * 128u);

    // With the read flag clear every load converts and rewrites its entry.
    qgTextureCtrl rewrite;
    UseCache(rewrite);
    rewrite.SetUseDDSCache(false);
    qkStringTestReports traces(qkERR_TRACE);
    Texture texture;
    rewrite.LoadTexture(texture, rock.c_str(), 0);
    // The source has not changed since the last step, so a controller that reads the archive would
    // have reported no trace.
    EXPECT_EQ(traces.Messages().size(), 1u);
}

TEST_F(qgTextureCtrlTest, ADamagedEntryCountsAsAbsentAndIsWrittenAgain)
{
    UseCache(*m_Ctrl);
    const std::string rock = WriteBmp("rock.bmp", 4, 4, 0x0000FF);
    {
        // An entry of the texture's name that is no DDS data.
        qkFileZipDir zip;
        ASSERT_TRUE(zip.Open(Archive().c_str(), "w"));
        qkStreamBin junk;
        junk.SetMode(qkSTREAM_MODE_WRITE);
        junk.Write("DDS garbage", 1, 11);
        // Writing left the position at the end, so the stream goes back to the start for the
        // archive to read all 11 bytes.
        junk.Seek(0, SEEK_SET);
        qkDateTime future;
        // The late date makes the entry count as newer than the bitmap, so the date check lets it
        // through and it is the content that gets it rejected.
        future.Set(2030, 1, 1, 0, 0, 0);
        ASSERT_TRUE(zip.AddFile("rock_DXT1.dds", junk, junk.GetLength(), future, true));
        // Closes the archive before the load below opens it.
        zip.Close();
    }
    Texture texture;
    {
        // The entry's data is reported, then the source converted and written again.
        qkStringTestReports failures(qkERR_FAILED);
        m_Ctrl->LoadTexture(texture, rock.c_str(), 0);
        // Fatal, because the next check reads the first message.
        ASSERT_FALSE(failures.Messages().empty());
        EXPECT_NE(failures.Messages()[0].find("is not a DDS file"), std::string::npos);
    }
    ASSERT_TRUE(texture);
    EXPECT_NE(texture, m_Ctrl->GetMissingTexture());
    EXPECT_EQ(FirstPixel(*texture), 0xFF0000FFu);
    // The entry written again serves the next run.
    qgTextureCtrl next;
    UseCache(next);
    qkStringTestReports nextTraces(qkERR_TRACE);
    Texture cached;
    next.LoadTexture(cached, rock.c_str(), 0);
    EXPECT_TRUE(nextTraces.Messages().empty());
    // The damaged entry and the new one have the same name, so the table shows a single entry, and
    // the comparison below proves that it is the good one.
    EXPECT_EQ(Entries(Archive()), (std::vector<std::string>{"rock_dxt1.dds"}));
    EXPECT_EQ(Level(*cached, 0), Level(*texture, 0));
}

TEST_F(qgTextureCtrlTest, TheDefaultEntryNameAndTheMultiSourceDates)
{
    UseCache(*m_Ctrl);
    const std::string colour = WriteBmp("wall.bmp", 4, 4, 0x808080);
    const std::string alpha = WriteBmp("wall_a.bmp", 4, 4, 0xFFFFFF);
    SetLocalTime(colour, 9, 0, 0);
    // Half an hour after the colour map, so the entry's date tells which of the two sources it
    // came from.
    SetLocalTime(alpha, 9, 30, 0);
    Texture texture;
    m_Ctrl->LoadTextureWithAlphaMap(texture, colour.c_str(), alpha.c_str(), 0);
    {
        // The entry carries the latest of the two dates.
        qkFileZipDir zip;
        ASSERT_TRUE(zip.Open(Archive().c_str(), "r"));
        zip.BuildEntryTable();
        EXPECT_EQ(zip.GetFileTime("wallwall_a_DXT5.dds").m_Minute, 30u);
    }
    qkString entry;
    qgTextureDx probe("probe");
    // The entry name is read and written by the call. Left empty, it is filled with the default:
    // the folder, the joined titles and .dds, without a format. The loader stored its result under
    // a name ending in _DXT5, so the default finds nothing, but the name is still handed back.
    EXPECT_FALSE(m_Ctrl->TryToLoadDDSFileMulti({colour.c_str(), alpha.c_str()}, probe, entry));
    EXPECT_EQ(std::string(entry.c_str()), CacheFolder() + "wallwall_a.dds");
    // A name that is already set is used as it stands, and this is the one the loader stored. The
    // entry's 9:30 is not older than either source, so it is accepted.
    entry = (CacheFolder() + "wallwall_a_DXT5.dds").c_str();
    EXPECT_TRUE(m_Ctrl->TryToLoadDDSFileMulti({colour.c_str(), alpha.c_str()}, probe, entry));
    // Either source newer than the entry makes it stale.
    SetLocalTime(colour, 9, 31, 0);
    EXPECT_FALSE(m_Ctrl->TryToLoadDDSFileMulti({colour.c_str(), alpha.c_str()}, probe, entry));
}

TEST_F(qgTextureCtrlTest, TheOptionStackCopiesTheCurrentRecord)
{
    // One record is there from the start, so options can be set without a push.
    EXPECT_EQ(m_Ctrl->GetLoadOptionDepth(), 1u);
    // Refers to the current record and is read only before the stack changes.
    const qgTextureLoadOptions& defaults = m_Ctrl->GetLoadOptions();
    EXPECT_EQ(defaults.m_SizeScale, 1.0f);
    EXPECT_EQ(defaults.m_MipSetting, 32);
    EXPECT_TRUE(defaults.m_GenerateDDS);
    EXPECT_TRUE(defaults.m_UseDDSCache);
    EXPECT_TRUE(defaults.m_CacheFolder.IsEmpty());
    m_Ctrl->SetSizeScale(0.5f);
    m_Ctrl->PushLoadOptions();
    // The new record starts with the values of the one below it, here the scale of 0.5. Later
    // changes touch only the new record, so the pop brings back 0.5 and the empty folder.
    EXPECT_EQ(m_Ctrl->GetSizeScale(), 0.5f);
    m_Ctrl->SetSizeScale(0.25f);
    m_Ctrl->SetCacheFolder("TextureCacheLow/");
    m_Ctrl->SetCacheFolder(m_Ctrl->GetCacheFolder()); // its own string: no change
    EXPECT_STREQ(m_Ctrl->GetCacheFolder().c_str(), "TextureCacheLow/");
    m_Ctrl->PopLoadOptions();
    EXPECT_EQ(m_Ctrl->GetSizeScale(), 0.5f);
    EXPECT_TRUE(m_Ctrl->GetCacheFolder().IsEmpty());
    // The closing slash of the folder is replaced by a backslash before the archive's name.
    EXPECT_STREQ(qgTextureCacheSet::ArchivePath("TextureCacheHigh/").c_str(), "TextureCacheHigh\\Cache.pak");
}

TEST_F(qgTextureCtrlTest, CreatorsNamedAndDynamic)
{
    // The counter is shared by all controllers, so earlier textures would shift the numbers.
    // Starting from 0 gives the names checked below: two dynamic textures take 0 and 1, and
    // MakeUniqueName takes 2 from the same counter.
    qgTextureCtrl::SetUniqueCounterForTests(0);
    Texture first, second;
    m_Ctrl->CreateDynamicTexture(first, 4, 4, 10, 1, false);
    m_Ctrl->CreateDynamicTexture(second, 4, 4, 10, 1, false);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // The two calls have the same arguments, yet each dynamic texture gets a new name and so is a
    // new object.
    EXPECT_NE(first, second);
    EXPECT_EQ(m_Ctrl->Find("***Dynamic_[0]"), first);
    EXPECT_EQ(m_Ctrl->Find("***Dynamic_[1]"), second);
    EXPECT_STREQ(qgTextureCtrl::MakeUniqueName("rock").c_str(), "rock[2]");

    // A name in use gives its texture back whatever the size.
    Texture named, again;
    m_Ctrl->CreateTexture(named, "panel", 8, 8, 10, 1, false);
    m_Ctrl->CreateTexture(again, "panel", 64, 64, 10, 1, true);
    EXPECT_EQ(again, named);
    EXPECT_EQ(again->GetWidth(), 8u);

    // A texture the table alone holds goes at RemoveUnused; one held elsewhere (by a material) stays.
    first.reset();
    // After the reset the table holds the last reference to the first texture, so it goes. The
    // second and the panel are also held by variables of this test and stay.
    m_Ctrl->RemoveUnused();
    EXPECT_FALSE(m_Ctrl->Find("***Dynamic_[0]"));
    EXPECT_EQ(m_Ctrl->Find("***Dynamic_[1]"), second);
    EXPECT_EQ(m_Ctrl->Find("panel"), named);
    // Takes the texture out of the table although the test still holds it, which leaves only the
    // second dynamic texture in the count.
    m_Ctrl->Unregister(named);
    EXPECT_FALSE(m_Ctrl->Find("panel"));
    EXPECT_EQ(m_Ctrl->GetCount(), 1u);

    std::vector<qkString> faces;
    qgTextureCtrl::BuildCubeFaceNames(faces, "Skybox", "sky", ".png");
    // One name per cube face, formed as folder, backslash, base name, face suffix and extension.
    // The first and the last are checked, which fixes both ends of the face order.
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_STREQ(faces[0].c_str(), "Skybox\\sky_rt.png");
    EXPECT_STREQ(faces[5].c_str(), "Skybox\\sky_dn.png");
}

TEST(qgEngineDx, KeepsOneTextureControllerAndOneMotionBank)
{
    // A local engine, made without Create, so the test leaves nothing to destroy.
    qgEngineDx engine;
    qgTextureCtrl& ctrl = engine.GetTextureCtrl();
    // The addresses are compared, not the contents: repeated calls must return the same object.
    EXPECT_EQ(&engine.GetTextureCtrl(), &ctrl);
    // The motion bank is reached directly and through the engine bank, and both ways must lead to
    // one object.
    EXPECT_EQ(&engine.GetMotionBank(), &engine.GetEngineBank().GetMotionBank());
    EXPECT_EQ(&engine.GetMotionBank(), &engine.GetMotionBank());
}
