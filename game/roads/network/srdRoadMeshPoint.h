// srdRoadMeshPoint: a road point, the node of the road graph where segments meet, with its crossroads.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "simTrafficRoad.h"
#include "srdFloodStamps.h"
#include "srdMeshSegment.h"
#include "srdRoadOverlayVertex.h"

#include <cstddef>
#include <cstdint>

class qkStreamIO;
class srdCrossroadsMesh;
class srdMeshSegment;
struct srdRoadMeshCursor;

enum : int32_t
{
    srdPOINT_VALUE_COUNT = 30, // 5 kinds × 6 cultures, kind k and culture c at 6k + c
};

// What the crossroads overlay colours with: the road network's preview state and culture, whether a colour
// view is on, the default influence colour and, for the colour views, each segment's colour.
struct srdCrossroadsOverlayView
{
    int32_t m_nPreviewState = 1;
    int32_t m_nCulture = 0;
    bool m_bColourMode = false;
    uint32_t m_InfluenceColour = 0;
    uint32_t (*m_SegmentColour)(const srdMeshSegment& segment, void* context) = nullptr;
    void* m_pContext = nullptr;
};

// A position, the segments that meet there sorted by their direction angle at the point, the service values
// spread along the roads, and the crossroads record of the paved area where the segments meet. The traffic sees
// it through its view of a road point.
class srdRoadMeshPoint : public simTrafficRoadPoint
{
public:
    srdRoadMeshPoint();
    ~srdRoadMeshPoint() override;
    srdRoadMeshPoint(const srdRoadMeshPoint&) = delete;
    srdRoadMeshPoint& operator=(const srdRoadMeshPoint&) = delete;

    // Appends the segment when it is not in the list and sorts the list by direction angle (stable).
    void AddSegment(srdMeshSegment* segment);
    void RemoveSegment(srdMeshSegment* segment);
    // Appends without sorting: a loaded list keeps its saved order.
    void AppendLoadedSegment(srdMeshSegment* segment)
    {
        m_Segments.push_back(segment);
        srdFloodStamps::ShapeChanged();
    }
    bool HasNoSegment() const { return m_Segments.empty(); }
    int32_t GetSegmentCount() const override { return static_cast<int32_t>(m_Segments.size()); }
    srdMeshSegment* GetSegment(int32_t index) const override { return m_Segments[static_cast<size_t>(index)]; }
    const qkVector<srdMeshSegment*>& GetSegments() const { return m_Segments; }
    // The segment's index in the list, or −1.
    int32_t IndexOf(const srdMeshSegment* segment) const;

    void MarkForRebuild() { m_bRebuild = 1; }
    bool NeedsRebuild() const { return m_bRebuild != 0; }
    void ClearRebuild() { m_bRebuild = 0; }

    float GetValue(int32_t culture, int32_t kind) const;
    void SetValue(int32_t culture, int32_t kind, float value);

    const P3f& GetPosition() const override { return m_Position; }
    void SetPosition(const P3f& position) { m_Position = position; }

    // Exactly two segments, both of type 3.
    bool IsTypeThreeJunction() const;
    // The segment after the given one in the angular list (before it with the flag), wrapping; null when the
    // list is empty or does not hold it.
    srdMeshSegment* GetNeighbourSegment(const srdMeshSegment* segment, bool previous) const;
    // The segment whose direction at the point is nearest the angle; the first on ties; null for none.
    srdMeshSegment* GetSegmentNearestAngle(float angle) const;
    // The span kind of the neighbouring segment at this point, 0 below depth 0 or without a neighbour.
    int32_t WalkNeighbour(const srdMeshSegment* segment, bool previous, int32_t depth) const;

    // Writes the crossroads' geometry of the layer (the count is the crossroads' CountVertices).
    void BuildVertices(int32_t layer, srdRoadMeshCursor& cursor) const;

    srdCrossroadsMesh& GetCrossroads() { return *m_pCrossroads; }
    const srdCrossroadsMesh& GetCrossroads() const { return *m_pCrossroads; }

    // Colours the crossroads into the work list for the overlay (emptied first); true when there is something
    // for the overlay renderer. Nothing for a point of fewer than two segments or with a pending rebuild.
    bool AddOverlay(const srdCrossroadsOverlayView& view, qkVector<srdRoadOverlayVertex>& workList) const;

    // Debug marks: a red cube of edge 200; a white cube of the edge; a cube of the edge coloured by the work
    // distance (yellow at 0, cyan at the maximum).
    void DebugMark() const;
    void DebugMarkWhite(float edge) const;
    void DebugMarkDistance(float maximum, float edge) const;
    static uint32_t DistanceColour(float distance, float maximum);
    // The value label of a kind and culture, in yellow at the point's screen position, when the point lies in
    // the view volume; false when it does not. The text is "%f#%d#%x" of the value, its source and the
    // point's identifier.
    bool DebugLabelValue(int32_t kind, int32_t culture) const;
    void FormatValueLabel(int32_t kind, int32_t culture, char* out, size_t size) const;

    // The point record and its crossroads record of a situation (reading or writing, as the stream's mode
    // says). Reading leaves the saved segment identifiers in the list until Link.
    bool Serialize(qkStreamIO& stream);
    bool SerializeCrossroads(qkStreamIO& stream);
    // After loading: the saved segment identifiers become the loaded segments (unresolved ones are dropped,
    // false when any was) and the crossroads belongs to the point.
    bool Link();

    // The serial identifier the road manager gave it, in creation order (0 outside a manager).
    uint32_t m_nSerial = 0;
    int32_t m_nSpare = 0;
    float m_fWorkDistance = 0.0f;
    float m_fSpreadDistance = 0.0f;
    // Set while the point waits in a value flood's queue, so that it waits there once.
    bool m_bFloodQueued = false;
    // The point's place in the value flood's dense copy of the graph (valid while that copy is).
    uint32_t m_nFloodSlot = UINT32_MAX;
    float m_afValues[srdPOINT_VALUE_COUNT];
    // The identifier of the entity whose spread set each value (0 none); kept as integers, since identifiers
    // above 2^24 would no longer compare as floats.
    int32_t m_anSources[srdPOINT_VALUE_COUNT];
    int32_t m_nDrawCell = -1;
    // The remaining reach of the transport stations of kinds 0 to 2 and the district-culture flood: kept
    // apart from the attraction values, which the simulation reads.
    float m_afStationReach[3] = {0.0f, 0.0f, 0.0f};
    float m_afDistrict[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float m_fDistrictContribution = 0.0f;
    int32_t m_nDistrictSource = -1;

private:
    srdCrossroadsMesh* m_pCrossroads;
    qkVector<srdMeshSegment*> m_Segments;
    P3f m_Position;
    uint8_t m_bRebuild = 1;
};
