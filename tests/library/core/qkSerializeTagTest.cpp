// Tests of qkSerializeTag: the section bytes, versions, the untagged form, damaged sections and nesting.
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkStreamTestSupport.h"

#include "qkReportError.h"
#include "qkString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reports are compared as whole texts and in order, so these must match the library's messages to
// the letter.
const char* const s_InvalidTag = "qkSerializeTag: Corrupted file \nInvalid tag";
const char* const s_WrongVersion = "qkSerializeTag: Wrong file version";

// The length is passed along because sections are full of zero bytes, and a plain C string would
// end at the first one.
std::string Bytes(qkStreamBin& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}

void Load(qkStreamBin& stream, const std::string& bytes)
{
    stream.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
}

// An object with one field per version, saved the way every saved object of the system is.
struct Sample
{
    // The index is the version that brought the field in; slot 0 is never saved.
    uint32_t m_Fields[8] = {};

    void Serialize(qkStreamIO& stream, uint32_t newest)
    {
        // The tag lives until the end of the function, and its destructor handles the end tag. All
        // fields must therefore be serialized while it is in scope.
        qkSerializeTag tag(stream, newest);
        // The stored version picks the entry point and the cases fall through to the oldest:
        // version 3 handles fields 3, 2 and 1 in that order. The newest field thus comes first in
        // the data, and a new version needs its case on top. Version 0 and versions above 7 touch
        // no field.
        switch (tag.GetVersion())
        {
        case 7:
            stream.Serialize32(&m_Fields[7]);
            [[fallthrough]];
        case 6:
            stream.Serialize32(&m_Fields[6]);
            [[fallthrough]];
        case 5:
            stream.Serialize32(&m_Fields[5]);
            [[fallthrough]];
        case 4:
            stream.Serialize32(&m_Fields[4]);
            [[fallthrough]];
        case 3:
            stream.Serialize32(&m_Fields[3]);
            [[fallthrough]];
        case 2:
            stream.Serialize32(&m_Fields[2]);
            [[fallthrough]];
        case 1:
            stream.Serialize32(&m_Fields[1]);
            break;
        default:
            break;
        }
    }
};

TEST(qkSerializeTag, WritesHeaderAndBothTags)
{
    qkStreamReports reports({qkERR_CORRUPT_DATA});
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    {
        qkSerializeTag tag(stream, 3);
        EXPECT_EQ(tag.GetVersion(), 3u);
        EXPECT_EQ(tag.GetHeader(), 0x80000003u);
        EXPECT_TRUE(tag.CheckTag(0x1234)) << "writing never reports";
    }
    // The header 0x80000003 is stored low byte first, then come the start tag BE BE, the checked
    // 0x1234 as 34 12, and the end tag ED ED. That last pair is written when the tag goes out of
    // scope, so the bytes are complete only after the block.
    EXPECT_EQ(Bytes(stream), std::string("\x03\0\0\x80\xBE\xBE\x34\x12\xED\xED", 10));
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_FALSE(stream.HasDataError());
}

TEST(qkSerializeTag, ReadingTable)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        uint32_t codeVersion;
        uint32_t version;
        std::vector<std::string> reports;
        uint32_t position; // after the section
    };
    // A header without its top bit is the untagged form: just four bytes, with no tags looked for.
    // A version newer than the code is reported but still returned. A tag that cannot be read
    // whole leaves the position alone: with 7 bytes, the single one after the start tag is not
    // consumed and the stream stays at 6.
    const Case cases[] = {
        {"same version", std::string("\x03\0\0\x80\xBE\xBE\xED\xED", 8), 3, 3, {}, 8},
        {"older code", std::string("\x03\0\0\x80\xBE\xBE\xED\xED", 8), 2, 3, {s_WrongVersion}, 8},
        {"untagged", std::string("\x03\0\0\0", 4), 3, 3, {}, 4},
        {"bad end tag", std::string("\x03\0\0\x80\xBE\xBE\xED\xEE", 8), 3, 3, {s_InvalidTag}, 8},
        {"bad start tag", std::string("\x03\0\0\x80\xBF\xBE\xED\xED", 8), 3, 3, {s_InvalidTag}, 8},
        {"cut before the end tag", std::string("\x03\0\0\x80\xBE\xBE\xED", 7), 3, 3, {s_InvalidTag}, 6},
        {"cut in the header", std::string("\x03\0\0", 3), 3, 0, {s_InvalidTag}, 0},
        {"empty stream", std::string(), 3, 0, {s_InvalidTag}, 0},
    };
    for (const Case& c : cases)
    {
        qkStreamReports reports({qkERR_CORRUPT_DATA});
        qkStreamBin stream;
        Load(stream, c.bytes);
        // The version is copied out because the tag has to be destroyed before the checks: the end
        // tag is examined only then.
        uint32_t version = 0;
        {
            qkSerializeTag tag(stream, c.codeVersion);
            version = tag.GetVersion();
        }
        EXPECT_EQ(version, c.version) << c.what;
        EXPECT_EQ(reports.Messages(), c.reports) << c.what;
        EXPECT_EQ(stream.HasDataError(), !c.reports.empty()) << c.what;
        EXPECT_EQ(stream.Tell(), c.position) << c.what;
    }
}

