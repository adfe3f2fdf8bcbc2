// simCityCata: the city's saved list of named counters.
#include "simCityCata.h"

#include "qkReportError.h"
#include "qkStreamIO.h"
#include "simTransfer.h"
#include "wdMessageCodes.h"

namespace {

// Saves and loads a list of named counters, a list of plain values and one further value, with the
// same Serialize for both directions. The stream's mode decides whether stored members are written
// out or fresh locals are filled and appended. The constructor publishes the instance here and the
// destructor withdraws it.
simCityCata* s_CityCata = nullptr;

} // namespace

simCityCata::simCityCata()
{
    s_CityCata = this;
}

void simCityCata::Init()
{
    m_Entries.clear();
    m_Values.clear();
    m_Field = 0;
}

simCityCata::~simCityCata()
{
    // An instance constructed later may have taken the pointer over; it then stays published.
    if (s_CityCata == this)
        s_CityCata = nullptr;
}

simCityCata* simCityCata::Get()
{
    return s_CityCata;
}

bool simCityCata::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t version = 0;
    if (!simTransfer(stream, version))
        return false;
    if (version != 0)
    {
        qkREPORT(wdMSG_WARNING, "Version Inconnue");
        return true;
    }
    uint32_t count = uint32_t(m_Entries.size());
    if (!simTransfer(stream, count))
        return false;
    if (reading)
        m_Entries.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        Entry read;
        // When reading, the list has just been emptied, so m_Entries[i] does not exist yet and the
        // local stands in until it is appended.
        Entry& entry = reading ? read : m_Entries[i];
        uint32_t entryVersion = 0;
        if (!simTransfer(stream, entryVersion))
            return false;
        if (entryVersion != 0)
        {
            qkREPORT(wdMSG_WARNING, "Version Inconnue");
            if (reading)
                m_Entries.push_back(read);
            continue;
        }
        if (!entry.m_Name.Serialize(stream) || !simTransfer(stream, entry.m_Value))
            return false;
        if (reading)
            m_Entries.push_back(read);
    }
    uint32_t values = uint32_t(m_Values.size());
    if (!simTransfer(stream, values))
        return false;
    if (reading)
        m_Values.clear();
    for (uint32_t i = 0; i < values; ++i)
    {
        uint32_t value = reading ? 0 : m_Values[i];
        if (!simTransfer(stream, value))
            return false;
        // Growing by one value per successful read ties the memory used to the data that arrived,
        // not to the stored count.
        if (reading)
            m_Values.push_back(value);
    }
    return simTransfer(stream, m_Field);
}
