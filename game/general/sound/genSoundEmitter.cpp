// genSoundEmitter: the emitter's order, range and silence schedule.
#include "genSoundEmitter.h"

#include "entBase.h"
#include "qkRandom.h"

// Ranks sound emitters against each other and keeps the state that the ranking reads. UpdateRange
// refreshes distance and range flags, so it has to run before IsBefore compares them.
// ScheduleNextTime sets the pause before an emitter's next start.
bool genSoundEmitter::IsBefore(const genSoundEmitter& a, const genSoundEmitter& b)
{
    if (!a.IsEligible())
        return false;
    if (a.m_Priority != b.m_Priority)
        return a.m_Priority > b.m_Priority;
    if (a.m_JustEntered != b.m_JustEntered)
        return a.m_JustEntered != 0;
    return a.m_DistanceSquared <= b.m_DistanceSquared;
}

void genSoundEmitter::UpdateRange(const P3f& listener)
{
    if (m_Source != nullptr)
        m_Position = m_Source->GetPosition();
    const P3f d = m_Position - listener;
    m_DistanceSquared = d.x * d.x + d.y * d.y + d.z * d.z;
    // Read before the flag is overwritten, so m_JustEntered lasts for one update only.
    const bool before = m_InRange != 0;
    const bool inRange = m_DistanceSquared < m_RangeSquared && (m_Source == nullptr || !m_Source->HasConstruction());
    m_InRange = inRange ? 1 : 0;
    m_JustEntered = inRange && !before ? 1 : 0;
}

void genSoundEmitter::ScheduleNextTime(uint64_t now, qkRandom& random)
{
    // Seconds become milliseconds: minimum 5 and maximum 8 give now plus 5000, 6000 or 7000.
    uint64_t next = now + uint64_t(m_SilenceMin > 0 ? m_SilenceMin : 0) * 1000u;
    // A maximum below the minimum adds nothing (the prototype's values are not checked elsewhere).
    if (m_SilenceMax > m_SilenceMin)
        next += uint64_t(random.Next() % (m_SilenceMax - m_SilenceMin)) * 1000u;
    m_NextStart = next;
}
