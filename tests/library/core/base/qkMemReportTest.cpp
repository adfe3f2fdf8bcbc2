// Tests of the memory tables: the dotted numbers, the rows of both tables and the whole tables' frames.
#include "qkMemReport.h"
#include "qkMem.h"
#include "qkMemAllocator.h"
#include "qkMemNodeAlloc.h"
#include "qkMemStats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A category that no other test of the binary uses, and one that nobody ever allocates in.
constexpr uint32_t s_ReportCategory = 12;
constexpr uint32_t s_UnusedCategory = 15;

std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}

// The formatter writes into the local buffer, and its result becomes a std::string before that
// buffer goes out of scope.
std::string Number(uint64_t value)
{
    char text[qkMEM_NUMBER_TEXT_SIZE];
    return qkMemFormatNumber(text, value);
}

// Pads on the left up to the column width: "40" at width 10 gets eight spaces in front. A text
// that is already as wide or wider comes back uncut and then widens the expected column.
std::string Right(const std::string& text, size_t width)
{
    return text.size() >= width ? text : Repeat(' ', width - text.size()) + text;
}

// Splits a table into lines that keep their closing '\n', so a row without its line end differs
// from the expected one. An empty text gives no lines.
std::vector<std::string> Lines(const char* text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text; *p; ++p)
    {
        line += *p;
        if (*p == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
    }
    // A last piece with no line end still becomes a line; otherwise text after the last '\n' would
    // escape the comparison.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The heap belongs to the process-wide manager, so request counts, peaks and hit counters carry
// over from one test to the next. Expected rows are therefore built from the live statistics, and
// blocks are freed at the end of a test.
class qkMemReportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Mem = qkMem::Get();
        ASSERT_NE(m_Mem, nullptr);
        // No nodes at first, four per growth step, 64 bytes a node: a request of up to 64 bytes is
        // a hit, a larger one a miss.
        m_Mem->SetCategory(s_ReportCategory, "ReportTest", 0, 4, 64);
    }

    const qkMemAllocator& Heap() const { return *m_Mem->GetHeap(s_ReportCategory); }

    qkMem* m_Mem = nullptr;
};

} // namespace

TEST(qkMemFormatNumber, PutsADotBeforeEachGroupOfThreeDigits)
{
    // The cases lie on both sides of each new dot, such as 999 and 1000. Groups with leading
    // zeros, as in 12.005.678, show that inner groups keep all three digits.
    const struct
    {
        uint64_t m_Value;
        const char* m_Text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.000"},
        {1001, "1.001"},
        {12345, "12.345"},
        {999999, "999.999"},
        {1000000, "1.000.000"},
        {12005678, "12.005.678"},
        {4294967295u, "4294.967.295"}, // the millions are not grouped any further
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number(c.m_Value), c.m_Text) << c.m_Value;
}

TEST_F(qkMemReportTest, AllocatorRowShowsTheHeapAndAddsItsFiguresToTheSums)
{
    void* block = m_Mem->Alloc(40, 1, s_ReportCategory, qkMEM_KIND_RAW, "report.cpp", 1);
    ASSERT_NE(block, nullptr);
    // Read after the request and before the row is made, so both see the same state. The count
    // covers all requests so far, not just this one, hence it cannot be a fixed number.
    const uint64_t count = Heap().GetStats().m_AllocCount;
    const uint64_t real = Heap().GetNodes().GetRealBytes();
    const uint64_t peak = Heap().GetNodes().GetRealPeak();

    char row[qkMEM_ROW_TEXT_SIZE];
    // Starting from 1 to 4 instead of zero tells adding from overwriting: the byte sum must become
    // 1 + 40 = 41, not 40.
    uint64_t sums[4] = {1, 2, 3, 4};
    ASSERT_TRUE(m_Mem->FormatAllocatorRow(row, s_ReportCategory, sums));
    EXPECT_EQ(std::string(row), "| ReportTest       |         40 | " + Right(Number(count), 10) + " | " +
                                    Right(Number(real), 10) + " | " + Right(Number(peak), 10) + " |\n");
    EXPECT_EQ(sums[0], 1u + 40u);
    EXPECT_EQ(sums[1], 2u + count);
    EXPECT_EQ(sums[2], 3u + real);
    EXPECT_EQ(sums[3], 4u + peak);

    m_Mem->Free(block, qkMEM_KIND_RAW, "report.cpp", 2);
}

