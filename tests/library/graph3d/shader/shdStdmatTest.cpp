// Tests of the standard material record and the texture-map records: defaults, the stored forms of every
// version read from bytes laid out by hand, writing and reading back, and refused data.
#include "shdStdmat.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapCube.h"
#include "shdTexmapUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Little-endian bytes in the order a test lays them out.
class Bytes
{
public:
    // Shifting by 0, 8, 16 and 24 puts the low byte first whatever the byte order of the host:
    // 0x01020304 becomes 04 03 02 01. Like the other writers it returns the object itself, so a
    // record can be laid out as one chain of calls.
    Bytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    // The bit pattern goes through U32 unchanged, so 1.0f (0x3F800000) is stored as 00 00 80 3F.
    // As nothing is rounded, the tests can compare the values read back with exact equality.
    Bytes& F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Bytes& U8(uint8_t v)
    {
        m_Bytes.push_back(v);
        return *this;
    }
    // The stored length counts the closing zero: "map" gives the length 4, then the three letters
    // and a zero byte.
    Bytes& Str(const char* text)
    {
        const uint32_t n = uint32_t(std::strlen(text)) + 1;
        U32(n);
        m_Bytes.insert(m_Bytes.end(), text, text + n);
        return *this;
    }
    // A bitmap record of a version with the path, frame count 3, animation value 9, flag 1 and one string.
    Bytes& Bitmap(uint32_t version, const char* path, uint32_t kind = 0)
    {
        // The 5 is stored in every version, but a reader keeps it in m_Value2 only from version
        // 102 on; for 100 and 101 that field must come out as 0.
        Str("map").U32(kind).U32(version).Str(path).U32(5).U32(6).U32(7);
        // The 3.0 in this block is the value expected later in m_TexCoords.m_ScaleV.
        U32(101).U32(1).F32(0.0f).F32(0.0f).F32(2.0f).F32(3.0f).F32(0.0f).U8(1).U8(0);
        // From here the fields depend on the version: 101 adds the frame count and the animation
        // value, 103 the flag, 104 the string list with its count in front. Version 102 adds no
        // bytes; it differs from 101 only in how the 5 above is read.
        if (version > 100)
            U32(3).U32(9);
        if (version > 102)
            U8(1);
        if (version >= 104)
            U32(1).Str("extra");
        return *this;
    }
    Bytes& Slot(float amount, bool map)
    {
        U32(100).F32(amount).U8(map ? 1 : 0);
        // A slot with a map stores the kind twice: here, ahead of the record, where the factory
        // picks the class from it, and again inside the record after its "map" string. Both are 0
        // for a bitmap. A slot without a map ends at its zero byte.
        if (map)
            U32(0).Bitmap(104, "rock.tga");
        return *this;
    }
    // The stream over the bytes, for reading.
    void Into(qkStreamBin& stream) const
    {
        stream.CreateCopy(m_Bytes.data(), uint32_t(m_Bytes.size()));
        stream.Seek(0, SEEK_SET);
        stream.SetMode(qkSTREAM_MODE_READ);
    }
    size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};

// A material of a version: slot i has the amount i + 0.5 and slot 1 a bitmap map; slot 6 and 7 a map too.
Bytes Material(uint32_t version)
{
    Bytes b;
    b.U32(version).Str("stone");
    // Twelve floats in a row; the last, 1.2, must arrive in m_ColorC[3].
    for (float f : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f})
        b.F32(f);
    b.F32(60.0f).F32(0.5f);
    b.F32(0.25f).F32(0.5f).F32(0.75f).F32(1.0f).F32(0.125f);
    b.U32(77).F32(2.5f).U8(1);
    if (version > 100)
        b.U8(1);
    for (uint32_t i = 0; i < 6; ++i)
        b.Slot(float(i) + 0.5f, i == 1);
    // The tail is not in the order in which the versions grew: slot 7 came with 104 but stands
    // before the string that came with 103. A 103 record therefore runs slot 6, string, and a 104
    // record slot 6, slot 7, string.
    if (version > 101)
        b.Slot(6.5f, true);
    if (version > 103)
        b.Slot(7.5f, true);
    if (version > 102)
        b.Str("second");
    return b;
}

} // namespace

TEST(shdStdmat, AFreshMaterialHasItsDefaults)
{
    shdStdmat material;
    EXPECT_FLOAT_EQ(material.GetSpecularPower(), 4096.0f);
    material.m_Gloss = 0.0f;
    EXPECT_FLOAT_EQ(material.GetSpecularPower(), 4.0f);
    // Filled with ones so that the zeros expected below can only have been written by GetColorD.
    float d[4] = {1, 1, 1, 1};
    material.GetColorD(d);
    EXPECT_EQ(std::vector<float>(d, d + 4), std::vector<float>(4, 0.0f));
    EXPECT_FALSE(material.UsesScalar());
    material.m_Scalar = 0.5f;
    EXPECT_TRUE(material.UsesScalar());
    // With the scalar in use, the fourth component is the scalar, 0.5, where it was 0 before.
    material.GetColorD(d);
    EXPECT_EQ(d[3], 0.5f);
    EXPECT_FALSE(material.HasMap1());
    EXPECT_EQ(material.m_Slots[7].m_Amount, 1.0f);
    EXPECT_EQ(material.m_Value5, 50.0f);
    EXPECT_EQ(material.m_Value11, 1.0f);
}

