// simTrafficPavement: one pavement of a road segment's traffic, as far as the road-segment traffic uses it: its
// walking pedestrians, their entry and walk, and the carpet spots registered on it.
#pragma once

#include "qkVector.h"
#include "simTrafficObjectId.h"

#include <cstdint>

class simTrafficGfxBank;
class simTrafficRoadSegment;

// The pavement of side 1 is anchored at the segment's start point, that of side 0 at its end point; a distance
// along it runs from its anchor. Pedestrians enter at distance 0 and walk to the far end at a walking speed,
// where they leave and the segment's count of their category drops. The stops, saynete spots, kinds and
// carpet walkers of the pavement come with the pavement pedestrians.
class simTrafficPavement
{
public:
    static constexpr float WALK_SPEED = 100.0f;
    // A new pedestrian needs this much room at the entry.
    static constexpr float ENTRY_ROOM = 150.0f;
    static constexpr float WIDTH = 300.0f;

    struct Walker
    {
        TrafficObjectId m_Id = TRAFFIC_NONE;
        float m_X = 0.0f;
        float m_Lateral = 0.0f;
        int32_t m_Kind = 0;
        // The category the segment counted the pedestrian in (its leaving lowers that count).
        int32_t m_Counted = 0;
    };
    struct CarpetEntry
    {
        const void* m_Carpet = nullptr;
        float m_U = 0.0f;
    };

    void Init(simTrafficRoadSegment* segment, int32_t side);
    void Clear();
    // One pedestrian at the entry; false when the entry is crowded.
    bool AddPedestrian(TrafficObjectId id, int32_t counted, int32_t kind = 0);
    void Insert(TrafficObjectId id, int32_t counted, float x, float lateral);
    void Process(simTrafficGfxBank& bank, float dt);
    bool HasObject(TrafficObjectId id) const;
    uint32_t GetPedestrianCount() const { return uint32_t(m_Walkers.size()); }
    const qkVector<Walker>& GetWalkers() const { return m_Walkers; }
    void AddCarpet(const void* carpet, float u);
    bool RemoveCarpet(const void* carpet);
    const qkVector<CarpetEntry>& GetCarpets() const { return m_Carpets; }
    int32_t GetSide() const { return m_Side; }

private:
    simTrafficRoadSegment* m_Segment = nullptr;
    int32_t m_Side = 0;
    qkVector<Walker> m_Walkers;
    qkVector<CarpetEntry> m_Carpets;
};
