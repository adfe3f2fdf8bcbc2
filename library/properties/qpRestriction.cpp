// qpRestriction: the base forms of a restriction's XML and registry settings.
#include "qpRestriction.h"

#include "pfRegistry.h"
#include "qkCString.h"
#include "qkString.h"
#include "qkXMLAttribute.h"
#include "qkXMLNode.h"

#include <vector>

namespace {
// The read buffer of the registry forms, as large as a value usually is; longer values are read again whole.
constexpr uint32_t s_RegistryBufferSize = 512;
} // namespace

qpRestriction::~qpRestriction() = default;

bool qpRestriction::SerializeXML(qkXMLNode& node, int32_t mode)
{
    if (mode == qpRESTRICTION_WRITE)
        node.XML_AddAttribute("Restriction", GetName());
    return true;
}

bool qpRestriction::SerializeRegistry(const pfRegKey& key, int32_t mode)
{
    if (mode == qpRESTRICTION_WRITE)
        return WriteRegistryText(key, "Restriction", GetName());
    return true;
}

bool qpRestriction::WriteRegistryText(const pfRegKey& key, const char* name, const char* text)
{
    // The size counts the terminating zero, so "File" is written with size 5.
    const uint32_t size = static_cast<uint32_t>(qkStrLen(text) + 1);
    return pfRegWriteUSValue(key, name, pfREG_SZ, text != nullptr ? text : "", size, pfSHREGSET_FORCE_HKCU) == pfREG_OK;
}

bool qpRestriction::ReadRegistryText(const pfRegKey& key, const char* name, qkString& out)
{
    // One buffer serves all calls, so the text is copied into out before the function returns.
    static char s_Buffer[s_RegistryBufferSize];
    uint32_t size = s_RegistryBufferSize;
    uint32_t type = 0;
    // On entry size is the room in the buffer; afterwards it is the number of bytes delivered or,
    // with pfREG_MORE_DATA, the number needed.
    int32_t result = pfRegQueryUSValue(key, name, &type, s_Buffer, &size, false, nullptr, 0);
    if (result == pfREG_OK)
    {
        uint32_t length = 0;
        // The stored value may lack a terminating zero, so the scan also stops at size. The 5
        // bytes of "File" with its zero give length 4.
        while (length < size && s_Buffer[length] != 0)
            ++length;
        std::vector<char> text(s_Buffer, s_Buffer + length);
        text.push_back(0);
        out.Assign(text.data());
        return true;
    }
    if (result != pfREG_MORE_DATA)
        return false;
    // The extra byte is kept back for a terminating zero: a value of 600 bytes gets a buffer of
    // 601, while the second query is told 600.
    std::vector<char> whole(size + 1u, 0);
    uint32_t wholeSize = size;
    if (pfRegQueryUSValue(key, name, &type, whole.data(), &wholeSize, false, nullptr, 0) != pfREG_OK)
        return false;
    // The index is capped at size, the extra byte, in case the second query reports more than the
    // first.
    whole[wholeSize < size ? wholeSize : size] = 0;
    out.Assign(whole.data());
    return true;
}

bool qpRestriction::ReadAttribute(const qkXMLNode& node, const char* name, qkString& out)
{
    const qkXMLAttribute* attribute = node.XML_FindAttribute(name);
    if (attribute == nullptr)
        return false;
    const char* text = attribute->GetValue();
    out.Assign(text != nullptr ? text : "");
    return true;
}
