// qkXML: loading, parsing, resetting and saving XML documents, and the document's temporary strings.
#include "qkXML.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkXMLDTD.h"
#include "qkXMLFileAccess.h"
#include "qkXMLParser.h"
#include "qkXMLStringPool.h"

#include <cstring>

qkXML::qkXML()
{
    // The document and its scratch node share one settings object, so a flag set through either is
    // what IsOverloading and HasError report.
    m_Settings = &m_OwnSettings;
    m_Scratch.m_Settings = &m_OwnSettings;
    m_Current = this;
}

qkXML::~qkXML()
{
    XML_Reset();
    FreeTempStrings();
    m_Scratch.XML_NodeReset();
}

bool qkXML::GetPath(qkString&) const
{
    // The document is the invisible top node, so it adds nothing to the path and still succeeds.
    return true;
}

void qkXML::XML_NodeReset()
{
    // A reset through a node pointer must clear the whole document, with its tables and temporary
    // strings, not just the node part.
    XML_Reset();
}

void qkXML::FreeTempStrings()
{
    // m_TempAll also lists the strings still handed out, so no pointer from XML_GetTempString may
    // be used after this. m_TempFree only repeats some of these pointers, which is why just its
    // array is freed.
    for (uint32_t i = 0; i < m_TempCount; ++i)
        ::qkDeleteObject(m_TempAll[i], "qkXML", __LINE__);
    if (m_TempAll != nullptr)
        qkFREE(m_TempAll);
    if (m_TempFree != nullptr)
        qkFREE(m_TempFree);
    // The null pointers and zero counts make a second call harmless and let XML_GetTempString
    // start a new pool.
    m_TempAll = nullptr;
    m_TempFree = nullptr;
    m_TempCount = 0;
    m_TempCapacity = 0;
    m_TempFreeCount = 0;
}

void qkXML::XML_Reset()
{
    qkPROBASE_SCOPE("XML_Reset");
    m_FileName.Assign("");
    FreeTempStrings();
    FreeAttributes();
    FreeChildren();
    m_Value = nullptr;
    m_Level = 0;
    if (m_History != nullptr)
    {
        ::qkXMLDelete(m_History);
        m_History = nullptr;
    }
    // Only tables made by GetDTD are deleted here; without the ownership flag the pointer is
    // merely dropped.
    if (m_OwnsDTD && m_DTD != nullptr)
        ::qkDeleteObject(m_DTD, "qkXML", __LINE__);
    m_DTD = nullptr;
    m_OwnsDTD = false;
    m_InDeclarations = false;
    m_Scratch.XML_NodeReset();
    // The current node may have been one of the children just freed, so it goes back to the
    // document.
    m_Current = this;
}

qkXMLDTD* qkXML::GetDTD()
{
    if (m_DTD == nullptr)
    {
        m_DTD = ::qkNewObject<qkXMLDTD>(qkMEM_CAT_DEFAULT, "qkXML", __LINE__);
        // Ownership is recorded only when the tables were really made; after a refused allocation
        // the caller gets null and the next call tries again.
        m_OwnsDTD = m_DTD != nullptr;
    }
    return m_DTD;
}

qkString* qkXML::XML_GetTempString()
{
    qkPROBASE_SCOPE("XML_GetTempString");
    // The string given back last is reused first, and it is not cleared here: the caller must
    // expect old text in it.
    if (m_TempFreeCount > 0)
        return m_TempFree[--m_TempFreeCount];
    // Reached only when no string is free. The capacity goes from 0 to 64, then 128, 256 and so
    // on.
    if (m_TempCount == m_TempCapacity)
    {
        const uint32_t capacity = m_TempCapacity == 0 ? 64 : m_TempCapacity * 2;
        const uint32_t bytes = capacity * static_cast<uint32_t>(sizeof(qkString*));
        void* all =
            m_TempAll == nullptr ? qkMALLOC(qkMEM_CAT_DEFAULT, bytes) : qkREALLOC(qkMEM_CAT_DEFAULT, m_TempAll, bytes);
        if (all == nullptr)
            return nullptr;
        // Stored before the second allocation, because the reallocation may have moved the array.
        // If the second one fails, the capacity keeps its old value and the next call grows both
        // again.
        m_TempAll = static_cast<qkString**>(all);
        // Every string can be free at once, so the free vector has the same capacity.
        void* spare = m_TempFree == nullptr ? qkMALLOC(qkMEM_CAT_DEFAULT, bytes)
                                            : qkREALLOC(qkMEM_CAT_DEFAULT, m_TempFree, bytes);
        if (spare == nullptr)
            return nullptr;
        m_TempFree = static_cast<qkString**>(spare);
        m_TempCapacity = capacity;
    }
    qkString* text = ::qkNewObject<qkString>(qkMEM_CAT_DEFAULT, "qkXML", __LINE__);
    if (text != nullptr)
        m_TempAll[m_TempCount++] = text;
    return text;
}

