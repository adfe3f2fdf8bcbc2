// sgTimeSource: the scene graph's time, read from the application clock.
#include "sgTimeSource.h"

#include "qkClock.h"
#include "qkGlobals.h"

double sgTimeSource::GetTime() const
{
    qkClock* clock = qkGlobals::GetClock();
    return clock != nullptr ? static_cast<double>(clock->GetTime()) : 0.0;
}

double sgTimeSource::GetSceneTime()
{
    if (s_Published != nullptr)
        return s_Published->GetTime();
    return sgTimeSource().GetTime();
}
