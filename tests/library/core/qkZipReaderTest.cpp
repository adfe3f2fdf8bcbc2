// Tests of the archive reader and writer at the level of the bytes: layout, both signatures, limits, bad input.
#include "qkZipReader.h"
#include "qkMem.h"
#include "qkZipTestSupport.h"
#include "qkZipWriter.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

struct Entry
{
    std::string m_Name;
    qkZipBytes m_Data;
    bool m_Store = false;
};

struct ReaderDeleter
{
    void operator()(qkZipReader* reader) const { qkDELETE(reader); }
};
using ReaderPtr = std::unique_ptr<qkZipReader, ReaderDeleter>;

class qkZipLayoutTest : public qkZipFolderTest
{
protected:
    std::string WriteArchive(const std::string& name, const std::vector<Entry>& entries, bool variant = true,
                             uint32_t dosDate = 0)
    {
        const std::string path = PathOf(name);
        qkZipWriter* writer = qkZipWriter::Open(path.c_str(), false);
        EXPECT_NE(writer, nullptr);
        if (writer == nullptr)
            return path;
        for (const Entry& e : entries)
        {
            EXPECT_EQ(writer->OpenNewFile(e.m_Name.c_str(), dosDate, e.m_Store ? 0 : 8, e.m_Store ? 0 : 8, variant),
                      qkZipWriter::OK);
            EXPECT_EQ(writer->Write(e.m_Data.data(), uint32_t(e.m_Data.size())), qkZipWriter::OK);
            EXPECT_EQ(writer->CloseFile(), qkZipWriter::OK);
        }
        EXPECT_EQ(writer->Close(variant), qkZipWriter::OK);
        qkDELETE(writer);
        return path;
    }

    static ReaderPtr OpenReader(const std::string& path) { return ReaderPtr(qkZipReader::Open(path.c_str())); }

    // Every entry of the archive, name and data, in central-directory order; stops at the first failure,
    // which it records in the error.
    static std::vector<Entry> ReadAll(qkZipReader& reader, int64_t* error = nullptr)
    {
        std::vector<Entry> entries;
        int64_t result = reader.GoToFirstFile();
        for (; result == qkZipReader::OK; result = reader.GoToNextFile())
        {
            qkZipEntryInfo info;
            char name[1024];
            result = reader.GetCurrentFileInfo(&info, name, sizeof name);
            if (result != qkZipReader::OK)
                break;
            Entry e{name, {}, info.m_CompressionMethod == 0};
            result = reader.OpenCurrentFile();
            if (result == qkZipReader::OK)
            {
                e.m_Data.resize(info.m_UncompressedSize);
                result = reader.ReadCurrentFile(e.m_Data.data(), uint32_t(e.m_Data.size()));
            }
            reader.CloseCurrentFile();
            if (result < 0)
                break;
            if (result != int64_t(e.m_Data.size()))
            {
                result = -1000;
                break;
            }
            entries.push_back(e);
        }
        if (error != nullptr)
            *error = result == qkZipReader::END_OF_LIST ? 0 : result;
        return entries;
    }

    std::vector<Entry> Sample() const
    {
        return {{"data/text.txt", Pattern(20000)}, {"Data/Noise.BIN", Noise(5000), true}, {"empty", {}}};
    }
};

} // namespace

TEST_F(qkZipLayoutTest, WritesBothSignatureFormsAndReadsThemBack)
{
    for (bool variant : {true, false})
    {
        SCOPED_TRACE(variant ? "QL" : "PK");
        const std::string path = WriteArchive("a.pak", Sample(), variant, 0x5A8C6B21);
        const qkZipBytes bytes = ReadBytes(path);
        const uint8_t first = variant ? 'Q' : 'P', second = variant ? 'L' : 'K';
        ASSERT_GE(bytes.size(), 22u);
        EXPECT_EQ(qkZipBytes(bytes.begin(), bytes.begin() + 4), (qkZipBytes{first, second, 3, 4}));
        EXPECT_EQ(qkZipBytes(bytes.end() - 22, bytes.end() - 18), (qkZipBytes{first, second, 5, 6}));
        const uint32_t centralOffset = Get32(bytes, bytes.size() - 6);
        EXPECT_EQ(qkZipBytes(bytes.begin() + centralOffset, bytes.begin() + centralOffset + 4),
                  (qkZipBytes{first, second, 1, 2}));
        // Local header of the first (deflated) entry: version 20, flag 2, method 8, sizes filled in.
        EXPECT_EQ(Get16(bytes, 4), 20u);
        EXPECT_EQ(Get16(bytes, 6), 2u);
        EXPECT_EQ(Get16(bytes, 8), 8u);
        EXPECT_EQ(Get32(bytes, 10), 0x5A8C6B21u);
        const qkZipBytes text = Pattern(20000);
        EXPECT_EQ(Get32(bytes, 14), uint32_t(crc32(0, text.data(), uInt(text.size()))));
        EXPECT_EQ(Get32(bytes, 22), 20000u);
        EXPECT_LT(Get32(bytes, 18), 20000u);
        // The deflated entry is text to zlib, which the central header's internal attributes record.
        EXPECT_EQ(Get16(bytes, centralOffset + 36), 1u);

        ReaderPtr reader = OpenReader(path);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->GetEntryCount(), 3u);
        int64_t error = 0;
        const std::vector<Entry> read = ReadAll(*reader, &error);
        EXPECT_EQ(error, 0);
        ASSERT_EQ(read.size(), 3u);
        for (size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ(read[i].m_Name, Sample()[i].m_Name);
            EXPECT_EQ(read[i].m_Data, Sample()[i].m_Data);
            EXPECT_EQ(read[i].m_Store, Sample()[i].m_Store);
        }
    }
}

