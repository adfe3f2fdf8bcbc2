// qkIniEditable: editing an INI file's values and writing the file back.
#include "qkIniEditable.h"

#include "coTools.h"
#include "pfFile.h"
#include "qkAscii.h"
#include "qkFileSystem.h"
#include "qkINISection.h"
#include "qkPath.h"
#include "qkReportError.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char s_ByteOrderMark[] = "\xEF\xBB\xBF";

bool EqualUpper(const char* text, uint32_t length, const qkString& upper)
{
    if (length != upper.GetLength())
        return false;
    for (uint32_t i = 0; i < length; ++i)
        if (qkUpperAscii(text[i]) != upper[i])
            return false;
    return true;
}

qkString UpperCopy(const char* text)
{
    qkString copy(text != nullptr ? text : "");
    copy.MakeUpper();
    return copy;
}

// The section name of a cleaned header line, up to the first ']' or the line end, as the reader takes it.
bool HeaderName(const qkString& line, const char*& name, uint32_t& length)
{
    const char* begin = line.c_str();
    const char* end = begin + line.GetLength();
    if (end > begin && end[-1] == '\r')
        --end;
    if (!qkINI::CleanLine(begin, end) || *begin != '[')
        return false;
    name = begin + 1;
    const char* close = static_cast<const char*>(std::memchr(name, ']', static_cast<size_t>(end - name)));
    length = static_cast<uint32_t>((close != nullptr ? close : end) - name);
    return true;
}

// The key line's parts as the reader sees them; false for headers, blank, comment and other lines.
bool KeyLineParts(const qkString& line, qkINISection::KeyLine& parts)
{
    const char* begin = line.c_str();
    const char* end = begin + line.GetLength();
    // A carriage return that ends a line is dropped when the file is read back, as the reader drops it.
    if (end > begin && end[-1] == '\r')
        --end;
    if (!qkINI::CleanLine(begin, end) || *begin == '[')
        return false;
    return qkINISection::SplitKeyLine(begin, static_cast<uint32_t>(end - begin), parts);
}

// Whether the reader takes the line as the key (upper-cased) with exactly this value.
bool ReadsBack(const qkString& line, const qkString& upperKey, const qkString& value)
{
    if (std::memchr(line.c_str(), '\n', line.GetLength()) != nullptr)
        return false;
    qkINISection::KeyLine parts;
    if (!KeyLineParts(line, parts) || !EqualUpper(parts.m_Key, parts.m_KeyLength, upperKey))
        return false;
    return parts.m_ValueLength == value.GetLength() &&
           std::memcmp(parts.m_Value, value.c_str(), parts.m_ValueLength) == 0;
}

// The line prefix + value + rest, with the value quoted when the reader would otherwise alter it (a ';', a
// leading quote, leading or trailing blanks), and without the rest (a comment) when only that reads back. False
// when the value cannot be written so that it reads back at all (a line feed, unbalanced quotes before a
// ';'): the caller then keeps the old line and reports.
bool BuildKeyLine(const qkString& prefix, const qkString& upperKey, const qkString& value, const qkString& rest,
                  qkString& line)
{
    const qkString quoted = qkString("\"") + value + "\"";
    const qkString candidates[] = {prefix + value + rest, prefix + quoted + rest, prefix + value, prefix + quoted};
    for (const qkString& candidate : candidates)
    {
        if (ReadsBack(candidate, upperKey, value))
        {
            line = candidate;
            return true;
        }
    }
    return false;
}

void ReportUnwritable(const qkString& header, const qkString& key, const qkString& fileName)
{
    // The file name and the key come last, since a long section name could push the reason out of the message.
    qkREPORT(qkERR_WARNING, "qkIniEditable : a value cannot be written so that it reads back the same: %s in %s %s",
             key.c_str(), fileName.c_str(), header.c_str());
}

void ReportWriteProtected(const qkString& fileName)
{
    qkREPORT(qkERR_TRACE, "Unable to save '%s'.\nFile is write-protected", fileName.c_str());
}

// Appends the line and its end; gives the number of characters that should have been appended. Reading in
// text mode drops a carriage return before a line feed, so a line that ends in one is ended with a
// carriage return and a line feed, which reads back as the line (as writing in text mode does elsewhere).
uint32_t AppendLine(qkString& text, const qkString& line)
{
    text.Append(line);
    const bool endsInReturn = line.GetLength() > 0 && line[line.GetLength() - 1] == '\r';
    if (endsInReturn)
        text.AppendChar('\r');
    text.AppendChar('\n');
    return line.GetLength() + (endsInReturn ? 2u : 1u);
}

