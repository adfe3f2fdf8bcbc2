// simPlayerHistoric: a player's statistics history: monthly series of 60 samples, month-start money, counters, lists.
#include "simPlayerHistoric.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simBlockReader.h"
#include "simCity.h"
#include "simPlayer.h"

namespace {

// The smallest stored entry of each list: the text's count and the value or the two words.
constexpr uint32_t s_SmallestEntry = 8;
// Twelve bytes are the text's count and two 4-byte numbers, with an empty text.
constexpr uint32_t s_SmallestTaggedEntry = 12;

// A series: its count, then that many 4-byte samples. The history's series hold 60 samples whatever was stored:
// a longer one keeps its first 60, a shorter one is filled with zeros, so that a sample always has its place.
void ReadSeries(simBlockReader& in, std::vector<float>& series)
{
    // The count is taken with the size of one sample, so it is held against the data that is left
    // before the loop trusts it.
    const uint32_t count = in.Count(4);
    series.assign(simPlayerHistoric::SAMPLES, 0.0f);
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        // Samples past the 60th are still read, though dropped, because the next field begins
        // behind them. Of 61 stored samples the last goes nowhere; of 10, slots 10 to 59 stay 0.
        const float value = in.F32();
        if (i < simPlayerHistoric::SAMPLES)
            series[i] = value;
    }
}

void WriteSeries(simBlockWriter& out, const std::vector<float>& series)
{
    out.U32(uint32_t(series.size()));
    for (float value : series)
        out.F32(value);
}

// The records of a list, appended one at a time; the count must fit in the bytes left.
void ReadEntries(simBlockReader& in, std::list<simPlayerHistoricEntry>& entries, uint32_t version)
{
    entries.clear();
    // Eight bytes is the least an entry takes in any version, as the extra words came later, so
    // the bound holds for old and new records.
    const uint32_t count = in.Count(s_SmallestEntry);
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        simPlayerHistoricEntry& entry = entries.emplace_back();
        in.String(entry.m_Text);
        entry.m_Value = in.I32();
        // Records of versions 0 and 1 have no words, and the entry keeps those it was created
        // with.
        if (version > 1)
            for (uint32_t& word : entry.m_Words)
                word = in.U32();
    }
}

void WriteEntries(simBlockWriter& out, const std::list<simPlayerHistoricEntry>& entries)
{
    // Entries are written with their words, the layout ReadEntries expects above version 1.
    out.U32(uint32_t(entries.size()));
    for (const simPlayerHistoricEntry& entry : entries)
    {
        out.String(entry.m_Text);
        out.I32(entry.m_Value);
        for (uint32_t word : entry.m_Words)
            out.U32(word);
    }
}

} // namespace

simPlayerHistoric::simPlayerHistoric()
{
    ResetSamples();
}

void simPlayerHistoric::ResetSamples()
{
    // The entry lists, the reserved words and the player stay. With m_LastMonth at 0, a Sample for
    // month 0 right after this records nothing.
    m_WritePosition = 0;
    m_LastMonth = 0;
    for (std::vector<float>& series : m_Series)
        series.assign(SAMPLES, 0.0f);
    for (uint32_t& word : m_Words)
        word = 0;
    m_MoneyAtMonthStart = 0;
    m_MoneyAtLastMonthStart = 0;
    m_CounterA = m_CounterALast = 0;
    m_CounterB = m_CounterBLast = m_CounterBLastCopy = 0;
    m_Word18 = 0;
    m_CounterC = m_CounterCLast = m_CounterCLastCopy = 0;
}

void simPlayerHistoric::Reset()
{
    // ResetSamples has to follow the clearing, because Sample indexes the series without a test
    // and needs all 60 places.
    for (std::vector<float>& series : m_Series)
        series.clear();
    m_Entries1.clear();
    m_Entries2.clear();
    m_TaggedEntries.clear();
    ResetSamples();
}

