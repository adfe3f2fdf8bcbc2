// qpRestrictionEnum: the allowed texts of an "Enum" restriction and their "Vals" form.
#include "qpRestrictionEnum.h"

#include "qkXMLNode.h"
#include "qpValueTypes.h"

#include <cstring>

// Holds a set of allowed texts and turns it into one '|'-separated "Vals" text and back. Both the
// XML and the registry form go through JoinValues and SplitValues, so the two share one format.
uint32_t qpRestrictionEnum::GetType() const
{
    return qpTYPE_STRING;
}

uint32_t qpRestrictionEnum::GetKind() const
{
    return qpRESTRICTION_ENUM;
}

const char* qpRestrictionEnum::GetName() const
{
    return "Enum";
}

void qpRestrictionEnum::JoinValues(qkString& out) const
{
    out.Assign("");
    bool first = true;
    for (const qkString& text : m_Values)
    {
        // The flag decides, not whether out is empty: an empty text sorts first and must still be
        // followed by a bar, as in "|a".
        if (!first)
            out.Append("|");
        out.Append(text);
        first = false;
    }
}

void qpRestrictionEnum::SplitValues(const qkString& text)
{
    m_Values.clear();
    qkString copy(text);
    for (;;)
    {
        const char* data = copy.c_str();
        const char* bar = std::strrchr(data, '|');
        // Cuts from the end: "a|b|c" gives c, then b, and leaves "a" for the test after the loop.
        // The order does not matter, because the set sorts the texts itself.
        if (bar == nullptr)
            break;
        const uint32_t at = static_cast<uint32_t>(bar - data);
        qkString piece;
        piece.AssignRange(copy, at + 1, copy.GetLength());
        m_Values.insert(piece);
        copy.Remove(at, copy.GetLength() - at);
    }
    // A set without texts is joined to an empty text; this test lets it come back empty instead of
    // holding one empty text.
    if (!copy.IsEmpty())
        m_Values.insert(copy);
}

bool qpRestrictionEnum::SerializeXML(qkXMLNode& node, int32_t mode)
{
    qpRestriction::SerializeXML(node, mode);
    qkString text;
    if (mode == qpRESTRICTION_WRITE)
    {
        JoinValues(text);
        node.XML_AddAttribute("Vals", text.c_str());
    }
    else if (mode == qpRESTRICTION_READ)
    {
        // Cleared before the read, so when "Vals" is missing the set stays empty and IsOk refuses
        // every value.
        m_Values.clear();
        if (!ReadAttribute(node, "Vals", text))
            return false;
        SplitValues(text);
    }
    return true;
}

bool qpRestrictionEnum::SerializeRegistry(const pfRegKey& key, int32_t mode)
{
    if (!qpRestriction::SerializeRegistry(key, mode))
        return false;
    qkString text;
    if (mode == qpRESTRICTION_WRITE)
    {
        JoinValues(text);
        return WriteRegistryText(key, "Vals", text.c_str());
    }
    if (mode == qpRESTRICTION_READ)
    {
        m_Values.clear();
        if (!ReadRegistryText(key, "Vals", text))
            return false;
        SplitValues(text);
    }
    return true;
}
