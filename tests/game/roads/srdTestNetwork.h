// srdTestNetwork: a small road network built by hand for the road tests.
#pragma once

#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadMeshPoint.h"

#include <cmath>
#include <memory>
#include <vector>

// Points and segments owned by the test, joined as the road manager joins them.
class srdTestNetwork
{
public:
    ~srdTestNetwork()
    {
        m_Segments.clear();
        m_Points.clear();
    }

    srdRoadMeshPoint* Point(float x, float y, float z = 0.0f)
    {
        m_Points.push_back(std::make_unique<srdRoadMeshPoint>());
        m_Points.back()->SetPosition(P3f(x, y, z));
        return m_Points.back().get();
    }

    srdMeshSegment* Segment(srdRoadMeshPoint* start, srdRoadMeshPoint* end, int32_t type = 0)
    {
        m_Segments.push_back(std::make_unique<srdMeshSegment>());
        srdMeshSegment* segment = m_Segments.back().get();
        segment->SetType(type);
        segment->SetPoints(start, end);
        start->AddSegment(segment);
        end->AddSegment(segment);
        segment->UpdateCorners();
        return segment;
    }

    // The road renderer's sweeps: corners of every crossroads, the segments' corners, then kerbs and ground.
    void BuildCrossroads()
    {
        for (auto& point : m_Points)
            point->GetCrossroads().ComputeCorners();
        for (auto& segment : m_Segments)
            segment->UpdateCorners();
        for (auto& point : m_Points)
        {
            point->GetCrossroads().ComputeKerbs();
            point->GetCrossroads().LowerTerrain();
            point->ClearRebuild();
        }
    }

    // A crossing of arms of the given types and angles, each arm length long, around a centre point.
    srdRoadMeshPoint* Star(const P3f& centre, const std::vector<float>& angles, const std::vector<int32_t>& types,
                           float length)
    {
        srdRoadMeshPoint* middle = Point(centre.x, centre.y, centre.z);
        for (size_t i = 0; i < angles.size(); ++i)
        {
            srdRoadMeshPoint* far =
                Point(centre.x + length * std::cos(angles[i]), centre.y + length * std::sin(angles[i]), centre.z);
            Segment(middle, far, types[i]);
        }
        return middle;
    }

    std::vector<std::unique_ptr<srdRoadMeshPoint>> m_Points;
    std::vector<std::unique_ptr<srdMeshSegment>> m_Segments;
};
