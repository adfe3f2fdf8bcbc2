// qkINI: reading INI files, their lookups, definitions, inheritance and value checks.
#include "qkINI.h"

#include "coTools.h"
#include "qkFileSystem.h"
#include "qkINISection.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"

#include "pfDiskPath.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char s_DefaultName[] = "#DEFAULT";
const char s_IncludeName[] = "#INCLUDE";
const char s_DefineName[] = "#DEFINE";
const char s_ValueNotFound[] = "VALUENOTFOUND";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A name upper-cased for lookups, with its hash; not valid when the name is longer than the buffer allows.
struct LookupName
{
    explicit LookupName(const char* name)
    {
        if (name == nullptr)
            name = "";
        const size_t length = std::strlen(name);
        m_Valid = length <= qkINIHashTable::MAX_NAME_LENGTH &&
                  qkINIHashTable::MakeName(name, static_cast<uint32_t>(length), m_Text, m_Hash);
        m_Length = static_cast<uint32_t>(length);
    }
    char m_Text[qkINIHashTable::NAME_BUFFER_SIZE];
    uint32_t m_Length = 0;
    uint32_t m_Hash = 0;
    bool m_Valid = false;
};

const char* RawValue(const qkINIHashTable& sections, const LookupName& section, const LookupName& key)
{
    if (!section.m_Valid || !key.m_Valid)
        return nullptr;
    const qkINIHashTable::Node* node = sections.Find(section.m_Text, section.m_Length, section.m_Hash);
    if (node == nullptr)
        return nullptr;
    return qkINI::SectionOf(node)->GetValueUpper(key.m_Text, key.m_Length, key.m_Hash);
}

// Words as the list getters read them: runs separated by spaces, tabs, carriage returns and line feeds.
void SplitWords(const qkString& text, qkVString& words)
{
    if (!words.ParseTokens(text, 0))
        words.clear();
}

int32_t TextToInt(const char* text)
{
    // The number is read as a 32-bit long would read it: an out-of-range number gives the nearest limit.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float TextToFloat(const char* text)
{
    const double value = std::strtod(text, nullptr);
    // Narrowing a double beyond the float range is undefined; such a number reads as an infinity.
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

// The expansion budget is shared by the nested lookups of one expansion, which may run in included files.
thread_local uint32_t t_ExpandDepth = 0;
thread_local uint32_t t_ExpandBudget = 0;
constexpr uint32_t s_MaxExpandDepth = 16;

// The files that one load may include in all, at every depth: a file may name another many times, and each of
// those as many again, so that a few kilobytes would otherwise load millions of files. The count is the load's,
// shared by the files it includes.
constexpr uint32_t s_MaxIncludedFiles = 256;
thread_local uint32_t t_IncludedFiles = 0;

// What tells two names of one file apart from two files: the real path of the disk file when it exists,
// else the name lower-cased with backslashes.
qkString FileIdentity(const qkString& name)
{
    qkString identity;
    const std::string disk = pfDiskPath(name.c_str());
    if (char* real = realpath(disk.c_str(), nullptr))
    {
        identity.Assign(real);
        std::free(real);
        return identity;
    }
    identity = name;
    for (uint32_t i = 0; i < identity.GetLength(); ++i)
        identity[i] =
            identity[i] == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(identity[i])));
    return identity;
}

} // namespace

qkINI::qkINI() : m_Sections(100)
{
    Clear();
}

qkINI::~qkINI()
{
    Clear();
}

void qkINI::Clear()
{
    for (const qkINIHashTable::Node* node = m_Sections.First(); node != nullptr; node = m_Sections.Next(node))
        qkDELETE(SectionOf(node));
    m_Sections.Clear();
    for (qkINI* include : m_Includes)
        qkDELETE(include);
    m_Includes.clear();
    m_SectionOrder.clear();
    m_FileName.Free();
    m_Identity.Free();
    m_Loaded = false;
    m_KeepOrder = false;
    m_ValueNotFoundHook = nullptr;
}