bool SameTables(const qkINI& a, const qkINI& b)
{
    const qkINIHashTable& sa = a.GetSectionTable();
    const qkINIHashTable& sb = b.GetSectionTable();
    const qkINIHashTable::Node* na = sa.First();
    const qkINIHashTable::Node* nb = sb.First();
    for (; na != nullptr && nb != nullptr; na = sa.Next(na), nb = sb.Next(nb))
    {
        if (std::strcmp(na->m_Key, nb->m_Key) != 0)
            return false;
        const qkINIHashTable& ka = qkINI::SectionOf(na)->GetKeys();
        const qkINIHashTable& kb = qkINI::SectionOf(nb)->GetKeys();
        if (ka.Size() != kb.Size())
            return false;
        const qkINIHashTable::Node* ea = ka.First();
        const qkINIHashTable::Node* eb = kb.First();
        for (; ea != nullptr && eb != nullptr; ea = ka.Next(ea), eb = kb.Next(eb))
            if (std::strcmp(ea->m_Key, eb->m_Key) != 0 ||
                std::strcmp(qkINISection::ValueOf(ea), qkINISection::ValueOf(eb)) != 0)
                return false;
        if (ea != nullptr || eb != nullptr)
            return false;
    }
    return na == nullptr && nb == nullptr;
}

} // namespace

qkIniEditable::qkIniEditable() = default;

qkIniEditable::~qkIniEditable() = default;

bool qkIniEditable::Load(const qkString& fileName, bool keepOrder, bool buildInheritance)
{
    const qkString name(fileName); // The argument may be this object's own file name, which Clear frees.
    Clear();
    m_FileName = name;
    m_Lines.clear();
    m_Additions.clear();
    m_Changes.clear();
    m_ByteOrderMark = false;
    if (!coReadTextFile(m_Value, name))
    {
        m_EditKeepOrder = keepOrder;
        return false;
    }
    // A byte-order mark is written back as it was found, so that saving changes only the edited lines.
    m_ByteOrderMark = m_Value.GetLength() >= 3 && std::memcmp(m_Value.c_str(), s_ByteOrderMark, 3) == 0;
    PrepareText(m_Value);
    if (!m_Lines.ReadLines(m_Value, 0) && !m_Value.IsEmpty())
    {
        // Without its lines the file could only be saved empty, so it is not taken as loaded.
        Clear();
        m_FileName = name;
        m_EditKeepOrder = keepOrder;
        return false;
    }
    Parse(m_Value, keepOrder);
    if (HasIncludes() && buildInheritance)
        BuildHeritage();
    m_Loaded = true;
    m_EditKeepOrder = keepOrder;
    return true;
}

bool qkIniEditable::SetString(const char* section, const char* key, const qkString& value)
{
    if (GetValue(section, key, nullptr) && m_Value == value)
        return false;
    const qkString upperSection = UpperCopy(section);
    const qkString upperKey = UpperCopy(key);
    if (!HasSection(upperSection.c_str()))
    {
        AddSection(section);
        if (!HasSection(upperSection.c_str()))
            return false; // The section could not be made (reported): nothing changed.
    }
    const char* stored = nullptr;
    if (FindKeyValue(upperSection.c_str(), upperKey.c_str(), stored))
    {
        qkString header;
        header.Sprintf("[%s]", upperSection.c_str());
        FindSection(upperSection.c_str())->SetValue(upperKey.c_str(), value);
        // A key added since the last save has no line yet: its pending addition takes the new value, so
        // that the saved file holds the last value as the tables do.
        for (Edit& addition : m_Additions)
        {
            if (addition.m_Header == header && addition.m_Key == upperKey)
            {
                addition.m_Value = value;
                return true;
            }
        }
        m_Changes.push_back({header, upperKey, value});
        return true;
    }
    AddKey(section, upperKey.c_str(), value);
    return true;
}

bool qkIniEditable::SetString(const char* section, const char* key, const char* value)
{
    SetString(section, key, qkString(value != nullptr ? value : ""));
    return true;
}

bool qkIniEditable::SetBool(const char* section, const char* key, bool value)
{
    if (GetBool(section, key, !value) == value)
        return false;
    return SetString(section, key, qkString(value ? "1" : "0"));
}

bool qkIniEditable::SetInt(const char* section, const char* key, int32_t value)
{
    if (GetInt(section, key, INT32_MAX) == value)
        return false;
    qkString text;
    text.Sprintf("%d", value);
    return SetString(section, key, text);
}

