// simTransmitterActivity: the activity emitter of a prototype, as far as the prototypes need it so far.
#pragma once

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
};
