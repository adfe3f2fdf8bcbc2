// qkINISection: the keys of one INI section.
#include "qkINISection.h"

#include "qkMem.h"
#include "qkReportError.h"
#include "qkString.h"

#include <cstring>

namespace {

// Turns key lines into entries of the section's hash table and answers lookups from it. A line is
// split into key and value ranges, the key is upper-cased and hashed in a stack buffer, and the
// value then replaces the text of an existing node or goes into a new one. Lookups return pointers
// into the table's own storage, so these last only until that value is set again or the keys are
// cleared.
bool IsSectionBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

qkINISection::qkINISection() : m_Keys(100) {}

qkINISection::~qkINISection()
{
    m_Keys.Clear();
}

void qkINISection::StoreKeyLine(const qkString& line)
{
    StoreKeyLine(line.c_str(), line.GetLength());
}

// The parts point into the given line and are not terminated, so they are valid only as long as
// the line is.
bool qkINISection::SplitKeyLine(const char* line, uint32_t length, KeyLine& parts)
{
    // The first '=' divides the line: "a=b=c" gives the key a and the value b=c.
    const char* equal = static_cast<const char*>(std::memchr(line, '=', length));
    if (equal == nullptr)
        return false;
    const char* keyBegin = line;
    const char* keyEnd = equal;
    while (keyBegin < keyEnd && IsSectionBlank(*keyBegin))
        ++keyBegin;
    while (keyEnd > keyBegin && IsSectionBlank(keyEnd[-1]))
        --keyEnd;
    const char* valueBegin = equal + 1;
    const char* valueEnd = line + length;
    while (valueBegin < valueEnd && IsSectionBlank(*valueBegin))
        ++valueBegin;
    // Trimming comes before the quotes are removed, so blanks inside them survive.
    while (valueEnd > valueBegin && IsSectionBlank(valueEnd[-1]))
        --valueEnd;
    // The value is unquoted: a first double quote and the last character go.
    if (valueBegin < valueEnd && *valueBegin == '"')
    {
        ++valueBegin;
        // A lone quote leaves nothing behind it; without this test the end would move in front of
        // the beginning and the length would wrap.
        if (valueBegin < valueEnd)
            --valueEnd;
    }
    parts.m_Key = keyBegin;
    parts.m_KeyLength = static_cast<uint32_t>(keyEnd - keyBegin);
    parts.m_Value = valueBegin;
    parts.m_ValueLength = static_cast<uint32_t>(valueEnd - valueBegin);
    return true;
}

void qkINISection::StoreKeyLine(const char* line, uint32_t length)
{
    KeyLine parts;
    if (SplitKeyLine(line, length, parts))
        Store(parts.m_Key, parts.m_KeyLength, parts.m_Value, parts.m_ValueLength);
}

void qkINISection::Store(const char* key, uint32_t keyLength, const char* value, uint32_t valueLength)
{
    char name[qkINIHashTable::NAME_BUFFER_SIZE];
    uint32_t hash = 0;
    if (!qkINIHashTable::MakeName(key, keyLength, name, hash))
    {
        qkREPORT(qkERR_WARNING, "qkINISection::StoreKeyLine () : key of %u characters is longer than %u, line dropped",
                 keyLength, static_cast<uint32_t>(qkINIHashTable::MAX_NAME_LENGTH));
        return;
    }
    // Find has to come first, since InsertText would enter the same name a second time.
    if (qkINIHashTable::Node* node = m_Keys.Find(name, keyLength, hash))
        m_Keys.SetText(node, value, valueLength);
    else
        m_Keys.InsertText(name, keyLength, hash, value, valueLength);
}

const char* qkINISection::GetValue(const char* key) const
{
    const qkINIHashTable::Node* node = m_Keys.FindAnyCase(key);
    return node != nullptr ? ValueOf(node) : nullptr;
}

const char* qkINISection::GetValueUpper(const char* key, uint32_t length, uint32_t hash) const
{
    const qkINIHashTable::Node* node = m_Keys.Find(key, length, hash);
    return node != nullptr ? ValueOf(node) : nullptr;
}

// A null or over-long key finds no node either, so the call then does nothing.
void qkINISection::SetValue(const char* key, const qkString& value)
{
    if (qkINIHashTable::Node* node = m_Keys.FindAnyCase(key))
        m_Keys.SetText(node, value.c_str(), value.GetLength());
}
