// simTimeModule: the calendar of the simulation (slot 1 of the simulation controller).
#include "simTimeModule.h"

#include "cSimParameters.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simBlockReader.h"

namespace {

simTimeModule* s_Instance = nullptr;

} // namespace

simTimeModule::simTimeModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simTimeModule::~simTimeModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simTimeModule* simTimeModule::Get()
{
    return s_Instance;
}

simCalendarState::simCalendarState()
{
    // The seventh month begins: six months of the default year have passed.
    m_SecondsIntoYear = cSimParameters::DEFAULT_YEAR / 12.0f * 6.0f;
}

bool simCalendarState::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (stream.GetMode() == qkSTREAM_MODE_WRITE)
    {
        simBlockWriter out(stream);
        out.I64(m_DayClock);
        out.F32(m_SecondsIntoYear);
        out.I32(m_Year);
        out.I32(m_Month);
        out.I32(m_Day);
        return out.Ok() && tag.CheckSectionTag();
    }
    if (tag.GetVersion() != 0)
        return tag.CheckSectionTag() && !stream.HasDataError();
    simBlockReader in(stream);
    const int64_t clock = in.I64();
    const float seconds = in.F32();
    const int32_t year = in.I32();
    const int32_t month = in.I32();
    const int32_t day = in.I32();
    if (!in.Ok() || !tag.CheckSectionTag() || stream.HasDataError())
        return false;
    m_DayClock = clock;
    m_SecondsIntoYear = seconds;
    m_Year = year;
    m_Month = month;
    m_Day = day;
    return true;
}
