// simTrafficCrossingCar: a car on its way across a road point: its advance along the connection's curve.
#include "simTrafficCrossingCar.h"

#include "qmHermite.h"
#include "qmMatrix.h"
#include "simTrafficConnection.h"
#include "simTrafficGfxBank.h"
#include "simTrafficRoadSegment.h"

// Moves a car along its connection's curve for one tick, registers its new placement with the
// graphics bank and, at the curve's end, passes it to the target segment. The crossroad removes
// the car on false, so it enters its lane once.
bool simTrafficCrossingCar::Advance(simTrafficGfxBank& bank, float dt)
{
    const simTrafficConnection& c = *m_Connection;
    // The speed blends by progress: from 10 to 20 at t 0.5 over length 100, a step of 1 s adds 15
    // / 100 = 0.15.
    const float targetSpeed = c.m_Target != nullptr ? c.m_Target->GetMeanSpeed() : m_EntrySpeed;
    bool arrived = false;
    // A way without length is crossed at once.
    if (c.m_Length > 0.0f)
        m_T += ((1.0f - m_T) * m_EntrySpeed + m_T * targetSpeed) * dt / c.m_Length;
    else
        m_T = 2.0f;
    // Written as a negation so that a NaN progress also ends the crossing.
    if (!(m_T <= 1.0f))
    {
        m_T = 1.0f;
        arrived = true;
    }
    const P3f position = qmVec3Hermite(c.m_P0, c.m_T0, c.m_P1, c.m_T1, m_T);
    const P3f direction = (position - m_LastPosition).Normalized();
    m_LastPosition = position;
    if (direction.LengthSquared() > 0.0f)
    {
        const P3f vertical(0.0f, 0.0f, 1.0f);
        const P3f side = vertical.Cross(direction).Normalized();
        const P3f up = direction.Cross(side);
        qmMatrix transform;
        transform.SetAxes(side, -direction, up, position);
        bank.AddCar(m_Id, transform, 1.0f);
    }
    if (arrived)
    {
        if (c.m_Target != nullptr)
            c.m_Target->EnterLane(m_Id, c, bank);
        return false;
    }
    return true;
}
