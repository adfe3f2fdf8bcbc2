// simTransmitterTourism: the tourism emitter of a prototype: the attraction a building adds for each culture's
// tourists.
#pragma once

#include "qpIteratorMaster.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// What a building adds to the city's attraction for the tourists of each culture (negative values lower it). A
// prototype has one only when its design data asks for it; the tourist module sums the values over the town.
class simTransmitterTourism : public qpIteratorMaster
{
public:
    enum : uint32_t
    {
        CultureCount = 6,
        RecordSize = 24,
    };

    simTransmitterTourism();
    ~simTransmitterTourism() override = default;
    simTransmitterTourism(const simTransmitterTourism&) = delete;
    simTransmitterTourism& operator=(const simTransmitterTourism&) = delete;

    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simTransmitterTourism>* GetPropertyTable();

    // Reads the section "TOURISM" of a legacy design file (a missing key gives 0); true.
    bool LoadIni(qkINI& ini);
    // The 24-byte record: six f32 in culture order; false when it ends early.
    bool Serialize(qkStreamIO& stream);

    template <uint32_t C> float GetAttraction() const { return m_CultureAttraction[C]; }
    template <uint32_t C> void SetAttraction(float value) { m_CultureAttraction[C] = value; }

    float m_CultureAttraction[CultureCount];
};