void qkINI::PrepareText(qkString& text)
{
    // A file saved by an editor that writes a UTF-8 byte-order mark would otherwise be taken as scrambled,
    // since the mark's first byte has its high bit set.
    const char* data = text.c_str();
    if (text.GetLength() >= 3 && static_cast<uint8_t>(data[0]) == 0xEF && static_cast<uint8_t>(data[1]) == 0xBB &&
        static_cast<uint8_t>(data[2]) == 0xBF)
        text.Remove(0, 3);
    text.Unscramble(false);
}

bool qkINI::Load(const qkString& fileName, bool keepOrder, bool buildInheritance)
{
    const qkString name(fileName); // The argument may be this object's own file name, which Clear frees.
    Clear();
    m_FileName = name;
    if (!coReadTextFile(m_Value, name))
        return false;
    PrepareText(m_Value);
    Parse(m_Value, keepOrder);
    m_Loaded = true;
    if (HasIncludes() && buildInheritance && !BuildHeritage())
        m_Loaded = false;
    return m_Loaded;
}

bool qkINI::LoadWithResolver(const qkString& fileName, qkINIPathResolver resolver, bool keepOrder)
{
    m_Resolver = resolver;
    m_UseResolver = true;
    return Load(fileName, keepOrder, true);
}

void qkINI::Parse(const qkString& text, bool keepOrder)
{
    const char* data = text.c_str();
    const uint32_t length = text.GetLength();
    qkINISection* current = nullptr;
    uint32_t position = 0;
    while (position < length)
    {
        const char* begin = data + position;
        const char* feed = static_cast<const char*>(std::memchr(begin, '\n', length - position));
        const char* end = feed != nullptr ? feed : data + length;
        position = static_cast<uint32_t>(end - data) + 1;
        // Text read in text mode has no carriage return before a line feed; text from elsewhere is read
        // the same way.
        if (end > begin && end[-1] == '\r')
            --end;
        CleanLine(begin, end);
        if (end > begin)
            StoreCleanLine(begin, static_cast<uint32_t>(end - begin), keepOrder, current);
    }
    if (keepOrder)
        m_KeepOrder = true;
}

bool qkINI::CleanLine(const char*& begin, const char*& end)
{
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    // The first ';' outside double quotes starts a comment; the search stops at a carriage return.
    bool quoted = false;
    for (const char* p = begin; p < end && *p != '\r'; ++p)
    {
        if (*p == '"')
            quoted = !quoted;
        else if (*p == ';' && !quoted)
        {
            end = p;
            break;
        }
    }
    return end > begin;
}

void qkINI::StoreSectionsAndKeys(const qkVString& lines, bool keepOrder)
{
    qkINISection* current = nullptr;
    for (const qkString& line : lines)
        if (line.GetLength() > 0)
            StoreCleanLine(line.c_str(), line.GetLength(), keepOrder, current);
    if (keepOrder)
        m_KeepOrder = true;
}

qkINISection* qkINI::EnterSection(const char* name, uint32_t length, bool keepOrder, bool& existed)
{
    existed = false;
    char upper[qkINIHashTable::NAME_BUFFER_SIZE];
    uint32_t hash = 0;
    if (!qkINIHashTable::MakeName(name, length, upper, hash))
        return nullptr;
    if (const qkINIHashTable::Node* node = m_Sections.Find(upper, length, hash))
    {
        existed = true;
        return SectionOf(node);
    }
    qkINISection* section = qkNEW(qkMEM_CAT_DEFAULT, qkINISection);
    if (section == nullptr)
        return nullptr;
    if (m_Sections.Insert(upper, length, hash, section) == nullptr)
    {
        qkDELETE(section);
        return nullptr;
    }
    if (keepOrder)
        m_SectionOrder.emplace_back(upper);
    return section;
}

