// simScoringObj_Culture: the cultures whose population shares a culture objective adds up.
#include "simScoringObj_Culture.h"

#include "qkSerializeTag.h"
#include "simScoringTable.h"

// Stores one flag per culture, saves and loads them as a tagged record, exposes them as
// properties, and adds up the population shares of the flagged cultures. The order Suit, Preppy,
// AllAm, LowLife, Fringe, Bobo is both the order of the bytes in the record and the index order of
// the shares array, so Serialize and SumShares must keep it.
bool simScoringObj_Culture::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() != 0)
        return false;
    bool* flags[6] = {&m_Suit, &m_Preppy, &m_AllAm, &m_LowLife, &m_Fringe, &m_Bobo};
    bool passed = true;
    for (bool* flag : flags)
    {
        // The byte in between gives each flag a fixed size in the record; on reading, a nonzero
        // byte sets the flag.
        uint8_t byte = *flag ? 1 : 0;
        // Field stands left of && so that the later flags still pass through the stream after one
        // has failed.
        passed = Field(stream, &byte, 1) && passed;
        *flag = byte != 0;
    }
    return tag.CheckSectionTag() && passed;
}

simScoringObjectiveParam* simScoringObj_Culture::Clone() const
{
    return new simScoringObj_Culture(*this);
}

qpIterator simScoringObj_Culture::GetPropertySet()
{
    return simScoringIterator(this);
}

qpVariable* simScoringObj_Culture::FindVariable(const char* path)
{
    return simScoringFindVariable(this, path);
}

qpPropertySet<simScoringObj_Culture>* simScoringObj_Culture::GetPropertyTable()
{
    using C = simScoringObj_Culture;
    return simScoringBuildTable<C>([](qpPropertySet<C>& table) {
        table.AddProperty("Suit", &C::m_Suit);
        table.AddProperty("Preppy", &C::m_Preppy);
        table.AddProperty("AllAm", &C::m_AllAm);
        table.AddProperty("LowLife", &C::m_LowLife);
        table.AddProperty("Fringe", &C::m_Fringe);
        table.AddProperty("Bobo", &C::m_Bobo);
    });
}

int32_t simScoringObj_Culture::GetSelectedCount() const
{
    return int32_t(m_Suit) + m_Preppy + m_AllAm + m_LowLife + m_Fringe + m_Bobo;
}

int32_t simScoringObj_Culture::SumShares(const int32_t (&shares)[6]) const
{
    const bool flags[6] = {m_Suit, m_Preppy, m_AllAm, m_LowLife, m_Fringe, m_Bobo};
    // The sum is 64 bits wide because six 32-bit shares could overflow an int32_t. With shares
    // {30, 20, 10, 25, 10, 5} and only Suit and LowLife set, the result is 30 + 25 = 55.
    int64_t sum = 0;
    for (int32_t c = 0; c < 6; ++c)
        if (flags[c])
            sum += shares[c];
    return int32_t(sum);
}
