// simTransmitterJob: the job emitter of a prototype, as far as the prototypes need it so far.
#pragma once

#include <cstdint>

class qkINI;
class qkStreamIO;

// The job emitter of a prototype: the jobs a unit offers. It is created by its prototype when the design file has its
// section, reads its own keys from that file and carries its block through the prototype cache; its fields come with
// the simulation itself.
class simTransmitterJob
{
public:
    simTransmitterJob() = default;
    virtual ~simTransmitterJob() = default;
    simTransmitterJob(const simTransmitterJob&) = delete;
    simTransmitterJob& operator=(const simTransmitterJob&) = delete;

    // Reads the record's own keys from a design file; true when the file describes one.
    virtual bool LoadIni(qkINI& ini);
    // The record's block of the prototype cache: an empty tagged section of version 0.
    virtual bool Serialize(qkStreamIO& stream);

    // What the job components and the culture queries read (the design keys come with the emitter's keys):
    // jobs offered to each culture ("JobCulture_SUITS" ...), their sum ("TotalJob"), the pay per worker
    // ("IncomeByCitoyen"), the emitter's culture (-1 none) and the job satisfaction of each culture.
    int32_t m_JobCulture[6] = {};
    int32_t m_TotalJob = 0;
    int32_t m_IncomeByCitoyen = 0;
    int32_t m_Culture = -1;
    float m_JobSatisfaction[6] = {};
};