// The two rows hang on different figures. The allocator row goes once no bytes are in use, while
// the node row stays because Free does not take back the hits of the two 24-byte requests on
// 64-byte nodes.
TEST_F(qkMemReportTest, AFreedHeapLosesItsAllocatorRowButKeepsItsNodeRow)
{
    void* first = m_Mem->Alloc(24, 1, s_ReportCategory, qkMEM_KIND_OBJECT, "report.cpp", 1);
    void* second = m_Mem->Alloc(24, 1, s_ReportCategory, qkMEM_KIND_OBJECT, "report.cpp", 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    m_Mem->Free(first, qkMEM_KIND_OBJECT, "report.cpp", 3);
    m_Mem->Free(second, qkMEM_KIND_OBJECT, "report.cpp", 4);

    char row[qkMEM_ROW_TEXT_SIZE];
    std::memset(row, '#', sizeof(row));
    uint64_t sums[4] = {1, 2, 3, 4};
    EXPECT_FALSE(m_Mem->FormatAllocatorRow(row, s_ReportCategory, sums));
    EXPECT_EQ(row[0], '#') << "an empty row writes nothing";
    EXPECT_EQ(sums[0], 1u);
    EXPECT_EQ(sums[1], 2u);
    EXPECT_EQ(sums[2], 3u);
    EXPECT_EQ(sums[3], 4u);

    ASSERT_TRUE(m_Mem->FormatNodeRow(row, s_ReportCategory));
    // With position 0, rfind can match only at the start, so this is a prefix test; the figures
    // after the name depend on what ran before.
    EXPECT_EQ(std::string(row).rfind("| ReportTest       | ", 0), 0u) << row;
}

TEST_F(qkMemReportTest, NodeRowShowsNodesChunksHitsMissesAndTheTruncatedAverageMiss)
{
    // Two misses of 100 and 101 bytes make an average of 100.5, shown as 100 when nothing else missed.
    void* blocks[] = {m_Mem->Alloc(16, 1, s_ReportCategory, qkMEM_KIND_RAW, "report.cpp", 1),
                      m_Mem->Alloc(100, 1, s_ReportCategory, qkMEM_KIND_RAW, "report.cpp", 2),
                      m_Mem->Alloc(101, 1, s_ReportCategory, qkMEM_KIND_RAW, "report.cpp", 3)};
    for (void* block : blocks)
        ASSERT_NE(block, nullptr);
    // A reference to the live statistics, not a copy: nothing may be requested or freed in this
    // category until the row has been compared.
    const qkMemStats& stats = Heap().GetStats();

    char row[qkMEM_ROW_TEXT_SIZE];
    ASSERT_TRUE(m_Mem->FormatNodeRow(row, s_ReportCategory));
    std::string expected = "| ReportTest       | " + Right(Number(stats.m_NodeTotal), 9) + " | ";
    // The order of this list is the column order of the row.
    for (uint64_t figure : {uint64_t(stats.m_ChunkCount), uint64_t(stats.m_Hits), uint64_t(stats.m_HitsHalf),
                            uint64_t(stats.m_HitsQuarter), uint64_t(stats.m_Misses), uint64_t(stats.m_Misses15),
                            uint64_t(stats.m_Misses20)})
        expected += Right(Number(figure), 9) + " | ";
    expected += Right(Number(uint64_t(stats.m_AvgMissSize)), 9) + " |\n";
    EXPECT_EQ(std::string(row), expected);
    // After SetUp the pool had no nodes, so the 16-byte request brought one growth step of four.
    EXPECT_GE(stats.m_NodeTotal, 4u);
    EXPECT_GE(stats.m_ChunkCount, 1u);
    // The counters outlive the test, so a repeated run in the same process finds more than two
    // misses and skips this check.
    if (stats.m_Misses == 2)
    {
        EXPECT_NE(std::string(row).find("|       100 |\n"), std::string::npos) << row;
    }

    for (void* block : blocks)
        m_Mem->Free(block, qkMEM_KIND_RAW, "report.cpp", 4);
}

TEST_F(qkMemReportTest, AHeapWithoutHitsOrBytesHasNoRows)
{
    char row[qkMEM_ROW_TEXT_SIZE];
    std::memset(row, '#', sizeof(row));
    uint64_t sums[4] = {0, 0, 0, 0};
    EXPECT_FALSE(m_Mem->FormatAllocatorRow(row, s_UnusedCategory, sums));
    EXPECT_FALSE(m_Mem->FormatNodeRow(row, s_UnusedCategory));
    EXPECT_EQ(row[0], '#');
    // The category count is itself the first number past the last heap; it must give no row rather
    // than an access beyond the heaps.
    EXPECT_FALSE(m_Mem->FormatAllocatorRow(row, qkMEM_CATEGORY_COUNT, sums));
    EXPECT_FALSE(m_Mem->FormatNodeRow(row, qkMEM_CATEGORY_COUNT));
}

TEST_F(qkMemReportTest, AllocationCountColumnShowsTheLowThirtyTwoBits)
{
    void* block = m_Mem->Alloc(16, 1, s_ReportCategory, qkMEM_KIND_RAW, "report.cpp", 1);
    ASSERT_NE(block, nullptr);
    qkMemStats& stats = const_cast<qkMemAllocator&>(Heap()).GetStats();
    const uint64_t saved = stats.m_AllocCount;
    // Setting the counter directly puts it past 32 bits: 2^32 + 7 has 7 in its low 32 bits.
    stats.m_AllocCount = (uint64_t(1) << 32) + 7;

    char row[qkMEM_ROW_TEXT_SIZE];
    uint64_t sums[4] = {0, 0, 0, 0};
    const bool shown = m_Mem->FormatAllocatorRow(row, s_ReportCategory, sums);
    // Restored before the assertions, because a failing ASSERT returns from the test at once and
    // would leave the false count in the process-wide heap.
    stats.m_AllocCount = saved;
    ASSERT_TRUE(shown);
    EXPECT_EQ(std::string(row).rfind("| ReportTest       |         16 |          7 | ", 0), 0u) << row;
    // The sum takes the same shortened 7 as the column, so the total line agrees with the rows
    // above it.
    EXPECT_EQ(sums[1], 7u);

    m_Mem->Free(block, qkMEM_KIND_RAW, "report.cpp", 2);
}

TEST_F(qkMemReportTest, InfoBlockRowsShowTheHeaderStatistics)
{
    // A live block owns a header node, so the header statistics are not zero and both header rows
    // must appear.
    void* block = m_Mem->Alloc(16, 1, s_ReportCategory, qkMEM_KIND_RAW, "report.cpp", 1);
    ASSERT_NE(block, nullptr);
    const qkMemStats& headers = *m_Mem->GetHeaderStats();
    char row[qkMEM_ROW_TEXT_SIZE];
    uint64_t sums[4] = {0, 0, 0, 0};
    ASSERT_TRUE(m_Mem->FormatInfoBlockRow(row, sums));
    EXPECT_EQ(std::string(row).rfind("| (InfoBlock)      | " + Right(Number(headers.m_BytesInUse), 10) + " | ", 0), 0u)
        << row;
    EXPECT_EQ(sums[0], headers.m_BytesInUse);
    // The real bytes come from the header pool itself, not from the statistics that supply the
    // bytes in use.
    EXPECT_EQ(sums[2], m_Mem->GetHeaderPool()->GetRealBytes());
    ASSERT_TRUE(m_Mem->FormatInfoBlockNodeRow(row));
    EXPECT_EQ(std::string(row).rfind("| (InfoBlock)      | " + Right(Number(headers.m_NodeTotal), 9) + " | ", 0), 0u)
        << row;
    m_Mem->Free(block, qkMEM_KIND_RAW, "report.cpp", 2);
}

// The expected tables are put together from the single-row calls and compared line by line with
// the text written in one go. No request or release in the manager may come between the two, or
// the figures would differ.
TEST_F(qkMemReportTest, WholeTablesHaveTheirFramesTitlesRowsAndTotals)
{
    void* block = m_Mem->Alloc(40, 1, s_ReportCategory, qkMEM_KIND_RAW, "report.cpp", 1);
    ASSERT_NE(block, nullptr);
    static char text[65536];
    const size_t length = qkMemWriteTables(*m_Mem, text, sizeof(text));
    // The returned length is that of the full text even when it is cut, so only a length below the
    // buffer size proves that nothing was lost.
    ASSERT_LT(length, sizeof(text));
    EXPECT_EQ(std::strlen(text), length);

    // The rows and sums the tables are built from, asked for one by one.
    std::vector<std::string> allocatorRows, nodeRows;
    // One array runs through all categories and the header row, so at the end it holds the figures
    // of the total line.
    uint64_t sums[4] = {0, 0, 0, 0};
    char row[qkMEM_ROW_TEXT_SIZE];
    for (uint32_t category = 0; category < qkMEM_CATEGORY_COUNT; ++category)
    {
        if (m_Mem->FormatAllocatorRow(row, category, sums))
            allocatorRows.push_back(row);
        if (m_Mem->FormatNodeRow(row, category))
            nodeRows.push_back(row);
    }
    // The header rows are appended after all categories, which is also their place in the tables.
    if (m_Mem->FormatInfoBlockRow(row, sums))
        allocatorRows.push_back(row);
    if (m_Mem->FormatInfoBlockNodeRow(row))
        nodeRows.push_back(row);

    // Cell fillers named by kind and width: 16 for the name, 10 for allocator figures, 9 for node
    // figures.
    const std::string u16 = Repeat('_', 16), u10 = Repeat('_', 10), u9 = Repeat('_', 9);
    const std::string s16 = Repeat(' ', 16), s10 = Repeat(' ', 10), s9 = Repeat(' ', 9);
    std::vector<std::string> expected;
    expected.push_back(" _" + u16 + "___" + u10 + "___" + u10 + "___" + u10 + "___" + u10 + "_ \n");
    expected.push_back("|_Allocator_NAME___|____Bytes___|__Nb_Alloc__|____Real____|_Peak__Real_|\n");
    expected.push_back("| " + s16 + " | " + s10 + " | " + s10 + " | " + s10 + " | " + s10 + " |\n");
    expected.insert(expected.end(), allocatorRows.begin(), allocatorRows.end());
    expected.push_back("|_" + u16 + "_|_" + u10 + "_|_" + u10 + "_|_" + u10 + "_|_" + u10 + "_|\n");
    expected.push_back("  Total            : " + Right(Number(sums[0]), 10) + "   " + Right(Number(sums[1]), 10) +
                       "   " + Right(Number(sums[2]), 10) + "   " + Right(Number(sums[3]), 10) + "\n");
    expected.push_back("\n");
    std::string nodeFrame = " _" + u16, nodeBlank = "| " + s16, nodeClose = "|_" + u16;
    // Nine figure columns follow the name in the node table, so the three frame lines grow by one
    // separator and one cell per pass.
    for (int i = 0; i < 9; ++i)
    {
        nodeFrame += "___" + u9;
        nodeBlank += " | " + s9;
        nodeClose += "_|_" + u9;
    }
    expected.push_back(nodeFrame + "_ \n");
    expected.push_back("|_Allocator_NAME___|__Blocks___|__Refill___|___Hits____|_Hits_1/2__|_Hits_1/4__|___Miss____|"
                       "_Miss_1.5__|_Miss_2.0__|_AvgMissSz_|\n");
    expected.push_back(nodeBlank + " |\n");
    expected.insert(expected.end(), nodeRows.begin(), nodeRows.end());
    expected.push_back(nodeClose + "_|\n");
    expected.push_back("\n");
    expected.push_back("\n");

    EXPECT_EQ(Lines(text), expected);
    // The row calls also built the expectation, so a row lost in both ways would still compare
    // equal. This looks for the test's own 40 bytes by literal text.
    bool listed = false;
    for (const std::string& line : allocatorRows)
        listed = listed || line.rfind("| ReportTest       |         40 | ", 0) == 0;
    EXPECT_TRUE(listed);

    m_Mem->Free(block, qkMEM_KIND_RAW, "report.cpp", 2);
}

TEST_F(qkMemReportTest, TablesCutToASmallTextStayTerminatedAndTellTheirWholeLength)
{
    static char whole[65536];
    const size_t length = qkMemWriteTables(*m_Mem, whole, sizeof(whole));
    char small[64];
    std::memset(small, '#', sizeof(small));
    EXPECT_EQ(qkMemWriteTables(*m_Mem, small, sizeof(small)), length);
    EXPECT_EQ(small[sizeof(small) - 1], '\0');
    // Of the 64 bytes one goes to the terminator, leaving the first 63 characters of the whole
    // text.
    EXPECT_EQ(std::string(small), std::string(whole, sizeof(small) - 1));
}
