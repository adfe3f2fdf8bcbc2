// proPrototypeCache: the prototype cache file, which holds every prototype of both managers in one file.
#include "proPrototypeCache.h"

#include "cLinkTable.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "proPrototype.h"
#include "proPrototypeList.h"
#include "qkFileSystem.h"
#include "qkMem.h"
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

// A place a prototype asks for in the table: its index, or the index it will take.
struct proPlacement
{
    proPrototype* m_Prototype;
    int32_t m_Index;
};

// Places each prototype at its index: only indices 0 to count - 1 that no earlier prototype took; unused
// places at the end are cut off. False when a place before the last one used stays empty, when an index
// is asked for twice, or when nothing was placed.
bool PlaceAll(const qkVector<proPlacement>& placements, qkVector<proPrototype*>& table)
{
    const uint32_t count = static_cast<uint32_t>(placements.size());
    table.assign(count, nullptr);
    uint32_t used = 0;
    uint32_t repeated = 0;
    for (const proPlacement& placement : placements)
    {
        const int32_t index = placement.m_Index;
        if (index < 0 || static_cast<uint32_t>(index) >= count)
            continue;
        if (table[index] != nullptr)
        {
            ++repeated;
            continue;
        }
        table[index] = placement.m_Prototype;
        if (static_cast<uint32_t>(index) >= used)
            used = static_cast<uint32_t>(index) + 1;
    }
    table.resize(used);
    for (proPrototype* prototype : table)
        if (prototype == nullptr)
            return false;
    return used > 0 && repeated == 0;
}

// A cache block read aside, before it is applied to its manager. Read from the cache, a prototype is filed
// in no tree, so the block has no parent item.
class proReadBlock : public proPrototypeList
{
protected:
    uint32_t GetTreeViewParent() const override { return 0; }
};

// How one manager takes its cache block read aside: each record whose name the manager already held
// updates the first such prototype not taken yet, in list order (so two prototypes of one name, from two
// design files, meet their own two records); every other record is appended.
class proBlockMerge
{
public:
    proBlockMerge(proPrototypeList& manager, proReadBlock& read) : m_Manager(manager), m_Read(read)
    {
        const uint32_t held = manager.GetCount();
        qkVector<bool> taken(held, false);
        for (uint32_t j = 0; j < read.GetCount(); ++j)
        {
            const qkString& name = read.GetPrototype(j)->m_Name;
            proPrototype* target = nullptr;
            for (uint32_t i = 0; i < held && target == nullptr; ++i)
                if (!taken[i] && manager.GetPrototype(i)->m_Name.GetLength() == name.GetLength() &&
                    manager.GetPrototype(i)->m_Name == name)
                {
                    taken[i] = true;
                    target = manager.GetPrototype(i);
                }
            m_Targets.push_back(target);
        }
    }

    // The places the manager's prototypes ask for once the block is applied, in the list order they will
    // have: each held prototype with the index of the record that updates it (else its own), then the
    // appended records. The prototypes named are those that the table will hold.
    void Place(qkVector<proPlacement>& out) const
    {
        for (uint32_t i = 0; i < m_Manager.GetCount(); ++i)
        {
            proPrototype* prototype = m_Manager.GetPrototype(i);
            int32_t index = prototype->m_InternalID;
            for (uint32_t j = 0; j < m_Targets.size(); ++j)
                if (m_Targets[j] == prototype)
                    index = m_Read.GetPrototype(j)->m_InternalID;
            out.push_back({prototype, index});
        }
        for (uint32_t j = 0; j < m_Targets.size(); ++j)
            if (m_Targets[j] == nullptr)
                out.push_back({m_Read.GetPrototype(j), m_Read.GetPrototype(j)->m_InternalID});
    }

    // Writes the records that update held prototypes into the carrier, in record order, before anything
    // is changed; false when one cannot be written.
    bool Prepare(qkStreamBin& carrier)
    {
        for (uint32_t j = 0; j < m_Targets.size(); ++j)
            if (m_Targets[j] != nullptr && !m_Read.GetPrototype(j)->SerializeUnlinked(carrier))
                return false;
        return true;
    }

