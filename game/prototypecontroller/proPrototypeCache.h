// proPrototypeCache: the prototype cache file, which holds every prototype of both managers in one file.
#pragma once

#include "qkVector.h"

#include <cstdint>

class proPrototype;
class proPrototypeList;
class qkStreamIO;
struct proPrototypeEntry;

// Writes and reads "../Data/Prototype.dat": the data version word, then the tree manager's block and the
// building manager's block, each the manager's list of prototype records. The cache holds every prototype
// of the managers, those of the INI design folders too, which the modules have loaded again before the
// cache is read: so a record whose name a manager already holds (without regard to case; each prototype
// taken by one record at most, in list order) is read into that prototype, which stays the same object,
// and only the other records are appended. Each manager then holds every prototype once and the lookup by
// name finds the prototype of the table. The prototype table is rebuilt from the prototypes' indices. The
// whole cache is read aside first and applied only when it can be trusted; one that cannot (a bad tag, a
// cut record, a count the file cannot hold, a newer data version, or indices that do not form a table) is
// refused whole: the managers are left as they were and the table empty, so that the caller can load the
// design folder instead.
class proPrototypeCache
{
public:
    static constexpr const char* CACHE_FILE = "../Data/Prototype.dat";
    // The data version written in front of the blocks, the same word as in front of a situation block.
    static constexpr uint32_t DATA_VERSION = 38;
    // A cache without prototypes: the version word and two blocks of tag, count and end tag.
    static constexpr uint32_t EMPTY_SIZE = 4 + 2 * (4 + 2 + 4 + 2);

    proPrototypeCache(proPrototypeList& trees, proPrototypeList& buildings);

    // Writes the file whole through a temporary file moved over the old one; false, with a report, when it
    // cannot be written (an old file then stays as it was).
    bool Write(const char* path);
    // Reads the file into the managers and the table; false, with a report naming the file, when it cannot
    // be opened or is refused (see the class comment).
    bool Read(const char* path, qkVector<proPrototype*>& table);
    // The same over a stream in reading mode holding the whole file; the report names the source.
    bool Read(qkStreamIO& stream, qkVector<proPrototype*>& table, const char* source);
    // The two blocks in the stream's direction; on reading, the merge into the managers and the table
    // rebuild. False when reading refused the data; the managers are then as they were.
    bool Serialize(qkStreamIO& stream, qkVector<proPrototype*>& table);

    // Places each prototype of the managers (trees first) at its index: only indices 0 to count - 1 that no
    // earlier prototype took are placed, so nothing is ever stored at -1; unused places at the end are cut
    // off. False when a place before the last one used stays empty (the table would have a hole) or when
    // nothing was placed.
    static bool RebuildTable(const proPrototypeList& trees, const proPrototypeList& buildings,
                             qkVector<proPrototype*>& table);

    // One entry list of a prototype record (kind 1 or 2) in the stream's direction: the count, bounded by
    // the bytes left, then each entry. False when the list cannot be read.
    static bool SerializeEntries(qkStreamIO& stream, qkVector<proPrototypeEntry>& entries, int kind);

    // The program-wide id counters of the two entry kinds, written with every entry and read back into.
    static uint32_t s_EntryCounter1;
    static uint32_t s_EntryCounter2;

private:
    static bool SerializeBlocks(qkStreamIO& stream, proPrototypeList& trees, proPrototypeList& buildings);
    bool ReadBlocks(qkStreamIO& stream, qkVector<proPrototype*>& table);

    proPrototypeList& m_Trees;
    proPrototypeList& m_Buildings;
};
