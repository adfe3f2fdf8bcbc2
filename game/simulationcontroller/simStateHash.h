// simStateHash: the city's state hash, a CRC-32 over a fixed walk of everything a simulation step changes.
#pragma once

#include "qkVector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

class simCity;

// Two machines running the same commands at the same steps must hold the same city; the hash shows it. It is the
// zlib CRC-32 of the bytes handed to it, in order. Floating-point values are added by their bits, so a NaN or a
// negative zero counts as it is stored. Each part of the walk (the city's own state, then every module that keeps
// state) is registered with an id; the parts run in id order, so the walk does not depend on start-up order.
class simStateHash
{
public:
    void Add(const void* data, size_t size);
    template <typename T> void AddValue(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values are hashed by their bytes");
        Add(&value, sizeof(T));
    }
    uint32_t GetValue() const { return m_Crc; }
    void Reset() { m_Crc = 0; }

private:
    uint32_t m_Crc = 0;
};

// The registered parts of the walk.
class simStateHashParts
{
public:
    using HashFunction = void (*)(const simCity& city, simStateHash& hash);

    // False, registering nothing, when the id is taken or the function is missing.
    bool Register(uint32_t id, HashFunction function);
    void Unregister(uint32_t id);
    bool IsRegistered(uint32_t id) const;
    // Every part, by rising id.
    void Walk(const simCity& city, simStateHash& hash) const;
    // The parts one by one (for a tool that shows which part two runs differ in): their count, the id of the
    // part at an index, and the CRC-32 of that part alone.
    uint32_t GetCount() const { return uint32_t(m_Parts.size()); }
    uint32_t GetId(uint32_t index) const { return index < m_Parts.size() ? m_Parts[index].m_Id : 0u; }
    uint32_t HashPart(const simCity& city, uint32_t index) const;

private:
    struct Part
    {
        uint32_t m_Id;
        HashFunction m_Function;
    };
    qkVector<Part> m_Parts;
};