TEST(qkSerializeTag, ModeThreeChecksVersionsAsReadingButWrites)
{
    qkStreamReports reports({qkERR_CORRUPT_DATA});
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_3);
    {
        // The tag alone writes a complete empty section, header, start tag and end tag, and
        // reports nothing although the stream held no data.
        qkSerializeTag tag(stream, 4);
    }
    EXPECT_EQ(Bytes(stream), std::string("\x04\0\0\x80\xBE\xBE\xED\xED", 8));
    EXPECT_EQ(reports.Count(), 0u);
}

TEST(qkSerializeTag, OlderDataKeepsTheDefaultsOfLaterFields)
{
    Sample saved;
    for (uint32_t i = 1; i <= 5; ++i)
        saved.m_Fields[i] = 100 + i;
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    saved.Serialize(stream, 5);
    // Header, start tag, five fields of four bytes and end tag make 28 bytes.
    EXPECT_EQ(stream.GetLength(), 4u + 2 + 5 * 4 + 2);

    qkStreamReports reports({qkERR_CORRUPT_DATA});
    // The stored version 5 decides what is read, whatever the code's newest version is. Fields 6
    // and 7 get marker values, so a read that entered at case 7 would overwrite them and run past
    // the end tag.
    for (uint32_t newest : {5u, 7u})
    {
        stream.Seek(0, qkSEEK_SET);
        stream.SetMode(qkSTREAM_MODE_READ);
        Sample loaded;
        loaded.m_Fields[6] = 66;
        loaded.m_Fields[7] = 77;
        loaded.Serialize(stream, newest);
        for (uint32_t i = 1; i <= 5; ++i)
            EXPECT_EQ(loaded.m_Fields[i], 100 + i) << newest;
        EXPECT_EQ(loaded.m_Fields[6], 66u);
        EXPECT_EQ(loaded.m_Fields[7], 77u);
        EXPECT_EQ(stream.Tell(), stream.GetLength());
    }
    EXPECT_EQ(reports.Count(), 0u);

    // A stored version above every case reads none of the section's fields; the newer version is reported,
    // and the end check, which meets the unread field instead of the end tag, reports it as well.
    qkStreamBin newer;
    // Version 9 goes to the default case, so the field's bytes 01 00 stand where ED ED is
    // expected.
    Load(newer, std::string("\x09\0\0\x80\xBE\xBE\x01\0\0\0\xED\xED", 12));
    Sample old;
    old.Serialize(newer, 7);
    EXPECT_EQ(old.m_Fields[1], 0u);
    EXPECT_EQ(reports.Messages(), (std::vector<std::string>{s_WrongVersion, s_InvalidTag}));
    EXPECT_TRUE(newer.HasDataError());
    EXPECT_FALSE(stream.HasDataError()) << "each stream remembers its own damage";
    newer.ClearDataError();
    EXPECT_FALSE(newer.HasDataError());
}

TEST(qkSerializeTag, SectionsNestAndAnExplicitEndCheckIsNotRepeated)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    {
        qkSerializeTag outer(stream, 1);
        qkString name("in");
        {
            qkSerializeTag inner(stream, 2);
            name.Serialize(stream);
            // The explicit check writes the inner end tag here, and the destructor must not write
            // a second one. Otherwise the total would be 29 bytes and not 27.
            EXPECT_TRUE(inner.CheckSectionTag());
        }
        uint32_t value = 9;
        stream.Serialize32(&value);
    }
    EXPECT_EQ(Bytes(stream), std::string("\x01\0\0\x80\xBE\xBE"
                                         "\x02\0\0\x80\xBE\xBE\x03\0\0\0in\0\xED\xED"
                                         "\x09\0\0\0\xED\xED",
                                         27));

    qkStreamReports reports({qkERR_CORRUPT_DATA});
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    {
        qkSerializeTag outer(stream, 1);
        qkString name;
        {
            // When reading, the inner section is left to its destructor. It must consume the end
            // tag before the outer value is read, or that value would begin two bytes early.
            qkSerializeTag inner(stream, 2);
            EXPECT_TRUE(name.Serialize(stream));
        }
        uint32_t value = 0;
        stream.Serialize32(&value);
        EXPECT_EQ(value, 9u);
        EXPECT_STREQ(name.c_str(), "in");
    }
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_FALSE(stream.HasDataError());
}

TEST(qkSerializeTag, ATruncatedSavedObjectIsReportedAtEveryCut)
{
    Sample saved;
    qkStreamBin full;
    full.SetMode(qkSTREAM_MODE_WRITE);
    saved.Serialize(full, 3);
    const std::string bytes = Bytes(full);
    // The whole object takes 4 + 2 + 12 + 2 = 20 bytes, so the cuts run from 0 to 19 and each
    // loses at least part of the end tag. All fields are zero, so no field bytes can be taken for
    // a tag.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        qkStreamReports reports({qkERR_CORRUPT_DATA});
        qkStreamBin stream;
        Load(stream, bytes.substr(0, cut));
        Sample loaded;
        loaded.Serialize(stream, 3);
        EXPECT_TRUE(stream.HasDataError()) << "cut at " << cut;
        // One cut may cause more than one report, so only the minimum is fixed.
        EXPECT_GE(reports.Count(), 1u) << "cut at " << cut;
    }
}

} // namespace
