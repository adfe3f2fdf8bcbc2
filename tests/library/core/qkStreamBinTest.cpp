// Tests of qkStreamBin: reading and writing whole elements, growth, seeking, attached buffers and Open.
#include "qkStreamBin.h"
#include "qkStreamTestSupport.h"

#include "qkReportError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks how a binary stream moves its position, size and capacity while elements are read,
// written and sought, in memory it owns, in a caller's attached buffer and from a disk file. Each
// test prepares a stream with Create, CreateCopy, Attach, Open or a bare switch to write mode,
// then compares the returned element counts with Tell, GetLength and GetCapacity. Content copies
// the buffer by its length, so zero bytes take part in the comparison too. The tests that need
// files run in a fixture with a temporary folder.
std::string Content(qkStreamBin& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}

TEST(qkStreamBin, ReadTransfersWholeElementsOnly)
{
    qkStreamBin stream;
    ASSERT_TRUE(stream.CreateCopy("0123456789", 10));
    EXPECT_EQ(stream.GetMode(), qkSTREAM_MODE_READ);
    uint32_t values[3] = {};
    // Ten bytes hold two whole elements of 4, so the third is not started: the position stops at 8
    // and two bytes stay unread.
    EXPECT_EQ(stream.Serialize(values, 4, 3), 2u);
    EXPECT_EQ(stream.Tell(), 8u);
    EXPECT_EQ(std::memcmp(values, "01234567", 8), 0);
    EXPECT_EQ(stream.Read(values, 4, 1), 0u) << "two bytes left make no whole element";
    EXPECT_EQ(stream.Tell(), 8u);
    char rest[4] = {};
    // With elements of one byte the two left over can still be read, which shows that the failed
    // read above consumed nothing.
    EXPECT_EQ(stream.Read(rest, 1, 4), 2u);
    EXPECT_EQ(stream.Read(rest, 1, 1), 0u) << "at the end";
    EXPECT_EQ(stream.Read(rest, 0, 5), 0u);
}

TEST(qkStreamBin, WriteGrowsByDoublingForSmallWritesAndByNeedForLargeOnes)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    const char ten[] = "abcdefghij";
    // The first write finds no buffer and takes exactly the 10 bytes it needs; the rounding below
    // appears once an existing buffer grows.
    EXPECT_EQ(stream.Write(ten, 1, 10), 10u);
    EXPECT_EQ(stream.GetCapacity(), 10u);
    EXPECT_EQ(stream.GetLength(), 10u);
    EXPECT_EQ(stream.Tell(), 10u);
    // Serialize writes here because of the stream's mode. It serves both directions and so takes a
    // non-const pointer, hence the cast.
    EXPECT_EQ(stream.Serialize(const_cast<char*>("k"), 1, 1), 1u);
    EXPECT_EQ(stream.GetCapacity(), 32u) << "2 x 10 + 15 with the low four bits cleared";
    EXPECT_EQ(Content(stream), "abcdefghijk");

    qkStreamBin large;
    ASSERT_TRUE(large.Create(16));
    ASSERT_EQ(large.Seek(10, qkSEEK_SET), 0);
    const std::string hundred(100, 'x');
    // The write begins inside the 16 bytes, at 10, and ends at 110, which becomes the new length.
    // Growth adds the 100 bytes to the old capacity, not to the position.
    EXPECT_EQ(large.Write(hundred.data(), 1, 100), 100u);
    EXPECT_EQ(large.GetCapacity(), 128u) << "16 + 100 + 15 with the low four bits cleared";
    EXPECT_EQ(large.GetLength(), 110u);
    EXPECT_EQ(large.Tell(), 110u);
}

TEST(qkStreamBin, SeekTable)
{
    struct Case
    {
        int32_t offset;
        int32_t origin;
        int32_t result;
        uint32_t position;
    };
    // Result 0 means moved, 1 means past the end and -1 means before the start or an unknown
    // origin; a refused seek leaves the position at 5. The end itself is allowed: 15 from 5 gives
    // 20.
    const Case cases[] = {
        {0, qkSEEK_END, 0, 20},  {1, qkSEEK_END, 1, 5},   {-1, qkSEEK_SET, -1, 5},
        {0, 3, -1, 5},           {-5, qkSEEK_CUR, 0, 0},  {-6, qkSEEK_CUR, -1, 5},
        {15, qkSEEK_CUR, 0, 20}, {-20, qkSEEK_END, 0, 0}, {21, qkSEEK_SET, 1, 5},
    };
    for (const Case& c : cases)
    {
        qkStreamBin stream;
        ASSERT_TRUE(stream.Create(20));
        ASSERT_EQ(stream.Seek(5, qkSEEK_SET), 0);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.result) << c.offset << " from " << c.origin;
        EXPECT_EQ(stream.Tell(), c.position) << c.offset << " from " << c.origin;
    }
}

