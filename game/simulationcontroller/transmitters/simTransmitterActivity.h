// simTransmitterActivity: the activity emitter of a prototype: a leisure place, its customers and what it gives them.
#pragma once

#include "qpIteratorMaster.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// A leisure place: its capacity, its income and waiting time per customer, the cultures it admits, the kinds of
// activity it offers (shopping, entertainment, social) and the satisfaction it gives to each culture.
class simTransmitterActivity : public qpIteratorMaster
{
public:
    enum : uint32_t
    {
        CultureCount = 6,
        ActivityTypeCount = 3,
        RecordSize = 57,
    };

    simTransmitterActivity();
    simTransmitterActivity(const simTransmitterActivity&) = delete;
    simTransmitterActivity& operator=(const simTransmitterActivity&) = delete;

    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simTransmitterActivity>* GetPropertyTable();

    // Reads the section "ACTIVITY" of a design file; the activity types stay as they are.
    bool LoadIni(qkINI& ini);
    // The 57-byte record; false when it ends early or a count exceeds its array.
    bool Serialize(qkStreamIO& stream);

    // The flag of activity type 0 (shopping), 1 (entertainment) or 2 (social); false for any other kind.
    bool HasActivityType(uint32_t kind) const { return kind < ActivityTypeCount && m_ActivityType[kind] != 0; }
    template <uint32_t C> bool GetCultureAdmit() const { return m_CultureAdmit[C] != 0; }
    template <uint32_t C> void SetCultureAdmit(bool value) { m_CultureAdmit[C] = value ? 1 : 0; }
    template <uint32_t K> bool GetActivityType() const { return m_ActivityType[K] != 0; }
    template <uint32_t K> void SetActivityType(bool value) { m_ActivityType[K] = value ? 1 : 0; }
    template <uint32_t C> float GetSatisfaction() const { return m_Satisfaction[C]; }
    template <uint32_t C> void SetSatisfaction(float value) { m_Satisfaction[C] = value; }

    uint8_t m_CultureAdmit[CultureCount];
    uint8_t m_ActivityType[ActivityTypeCount];
    float m_Satisfaction[CultureCount];
    uint32_t m_CustomerMax = 0;
    uint32_t m_IncomeByCitoyen = 0;
    float m_WaitingTimeByCitoyen = 0.0f;
};