TEST(shdStdmat, EachVersionReadsItsFieldsAndIsWrittenAs104)
{
    struct Case
    {
        uint32_t m_Version;
        bool m_UseColorD;
        bool m_Slot6, m_Slot7, m_Second;
    };
    // A false in the last three columns means the version does not store that field, so the
    // material must still hold its default: amount 1.0 for a slot, an empty second string.
    const Case cases[] = {
        {101, true, false, false, false},
        {102, true, true, false, false},
        {103, true, true, false, true},
        {104, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Version);
        const Bytes bytes = Material(c.m_Version);
        qkStreamBin stream;
        bytes.Into(stream);
        shdStdmat material;
        ASSERT_TRUE(material.Serialize(stream));
        // Every byte of the version's form is read, no more.
        EXPECT_EQ(stream.Tell(), bytes.Size());
        EXPECT_STREQ(material.m_Name.c_str(), "stone");
        EXPECT_EQ(material.m_ColorC[3], 1.2f);
        EXPECT_EQ(material.m_Gloss, 0.5f);
        EXPECT_EQ(material.m_Value10, 77u);
        EXPECT_TRUE(material.m_Flag);
        EXPECT_EQ(material.GetUseColorD(), c.m_UseColorD);
        EXPECT_EQ(material.m_Slots[5].m_Amount, 5.5f);
        EXPECT_TRUE(material.HasMap1());
        ASSERT_NE(material.GetBitmapMap(1), nullptr);
        EXPECT_EQ(material.GetCubeMap(1), nullptr);
        // The cast relies on the two checks before it: slot 1 has a map, and it is not a cube map.
        EXPECT_STREQ(static_cast<shdTexmapBitmap*>(material.GetBitmapMap(1))->m_Path.c_str(), "rock.tga");
        EXPECT_EQ(material.m_Slots[6].m_Amount, c.m_Slot6 ? 6.5f : 1.0f);
        EXPECT_EQ(material.m_Slots[7].m_Amount, c.m_Slot7 ? 7.5f : 1.0f);
        EXPECT_STREQ(material.m_Second.c_str(), c.m_Second ? "second" : "");

        // The same Serialize writes or reads according to the stream's mode. Whatever version was
        // read, the material is written in the 104 form.
        qkStreamBin written;
        written.SetMode(qkSTREAM_MODE_WRITE);
        ASSERT_TRUE(material.Serialize(written));
        written.Seek(0, SEEK_SET);
        written.SetMode(qkSTREAM_MODE_READ);
        uint32_t version = 0;
        written.Read(&version, 4, 1);
        EXPECT_EQ(version, 104u);
        // Back to the start, since reading the version moved the position and Serialize expects to
        // find the version first.
        written.Seek(0, SEEK_SET);
        shdStdmat again;
        ASSERT_TRUE(again.Serialize(written));
        EXPECT_EQ(written.Tell(), written.GetLength());
        EXPECT_EQ(again.m_Slots[6].m_Amount, material.m_Slots[6].m_Amount);
        EXPECT_STREQ(again.m_Second.c_str(), material.m_Second.c_str());
    }
}

TEST(shdStdmat, AnUnknownMapKindOrANewerVersionFailsTheRead)
{
    {
        qkStreamBin stream;
        Bytes bad;
        bad.U32(101).Str("odd");
        // Nineteen zeros cover the 12 + 2 + 5 floats that Material() lays out, so the fields after
        // them fall in their right places.
        for (int i = 0; i < 19; ++i)
            bad.F32(0.0f);
        bad.U32(0).F32(1.0f).U8(0).U8(0);
        bad.U32(100).F32(1.0f).U8(1).U32(7).Str("x"); // kind 7: the factory makes no record of it
        bad.Into(stream);
        // Set up before the read so that it collects the report the read makes.
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        shdStdmat material;
        EXPECT_FALSE(material.Serialize(stream));
        ASSERT_FALSE(reports.Messages().empty());
        EXPECT_NE(reports.Messages()[0].find("unknown kind 7"), std::string::npos);
    }
    {
        Bytes newer;
        newer.U32(105);
        qkStreamBin stream;
        newer.Into(stream);
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        shdStdmat material;
        EXPECT_FALSE(material.Serialize(stream));
        EXPECT_EQ(reports.Messages().size(), 1u);
    }
    {
        // Cut anywhere, a material is refused.
        const Bytes whole = Material(104);
        // Cuts go up in steps of 7 from 0, the empty stream, and always leave off at least the
        // last two bytes, so more than the closing zero of "second" is missing.
        for (size_t cut = 0; cut + 1 < whole.Size(); cut += 7)
        {
            qkStreamBin stream;
            whole.Into(stream);
            qkStreamBin part;
            part.CreateCopy(stream.GetBuffer(), uint32_t(cut));
            part.Seek(0, SEEK_SET);
            part.SetMode(qkSTREAM_MODE_READ);
            qkStringTestReports reports(qkERR_CORRUPT_DATA);
            shdStdmat material;
            EXPECT_FALSE(material.Serialize(part)) << cut;
        }
    }
}

