// qkBenchmark: the machine's identity and its CPU and GPU scores, measured once and kept in a results file.
#pragma once

#include "qkString.h"
#include "qpIteratorMaster.h"

#include <cstdint>

template <class T> class qpPropertySet;

// The results the graphics options rate the machine with: the processor's vendor and counter frequency, the
// display adapter, the CPU score and the three GPU scores. Loaded from the results file, measured again when
// the file is missing or unreadable or the machine changed, then saved. Every property is read-only.
class qkBenchmark : public qpIteratorMaster
{
public:
    qkBenchmark() = default;
    ~qkBenchmark() override = default;

    // The class's property set, made on first use (null without the property manager).
    static qpPropertySet<qkBenchmark>* GetPropertyTable();

    // Load, and when it fails or the machine changed: Run and Save, with ran set; else ran cleared. False only
    // when the results had to be measured and could not be saved.
    bool LoadOrRun(const char* path, bool skipPixelShaders, bool& ran);
    // False when the file does not exist (on disk or in an archive) or does not read.
    bool Load(const char* path);
    bool Save(const char* path);
    // Another processor vendor, a counter frequency more than 0.1 away, or another display adapter.
    bool HasMachineChanged() const;
    // Measures the machine: its identity, the CPU score, the adapter and the vertex score, and the two pixel
    // shader scores unless skipped. The setting VH_BENCHMARK=skip records the identity with zero scores
    // without measuring (tests, CI). The time it took is logged.
    void Run(bool skipPixelShaders);

    // The machine as it stands: the processor's vendor, the counter frequency / 10^9, the engine's adapter.
    static qkString CurrentCpuName();
    static float CurrentFrequency();
    static qkString CurrentAdapter();

    qkString m_CpuName;
    float m_CpuFrequency = 0.0f;
    uint32_t m_CpuScore = 0;
    qkString m_GpuAdapter;
    uint32_t m_ScoreVS = 0;
    uint32_t m_ScorePS11 = 0;
    uint32_t m_ScorePS20 = 0;
};
