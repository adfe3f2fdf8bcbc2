// simTransmitter: the service emitter of a prototype, as far as the prototypes need it so far.
#pragma once

#include <cstdint>

class qkINI;
class qkStreamIO;

// The service emitter of a prototype: the services a unit gives around it. It is created by its prototype when the
// design file has its section, reads its own keys from that file and carries its block through the prototype cache; its
// fields come with the simulation itself.
class simTransmitter
{
public:
    simTransmitter() = default;
    virtual ~simTransmitter() = default;
    simTransmitter(const simTransmitter&) = delete;
    simTransmitter& operator=(const simTransmitter&) = delete;

    // Reads the record's own keys from a design file; true when the file describes one.
    virtual bool LoadIni(qkINI& ini);
    // The record's block of the prototype cache: an empty tagged section of version 0.
    virtual bool Serialize(qkStreamIO& stream);

    // Whether the emitter serves a service kind (the kinds are the layer identifiers 0 to 31); the kinds come
    // with the emitter's design keys.
    bool Emits(int32_t kind) const { return kind >= 0 && kind < 32 && (m_EmittedKinds >> kind & 1u) != 0; }
    void SetEmits(int32_t kind, bool on)
    {
        if (kind >= 0 && kind < 32)
            m_EmittedKinds = on ? m_EmittedKinds | 1u << kind : m_EmittedKinds & ~(1u << kind);
    }

private:
    uint32_t m_EmittedKinds = 0;
};
