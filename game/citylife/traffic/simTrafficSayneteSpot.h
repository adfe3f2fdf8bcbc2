// simTrafficSayneteSpot: a street scene's place on a pavement, which passers-by flee, gather at or walk around.
#pragma once

#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class sayCastActor;
class simTrafficPavement;
class simTrafficSayneteSpot;

// The street scene site that placed a spot; a pavement that goes away asks it to remove its spots.
class simTrafficSpotOwner
{
public:
    virtual ~simTrafficSpotOwner() = default;
    // Removes the spot from the pavement (through simTrafficPavement::RemoveSayneteSpot).
    virtual void RemoveSayneteSpot(simTrafficSayneteSpot* spot) = 0;
};

// The spot's pavement coordinates follow from its placed position and its offsets (PlaceSayneteSpot). Within
// the radius along the pavement a spot of kind 1 makes passers-by run away and stopped ones walk on, one of
// kind 2 makes some stop and look at it; any other kind is plain. The actors of its scene are walked around.
class simTrafficSayneteSpot
{
public:
    static constexpr int32_t REPELS = 1;
    static constexpr int32_t ATTRACTS = 2;

    float m_OffsetU = 0.0f;
    float m_OffsetV = 0.0f;
    float m_U = 0.0f;
    float m_V = 0.0f;
    P3f m_World;
    P3f m_Placed;
    float m_Radius = 2000.0f;
    int32_t m_Kind = 0;
    const qkVector<sayCastActor*>* m_Actors = nullptr;
    simTrafficPavement* m_Pavement = nullptr;
    simTrafficSpotOwner* m_Owner = nullptr;
};
