// simScoringEntity: an entity as the building objectives see it, described by the entities for the scoring.
#pragma once

#include "qkString.h"

#include <cstdint>

// What the building objectives test of an entity and its prototype. The entity subsystem fills it (the scoring
// does not link the entities), so the objectives' matching rules stay in the scoring's own code.
struct simScoringEntity
{
    // Placement previews are not in the world and are never counted.
    bool m_InWorld = false;
    // A housing entity (class id 11) and its prototype's house level 0, 1 or 2; a hotel (class id 28).
    bool m_IsHousing = false;
    int32_t m_HouseLevel = -1;
    bool m_IsHotel = false;
    // A service building, and the culture of its prototype (-1 none).
    bool m_IsServiceBuilding = false;
    int32_t m_Culture = -1;
    // The prototype transmitter's impact for the service kinds 0 to 6 (0 without a transmitter).
    float m_ServiceImpact[7] = {};
    // Either electricity figure, either waste figure of the prototype above 0.
    bool m_Electricity = false;
    bool m_Waste = false;
    // The prototype's name (empty without a prototype).
    qkString m_Prototype;
};
