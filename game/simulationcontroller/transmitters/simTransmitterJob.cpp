// simTransmitterJob: the job emitter of a prototype.
#include "simTransmitterJob.h"

#include "qkINI.h"
#include "qkStreamIO.h"
#include "simCultureManager.h"
#include "simEmitterStream.h"
#include "simEmitterTable.h"
#include "simEmitterValue.h"

#include <utility>

namespace {

// Keeps jobs and satisfaction in six culture slots, filled from an INI section, through named
// properties or from a binary record. Iterators and path lookups go through one property table,
// reached by this shared pointer, and combine it with the object at hand. Loading and serializing
// both finish by recomputing the total from the slots. The dominant culture is derived from the
// satisfactions just before a write and otherwise comes from the record, so neither the setters
// nor LoadIni refresh it.
qpPropertySet<simTransmitterJob>* s_TransmitterJobProperties = nullptr;

constexpr const char* s_JobCultureNames[] = {"SUITS", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBOS"};
constexpr const char* s_JobHappyKeys[] = {"Happy_Suits",   "Happy_Preppy", "Happy_AllAm",
                                          "Happy_LowLife", "Happy_Fringe", "Happy_Bobos"};

// The job keys of the section, in the order they are read.
struct simJobKey
{
    const char* m_Key;
    uint32_t m_Culture;
};
// Each key carries its own slot, so the read order here is free to differ from the slot order.
constexpr simJobKey s_JobKeys[] = {{"Bobos", simCULTURE_BOBOS},   {"Suits", simCULTURE_SUITS},
                                   {"AllAm", simCULTURE_ALLAM},   {"LowLife", simCULTURE_LOWLIFE},
                                   {"Fringe", simCULTURE_FRINGE}, {"Preppy", simCULTURE_PREPPY}};

// The accessors are templates on the slot, so the index has to be a compile-time pack; I = 0
// yields JobCulture_SUITS bound to slot 0.
template <size_t... I> void DeclareJobs(qpPropertySet<simTransmitterJob>& table, std::index_sequence<I...>)
{
    using C = simTransmitterJob;
    (table.AddProperty<int32_t>((qkString("JobCulture_") + s_JobCultureNames[I]).c_str(), &C::GetJobCulture<I>,
                                &C::SetJobCulture<I>, 0, ""),
     ...);
}

template <size_t... I> void DeclareSatisfactions(qpPropertySet<simTransmitterJob>& table, std::index_sequence<I...>)
{
    using C = simTransmitterJob;
    (table.AddProperty<float>((qkString("JobSatisfaction_") + s_JobCultureNames[I]).c_str(), &C::GetJobSatisfaction<I>,
                              &C::SetJobSatisfaction<I>, 0, ""),
     ...);
}

void Declare(qpPropertySet<simTransmitterJob>& table)
{
    using C = simTransmitterJob;
    table.AddProperty("TotalJob", &C::m_TotalJob, 0, "");
    table.AddProperty("IncomeByCitoyen", &C::m_IncomeByCitoyen, 0, "");
    DeclareJobs(table, std::make_index_sequence<C::CultureCount>{});
    DeclareSatisfactions(table, std::make_index_sequence<C::CultureCount>{});
}

// A satisfaction truncated toward zero into an integer, with NaN and out-of-range values clamped.
int32_t TruncatedSatisfaction(float value)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (!(value == value))
        return 0;
    // 2147483520 is the largest float below 2^31, so whatever passes both tests fits an int32_t.
    if (value >= 2147483520.0f)
        return 2147483520;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

} // namespace

simTransmitterJob::simTransmitterJob()
{
    for (uint32_t c = 0; c < CultureCount; ++c)
    {
        m_JobCulture[c] = 0;
        m_JobSatisfaction[c] = 0.0f;
    }
}

qpPropertySet<simTransmitterJob>* simTransmitterJob::GetPropertyTable()
{
    return simRegisteredTable(s_TransmitterJobProperties, &Declare);
}

qpIterator simTransmitterJob::GetIterator()
{
    return simTableIterator(GetPropertyTable(), this);
}

qpVariable* simTransmitterJob::FindVariable(const char* path)
{
    return simTableVariable(GetPropertyTable(), this, path);
}

int32_t simTransmitterJob::SumJobs() const
{
    // Six 32-bit values cannot overflow 64 bits; two slots of 2000000000 add up to 4000000000 and
    // are returned as INT32_MAX.
    int64_t sum = 0;
    for (int32_t jobs : m_JobCulture)
        sum += jobs;
    if (sum > INT32_MAX)
        return INT32_MAX;
    return sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

void simTransmitterJob::ComputeDominantCulture()
{
    m_DominantCulture = -1;
    int32_t best = 0;
    // The best so far is kept truncated: after 5.9 in slot 0 it is 5, so 5.2 in slot 1 takes over.
    // Starting at 0 keeps negatives out, and all zeros end at slot 5.
    for (int32_t c = 0; c < int32_t(CultureCount); ++c)
        if (static_cast<float>(best) <= m_JobSatisfaction[c])
        {
            m_DominantCulture = c;
            best = TruncatedSatisfaction(m_JobSatisfaction[c]);
        }
}

bool simTransmitterJob::LoadIni(qkINI& ini)
{
    for (const simJobKey& key : s_JobKeys)
        m_JobCulture[key.m_Culture] = ini.GetInt("JOB", key.m_Key, 0);
    m_IncomeByCitoyen = ini.GetInt("JOB", "IncomeByCitoyen", 0);
    for (uint32_t c = 0; c < CultureCount; ++c)
        m_JobSatisfaction[c] = simFiniteValue(ini.GetFloat("JOB", s_JobHappyKeys[c], 0.0f));
    m_TotalJob = SumJobs();
    return true;
}

bool simTransmitterJob::Serialize(qkStreamIO& stream)
{
    simEmitterStream io(stream);
    if (!io.IsReading())
        ComputeDominantCulture();
    for (int32_t& jobs : m_JobCulture)
        io.Value(jobs);
    io.Counted(m_JobSatisfaction);
    io.Value(m_DominantCulture);
    // A stored culture is one of the six or none.
    if (io.Ok() && (m_DominantCulture < -1 || m_DominantCulture >= int32_t(CultureCount)))
    {
        // Reset before failing, so that no out-of-range index stays in the object.
        m_DominantCulture = -1;
        io.Fail();
    }
    io.Value(m_TotalJob);
    io.Value(m_IncomeByCitoyen);
    // The stored total is still transferred to keep the income at its place in the record, then
    // replaced by the sum.
    m_TotalJob = SumJobs();
    return io.Ok();
}
