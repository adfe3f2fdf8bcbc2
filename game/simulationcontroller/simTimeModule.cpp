// simTimeModule: the game calendar: days, 30-day months and 12-month years (slot 1 of the simulation controller).
#include "simTimeModule.h"

#include "cSimParameters.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkVString.h"
#include "qscFunctionCtrl.h"
#include "qscTypes.h"
#include "simCity.h"
#include "simCityVar.h"
#include "simPlayerManager.h"
#include "simSimulationController.h"
#include "simTransfer.h"

#include <cmath>

namespace {

simTimeModule* s_TimeModule = nullptr;

void SetMonthYearNative(qscStackEntry* P)
{
    if (simTimeModule* calendar = simTimeModule::Get())
        calendar->SetMonthYear(*static_cast<int32_t*>(P[-2]), *static_cast<int32_t*>(P[-3]));
    *static_cast<int32_t*>(P[-1]) = 0;
}

} // namespace

simTimeModule::simTimeModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_TimeModule = this;
    const cSimParameters* parameters = cSimParameters::Get();
    m_SecondsIntoYear = (parameters != nullptr ? parameters->GetMonthSeconds() : 0.0f) * 6.0f;
}

simTimeModule::~simTimeModule()
{
    if (s_TimeModule == this)
        s_TimeModule = nullptr;
}

simTimeModule* simTimeModule::Get()
{
    return s_TimeModule;
}

void simTimeModule::Advance(int64_t elapsed, int64_t now)
{
    const cSimParameters* parameters = cSimParameters::Get();
    if (parameters != nullptr)
        Advance(elapsed, now, parameters->GetDayMilliseconds(), parameters->GetMonthSeconds());
}

void simTimeModule::Advance(int64_t elapsed, int64_t now, float dayMilliseconds, float monthSeconds)
{
    if (elapsed < 0)
        elapsed = 0;
    m_DayClock += elapsed;
    m_SecondsIntoYear += float(elapsed) * 0.001f;
    // A day shorter than a millisecond (or no number) is no day: the clock runs, but no day is counted.
    if (!(dayMilliseconds >= 1.0f) || !std::isfinite(dayMilliseconds) || dayMilliseconds > 9.0e15f)
        return;
    // The day is taken in whole milliseconds: the single-precision factor of the day length lies a few units of
    // its last place above 1/30, which would otherwise make every day one millisecond longer than the month's
    // thirtieth.
    const int64_t day = std::llround(double(dayMilliseconds));
    if (m_DayClock < day)
        return;
    ++m_Day;
    if (double(day) * double(m_Day) >= double(monthSeconds) * 1000.0)
    {
        ++m_Month;
        if (m_Month >= 12)
        {
            m_Month = 0;
            ++m_Year;
            m_SecondsIntoYear = 0.0f;
        }
        m_Day = 0;
    }
    DailyUpdate();
    // At most one day passes per step; what lies beyond one more whole day is dropped.
    m_DayClock = (m_DayClock - day) % day;
    if (simCityVar* variation = simCityVar::Get())
        variation->DailyUpdate(now);
}

void simTimeModule::DailyUpdate()
{
    if (!simSimulationController::IsCityUpdateOn())
        return;
    simPlayerManager* players = simPlayerManager::Get();
    simCity* city = simCity::Get();
    if (m_Day == 0 && players != nullptr)
        players->RollHistoric();
    if (m_Day % 5 == 4 && players != nullptr && city != nullptr)
        for (uint32_t player = 0; player < players->GetPlayerCount(); ++player)
            city->UpdateCityLevel(player);
    if (city != nullptr)
        city->UpdateDebugSimHints();
}

bool simTimeModule::SerializeRecord(qkStreamIO& stream)
{
    return SerializeRecord(stream, m_DayClock, m_SecondsIntoYear, m_Year, m_Month, m_Day);
}

bool simTimeModule::SerializeRecord(qkStreamIO& stream, int64_t& dayClock, float& secondsIntoYear, int32_t& year,
                                    int32_t& month, int32_t& day)
{
    bool ok = true;
    {
        qkSerializeTag tag(stream, 0);
        if (tag.GetVersion() == 0)
            ok = simTransfer(stream, dayClock) && simTransfer(stream, secondsIntoYear) && simTransfer(stream, year) &&
                 simTransfer(stream, month) && simTransfer(stream, day);
        ok = tag.CheckSectionTag() && ok;
    }
    if (stream.GetMode() == qkSTREAM_MODE_READ)
    {
        // A damaged record must not stop the calendar: the fields come back into their ranges.
        if (month < 0 || month > 11)
            month = 0;
        if (day < 0 || day > 29)
            day = 0;
        if (dayClock < 0 || dayClock > (int64_t(1) << 50))
            dayClock = 0;
        if (!std::isfinite(secondsIntoYear))
            secondsIntoYear = 0.0f;
    }
    return ok;
}

void simTimeModule::SetMonthYear(int32_t month, int32_t year)
{
    m_Month = month >= 1 && month <= 12 ? month - 1 : 0;
    m_Year = year;
}

void simTimeModule::RegisterScriptFunctions(qscFunctionCtrl& functions)
{
    qkVString arguments;
    arguments.emplace_back("s32");
    arguments.emplace_back("s32");
    const int32_t index = functions.DeclareFunction("SetMonthYear", "s32", arguments, 0, -1);
    if (index >= 0)
        functions.SetNativeFunction(index, SetMonthYearNative);
}
