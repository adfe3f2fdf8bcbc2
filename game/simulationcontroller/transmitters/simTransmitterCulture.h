// simTransmitterCulture: the culture emitter of a prototype: the cultures a building radiates and admits.
#pragma once

#include "qpIteratorMaster.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// The cultures a building radiates into the culture layers (layer 7 + culture) and admits as residents, with one
// radius and one intensity; a negative intensity lowers the layers.
class simTransmitterCulture : public qpIteratorMaster
{
public:
    enum : uint32_t
    {
        CultureCount = 6,
        RecordSize = 14,
    };

    simTransmitterCulture();
    simTransmitterCulture(const simTransmitterCulture&) = delete;
    simTransmitterCulture& operator=(const simTransmitterCulture&) = delete;

    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simTransmitterCulture>* GetPropertyTable();

    // Reads the section "CULTURE" of a design file; missing keys give the defaults.
    bool LoadIni(qkINI& ini);
    // The 14-byte record; false when it ends early.
    bool Serialize(qkStreamIO& stream);

    bool EmitsCulture(uint32_t culture) const { return culture < CultureCount && m_Cultures[culture] != 0; }
    // Whether the prototype concerns the culture (0 suits to 5 bobos); false for any other index.
    bool Contains(int32_t culture) const
    {
        return culture >= 0 && culture < int32_t(CultureCount) && m_Cultures[culture] != 0;
    }
    // The flag bytes one by one, in culture order, as the transmitters' property tables read them.
    uint8_t GetSuits() const { return m_Cultures[0]; }
    uint8_t GetPreppy() const { return m_Cultures[1]; }
    uint8_t GetAllAm() const { return m_Cultures[2]; }
    uint8_t GetLowLife() const { return m_Cultures[3]; }
    uint8_t GetFringe() const { return m_Cultures[4]; }
    uint8_t GetBobos() const { return m_Cultures[5]; }
    template <uint32_t C> bool GetCulture() const { return EmitsCulture(C); }
    template <uint32_t C> void SetCulture(bool value) { m_Cultures[C] = value ? 1 : 0; }

    uint8_t m_Cultures[CultureCount];
    float m_Radius = 0.0f;
    float m_Intensity = 0.0f;
};