void qkXML::XML_ReleaseTempString(qkString* text)
{
    qkPROBASE_SCOPE("XML_ReleaseTempString");
    // No more strings can be free than were made, so this bound keeps the write below inside
    // m_TempFree.
    if (text == nullptr || m_TempFreeCount >= m_TempCount)
        return;
    m_TempFree[m_TempFreeCount++] = text;
}

bool qkXML::XML_Parse(const char* text, IncludeHook hook, void* hookValue)
{
    const char* source = text != nullptr ? text : "";
    const size_t length = std::strlen(source);
    // The parser takes a 32-bit length; the cast below would cut a longer one short.
    if (length > 0xFFFFFFFFu)
        return false;
    // A length found by strlen ends at the first zero, so the parser can be told that the text
    // holds none.
    return ParseText(source, static_cast<uint32_t>(length), hook, hookValue, true);
}

bool qkXML::XML_Parse(const char* text, uint32_t length, IncludeHook hook, void* hookValue)
{
    // A null text is parsed as an empty one, whatever length came with it.
    return ParseText(text != nullptr ? text : "", text != nullptr ? length : 0, hook, hookValue, false);
}

bool qkXML::ParseText(const char* text, uint32_t length, IncludeHook hook, void* hookValue, bool textHasNoZero)
{
    qkPROBASE_SCOPE("XML_Parse");
    // XML_Reset keeps the base file name, so it is emptied here; otherwise the base of an earlier
    // parse could end up in the inherits line of a later save.
    m_BaseFileName.Assign("");
    m_Current = this;
    m_InDeclarations = false;
    const char* name = m_FileName.IsEmpty() ? "Buffer" : m_FileName.c_str();
    qkXMLParser parser;
    const bool parsed = parser.Parse(*this, text, length, name, hook, hookValue, textHasNoZero) == 0;
    m_Current = this;
    m_InDeclarations = false;
    if (!parsed)
    {
        // This drops whatever was built before the error, and the file name too.
        XML_Reset();
        return false;
    }
    return true;
}

bool qkXML::XML_InitFromFile(const char* fileName, IncludeHook hook, void* hookValue)
{
    qkPROBASE_SCOPE("XML_InitFromFile");
    // The name may be the document's own file name, which the reset empties.
    const qkString name(fileName);
    XML_Reset();
    // Set before the parse, since ParseText hands this name to the parser and would otherwise call
    // the source "Buffer".
    m_FileName = name;
    char* text = nullptr;
    uint32_t length = 0;
    {
        qkPROBASE_SCOPE("LoadXMLFile");
        if (!qkXMLReadTextFile(name.c_str(), text, length))
        {
            XML_Reset();
            return false;
        }
    }
    // The overload with a length is used so that a zero byte in the file reaches the parser
    // instead of ending the text early.
    const bool parsed = XML_Parse(text != nullptr ? text : "", length, hook, hookValue);
    if (text != nullptr)
        qkFREE(text);
    return parsed;
}

bool qkXML::XML_SaveToBuffer(qkString& out, bool inheritsMode, bool compact)
{
    qkPROBASE_SCOPE("XML_SaveToBuffer");
    if (!compact)
        out.Assign("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n");
    if (inheritsMode && !m_BaseFileName.IsEmpty())
    {
        // A base file named a&b.xml gives the line <Inherits file = "a&amp;b.xml"/>.
        qkString line("<Inherits file = \"");
        // The name is quoted like an attribute value, so that any name reads back.
        for (const char* p = m_BaseFileName.c_str(); *p != 0; ++p)
        {
            if (*p == '&')
                line.Append("&amp;");
            else if (*p == '"')
                line.Append("&quot;");
            else if (*p == '<')
                line.Append("&lt;");
            else if (*p == '>')
                line.Append("&gt;");
            else
                line.AppendChar(*p);
        }
        line.Append("\"/>\n");
        out.Append(line);
    }
    for (qkXMLNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // A text that cannot be built (memory refused) fails the save; the document stays as it is.
        if (!child->XML_SaveNode(out, inheritsMode, 0, compact))
            return false;
    }
    return true;
}

bool qkXML::XML_SaveAs(const char* fileName, bool inheritsMode, bool compact)
{
    qkPROBASE_SCOPE("XML_SaveAs");
    if (fileName == nullptr || *fileName == 0)
        return false;
    // The text is built before the file is touched, so that a failure leaves the old file as it was.
    qkString text;
    if (!XML_SaveToBuffer(text, inheritsMode, compact))
        return false;
    if (!qkXMLReplaceTextFile(fileName, text))
        return false;
    // The document takes the new name only once the file has been replaced; after a failed save it
    // keeps the old one.
    m_FileName.Assign(fileName);
    return true;
}
