// simTrafficObjectId: the identifier of a car or pedestrian of the street traffic, and the traffic categories.
#pragma once

#include <cstdint>

// The twelve traffic categories: the six cultures, then the service traffic.
enum TrafficCategory : int32_t
{
    TRAFFIC_SUITS,
    TRAFFIC_PREPPY,
    TRAFFIC_ALLAM,
    TRAFFIC_LOWLIFE,
    TRAFFIC_FRINGE,
    TRAFFIC_BOBOS,
    TRAFFIC_POLICE,
    TRAFFIC_HEALTH,
    TRAFFIC_PROCUREMENT,
    TRAFFIC_LAND,
    TRAFFIC_EDUCATION,
    TRAFFIC_ENTERTAINMENT,
    TRAFFIC_CATEGORY_COUNT,
};

// Bit 31 set for a car, clear for a pedestrian; bits 24-30 the category; bits 16-23 the model index within the
// category; bits 0-15 a serial number of the graphics bank. Callers that find none get TRAFFIC_NONE (−1).
using TrafficObjectId = uint32_t;
constexpr TrafficObjectId TRAFFIC_NONE = 0xFFFFFFFFu;

constexpr TrafficObjectId MakeTrafficObjectId(bool car, int32_t category, int32_t model, uint32_t serial)
{
    return (car ? 0x80000000u : 0u) | ((uint32_t(category) & 0x7Fu) << 24) | ((uint32_t(model) & 0xFFu) << 16) |
           (serial & 0xFFFFu);
}
constexpr bool TrafficIsCar(TrafficObjectId id)
{
    return (id & 0x80000000u) != 0;
}
constexpr int32_t TrafficCategoryOf(TrafficObjectId id)
{
    return int32_t((id >> 24) & 0x7Fu);
}
constexpr int32_t TrafficModelOf(TrafficObjectId id)
{
    return int32_t((id >> 16) & 0xFFu);
}
constexpr uint32_t TrafficSerialOf(TrafficObjectId id)
{
    return id & 0xFFFFu;
}
// The parity of an identifier: its serial's low bit (an odd identifier never joins a carpet).
constexpr bool TrafficIsOdd(TrafficObjectId id)
{
    return (id & 1u) != 0;
}
