// cLinkTable: serial numbers of saved objects and the map from saved identifiers to loaded objects.
#include "cLinkTable.h"

#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"

namespace {

// Not owned: Publish only stores the address, and the destructor withdraws it.
cLinkTable* s_Published = nullptr;

// The identifier kept in a pointer member between reading and linking.
uint32_t IdentifierOf(void* member)
{
    // The narrowing loses nothing, because SerializeReference widened a 32-bit number to fill the
    // member.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(member));
}

} // namespace

cLinkTable::cLinkTable() = default;

cLinkTable::~cLinkTable()
{
    Free();
    // Destroying a table that is not the published one leaves the published one in place.
    if (s_Published == this)
        s_Published = nullptr;
}

cLinkTable* cLinkTable::Get()
{
    return s_Published;
}

void cLinkTable::Publish(cLinkTable* table)
{
    s_Published = table;
}

void cLinkTable::Reset()
{
    Free();
    // Back to 0 so that the next load reports its first mismatch again.
    m_Refused = 0;
    m_Map = qkNEW(0, ReadMap);
    if (m_Map != nullptr)
        m_Map->reserve(100);
}

void cLinkTable::Free()
{
    if (m_Map != nullptr)
        qkDELETE(m_Map);
    m_Map = nullptr;
}

void cLinkTable::BeginSave()
{
    // Serials are keyed by address; a leftover entry could give a new object at a reused address
    // an old object's number.
    m_Serials.clear();
    m_NextSerial = 1;
}

void cLinkTable::EndSave()
{
    m_Serials.clear();
    m_NextSerial = 1;
}

uint32_t cLinkTable::GetIdentifier(const void* object)
{
    if (object == nullptr)
        return 0;
    auto found = m_Serials.find(object);
    if (found != m_Serials.end())
        return found->second;
    // The counter wraps to 0 after 0xFFFFFFFF is given out. Objects already numbered are still
    // found above.
    if (m_NextSerial == 0)
    {
        // More than four thousand million objects in one save: no number is left that is not 0.
        qkREPORT(qkERR_CORRUPT_DATA, "[cLinkTable] no identifier left for another object");
        return 0;
    }
    const uint32_t serial = m_NextSerial++;
    m_Serials.emplace(object, serial);
    return serial;
}

bool cLinkTable::SerializePointer(qkStreamIO& stream, void* object, cLinkKind kind)
{
    uint32_t identifier = 0;
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        identifier = GetIdentifier(object);
        return stream.Write(&identifier, 4, 1) == 1;
    }
    if (stream.Read(&identifier, 4, 1) != 1)
        return false;
    // The four bytes are consumed even without a map, which keeps the stream in step; only the
    // record is skipped.
    if (m_Map != nullptr && identifier != 0)
        (*m_Map)[identifier] = Entry{object, kind};
    return true;
}

bool cLinkTable::SerializeReference(qkStreamIO& stream, void*& member)
{
    uint32_t identifier = 0;
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        identifier = GetIdentifier(member);
        return stream.Write(&identifier, 4, 1) == 1;
    }
    if (stream.Read(&identifier, 4, 1) != 1)
        return false;
    // From here until LinkReference the member holds a number and must not be dereferenced.
    member = reinterpret_cast<void*>(static_cast<uintptr_t>(identifier));
    return true;
}

void cLinkTable::LinkReference(void*& member, cLinkKind kind) const
{
    // Run this once per member, after all objects are read, since a reference may precede its
    // object. A second run would take the real pointer for an identifier.
    member = Find(IdentifierOf(member), kind);
}

void* cLinkTable::Find(uint32_t identifier, cLinkKind kind) const
{
    if (m_Map == nullptr || identifier == 0)
        return nullptr;
    auto found = m_Map->find(identifier);
    if (found == m_Map->end())
        return nullptr;
    if (found->second.m_Kind == kind)
        return found->second.m_Object;
    // With identifier 7 recorded as a Carpet, asking for 7 as an Entity ends here and returns
    // null.
    if (m_Refused++ == 0)
        qkREPORT(qkERR_CORRUPT_DATA,
                 "[cLinkTable] damaged save: identifier %u names an object of another kind (%d, not %d)", identifier,
                 int(found->second.m_Kind), int(kind));
    return nullptr;
}