    // Reads the carried records into their prototypes and appends the other records; the read block is
    // left empty. False when a carried record does not read back (the writer and the reader disagree).
    bool Apply(qkStreamBin& carrier)
    {
        bool ok = true;
        qkVector<proPrototype*> read = m_Read.ReleaseAll();
        for (uint32_t j = 0; j < read.size(); ++j)
        {
            if (m_Targets[j] == nullptr)
            {
                m_Manager.AppendRead(read[j]);
                continue;
            }
            if (ok && !m_Targets[j]->SerializeUnlinked(carrier))
            {
                qkREPORT(qkERR_FAILED, "Prototype cache: the record of %s could not be taken over",
                         read[j]->m_Name.c_str());
                ok = false;
            }
            qkDELETE(read[j]);
        }
        return ok;
    }

private:
    proPrototypeList& m_Manager;
    proReadBlock& m_Read;
    // For each record read, the held prototype it updates, or null when it is appended.
    qkVector<proPrototype*> m_Targets;
};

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
        qkREPORT(qkERR_FAILED, "The prototype cache %s cannot be written", pfDisplayPath(path).c_str());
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
        table.clear();
        qkREPORT(qkERR_CORRUPT_DATA, "The prototype cache %s is damaged and is not used",
                 pfDisplayPath(source).c_str());
    }
    return ok;
}

bool proPrototypeCache::Serialize(qkStreamIO& stream, qkVector<proPrototype*>& table)
{
    if (stream.GetMode() == qkSTREAM_MODE_READ)
        return ReadBlocks(stream, table);
    return SerializeBlocks(stream, m_Trees, m_Buildings);
}

bool proPrototypeCache::SerializeBlocks(qkStreamIO& stream, proPrototypeList& trees, proPrototypeList& buildings)
{
    // The tree block is read whole before the building block, so a refused tree block leaves the other
    // unread.
    return trees.SerializeCache(stream) && buildings.SerializeCache(stream);
}

bool proPrototypeCache::ReadBlocks(qkStreamIO& stream, qkVector<proPrototype*>& table)
{
    table.clear();
    // Read aside: until the whole cache is trusted the managers are not touched, so refusing it needs no
    // undoing (the blocks delete what they read).
    proReadBlock trees;
    proReadBlock buildings;
    if (!SerializeBlocks(stream, trees, buildings) || stream.HasDataError())
        return false;
    proBlockMerge treeMerge(m_Trees, trees);
    proBlockMerge buildingMerge(m_Buildings, buildings);
    qkVector<proPlacement> placements;
    treeMerge.Place(placements);
    buildingMerge.Place(placements);
    if (!PlaceAll(placements, table))
    {
        table.clear();
        qkREPORT(qkERR_CORRUPT_DATA, "Prototype cache: the indices of the prototypes do not form a table");
        return false;
    }
    qkStreamBin carrier;
    carrier.SetMode(qkSTREAM_MODE_WRITE);
    if (!treeMerge.Prepare(carrier) || !buildingMerge.Prepare(carrier))
    {
        table.clear();
        qkREPORT(qkERR_FAILED, "Prototype cache: the records of the prototypes held already cannot be carried");
        return false;
    }
    carrier.Seek(0, qkSEEK_SET);
    carrier.SetMode(qkSTREAM_MODE_READ);
    // The carried records were written by this code a moment ago, so they read back. Were one not to, the
    // prototypes would all stay held (none is lost or left dangling) and the caller would load the design
    // folder, which updates them by name.
    const bool treesOk = treeMerge.Apply(carrier);
    const bool buildingsOk = buildingMerge.Apply(carrier);
    if (!treesOk || !buildingsOk)
    {
        table.clear();
        return false;
    }
    return true;
}

bool proPrototypeCache::RebuildTable(const proPrototypeList& trees, const proPrototypeList& buildings,
                                     qkVector<proPrototype*>& table)
{
    qkVector<proPlacement> placements;
    for (const proPrototypeList* list : {&trees, &buildings})
        for (uint32_t i = 0; i < list->GetCount(); ++i)
            placements.push_back({list->GetPrototype(i), list->GetPrototype(i)->m_InternalID});
    return PlaceAll(placements, table);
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
