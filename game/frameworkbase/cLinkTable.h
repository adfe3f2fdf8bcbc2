// cLinkTable: the link table that turns the identifiers saved in a situation back into pointers.
#pragma once

#include "qkVirtualBase.h"

#include <cstdint>
#include <unordered_map>

class qkStreamIO;

// What a saved object is. Each object records its kind with its identifier, and a reference resolves only to
// an object of the kind it asks for: a damaged or crafted situation cannot make one class be called as another.
enum class cLinkKind : uint8_t
{
    Entity = 1,       // entBase and every entity class
    RoadPoint,        // srdRoadMeshPoint
    RoadSegment,      // srdMeshSegment
    Carpet,           // scaCarpet
    Territory,        // simTerritory
    TerritoryCell,    // simTerritoryCell
    TerritorySegment, // simTerritorySegment
    TerritoryNode,    // simTerritoryNode
    Prototype,        // proPrototype
    Module,           // a world module that other modules name
};

// Saved references between objects are 32-bit identifiers. While a situation is written, every object gets
// a serial number the first time it is written (its own SerializePointer or a reference to it), kept in a
// map from object to number for the length of one save; 0 stands for no object. While a situation is read,
// each object records which saved identifier it now answers for, and the link pass replaces every saved
// reference by Find of its identifier and the kind the reference holds. An identifier that names an object of
// another kind finds nothing, as one that names no object: the caller handles it as a broken link, and the
// table reports the first such reference of a load (the rest are counted). One table serves the program; its
// creator publishes it.
class cLinkTable : public qkVirtualBase
{
public:
    cLinkTable();
    ~cLinkTable() override;
    cLinkTable(const cLinkTable&) = delete;
    cLinkTable& operator=(const cLinkTable&) = delete;

    // The published table, or null; publishing null withdraws it.
    static cLinkTable* Get();
    static void Publish(cLinkTable* table);

    // Discards the reading map and starts an empty one (a situation load or the prototype cache begins).
    void Reset();
    // Discards the reading map: Find finds nothing until the next Reset.
    void Free();
    // Starts and ends one save: the numbering of objects begins afresh at 1.
    void BeginSave();
    void EndSave();

    // Writing: writes the object's serial number. Reading: reads an identifier and records that it now
    // stands for the object, of the given kind (a later record of the same identifier replaces the earlier).
    // False when the stream did not move the four bytes.
    bool SerializePointer(qkStreamIO& stream, void* object, cLinkKind kind);
    // A pointer member: writing, the serial number of the object it points to (0 for null); reading, the
    // identifier read, kept in the member until the link pass hands it to LinkReference.
    bool SerializeReference(qkStreamIO& stream, void*& member);
    // Replaces a member read by SerializeReference by the object of its identifier when that object is of
    // the kind; null otherwise.
    void LinkReference(void*& member, cLinkKind kind) const;

    // The object recorded for the identifier when it is of the kind, or null (always null for 0 and outside a
    // load).
    void* Find(uint32_t identifier, cLinkKind kind) const;
    // How many lookups of the current load named an object of another kind.
    uint32_t GetRefusedCount() const { return m_Refused; }
    // The serial number of the object in the current save, given out now when it has none; 0 for null.
    uint32_t GetIdentifier(const void* object);

    bool IsLoading() const { return m_Map != nullptr; }

private:
    struct Entry
    {
        void* m_Object = nullptr;
        cLinkKind m_Kind = cLinkKind::Entity;
    };
    using ReadMap = std::unordered_map<uint32_t, Entry>;

    ReadMap* m_Map = nullptr;
    mutable uint32_t m_Refused = 0;
    std::unordered_map<const void*, uint32_t> m_Serials;
    uint32_t m_NextSerial = 1;
};
