// simCityCataRecord: one catastrophe of the city: its intensity curve over game time and its advisor pop-up.
#include "simCityCataRecord.h"

#include "qkReportError.h"
#include "qkStreamIO.h"
#include "simRuleHooks.h"
#include "simTransfer.h"
#include "wdMessageCodes.h"

namespace {

bool TransferBool(qkStreamIO& stream, bool& value)
{
    uint8_t byte = value ? 1 : 0;
    if (!simTransfer(stream, byte))
        return false;
    value = byte != 0;
    return true;
}

// A share of the peak over a span of the curve, in double so that no difference of two saved times can overflow;
// a span of no length gives the peak itself rather than a division by zero.
float Ramp(int64_t from, int64_t to, int64_t spanFrom, int64_t spanTo, float peak)
{
    const double span = double(spanTo) - double(spanFrom);
    if (span == 0.0)
        return peak;
    return float((double(to) - double(from)) * double(peak) / span);
}

} // namespace

simCityCataRecord::simCityCataRecord()
{
    m_Name.Assign("NoName");
}

void simCityCataRecord::Reset(const char* name)
{
    m_Name.Assign(name);
    m_TuningA = 0.125f;
    m_TuningB = 0.5f;
    m_Active = false;
    m_Intensity = 0.0f;
    m_PeakIntensity = 1.0f;
    m_Start = m_Peak = m_PlateauEnd = m_End = 0;
    m_AdvisorTime = 0;
    m_AdvisorShown = false;
    m_AdvisorKey.Assign("");
}

void simCityCataRecord::DailyUpdate(int64_t now)
{
    if (!m_Active)
        return;
    if (now <= m_Start)
    {
        m_Intensity = 0.0f;
        return;
    }
    if (!m_AdvisorShown && now > m_AdvisorTime)
    {
        if (!m_AdvisorKey.IsEmpty())
            simGetRuleHooks().m_ShowAdvisorPopUp(m_AdvisorKey, "GFX_ADVISOR_POP_UP_SELECTION", 7000, 8000);
        m_AdvisorShown = true;
    }
    if (now > m_End)
    {
        m_Active = false;
        m_Intensity = 0.0f;
    }
    else if (now > m_PlateauEnd)
        m_Intensity = Ramp(now, m_End, m_PlateauEnd, m_End, m_PeakIntensity);
    else if (now > m_Peak)
        m_Intensity = m_PeakIntensity;
    else
        m_Intensity = Ramp(m_Start, now, m_Start, m_Peak, m_PeakIntensity);
}

bool simCityCataRecord::Serialize(qkStreamIO& stream)
{
    uint32_t version = VERSION;
    if (!simTransfer(stream, version))
        return false;
    if (version > VERSION)
    {
        qkREPORT(wdMSG_WARNING, "Version Inconnue");
        return true;
    }
    if (version == 2)
    {
        // A string kept for the record's layout: written empty, ignored when read.
        qkString unused;
        if (!unused.Serialize(stream))
            return false;
    }
    if (version >= 1)
    {
        uint32_t filler = 0;
        if (!m_AdvisorKey.Serialize(stream) || !simTransfer(stream, m_AdvisorTime) ||
            !TransferBool(stream, m_AdvisorShown) || !simTransfer(stream, filler))
            return false;
    }
    return m_Name.Serialize(stream) && simTransfer(stream, m_TuningA) && simTransfer(stream, m_TuningB) &&
           TransferBool(stream, m_Active) && simTransfer(stream, m_Intensity) && simTransfer(stream, m_PeakIntensity) &&
           simTransfer(stream, m_Start) && simTransfer(stream, m_Peak) && simTransfer(stream, m_PlateauEnd) &&
           simTransfer(stream, m_End);
}
