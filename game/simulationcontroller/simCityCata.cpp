// simCityCata: the catastrophe state of the city.
#include "simCityCata.h"

#include "qkReportError.h"
#include "qkStreamIO.h"
#include "simBlockReader.h"

namespace {

// Set by the constructor, so the object constructed last is the one Get returns; null before the
// first.
simCityCata* s_Instance = nullptr;

} // namespace

simCityCata::simCityCata()
{
    s_Instance = this;
}

void simCityCata::Init()
{
    m_Names.clear();
    m_EntryValues.clear();
    m_Values.clear();
    m_Field = 0;
}

simCityCata::~simCityCata()
{
    // Destroying an older object leaves a newer one registered.
    if (s_Instance == this)
        s_Instance = nullptr;
}

simCityCata* simCityCata::Get()
{
    return s_Instance;
}

// Both directions must keep the same field order. Reading fills locals first, so a refused block
// leaves the members as they were.
bool simCityCata::Serialize(qkStreamIO& stream)
{
    if (stream.GetMode() == qkSTREAM_MODE_WRITE)
    {
        simBlockWriter out(stream);
        out.U32(0);
        out.U32(uint32_t(m_Names.size()));
        for (uint32_t i = 0; i < m_Names.size(); ++i)
        {
            out.U32(0);
            out.String(m_Names[i]);
            // Names and entry values are parallel arrays: index i in both is one entry, so their
            // lengths must match.
            out.U32(m_EntryValues[i]);
        }
        out.U32(uint32_t(m_Values.size()));
        for (uint32_t value : m_Values)
            out.U32(value);
        out.U32(m_Field);
        return out.Ok();
    }
    simBlockReader in(stream);
    const uint32_t version = in.U32();
    // A failed read is not reported as an unknown version; it ends at the final Ok check.
    if (in.Ok() && version != 0)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Version Inconnue");
        return false;
    }
    // An entry holds at least its version word, an empty name (count and terminator) and its value.
    const uint32_t count = in.Count(13);
    qkVString names;
    qkVector<uint32_t> entryValues;
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        // Each entry carries its own version word, and a nonzero one refuses the whole block.
        if (in.U32() != 0)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "Version Inconnue");
            return false;
        }
        names.emplace_back();
        in.String(names.back());
        entryValues.push_back(in.U32());
    }
    const uint32_t listCount = in.Count(4);
    qkVector<uint32_t> values(listCount, 0);
    for (uint32_t& value : values)
        value = in.U32();
    const uint32_t field = in.U32();
    if (!in.Ok())
        return false;
    // Reached only when every read succeeded; the swaps replace the old contents rather than
    // append.
    m_Names.swap(names);
    m_EntryValues.swap(entryValues);
    m_Values.swap(values);
    m_Field = field;
    return true;
}
