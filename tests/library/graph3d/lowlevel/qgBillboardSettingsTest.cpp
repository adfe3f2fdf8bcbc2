// Tests of the billboard settings file: the bytes of each version as read, a record written and read back, the
// untagged form, a section cut short and a missing file.
#include "qgBillboardSettings.h"
#include "qgReportCatch.h"
#include "qkStreamBin.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Shifting writes the low byte first whatever the byte order of the host: 0x80000065 becomes 65 00
// 00 80.
void Put32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}
// The bits are copied, not converted, so the expected bytes hold the exact float and the tests can
// compare with EXPECT_EQ.
void PutFloat(Bytes& bytes, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    Put32(bytes, word);
}
void Put16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}
// The count includes the closing zero, which is also written: "glow.bmp" gives the count 9 and
// then 9 bytes, and an empty name the count 1 and one zero byte.
void PutName(Bytes& bytes, const char* name)
{
    const uint32_t count = uint32_t(std::strlen(name)) + 1;
    Put32(bytes, count);
    bytes.insert(bytes.end(), name, name + count);
}

// A file of the version; tagged puts bit 31 and both tags.
Bytes File(uint32_t version, bool tagged, int32_t blendKind, float size, const char* texture, const char* alpha,
           const float last4[4])
{
    Bytes bytes;
    // Bit 31 shares the word with the version number, so a tagged version 101 starts with
    // 0x80000065.
    Put32(bytes, version | (tagged ? 0x80000000u : 0u));
    if (tagged)
        Put16(bytes, 0xBEBE);
    // The fields add up by version: below 100 there are none, so a tagged version 99 file is 8
    // bytes, the version word and the two tags.
    if (version >= 100)
    {
        Put32(bytes, uint32_t(blendKind));
        PutFloat(bytes, size);
        PutName(bytes, texture);
        PutName(bytes, alpha);
    }
    if (version >= 101)
        for (int i = 0; i < 4; ++i)
            PutFloat(bytes, last4[i]);
    if (tagged)
        Put16(bytes, 0xEDED);
    return bytes;
}

// A record whose every number differs from what any file below holds.
qgBillboardSettings Marked()
{
    qgBillboardSettings settings;
    settings.m_Size = -1.0f;
    settings.m_CameraOffset = -2.0f;
    settings.m_SpinFactor = -3.0f;
    settings.m_FadeStart = -4.0f;
    settings.m_FadeEnd = -5.0f;
    settings.m_BlendKind = 7;
    settings.m_TextureName = "old";
    settings.m_AlphaTextureName = "old_a";
    // Clear has to run after the markers are set. Where a file lacks the fields, the tests expect
    // blend kind and camera offset at 0 and both names empty, but size, spin factor and both fade
    // distances still at their markers.
    settings.Clear();
    return settings;
}

class qgBillboardSettingsTest : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("qgBillboardSettings")); }
    // A failed write is recorded as a test failure but the path is still returned, so the read
    // after it may fail as well.
    std::string Write(const char* name, const Bytes& bytes)
    {
        const std::string path = (m_Folder.Path() / name).string();
        EXPECT_TRUE(vhWriteBytes(path, bytes));
        return path;
    }
    vhTempFolder m_Folder;
};

} // namespace

// Offset 30, fade 1500 to 9000, spin 0.5 in the file's order.
static const float s_Last4[4] = {30.0f, 1500.0f, 9000.0f, 0.5f};

