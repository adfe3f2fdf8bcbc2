// Tests of the binary forms: property blocks, the value block of every type, and the vector stream form.
#include "qkStreamBin.h"
#include "qpRestrictionLimit.h"
#include "qpSerializeHeader.h"
#include "qpTestSupport.h"
#include "qpValueVariable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(qkStreamBin& stream)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

std::vector<uint8_t> Written(qpVariable& variable)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    variable.Serialize(stream);
    return Bytes(stream);
}

// The value field of a block written at position 0: after the 13 bytes of the frame, before the end tag.
std::vector<uint8_t> ValueField(qpVariable& variable)
{
    const std::vector<uint8_t> all = Written(variable);
    return std::vector<uint8_t>(all.begin() + 13, all.end() - 4);
}

// A reading stream over a copy of the bytes.
struct ReadStream
{
    explicit ReadStream(const std::vector<uint8_t>& bytes)
    {
        m_Stream.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
        m_Stream.SetMode(qkSTREAM_MODE_READ);
    }
    qkStreamBin m_Stream;
};

TEST(qpStreamForm, AnS32OfFiveIsTwentyOneBytes)
{
    qpValueVariable<int32_t> five(5);
    const std::vector<uint8_t> expected = {0xBE, 0xBE, 0xBE, 0xBE, 0x00, 0x11, 0x00, 0x00, 0x00, 0x03, 0x00,
                                           0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0xED, 0xED, 0xED, 0xED};
    EXPECT_EQ(Written(five), expected);
    // The end offset counts from the start of the stream, not of the block.
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    five.Serialize(stream);
    five.Serialize(stream);
    const std::vector<uint8_t> two = Bytes(stream);
    ASSERT_EQ(two.size(), 42u);
    EXPECT_EQ(two[21 + 5], 17 + 21);
    qpValueVariable<int32_t> back(0);
    ReadStream read(two);
    qpReportCatch reports;
    back.Serialize(read.m_Stream);
    back.Serialize(read.m_Stream);
    EXPECT_EQ(*back.GetValuePtr(), 5);
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_EQ(read.m_Stream.Tell(), 42u);
}

TEST(qpStreamForm, ValueFieldsOfEveryKind)
{
    EXPECT_EQ(ValueField(*qpVariablePtr(qkNEW(qkMEM_CAT_PROPERTIES, qpValueVariable<qkString>, qkString("abc")))),
              (std::vector<uint8_t>{4, 0, 0, 0, 'a', 'b', 'c', 0}));
    qpValueVariable<qkString> empty;
    EXPECT_EQ(ValueField(empty), (std::vector<uint8_t>{1, 0, 0, 0, 0}));
    qpValueVariable<qkUniString> wide{qkUniString(u"abc")};
    EXPECT_EQ(ValueField(wide), (std::vector<uint8_t>{8, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0}));
    qpValueVariable<bool> yes(true);
    EXPECT_EQ(ValueField(yes), (std::vector<uint8_t>{1}));
    qpValueVariable<int16_t> s16(-2);
    EXPECT_EQ(ValueField(s16), (std::vector<uint8_t>{0xFE, 0xFF}));
    qpValueVariable<uint64_t> u64(0x0102030405060708ull);
    EXPECT_EQ(ValueField(u64), (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    qpValueVariable<qgColor> color(qgColor(0x80112233u));
    EXPECT_EQ(ValueField(color), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x80}));
    qpValueVariable<qpP3s32> point{qpP3s32{{1, -1, 2}}};
    EXPECT_EQ(ValueField(point), (std::vector<uint8_t>{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}));
    qpValueVariable<qkVector<int32_t>> none;
    EXPECT_EQ(ValueField(none), (std::vector<uint8_t>{0, 0, 0, 0}));
    qpValueVariable<qkVector<qpP2f>> pairs{qkVector<qpP2f>{qpP2f{{1, 2}}, qpP2f{{3, 4}}}};
    const std::vector<uint8_t> field = ValueField(pairs);
    ASSERT_EQ(field.size(), 4u + 16u);
    EXPECT_EQ(field[0], 2);
    float components[4];
    std::memcpy(components, field.data() + 4, 16);
    EXPECT_EQ(components[2], 3.0f); // x0, y0, x1, y1
    qkVString words;
    words.push_back(qkString("a"));
    qpValueVariable<qkVString> strings(words);
    EXPECT_EQ(ValueField(strings), (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 'a', 0}));
    qpValueVariable<qkVector<qkUniString>> wideWords{qkVector<qkUniString>{qkUniString(u"z")}};
    EXPECT_EQ(ValueField(wideWords), (std::vector<uint8_t>{1, 0, 0, 0, 4, 0, 0, 0, 'z', 0, 0, 0}));
}

