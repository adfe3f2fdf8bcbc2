// entPosing: mode 11 on the roads: the block framed along a road, its row layout and the house ghost on it.
#include "entPosing.h"

#include "entBase.h"
#include "proPrototype.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"

#include <algorithm>
#include <cmath>

namespace {

P2f Plane(const P3f& p)
{
    return P2f(p.x, p.y);
}

P2f Unit(const P2f& v)
{
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : P2f(1.0f, 0.0f);
}

} // namespace

srdMeshSegment* entPosing::GetRowSegment() const
{
    const srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr || m_Points.empty())
        return nullptr;
    srdMeshSegment* recorded = !m_Clicks.empty() ? m_Clicks[0].m_pSegment : nullptr;
    if (recorded == nullptr && !m_Snaps.empty())
        recorded = m_Snaps[0].m_Segment;
    // A record may outlive its segment (a road removed while the block is dragged): only a segment of the
    // network is read.
    const qkVector<srdMeshSegment*>& segments = roads->GetSegments();
    if (recorded == nullptr || std::find(segments.begin(), segments.end(), recorded) == segments.end() ||
        recorded->GetStart() == nullptr || recorded->GetEnd() == nullptr)
        return nullptr;
    // The corner where the block began: the press point once the frame has replaced the clicked point.
    const P2f corner = m_RowFramed ? m_PressPoint : Plane(m_Points[0]);
    const P2f a = Plane(recorded->GetStart()->GetPosition());
    const P2f b = Plane(recorded->GetEnd()->GetPosition());
    const P2f ab = b - a;
    const float length2 = ab.Dot(ab);
    const float t = length2 > 0.0f ? std::clamp((corner - a).Dot(ab) / length2, 0.0f, 1.0f) : 0.0f;
    const float distance = (corner - (a + ab * t)).Length();
    const srdRoadParameters& parameters = roads->GetParameters();
    return distance <= parameters.m_OuterHalfWidth + parameters.m_RoadScale ? recorded : nullptr;
}

void entPosing::SnapRowPosition()
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (m_Points.empty())
    {
        // The corner: a crossing of a road with the grid, or a grid node; its click record keeps the road.
        m_RowFramed = false;
        if (roads != nullptr)
            SnapRoadPosition();
        return;
    }
    srdMeshSegment* segment = GetRowSegment();
    if (segment == nullptr)
    {
        // A block begun away from the roads is laid out in the dragged rectangle, as without a network.
        if (m_RowFramed)
        {
            m_Points.resize(1);
            m_Points[0] = P3f(m_PressPoint.x, m_PressPoint.y, TerrainHeightAt(m_PressPoint.x, m_PressPoint.y));
            m_PointCount = 1;
            m_RowFramed = false;
        }
        const P3f& corner = m_Points[0];
        LayoutHousingBlock(P2f(m_Position.x - corner.x, 0.0f), P2f(0.0f, m_Position.y - corner.y));
        return;
    }
    if (!m_RowFramed)
        m_PressPoint = Plane(m_Points[0]);
    SnapRoadPosition();
    FrameBlockOnRoad(*segment);
    m_RowFramed = m_Points.size() == 5;
    RefreshRowLayout();
    UpdateRowGhost();
}

