// qmPolygonFunc: area, point test, triangulation and Boolean operations of qmPolygon outlines.
#include "qmPolygonFunc.h"

#include "qkMem.h"

#include <cmath>

// Measures and tests outlines directly, and cuts or combines them by way of the clipper. For the
// latter an outline is copied into a scratch polygon, the clipper fills a scratch result, and that
// is copied back into the caller's vectors. The scratch objects must start zeroed, because a
// conversion frees what they hold before filling them.
qmGpcPolygon qmPolygonFunc::s_Subject = {0, nullptr, nullptr};
qmGpcPolygon qmPolygonFunc::s_Clip = {0, nullptr, nullptr};
qmGpcPolygon qmPolygonFunc::s_Result = {0, nullptr, nullptr};
qmGpcVertexList qmPolygonFunc::s_VertexList = {0, nullptr};
qmGpcTristrip qmPolygonFunc::s_Strips = {0, nullptr};

int32_t qmPolygonFunc::ToVertexList(qmGpcVertexList& list, const qmPolygon& polygon)
{
    // The count decides whether there is an array to free, so a list must come in either empty or
    // with vertices from qkMALLOC.
    if (list.m_Count > 0)
        qkFREE(list.m_Vertices);
    list.m_Vertices = nullptr;
    list.m_Count = int32_t(polygon.size());
    if (list.m_Count > 0)
    {
        list.m_Vertices =
            static_cast<qmGpcVertex*>(qkMALLOC(qkMEM_CAT_MATH, uint32_t(list.m_Count * sizeof(qmGpcVertex))));
        // Without memory the list is empty rather than claiming vertices it does not hold.
        if (!list.m_Vertices)
        {
            list.m_Count = 0;
            return 0;
        }
        for (int32_t i = 0; i < list.m_Count; ++i)
            list.m_Vertices[i] = qmGpcVertex{polygon[size_t(i)].x, polygon[size_t(i)].y};
    }
    return list.m_Count;
}

void qmPolygonFunc::ToClipperPolygon(qmGpcPolygon& target, const qmPolygon& polygon)
{
    // Adding a contour appends, so the old ones must go first. It also copies the vertices, which
    // leaves s_VertexList free for the next outline.
    qmGpcFreePolygon(&target);
    ToVertexList(s_VertexList, polygon);
    qmGpcAddContour(&target, &s_VertexList, 0);
}

void qmPolygonFunc::FromVertexList(qmPolygon& polygon, const qmGpcVertexList& list)
{
    const size_t count = list.m_Count > 0 ? size_t(list.m_Count) : 0;
    polygon.resize(count);
    for (size_t i = 0; i < count; ++i)
        polygon[i] = P2f(list.m_Vertices[i].x, list.m_Vertices[i].y);
}

float qmPolygonFunc::GetArea(const qmPolygon& polygon)
{
    const size_t n = polygon.size();
    float s = 0.0f;
    // Twice the signed area: a 2 by 1 rectangle from the origin sums to 4 and gives 2. A repeated
    // first point adds a zero term.
    for (size_t i = 0; i < n; ++i)
    {
        const P2f& a = polygon[i];
        const P2f& b = polygon[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return std::fabs(s) * 0.5f;
}

bool qmPolygonFunc::IsPointInside(const qmPolygon& polygon, const P2f& point, bool closed)
{
    const size_t n = polygon.size();
    if (n < 3)
        return false;
    // The last point of a closed outline repeats the first, so the edge between them has no length
    // and is left out: 5 stored points give 4 edges.
    const size_t m = closed ? n - 1 : n;
    int crossings = 0;
    for (size_t i = 0; i < m; ++i)
    {
        const P2f& a = polygon[i];
        const P2f& b = polygon[(i + 1) % n];
        // A horizontal edge at the point's height gives 0/0: its crossing never counts.
        const float x = a.x + (b.x - a.x) * ((point.y - a.y) / (b.y - a.y));
        const bool between = (a.y <= point.y && point.y <= b.y) || (b.y <= point.y && point.y <= a.y);
        if (between && x > point.x)
            ++crossings;
    }
    return (crossings & 1) != 0;
}

void qmPolygonFunc::Triangulate(qkVector<P2f>& out, const qmPolygon& polygon)
{
    ToClipperPolygon(s_Subject, polygon);
    qmGpcPolygonToTristrip(&s_Subject, &s_Strips);
    // A strip of 5 vertices gives 3 triangles, so 9 points. This count must match the loop below,
    // which writes without checking.
    size_t total = 0;
    for (int32_t s = 0; s < s_Strips.m_StripCount; ++s)
        if (s_Strips.m_Strip[s].m_Count >= 3)
            total += 3 * size_t(s_Strips.m_Strip[s].m_Count - 2);
    out.resize(total);
    size_t at = 0;
    for (int32_t s = 0; s < s_Strips.m_StripCount; ++s)
    {
        const qmGpcVertexList& strip = s_Strips.m_Strip[s];
        for (int32_t k = 0; k + 2 < strip.m_Count; ++k)
            for (int32_t corner = 0; corner < 3; ++corner)
                out[at++] = P2f(strip.m_Vertices[k + corner].x, strip.m_Vertices[k + corner].y);
    }
    // The clipper overwrites s_Strips without freeing it, so the strips are given back after each
    // use.
    qmGpcFreeTristrip(&s_Strips);
}

void qmPolygonFunc::BooleanOp(qmPolygonList& out, const qmPolygon& a, const qmPolygon& b, qmGpcOp op)
{
    ToClipperPolygon(s_Subject, a);
    ToClipperPolygon(s_Clip, b);
    qmGpcPolygonClip(op, &s_Subject, &s_Clip, &s_Result);
    // Both inputs were copied before out is first written, so a and b may be elements of out.
    ToPolygonList(out, s_Result);
    qmGpcFreePolygon(&s_Subject);
    qmGpcFreePolygon(&s_Clip);
    qmGpcFreePolygon(&s_Result);
}

void qmPolygonFunc::ToPolygonList(qmPolygonList& list, const qmGpcPolygon& polygon)
{
    // Counts first, then fills: hole flags 0, 1, 0 give two outlines, from contours 0 and 2.
    size_t outer = 0;
    for (int32_t c = 0; c < polygon.m_ContourCount; ++c)
        if (polygon.m_Hole[c] == 0)
            ++outer;
    list.resize(outer);
    size_t at = 0;
    for (int32_t c = 0; c < polygon.m_ContourCount; ++c)
        if (polygon.m_Hole[c] == 0)
            FromVertexList(list[at++], polygon.m_Contour[c]);
}

void qmPolygonFunc::Intersect(qmPolygonList& out, const qmPolygon& a, const qmPolygon& b)
{
    BooleanOp(out, a, b, qmGPC_INTERSECTION);
}
