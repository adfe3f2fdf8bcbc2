// simPlayerHistory: a player's daily history: 60 days of its money, inhabitants, workers and two city figures.
#include "simPlayerHistory.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simBlockReader.h"
#include "simCity.h"
#include "simPlayer.h"

namespace {

// A series: u32 count, then that many f32; a stored series longer than 60 days keeps its first 60.
bool ReadSeries(simBlockReader& in, float (&series)[simPlayerHistory::DAYS])
{
    const uint32_t count = in.Count(4);
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        const float value = in.F32();
        if (i < simPlayerHistory::DAYS)
            series[i] = value;
    }
    return in.Ok();
}

void WriteSeries(simBlockWriter& out, const float (&series)[simPlayerHistory::DAYS])
{
    out.U32(simPlayerHistory::DAYS);
    for (float value : series)
        out.F32(value);
}

} // namespace

void simPlayerHistory::SampleDay(int32_t day)
{
    if (day == m_LastDay)
        return;
    m_LastDay = day;
    const uint32_t i = m_Position % DAYS;
    const simCity* city = simCity::Get();
    m_Series[0][i] = m_Player != nullptr ? m_Player->GetMoney() : 0.0f;
    m_Series[1][i] = m_Player != nullptr ? float(m_Player->CountInhabitants()) : 0.0f;
    m_Series[2][i] = m_Player != nullptr ? float(m_Player->CountWorkers()) : 0.0f;
    m_Series[3][i] = city != nullptr ? float(city->GetTotalCitoyens()) : 0.0f;
    m_Series[4][i] = city != nullptr ? float(city->GetTotalWorkers()) : 0.0f;
    m_Series[5][i] = 0.0f;
    m_Position = i + 1;
}

void simPlayerHistory::Reset()
{
    for (auto& series : m_Series)
        for (float& value : series)
            value = 0.0f;
    for (uint32_t& counter : m_Counters)
        counter = 0;
    m_Position = 0;
    m_LastDay = -1;
    m_Word = 0;
    m_Pair[0] = m_Pair[1] = 0;
}

bool simPlayerHistory::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (reading)
        Reset();
    qkSerializeTag tag(stream, BLOCK_VERSION);
    if (!reading)
    {
        simBlockWriter out(stream);
        WriteSeries(out, m_Series[5]);
        out.U32(m_Word);
        out.U32(m_Pair[0]);
        out.U32(m_Pair[1]);
        for (uint32_t s = 0; s < 5; ++s)
            WriteSeries(out, m_Series[s]);
        out.U32(m_Position);
        out.I32(m_LastDay);
        for (uint32_t counter : m_Counters)
            out.U32(counter);
        // The three lists of event records are kept empty: nothing of the simulation books events into them.
        for (int32_t list = 0; list < 3; ++list)
            out.U32(0);
        return tag.CheckSectionTag() && out.Ok();
    }
    const uint32_t version = tag.GetVersion();
    if (version > BLOCK_VERSION)
    {
        tag.CheckSectionTag();
        return false;
    }
    simBlockReader in(stream);
    if (version >= 4)
        ReadSeries(in, m_Series[5]);
    if (version >= 3)
        m_Word = in.U32();
    if (version >= 1)
    {
        m_Pair[0] = in.U32();
        m_Pair[1] = in.U32();
    }
    for (uint32_t s = 0; s < 5; ++s)
        ReadSeries(in, m_Series[s]);
    m_Position = in.U32();
    m_LastDay = in.I32();
    for (uint32_t& counter : m_Counters)
        counter = in.U32();
    // Event records of a form this program does not know are refused rather than read as something else.
    for (int32_t list = 0; list < 3; ++list)
        if (in.U32() != 0)
            in.Fail();
    const bool ok = in.Ok();
    if (!ok)
        Reset();
    return tag.CheckSectionTag() && ok && !stream.HasDataError();
}
