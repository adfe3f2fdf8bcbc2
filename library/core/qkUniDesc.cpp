// qkUniDesc: loading text descriptions from the language folder, their line grammar, and the language switch.
#include "qkUniDesc.h"

#include "ReadUnicodeTextFile.h"
#include "qkGlobals.h"
#include "qkInstruction.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkUniDescFile.h"
#include "qkUniString.h"
#include "qkVString.h"

#include <new>

namespace {

qkUniDesc* s_UniDesc = nullptr;

void SetLanguageInstruction(const qkVString& words)
{
    if (qkUniDesc* descriptions = qkUniDesc::Get())
    {
        descriptions->SetLanguageFolder(words[1]);
        descriptions->ReloadAll();
    }
}

const qkInstructionDesc s_DescInstructions[] = {
    {"qkSetLanguage", SetLanguageInstruction, 1, 1, "Choose the language given by parameter"},
    {"qkEndOfList", nullptr, 0, -1, ""},
};

bool IsLineEnd(char16_t c)
{
    return c == 0 || c == u'\r' || c == u'\n';
}

// The position of the next double quote from the position, or -1 when a line end or the end of the text
// comes first.
int64_t FindQuote(const qkUniString& line, uint32_t position)
{
    for (uint32_t i = position; i < line.GetLength(); ++i)
    {
        const char16_t c = line[i];
        if (c == u'"')
            return i;
        if (IsLineEnd(c))
            return -1;
    }
    return -1;
}

// The characters [first, end) of a wide string.
qkUniString WideRange(const qkUniString& text, uint32_t first, uint32_t end)
{
    qkUniString range = u"";
    if (end <= first || !range.Reserve(end - first + 1))
        return range;
    char16_t* buffer = range.GetBuffer();
    for (uint32_t i = first; i < end; ++i)
        buffer[i - first] = text[i];
    buffer[end - first] = 0;
    range.UpdateLength();
    return range;
}

} // namespace

qkUniDesc::~qkUniDesc()
{
    DeleteAll();
    if (s_UniDesc == this)
        s_UniDesc = nullptr;
}

void qkUniDesc::Init()
{
    if (s_UniDesc != nullptr)
        return;
    qkUniDesc* descriptions = qkNEW(qkMEM_CAT_DEFAULT, qkUniDesc);
    if (descriptions == nullptr)
        return;
    s_UniDesc = qkGlobals::AddSingleton(descriptions);
    if (qkInstruction* instructions = qkInstruction::Get())
        instructions->RegisterTable(s_DescInstructions);
    else
        qkREPORT(qkERR_FAILED, "qkUniDesc::Init -> no instruction registry: qkSetLanguage is not available");
}

qkUniDesc* qkUniDesc::Get()
{
    return s_UniDesc;
}

qkUniDescFile* qkUniDesc::LoadDesc(const qkString& name, const qkString& tag)
{
    qkPROBASE_SCOPE("qkUniDesc::LoadDesc()");
    qkUniDescFile* description = qkNEW(qkMEM_CAT_DEFAULT, qkUniDescFile);
    if (description == nullptr)
        return nullptr;
    // Without a language folder the name stands alone; a leading separator would make it a path from the
    // root of the disk.
    qkString path = m_LanguageFolder;
    if (!path.IsEmpty())
        path.AppendChar('/');
    path.Append(name);
    qkUniString text;
    if (!ReadUnicodeTextFile(text, path))
    {
        qkDELETE(description);
        qkREPORT(qkERR_FAILED, "Can't read %s", path.c_str());
        return nullptr;
    }
    description->SetName(name);
    description->SetTag(tag);
    ReadText(*description, text);
    return description;
}

void qkUniDesc::ReadText(qkUniDescFile& description, const qkUniString& text)
{
    uint32_t start = 0;
    const uint32_t length = text.GetLength();
    for (;;)
    {
        uint32_t end = start;
        while (end < length && text[end] != u'\n')
            ++end;
        ReadLine(description, WideRange(text, start, end));
        if (end >= length)
            break;
        start = end + 1;
    }
}

void qkUniDesc::ReadLine(qkUniDescFile& description, const qkUniString& line)
{
    uint32_t position = 0;
    if (!line.SkipSpaces(position))
        return;
    const uint32_t keyStart = position;
    line.SkipWord(position);
    const uint32_t keyEnd = position;
    const int64_t open = FindQuote(line, keyEnd);
    const int64_t close = open >= 0 ? FindQuote(line, static_cast<uint32_t>(open) + 1) : -1;
    if (close < 0)
    {
        qkREPORT(qkERR_FAILED, "qkUniDesc::ReadLine -> Key without unicode string");
        return;
    }
    const qkString key = qkToNarrow(WideRange(line, keyStart, keyEnd));
    description.SetText(key, WideRange(line, static_cast<uint32_t>(open) + 1, static_cast<uint32_t>(close)));
}

void qkUniDesc::ReloadAll()
{
    qkPROBASE_SCOPE("qkUniDesc::ReloadAll()");
    for (qkUniDescFile*& description : m_Descs)
    {
        // A place left empty by an earlier reload that failed has nothing to read again.
        if (description == nullptr)
            continue;
        const qkString name = description->GetName();
        const qkString tag = description->GetTag();
        qkDELETE(description);
        description = nullptr;
        description = LoadDesc(name, tag);
    }
}

void qkUniDesc::DeleteAll()
{
    for (qkUniDescFile* description : m_Descs)
        qkDELETE(description);
    m_Descs.clear();
}

void qkUniDesc::AddDesc(qkUniDescFile* description)
{
    if (description == nullptr)
        return;
    try
    {
        m_Descs.push_back(description);
    }
    catch (const std::bad_alloc&)
    {
        // The list could not grow: the description it was to own is released rather than lost.
        qkDELETE(description);
    }
}