TEST(shdTexmap, BitmapRecordsByVersion)
{
    struct Case
    {
        uint32_t m_Version;
        uint32_t m_Value2;
        uint32_t m_FrameCount;
        uint8_t m_Flag;
        size_t m_Strings;
    };
    const Case cases[] = {
        {100, 0, 42, 0, 0}, // neither frames nor flag nor list; the second field cleared
        {101, 0, 3, 0, 0},  // the frames; the second field still cleared
        {102, 5, 3, 0, 0},  // the second field kept
        {103, 5, 3, 1, 0},  // the flag, no list
        {104, 5, 3, 1, 1},  // the list
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Version);
        Bytes b;
        b.Bitmap(c.m_Version, "fx/smoke.tga");
        qkStreamBin stream;
        b.Into(stream);
        shdTexmapBitmap map;
        // 42 differs from the 3 in the bytes. Version 100 has to leave it alone, whereas m_Value2,
        // which starts at 1, has to be set to 0 by the old versions.
        map.m_FrameCount = 42;
        ASSERT_TRUE(map.Serialize(stream));
        EXPECT_EQ(stream.Tell(), b.Size());
        EXPECT_EQ(map.m_Value2, c.m_Value2);
        EXPECT_EQ(map.m_FrameCount, c.m_FrameCount);
        EXPECT_EQ(map.m_Flag, c.m_Flag);
        EXPECT_EQ(map.m_Strings.size(), c.m_Strings);
        EXPECT_EQ(map.m_TexCoords.m_ScaleV, 3.0f);
    }
    shdTexmapBitmap map;
    EXPECT_EQ(map.m_Value2, 1u);
    EXPECT_EQ(map.m_TexCoords.m_MapChannel, 1);
    EXPECT_EQ(map.m_TexCoords.m_ScaleU, 1.0f);
    map.m_Path = "fx/smoke.tga";
    qkString name;
    // The frame number goes in front of the extension, padded to three digits; frame 0 gives the
    // path as it is.
    map.GetFrameFileName(name, 12);
    EXPECT_STREQ(name.c_str(), "fx/smoke012.tga");
    map.GetFrameFileName(name, 0);
    EXPECT_STREQ(name.c_str(), "fx/smoke.tga");
    map.m_Path = "anim.tga";
    map.GetFrameFileName(name, 7);
    EXPECT_STREQ(name.c_str(), "anim007.tga");
    float rgba[4];
    // The colour is packed with alpha in the top byte, then red, green and blue, and comes out in
    // the order red, green, blue, alpha: 0x80 goes to rgba[3] and 0x33, which is 51, to rgba[2].
    shdTexmap::ColorToFloats(0x80FF0033u, rgba);
    EXPECT_FLOAT_EQ(rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(rgba[2], 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(rgba[3], 128.0f / 255.0f);
}

TEST(shdTexmap, CubeRecordsKeepTheirFaceSuffixes)
{
    shdTexmapCube cube;
    EXPECT_EQ(cube.GetKind(), 4u);
    EXPECT_EQ(cube.m_Value2, 1u);
    // The order matters: names are built in the order of the suffixes, so names[3] below ends in
    // "_fr".
    for (const char* suffix : {"_rt", "_lf", "_bk", "_fr", "_up", "_dn"})
        cube.m_FaceSuffixes.push_back(suffix);
    cube.m_Path = "sky.png";
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(cube.Serialize(stream));
    stream.Seek(0, SEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    std::unique_ptr<shdTexmap> read = shdTexmapUtil::Create(4);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->Serialize(stream));
    EXPECT_EQ(stream.Tell(), stream.GetLength());
    // The cast holds because kind 4, asked of the factory above, is the kind a shdTexmapCube
    // reports.
    auto& again = static_cast<shdTexmapCube&>(*read);
    qkVString names;
    again.BuildFaceNames(names, "Skybox/sky");
    ASSERT_EQ(names.size(), 6u);
    EXPECT_STREQ(names[3].c_str(), "Skybox/sky_fr");
    EXPECT_FALSE(shdTexmapUtil::Create(7));

    // A record whose stored kind is not its own is refused.
    Bytes wrong;
    // Apart from the kind, this is the 104 layout that a bitmap reads without complaint, so the
    // kind alone causes the refusal.
    wrong.Bitmap(104, "a.tga", 4);
    qkStreamBin bytes;
    wrong.Into(bytes);
    qkStringTestReports reports(qkERR_CORRUPT_DATA);
    shdTexmapBitmap bitmap;
    EXPECT_FALSE(bitmap.Serialize(bytes));
    EXPECT_EQ(reports.Messages().size(), 1u);
}