void qkINI::StoreCleanLine(const char* line, uint32_t length, bool keepOrder, qkINISection*& current)
{
    if (line[0] != '[')
    {
        if (current != nullptr)
            current->StoreKeyLine(line, length);
        return;
    }
    const char* name = line + 1;
    const char* close = static_cast<const char*>(std::memchr(name, ']', length - 1));
    uint32_t nameLength = static_cast<uint32_t>((close != nullptr ? close : line + length) - name);
    if (close == nullptr)
    {
        // The name then runs to the end of the line, so that its keys do not land in the section above.
        qkREPORT(qkERR_WARNING, "qkINI::StoreSectionsAndKeys () : Section [%.*s has no closing ']' in %s",
                 static_cast<int>(nameLength > 200 ? 200 : nameLength), name, m_FileName.c_str());
    }
    if (nameLength > qkINIHashTable::MAX_NAME_LENGTH)
    {
        // A name this long could never be looked up: the section and its keys are dropped.
        qkREPORT(qkERR_WARNING,
                 "qkINI::StoreSectionsAndKeys () : Section name of %u characters is longer than %u in %s", nameLength,
                 static_cast<uint32_t>(qkINIHashTable::MAX_NAME_LENGTH), m_FileName.c_str());
        current = nullptr;
        return;
    }
    bool existed = false;
    current = EnterSection(name, nameLength, keepOrder, existed);
    if (existed)
    {
        // The keys below a repeated header join the section of that name.
        qkREPORT(qkERR_FAILED, "qkINI::StoreSectionsAndKeys () : Section [%.*s] already exist in %s",
                 static_cast<int>(nameLength), name, m_FileName.c_str());
    }
}

qkINISection* qkINI::FindSection(const char* name) const
{
    const qkINIHashTable::Node* node = m_Sections.FindAnyCase(name);
    return node != nullptr ? SectionOf(node) : nullptr;
}

bool qkINI::FindKeyValue(const char* section, const char* key, const char*& out) const
{
    const char* value = RawValue(m_Sections, LookupName(section), LookupName(key));
    if (value == nullptr)
        return false;
    out = value;
    return true;
}

bool qkINI::GetValueIn(const char* section, const char* key, qkString& out) const
{
    const char* value = nullptr;
    if (!FindKeyValue(section, key, value))
        return false;
    out.Assign(value);
    return true;
}

bool qkINI::HasKey(const char* section, const char* key)
{
    return GetValueIn(section, key, m_Value) || GetValueIn(s_DefaultName, key, m_Value);
}

bool qkINI::HasIncludes() const
{
    return HasSection(s_IncludeName);
}

bool qkINI::HasKeyWithIncludes(const char* section, const char* key)
{
    if (HasKey(section, key))
        return true;
    if (!HasIncludes())
        return false;
    for (qkINI* include : m_Includes)
        if (include->HasKeyWithIncludes(section, key))
            return true;
    return false;
}

bool qkINI::HasSectionWithIncludes(const char* section) const
{
    if (HasSection(section))
        return true;
    return HasIncludes() && IncludesHaveSection(section);
}

bool qkINI::IncludesHaveSection(const char* section) const
{
    for (const qkINI* include : m_Includes)
        if (include->HasSectionWithIncludes(section))
            return true;
    return false;
}

bool qkINI::IsDirectiveSection(const char* name) const
{
    return name != nullptr && name[0] == '#' && HasSection(name);
}

bool qkINI::FindValue(const char* section, const char* key)
{
    const LookupName keyName(key);
    if (!keyName.m_Valid)
        return false;
    if (const char* value = RawValue(m_Sections, LookupName(section), keyName))
    {
        m_Value.Assign(value);
        return true;
    }
    if (const char* value = RawValue(m_Sections, LookupName(s_DefaultName), keyName))
    {
        m_Value.Assign(value);
        ExpandDefines();
        return true;
    }
    if (HasIncludes() && GetValueFromIncludes(section, key, m_Value))
    {
        ExpandDefines();
        return true;
    }
    return false;
}

