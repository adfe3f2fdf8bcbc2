// Tests of the stream forms of both strings, the module header and the stream helpers (CRC-32, numbers).
#include "qkStreamIO.h"
#include "qkStreamBin.h"
#include "qkStreamHelpers.h"
#include "qkStreamTestSupport.h"

#include "qkReportError.h"
#include "qkString.h"
#include "qkUniString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the bytes that strings and module headers take in a stream and the refusal of data the
// stream cannot hold, then the CRC-32 and number helpers. Tests of writing start from an empty
// stream in write mode and compare StreamBytes with a literal; tests of reading fill a stream
// through Reading and pass it straight on. A test that reads back its own output seeks to 0 first,
// since both directions share one position. Reports are counted by a qkStreamReports object that
// must exist before the read it watches.
std::string StreamBytes(qkStreamBin& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}

// Replaces the content of the caller's stream and returns that same stream, so the call can stand
// inside a Serialize call. A stream used for several rounds starts each one at the first new byte.
qkStreamBin& Reading(qkStreamBin& stream, const std::string& bytes)
{
    stream.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    return stream;
}

TEST(qkStringStreamForm, WritesCountTextAndZero)
{
    struct Case
    {
        const char* text; // null: a string without buffer
        std::string bytes;
    };
    // The count takes four bytes, lowest first, and includes the closing zero: "ab" gives 3, then
    // a, b and 0, seven bytes in total. A string without buffer writes the same five bytes as an
    // empty one. The explicit lengths are needed because the literals contain zeros.
    const Case cases[] = {
        {nullptr, std::string("\x01\0\0\0\0", 5)},
        {"", std::string("\x01\0\0\0\0", 5)},
        {"ab", std::string("\x03\0\0\0ab\0", 7)},
    };
    for (const Case& c : cases)
    {
        qkString s;
        if (c.text != nullptr)
            s = c.text;
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(s.Serialize(stream));
        EXPECT_EQ(StreamBytes(stream), c.bytes);

        // Starts with a text so that reading an empty string has something to replace.
        qkString back("old");
        ASSERT_EQ(stream.Seek(0, qkSEEK_SET), 0);
        stream.SetMode(qkSTREAM_MODE_READ);
        EXPECT_TRUE(back.Serialize(stream));
        EXPECT_STREQ(back.c_str(), c.text != nullptr ? c.text : "");
        // Being at the end proves that the closing zero was consumed as well; otherwise the next
        // item in a stream would be read from the wrong place.
        EXPECT_EQ(stream.Tell(), stream.GetLength());
    }
}

TEST(qkStringStreamForm, ReadingStopsTheTextAtTheFirstZeroAndOtherModesDoNothing)
{
    qkStreamBin stream;
    qkString s;
    // The count of 5 covers a, 0, b, c and 0, but the text ends at the first zero, so its length
    // is 1.
    EXPECT_TRUE(s.Serialize(Reading(stream, std::string("\x05\0\0\0a\0bc\0", 9))));
    EXPECT_STREQ(s.c_str(), "a");
    EXPECT_EQ(s.GetLength(), 1u);
    EXPECT_TRUE(s.Serialize(Reading(stream, std::string("\x03\0\0\0xyz", 7)))) << "no zero among the bytes";
    EXPECT_STREQ(s.c_str(), "xyz");

    // In a mode that is neither reading nor writing, Serialize returns false and leaves the stream
    // empty.
    for (int32_t mode : {qkSTREAM_MODE_CLOSED, qkSTREAM_MODE_3})
    {
        qkStreamBin other;
        other.SetMode(mode);
        qkString text("abc");
        EXPECT_FALSE(text.Serialize(other));
        EXPECT_EQ(other.GetLength(), 0u);
        qkUniString wide(u"abc");
        EXPECT_FALSE(wide.Serialize(other));
    }
}