bool qkIniEditable::SetFloat(const char* section, const char* key, float value)
{
    if (GetFloat(section, key, FLT_MAX) == value)
        return false;
    // The shortest text that reads back to the same float, so that saving keeps the value.
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = 0;
    return SetString(section, key, qkString(buffer));
}

void qkIniEditable::AddSection(const char* name)
{
    if (name == nullptr)
        name = "";
    bool existed = false;
    const uint32_t length = static_cast<uint32_t>(std::strlen(name));
    if (EnterSection(name, length, m_EditKeepOrder, existed) == nullptr)
    {
        if (length > qkINIHashTable::MAX_NAME_LENGTH)
            qkREPORT(qkERR_WARNING,
                     "qkIniEditable::AddSection () : Section name of %u characters is longer than %u in %s", length,
                     static_cast<uint32_t>(qkINIHashTable::MAX_NAME_LENGTH), m_FileName.c_str());
        return;
    }
    if (existed)
        return;
    qkString header;
    header.Sprintf("[%s]", name);
    m_Lines.emplace_back("");
    m_Lines.push_back(header);
}

void qkIniEditable::AddKey(const char* section, const char* key, const qkString& value)
{
    qkString line;
    line.Sprintf("%s = %s", key != nullptr ? key : "", value.c_str());
    const qkString upperSection = UpperCopy(section);
    if (!HasSection(upperSection.c_str()))
        AddSection(upperSection.c_str());
    qkINISection* target = FindSection(upperSection.c_str());
    if (target == nullptr)
        return;
    // The table receives exactly the value given, as the saved line gives it back to the reader.
    const qkString upperKey = UpperCopy(key);
    target->StoreKeyLine(line);
    if (target->GetValue(upperKey.c_str()) == nullptr)
        return; // The key could not be stored (a name too long, reported); no line is written for it.
    target->SetValue(upperKey.c_str(), value);
    qkString header;
    header.Sprintf("[%s]", upperSection.c_str());
    m_Additions.push_back({header, qkString(key != nullptr ? key : ""), value});
}

