// qmPolygonLibGpc: Boolean operations on general 2-D polygons and triangle strips by the scan-beam method.
#pragma once

#include <cstdint>

// One vertex of a clipper contour.
struct qmGpcVertex
{
    float x;
    float y;
};

// A contour (implicitly closed) or a triangle strip: a count, then that many vertices.
struct qmGpcVertexList
{
    int32_t m_Count;
    qmGpcVertex* m_Vertices;
};

// Any number of contours with holes and self-intersections, read by the even-odd rule; the hole flags are
// ignored on input and set on output (1 for a hole, 0 for an outer contour). An empty polygon has count 0
// and both pointers null. The arrays come from the memory manager ("Math") and are freed by
// qmGpcFreePolygon.
struct qmGpcPolygon
{
    int32_t m_ContourCount;
    int32_t* m_Hole;
    qmGpcVertexList* m_Contour;
};

// Triangle strips: in each, vertices k, k + 1 and k + 2 form triangle k.
struct qmGpcTristrip
{
    int32_t m_StripCount;
    qmGpcVertexList* m_Strip;
};

// The four operations; Difference removes the clip polygon from the subject.
enum qmGpcOp : int32_t
{
    qmGPC_DIFFERENCE = 0,
    qmGPC_INTERSECTION = 1,
    qmGPC_EXCLUSIVE_OR = 2,
    qmGPC_UNION = 3,
};

// result = subject op clip. The result is overwritten without being freed first, unless it is the subject
// or the clip itself, which is then replaced by the result. The inputs are read only.
void qmGpcPolygonClip(qmGpcOp op, qmGpcPolygon* subject, qmGpcPolygon* clip, qmGpcPolygon* result);
// The same operation, delivered as triangle strips.
void qmGpcTristripClip(qmGpcOp op, qmGpcPolygon* subject, qmGpcPolygon* clip, qmGpcTristrip* result);
// The polygon's area as triangle strips: the difference with an empty polygon.
void qmGpcPolygonToTristrip(qmGpcPolygon* polygon, qmGpcTristrip* result);
// Appends a copy of the contour with the hole flag.
void qmGpcAddContour(qmGpcPolygon* polygon, const qmGpcVertexList* contour, int32_t hole);
// Frees every array of the polygon and leaves it empty.
void qmGpcFreePolygon(qmGpcPolygon* polygon);
// Frees every array of the strips and leaves them empty.
void qmGpcFreeTristrip(qmGpcTristrip* tristrip);