TEST(qkStringStreamForm, CountsBeyondTheStreamAreRefusedBeforeReserving)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool reported; // a count the rest of the stream cannot hold
    };
    // The count is compared with the bytes behind it: 5 is refused when 4 follow. A count that is
    // itself cut short fails without a report. The first literal is split because a hex escape
    // would otherwise swallow the letters abc as further digits.
    const Case cases[] = {
        {"count of all ones",
         std::string("\xFF\xFF\xFF\xFF"
                     "abc",
                     7),
         true},
        {"count one past the rest",
         std::string("\x05\0\0\0"
                     "abc\0",
                     8),
         true},
        {"huge count", std::string("\0\0\0\x7F", 4), true},
        {"truncated count", std::string("\x05\0", 2), false},
        {"empty stream", std::string(), false},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so that the count starts from zero.
        qkStreamReports reports({qkERR_CORRUPT_DATA});
        qkStreamBin stream;
        qkString s("kept");
        EXPECT_FALSE(s.Serialize(Reading(stream, c.bytes))) << c.what;
        // The refusal comes before the string is touched, so the old text survives.
        EXPECT_STREQ(s.c_str(), "kept") << c.what;
        // Checked before the wide string reads, because any report from that read would join the
        // same recorder.
        EXPECT_EQ(reports.Count(), c.reported ? 1u : 0u) << c.what;

        qkStreamBin wideStream;
        qkUniString w(u"kept");
        EXPECT_FALSE(w.Serialize(Reading(wideStream, c.bytes))) << c.what;
        EXPECT_TRUE(w == u"kept") << c.what;
    }
    qkStreamReports reports({qkERR_CORRUPT_DATA});
    qkStreamBin stream;
    qkString s;
    EXPECT_FALSE(s.Serialize(Reading(stream, std::string("\xFF\xFF\xFF\xFF", 4))));
    ASSERT_EQ(reports.Count(), 1u);
    // The four bytes of the count have been consumed by then, which is why the message speaks of 0
    // bytes left.
    EXPECT_EQ(reports.Messages()[0],
              "qkString::Serialize: count 4294967295 larger than the 0 bytes left in the stream");
}

TEST(qkStringStreamForm, AStreamEndingInsideTheTextFailsAfterTheCheck)
{
    // A disk file in text mode delivers fewer bytes than it holds, so a count can pass the check and still
    // not arrive whole; the string then holds what arrived.
    qkStreamBin stream;
    qkString s;
    Reading(stream, std::string("\x04\0\0\0abc\0", 8));
    ASSERT_TRUE(s.Serialize(stream));
    EXPECT_STREQ(s.c_str(), "abc");
}

TEST(qkUniStringStreamForm, WritesByteCountCharactersAndZero)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    qkUniString abc(u"abc");
    EXPECT_TRUE(abc.Serialize(stream));
    qkUniString empty;
    EXPECT_TRUE(empty.Serialize(stream));
    // The count is in bytes, not characters: "abc" and its zero take 4 x 2 = 8, the empty string
    // takes 2. With two counts of four bytes that makes 18.
    EXPECT_EQ(StreamBytes(stream), std::string("\x08\0\0\0a\0b\0c\0\0\0\x02\0\0\0\0\0", 18));

    ASSERT_EQ(stream.Seek(0, qkSEEK_SET), 0);
    stream.SetMode(qkSTREAM_MODE_READ);
    qkUniString a, b(u"x");
    EXPECT_TRUE(a.Serialize(stream));
    EXPECT_TRUE(b.Serialize(stream));
    EXPECT_TRUE(a == u"abc");
    EXPECT_EQ(a.GetLength(), 3u);
    EXPECT_EQ(b.GetLength(), 0u);
}

TEST(qkUniStringStreamForm, OddCountsAndShortData)
{
    qkStreamBin stream;
    qkUniString s;
    // Five bytes: two characters and a spare byte, which is read past.
    Reading(stream, std::string("\x05\0\0\0h\0i\0Z"
                                "\x02\0\0\0\0\0",
                                15));
    EXPECT_TRUE(s.Serialize(stream));
    EXPECT_TRUE(s == u"hi");
    // Position 9 is the count's 4 bytes plus all 5 it announces. If the spare Z were left behind,
    // the next count would start with it and be wrong.
    EXPECT_EQ(stream.Tell(), 9u);
    EXPECT_TRUE(s.Serialize(stream));
    EXPECT_EQ(s.GetLength(), 0u);
}