TEST_F(qkZipLayoutTest, StoredEntryHasFlagAndMethodZeroAndDateSplits)
{
    const std::string path = WriteArchive("s.pak", {{"x", TextBytes("hello"), true}}, true, 0x5A8C6B21);
    const qkZipBytes bytes = ReadBytes(path);
    EXPECT_EQ(Get16(bytes, 6), 0u);
    EXPECT_EQ(Get16(bytes, 8), 0u);
    ReaderPtr reader = OpenReader(path);
    ASSERT_TRUE(reader);
    qkZipEntryInfo info;
    ASSERT_EQ(reader->GetCurrentFileInfo(&info, nullptr, 0), qkZipReader::OK);
    // Date 0x5A8C: year 45 + 1980, month 4 (counted from 0), day 12; time 0x6B21: 13:25:02.
    EXPECT_EQ(info.m_Year, 2025u);
    EXPECT_EQ(info.m_Month, 3u);
    EXPECT_EQ(info.m_Day, 12u);
    EXPECT_EQ(info.m_Hour, 13u);
    EXPECT_EQ(info.m_Minute, 25u);
    EXPECT_EQ(info.m_Second, 2u);
    EXPECT_EQ(info.m_CompressedSize, 5u);
    EXPECT_EQ(info.m_LocalHeaderOffset, 0u);
    EXPECT_EQ(info.m_EntryNumber, 0u);
}

TEST_F(qkZipLayoutTest, ReadsArchivesMixingSignaturesAndWithPrefixedData)
{
    std::string path = WriteArchive("m.pak", Sample(), true);
    qkZipBytes bytes = ReadBytes(path);
    // Turn the first local header and the end record to the standard form, leaving the rest as they are.
    bytes[0] = 'P';
    bytes[1] = 'K';
    bytes[bytes.size() - 22] = 'P';
    bytes[bytes.size() - 21] = 'K';
    qkZipBytes prefixed = TextBytes("#!/bin/sh\nexit 0\n");
    prefixed.insert(prefixed.end(), bytes.begin(), bytes.end());
    for (const qkZipBytes& variant : {bytes, prefixed})
    {
        WriteBytes(path, variant);
        ReaderPtr reader = OpenReader(path);
        ASSERT_TRUE(reader);
        int64_t error = 0;
        EXPECT_EQ(ReadAll(*reader, &error).size(), 3u);
        EXPECT_EQ(error, 0);
    }
}

TEST_F(qkZipLayoutTest, LocatesNamesIgnoringTheCaseOfLettersAndRestoresOnFailure)
{
    ReaderPtr reader = OpenReader(WriteArchive("l.pak", Sample()));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->LocateFile("DATA/NOISE.bin"), qkZipReader::OK);
    qkZipEntryInfo info;
    ASSERT_EQ(reader->GetCurrentFileInfo(&info, nullptr, 0), qkZipReader::OK);
    EXPECT_EQ(info.m_EntryNumber, 1u);
    EXPECT_EQ(reader->LocateFile("missing"), qkZipReader::END_OF_LIST);
    ASSERT_EQ(reader->GetCurrentFileInfo(&info, nullptr, 0), qkZipReader::OK);
    EXPECT_EQ(info.m_EntryNumber, 1u);
    EXPECT_EQ(reader->LocateFile(std::string(256, 'a').c_str()), qkZipReader::PARAM_ERROR);
    // Moving past the last entry fails and keeps it current.
    ASSERT_EQ(reader->LocateFile("empty"), qkZipReader::OK);
    EXPECT_EQ(reader->GoToNextFile(), qkZipReader::END_OF_LIST);
    EXPECT_TRUE(reader->HasCurrentFile());
}