bool qkINI::GetValue(const char* section, const char* key, const char* defaultText)
{
    if (FindValue(section, key))
        return true;
    m_Value.Assign(defaultText != nullptr ? defaultText : "");
    ExpandDefines();
    if (m_ValueNotFoundHook != nullptr)
        m_ValueNotFoundHook(this, section, key);
    return false;
}

bool qkINI::GetValueFromIncludes(const char* section, const char* key, qkString& out)
{
    for (qkINI* include : m_Includes)
    {
        const LookupName keyName(key);
        if (RawValue(include->m_Sections, LookupName(section), keyName) != nullptr ||
            RawValue(include->m_Sections, LookupName(s_DefaultName), keyName) != nullptr)
        {
            include->GetValue(section, key, "NULL");
            out = include->m_Value;
            return true;
        }
        if (include->GetValueFromIncludes(section, key, out))
            return true;
    }
    return false;
}

void qkINI::ExpandDefines()
{
    if (m_Value.IsEmpty() || std::memchr(m_Value.c_str(), '#', m_Value.GetLength()) == nullptr)
        return;
    if (t_ExpandDepth == 0)
        t_ExpandBudget = MAX_DEFINE_SUBSTITUTIONS;
    if (t_ExpandDepth >= s_MaxExpandDepth)
        return;
    ++t_ExpandDepth;
    qkString work(m_Value);
    uint32_t position = 0;
    while (t_ExpandBudget > 0)
    {
        const char* data = work.c_str();
        const uint32_t length = work.GetLength();
        const char* mark = position < length
                               ? static_cast<const char*>(std::memchr(data + position, '#', length - position))
                               : nullptr;
        if (mark == nullptr)
            break;
        const uint32_t at = static_cast<uint32_t>(mark - data);
        uint32_t nameEnd = at + 1;
        while (nameEnd < length && !IsBlank(data[nameEnd]) && data[nameEnd] != 0)
            ++nameEnd;
        const uint32_t nameLength = nameEnd - at - 1;
        --t_ExpandBudget;
        bool found = false;
        if (nameLength <= qkINIHashTable::MAX_NAME_LENGTH)
        {
            char name[qkINIHashTable::NAME_BUFFER_SIZE];
            std::memcpy(name, data + at + 1, nameLength);
            name[nameLength] = 0;
            found = FindValue(s_DefineName, name);
            if (!found && m_ValueNotFoundHook != nullptr)
                m_ValueNotFoundHook(this, s_DefineName, name);
        }
        // An undefined name takes the text of the "ValueNotFound" definition when there is one, and is
        // otherwise left as written.
        if (!found)
            found = FindValue(s_DefineName, s_ValueNotFound);
        if (!found)
        {
            position = nameEnd;
            continue;
        }
        work.Remove(at, nameLength + 1);
        work.Insert(m_Value, at);
        position = at;
    }
    m_Value = work;
    --t_ExpandDepth;
}

bool qkINI::GetBool(const char* section, const char* key, bool defaultValue)
{
    if (!GetValue(section, key, nullptr))
        return defaultValue;
    return (TextToInt(m_Value.c_str()) & 1) != 0;
}

int32_t qkINI::GetInt(const char* section, const char* key, int32_t defaultValue)
{
    if (!GetValue(section, key, nullptr))
        return defaultValue;
    return TextToInt(m_Value.c_str());
}

float qkINI::GetFloat(const char* section, const char* key, float defaultValue)
{
    if (!GetValue(section, key, nullptr))
        return defaultValue;
    return TextToFloat(m_Value.c_str());
}

uint32_t qkINI::GetIntList(const char* section, const char* key, qkVector<int32_t>& out)
{
    out.clear();
    if (GetValue(section, key, "NULL"))
    {
        qkVString words;
        SplitWords(m_Value, words);
        for (const qkString& word : words)
            out.push_back(TextToInt(word.c_str()));
    }
    return static_cast<uint32_t>(out.size());
}

