// qkEnum: building an enumeration descriptor from its table of texts, and the name and value look-ups.
#include "qkEnum.h"

#include "qkGlobals.h"
#include "qkMem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Turns a null-terminated table of texts into two maps, value to name and name to value, and
// answers look-ups from them. The constructor fills the first map entry by entry, and BuildNameMap
// derives the second from it. Reading a value tries a name first and falls back to a number;
// writing one does the opposite look-up and falls back to decimal digits.
qkEnum::qkEnum(const char* const* names, const char* prefix)
{
    m_Scratch = "";
    const uint32_t prefixLength = prefix != nullptr ? static_cast<uint32_t>(std::strlen(prefix)) : 0u;
    uint32_t running = 0;
    for (const char* const* entry = names; entry != nullptr && *entry != nullptr; ++entry)
    {
        m_Scratch = *entry;
        const char* equals = std::strchr(m_Scratch.c_str(), '=');
        if (equals != nullptr)
        {
            const uint32_t at = static_cast<uint32_t>(equals - m_Scratch.c_str());
            // The number is read before Remove, because equals points into the text that Remove
            // changes.
            running = ParseIntOrHex(equals + 1);
            // The table writes "Name = Value": the name ends at the blank before the '='.
            m_Scratch.Remove(at > 0 ? at - 1 : 0, m_Scratch.GetLength());
        }
        if (prefixLength > 0 && std::strncmp(m_Scratch.c_str(), prefix, prefixLength) == 0)
            m_Scratch.Remove(0, prefixLength);
        // An entry without a number takes the previous value plus one: "A", "B = 5", "C" give 0, 5
        // and 6. A repeated value replaces the earlier name, which then misses from the name map
        // too.
        m_ValueToName[running] = m_Scratch;
        ++running;
    }
    BuildNameMap();
}

qkEnum::~qkEnum() = default;

qkEnum* qkEnum::Create(const char* const* names, const char* prefix, int32_t line)
{
    void* memory = qkMem::Get()->Alloc(sizeof(qkEnum), 1, qkMEM_CAT_DEFAULT, qkMEM_KIND_OBJECT, "qkEnum", line);
    if (memory == nullptr)
        return nullptr;
    qkEnum* descriptor = new (memory) qkEnum(names, prefix);
    return qkGlobals::AddSingleton(descriptor);
}

void qkEnum::BuildNameMap()
{
    m_NameToValue.clear();
    for (const auto& [value, name] : m_ValueToName)
        m_NameToValue[name] = value;
}

const qkString* qkEnum::GetName(uint32_t value) const
{
    const ValueMap::const_iterator found = m_ValueToName.find(value);
    return found != m_ValueToName.end() ? &found->second : nullptr;
}

bool qkEnum::ParseName(const qkString& text, uint32_t& position, uint32_t& value) const
{
    if (position > text.GetLength())
        return false;
    qkString rest;
    // The whole remainder is the key, so a name matches only when it ends the text: "Red;" does
    // not find "Red".
    rest.AssignRange(text, position, text.GetLength());
    // The map orders names without regard to case; a name only matches when it is spelled exactly.
    const NameMap::const_iterator found = m_NameToValue.find(rest);
    if (found == m_NameToValue.end() || std::strcmp(found->first.c_str(), rest.c_str()) != 0)
        return false;
    value = found->second;
    position += found->first.GetLength();
    return true;
}

bool qkEnum::ReadValue(const qkString& text, uint32_t& position, uint32_t& value) const
{
    // A failed ParseName leaves position and value untouched, so the number is parsed from the
    // same place.
    if (ParseName(text, position, value))
        return true;
    int32_t number = 0;
    if (!text.qkParseNextInt(number, position))
        return false;
    // A negative number wraps: -1 is stored as 4294967295, which AppendValue writes in that
    // unsigned form when it has no name.
    value = static_cast<uint32_t>(number);
    return true;
}

void qkEnum::AppendValue(uint32_t value, qkString& text) const
{
    if (const qkString* name = GetName(value))
    {
        text.Append(*name);
        return;
    }
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%u", value);
    text.Append(digits);
}

uint32_t qkEnum::ParseIntOrHex(const char* text)
{
    if (text == nullptr)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    // Numbers wider than 32 bits keep their low 32 bits, as the enumeration's own type would.
    if (text[0] != 0 && (text[1] == 'x' || text[1] == 'X'))
        return static_cast<uint32_t>(std::strtoull(text, nullptr, 16));
    // Going through 64 bits lets both "-1" and "4294967295" give 0xFFFFFFFF; an unnumbered entry
    // after either wraps to 0.
    return static_cast<uint32_t>(static_cast<uint64_t>(std::strtoll(text, nullptr, 10)));
}
