// qkMemReport: the dotted number format and the two memory tables as whole texts.
#include "qkMemReport.h"

#include "qkMem.h"

#include <cstdarg>
#include <cstdio>

// Builds both memory tables as text in the caller's buffer. Each piece passes through one
// TextWriter, which goes on counting once the buffer is full, so a single pass gives both the cut
// text and the full length. The category and info block rows are formatted by the qkMem object;
// the first table hands one sums array to each row call and prints it as the totals line, so that
// line has to come after the rows.
char* qkMemFormatNumber(char* text, uint64_t value)
{
    const unsigned long long v = value;
    // Later groups are padded to three digits so that inner zeros survive: 5007 gives 5.007, and
    // 1234567 splits into 1, 1234 % 1000 = 234 and 567.
    if (v < 1000ull)
        std::snprintf(text, qkMEM_NUMBER_TEXT_SIZE, "%llu", v);
    else if (v < 1000000ull)
        std::snprintf(text, qkMEM_NUMBER_TEXT_SIZE, "%llu.%03llu", v / 1000, v % 1000);
    else
        std::snprintf(text, qkMEM_NUMBER_TEXT_SIZE, "%llu.%03llu.%03llu", v / 1000000, v / 1000 % 1000, v % 1000);
    return text;
}

namespace {

// Appends formatted text, counting what does not fit so that the caller learns the length it needs.
class TextWriter
{
public:
    TextWriter(char* text, size_t capacity) : m_Text(text), m_Capacity(capacity)
    {
        // An empty table text is still terminated; with capacity 0 the buffer is never touched.
        if (m_Capacity != 0)
            m_Text[0] = '\0';
    }

    void Append(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        // With capacity 10 and length 8, five more characters get a room of 2: one is stored with
        // the terminator and the length becomes 13. From then on vsnprintf gets a null pointer and
        // size 0, which makes it only measure.
        char* at = m_Length < m_Capacity ? m_Text + m_Length : nullptr;
        const size_t room = at != nullptr ? m_Capacity - m_Length : 0;
        const int written = std::vsnprintf(at, room, format, args);
        va_end(args);
        // A negative result is a formatting error and must not be added to the unsigned length.
        if (written > 0)
            m_Length += size_t(written);
    }

    size_t GetLength() const { return m_Length; }

private:
    char* m_Text;
    size_t m_Capacity;
    size_t m_Length = 0;
};

// Sixteen characters, the widest column; the precision in each format cuts them to 10 or 9.
const char* const s_Underscores = "________________";
const char* const s_Space = " ";

} // namespace

size_t qkMemWriteTables(qkMem& mem, char* text, size_t capacity)
{
    TextWriter out(text, capacity);
    char row[qkMEM_ROW_TEXT_SIZE];
    char number[4][qkMEM_NUMBER_TEXT_SIZE];
    const char* u = s_Underscores;
    const char* s = s_Space;

    // Allocator table.
    out.Append(" _%-16.16s___%-10.10s___%-10.10s___%-10.10s___%-10.10s_ \n", u, u, u, u, u);
    out.Append("|_%-16.16s_|_%-10.10s_|_%-10.10s_|_%-10.10s_|_%-10.10s_|\n", "Allocator_NAME__", "___Bytes__",
               "_Nb_Alloc_", "___Real___", "Peak__Real");
    out.Append("| %-16.16s | %-10.10s | %-10.10s | %-10.10s | %-10.10s |\n", s, s, s, s, s);
    uint64_t sums[4] = {0, 0, 0, 0};
    // A category whose call returns false gets no line. The row goes through "%s" so that a
    // percent sign in it is not read as a format.
    for (uint32_t category = 0; category < qkMEM_CATEGORY_COUNT; ++category)
        if (mem.FormatAllocatorRow(row, category, sums))
            out.Append("%s", row);
    if (mem.FormatInfoBlockRow(row, sums))
        out.Append("%s", row);
    out.Append("|_%-16.16s_|_%-10.10s_|_%10.10s_|_%10.10s_|_%10.10s_|\n", u, u, u, u, u);
    // The totals have a width but no precision, so a longer number widens the line instead of
    // losing digits.
    out.Append("  %-16.16s : %10s", "Total", qkMemFormatNumber(number[0], sums[0]));
    out.Append("   %10s", qkMemFormatNumber(number[1], sums[1]));
    out.Append("   %10s", qkMemFormatNumber(number[2], sums[2]));
    out.Append("   %10s\n\n", qkMemFormatNumber(number[3], sums[3]));

    // Node table.
    out.Append(" _%-16.16s___%-9.9s___%-9.9s___%-9.9s___%-9.9s___%-9.9s___%-9.9s___%-9.9s___%-9.9s___%-9.9s_ \n", u, u,
               u, u, u, u, u, u, u, u);
    out.Append("|_%-16.16s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|\n",
               "Allocator_NAME__", "_Blocks__", "_Refill__", "__Hits___", "Hits_1/2_", "Hits_1/4_", "__Miss___",
               "Miss_1.5_", "Miss_2.0_", "AvgMissSz");
    out.Append("| %-16.16s | %-9.9s | %-9.9s | %-9.9s | %-9.9s | %-9.9s | %-9.9s | %-9.9s | %-9.9s | %-9.9s |\n", s, s,
               s, s, s, s, s, s, s, s);
    for (uint32_t category = 0; category < qkMEM_CATEGORY_COUNT; ++category)
        if (mem.FormatNodeRow(row, category))
            out.Append("%s", row);
    if (mem.FormatInfoBlockNodeRow(row))
        out.Append("%s", row);
    out.Append("|_%-16.16s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|\n\n\n", u,
               u, u, u, u, u, u, u, u, u);
    // The terminator is not counted, so the whole text needs a capacity of at least this plus one.
    return out.GetLength();
}
