// genPerformanceRating: the least machine that one quality level of one feature asks for.
#pragma once

#include "qpIteratorMaster.h"

#include <cstdint>

class qkBenchmark;
template <class T> class qpPropertySet;

// Four minimums, each compared unsigned: the CPU score, the vertex test score, the display memory and the
// system memory in MB. A record without a file asks for nothing, which every machine meets.
class genPerformanceRating : public qpIteratorMaster
{
public:
    genPerformanceRating() = default;
    ~genPerformanceRating() override = default;
    genPerformanceRating(const genPerformanceRating&) = default;
    genPerformanceRating& operator=(const genPerformanceRating&) = default;

    static qpPropertySet<genPerformanceRating>* GetPropertyTable();

    // An existing file (on disk or in an archive) is read (whether it read); a missing one is written with the
    // record's values, and false.
    bool LoadOrCreate(const char* path);
    bool Load(const char* path);
    bool Save(const char* path);
    // The benchmark's CPU and vertex scores, the video and the system memory reach every minimum.
    bool IsMet(const qkBenchmark& benchmark, uint32_t systemMemory, uint32_t videoMemory) const;

    uint32_t m_Cpu = 0;
    uint32_t m_Shader = 0;
    uint32_t m_Vram = 0;
    uint32_t m_Sysram = 0;
};