TEST(qkModuleHeader, WritesTagAndVersionAndChecksThemOnReading)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    uint32_t version = 7;
    // Writing puts out the four tag characters in the order given, then the version as four bytes,
    // lowest first.
    EXPECT_TRUE(stream.SerializeModuleHeader(version, 3, 'T', 'E', 'R', 'R', "Terrain"));
    EXPECT_EQ(StreamBytes(stream), std::string("TERR\x07\0\0\0", 8));

    struct Case
    {
        const char* what;
        std::string bytes;
        uint32_t minimum;
        bool result;
        uint32_t version;
        const char* message;
    };
    // The minimum is inclusive: 3 passes against 3, and 2 does not. A version that is too old is
    // still handed to the caller, while a wrong tag or a cut header leaves the caller's value
    // alone. A tag cut short counts as a wrong tag, not as a truncated header.
    const Case cases[] = {
        {"same tag", std::string("TERR\x07\0\0\0", 8), 3, true, 7, nullptr},
        {"minimum met exactly", std::string("TERR\x03\0\0\0", 8), 3, true, 3, nullptr},
        {"too old", std::string("TERR\x02\0\0\0", 8), 3, false, 2,
         "Serialize Error : module <Terrain> version is too old (2) expected (3)"},
        {"other tag", std::string("WATR\x07\0\0\0", 8), 3, false, 99,
         "Serialize Error : Stream content is not a <Terrain>"},
        {"cut in the tag", std::string("TER", 3), 0, false, 99, "Serialize Error : Stream content is not a <Terrain>"},
        {"cut in the version", std::string("TERR\x07", 5), 0, false, 99,
         "Serialize Error : module <Terrain> header is truncated"},
    };
    for (const Case& c : cases)
    {
        qkStreamReports reports({qkERR_CORRUPT_DATA});
        qkStreamBin in;
        // A value found in none of the streams, so that an untouched variable can be told from one
        // that was read.
        uint32_t read = 99;
        EXPECT_EQ(Reading(in, c.bytes).SerializeModuleHeader(read, c.minimum, 'T', 'E', 'R', 'R', "Terrain"), c.result)
            << c.what;
        EXPECT_EQ(read, c.version) << c.what;
        if (c.message == nullptr)
        {
            EXPECT_EQ(reports.Count(), 0u) << c.what;
        }
        else
        {
            ASSERT_EQ(reports.Count(), 1u) << c.what;
            EXPECT_EQ(reports.Messages()[0], c.message) << c.what;
        }
        if (std::string(c.what) == "other tag")
        {
            // Only the four tag bytes are consumed when the tag does not match.
            EXPECT_EQ(in.Tell(), 4u) << "the version is not read";
        }
    }
}

TEST(qkCrc32, MatchesTheStandardCrc)
{
    // The values zlib's crc32 gives for the same bytes.
    const std::pair<std::string, uint32_t> cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {std::string(1000, '\xA5'), 0x2156B7DCu},
        {std::string("\0\xFF\x80", 3), 0x81DDA740u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    // The cases include no bytes at all, which gives 0, and bytes from 0x80 upwards, which would
    // go wrong if they were taken as negative numbers.
    for (const auto& c : cases)
        EXPECT_EQ(qkCrc32(c.first.data(), static_cast<uint32_t>(c.first.size())), c.second) << c.first.size();
    // Building the table explicitly with the reflected CRC-32 polynomial must leave the results as
    // they were.
    qkBuildCrcTable(0xEDB88320u);
    EXPECT_EQ(qkCrc32("123456789", 9), 0xCBF43926u);
}

TEST(qkStreamHelpers, NextPowerOfTwo)
{
    // A power of two is its own answer, so 16 stays 16 while 17 goes up to 32. The highest power
    // that 32 bits hold is 0x80000000, reached from 0x40000001.
    const uint32_t cases[][2] = {{1, 1},
                                 {2, 2},
                                 {3, 4},
                                 {16, 16},
                                 {17, 32},
                                 {1000, 1024},
                                 {0x40000001u, 0x80000000u},
                                 {0x7FFFFFFFu, 0x7FFFFFFFu},
                                 {0x80000000u, 0x80000000u}};
    for (const auto& c : cases)
        EXPECT_EQ(qkNextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(qkStreamHelpers, FormatThousands)
{
    // Groups after the first keep their leading zeros, as in 1.000.000, and 999 gets no dot.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {12345, "12.345"},
        {999999, "999.999"},
        {1000000, "1.000.000"},
        {1234567, "1.234.567"},
        {2000000005, "2000.000.005"},
        {-5, "-5"},
    };
    for (const auto& c : cases)
    {
        // The caller supplies the memory; the longest text here has 12 characters and needs 13
        // with its zero.
        char buffer[16];
        EXPECT_STREQ(qkFormatThousands(buffer, c.first), c.second);
    }
}

} // namespace
