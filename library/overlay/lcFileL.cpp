// lcFileL: identity, loading, entry edits and reference resolution of one localisation file.
#include "lcFileL.h"

#include "lcDataHandlerL.h"
#include "lcFileReader.h"
#include "qkPath.h"
#include "qkReadUnicodeFile.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <new>

namespace {

// What ends a reference token besides the end of the text: the blanks and the punctuation below. Every other
// character, '&' included, belongs to the token.
bool IsReferenceDelimiter(char16_t c)
{
    // The underscore is not listed, so in "&MAX_SPEED, then" the token is "&MAX_SPEED" and ends at
    // the comma.
    switch (c)
    {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '!':
    case '"':
    case '%':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '{':
    case '}':
    case '`':
        return true;
    default:
        return false;
    }
}

// Appends characters without letting the text grow beyond limit + 1, so that an expansion is known to be
// too long without ever holding more than that.
void AppendBounded(qkVector<char16_t>& out, const char16_t* text, uint32_t count, uint32_t limit)
{
    // With a limit of 32768 and 32760 characters held, the room is 9: a stretch of 20 adds 9 and
    // the size becomes 32769, which the caller reads as too long. At that size the room is 0, and
    // nothing more is added.
    const size_t room = out.size() <= limit ? limit + 1 - out.size() : 0;
    out.insert(out.end(), text, text + (count < room ? count : room));
}

} // namespace

lcFileL::lcFileL(const qkString& name, const qkString& extension, const qkString& directory)
    : m_Extension(extension), m_Name(name), m_Directory(directory)
{
    qkNormalizePath(m_Directory);
}

lcFileL::~lcFileL() = default;

qkString lcFileL::GetPath() const
{
    qkString path = m_Directory;
    path.Append("\\");
    path.Append(m_Name);
    path.Append(".");
    path.Append(m_Extension);
    return path;
}

void lcFileL::MakeIdentity(qkString& out, const qkString& path)
{
    // For example "Data/Menu_FR.loc" and "data\menu_fr.LOC" both give "data\menu_fr.loc". The last
    // normalisation is what lowers the name and the extension.
    qkString directory;
    qkString fileName;
    qkString name;
    qkString extension;
    qkGetDirectory(directory, path);
    qkNormalizePath(directory);
    qkGetFileName(fileName, path);
    qkRemoveExtension(name, fileName);
    qkGetExtension(extension, path);
    out = directory;
    out.Append("\\");
    out.Append(name);
    out.Append(".");
    out.Append(extension);
    qkNormalizePath(out);
}

bool lcFileL::Load()
{
    const qkString path = GetPath();
    return Load(path.c_str());
}

bool lcFileL::Load(const char* path)
{
    // The list starts empty and LoadNested enters this file first, so its size is 1 while the
    // outermost file is read.
    qkVString reading;
    return LoadNested(path, reading);
}

bool lcFileL::LoadNested(const char* path, qkVString& reading)
{
    // Cleared before anything is read, so the flag is down even after a failed load.
    m_Modified = false;
    qkUniString text;
    if (!qkReadUnicodeFile(text, path))
    {
        qkREPORT(qkERR_FAILED, "Error loading file '%s'", path != nullptr ? path : "");
        return false;
    }
    qkString identity;
    MakeIdentity(identity, qkString(path));
    try
    {
        // The identity stays in the list for as long as this file is being read, so that an
        // include at any depth below it can recognise it.
        reading.push_back(identity);
    }
    catch (const std::bad_alloc&)
    {
        qkREPORT(qkERR_FAILED, "Error loading file '%s'", path);
        return false;
    }
    // The reader works on the buffer of text and on path without owning them, so both must outlive
    // it. For an include it calls LoadNested on this same object, which adds the included entries
    // to the same table.
    lcFileReader reader(*this, path, text, reading);
    const bool read = reader.Read();
    // Taken out whether the read succeeded or not, so the list again matches the files still open.
    // The same file may thus be included again later, once its first reading has ended.
    reading.pop_back();
    return read;
}

lcTextEntry* lcFileL::FindEntry(const qkUniString& key) const
{
    qkString tableKey;
    MakeTableKey(tableKey, key);
    return FindTableKey(tableKey);
}

lcTextEntry* lcFileL::FindEntry(const char* key) const
{
    return FindKey(key);
}

lcTextEntry* lcFileL::AddEntry(const qkUniString& key)
{
    qkString tableKey;
    MakeTableKey(tableKey, key);
    lcTextEntry* entry = InsertTableKey(tableKey);
    if (entry == nullptr)
        return nullptr;
    // A key that occurs twice starts afresh here: the text of the earlier entry is lost and the
    // later one counts.
    entry->m_Key = qkToNarrow(key);
    entry->m_Text = u"";
    entry->m_SourceFile = "";
    return entry;
}