// Every value written is read back into a variable of the same type.
TEST(qpStreamForm, EveryTypeReadsBackWhatItWrote)
{
    auto check = [](auto& written) {
        using V = std::remove_reference_t<decltype(written)>;
        ReadStream read(Written(written));
        V back;
        qpReportCatch reports;
        back.Serialize(read.m_Stream);
        EXPECT_TRUE(back.IsEqual(written)) << written.GetTypeName();
        EXPECT_TRUE(reports.Reports().empty()) << written.GetTypeName();
    };
    qpValueVariable<int64_t> s64(-(1ll << 50));
    qpValueVariable<double> f64(0.1);
    qpValueVariable<qkUniString> wide{qkUniString(u"\u00E9t\u00E9")};
    qpValueVariable<qpP4f> p4{qpP4f{{1, 2, 3, 4}}};
    qpValueVariable<qkVector<qgColor>> colors{qkVector<qgColor>{qgColor(1u), qgColor(0xFFFFFFFFu)}};
    qpValueVariable<qkVector<int8_t>> bytes{qkVector<int8_t>{-1, 0, 1}};
    qpValueVariable<qkVector<qkUniString>> wideWords{qkVector<qkUniString>{qkUniString(u"a"), qkUniString()}};
    check(s64);
    check(f64);
    check(wide);
    check(p4);
    check(colors);
    check(bytes);
    check(wideWords);
}

TEST(qpStreamForm, ABlockOfAnotherTypeIsReportedAndSkipped)
{
    qpValueVariable<int32_t> s32(3);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    s32.Serialize(stream);
    qpValueVariable<int32_t> after(44);
    after.Serialize(stream);
    ReadStream read(Bytes(stream));
    qpValueVariable<float> f32(1.5f);
    qpValueVariable<int32_t> next(0);
    qpReportCatch reports;
    f32.Serialize(read.m_Stream);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].m_Message, "Type is incompatible. Expecting 9, found 3");
    EXPECT_EQ(reports.Reports()[0].m_File, "qpVariable");
    EXPECT_EQ(reports.Reports()[0].m_Line, 119);
    EXPECT_EQ(*f32.GetValuePtr(), 1.5f);
    EXPECT_EQ(read.m_Stream.Tell(), 21u); // the end tag was read and accepted
    next.Serialize(read.m_Stream);
    EXPECT_EQ(*next.GetValuePtr(), 44);
    EXPECT_EQ(reports.Reports().size(), 1u);
    EXPECT_FALSE(read.m_Stream.HasDataError());
}

TEST(qpStreamForm, LoadingPassesTheRestrictionAndTheReadOnlyFlagAndKeepsEveryFlag)
{
    qpValueVariable<int32_t> source(150);
    auto limit = qpMakeRestriction<qpRestrictionLimitS32>(0, 100);
    qpValueVariable<int32_t> target(1, qpEFlag_READONLY | qpEFlag_INHERITED);
    target.SetRestriction(limit);
    ReadStream read(Written(source));
    target.Serialize(read.m_Stream);
    EXPECT_EQ(*target.GetValuePtr(), 150);
    EXPECT_EQ(target.GetFlags(), qpEFlag_READONLY | qpEFlag_INHERITED);
    EXPECT_EQ(target.GetRestriction(), limit);
    const int32_t two = 2;
    EXPECT_FALSE(target.SetValue(&two));
}