TEST(qkStreamBin, AttachedBufferIsNeverGrownAndTakesWholeElementsOnly)
{
    // Declared outside the inner block so that it outlives the stream and can be examined after
    // the stream's destructor has run.
    uint8_t buffer[8] = {};
    {
        qkStreamBin stream;
        ASSERT_TRUE(stream.Attach(buffer, sizeof buffer));
        EXPECT_FALSE(stream.IsOwner());
        EXPECT_FALSE(stream.IsGrowable());
        EXPECT_EQ(stream.GetLength(), 8u) << "a size of 0 is the capacity";
        ASSERT_EQ(stream.Seek(4, qkSEEK_SET), 0);
        const uint32_t values[3] = {0x11111111, 0x22222222, 0x33333333};
        // From position 4 only four bytes are left, so one of the three elements fits and the
        // others are not written.
        EXPECT_EQ(stream.Write(values, 4, 3), 1u);
        EXPECT_EQ(stream.Tell(), 8u);
        EXPECT_EQ(stream.Write(values, 1, 1), 0u) << "at the capacity";
        EXPECT_EQ(stream.GetCapacity(), 8u);
        EXPECT_EQ(stream.GetBuffer(), buffer);
    }
    // The stream is gone and the caller's buffer holds what was written.
    uint32_t last = 0;
    std::memcpy(&last, buffer + 4, 4);
    EXPECT_EQ(last, 0x11111111u);

    qkStreamBin partial;
    ASSERT_TRUE(partial.Attach(buffer, sizeof buffer, 3));
    EXPECT_EQ(partial.GetLength(), 3u);
    ASSERT_EQ(partial.Seek(3, qkSEEK_SET), 0);
    EXPECT_EQ(partial.Write("ab", 1, 2), 2u);
    EXPECT_EQ(partial.GetLength(), 5u) << "the size follows the position";
}

TEST(qkStreamBin, CreateCopyResetAndClose)
{
    qkStreamBin stream;
    ASSERT_TRUE(stream.CreateCopy("abcdef", 6, 4));
    EXPECT_EQ(stream.GetCapacity(), 6u);
    EXPECT_EQ(stream.GetLength(), 4u);
    EXPECT_EQ(stream.Tell(), 0u);
    // Closing drops the buffer and both counts, yet the stream still reports itself as owner and
    // growable.
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    EXPECT_EQ(stream.GetCapacity(), 0u);
    EXPECT_EQ(stream.GetLength(), 0u);
    EXPECT_TRUE(stream.IsOwner());
    EXPECT_TRUE(stream.IsGrowable());
}

// A suite name of its own is needed, because GoogleTest does not let TEST and TEST_F share one.
class qkStreamBinOpen : public qkTempFolderTest
{
};

TEST_F(qkStreamBinOpen, ReadsTheWholeDiskFileAtPositionZero)
{
    WriteBytes("Data/Blob.BIN", std::string("a\r\nb\0c", 6));
    qkStreamBin stream;
    // The name differs from the written one in case and separator, so on a case-sensitive disk
    // Open has to resolve both.
    ASSERT_TRUE(stream.Open(PathOf("data\\blob.bin").c_str()));
    EXPECT_EQ(Content(stream), std::string("a\r\nb\0c", 6)) << "binary: nothing changes";
    EXPECT_EQ(stream.Tell(), 0u);

    WriteBytes("empty.bin", "");
    qkStreamBin empty;
    EXPECT_TRUE(empty.Open(PathOf("empty.bin").c_str()));
    EXPECT_EQ(empty.GetLength(), 0u);
}

TEST_F(qkStreamBinOpen, AMissingFileIsReported)
{
    qkStreamReports reports({qkERR_CORRUPT_DATA});
    qkStreamBin stream;
    const std::string name = PathOf("missing.bin");
    EXPECT_FALSE(stream.Open(name.c_str()));
    ASSERT_EQ(reports.Count(), 1u);
    EXPECT_EQ(reports.Messages()[0], "failed to open file <" + name + ">");
}

} // namespace