void lcFileL::RemoveEntry(const char* key)
{
    qkString tableKey;
    MakeTableKey(tableKey, key);
    RemoveTableKey(tableKey);
}

void lcFileL::SetText(const char* key, const qkUniString& text)
{
    m_Modified = true;
    qkString tableKey;
    MakeTableKey(tableKey, key);
    if (lcTextEntry* entry = FindTableKey(tableKey))
    {
        // The entry keeps its key as written and its source file; only the text changes.
        entry->m_Text = text;
        return;
    }
    lcTextEntry* entry = InsertTableKey(tableKey);
    if (entry == nullptr)
        return;
    entry->m_Key = "";
    entry->m_Text = text;
    entry->m_SourceFile = "";
}

void lcFileL::Clear()
{
    RemoveAllEntries();
    m_Name = "";
    m_Extension = "";
    m_Directory = "";
}

void lcFileL::ResolveReferences(bool allFiles, lcDataHandlerL* handler)
{
    const bool acrossFiles = allFiles && handler != nullptr;
    const uint32_t limit = s_MaxResolvedLength;
    qkVector<char16_t> out;
    qkString tableKey;
    auto lookUp = [&](const char16_t* token, uint32_t length) -> const lcTextEntry* {
        MakeTableKey(tableKey, token, length);
        // Across files the handler's order holds: its current file first, then load order. The
        // file being resolved has no precedence of its own.
        return acrossFiles ? handler->FindTableEntry(tableKey, true) : FindTableKey(tableKey);
    };
    try
    {
        // Entries are rewritten one by one, so a reference to an entry already visited brings in
        // its resolved text, and one to an entry not yet visited brings in its text as loaded.
        ForEachEntry([&](lcTextEntry& entry) {
            const char16_t* text = entry.m_Text.c_str();
            const uint32_t length = entry.m_Text.GetLength();
            // The result is built beside the text: the unchanged stretches and the texts found are appended,
            // so an inserted text is never scanned again and a text that names itself gets itself as it was.
            out.clear();
            // Everything before copied is already in the result; position is only where the search
            // goes on. They differ after a token that names no key, which stays in the text as it
            // is.
            uint32_t copied = 0;
            uint32_t position = 0;
            bool replaced = false;
            while (position < length && out.size() <= limit)
            {
                uint32_t start = position;
                while (start < length && text[start] != '&')
                    ++start;
                if (start >= length)
                    break;
                uint32_t end = start + 1;
                while (end < length && !IsReferenceDelimiter(text[end]))
                    ++end;
                // The token is tried with its '&' first, then without it. In "Cost: &PRICE." start
                // is 6 and end is 12, so "&PRICE" is looked up, then "PRICE"; if that has the text
                // "50", the result is "Cost: 50."
                const lcTextEntry* found = lookUp(text + start, end - start);
                if (found == nullptr)
                    found = lookUp(text + start + 1, end - start - 1);
                position = end;
                if (found == nullptr)
                    continue;
                AppendBounded(out, text + copied, start - copied, limit);
                AppendBounded(out, found->m_Text.c_str(), found->m_Text.GetLength(), limit);
                copied = end;
                replaced = true;
            }
            // A text without a known reference is left untouched. Resolving does not raise the
            // modified flag in either case.
            if (!replaced)
                return;
            AppendBounded(out, text + copied, length - copied, limit);
            if (out.size() > limit)
            {
                // A surrogate pair is not split at the cut.
                size_t kept = limit;
                // A high surrogate as the last kept character would lose its partner, so it goes
                // too and 32767 characters remain.
                if (out[kept - 1] >= 0xD800 && out[kept - 1] <= 0xDBFF)
                    --kept;
                out.resize(kept);
                qkREPORT(qkERR_FAILED,
                         "The text of the key '%s' is longer than %u characters once its references are replaced: it "
                         "is cut there, fic(%s)",
                         entry.m_Key.c_str(), limit, GetPath().c_str());
            }
            // The text is assigned from a bare pointer, so the buffer needs its own terminator; it
            // is added after the cut and does not count towards the limit.
            out.push_back(0);
            entry.m_Text = out.data();
        });
    }
    catch (const std::bad_alloc&)
    {
        qkREPORT(qkERR_FAILED, "No memory to resolve the references of the file '%s'", GetPath().c_str());
    }
}