TEST(qpStreamForm, DamagedFramesAreReportedAndReadingGoesOn)
{
    qpValueVariable<int32_t> seven(7);
    std::vector<uint8_t> bytes = Written(seven);
    bytes[4] = 1; // a newer block version
    {
        ReadStream read(bytes);
        qpValueVariable<int32_t> back(0);
        qpReportCatch reports;
        back.Serialize(read.m_Stream);
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].m_Message, "Properties => Wrong file version");
        EXPECT_EQ(reports.Reports()[0].m_File, "qpUtils");
        EXPECT_EQ(reports.Reports()[0].m_Line, 79);
        EXPECT_EQ(*back.GetValuePtr(), 7);
        EXPECT_TRUE(read.m_Stream.HasDataError());
    }
    bytes[4] = 0;
    bytes[0] = 0x12; // another start tag: reported, then the version and the body are read from the next bytes
    {
        ReadStream read(bytes);
        qpValueVariable<int32_t> back(0);
        qpReportCatch reports;
        back.Serialize(read.m_Stream);
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].m_Message, "Properties => Corrupted file \nInvalid tag");
        EXPECT_EQ(reports.Reports()[0].m_Line, 96);
        EXPECT_EQ(*back.GetValuePtr(), 7);
    }
    // A stream that ends inside the block: what was there is read, and the end tag reports the damage.
    bytes[0] = 0xBE;
    bytes.resize(15);
    {
        ReadStream read(bytes);
        qpValueVariable<int32_t> back(3);
        qpReportCatch reports;
        back.Serialize(read.m_Stream);
        EXPECT_EQ(reports.Reports().size(), 1u);
        EXPECT_TRUE(read.m_Stream.HasDataError());
    }
}

TEST(qpStreamForm, VectorCountsAreCheckedBeforeAnythingIsAllocated)
{
    // A block of a "qkVector<s32>" claiming 0xFFFFFFFF elements with only two behind the count.
    qpValueVariable<qkVector<int32_t>> written{qkVector<int32_t>{1, 2}};
    std::vector<uint8_t> bytes = Written(written);
    for (int i = 13; i < 17; ++i)
        bytes[i] = 0xFF;
    ReadStream read(bytes);
    qpValueVariable<qkVector<int32_t>> back{qkVector<int32_t>{9}};
    qpReportCatch reports;
    back.Serialize(read.m_Stream);
    EXPECT_EQ(*back.GetValuePtr(), qkVector<int32_t>{9});
    EXPECT_FALSE(reports.Reports().empty());

    // A stream cut inside the elements holds fewer bytes than the count needs: the read fails before the
    // vector is resized and the variable keeps its value.
    qpValueVariable<qkVector<int32_t>> three{qkVector<int32_t>{1, 2, 3}};
    std::vector<uint8_t> cut = Written(three);
    cut.resize(13 + 4 + 4 + 4 + 3); // the count, two elements, three bytes of the third
    ReadStream shortRead(cut);
    qpValueVariable<qkVector<int32_t>> old{qkVector<int32_t>{7, 7, 7, 7}};
    old.Serialize(shortRead.m_Stream);
    EXPECT_EQ(*old.GetValuePtr(), (qkVector<int32_t>{7, 7, 7, 7}));

    // The string list: the count 3 and only two strings leave three strings, the third as it was.
    qkStreamBin list;
    list.SetMode(qkSTREAM_MODE_WRITE);
    uint32_t count = 3;
    list.Serialize32(&count);
    qkString a("a"), b("b");
    a.Serialize(list);
    b.Serialize(list);
    std::vector<uint8_t> listBytes = Bytes(list);
    listBytes.resize(listBytes.size() + 4, 0xFF); // room for a count, never a whole string
    ReadStream listRead(listBytes);
    qkVString strings;
    strings.push_back(qkString("x"));
    strings.push_back(qkString("y"));
    strings.push_back(qkString("old"));
    EXPECT_FALSE(strings.Serialize(listRead.m_Stream));
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_STREQ(strings[1].c_str(), "b");
    EXPECT_STREQ(strings[2].c_str(), "old");
}

TEST(qpSerializeHeader, WritesAndChecksItsFrame)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    {
        qpSerializeHeader header(stream, 0);
        EXPECT_EQ(header.GetVersion(), 0);
        uint8_t body = 0x42;
        stream.Serialize(&body, 1, 1);
    }
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xBE, 0xBE, 0xBE, 0xBE, 0, 0x42, 0xED, 0xED, 0xED, 0xED}));
    std::vector<uint8_t> bytes = Bytes(stream);
    bytes[4] = 3;
    ReadStream read(bytes);
    qpReportCatch reports;
    {
        qpSerializeHeader header(read.m_Stream, 3);
        EXPECT_EQ(header.GetVersion(), 3);
        uint8_t body = 0;
        read.m_Stream.Serialize(&body, 1, 1);
        header.CheckTag(0xEDEDEDEDu);
        read.m_Stream.Seek(-4, qkSEEK_CUR);
    }
    EXPECT_TRUE(reports.Reports().empty()); // an equal version is no newer
    EXPECT_FALSE(read.m_Stream.HasDataError());
}

} // namespace