int32_t qkIniEditable::FindHeaderLine(const qkString& header) const
{
    // The header is "[NAME]"; a line is its header when the reader takes it as that section's header, so
    // that a value or a comment that happens to hold the text is never mistaken for it.
    qkString name;
    name.AssignRange(header, 1, header.GetLength() > 0 ? header.GetLength() - 1 : 0);
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        const char* text = nullptr;
        uint32_t length = 0;
        if (HeaderName(m_Lines[i], text, length) && EqualUpper(text, length, name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void qkIniEditable::ApplyAddition(const Edit& edit)
{
    const int32_t headerLine = FindHeaderLine(edit.m_Header);
    if (headerLine < 0)
        return;
    qkString upperKey = edit.m_Key;
    upperKey.MakeUpper();
    qkString line;
    if (!BuildKeyLine(edit.m_Key + " = ", upperKey, edit.m_Value, qkString(), line))
    {
        ReportUnwritable(edit.m_Header, edit.m_Key, m_FileName);
        return;
    }
    m_Lines.insert(m_Lines.begin() + headerLine + 1, line);
}

void qkIniEditable::ApplyChange(const Edit& edit)
{
    // The reader joins repeated sections and lets the last line of a key win, so the line to rewrite is
    // the last key line of the key under any header of the section.
    qkString name;
    name.AssignRange(edit.m_Header, 1, edit.m_Header.GetLength() > 0 ? edit.m_Header.GetLength() - 1 : 0);
    qkString upperKey = edit.m_Key;
    upperKey.MakeUpper();
    bool inSection = false;
    int32_t target = -1;
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        const char* text = nullptr;
        uint32_t length = 0;
        if (HeaderName(m_Lines[i], text, length))
        {
            inSection = EqualUpper(text, length, name);
            continue;
        }
        qkINISection::KeyLine parts;
        if (inSection && KeyLineParts(m_Lines[i], parts) && EqualUpper(parts.m_Key, parts.m_KeyLength, upperKey))
            target = static_cast<int32_t>(i);
    }
    if (target < 0)
    {
        // No line holds the key: it gets a line of its own, as an addition would.
        ApplyAddition(edit);
        return;
    }
    const qkString& old = m_Lines[target];
    const char* data = old.c_str();
    const uint32_t length = old.GetLength();
    const uint32_t equal = static_cast<uint32_t>(static_cast<const char*>(std::memchr(data, '=', length)) - data);
    uint32_t valueStart = equal + 1;
    while (valueStart < length && (data[valueStart] == ' ' || data[valueStart] == '\t'))
        ++valueStart;
    // The old value ends where the reader's comment begins: the first ';' outside double quotes.
    uint32_t valueEnd = length;
    bool quoted = false;
    for (uint32_t i = 0; i < length && data[i] != '\r'; ++i)
    {
        if (data[i] == '"')
            quoted = !quoted;
        else if (data[i] == ';' && !quoted)
        {
            valueEnd = i;
            break;
        }
    }
    if (valueEnd < valueStart)
        valueEnd = valueStart;
    qkString prefix;
    prefix.AssignRange(old, 0, valueStart);
    prefix.MakeUpper();
    qkString rest;
    rest.AssignRange(old, valueEnd, length);
    rest.MakeUpper();
    qkString line;
    if (!BuildKeyLine(prefix, upperKey, edit.m_Value, rest, line))
    {
        ReportUnwritable(edit.m_Header, edit.m_Key, m_FileName);
        return;
    }
    m_Lines[target] = line;
}

void qkIniEditable::ApplyEdits()
{
    for (const Edit& change : m_Changes)
        ApplyChange(change);
    for (const Edit& addition : m_Additions)
        ApplyAddition(addition);
    m_Changes.clear();
    m_Additions.clear();
}

void qkIniEditable::MakeBackup() const
{
    if (!qkFileExists(m_FileName, false))
        return;
    qkString backup;
    backup.Sprintf("%s.bak", m_FileName.c_str());
    qkCopyFileForced(backup, m_FileName); // A failed backup is not reported; saving goes on.
}

bool qkIniEditable::WriteWhole(const qkString& text, uint64_t expectedLength)
{
    if (text.GetLength() != expectedLength)
    {
        // A text that could not be built whole (no memory left) would lose the lines that are missing.
        qkREPORT(qkERR_TRACE, "Unable to save '%s'.\nThe new text could not be built whole", m_FileName.c_str());
        return false;
    }
    // The new text takes the target's place in one step: a crash leaves the old file or the new one.
    qkString resolved;
    qkResolvePath(resolved, m_FileName);
    const pfReplaceResult result = pfReplaceFile(resolved.c_str(), text.c_str(), text.GetLength());
    if (result == pfREPLACE_NO_TEMPORARY)
    {
        qkREPORT(qkERR_TRACE, "Unable to save '%s'.\nNo temporary file could be made in its folder",
                 m_FileName.c_str());
        return false;
    }
    if (result != pfREPLACE_DONE)
    {
        qkREPORT(qkERR_TRACE, "Unable to save '%s'.\nThe new text could not be written whole", m_FileName.c_str());
        return false;
    }
    return true;
}

bool qkIniEditable::Save(bool makeBackup)
{
    ApplyEdits();
    if (makeBackup)
        MakeBackup();
    if (!qkIsPathWritable(m_FileName))
    {
        ReportWriteProtected(m_FileName);
        return false;
    }
    qkString text;
    if (m_ByteOrderMark)
        text.Append(s_ByteOrderMark);
    uint64_t expected = text.GetLength();
    for (const qkString& line : m_Lines)
        expected += AppendLine(text, line);
    return WriteWhole(text, expected);
}

bool qkIniEditable::SaveFromTables(bool makeBackup, bool skipWhenUnchanged)
{
    if (makeBackup)
        MakeBackup();
    qkString text;
    qkString piece;
    uint64_t expected = 0;
    for (const qkINIHashTable::Node* node = m_Sections.First(); node != nullptr; node = m_Sections.Next(node))
    {
        piece.Sprintf("[%s]\n", node->m_Key);
        text.Append(piece);
        expected += piece.GetLength();
        const qkINIHashTable& keys = SectionOf(node)->GetKeys();
        for (const qkINIHashTable::Node* key = keys.First(); key != nullptr; key = keys.Next(key))
        {
            const qkString name(key->m_Key);
            qkString line;
            if (!BuildKeyLine(name + " = ", name, qkString(qkINISection::ValueOf(key)), qkString(), line))
            {
                ReportUnwritable(qkString(node->m_Key), name, m_FileName);
                continue;
            }
            expected += AppendLine(text, line);
        }
        text.AppendChar('\n');
        expected += 1u;
    }
    if (skipWhenUnchanged && m_Additions.empty())
    {
        qkINI current;
        if (current.Load(m_FileName, /*keepOrder=*/false, /*buildInheritance=*/true) &&
            current.GetSectionCount() == GetSectionCount() && SameTables(current, *this))
            return true;
    }
    if (!qkIsPathWritable(m_FileName))
    {
        ReportWriteProtected(m_FileName);
        return false;
    }
    return WriteWhole(text, expected);
}