void entPosing::RefreshRowLayout()
{
    if (!m_RowFramed || m_Points.size() < 4)
        return;
    const P2f o = Plane(m_Points[0]);
    LayoutHousingBlock(Plane(m_Points[1]) - o, Plane(m_Points[3]) - o);
    const P2f a = Unit(Plane(m_Points[3]) - o);
    const P2f b = Unit(Plane(m_Points[1]) - o);
    const srdRoadManager* roads = srdRoadManager::Get();
    const float road = 2.0f * (roads != nullptr ? roads->GetParameters().m_OuterHalfWidth : 1000.0f);
    const float g = roads != nullptr ? roads->GetParameters().m_RoadScale : 1000.0f;
    m_RowAcrossSpacing = m_RowPitch;
    m_RowAlongSpacing = m_LotWidth;
    const P2f cursor = Plane(m_Position) - o;
    const int32_t rows = m_DoubleRows + (m_SingleRow ? 1 : 0);
    const float across = cursor.Dot(a);
    const float along = cursor.Dot(b);
    m_RowAcross = m_RowAcrossSpacing > 0.0f && rows > 0
                      ? std::clamp(int32_t(std::floor(across / m_RowAcrossSpacing)), 0, rows - 1)
                      : 0;
    m_RowAlong = m_RowAlongSpacing > 0.0f && m_HousesPerRow > 0
                     ? std::clamp(int32_t(std::floor(along / m_RowAlongSpacing)), 0, m_HousesPerRow - 1)
                     : 0;
    // Within a double row, the houses beyond the row's road stand on its far side.
    m_RowFar =
        m_RowAcross < m_DoubleRows && across - float(m_RowAcross) * m_RowAcrossSpacing > m_LotDepth + 0.5f * road;
    m_RowExtra = true;
    m_RowExtraOffset = 0.5f * m_LotDepth - 0.5f * g + (m_RowFar ? m_LotDepth + road : 0.0f);
}

void entPosing::UpdateRowGhost()
{
    if (!m_RowFramed || m_Points.size() < 4 || m_Prototype == nullptr)
        return;
    const P2f o = Plane(m_Points[0]);
    const P2f a = Unit(Plane(m_Points[3]) - o);
    const P2f b = Unit(Plane(m_Points[1]) - o);
    const srdRoadManager* roads = srdRoadManager::Get();
    const float g = roads != nullptr ? roads->GetParameters().m_RoadScale : 1000.0f;
    P2f at = o + a * (float(m_RowAcross) * m_RowAcrossSpacing + 0.5f * g) + b * (float(m_RowAlong) * m_RowAlongSpacing);
    if (m_RowAcross != 0)
        at += b * g;
    if (m_RowExtra)
        at += a * m_RowExtraOffset;
    // The house's width runs along the row; it faces the row's road, or away from it when flipped.
    const bool away = m_RowFar != m_RowFlip;
    const float angle = std::atan2(b.y, b.x) + (away ? 3.1415927f : 0.0f);
    const P3f centre(at.x, at.y, TerrainHeightAt(at.x, at.y));
    qmMatrix transform(true);
    transform.RotationZ(angle);
    transform.SetTranslation(centre);
    if (entBase* ghost = m_Ghost != nullptr ? m_Ghost : m_HousePreview)
    {
        ghost->SetMatrix(transform);
        ghost->SetPosition(centre.x, centre.y, centre.z);
    }
    const float box[6] = {-0.5f * m_Prototype->m_GabaritWidth, -0.5f * m_Prototype->m_GabaritHeight, 0.0f,
                          0.5f * m_Prototype->m_GabaritWidth,  0.5f * m_Prototype->m_GabaritHeight,  0.0f};
    m_RowFootprint.InitFromBox(box, transform.GetElements(), 0.0f);
}

void entPosing::TestValidPosingRow()
{
    BuildHousingBlock(true);
    if (!m_Valid || !m_RowFramed)
        return;
    // The ghost's test leaves the block's collision lists as the block's own test made them.
    const size_t removals = m_ToRemove.size();
    const size_t resources = m_ResourcesDestroyed.size();
    auto test = [&] {
        UpdateRowGhost();
        const bool passed = TestFootprint(m_RowFootprint);
        m_ToRemove.resize(removals);
        m_ResourcesDestroyed.resize(resources);
        return passed;
    };
    bool passed = test();
    if (passed && m_RowFlip)
    {
        m_RowFlip = false;
        passed = test();
        if (!passed)
        {
            m_RowFlip = true;
            passed = test();
        }
    }
    else if (!passed)
    {
        m_RowFlip = !m_RowFlip;
        passed = test();
        if (!passed)
        {
            m_RowFlip = !m_RowFlip;
            passed = test();
        }
    }
    m_Valid = passed;
    if (passed)
        m_Error = entPOSINGERROR_NONE;
}