void simPlayerHistoric::Sample(int32_t month)
{
    // One sample is taken per change of month, so repeated calls within a month are harmless.
    if (month == m_LastMonth)
        return;
    m_LastMonth = month;
    // All six series share this slot. The remainder is needed because the position may stand at 60
    // or come larger from a load: 125 gives slot 5.
    const uint32_t i = m_WritePosition % SAMPLES;
    const simCity* city = simCity::Get();
    // The counts are unsigned: a count at or above 2^31 converts as the unsigned number.
    m_Series[SERIES_MONEY][i] = m_Player != nullptr ? m_Player->GetMoney() : 0.0f;
    m_Series[SERIES_POPULATION][i] = m_Player != nullptr ? float(uint32_t(m_Player->CountInhabitants())) : 0.0f;
    m_Series[SERIES_EMPLOYED][i] = m_Player != nullptr ? float(uint32_t(m_Player->CountWorkers())) : 0.0f;
    m_Series[SERIES_CITY_VALUE][i] = city != nullptr ? float(city->GetTotalCitoyens()) : 0.0f;
    m_Series[SERIES_CITY_COUNT][i] = city != nullptr ? float(uint32_t(city->GetTotalWorkers())) : 0.0f;
    // This series gets no figure, but its slot is cleared so that it stays in step with the
    // others.
    m_Series[SERIES_SIXTH][i] = 0.0f;
    // The position runs from 1 to 60; 60 becomes slot 0 at the next sample and overwrites the
    // oldest one.
    m_WritePosition = i + 1;
}

bool simPlayerHistoric::IsPopulationFalling() const
{
    // The four indices before the write position, counted round the ring; a loaded position beyond 60 counts
    // from its place in the ring.
    const std::vector<float>& population = m_Series[SERIES_POPULATION];
    if (population.size() < SAMPLES)
        return false;
    float previous = 0.0f;
    for (uint32_t k = 4; k >= 1; --k)
    {
        // Adding 60 before taking k away keeps the unsigned value from wrapping below 0. At write
        // position 2 the slots are 58, 59, 0 and 1, oldest first.
        const uint32_t index = (m_WritePosition % SAMPLES + SAMPLES - k) % SAMPLES;
        const float value = population[index];
        // The oldest of the four only sets the start; each later one must be strictly lower. 100,
        // 90, 80, 70 gives true, but 100, 90, 90, 80 gives false. With fewer than four samples
        // since a reset, the oldest slot is 0, and no count falls below that.
        if (k < 4 && !(value < previous))
            return false;
        previous = value;
    }
    return true;
}

void simPlayerHistoric::RollMoney(int32_t money)
{
    // The old start must be moved on before it is overwritten.
    m_MoneyAtLastMonthStart = m_MoneyAtMonthStart;
    m_MoneyAtMonthStart = money;
}

void simPlayerHistoric::RollCounterA()
{
    m_CounterALast = m_CounterA;
    m_CounterA = 0;
}

void simPlayerHistoric::RollCounterB()
{
    // The ended count is kept twice because the record stores both: the copy near its head, the
    // other among the counters.
    m_CounterBLast = m_CounterBLastCopy = m_CounterB;
    m_CounterB = 0;
}

void simPlayerHistoric::RollCounterC()
{
    m_CounterCLast = m_CounterCLastCopy = m_CounterC;
    m_CounterC = 0;
}

void simPlayerHistoric::ClearEntryLists()
{
    // The tagged entries are not touched; ClearTaggedList empties them.
    m_Entries1.clear();
    m_Entries2.clear();
}

void simPlayerHistoric::ClearTaggedList()
{
    m_TaggedEntries.clear();
}

