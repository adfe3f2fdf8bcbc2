// envClock: the half-days and hours of the environment clock from the city's time in years.
#include "envClock.h"

#include "simCity.h"

#include <cmath>

namespace {

double YearFraction(double years)
{
    const double f = std::fmod(years + envYEAR_SHIFT, 1.0);
    return f < 0.0 ? f + 1.0 : f;
}

} // namespace

int32_t envGetHalfDay(double years)
{
    const int32_t half = static_cast<int32_t>(std::trunc(8.0 * YearFraction(years)));
    return half > 7 ? 7 : half;
}

bool envIsDaytime(double years)
{
    return envGetHalfDay(years) % 2 == 0;
}

float envGetHourOfDay(double years)
{
    return static_cast<float>(std::fmod(8.0 * YearFraction(years) + 0.5, 2.0) * 0.5 * 24.0);
}

float GetHourOfDay()
{
    const simCity* city = simCity::Get();
    return envGetHourOfDay(city != nullptr ? static_cast<double>(city->GetTimeInYears()) : 0.0);
}