TEST_F(qkZipLayoutTest, AnArchiveOfOnlyItsEndRecordDoesNotOpen)
{
    const std::string path = WriteArchive("e.pak", {});
    EXPECT_EQ(ReadBytes(path).size(), 22u);
    EXPECT_FALSE(OpenReader(path));
    EXPECT_EQ(qkZipWriter::Open(path.c_str(), true), nullptr);
}

TEST_F(qkZipLayoutTest, AppendingKeepsTheEntriesAndAddsNewOnes)
{
    const std::string path = WriteArchive("p.pak", Sample(), false);
    qkZipWriter* writer = qkZipWriter::Open(path.c_str(), true);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->GetEntryCount(), 3u);
    const qkZipBytes more = Pattern(3000, 9);
    ASSERT_EQ(writer->OpenNewFile("more", 0, 8, 8, true), qkZipWriter::OK);
    ASSERT_EQ(writer->Write(more.data(), uint32_t(more.size())), qkZipWriter::OK);
    ASSERT_EQ(writer->Close(true), qkZipWriter::OK);
    qkDELETE(writer);
    const qkZipBytes bytes = ReadBytes(path);
    EXPECT_EQ(bytes[0], 'P');                 // kept entries keep their headers
    EXPECT_EQ(bytes[bytes.size() - 22], 'Q'); // the new end record has the writer's form
    ReaderPtr reader = OpenReader(path);
    ASSERT_TRUE(reader);
    const std::vector<Entry> read = ReadAll(*reader);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[3].m_Name, "more");
    EXPECT_EQ(read[3].m_Data, more);
    EXPECT_EQ(read[0].m_Data, Sample()[0].m_Data);
}

TEST_F(qkZipLayoutTest, AnAbandonedEntryLeavesNoTrace)
{
    const std::string path = PathOf("ab.pak");
    qkZipWriter* writer = qkZipWriter::Open(path.c_str(), false);
    ASSERT_NE(writer, nullptr);
    const qkZipBytes data = Pattern(50000);
    ASSERT_EQ(writer->OpenNewFile("kept", 0, 8, 8, true), qkZipWriter::OK);
    ASSERT_EQ(writer->Write(data.data(), uint32_t(data.size())), qkZipWriter::OK);
    ASSERT_EQ(writer->OpenNewFile("dropped", 0, 8, 8, true), qkZipWriter::OK);
    ASSERT_EQ(writer->Write(data.data(), uint32_t(data.size())), qkZipWriter::OK);
    writer->AbandonFile();
    ASSERT_EQ(writer->Close(true), qkZipWriter::OK);
    qkDELETE(writer);
    ReaderPtr reader = OpenReader(path);
    ASSERT_TRUE(reader);
    int64_t error = 0;
    const std::vector<Entry> read = ReadAll(*reader, &error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].m_Data, data);
}

TEST_F(qkZipLayoutTest, NamesOfZeroAndOfTheLargestLength)
{
    const std::string longName(0xFFFF, 'n');
    const std::string path = WriteArchive("n.pak", {{"", TextBytes("a")}, {longName, TextBytes("b")}});
    ReaderPtr reader = OpenReader(path);
    ASSERT_TRUE(reader);
    const std::vector<Entry> read = ReadAll(*reader);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].m_Name, "");
    EXPECT_EQ(read[1].m_Name, std::string(1023, 'n')); // cut to the caller's buffer
    EXPECT_EQ(read[1].m_Data, TextBytes("b"));

    qkZipWriter* writer = qkZipWriter::Open(PathOf("n2.pak").c_str(), false);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->OpenNewFile(std::string(0x10000, 'n').c_str(), 0, 8, 8, true), qkZipWriter::FORMAT_LIMIT);
    EXPECT_EQ(writer->Close(true), qkZipWriter::OK);
    qkDELETE(writer);
}

TEST_F(qkZipLayoutTest, RefusesTheEntryBeyondTheLargestCount)
{
    const std::string path = PathOf("many.pak");
    qkZipWriter* writer = qkZipWriter::Open(path.c_str(), false);
    ASSERT_NE(writer, nullptr);
    char name[16];
    for (uint32_t i = 0; i < qkZipWriter::s_MaxEntries; ++i)
    {
        std::snprintf(name, sizeof name, "%u", i);
        ASSERT_EQ(writer->OpenNewFile(name, 0, 0, 0, true), qkZipWriter::OK);
    }
    EXPECT_EQ(writer->OpenNewFile("one too many", 0, 0, 0, true), qkZipWriter::FORMAT_LIMIT);
    EXPECT_EQ(writer->Close(true), qkZipWriter::OK);
    qkDELETE(writer);
    ReaderPtr reader = OpenReader(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetEntryCount(), 65535u);
    EXPECT_EQ(reader->LocateFile("65534"), qkZipReader::OK);
}

