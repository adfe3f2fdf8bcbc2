// proPrototypeCache: the prototype cache file, which holds every prototype of both managers in one file.
#include "proPrototypeCache.h"

#include "cLinkTable.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "proPrototype.h"
#include "proPrototypeList.h"
#include "qkFileSystem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "wdSituation.h"

#include <limits>

namespace {

// The fewest bytes an entry can take: an untagged header whose version is not 0 is all there is of it.
constexpr uint32_t kMinEntryBytes = 4;

bool Word(qkStreamIO& stream, uint32_t& value)
{
    return stream.Serialize32(&value) == 1;
}

} // namespace

uint32_t proPrototypeCache::s_EntryCounter1 = 0;
uint32_t proPrototypeCache::s_EntryCounter2 = 0;

proPrototypeCache::proPrototypeCache(proPrototypeList& trees, proPrototypeList& buildings)
    : m_Trees(trees), m_Buildings(buildings)
{
}

bool proPrototypeCache::Write(const char* path)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    cLinkTable* links = cLinkTable::Get();
    if (links != nullptr)
        links->BeginSave();
    uint32_t version = DATA_VERSION;
    qkVector<proPrototype*> unused;
    bool ok = Word(stream, version);
    ok = ok && Serialize(stream, unused);
    if (links != nullptr)
        links->EndSave();
    if (ok)
    {
        const pfReplaceResult result = pfReplaceFile(
            pfDiskPath(path).c_str(), reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
        ok = result == pfREPLACE_DONE;
    }
    if (!ok)
        qkREPORT(qkERR_FAILED, "The prototype cache %s cannot be written", path);
    return ok;
}

bool proPrototypeCache::Read(const char* path, qkVector<proPrototype*>& table)
{
    table.clear();
    qkStreamBin stream;
    if (!qkFileExists(qkString(path), false) || !stream.Open(path))
        return false;
    stream.SetMode(qkSTREAM_MODE_READ);
    return Read(stream, table, path);
}

bool proPrototypeCache::Read(qkStreamIO& stream, qkVector<proPrototype*>& table, const char* source)
{
    table.clear();
    stream.ClearDataError();
    const uint32_t trees = m_Trees.GetCount();
    const uint32_t buildings = m_Buildings.GetCount();
    cLinkTable* links = cLinkTable::Get();
    if (links != nullptr)
        links->Reset();
    uint32_t version = 0;
    bool ok = Word(stream, version);
    if (ok && version > DATA_VERSION)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Prototype cache: data version %u is newer than %u", version, DATA_VERSION);
        ok = false;
    }
    if (ok)
    {
        wdSetLoadedVersion(version);
        ok = Serialize(stream, table);
    }
    if (links != nullptr)
        links->Free();
    if (!ok)
    {
        m_Trees.Truncate(trees);
        m_Buildings.Truncate(buildings);
        table.clear();
        qkREPORT(qkERR_CORRUPT_DATA, "The prototype cache %s is damaged and is not used", source);
    }
    return ok;
}

bool proPrototypeCache::Serialize(qkStreamIO& stream, qkVector<proPrototype*>& table)
{
    const bool ok = SerializeBlocks(stream);
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        return ok;
    if (!ok || stream.HasDataError())
        return false;
    if (!RebuildTable(m_Trees, m_Buildings, table))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Prototype cache: the indices of the prototypes do not form a table");
        return false;
    }
    return true;
}

bool proPrototypeCache::SerializeBlocks(qkStreamIO& stream)
{
    // The tree block is read whole before the building block, so a refused tree block leaves the other
    // unread.
    return m_Trees.SerializeCache(stream) && m_Buildings.SerializeCache(stream);
}

bool proPrototypeCache::RebuildTable(const proPrototypeList& trees, const proPrototypeList& buildings,
                                     qkVector<proPrototype*>& table)
{
    const uint32_t count = trees.GetCount() + buildings.GetCount();
    table.assign(count, nullptr);
    uint32_t used = 0;
    uint32_t repeated = 0;
    for (const proPrototypeList* list : {&trees, &buildings})
        for (uint32_t i = 0; i < list->GetCount(); ++i)
        {
            proPrototype* prototype = list->GetPrototype(i);
            const int32_t index = prototype->m_InternalID;
            if (index < 0 || static_cast<uint32_t>(index) >= count)
                continue;
            if (table[index] != nullptr)
            {
                ++repeated;
                continue;
            }
            table[index] = prototype;
            if (static_cast<uint32_t>(index) >= used)
                used = static_cast<uint32_t>(index) + 1;
        }
    table.resize(used);
    for (proPrototype* prototype : table)
        if (prototype == nullptr)
            return false;
    return used > 0 && repeated == 0;
}

bool proPrototypeCache::SerializeEntries(qkStreamIO& stream, qkVector<proPrototypeEntry>& entries, int kind)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t count = static_cast<uint32_t>(entries.size());
    if (!Word(stream, count))
        return false;
    if (reading)
    {
        if (count > stream.GetRemaining() / kMinEntryBytes)
        {
            qkREPORT(qkERR_FAILED, "Prototype cache: %u entries do not fit in the bytes left", count);
            return false;
        }
        entries.assign(count, proPrototypeEntry());
    }
    uint32_t& counter = kind == 1 ? s_EntryCounter1 : s_EntryCounter2;
    qkVector<proPrototypeEntry> kept;
    kept.reserve(entries.size());
    for (proPrototypeEntry& entry : entries)
    {
        qkSerializeTag tag(stream, 0);
        if (reading && tag.GetVersion() != 0)
            continue; // an entry of another version is skipped and its tag closed unread
        bool ok = true;
        if (kind == 1)
            ok = Word(stream, entry.m_B);
        ok = ok && Word(stream, counter);
        ok = ok && entry.m_Name.Serialize(stream);
        ok = ok && Word(stream, entry.m_A) && Word(stream, entry.m_C) && Word(stream, entry.m_D);
        if (!ok)
            return false;
        if (reading && kind == 2 && entry.m_A >= counter)
            counter = entry.m_A == std::numeric_limits<uint32_t>::max() ? entry.m_A : entry.m_A + 1;
        kept.push_back(entry);
    }
    if (reading)
        entries.swap(kept);
    return true;
}
