// secLifeFlyer: one flyer of the ambient life (the plane or a seagull flock): its settings, waypoints and steering.
#pragma once

#include "P3f.h"

#include <cstdint>

class sgNode;

// The settings of one kind of flyer.
struct secLifeFlyerSettings
{
    float m_StartSpeed = 0.0f;
    float m_MinSpeed = 0.0f;
    float m_MaxSpeed = 0.0f;
    float m_Acceleration = 0.0f;
    float m_Deceleration = 0.0f;
    float m_TurnFactor = 0.0f;
    // How far beyond the view target the first waypoint of an empty list lies.
    float m_Beyond = 0.0f;
    // A new waypoint is appended when the last one is farther than this from the view target.
    float m_Spacing = 0.0f;
    // A waypoint closer than this (in x and y) is reached.
    float m_ReachDistance = 0.0f;
    // Above this misalignment the flyer slows down, below it speeds up.
    float m_TurnThreshold = 0.5f;

    static secLifeFlyerSettings Plane();
    static secLifeFlyerSettings Flock();
};

// A flyer steers towards the first of its waypoints, taken from the point of the ground the player looks at. The
// time step is given to each update (seconds), so that a paused game (0) freezes it.
class secLifeFlyer
{
public:
    static constexpr int32_t MAX_WAYPOINTS = 32;

    secLifeFlyer() = default;
    explicit secLifeFlyer(const secLifeFlyerSettings& settings);

    // One update: move, take waypoints from the view target, steer and change speed towards the first waypoint,
    // drop it when reached. Nothing happens when dt is 0 (false).
    bool Update(float dt, const P3f& target);

    // The steps of Update.
    void Move(float dt);
    void UpdateWaypoints(const P3f& target);
    // Turns towards the first waypoint and speeds up or slows down; gives the misalignment m (0 aligned, 2
    // opposite), 0 without a waypoint.
    float Steer(float dt);
    // Drops the first waypoint when it lies within the reach distance (true).
    bool DropReachedWaypoint();

    // The forward axis in the ground plane.
    P3f GetDirection() const;

    sgNode* m_Node = nullptr;
    float m_Speed = 0.0f;
    float m_Acceleration = 0.0f;
    float m_Deceleration = 0.0f;
    float m_MinSpeed = 0.0f;
    float m_MaxSpeed = 0.0f;
    float m_Heading = 0.0f;
    float m_TurnFactor = 0.0f;
    P3f m_Position = P3f(0.0f, 0.0f, 0.0f);
    P3f m_Waypoints[MAX_WAYPOINTS];
    int32_t m_WaypointCount = 0;

    float m_Beyond = 0.0f;
    float m_Spacing = 0.0f;
    float m_ReachDistance = 0.0f;
    float m_TurnThreshold = 0.5f;
};
