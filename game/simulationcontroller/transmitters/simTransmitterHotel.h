// simTransmitterHotel: the hotel emitter of a prototype: the rooms a hotel offers to each culture's tourists.
#pragma once

#include "qpIteratorMaster.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// How many rooms a hotel offers to the tourists of each culture. A prototype has one only when its design data
// asks for it; the tourist module spreads the tourists over the hotels by these rooms.
class simTransmitterHotel : public qpIteratorMaster
{
public:
    enum : uint32_t
    {
        CultureCount = 6,
        RecordSize = 24,
    };

    simTransmitterHotel();
    ~simTransmitterHotel() override = default;
    simTransmitterHotel(const simTransmitterHotel&) = delete;
    simTransmitterHotel& operator=(const simTransmitterHotel&) = delete;

    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simTransmitterHotel>* GetPropertyTable();

    // Reads the section "HOTEL" of a legacy design file: each value read as a float and truncated toward zero
    // (2.9 gives 2; a negative value, or a missing key, gives 0); true.
    bool LoadIni(qkINI& ini);
    // The 24-byte record: six u32 in culture order; false when it ends early.
    bool Serialize(qkStreamIO& stream);

    // The sum of the six room counts (the construction panel's capacity).
    uint64_t GetTotalRooms() const;

    template <uint32_t C> uint32_t GetRooms() const { return m_CultureRooms[C]; }
    template <uint32_t C> void SetRooms(uint32_t value) { m_CultureRooms[C] = value; }

    uint32_t m_CultureRooms[CultureCount];
};