uint32_t qkINI::GetFloatList(const char* section, const char* key, qkVector<float>& out)
{
    out.clear();
    if (GetValue(section, key, "NULL"))
    {
        qkVString words;
        SplitWords(m_Value, words);
        for (const qkString& word : words)
            out.push_back(TextToFloat(word.c_str()));
    }
    return static_cast<uint32_t>(out.size());
}

uint32_t qkINI::GetStringList(const char* section, const char* key, qkVString& out)
{
    out.clear();
    if (GetValue(section, key, "NULL"))
        SplitWords(m_Value, out);
    return static_cast<uint32_t>(out.size());
}

uint32_t qkINI::GetColor(const char* section, const char* key)
{
    qkVector<int32_t> values;
    const uint32_t count = GetIntList(section, key, values);
    if (count == 0 || count > 4)
        return 0xFFFFFFFFu;
    uint32_t rgba[4] = {255, 255, 255, 255};
    for (uint32_t i = 0; i < count; ++i)
        rgba[i] = static_cast<uint32_t>(values[i]) & 0xFFu;
    return (rgba[3] << 24) | (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
}

uint32_t qkINI::GetColorOr(const char* section, const char* key, uint32_t defaultColor)
{
    return HasKey(section, key) ? GetColor(section, key) : defaultColor;
}

const qkString& qkINI::GetSectionName(uint32_t index) const
{
    static const qkString s_NoName;
    return index < m_SectionOrder.size() ? m_SectionOrder[index] : s_NoName;
}

int32_t qkINI::GetSectionIndex(const qkString& name) const
{
    for (size_t i = 0; i < m_SectionOrder.size(); ++i)
        if (m_SectionOrder[i] == name)
            return static_cast<int32_t>(i);
    return -1;
}

qkINI* qkINI::GetInclude(uint32_t index) const
{
    return index < m_Includes.size() ? m_Includes[index] : nullptr;
}

void qkINI::GetIncludedFiles(qkVString& out, bool recursive) const
{
    for (const qkINI* include : m_Includes)
    {
        out.push_back(include->m_FileName);
        if (recursive)
            include->GetIncludedFiles(out, true);
    }
}

bool qkINI::IsAncestorFile(const qkString& path) const
{
    const qkString identity = FileIdentity(path);
    for (const qkINI* file = this; file != nullptr; file = file->m_Parent)
    {
        if (file->m_Identity.IsEmpty())
            file->m_Identity = FileIdentity(file->m_FileName);
        if (qkStrEqual(file->m_Identity.c_str(), identity.c_str()))
            return true;
    }
    return false;
}

bool qkINI::BuildHeritage()
{
    qkString folder;
    if (m_Resolver == nullptr)
        qkGetDirectory(folder, m_FileName);
    uint32_t depth = 0;
    for (const qkINI* file = m_Parent; file != nullptr; file = file->m_Parent)
        ++depth;
    // The count starts again with each file first loaded (one that no other file includes).
    if (depth == 0)
        t_IncludedFiles = 0;

    bool allLoaded = true;
    qkString key;
    for (int n = 0; n < 256; ++n)
    {
        key.Sprintf("%s%d", "FILE", n);
        if (!GetValueIn(s_IncludeName, key.c_str(), m_Value) && !GetValueIn(s_DefaultName, key.c_str(), m_Value))
            break;
        qkINI* include = qkNEW(qkMEM_CAT_DEFAULT, qkINI);
        if (include == nullptr)
        {
            allLoaded = false;
            break;
        }
        include->m_Parent = this;
        qkString path;
        if (m_Resolver != nullptr)
        {
            m_Resolver(m_Value, path);
            include->m_Resolver = m_Resolver;
            include->m_UseResolver = true;
        }
        else
        {
            path = folder;
            qkAddTrailingBackslash(path);
            qkNormalizePath(m_Value);
            path.Append(m_Value);
            qkCanonicalizePath(path);
        }
        // Past the count of files that one load may include in all, this file and the files that included it
        // include no more, and the load reports it once.
        if (t_IncludedFiles >= s_MaxIncludedFiles)
        {
            qkDELETE(include);
            if (t_IncludedFiles == s_MaxIncludedFiles)
            {
                qkREPORT(qkERR_FAILED,
                         "qkINI::BuildHeritage () : (%s) the load includes more than %u files in all; %s and the files "
                         "after it are not loaded",
                         m_FileName.c_str(), s_MaxIncludedFiles, m_Value.c_str());
                ++t_IncludedFiles;
            }
            allLoaded = false;
            break;
        }
        // A file that includes itself, directly or through others, and a chain of includes deeper than the
        // limit are refused like a file that cannot be read, so that inheritance always ends.
        const bool refused = depth + 1 > MAX_INCLUDE_DEPTH || IsAncestorFile(path);
        if (!refused)
            ++t_IncludedFiles;
        if (refused || !include->Load(path, m_KeepOrder, true))
        {
            allLoaded = false;
            qkREPORT(qkERR_FAILED,
                     "qkINI::BuildHeritage () : (%s) Initialization failed in heritage when loading file %s",
                     m_FileName.c_str(), m_Value.c_str());
        }
        include->m_Parent = nullptr;
        m_Includes.push_back(include);
    }
    return allLoaded;
}

int32_t qkINI::GetType(const char* section, const char* key)
{
    const qkString typeKey = qkString(key != nullptr ? key : "") + "#TYPE";
    GetValue(section, typeKey.c_str(), "");
    qkVString words;
    SplitWords(m_Value, words);
    if (words.empty())
        return qkINI_TYPE_NONE;
    static const char* const s_Kinds[] = {"INT", "FLOAT", "ENUM", "FILE", "SCRIPT"};
    for (int32_t i = 0; i < 5; ++i)
        if (words[0] == s_Kinds[i])
            return i + 1;
    return qkINI_TYPE_NONE;
}

bool qkINI::CheckValue(const char* section, const char* key)
{
    const int32_t kind = GetType(section, key);
    if (kind == qkINI_TYPE_NONE || kind == qkINI_TYPE_SCRIPT)
        return true;
    // GetType left the declaration in the current value; the value lookups below overwrite it.
    qkVString declaration;
    SplitWords(m_Value, declaration);
    switch (kind)
    {
    case qkINI_TYPE_INT: {
        // A missing bound does not limit its side.
        const int32_t value = GetInt(section, key, 0);
        if (declaration.size() > 1 && value < TextToInt(declaration[1].c_str()))
            return false;
        if (declaration.size() > 2 && value > TextToInt(declaration[2].c_str()))
            return false;
        return true;
    }
    case qkINI_TYPE_FLOAT: {
        const float value = GetFloat(section, key, 0.0f);
        if (declaration.size() > 1 && value < TextToFloat(declaration[1].c_str()))
            return false;
        if (declaration.size() > 2 && value > TextToFloat(declaration[2].c_str()))
            return false;
        return true;
    }
    case qkINI_TYPE_ENUM: {
        GetValue(section, key, "");
        if (m_Value.IsEmpty())
            return true;
        for (size_t i = 1; i < declaration.size(); ++i)
            if (declaration[i] == m_Value)
                return true;
        return false;
    }
    case qkINI_TYPE_FILE: {
        GetValue(section, key, "");
        if (m_Value.IsEmpty())
            return true;
        qkString folder = declaration.size() > 1 ? declaration[1] : qkString();
        qkString extension = declaration.size() > 2 ? declaration[2] : qkString();
        folder.Unquote();
        extension.Unquote();
        qkString path = folder;
        if (!folder.IsEmpty())
            path.AppendChar('\\');
        path.Append(m_Value);
        path.Append(extension);
        return qkFileExists(path, true);
    }
    default:
        return true;
    }
}
