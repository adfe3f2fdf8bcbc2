// secLifeFlyer: the flyer's settings, waypoints, steering and speed.
#include "secLifeFlyer.h"

#include <cmath>

namespace {

// Height is left out: the flyers steer in x and y only, and their waypoints come from points on
// the ground.
float DistanceXY(const P3f& a, const P3f& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Slowing from full to minimum speed takes 100 seconds, regaining it only 5.
secLifeFlyerSettings secLifeFlyerSettings::Plane()
{
    secLifeFlyerSettings settings;
    settings.m_StartSpeed = 20000.0f;
    settings.m_MinSpeed = 10000.0f;
    settings.m_MaxSpeed = 20000.0f;
    settings.m_Acceleration = 2000.0f;
    settings.m_Deceleration = 100.0f;
    settings.m_TurnFactor = 0.75f;
    settings.m_Beyond = 500000.0f;
    settings.m_Spacing = 250000.0f;
    settings.m_ReachDistance = 30000.0f;
    settings.m_TurnThreshold = 0.5f;
    return settings;
}

secLifeFlyerSettings secLifeFlyerSettings::Flock()
{
    secLifeFlyerSettings settings;
    settings.m_StartSpeed = 2000.0f;
    settings.m_MinSpeed = 1000.0f;
    settings.m_MaxSpeed = 2000.0f;
    settings.m_Acceleration = 200.0f;
    settings.m_Deceleration = 10.0f;
    settings.m_TurnFactor = 1.0f;
    settings.m_Beyond = 20000.0f;
    settings.m_Spacing = 15000.0f;
    settings.m_ReachDistance = 1500.0f;
    settings.m_TurnThreshold = 0.5f;
    return settings;
}

// Position, heading and waypoints keep their defaults: at the origin, facing +x, with an empty
// list.
secLifeFlyer::secLifeFlyer(const secLifeFlyerSettings& settings)
    : m_Speed(settings.m_StartSpeed), m_Acceleration(settings.m_Acceleration), m_Deceleration(settings.m_Deceleration),
      m_MinSpeed(settings.m_MinSpeed), m_MaxSpeed(settings.m_MaxSpeed), m_TurnFactor(settings.m_TurnFactor),
      m_Beyond(settings.m_Beyond), m_Spacing(settings.m_Spacing), m_ReachDistance(settings.m_ReachDistance),
      m_TurnThreshold(settings.m_TurnThreshold)
{
}

P3f secLifeFlyer::GetDirection() const
{
    return P3f(std::cos(m_Heading), std::sin(m_Heading), 0.0f);
}

bool secLifeFlyer::Update(float dt, const P3f& target)
{
    if (dt == 0.0f)
        return false;
    // The move uses the heading and speed left by the previous update. Waypoints are filled before
    // steering, so that Steer has one to aim at.
    Move(dt);
    UpdateWaypoints(target);
    Steer(dt);
    DropReachedWaypoint();
    return true;
}

void secLifeFlyer::Move(float dt)
{
    const P3f direction = GetDirection();
    m_Position.x += dt * m_Speed * direction.x;
    m_Position.y += dt * m_Speed * direction.y;
}

void secLifeFlyer::UpdateWaypoints(const P3f& target)
{
    if (m_WaypointCount == 0)
    {
        m_Waypoints[m_WaypointCount++] = target;
        // The point beyond the target on the line from the flyer through it; a flyer right above the target
        // keeps its heading.
        float dx = target.x - m_Position.x;
        float dy = target.y - m_Position.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f)
        {
            dx /= length;
            dy /= length;
        }
        else
        {
            const P3f direction = GetDirection();
            dx = direction.x;
            dy = direction.y;
        }
        // A flock at (0, 0) with the target (3000, 4000) flies along (0.6, 0.8); with 20000
        // beyond, this point is (15000, 20000).
        m_Waypoints[m_WaypointCount++] = P3f(target.x + dx * m_Beyond, target.y + dy * m_Beyond, target.z);
        return;
    }
    // Compares with the last waypoint, not the first. With both settings the point beyond lies
    // farther off than the spacing, so an unmoved target is appended again at the next update. A
    // full list ignores new targets until a waypoint is dropped.
    if (DistanceXY(m_Waypoints[m_WaypointCount - 1], target) > m_Spacing && m_WaypointCount < MAX_WAYPOINTS)
        m_Waypoints[m_WaypointCount++] = target;
}

float secLifeFlyer::Steer(float dt)
{
    if (m_WaypointCount == 0)
        return 0.0f;
    const P3f& waypoint = m_Waypoints[0];
    float dx = waypoint.x - m_Position.x;
    float dy = waypoint.y - m_Position.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f)
    {
        dx /= length;
        dy /= length;
    }
    const P3f direction = GetDirection();
    // One minus the cosine of the angle to the waypoint: 0 ahead, 1 at a right angle, 2 behind.
    // The threshold 0.5 is 60 degrees. Right on the waypoint it is 0, so the flyer holds its
    // heading and speeds up.
    const float m = length > 0.0f ? 1.0f - (dx * direction.x + dy * direction.y) : 0.0f;
    const float turn = m * m_TurnFactor * dt;
    // To the left of the direction of flight (positive cross product) the heading grows.
    const float side = direction.x * dy - direction.y * dx;
    // A waypoint exactly behind gives a side of 0 and counts as left, so the flyer still turns.
    m_Heading += side >= 0.0f ? turn : -turn;

    if (m > m_TurnThreshold)
    {
        m_Speed -= m_Deceleration * dt;
        if (m_Speed < m_MinSpeed)
            m_Speed = m_MinSpeed;
    }
    else
    {
        m_Speed += m_Acceleration * dt;
        if (m_Speed > m_MaxSpeed)
            m_Speed = m_MaxSpeed;
    }
    return m;
}

bool secLifeFlyer::DropReachedWaypoint()
{
    // A distance equal to the reach distance does not count as reached.
    if (m_WaypointCount == 0 || DistanceXY(m_Waypoints[0], m_Position) >= m_ReachDistance)
        return false;
    // Shifting keeps the order of flight; at most one waypoint goes per update.
    for (int32_t i = 1; i < m_WaypointCount; ++i)
        m_Waypoints[i - 1] = m_Waypoints[i];
    --m_WaypointCount;
    return true;
}