TEST_F(qkZipLayoutTest, TruncatedArchivesNeverOpen)
{
    const qkZipBytes bytes =
        ReadBytes(WriteArchive("t.pak", {{"a.txt", TextBytes("hello hello hello")}, {"b", TextBytes("world"), true}}));
    const std::string path = PathOf("cut.pak");
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        WriteBytes(path, qkZipBytes(bytes.begin(), bytes.begin() + length));
        EXPECT_FALSE(OpenReader(path)) << length;
    }
}

// Each case breaks one field of a valid archive; the reader must refuse what it cannot read, and never
// hand out bytes it did not inflate.
TEST_F(qkZipLayoutTest, BrokenFieldsGiveErrorsNotData)
{
    const qkZipBytes good = ReadBytes(WriteArchive("g.pak", Sample()));
    const size_t end = good.size() - 22;
    const size_t central = Get32(good, end + 16);
    const size_t secondLocal = 30 + 13 + Get32(good, 18);
    struct Case
    {
        const char* m_What;
        std::function<void(qkZipBytes&)> m_Break;
        bool m_Opens;
    };
    const Case cases[] = {
        {"end record disk number", [&](qkZipBytes& b) { Put16(b, end + 4, 1); }, false},
        {"entry counts differ", [&](qkZipBytes& b) { Put16(b, end + 8, 2); }, false},
        {"directory larger than the file", [&](qkZipBytes& b) { Put32(b, end + 12, 0x7FFFFFFF); }, false},
        {"more entries than headers", [&](qkZipBytes& b) { Put16(b, end + 8, 9), Put16(b, end + 10, 9); }, true},
        {"directory offset beyond the end record", [&](qkZipBytes& b) { Put32(b, end + 16, uint32_t(central + 1)); },
         false},
        {"directory offset short by one", [&](qkZipBytes& b) { Put32(b, end + 16, uint32_t(central - 1)); }, true},
        {"central signature", [&](qkZipBytes& b) { b[central] = 'X'; }, true},
        {"local signature", [&](qkZipBytes& b) { b[0] = 'X'; }, true},
        {"local method", [&](qkZipBytes& b) { Put16(b, 8, 0); }, true},
        {"both methods unknown", [&](qkZipBytes& b) { Put16(b, 8, 12), Put16(b, central + 10, 12); }, true},
        {"local size differs", [&](qkZipBytes& b) { Put32(b, 22, 1); }, true},
        {"local offset beyond the file", [&](qkZipBytes& b) { Put32(b, central + 42, 0x7FFFFFF0); }, true},
        {"name length beyond the directory", [&](qkZipBytes& b) { Put16(b, central + 28, 0xFFFF); }, true},
        {"corrupt deflate data", [&](qkZipBytes& b) { std::memset(&b[30 + 13], 0xFF, 8); }, true},
        {"bomb: declared size absurd",
         [&](qkZipBytes& b) { Put32(b, 22, 0xFFFFFFF0), Put32(b, central + 24, 0xFFFFFFF0); }, true},
        {"declared size above the data", [&](qkZipBytes& b) { Put32(b, 22, 20001), Put32(b, central + 24, 20001); },
         true},
        {"compressed size beyond the directory",
         [&](qkZipBytes& b) { Put32(b, 18, 0x100000), Put32(b, central + 20, 0x100000); }, true},
        {"stored sizes differ",
         [&](qkZipBytes& b) { Put32(b, secondLocal + 22, 6000), Put32(b, central + 46 + 13 + 24, 6000); }, true},
    };
    const std::string path = PathOf("broken.pak");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        qkZipBytes bytes = good;
        c.m_Break(bytes);
        WriteBytes(path, bytes);
        ReaderPtr reader = OpenReader(path);
        ASSERT_EQ(bool(reader), c.m_Opens);
        if (!reader)
            continue;
        int64_t error = 0;
        const std::vector<Entry> read = ReadAll(*reader, &error);
        EXPECT_NE(error, 0);
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i].m_Data, Sample()[i].m_Data);
    }
}

TEST_F(qkZipLayoutTest, AWrongCrcIsNotChecked)
{
    qkZipBytes bytes = ReadBytes(WriteArchive("c.pak", Sample()));
    const size_t central = Get32(bytes, bytes.size() - 6);
    Put32(bytes, 14, 0x12345678);
    Put32(bytes, central + 16, 0x12345678);
    WriteBytes(PathOf("c.pak"), bytes);
    ReaderPtr reader = OpenReader(PathOf("c.pak"));
    ASSERT_TRUE(reader);
    int64_t error = 0;
    EXPECT_EQ(ReadAll(*reader, &error).size(), 3u);
    EXPECT_EQ(error, 0);
}
