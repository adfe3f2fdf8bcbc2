// simMediaReport: one media report: its kind, the place it tells of, its cultures and its request.
#include "simMediaReport.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simMediaReportKind.h"
#include "simScoringObjectiveParam.h"

#include <cctype>

namespace {

bool Field(qkStreamIO& stream, void* value, uint32_t size)
{
    return simScoringObjectiveParam::Field(stream, value, size);
}

// In qkSTREAM_MODE_3 the string is read in plain read mode. The stream gets its own mode back
// whether or not the string passed, so the next field sees the mode the caller set.
bool StringField(qkStreamIO& stream, qkString& text)
{
    const int32_t mode = stream.GetMode();
    if (mode == qkSTREAM_MODE_3)
        stream.SetMode(qkSTREAM_MODE_READ);
    const bool passed = text.Serialize(stream);
    stream.SetMode(mode);
    return passed;
}

// The cultures 0 to 5 and the none value -1 pass unchanged; 6 or -2 gives -1.
int32_t CultureOrNone(int32_t culture)
{
    return culture >= -1 && culture <= 5 ? culture : -1;
}

} // namespace

bool simMediaReport::IsPlainWord(const qkString& text)
{
    // A null text counts as the empty word. The cast keeps bytes above 127 from reaching isalnum
    // as negative numbers, for which its behaviour is undefined.
    for (const char* c = text.c_str(); c != nullptr && *c != 0; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
            return false;
    return true;
}

bool simMediaReport::Serialize(qkStreamIO& stream, qkString& kindName)
{
    const bool reading = simScoringObjectiveParam::IsReading(stream);
    if (!reading)
        kindName = m_Kind != nullptr ? m_Kind->m_Name : qkString();
    qkSerializeTag tag(stream, RECORD_VERSION);
    const uint32_t version = tag.GetVersion();
    // A record of a newer version is refused before any of the report's fields is touched.
    if (version > RECORD_VERSION)
        return false;
    bool passed = true;
    // The fields added last stand first: a version 3 record starts with the cultures, a version 5
    // one with the parameter. This order must stay, or older records are read wrongly.
    if (version >= 5)
        passed = StringField(stream, m_Parameter);
    if (reading && version < 4)
    {
        m_RequestKind = 0;
        m_RequestSlot = 0;
    }
    if (version >= 4)
    {
        passed = passed && Field(stream, &m_RequestKind, 4);
        passed = passed && Field(stream, &m_RequestSlot, 4);
    }
    if (version >= 3)
    {
        passed = passed && Field(stream, &m_CultureA, 4);
        passed = passed && Field(stream, &m_CultureD, 4);
    }
    if (version >= 2)
    {
        passed = passed && Field(stream, &m_Key, 4);
        passed = passed && Field(stream, &m_RequestedAt, 8);
        passed = passed && Field(stream, &m_ShownAt, 8);
        passed = passed && Field(stream, m_Camera, 12);
        passed = passed && Field(stream, m_Target, 12);
        passed = passed && Field(stream, &m_Urgency, 4);
        passed = passed && StringField(stream, kindName);
    }
    // CheckSectionTag stands left of passed so that it also runs after a failed field.
    passed = tag.CheckSectionTag() && passed;
    if (reading)
    {
        // What a save holds becomes a video path and the request manager's slot: only plain words and known
        // numbers are kept.
        if (!IsPlainWord(m_Parameter))
            m_Parameter.Assign("");
        if (m_RequestSlot < 0 || m_RequestSlot >= SLOT_COUNT)
            m_RequestSlot = -1;
        m_CultureA = CultureOrNone(m_CultureA);
        m_CultureD = CultureOrNone(m_CultureD);
    }
    return passed;
}