TEST_F(qgBillboardSettingsTest, EachVersionReadsItsFieldsAndLeavesTheRest)
{
    struct Case
    {
        const char* what;
        uint32_t version;
        bool tagged;
        // Expected after the read.
        int32_t blendKind;
        float size, offset, spin, fadeStart, fadeEnd;
        const char* texture;
        const char* alpha;
    };
    // Bit 31 and the tags change only the framing: the first two rows expect the same values with
    // and without them.
    const Case cases[] = {
        {"version 101", 101, true, 2, 3.5f, 30.0f, 0.5f, 1500.0f, 9000.0f, "glow.bmp", "glow_a.bmp"},
        {"version 101 untagged", 101, false, 2, 3.5f, 30.0f, 0.5f, 1500.0f, 9000.0f, "glow.bmp", "glow_a.bmp"},
        // The last four are not in the file: the offset reads 0 after the clearing, the others stay.
        {"version 100", 100, true, 2, 3.5f, 0.0f, -3.0f, -4.0f, -5.0f, "glow.bmp", "glow_a.bmp"},
        // Nothing at all: blend kind 0.
        {"version 99", 99, true, 0, -1.0f, 0.0f, -3.0f, -4.0f, -5.0f, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each row passes the same values, and File leaves out what the version does not hold. Any
        // marker found after the read therefore comes from the record and not from the file.
        const std::string path = Write("a.bb", File(c.version, c.tagged, 2, 3.5f, "glow.bmp", "glow_a.bmp", s_Last4));
        // The catch is made anew for each row, so a report in one row cannot show up in the next.
        qgReportCatch reports;
        qgBillboardSettings settings = Marked();
        // Read answers true even for version 99, which fills in no field.
        EXPECT_TRUE(settings.Read(qkString(path.c_str())));
        EXPECT_TRUE(reports.Reports().empty());
        EXPECT_EQ(settings.m_BlendKind, c.blendKind);
        EXPECT_EQ(settings.m_Size, c.size);
        EXPECT_EQ(settings.m_CameraOffset, c.offset);
        EXPECT_EQ(settings.m_SpinFactor, c.spin);
        EXPECT_EQ(settings.m_FadeStart, c.fadeStart);
        EXPECT_EQ(settings.m_FadeEnd, c.fadeEnd);
        EXPECT_STREQ(settings.m_TextureName.c_str(), c.texture);
        EXPECT_STREQ(settings.m_AlphaTextureName.c_str(), c.alpha);
    }
}

TEST_F(qgBillboardSettingsTest, ARecordWritesTheTaggedVersion101BytesAndReadsThemBack)
{
    qgBillboardSettings settings;
    settings.m_BlendKind = 2;
    settings.m_Size = 3.5f;
    settings.m_CameraOffset = 30.0f;
    settings.m_FadeStart = 1500.0f;
    settings.m_FadeEnd = 9000.0f;
    settings.m_SpinFactor = 0.5f;
    settings.m_TextureName = "glow.bmp";
    // An empty alpha name is a count of 1 and one zero byte.
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(settings.Serialize(stream));
    const Bytes expected = File(101, true, 2, 3.5f, "glow.bmp", "", s_Last4);
    // The length is asserted first because a wrong length makes the byte comparison pointless.
    // Here it is 50: version 4, tag 2, blend kind 4, size 4, names 13 and 5, four floats 16, tag
    // 2.
    ASSERT_EQ(stream.GetLength(), expected.size());
    EXPECT_EQ(Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength()), expected);

    // The file is made from the expected bytes and not from the stream, so reading is checked on
    // its own even if the writing above was wrong.
    const std::string path = Write("b.bb", expected);
    // Starting from the markers shows that each value checked below was really read.
    qgBillboardSettings back = Marked();
    ASSERT_TRUE(back.Read(qkString(path.c_str())));
    EXPECT_EQ(back.m_BlendKind, 2);
    EXPECT_EQ(back.m_Size, 3.5f);
    EXPECT_EQ(back.m_CameraOffset, 30.0f);
    EXPECT_EQ(back.m_FadeStart, 1500.0f);
    EXPECT_EQ(back.m_FadeEnd, 9000.0f);
    EXPECT_EQ(back.m_SpinFactor, 0.5f);
    EXPECT_STREQ(back.m_TextureName.c_str(), "glow.bmp");
    EXPECT_TRUE(back.m_AlphaTextureName.IsEmpty());
}

TEST_F(qgBillboardSettingsTest, AMissingFileOrASectionCutShortIsReportedAndReadsWhatItHolds)
{
    {
        qgReportCatch reports;
        const std::string path = (m_Folder.Path() / "none.bb").string();
        qgBillboardSettings settings = Marked();
        // A missing file still answers true. Only the report tells of the failure, so a caller
        // cannot learn it from the result.
        EXPECT_TRUE(settings.Read(qkString(path.c_str())));
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0], "failed to open file <" + path + ">");
        EXPECT_EQ(settings.m_BlendKind, 0);
        EXPECT_TRUE(settings.m_TextureName.IsEmpty());
        EXPECT_TRUE(settings.m_AlphaTextureName.IsEmpty());
    }
    {
        // Cut inside the fade end: the names and the offset and fade start stay read, and the section says so.
        Bytes bytes = File(101, true, 1, 2.0f, "a.bmp", "", s_Last4);
        // From the end go the closing tag (2 bytes) and the last two floats (8), and 2 bytes are
        // given back. The file thus stops after half of the fade end, with no spin factor and no
        // closing tag.
        bytes.resize(bytes.size() - 2 - 8 + 2);
        const std::string path = Write("cut.bb", bytes);
        qgReportCatch reports;
        qgBillboardSettings settings = Marked();
        EXPECT_TRUE(settings.Read(qkString(path.c_str())));
        // The report is the only sign of the cut, as Read answers true here too.
        EXPECT_FALSE(reports.Reports().empty());
        EXPECT_EQ(settings.m_BlendKind, 1);
        EXPECT_STREQ(settings.m_TextureName.c_str(), "a.bmp");
        EXPECT_EQ(settings.m_CameraOffset, 30.0f);
        EXPECT_EQ(settings.m_FadeStart, 1500.0f);
    }
}
