// lcFileReader: the header, the key-value reader, the directive reader and the includes of .loc files.
#include "lcFileReader.h"

#include "lcFileL.h"
#include "lcWideText.h"
#include "pfWideName.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "qkVString.h"

#include <cstring>
#include <string>

namespace {

// Reads the text of one localisation file into the table of an lcFileL, reporting errors with file
// and line. Read takes the version from the first word and hands over to one of two readers:
// version 2 goes line by line through NAME="value" fields, version 3 word by word through '#'
// directives with free text between them. Both move m_Position forward through the text and fill
// the entry that AddEntry gave for the last key. An include goes back through lcFileL::LoadNested
// with a reader of its own, sharing the table and the list of files being read.
constexpr uint32_t kNone = 0xFFFFFFFFu;
// Line numbers in reports stop here, which bounds the counting in LineAt.
constexpr int32_t kMaxLine = 10000;
// The version-2 header word begins with these 14 characters, exactly.
constexpr char kVersion2Header[] = "FILE_VERSION=\"";

uint32_t LowerAscii(uint32_t c)
{
    // Only A to Z change, so every other wide character is compared exactly.
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The decimal value of the leading digits (after an optional sign when allowed), held at the limits of a
// 32-bit integer rather than overflowing.
int32_t DecimalValue(const char16_t* text, uint32_t length, bool allowSign)
{
    uint32_t i = 0;
    bool negative = false;
    if (allowSign && i < length && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        // Holding the value at 2147483648 after each digit keeps the 64-bit product small however
        // many digits follow. That bound is one above the largest positive result, so that
        // -2147483648 can still be reached.
        value = value * 10 + (text[i] - '0');
        if (value > 0x80000000LL)
            value = 0x80000000LL;
    }
    if (negative)
        value = -value;
    // For example "9999999999" is held at 2147483648 above and becomes 2147483647 here. Text
    // without a leading digit gives 0.
    if (value > 0x7FFFFFFFLL)
        value = 0x7FFFFFFFLL;
    return static_cast<int32_t>(value);
}

// The version-2 value with every upper-case break tag <BR> turned into one carriage return.
void ConvertBreakTags(qkUniString& out, const char16_t* text, uint32_t length)
{
    // The value is copied whole and then shortened in place: to never passes from, so no character
    // is overwritten before it is read. "A<BR>B" shrinks from 6 characters to 3, while a
    // lower-case "<br>" stays as text.
    lcAssignWide(out, text, length);
    char16_t* buffer = out.GetBuffer();
    if (buffer == nullptr)
        return;
    uint32_t to = 0;
    for (uint32_t from = 0; from < length;)
    {
        if (from + 4 <= length && text[from] == '<' && text[from + 1] == 'B' && text[from + 2] == 'R' &&
            text[from + 3] == '>')
        {
            buffer[to++] = '\r';
            from += 4;
        }
        else
            buffer[to++] = text[from++];
    }
    // The text may now be shorter than the length the string remembers, so it is ended here and
    // its length taken anew.
    buffer[to] = 0;
    out.UpdateLength();
}

} // namespace

// Text and path are borrowed, not copied, and must live as long as the reader. The list of files
// being read is shared with the readers of the including files.
lcFileReader::lcFileReader(lcFileL& file, const char* path, const qkUniString& text, qkVString& reading)
    : m_File(file), m_Path(path != nullptr ? path : ""), m_Text(text.c_str()), m_Length(text.GetLength()),
      m_Reading(reading)
{
}

bool lcFileReader::Read()
{
    uint32_t start = 0;
    uint32_t end = 0;
    if (!SkipBlanks() || !ReadWord(start, end))
    {
        qkREPORT(qkERR_FAILED, "Invalid file '%s'. Unable to read first word", m_Path);
        return false;
    }
    // Two forms are accepted: "#FILE_VERSION 3", in any letter case with the number as the next
    // word, and the version-2 word FILE_VERSION="..., in exactly that case. The second form means
    // version 2 whatever number stands in the quotes.
    int32_t version = 0;
    if (WordIs(start, end, "#FILE_VERSION"))
    {
        if (!SkipBlanks() || !ReadWord(start, end))
        {
            qkREPORT(qkERR_FAILED, "Unable to decode key #FILE_VERSION, file '%s'", m_Path);
            return false;
        }
        version = DecimalValue(m_Text + start, end - start, false);
    }
    else if (end - start >= sizeof(kVersion2Header) - 1 && WordStartsWith(start, end, kVersion2Header))
        version = 2;
    else
    {
        qkREPORT(qkERR_FAILED, "Invalid Header. #FILE_VERSION not found at the beginning of the file '%s'", m_Path);
        return false;
    }
    // Stored before the version is checked, so an unsupported number stays in the file object too.
    // An included file also sets it, but each reader goes on by its own local version.
    m_File.SetVersion(version);
    SkipLineBreaks();
    if (version == 2)
        return ReadVersion2();
    if (version == 3)
        return ReadVersion3();
    qkREPORT(qkERR_FAILED, "Invalid file '%s'. Unsupported file version %d", m_Path, version);
    return false;
}

bool lcFileReader::ReadVersion2()
{
    // Both flags start set so that the first FIELD_ID is accepted. After that each FIELD_ID needs
    // one TEXT and one LAST_MODIFIED since the one before, in either order; a TEXT or
    // LAST_MODIFIED ahead of the first FIELD_ID is refused as a second one.
    bool textSeen = true;
    bool lastModifiedSeen = true;
    lcTextEntry* current = nullptr;
    qkUniString value;
    for (;;)
    {
        const uint32_t lineStart = m_Position;
        const uint32_t equals = Find('=', m_Position);
        // No further equals sign is the normal end of the file; whatever is left after the last
        // field is ignored.
        if (equals == kNone)
            return true;
        const uint32_t lineFeed = Find('\n', equals + 1);
        if (lineFeed == kNone)
        {
            qkREPORT(qkERR_FAILED, "There is no END OF LINE at the end of the file %s", m_Path);
            return false;
        }
        // The value lies between the quote right after the equals sign and the quote two places before the
        // line feed; a closing quote that is the opening one, or lies before it, is missing.
        const uint32_t valueStart = equals + 2;
        // In TEXT="Hi" followed by CR LF the equals sign is at 4, the value starts at 6, the line
        // feed is at 10 and the closing quote at 8, which leaves 2 characters. An empty value has
        // its closing quote exactly at valueStart and passes. With a line feed alone the quote
        // would be one place off, and the line is refused.
        const bool quoted =
            m_Text[equals + 1] == '"' && lineFeed >= 2 && lineFeed - 2 >= valueStart && m_Text[lineFeed - 2] == '"';
        if (!quoted)
        {
            // The part shown in the report never ends before it starts, even when the line is too
            // short to hold a value.
            const uint32_t shownEnd = lineFeed >= 2 && lineFeed - 2 > valueStart ? lineFeed - 2 : valueStart;
            qkREPORT(qkERR_FAILED, " The signs \" are in the wrong place : %s fic(%s),line(%d)",
                     Printable(valueStart < m_Length ? valueStart : m_Length, shownEnd).c_str(), m_Path,
                     LineAt(lineStart));
            return false;
        }
        // Quotes and equals signs inside the value are kept, as only the first equals sign and the
        // last quote count.
        ConvertBreakTags(value, m_Text + valueStart, lineFeed - 2 - valueStart);
        // This changes the version the file object reports, not the reader in use. Field names
        // match in any letter case, and a line with an unknown name is passed over once its quotes
        // have been checked.
        if (WordIs(lineStart, equals, "FILE_VERSION"))
            m_File.SetVersion(DecimalValue(value.c_str(), value.GetLength(), true));
        else if (WordIs(lineStart, equals, "FIELD_ID"))
        {
            if (!lastModifiedSeen)
                qkREPORT(qkERR_FAILED,
                         "The field FIELD_ID %s is not preceded by a field LAST_MODIFIED, fic(%s), line(%d)",
                         lcPrintable(value.c_str(), value.GetLength()).c_str(), m_Path, LineAt(lineStart));
            if (!textSeen)
                qkREPORT(qkERR_FAILED, "The field FIELD_ID %s is not preceded by a field TEXT, fic(%s),line(%d)",
                         lcPrintable(value.c_str(), value.GetLength()).c_str(), m_Path, LineAt(lineStart));
            if (!lastModifiedSeen || !textSeen)
                return false;
            // Without memory this is null; the text of the field is then dropped while the order
            // checks go on.
            current = m_File.AddEntry(value);
            textSeen = false;
            lastModifiedSeen = false;
        }
        else if (WordIs(lineStart, equals, "TEXT"))
        {
            if (textSeen)
            {
                qkREPORT(qkERR_FAILED, "Two fields TEXT without a field FIEL_ID between, fic(%s),line(%d)", m_Path,
                         LineAt(lineStart));
                return false;
            }
            textSeen = true;
            if (current != nullptr)
                current->m_Text = value;
        }
        else if (WordIs(lineStart, equals, "LAST_MODIFIED"))
        {
            if (lastModifiedSeen)
            {
                qkREPORT(qkERR_FAILED, "Two fields LAST_MODIFIED without a field FIEL_ID between, fic(%s),line(%d)",
                         m_Path, LineAt(lineStart));
                return false;
            }
            // The value of this field is not stored; only its presence matters.
            lastModifiedSeen = true;
        }
        m_Position = lineFeed + 1;
    }
}

bool lcFileReader::ReadVersion3()
{
    lcTextEntry* current = nullptr;
    // The text of an entry is one unbroken stretch of the file, from textStart to lastWordEnd.
    // Blanks and line breaks between its words are kept as written, and those after the last word
    // are left out.
    uint32_t textStart = 0;
    uint32_t lastWordEnd = 0;
    bool hasText = false;
    qkUniString key;
    // Needs a current entry. It clears current afterwards, so words that follow a finished entry
    // belong to none until the next "#FIELD_ID".
    auto finishEntry = [&]() {
        if (hasText)
            lcAssignWide(current->m_Text, m_Text + textStart, lastWordEnd - textStart);
        else
            current->m_Text = u"";
        current->m_SourceFile = m_Path;
        current = nullptr;
    };
    while (SkipBlanks())
    {
        uint32_t start = 0;
        uint32_t end = 0;
        // SkipBlanks has just found a character that is not blank, so this word is never empty and
        // the result needs no test.
        ReadWord(start, end);
        const bool comment = WordStartsWith(start, end, "#=");
        const bool field = !comment && WordIs(start, end, "#FIELD_ID");
        const bool include = !comment && !field && WordIs(start, end, "#INCLUDE");
        if (!comment && !field && !include)
        {
            // A text word; words that no entry is waiting for are dropped.
            if (current != nullptr)
            {
                lastWordEnd = end;
                hasText = true;
            }
            continue;
        }
        // Any directive ends an entry that has text, a comment included: words after a comment in
        // the middle of a text are dropped. An entry still without text lives on through comments
        // and includes, and only a second "#FIELD_ID" gives it up.
        if (current != nullptr && hasText)
            finishEntry();
        else if (current != nullptr && field)
        {
            qkREPORT(qkERR_FAILED, "Two fields #FIELD_ID without text between, fic(%s),line(%d)", m_Path,
                     LineAt(start));
            // Reading goes on after this report; the entry of the first key stays in the table
            // with the empty text AddEntry gave it.
            current = nullptr;
        }
        if (comment)
        {
            SkipToLineBreak();
            SkipLineBreaks();
        }
        else if (field)
        {
            uint32_t keyStart = 0;
            uint32_t keyEnd = 0;
            if (!SkipBlanks() || !ReadWord(keyStart, keyEnd))
            {
                qkREPORT(qkERR_FAILED, "Unable to decode key #FIELD_ID, fic(%s) line(%d)\nField name not found", m_Path,
                         LineAt(m_Position));
                return false;
            }
            // Whatever follows the key on its line is dropped. Line breaks beyond the two
            // characters skipped next become the beginning of the text.
            SkipToLineBreak();
            SkipLineBreaks();
            lcAssignWide(key, m_Text + keyStart, keyEnd - keyStart);
            current = m_File.AddEntry(key);
            textStart = m_Position;
            lastWordEnd = m_Position;
            hasText = false;
        }
        else
        {
            uint32_t nameStart = 0;
            uint32_t nameEnd = 0;
            if (!SkipBlanks() || !ReadWord(nameStart, nameEnd))
            {
                qkREPORT(qkERR_FAILED, "Unable to decode key #INCLUDE, fic(%s) line(%d)\nFile name not found", m_Path,
                         LineAt(m_Position));
                return false;
            }
            SkipLineBreaks();
            // The included file is read to its end before this one continues, and m_Position is
            // untouched by it. An entry waiting for its text is held across the call while the
            // table grows, so this relies on entries staying at their addresses.
            if (!Include(nameStart, nameEnd))
                return false;
        }
        // A comment or an include between a "#FIELD_ID" line and the first text word moves the text's start
        // behind its line, so that neither becomes part of the text.
        if (current != nullptr && !hasText)
            textStart = m_Position;
    }
    // No directive follows the last entry, so it is finished here, with an empty text if no word
    // came.
    if (current != nullptr)
        finishEntry();
    return true;
}

bool lcFileReader::Include(uint32_t nameStart, uint32_t nameEnd)
{
    // The name goes to the disk as UTF-8, like every wide name.
    const qkString name(pfWideToUtf8(std::u16string(m_Text + nameStart, nameEnd - nameStart).c_str()).c_str());
    // The included file lies in the folder of the including one and has its extension.
    qkString directory;
    qkString extension;
    qkGetDirectory(directory, qkString(m_Path));
    qkNormalizePath(directory);
    qkGetExtension(extension, qkString(m_Path));
    qkString path = directory;
    path.Append("\\");
    path.Append(name);
    path.Append(".");
    path.Append(extension);
    // Taken once for the four reports below.
    const int32_t line = LineAt(nameStart);
    // An include names a file beside the including one: a folder separator or ".." would let the data reach
    // any file of the disk.
    bool refused = false;
    if (std::strchr(name.c_str(), '\\') != nullptr || std::strchr(name.c_str(), '/') != nullptr ||
        std::strstr(name.c_str(), "..") != nullptr)
    {
        qkREPORT(qkERR_FAILED, "Invalid include name '%s': it may name no folder, fic(%s) line(%d)", name.c_str(),
                 m_Path, line);
        refused = true;
    }
    else if (m_Reading.size() > lcFileL::s_MaxIncludeDepth)
    {
        // The list holds the outermost file too: a file 15 levels down sees 16 entries and may
        // include one more, while a file 16 levels down sees 17 and is refused.
        qkREPORT(qkERR_FAILED, "Includes nested deeper than %u files, fic(%s) line(%d)", lcFileL::s_MaxIncludeDepth,
                 m_Path, line);
        refused = true;
    }
    else
    {
        // LoadNested enters files by the same identity, so a loop is found even when the names
        // differ in case. Only files still being read count; two includes of one file side by side
        // are allowed.
        qkString identity;
        lcFileL::MakeIdentity(identity, path);
        for (const qkString& reading : m_Reading)
        {
            if (reading.IsEqual(identity.c_str()))
            {
                qkREPORT(qkERR_FAILED, "Include loop: file '%s' is being read already, fic(%s) line(%d)", path.c_str(),
                         m_Path, line);
                refused = true;
                break;
            }
        }
    }
    // A refused include is not opened at all. Either failure is reported once more with the place
    // of the include, and ends the reading of every including file as well.
    if (refused || !m_File.LoadNested(path.c_str(), m_Reading))
    {
        qkREPORT(qkERR_FAILED, "Unable to include file '%s', fic(%s) line(%d)", path.c_str(), m_Path, line);
        return false;
    }
    return true;
}

bool lcFileReader::SkipBlanks()
{
    while (m_Position < m_Length && IsBlank(m_Text[m_Position]))
        ++m_Position;
    // False means the text is used up; true promises that ReadWord finds at least one character.
    return m_Position < m_Length;
}

bool lcFileReader::ReadWord(uint32_t& start, uint32_t& end)
{
    start = m_Position;
    while (m_Position < m_Length && !IsBlank(m_Text[m_Position]))
        ++m_Position;
    end = m_Position;
    return end > start;
}

void lcFileReader::SkipToLineBreak()
{
    while (m_Position < m_Length && !IsLineBreak(m_Text[m_Position]))
        ++m_Position;
}

void lcFileReader::SkipLineBreaks()
{
    // At most two characters are skipped, enough for one CR LF pair, so further empty lines are
    // left for the caller.
    for (int i = 0; i < 2 && m_Position < m_Length && IsLineBreak(m_Text[m_Position]); ++i)
        ++m_Position;
}

uint32_t lcFileReader::Find(char16_t c, uint32_t from) const
{
    // A start at or beyond the end finds nothing, so callers may pass the position after the last
    // character.
    for (uint32_t i = from; i < m_Length; ++i)
        if (m_Text[i] == c)
            return i;
    return kNone;
}

bool lcFileReader::WordIs(uint32_t start, uint32_t end, const char* ascii) const
{
    // Letter case is ignored here, so "#Field_Id" matches "#FIELD_ID", unlike in WordStartsWith.
    // The lengths must agree, so "#FIELD_IDS" does not match.
    const size_t length = std::strlen(ascii);
    if (end - start != length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (LowerAscii(m_Text[start + i]) != LowerAscii(static_cast<unsigned char>(ascii[i])))
            return false;
    return true;
}

bool lcFileReader::WordStartsWith(uint32_t start, uint32_t end, const char* ascii) const
{
    const size_t length = std::strlen(ascii);
    if (end - start < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (m_Text[start + i] != static_cast<unsigned char>(ascii[i]))
            return false;
    return true;
}

int32_t lcFileReader::LineAt(uint32_t position)
{
    if (position > m_Length)
        position = m_Length;
    if (position < m_LinePosition)
    {
        m_LinePosition = 0;
        m_Line = 1;
    }
    for (; m_LinePosition < position && m_Line < kMaxLine; ++m_LinePosition)
        if (m_Text[m_LinePosition] == '\n')
            ++m_Line;
    if (m_Line >= kMaxLine)
        m_LinePosition = position;
    return m_Line;
}

qkString lcFileReader::Printable(uint32_t start, uint32_t end) const
{
    // A range that is empty or reversed gives a length of 0 instead of wrapping round to a huge
    // unsigned number.
    return lcPrintable(m_Text + start, end > start ? end - start : 0);
}
