// simTransmitterActivity: the activity emitter of a prototype, as far as the prototypes need it so far.
#pragma once

#include <cstdint>

class qkINI;
class qkStreamIO;

// The activity emitter of a prototype: the leisure a unit offers. It is created by its prototype when the design file
// has its section, reads its own keys from that file and carries its block through the prototype cache; its fields come
// with the simulation itself.
class simTransmitterActivity
{
public:
    simTransmitterActivity() = default;
    virtual ~simTransmitterActivity() = default;
    simTransmitterActivity(const simTransmitterActivity&) = delete;
    simTransmitterActivity& operator=(const simTransmitterActivity&) = delete;

    // Reads the record's own keys from a design file; true when the file describes one.
    virtual bool LoadIni(qkINI& ini);
    // The record's block of the prototype cache: an empty tagged section of version 0.
    virtual bool Serialize(qkStreamIO& stream);

    // What the activity components and the culture queries read (the design keys come with the emitter's
    // keys): "CustomerMax", "IncomeByCitoyen", "WaitingTimeByCitoyen", the admission of each culture, the
    // three activity kinds offered (0 shopping, 1 entertainment, 2 social) and the satisfaction of each culture.
    int32_t m_CustomerMax = 0;
    int32_t m_IncomeByCitoyen = 0;
    float m_WaitingTimeByCitoyen = 0.0f;
    bool m_CultureAdmit[6] = {};
    bool m_ActivityType[3] = {};
    float m_Satisfaction[6] = {};
};
