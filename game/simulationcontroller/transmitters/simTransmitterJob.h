// simTransmitterJob: the job emitter of a prototype: a workplace, its jobs per culture and what it gives its workers.
#pragma once

#include "qpIteratorMaster.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// A workplace: its jobs per culture and their total, the income per worker, the satisfaction it gives to workers
// of each culture, and its dominant culture (the culture it satisfies most, -1 for none).
class simTransmitterJob : public qpIteratorMaster
{
public:
    enum : uint32_t
    {
        CultureCount = 6,
        RecordSize = 64,
    };

    simTransmitterJob();
    simTransmitterJob(const simTransmitterJob&) = delete;
    simTransmitterJob& operator=(const simTransmitterJob&) = delete;

    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simTransmitterJob>* GetPropertyTable();

    // Reads the section "JOB" of a design file; TotalJob becomes the sum of the jobs per culture.
    bool LoadIni(qkINI& ini);
    // The 64-byte record. Writing recomputes DominantCulture first; after the transfer TotalJob is the sum of the
    // jobs per culture whatever the record held. False when the record ends early or its count exceeds 6.
    bool Serialize(qkStreamIO& stream);

    // The culture whose satisfaction is greatest, later cultures winning ties; -1 when all are negative.
    void ComputeDominantCulture();
    int32_t SumJobs() const;

    template <uint32_t C> int32_t GetJobCulture() const { return m_JobCulture[C]; }
    template <uint32_t C> void SetJobCulture(int32_t value) { m_JobCulture[C] = value; }
    template <uint32_t C> float GetJobSatisfaction() const { return m_JobSatisfaction[C]; }
    template <uint32_t C> void SetJobSatisfaction(float value) { m_JobSatisfaction[C] = value; }

    int32_t m_JobCulture[CultureCount];
    int32_t m_TotalJob = 0;
    int32_t m_IncomeByCitoyen = 0;
    int32_t m_DominantCulture = -1;
    float m_JobSatisfaction[CultureCount];
};