void simPlayerHistoric::Write(simBlockWriter& out) const
{
    // The fields added by later versions stand at the head, and Read skips those an older record
    // lacks. The order here must match Read exactly.
    WriteSeries(out, m_Series[SERIES_SIXTH]);
    out.U32(m_Word18);
    out.U32(m_CounterBLastCopy);
    out.U32(m_CounterCLastCopy);
    // The loop relies on these series being numbered in a row, with the sixth outside the range,
    // as it is already written.
    for (uint32_t s = SERIES_MONEY; s <= SERIES_CITY_COUNT; ++s)
        WriteSeries(out, m_Series[s]);
    out.U32(m_WritePosition);
    out.I32(m_LastMonth);
    for (uint32_t word : m_Reserved)
        out.U32(word);
    for (uint32_t word : m_Words)
        out.U32(word);
    out.I32(m_MoneyAtMonthStart);
    out.I32(m_MoneyAtLastMonthStart);
    for (uint32_t counter : {m_CounterA, m_CounterALast, m_CounterB, m_CounterBLast, m_CounterC, m_CounterCLast})
        out.U32(counter);
    WriteEntries(out, m_Entries1);
    WriteEntries(out, m_Entries2);
    out.U32(uint32_t(m_TaggedEntries.size()));
    for (const simPlayerHistoricTaggedEntry& entry : m_TaggedEntries)
    {
        out.String(entry.m_Text);
        out.I32(entry.m_First);
        out.I32(entry.m_Second);
    }
}

bool simPlayerHistoric::Read(simBlockReader& in, uint32_t version)
{
    // Version 0 begins with the money series, and version 2 with the two counter copies. Fields
    // that are skipped keep the values of the Reset that Serialize makes before reading.
    if (version >= 4)
        ReadSeries(in, m_Series[SERIES_SIXTH]);
    if (version >= 3)
        m_Word18 = in.U32();
    if (version >= 1)
    {
        m_CounterBLastCopy = in.U32();
        m_CounterCLastCopy = in.U32();
    }
    for (uint32_t s = SERIES_MONEY; s <= SERIES_CITY_COUNT; ++s)
        ReadSeries(in, m_Series[s]);
    // The position is stored as read, without a range check; Sample and IsPopulationFalling bring
    // it into the ring.
    m_WritePosition = in.U32();
    m_LastMonth = in.I32();
    for (uint32_t& word : m_Reserved)
        word = in.U32();
    for (uint32_t& word : m_Words)
        word = in.U32();
    m_MoneyAtMonthStart = in.I32();
    m_MoneyAtLastMonthStart = in.I32();
    for (uint32_t* counter : {&m_CounterA, &m_CounterALast, &m_CounterB, &m_CounterBLast, &m_CounterC, &m_CounterCLast})
        *counter = in.U32();
    ReadEntries(in, m_Entries1, version);
    ReadEntries(in, m_Entries2, version);
    // The tagged entries are appended without clearing the list first, so Read depends on the
    // Reset in Serialize.
    const uint32_t count = in.Count(s_SmallestTaggedEntry);
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        simPlayerHistoricTaggedEntry& entry = m_TaggedEntries.emplace_back();
        in.String(entry.m_Text);
        entry.m_First = in.I32();
        entry.m_Second = in.I32();
    }
    return in.Ok();
}

bool simPlayerHistoric::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    // The reset comes before the version is known, so a record that is refused as too new leaves
    // an empty history.
    if (reading)
        Reset();
    qkSerializeTag tag(stream, BLOCK_VERSION);
    if (!reading)
    {
        simBlockWriter out(stream);
        Write(out);
        // The section is closed first, whether or not the writer succeeded.
        return tag.CheckSectionTag() && out.Ok();
    }
    const uint32_t version = tag.GetVersion();
    if (version > BLOCK_VERSION)
    {
        tag.CheckSectionTag();
        return false;
    }
    // The three reserved words are carried through a load; a read that fails leaves what a reset leaves.
    const uint32_t reserved[3] = {m_Reserved[0], m_Reserved[1], m_Reserved[2]};
    simBlockReader in(stream);
    const bool ok = Read(in, version);
    if (!ok)
    {
        // A failed read may have filled some series and lists; Reset drops them. It does not touch
        // the reserved words, so these are put back by hand.
        Reset();
        for (uint32_t i = 0; i < 3; ++i)
            m_Reserved[i] = reserved[i];
    }
    return tag.CheckSectionTag() && ok && !stream.HasDataError();
}
