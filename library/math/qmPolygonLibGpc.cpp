// qmPolygonLibGpc: the scan-beam polygon clipper on float coordinates.
#include "qmPolygonLibGpc.h"

#include "qkMem.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

namespace {

// Two coordinates (x at the beam bottom, dx) closer than this group their edges together.
constexpr float s_CoincidenceEpsilon = 1.1920929e-7f;
// Two edges whose crossing denominator is this small are taken as not crossing.
constexpr double s_CrossingEpsilon = 2.220446049250313e-16;
constexpr float s_FloatMax = 3.4028235e38f;

// Indices of the per-polygon fields: the clip polygon is 0, the subject 1.
enum
{
    CLIP = 0,
    SUBJ = 1,
};
enum
{
    ABOVE = 0,
    BELOW = 1,
};
enum
{
    LEFT = 0,
    RIGHT = 1,
};

// Whether the scan line runs along a horizontal edge of a polygon, and whether that edge bounds the
// polygon from below or from above.
enum HorizontalState
{
    NO_HORIZONTAL = 0,
    BOTTOM_HORIZONTAL = 1,
    TOP_HORIZONTAL = 2,
};

// The next horizontal state when an edge of the polygon is met: by the current state, then by whether the
// edge exists above the line only, below it only or on both sides, and by the parity left after it.
const int s_NextHorizontal[3][6] = {
    {BOTTOM_HORIZONTAL, TOP_HORIZONTAL, TOP_HORIZONTAL, BOTTOM_HORIZONTAL, NO_HORIZONTAL, NO_HORIZONTAL},
    {NO_HORIZONTAL, NO_HORIZONTAL, NO_HORIZONTAL, NO_HORIZONTAL, TOP_HORIZONTAL, TOP_HORIZONTAL},
    {NO_HORIZONTAL, NO_HORIZONTAL, NO_HORIZONTAL, NO_HORIZONTAL, BOTTOM_HORIZONTAL, BOTTOM_HORIZONTAL},
};

enum BundleState
{
    UNBUNDLED = 0,
    BUNDLE_HEAD,
    BUNDLE_TAIL,
};

// The class of a vertex of the result: which of the four regions around it lie inside the result. At a
// point of the scan line the bits are below-left 1, below-right 2, above-left 4, above-right 8; at a
// crossing of two edges, the region below the crossing 1, right of it 2, left of it 4 and above it 8.
// External vertices are convex corners of the result, internal ones concave.
enum VertexClass
{
    EXTERNAL_MAXIMUM = 1,
    EXTERNAL_LEFT = 2,
    TOP_EDGE = 3,
    EXTERNAL_RIGHT = 4,
    RIGHT_EDGE = 5,
    INTERNAL_MAXIMUM_MINIMUM = 6,
    INTERNAL_MINIMUM = 7,
    EXTERNAL_MINIMUM = 8,
    EXTERNAL_MAXIMUM_MINIMUM = 9,
    LEFT_EDGE = 10,
    INTERNAL_LEFT = 11,
    BOTTOM_EDGE = 12,
    INTERNAL_RIGHT = 13,
    INTERNAL_MAXIMUM = 14,
};

// Thrown inside one call when the memory manager refuses a block; the call's entry catches it.
struct AllocationFailure
{
};

// The working memory of one call: blocks of the "Math" category, handed out in pieces and freed together.
class Arena
{
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena()
    {
        while (m_Blocks)
        {
            Block* next = m_Blocks->m_Next;
            qkFREE(m_Blocks);
            m_Blocks = next;
        }
    }

    // count zeroed objects of a plain type.
    template <class T> T* Take(size_t count = 1)
    {
        if (count == 0)
            return nullptr;
        if (count > s_MaxBytes / sizeof(T))
            throw AllocationFailure();
        const size_t bytes = (count * sizeof(T) + 15) & ~size_t(15);
        if (bytes > m_Left)
        {
            const size_t blockBytes = bytes > s_BlockBytes ? bytes : s_BlockBytes;
            void* memory = qkMALLOC(qkMEM_CAT_MATH, uint32_t(blockBytes + s_HeaderBytes));
            if (!memory)
                throw AllocationFailure();
            Block* block = static_cast<Block*>(memory);
            block->m_Next = m_Blocks;
            m_Blocks = block;
            m_Cursor = static_cast<char*>(memory) + s_HeaderBytes;
            m_Left = blockBytes;
        }
        void* piece = m_Cursor;
        m_Cursor += bytes;
        m_Left -= bytes;
        std::memset(piece, 0, bytes);
        return static_cast<T*>(piece);
    }

private:
    struct Block
    {
        Block* m_Next;
    };
    static constexpr size_t s_HeaderBytes = 16;
    static constexpr size_t s_BlockBytes = 16 * 1024;
    static constexpr size_t s_MaxBytes = 0x40000000;

    Block* m_Blocks = nullptr;
    char* m_Cursor = nullptr;
    size_t m_Left = 0;
};

// A growing array of plain values in the "Math" category, reused from one scan beam to the next.
template <class T> class Buffer
{
public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() { qkFREE(m_Items); }

    void Clear() { m_Size = 0; }
    size_t Size() const { return m_Size; }
    T& operator[](size_t i) { return m_Items[i]; }
    T* Data() { return m_Items; }
    void Reserve(size_t capacity)
    {
        if (capacity <= m_Capacity)
            return;
        if (capacity > 0x40000000 / sizeof(T))
            throw AllocationFailure();
        size_t grown = m_Capacity ? m_Capacity * 2 : 64;
        while (grown < capacity)
            grown *= 2;
        void* memory = m_Items ? qkREALLOC(qkMEM_CAT_MATH, m_Items, uint32_t(grown * sizeof(T)))
                               : qkMALLOC(qkMEM_CAT_MATH, uint32_t(grown * sizeof(T)));
        if (!memory)
            throw AllocationFailure();
        m_Items = static_cast<T*>(memory);
        m_Capacity = grown;
    }
    void Push(const T& item)
    {
        Reserve(m_Size + 1);
        m_Items[m_Size++] = item;
    }

private:
    T* m_Items = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

// A stable merge sort on a scratch buffer: equal keys keep their order, as the list insertions of the
// published algorithm keep them, and no comparison can make it run off the array.
template <class T, class Less> void StableSort(T* items, size_t count, Buffer<T>& scratch, Less less)
{
    if (count < 2)
        return;
    scratch.Reserve(count);
    T* from = items;
    T* to = scratch.Data();
    for (size_t width = 1; width < count; width *= 2)
    {
        for (size_t start = 0; start < count; start += 2 * width)
        {
            const size_t middle = start + width < count ? start + width : count;
            const size_t end = start + 2 * width < count ? start + 2 * width : count;
            size_t i = start;
            size_t j = middle;
            size_t k = start;
            while (i < middle && j < end)
                to[k++] = less(from[j], from[i]) ? from[j++] : from[i++];
            while (i < middle)
                to[k++] = from[i++];
            while (j < end)
                to[k++] = from[j++];
        }
        T* swap = from;
        from = to;
        to = swap;
    }
    if (from != items)
        std::memcpy(items, from, count * sizeof(T));
}

// One vertex of an output contour or strip.
struct OutVertex
{
    float m_X;
    float m_Y;
    OutVertex* m_Next;
};

// A partial output contour: one vertex chain from its left end to its right end. When two contours are
// joined, the absorbed one hands its chain over and points to the surviving one as its proxy.
struct OutContour
{
    int m_Active;
    int m_Hole;
    OutVertex* m_Left;
    OutVertex* m_Right;
    OutContour* m_Next;
    OutContour* m_Proxy;
};

// A partial triangle strip: a chain of left vertices and a chain of right vertices.
struct OutStrip
{
    int m_Active;
    OutVertex* m_Head[2];
    OutVertex* m_Tail[2];
    OutStrip* m_Next;
};

// An edge of a bound, with the state the scan-beam walk keeps on it.
template <class Node> struct Edge
{
    qmGpcVertex m_Bottom;
    qmGpcVertex m_Top;
    float m_Xb;          // x at the bottom of the current beam
    float m_Xt;          // x at the top of the current beam
    float m_Dx;          // change of x per unit of y
    int m_Type;          // CLIP or SUBJ
    int m_Bundle[2][2];  // [ABOVE/BELOW][CLIP/SUBJ]: the group holds an edge of that polygon there
    int m_BundleSide[2]; // parity of each polygon on the edge's left
    BundleState m_BundleState[2];
    Node* m_Out[2];
    Edge* m_Prev;
    Edge* m_Next;
    Edge* m_Pred;
    Edge* m_Succ;
    Edge* m_NextBound;
};

template <class Node> struct Bound
{
    float m_Y;
    Edge<Node>* m_First;
};

template <class Node> struct LocalMinimum
{
    float m_Y;
    Edge<Node>* m_FirstBound;
};

template <class Node> struct Crossing
{
    Edge<Node>* m_Edge[2];
    float m_X;
    float m_Y; // above the beam bottom
};

template <class Node> struct SortedEdge
{
    Edge<Node>* m_Edge;
    float m_Xb;
    float m_Xt;
    float m_Dx;
    ptrdiff_t m_Prev;
};

struct ContourBox
{
    float m_XMin;
    float m_YMin;
    float m_XMax;
    float m_YMax;
};

bool Near(float a, float b)
{
    return std::fabs(a - b) <= s_CoincidenceEpsilon;
}

// The combination of the two polygons' insides that the operation keeps.
bool Combine(qmGpcOp op, bool clip, bool subject)
{
    switch (op)
    {
    case qmGPC_EXCLUSIVE_OR:
        return clip != subject;
    case qmGPC_UNION:
        return clip || subject;
    default: // Difference runs as an intersection with the clip polygon's inside inverted.
        return clip && subject;
    }
}

ContourBox GetContourBox(const qmGpcVertexList& contour)
{
    ContourBox box = {s_FloatMax, s_FloatMax, -s_FloatMax, -s_FloatMax};
    for (int32_t i = 0; i < contour.m_Count; ++i)
    {
        const qmGpcVertex& v = contour.m_Vertices[i];
        if (v.x < box.m_XMin)
            box.m_XMin = v.x;
        if (v.x > box.m_XMax)
            box.m_XMax = v.x;
        if (v.y < box.m_YMin)
            box.m_YMin = v.y;
        if (v.y > box.m_YMax)
            box.m_YMax = v.y;
    }
    return box;
}

bool Overlap(const ContourBox& a, const ContourBox& b)
{
    return !(a.m_XMax < b.m_XMin || a.m_XMin > b.m_XMax) && !(a.m_YMax < b.m_YMin || a.m_YMin > b.m_YMax);
}

int32_t ContourCount(const qmGpcPolygon* p)
{
    return p->m_ContourCount > 0 ? p->m_ContourCount : 0;
}

// A vertex is kept unless both its neighbours lie at its own height (inside a horizontal run).
bool IsKept(const qmGpcVertex* v, int32_t i, int32_t n)
{
    return v[(i - 1 + n) % n].y != v[i].y || v[(i + 1) % n].y != v[i].y;
}

// The scan-beam walk shared by the polygon and the strip forms; Node is the output node the edges carry.
template <class Node> class ScanBeamClipper
{
public:
    using EdgeT = Edge<Node>;

    ScanBeamClipper(Arena& arena, qmGpcOp op) : m_Arena(arena), m_Op(op) {}

    // Builds the local-minima table and the scan-beam table; false when no contour contributes.
    bool Prepare(const qmGpcPolygon* subject, const qmGpcPolygon* clip)
    {
        const int32_t subjectCount = ContourCount(subject);
        const int32_t clipCount = ContourCount(clip);
        uint8_t* subjectUsed = m_Arena.Take<uint8_t>(size_t(subjectCount));
        uint8_t* clipUsed = m_Arena.Take<uint8_t>(size_t(clipCount));
        for (int32_t i = 0; i < subjectCount; ++i)
            subjectUsed[i] = 1;
        for (int32_t i = 0; i < clipCount; ++i)
            clipUsed[i] = 1;
        if ((m_Op == qmGPC_INTERSECTION || m_Op == qmGPC_DIFFERENCE) && subjectCount > 0 && clipCount > 0)
            MarkContributing(subject, clip, subjectUsed, clipUsed);

        size_t vertices = CountKeptVertices(subject, subjectUsed) + CountKeptVertices(clip, clipUsed);
        m_Edges = m_Arena.Take<EdgeT>(vertices);
        m_EdgeCount = 0;
        AddBounds(subject, subjectUsed, SUBJ);
        AddBounds(clip, clipUsed, CLIP);
        if (m_Bounds.Size() == 0)
            return false;

        // Local minima in ascending y; the bounds of one minimum by x at the bottom, then by dx.
        Buffer<Bound<Node>> scratch;
        StableSort(m_Bounds.Data(), m_Bounds.Size(), scratch, [](const Bound<Node>& a, const Bound<Node>& b) {
            if (a.m_Y != b.m_Y)
                return a.m_Y < b.m_Y;
            if (a.m_First->m_Bottom.x != b.m_First->m_Bottom.x)
                return a.m_First->m_Bottom.x < b.m_First->m_Bottom.x;
            return a.m_First->m_Dx < b.m_First->m_Dx;
        });
        for (size_t i = 0; i < m_Bounds.Size(); ++i)
        {
            Bound<Node>& bound = m_Bounds[i];
            if (m_Minima.Size() == 0 || m_Minima[m_Minima.Size() - 1].m_Y != bound.m_Y)
            {
                m_Minima.Push(LocalMinimum<Node>{bound.m_Y, bound.m_First});
                m_LastBound = bound.m_First;
            }
            else
            {
                m_LastBound->m_NextBound = bound.m_First;
                m_LastBound = bound.m_First;
            }
        }

        Buffer<float> sortScratch;
        StableSort(m_Beams.Data(), m_Beams.Size(), sortScratch, [](float a, float b) { return a < b; });
        size_t distinct = 0;
        for (size_t i = 0; i < m_Beams.Size(); ++i)
            if (distinct == 0 || m_Beams[i] != m_Beams[distinct - 1])
                m_Beams[distinct++] = m_Beams[i];
        m_BeamCount = distinct;
        return true;
    }

    template <class Emitter> void Run(Emitter& emitter)
    {
        int parity[2] = {LEFT, LEFT};
        // The clip polygon's inside is inverted for the difference.
        if (m_Op == qmGPC_DIFFERENCE)
            parity[CLIP] = RIGHT;
        size_t minimum = 0;
        EdgeT* aet = nullptr;
        float yt = 0.0f;
        float dy = 0.0f;
        size_t beam = 0;
        while (beam < m_BeamCount)
        {
            const float yb = m_Beams[beam++];
            if (beam < m_BeamCount)
            {
                yt = m_Beams[beam];
                dy = yt - yb;
            }

            // Bounds starting at this height enter the active edge table.
            if (minimum < m_Minima.Size() && m_Minima[minimum].m_Y == yb)
            {
                for (EdgeT* edge = m_Minima[minimum].m_FirstBound; edge; edge = edge->m_NextBound)
                    AddToActive(aet, edge);
                ++minimum;
            }

            GroupCoincidentEdges(aet, yb);
            ProcessBoundary(aet, yb, parity, emitter);
            RemoveEndingEdges(aet, yb, yt);

            if (beam < m_BeamCount)
            {
                ProcessCrossings(aet, yb, dy, emitter);
                AdvanceEdges(aet, yt);
            }
        }
    }

private:
    void MarkContributing(const qmGpcPolygon* subject, const qmGpcPolygon* clip, uint8_t* subjectUsed,
                          uint8_t* clipUsed)
    {
        const int32_t subjectCount = ContourCount(subject);
        const int32_t clipCount = ContourCount(clip);
        const ContourBox* subjectBoxes = TakeBoxes(subject, subjectCount);
        const ContourBox* clipBoxes = TakeBoxes(clip, clipCount);
        // A clip contour that overlaps no subject contour cannot change the result.
        DropLoneContours(clipBoxes, clipCount, subjectBoxes, subjectCount, clipUsed);
        // Nor, for the intersection, can a subject contour that overlaps no clip contour.
        if (m_Op == qmGPC_INTERSECTION)
            DropLoneContours(subjectBoxes, subjectCount, clipBoxes, clipCount, subjectUsed);
    }

    ContourBox* TakeBoxes(const qmGpcPolygon* p, int32_t count)
    {
        ContourBox* boxes = m_Arena.Take<ContourBox>(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            boxes[i] = GetContourBox(p->m_Contour[i]);
        return boxes;
    }

    // Marks unused each contour of one polygon whose box overlaps no box of the other.
    static void DropLoneContours(const ContourBox* own, int32_t ownCount, const ContourBox* other, int32_t otherCount,
                                 uint8_t* used)
    {
        for (int32_t i = 0; i < ownCount; ++i)
        {
            bool overlap = false;
            for (int32_t j = 0; !overlap && j < otherCount; ++j)
                overlap = Overlap(own[i], other[j]);
            if (!overlap)
                used[i] = 0;
        }
    }

    static size_t CountKeptVertices(const qmGpcPolygon* p, const uint8_t* used)
    {
        size_t total = 0;
        for (int32_t c = 0; c < ContourCount(p); ++c)
        {
            const qmGpcVertexList& contour = p->m_Contour[c];
            if (!used[c] || contour.m_Count <= 0)
                continue;
            for (int32_t i = 0; i < contour.m_Count; ++i)
                if (IsKept(contour.m_Vertices, i, contour.m_Count))
                    ++total;
        }
        return total;
    }

    // Builds, for every contributing contour, the bounds climbing from each local minimum forwards and
    // backwards along the contour, and records the heights of its kept vertices as beam boundaries.
    void AddBounds(const qmGpcPolygon* p, const uint8_t* used, int type)
    {
        for (int32_t c = 0; c < ContourCount(p); ++c)
        {
            const qmGpcVertexList& contour = p->m_Contour[c];
            if (!used[c] || contour.m_Count <= 0)
                continue;
            m_Kept.Clear();
            for (int32_t i = 0; i < contour.m_Count; ++i)
                if (IsKept(contour.m_Vertices, i, contour.m_Count))
                {
                    m_Kept.Push(contour.m_Vertices[i]);
                    m_Beams.Push(contour.m_Vertices[i].y);
                }
            const int32_t n = int32_t(m_Kept.Size());
            const qmGpcVertex* v = m_Kept.Data();
            for (int direction = 1; direction >= -1; direction -= 2)
            {
                for (int32_t min = 0; min < n; ++min)
                {
                    const int32_t ahead = Step(min, direction, n);
                    const int32_t behind = Step(min, -direction, n);
                    // A minimum climbs strictly ahead and not downwards behind: a flat-bottomed minimum gives
                    // one bound each way, from its two ends.
                    const bool isMinimum = v[behind].y >= v[min].y && v[ahead].y > v[min].y;
                    if (!isMinimum)
                        continue;
                    int32_t edges = 1;
                    for (int32_t max = ahead; v[Step(max, direction, n)].y > v[max].y && edges < n;
                         max = Step(max, direction, n))
                        ++edges;
                    AddBound(v, n, min, direction, edges, type);
                }
            }
        }
    }

    static int32_t Step(int32_t i, int direction, int32_t n) { return (i + direction + n) % n; }

    void AddBound(const qmGpcVertex* v, int32_t n, int32_t min, int direction, int32_t count, int type)
    {
        EdgeT* e = m_Edges + m_EdgeCount;
        m_EdgeCount += size_t(count);
        int32_t at = min;
        for (int32_t i = 0; i < count; ++i)
        {
            EdgeT& edge = e[i];
            edge.m_Xb = v[at].x;
            edge.m_Bottom = v[at];
            at = Step(at, direction, n);
            edge.m_Top = v[at];
            edge.m_Dx = (edge.m_Top.x - edge.m_Bottom.x) / (edge.m_Top.y - edge.m_Bottom.y);
            edge.m_Type = type;
            edge.m_Succ = i < count - 1 ? &e[i + 1] : nullptr;
            edge.m_Pred = i > 0 ? &e[i - 1] : nullptr;
            edge.m_BundleSide[CLIP] = m_Op == qmGPC_DIFFERENCE ? RIGHT : LEFT;
            edge.m_BundleSide[SUBJ] = LEFT;
        }
        m_Bounds.Push(Bound<Node>{v[min].y, e});
    }

    static void AddToActive(EdgeT*& aet, EdgeT* edge)
    {
        EdgeT* prev = nullptr;
        EdgeT* at = aet;
        while (at && !(edge->m_Xb < at->m_Xb || (edge->m_Xb == at->m_Xb && edge->m_Dx < at->m_Dx)))
        {
            prev = at;
            at = at->m_Next;
        }
        edge->m_Prev = prev;
        edge->m_Next = at;
        if (at)
            at->m_Prev = edge;
        if (prev)
            prev->m_Next = edge;
        else
            aet = edge;
    }

    // Edges that coincide above the boundary form a group: the last one (the head) carries the group's
    // polygons, the others (tails) carry none.
    static void GroupCoincidentEdges(EdgeT* aet, float yb)
    {
        if (!aet)
            return;
        EdgeT* head = nullptr;
        for (EdgeT* edge = aet; edge; edge = edge->m_Next)
        {
            const int own = edge->m_Type;
            edge->m_Bundle[ABOVE][own] = edge->m_Top.y != yb;
            edge->m_Bundle[ABOVE][!own] = 0;
            edge->m_BundleState[ABOVE] = UNBUNDLED;
            if (!head)
            {
                head = edge;
                continue;
            }
            if (!edge->m_Bundle[ABOVE][own])
                continue;
            if (Near(head->m_Xb, edge->m_Xb) && Near(head->m_Dx, edge->m_Dx) && head->m_Top.y != yb)
            {
                edge->m_Bundle[ABOVE][own] ^= head->m_Bundle[ABOVE][own];
                edge->m_Bundle[ABOVE][!own] = head->m_Bundle[ABOVE][!own];
                edge->m_BundleState[ABOVE] = BUNDLE_HEAD;
                head->m_Bundle[ABOVE][CLIP] = 0;
                head->m_Bundle[ABOVE][SUBJ] = 0;
                head->m_BundleState[ABOVE] = BUNDLE_TAIL;
            }
            head = edge;
        }
    }

    // Walks the active edges along the beam's bottom line, left to right, with the parity and horizontal
    // state of each polygon, and hands every contributing vertex to the emitter.
    template <class Emitter> void ProcessBoundary(EdgeT* aet, float yb, const int parity0[2], Emitter& emitter)
    {
        int parity[2] = {parity0[CLIP], parity0[SUBJ]};
        int horizontal[2] = {NO_HORIZONTAL, NO_HORIZONTAL};
        emitter.BeginBoundary();
        for (EdgeT* edge = aet; edge; edge = edge->m_Next)
        {
            const int exists[2] = {edge->m_Bundle[ABOVE][CLIP] + (edge->m_Bundle[BELOW][CLIP] << 1),
                                   edge->m_Bundle[ABOVE][SUBJ] + (edge->m_Bundle[BELOW][SUBJ] << 1)};
            if (!exists[CLIP] && !exists[SUBJ])
                continue;
            edge->m_BundleSide[CLIP] = parity[CLIP];
            edge->m_BundleSide[SUBJ] = parity[SUBJ];

            bool contributing;
            if (m_Op == qmGPC_EXCLUSIVE_OR)
                contributing = true;
            else
            {
                // Intersection and difference: an edge counts where the other polygon is inside (or runs
                // along the line); union: where the other is outside.
                const bool wanted = m_Op != qmGPC_UNION;
                contributing = (exists[CLIP] && (bool(parity[SUBJ]) == wanted || horizontal[SUBJ])) ||
                               (exists[SUBJ] && (bool(parity[CLIP]) == wanted || horizontal[CLIP])) ||
                               (exists[CLIP] && exists[SUBJ] && parity[CLIP] == parity[SUBJ]);
            }

            // The inside of each polygon in the four regions around the point.
            bool aboveLeft[2];
            bool aboveRight[2];
            bool belowLeft[2];
            bool belowRight[2];
            for (int k = 0; k < 2; ++k)
            {
                aboveLeft[k] = parity[k];
                aboveRight[k] = parity[k] ^ edge->m_Bundle[ABOVE][k];
                belowLeft[k] = parity[k] ^ (horizontal[k] != NO_HORIZONTAL);
                belowRight[k] = belowLeft[k] ^ edge->m_Bundle[BELOW][k];
            }
            const int vertexClass = Combine(m_Op, belowLeft[CLIP], belowLeft[SUBJ]) +
                                    (Combine(m_Op, belowRight[CLIP], belowRight[SUBJ]) << 1) +
                                    (Combine(m_Op, aboveLeft[CLIP], aboveLeft[SUBJ]) << 2) +
                                    (Combine(m_Op, aboveRight[CLIP], aboveRight[SUBJ]) << 3);

            parity[CLIP] ^= edge->m_Bundle[ABOVE][CLIP];
            parity[SUBJ] ^= edge->m_Bundle[ABOVE][SUBJ];
            for (int k = 0; k < 2; ++k)
                if (exists[k])
                    horizontal[k] = s_NextHorizontal[horizontal[k]][((exists[k] - 1) << 1) + parity[k]];

            if (contributing)
                emitter.Boundary(vertexClass, edge, edge->m_Xb, yb);
        }
    }

    // Edges ending at the beam's bottom leave the table; the others get their x at the beam's top.
    static void RemoveEndingEdges(EdgeT*& aet, float yb, float yt)
    {
        for (EdgeT* edge = aet; edge; edge = edge->m_Next)
        {
            if (edge->m_Top.y == yb)
            {
                EdgeT* prev = edge->m_Prev;
                EdgeT* next = edge->m_Next;
                if (prev)
                    prev->m_Next = next;
                else
                    aet = next;
                if (next)
                    next->m_Prev = prev;
                // A group head that leaves hands its output to the tail before it.
                if (edge->m_BundleState[BELOW] == BUNDLE_HEAD && prev && prev->m_BundleState[BELOW] == BUNDLE_TAIL)
                {
                    prev->m_Out[BELOW] = edge->m_Out[BELOW];
                    prev->m_BundleState[BELOW] = UNBUNDLED;
                    if (prev->m_Prev && prev->m_Prev->m_BundleState[BELOW] == BUNDLE_TAIL)
                        prev->m_BundleState[BELOW] = BUNDLE_HEAD;
                }
            }
            else
                edge->m_Xt =
                    edge->m_Top.y == yt ? edge->m_Top.x : edge->m_Bottom.x + edge->m_Dx * (yt - edge->m_Bottom.y);
        }
    }

    // Finds the crossings of the group heads inside the beam, in ascending height: each edge, taken by its x
    // at the bottom, crosses every earlier edge that ends further right at the top.
    void FindCrossings(EdgeT* aet, float dy)
    {
        m_Crossings.Clear();
        m_Sorted.Clear();
        ptrdiff_t top = -1;
        for (EdgeT* edge = aet; edge; edge = edge->m_Next)
        {
            if (!(edge->m_BundleState[ABOVE] == BUNDLE_HEAD || edge->m_Bundle[ABOVE][CLIP] ||
                  edge->m_Bundle[ABOVE][SUBJ]))
                continue;
            // Walk down the sorted table from the edge ending furthest right, crossing every edge that ends
            // right of this one; the edge is then inserted where the walk stopped.
            ptrdiff_t owner = -1;
            ptrdiff_t at = top;
            while (at >= 0)
            {
                const SortedEdge<Node> other = m_Sorted[size_t(at)];
                const float den = (other.m_Xt - other.m_Xb) - (edge->m_Xt - edge->m_Xb);
                if (edge->m_Xt >= other.m_Xt || edge->m_Dx == other.m_Dx || std::fabs(den) <= s_CrossingEpsilon)
                    break;
                // A table that rounding left out of order at the bottom can put the parameter far outside the
                // beam, at a height where the edges' x lie far away; the crossing is kept within the beam.
                const float r = std::fmin(std::fmax((edge->m_Xb - other.m_Xb) / den, 0.0f), 1.0f);
                const float x = other.m_Xb + r * (other.m_Xt - other.m_Xb);
                const float y = r * dy;
                m_Crossings.Push(Crossing<Node>{{other.m_Edge, edge}, x, y});
                owner = at;
                at = other.m_Prev;
            }
            const ptrdiff_t index = ptrdiff_t(m_Sorted.Size());
            m_Sorted.Push(SortedEdge<Node>{edge, edge->m_Xb, edge->m_Xt, edge->m_Dx, at});
            if (owner < 0)
                top = index;
            else
                m_Sorted[size_t(owner)].m_Prev = index;
        }
        StableSort(m_Crossings.Data(), m_Crossings.Size(), m_CrossingScratch,
                   [](const Crossing<Node>& a, const Crossing<Node>& b) { return a.m_Y < b.m_Y; });
    }

    // Whether e1 (with its group tails) follows e0 directly in the active table, as a crossing in order needs.
    static bool FollowsDirectly(EdgeT* e0, EdgeT* e1)
    {
        EdgeT* at = e0->m_Next;
        while (at && at != e1)
        {
            if (at->m_BundleState[ABOVE] != BUNDLE_TAIL)
                return false;
            at = at->m_Next;
        }
        return at == e1;
    }

    // Moves the first crossing from i on whose edges are side by side to i, keeping the order of the others;
    // false when there is none.
    bool BringAdjacentCrossingForward(size_t i)
    {
        size_t j = i;
        while (j < m_Crossings.Size() && !FollowsDirectly(m_Crossings[j].m_Edge[0], m_Crossings[j].m_Edge[1]))
            ++j;
        if (j == m_Crossings.Size())
            return false;
        const Crossing<Node> adjacent = m_Crossings[j];
        for (; j > i; --j)
            m_Crossings[j] = m_Crossings[j - 1];
        m_Crossings[i] = adjacent;
        return true;
    }

    template <class Emitter> void ProcessCrossings(EdgeT*& aet, float yb, float dy, Emitter& emitter)
    {
        FindCrossings(aet, dy);
        for (size_t i = 0; i < m_Crossings.Size(); ++i)
        {
            // Rounding, or three edges or more meeting at one point, can order the crossings of a beam so that
            // the next pair is not side by side yet; the first later crossing whose pair is comes first then,
            // so that every crossing is carried out and the table leaves the beam in order. A pair that no
            // later crossing frees is left as it is rather than tearing the table apart.
            if (!BringAdjacentCrossingForward(i))
                continue;
            EdgeT* e0 = m_Crossings[i].m_Edge[0];
            EdgeT* e1 = m_Crossings[i].m_Edge[1];

            if ((e0->m_Bundle[ABOVE][CLIP] || e0->m_Bundle[ABOVE][SUBJ]) &&
                (e1->m_Bundle[ABOVE][CLIP] || e1->m_Bundle[ABOVE][SUBJ]))
            {
                // The inside of each polygon just below the crossing, between the two edges.
                bool below[2];
                for (int k = 0; k < 2; ++k)
                    below[k] = (e0->m_Bundle[ABOVE][k] && !e0->m_BundleSide[k]) ||
                               (e1->m_Bundle[ABOVE][k] && e1->m_BundleSide[k]) ||
                               (!e0->m_Bundle[ABOVE][k] && !e1->m_Bundle[ABOVE][k] && e0->m_BundleSide[k] &&
                                e1->m_BundleSide[k]);
                auto region = [&](bool acrossE0, bool acrossE1) {
                    bool inside[2];
                    for (int k = 0; k < 2; ++k)
                        inside[k] =
                            below[k] ^ (acrossE0 && e0->m_Bundle[ABOVE][k]) ^ (acrossE1 && e1->m_Bundle[ABOVE][k]);
                    return int(Combine(m_Op, inside[CLIP], inside[SUBJ]));
                };
                // Below, right (across e1), left (across e0) and above (across both).
                const int vertexClass = region(false, false) + (region(false, true) << 1) + (region(true, false) << 2) +
                                        (region(true, true) << 3);
                emitter.Crossing(vertexClass, e0, e1, m_Crossings[i].m_X, m_Crossings[i].m_Y + yb);
            }

            // Crossing an edge of a polygon swaps the other edge's parity of that polygon.
            for (int k = 0; k < 2; ++k)
            {
                if (e0->m_Bundle[ABOVE][k])
                    e1->m_BundleSide[k] = !e1->m_BundleSide[k];
                if (e1->m_Bundle[ABOVE][k])
                    e0->m_BundleSide[k] = !e0->m_BundleSide[k];
            }
            SwapInActive(aet, e0, e1);
        }
    }

    // Moves e1 and its tails in front of e0 and its tails.
    static void SwapInActive(EdgeT*& aet, EdgeT* e0, EdgeT* e1)
    {
        EdgeT* prev = e0->m_Prev;
        EdgeT* next = e1->m_Next;
        if (next)
            next->m_Prev = e0;
        if (e0->m_BundleState[ABOVE] == BUNDLE_HEAD)
        {
            while (prev)
            {
                prev = prev->m_Prev;
                if (!prev || prev->m_BundleState[ABOVE] != BUNDLE_TAIL)
                    break;
            }
        }
        if (!prev)
        {
            aet->m_Prev = e1;
            e1->m_Next = aet;
            aet = e0->m_Next;
        }
        else
        {
            prev->m_Next->m_Prev = e1;
            e1->m_Next = prev->m_Next;
            prev->m_Next = e0->m_Next;
        }
        e0->m_Next->m_Prev = prev;
        e1->m_Next->m_Prev = e1;
        e0->m_Next = next;
    }

    // What from carries above the line becomes what to carries below the next one.
    static void CarryAbove(const EdgeT* from, EdgeT* to)
    {
        to->m_Out[BELOW] = from->m_Out[ABOVE];
        to->m_BundleState[BELOW] = from->m_BundleState[ABOVE];
        to->m_Bundle[BELOW][CLIP] = from->m_Bundle[ABOVE][CLIP];
        to->m_Bundle[BELOW][SUBJ] = from->m_Bundle[ABOVE][SUBJ];
    }

    // Edges ending at the beam's top hand their state to the next edge of their bound.
    static void AdvanceEdges(EdgeT*& aet, float yt)
    {
        EdgeT* next = nullptr;
        for (EdgeT* edge = aet; edge; edge = next)
        {
            next = edge->m_Next;
            EdgeT* succ = edge->m_Succ;
            if (edge->m_Top.y == yt && succ)
            {
                CarryAbove(edge, succ);
                EdgeT* prev = edge->m_Prev;
                if (prev)
                    prev->m_Next = succ;
                else
                    aet = succ;
                if (next)
                    next->m_Prev = succ;
                succ->m_Prev = prev;
                succ->m_Next = next;
            }
            else
            {
                CarryAbove(edge, edge);
                edge->m_Xb = edge->m_Xt;
            }
            edge->m_Out[ABOVE] = nullptr;
        }
    }

    Arena& m_Arena;
    qmGpcOp m_Op;
    EdgeT* m_Edges = nullptr;
    size_t m_EdgeCount = 0;
    EdgeT* m_LastBound = nullptr;
    Buffer<qmGpcVertex> m_Kept;
    Buffer<Bound<Node>> m_Bounds;
    Buffer<LocalMinimum<Node>> m_Minima;
    Buffer<float> m_Beams;
    size_t m_BeamCount = 0;
    Buffer<Crossing<Node>> m_Crossings;
    Buffer<Crossing<Node>> m_CrossingScratch;
    Buffer<SortedEdge<Node>> m_Sorted;
};

using ContourEdge = Edge<OutContour>;
using StripEdge = Edge<OutStrip>;

// Builds output contours: a local minimum opens a contour, intermediate vertices extend one of its ends,
// a local maximum joins two partial contours (on the left as a hole, on the right as an outer contour).
class ContourEmitter
{
public:
    explicit ContourEmitter(Arena& arena) : m_Arena(arena) {}

    void BeginBoundary() { m_PreviousX = -s_FloatMax; }

    void Boundary(int vertexClass, ContourEdge* edge, float x, float y)
    {
        switch (vertexClass)
        {
        case EXTERNAL_MINIMUM:
        case INTERNAL_MINIMUM:
            AddLocalMinimum(edge, x, y);
            m_PreviousX = x;
            m_Horizontal = edge->m_Out[ABOVE];
            break;
        case EXTERNAL_RIGHT:
            EndHorizontalRun(RIGHT, x, y);
            edge->m_Out[ABOVE] = m_Horizontal;
            m_Horizontal = nullptr;
            break;
        case EXTERNAL_LEFT:
            StartHorizontalRun(LEFT, edge, x, y);
            break;
        case EXTERNAL_MAXIMUM:
            EndHorizontalRun(LEFT, x, y);
            MergeRight(m_Horizontal, edge->m_Out[BELOW]);
            m_Horizontal = nullptr;
            break;
        case INTERNAL_LEFT:
            EndHorizontalRun(LEFT, x, y);
            edge->m_Out[ABOVE] = m_Horizontal;
            m_Horizontal = nullptr;
            break;
        case INTERNAL_RIGHT:
            StartHorizontalRun(RIGHT, edge, x, y);
            edge->m_Out[BELOW] = nullptr;
            break;
        case INTERNAL_MAXIMUM:
            EndHorizontalRun(RIGHT, x, y);
            MergeLeft(m_Horizontal, edge->m_Out[BELOW]);
            m_Horizontal = nullptr;
            edge->m_Out[BELOW] = nullptr;
            break;
        case INTERNAL_MAXIMUM_MINIMUM:
            EndHorizontalRun(RIGHT, x, y);
            MergeLeft(m_Horizontal, edge->m_Out[BELOW]);
            edge->m_Out[BELOW] = nullptr;
            AddLocalMinimum(edge, x, y);
            m_Horizontal = edge->m_Out[ABOVE];
            break;
        case EXTERNAL_MAXIMUM_MINIMUM:
            EndHorizontalRun(LEFT, x, y);
            MergeRight(m_Horizontal, edge->m_Out[BELOW]);
            edge->m_Out[BELOW] = nullptr;
            AddLocalMinimum(edge, x, y);
            m_Horizontal = edge->m_Out[ABOVE];
            break;
        case LEFT_EDGE:
            ContinueEdge(LEFT, edge, x, y);
            break;
        case RIGHT_EDGE:
            ContinueEdge(RIGHT, edge, x, y);
            break;
        default:
            break;
        }
    }

    void Crossing(int vertexClass, ContourEdge* e0, ContourEdge* e1, float x, float y)
    {
        OutContour* p = e0->m_Out[ABOVE];
        OutContour* q = e1->m_Out[ABOVE];
        switch (vertexClass)
        {
        case EXTERNAL_MINIMUM:
        case INTERNAL_MINIMUM:
            AddLocalMinimum(e0, x, y);
            e1->m_Out[ABOVE] = e0->m_Out[ABOVE];
            break;
        case EXTERNAL_RIGHT:
            HandOver(RIGHT, p, e0, e1, x, y);
            break;
        case EXTERNAL_LEFT:
            HandOver(LEFT, q, e1, e0, x, y);
            break;
        case EXTERNAL_MAXIMUM:
            if (p && q)
            {
                AddLeft(p, x, y);
                MergeRight(p, q);
                e0->m_Out[ABOVE] = nullptr;
                e1->m_Out[ABOVE] = nullptr;
            }
            break;
        case INTERNAL_LEFT:
            HandOver(LEFT, p, e0, e1, x, y);
            break;
        case INTERNAL_RIGHT:
            HandOver(RIGHT, q, e1, e0, x, y);
            break;
        case INTERNAL_MAXIMUM:
            if (p && q)
            {
                AddRight(p, x, y);
                MergeLeft(p, q);
                e0->m_Out[ABOVE] = nullptr;
                e1->m_Out[ABOVE] = nullptr;
            }
            break;
        case INTERNAL_MAXIMUM_MINIMUM:
            if (p && q)
            {
                AddRight(p, x, y);
                MergeLeft(p, q);
                AddLocalMinimum(e0, x, y);
                e1->m_Out[ABOVE] = e0->m_Out[ABOVE];
            }
            break;
        case EXTERNAL_MAXIMUM_MINIMUM:
            if (p && q)
            {
                AddLeft(p, x, y);
                MergeRight(p, q);
                AddLocalMinimum(e0, x, y);
                e1->m_Out[ABOVE] = e0->m_Out[ABOVE];
            }
            break;
        default:
            break;
        }
    }

    // The finished contours, newest first, each with at least 3 vertices, as the result; false when the
    // memory manager refused an array (the result is then empty).
    bool Deliver(qmGpcPolygon* result)
    {
        result->m_ContourCount = 0;
        result->m_Hole = nullptr;
        result->m_Contour = nullptr;
        int32_t count = 0;
        for (OutContour* node = m_List; node; node = node->m_Next)
        {
            if (!node->m_Active)
                continue;
            int32_t vertices = 0;
            for (OutVertex* v = node->m_Proxy->m_Left; v && size_t(vertices) <= m_VertexCount; v = v->m_Next)
                ++vertices;
            node->m_Active = vertices > 2 ? vertices : 0;
            if (node->m_Active)
                ++count;
        }
        if (count == 0)
            return true;
        result->m_Hole = static_cast<int32_t*>(qkMALLOC(qkMEM_CAT_MATH, uint32_t(count * sizeof(int32_t))));
        result->m_Contour =
            static_cast<qmGpcVertexList*>(qkMALLOC(qkMEM_CAT_MATH, uint32_t(count * sizeof(qmGpcVertexList))));
        if (!result->m_Hole || !result->m_Contour)
        {
            qkFREE(result->m_Hole);
            qkFREE(result->m_Contour);
            result->m_Hole = nullptr;
            result->m_Contour = nullptr;
            return false;
        }
        int32_t c = 0;
        for (OutContour* node = m_List; node; node = node->m_Next)
        {
            if (!node->m_Active)
                continue;
            qmGpcVertex* vertices =
                static_cast<qmGpcVertex*>(qkMALLOC(qkMEM_CAT_MATH, uint32_t(node->m_Active * sizeof(qmGpcVertex))));
            if (!vertices)
            {
                result->m_ContourCount = c;
                qmGpcFreePolygon(result);
                return false;
            }
            result->m_Hole[c] = node->m_Proxy->m_Hole;
            result->m_Contour[c].m_Count = node->m_Active;
            result->m_Contour[c].m_Vertices = vertices;
            // The chain runs from the left end; the contour is written from its last vertex back.
            int32_t at = node->m_Active - 1;
            for (OutVertex* v = node->m_Proxy->m_Left; v && at >= 0; v = v->m_Next, --at)
                vertices[at] = qmGpcVertex{v->m_X, v->m_Y};
            ++c;
        }
        result->m_ContourCount = c;
        return true;
    }

private:
    OutVertex* NewVertex(float x, float y)
    {
        OutVertex* v = m_Arena.Take<OutVertex>();
        v->m_X = x;
        v->m_Y = y;
        ++m_VertexCount;
        return v;
    }

    void AddLocalMinimum(ContourEdge* edge, float x, float y)
    {
        OutContour* node = m_Arena.Take<OutContour>();
        OutVertex* v = NewVertex(x, y);
        node->m_Proxy = node;
        node->m_Active = 1;
        node->m_Next = m_List;
        node->m_Left = v;
        node->m_Right = v;
        m_List = node;
        edge->m_Out[ABOVE] = node;
    }

    void AddLeft(OutContour* p, float x, float y)
    {
        if (!p)
            return;
        OutVertex* v = NewVertex(x, y);
        v->m_Next = p->m_Proxy->m_Left;
        p->m_Proxy->m_Left = v;
    }

    void AddRight(OutContour* p, float x, float y)
    {
        if (!p)
            return;
        OutVertex* v = NewVertex(x, y);
        p->m_Proxy->m_Right->m_Next = v;
        p->m_Proxy->m_Right = v;
    }

    void Add(int side, OutContour* p, float x, float y)
    {
        if (side == LEFT)
            AddLeft(p, x, y);
        else
            AddRight(p, x, y);
    }

    // A horizontal run along the line starts at x on the given side of the contour the edge brings from below.
    void StartHorizontalRun(int side, ContourEdge* edge, float x, float y)
    {
        Add(side, edge->m_Out[BELOW], x, y);
        m_PreviousX = x;
        m_Horizontal = edge->m_Out[BELOW];
    }

    // An edge passing the line carries its contour on, with the point on the given side when it begins here.
    void ContinueEdge(int side, ContourEdge* edge, float x, float y)
    {
        if (edge->m_Bottom.y == y)
            Add(side, edge->m_Out[BELOW], x, y);
        edge->m_Out[ABOVE] = edge->m_Out[BELOW];
        m_PreviousX = x;
    }

    // The horizontal run along the line ends at x on the given side of its contour, unless the point before
    // already stands there.
    void EndHorizontalRun(int side, float x, float y)
    {
        if (x == m_PreviousX)
            return;
        Add(side, m_Horizontal, x, y);
        m_PreviousX = x;
    }

    // At a crossing, the contour of one edge (from) gains the point on the given side and passes to the
    // other edge (to); nothing happens when from carries no contour.
    void HandOver(int side, OutContour* carrier, ContourEdge* from, ContourEdge* to, float x, float y)
    {
        if (!carrier)
            return;
        Add(side, carrier, x, y);
        to->m_Out[ABOVE] = carrier;
        from->m_Out[ABOVE] = nullptr;
    }

    // Every node standing for p's contour now stands for q's, which has absorbed p's chain.
    void Redirect(OutContour* target, OutContour* survivor)
    {
        for (OutContour* node = m_List; node; node = node->m_Next)
            if (node->m_Proxy == target)
            {
                node->m_Active = 0;
                node->m_Proxy = survivor;
            }
    }

    // p's chain goes in front of q's; the joined contour is a hole.
    void MergeLeft(OutContour* p, OutContour* q)
    {
        if (!p || !q)
            return;
        q->m_Proxy->m_Hole = 1;
        if (p->m_Proxy == q->m_Proxy)
            return;
        p->m_Proxy->m_Right->m_Next = q->m_Proxy->m_Left;
        q->m_Proxy->m_Left = p->m_Proxy->m_Left;
        Redirect(p->m_Proxy, q->m_Proxy);
    }

    // p's chain goes after q's; the joined contour is an outer one.
    void MergeRight(OutContour* p, OutContour* q)
    {
        if (!p || !q)
            return;
        q->m_Proxy->m_Hole = 0;
        if (p->m_Proxy == q->m_Proxy)
            return;
        q->m_Proxy->m_Right->m_Next = p->m_Proxy->m_Left;
        q->m_Proxy->m_Right = p->m_Proxy->m_Right;
        Redirect(p->m_Proxy, q->m_Proxy);
    }

    Arena& m_Arena;
    OutContour* m_List = nullptr;
    OutContour* m_Horizontal = nullptr; // the contour that a horizontal run along the line belongs to
    float m_PreviousX = -s_FloatMax;
    size_t m_VertexCount = 0;
};

// Builds triangle strips: each strip node gathers the vertices of its left and right sides, which the
// result interleaves.
class StripEmitter
{
public:
    explicit StripEmitter(Arena& arena) : m_Arena(arena) {}

    void BeginBoundary() {}

    void Boundary(int vertexClass, StripEdge* edge, float x, float y)
    {
        StripEdge* cf = m_Horizontal;
        switch (vertexClass)
        {
        case EXTERNAL_MINIMUM:
            NewStrip(edge, x, y);
            m_Horizontal = edge;
            break;
        case EXTERNAL_RIGHT:
            if (cf)
            {
                edge->m_Out[ABOVE] = cf->m_Out[ABOVE];
                if (x != cf->m_Xb)
                    AddVertex(edge, ABOVE, RIGHT, x, y);
            }
            m_Horizontal = nullptr;
            break;
        case EXTERNAL_LEFT:
            AddVertex(edge, BELOW, LEFT, x, y);
            edge->m_Out[ABOVE] = nullptr;
            m_Horizontal = edge;
            break;
        case EXTERNAL_MAXIMUM:
            if (cf && x != cf->m_Xb)
                AddVertex(edge, BELOW, RIGHT, x, y);
            edge->m_Out[ABOVE] = nullptr;
            m_Horizontal = nullptr;
            break;
        case INTERNAL_MINIMUM:
            if (!cf)
                break;
            if (m_HorizontalClass == LEFT_EDGE)
                RestartAtLeftEdge(cf, y);
            edge->m_Out[ABOVE] = cf->m_Out[ABOVE];
            AddVertex(edge, ABOVE, RIGHT, x, y);
            break;
        case INTERNAL_LEFT:
            NewStrip(edge, x, y);
            m_Horizontal = edge;
            m_HorizontalClass = INTERNAL_LEFT;
            break;
        case INTERNAL_RIGHT:
            if (cf && m_HorizontalClass == LEFT_EDGE)
                RestartAtLeftEdge(cf, y);
            AddVertex(edge, BELOW, RIGHT, x, y);
            edge->m_Out[ABOVE] = nullptr;
            break;
        case INTERNAL_MAXIMUM:
            AddVertex(edge, BELOW, LEFT, x, y);
            edge->m_Out[ABOVE] = nullptr;
            m_HorizontalClass = INTERNAL_MAXIMUM;
            break;
        case INTERNAL_MAXIMUM_MINIMUM:
            if (!cf)
                break;
            AddVertex(edge, BELOW, LEFT, x, y);
            edge->m_Out[ABOVE] = cf->m_Out[ABOVE];
            if (x != cf->m_Xb)
                AddVertex(cf, ABOVE, RIGHT, x, y);
            m_Horizontal = edge;
            break;
        case EXTERNAL_MAXIMUM_MINIMUM:
            AddVertex(edge, BELOW, RIGHT, x, y);
            edge->m_Out[ABOVE] = nullptr;
            NewStrip(edge, x, y);
            m_Horizontal = edge;
            break;
        case LEFT_EDGE:
            if (edge->m_Bottom.y == y)
                AddVertex(edge, BELOW, LEFT, x, y);
            edge->m_Out[ABOVE] = edge->m_Out[BELOW];
            m_Horizontal = edge;
            m_HorizontalClass = LEFT_EDGE;
            break;
        case RIGHT_EDGE:
            if (!cf)
                break;
            edge->m_Out[ABOVE] = cf->m_Out[ABOVE];
            if (m_HorizontalClass == LEFT_EDGE)
            {
                if (cf->m_Bottom.y == y)
                    AddVertex(edge, BELOW, RIGHT, x, y);
                else if (edge->m_Bottom.y == y)
                {
                    AddVertex(cf, BELOW, LEFT, cf->m_Xb, y);
                    AddVertex(edge, BELOW, RIGHT, x, y);
                }
            }
            else
            {
                AddVertex(edge, BELOW, RIGHT, x, y);
                AddVertex(edge, ABOVE, RIGHT, x, y);
            }
            m_Horizontal = nullptr;
            break;
        default:
            break;
        }
    }

    void Crossing(int vertexClass, StripEdge* e0, StripEdge* e1, float x, float y)
    {
        OutStrip* p = e0->m_Out[ABOVE];
        OutStrip* q = e1->m_Out[ABOVE];
        float px = 0.0f;
        float nx = 0.0f;
        StripEdge* prev = nullptr;
        StripEdge* next = nullptr;
        switch (vertexClass)
        {
        case EXTERNAL_MINIMUM:
            NewStrip(e1, x, y);
            e0->m_Out[ABOVE] = e1->m_Out[ABOVE];
            break;
        case EXTERNAL_RIGHT:
            if (p && (prev = PreviousCarrier(e0, y, px)))
            {
                AddVertex(prev, ABOVE, LEFT, px, y);
                AddVertex(e0, ABOVE, RIGHT, x, y);
                e1->m_Out[ABOVE] = e0->m_Out[ABOVE];
                e0->m_Out[ABOVE] = nullptr;
            }
            break;
        case EXTERNAL_LEFT:
            if (q && (next = NextCarrier(e1, y, nx)))
            {
                AddVertex(e1, ABOVE, LEFT, x, y);
                AddVertex(next, ABOVE, RIGHT, nx, y);
                e0->m_Out[ABOVE] = e1->m_Out[ABOVE];
                e1->m_Out[ABOVE] = nullptr;
            }
            break;
        case EXTERNAL_MAXIMUM:
            if (p && q)
            {
                AddVertex(e0, ABOVE, LEFT, x, y);
                e0->m_Out[ABOVE] = nullptr;
                e1->m_Out[ABOVE] = nullptr;
            }
            break;
        case INTERNAL_MINIMUM:
            if ((prev = PreviousCarrier(e0, y, px)) && (next = NextCarrier(e1, y, nx)))
            {
                AddVertex(prev, ABOVE, LEFT, px, y);
                AddVertex(next, ABOVE, RIGHT, nx, y);
                NewStrip(prev, px, y);
                OpenBetween(e0, e1, prev, next, x, nx, y);
            }
            break;
        case INTERNAL_LEFT:
            if (p && (next = NextCarrier(e1, y, nx)))
            {
                AddVertex(e0, ABOVE, LEFT, x, y);
                AddVertex(next, ABOVE, RIGHT, nx, y);
                e1->m_Out[ABOVE] = e0->m_Out[ABOVE];
                e0->m_Out[ABOVE] = nullptr;
            }
            break;
        case INTERNAL_RIGHT:
            if (q && (prev = PreviousCarrier(e0, y, px)))
            {
                AddVertex(e1, ABOVE, RIGHT, x, y);
                AddVertex(prev, ABOVE, LEFT, px, y);
                e0->m_Out[ABOVE] = e1->m_Out[ABOVE];
                e1->m_Out[ABOVE] = nullptr;
            }
            break;
        case INTERNAL_MAXIMUM:
            if (p && q && (prev = PreviousCarrier(e0, y, px)) && (next = NextCarrier(e1, y, nx)))
            {
                AddVertex(e0, ABOVE, RIGHT, x, y);
                AddVertex(e1, ABOVE, LEFT, x, y);
                e0->m_Out[ABOVE] = nullptr;
                e1->m_Out[ABOVE] = nullptr;
                AddVertex(prev, ABOVE, LEFT, px, y);
                NewStrip(prev, px, y);
                AddVertex(next, ABOVE, RIGHT, nx, y);
                next->m_Out[ABOVE] = prev->m_Out[ABOVE];
                AddVertex(next, ABOVE, RIGHT, nx, y);
            }
            break;
        case INTERNAL_MAXIMUM_MINIMUM:
            if (p && q && (prev = PreviousCarrier(e0, y, px)) && (next = NextCarrier(e1, y, nx)))
            {
                AddVertex(e0, ABOVE, RIGHT, x, y);
                AddVertex(e1, ABOVE, LEFT, x, y);
                AddVertex(prev, ABOVE, LEFT, px, y);
                NewStrip(prev, px, y);
                AddVertex(next, ABOVE, RIGHT, nx, y);
                OpenBetween(e0, e1, prev, next, x, nx, y);
            }
            break;
        case EXTERNAL_MAXIMUM_MINIMUM:
            if (p && q)
            {
                AddVertex(e0, ABOVE, LEFT, x, y);
                NewStrip(e1, x, y);
                e0->m_Out[ABOVE] = e1->m_Out[ABOVE];
            }
            break;
        default:
            break;
        }
    }

    // The strips with more than 2 vertices, in the order they were opened, their vertices alternately from
    // the left and the right chain, starting with the left; false when the memory manager refused an array.
    bool Deliver(qmGpcTristrip* result)
    {
        result->m_StripCount = 0;
        result->m_Strip = nullptr;
        int32_t count = 0;
        for (OutStrip* node = m_List; node; node = node->m_Next)
            if (node->m_Active > 2)
                ++count;
        if (count == 0)
            return true;
        result->m_Strip =
            static_cast<qmGpcVertexList*>(qkMALLOC(qkMEM_CAT_MATH, uint32_t(count * sizeof(qmGpcVertexList))));
        if (!result->m_Strip)
            return false;
        int32_t s = 0;
        for (OutStrip* node = m_List; node; node = node->m_Next)
        {
            if (node->m_Active <= 2)
                continue;
            qmGpcVertex* vertices =
                static_cast<qmGpcVertex*>(qkMALLOC(qkMEM_CAT_MATH, uint32_t(node->m_Active * sizeof(qmGpcVertex))));
            if (!vertices)
            {
                result->m_StripCount = s;
                qmGpcFreeTristrip(result);
                return false;
            }
            int32_t v = 0;
            OutVertex* left = node->m_Head[LEFT];
            OutVertex* right = node->m_Head[RIGHT];
            while ((left || right) && v < node->m_Active)
            {
                if (left)
                {
                    vertices[v++] = qmGpcVertex{left->m_X, left->m_Y};
                    left = left->m_Next;
                }
                if (right && v < node->m_Active)
                {
                    vertices[v++] = qmGpcVertex{right->m_X, right->m_Y};
                    right = right->m_Next;
                }
            }
            result->m_Strip[s].m_Count = v;
            result->m_Strip[s].m_Vertices = vertices;
            ++s;
        }
        result->m_StripCount = s;
        return true;
    }

private:
    void Append(OutStrip* strip, int side, float x, float y)
    {
        OutVertex* v = m_Arena.Take<OutVertex>();
        v->m_X = x;
        v->m_Y = y;
        if (strip->m_Tail[side])
            strip->m_Tail[side]->m_Next = v;
        else
            strip->m_Head[side] = v;
        strip->m_Tail[side] = v;
        ++strip->m_Active;
    }

    void AddVertex(StripEdge* edge, int which, int side, float x, float y)
    {
        if (edge && edge->m_Out[which])
            Append(edge->m_Out[which], side, x, y);
    }

    void NewStrip(StripEdge* edge, float x, float y)
    {
        OutStrip* strip = m_Arena.Take<OutStrip>();
        if (m_Last)
            m_Last->m_Next = strip;
        else
            m_List = strip;
        m_Last = strip;
        Append(strip, LEFT, x, y);
        edge->m_Out[ABOVE] = strip;
    }

    // A run that began at a left edge is closed at that edge's x (with its bottom point when the edge did not
    // begin on this line) and a new strip opens there.
    void RestartAtLeftEdge(StripEdge* cf, float y)
    {
        if (cf->m_Bottom.y != y)
            AddVertex(cf, BELOW, LEFT, cf->m_Xb, y);
        NewStrip(cf, cf->m_Xb, y);
    }

    // After the strip of prev was renewed at a crossing: e1 joins it, and e0 opens a strip that next joins
    // at nx.
    void OpenBetween(StripEdge* e0, StripEdge* e1, StripEdge* prev, StripEdge* next, float x, float nx, float y)
    {
        e1->m_Out[ABOVE] = prev->m_Out[ABOVE];
        AddVertex(e1, ABOVE, RIGHT, x, y);
        NewStrip(e0, x, y);
        next->m_Out[ABOVE] = e0->m_Out[ABOVE];
        AddVertex(next, ABOVE, RIGHT, nx, y);
    }

    // The nearest edge along step (to the left or the right) that carries a strip above the line, and its x
    // at height y.
    static StripEdge* Carrier(StripEdge* edge, StripEdge* StripEdge::*step, float y, float& x)
    {
        StripEdge* at = edge->*step;
        while (at && !at->m_Out[ABOVE])
            at = at->*step;
        // On a nearly horizontal edge a rounding of y moves x far; x stays within the edge's span in the beam.
        if (at)
            x = std::fmin(std::fmax(at->m_Bottom.x + at->m_Dx * (y - at->m_Bottom.y), std::fmin(at->m_Xb, at->m_Xt)),
                          std::fmax(at->m_Xb, at->m_Xt));
        return at;
    }
    static StripEdge* PreviousCarrier(StripEdge* edge, float y, float& x)
    {
        return Carrier(edge, &StripEdge::m_Prev, y, x);
    }
    static StripEdge* NextCarrier(StripEdge* edge, float y, float& x)
    {
        return Carrier(edge, &StripEdge::m_Next, y, x);
    }

    Arena& m_Arena;
    OutStrip* m_List = nullptr;
    OutStrip* m_Last = nullptr;
    StripEdge* m_Horizontal = nullptr; // the edge that began the current run along the line
    int m_HorizontalClass = 0;         // the class of the vertex at which that run began
};

bool IsTrivialEmpty(qmGpcOp op, const qmGpcPolygon* subject, const qmGpcPolygon* clip)
{
    const bool noSubject = ContourCount(subject) == 0;
    const bool noClip = ContourCount(clip) == 0;
    return (noSubject && noClip) || (noSubject && (op == qmGPC_INTERSECTION || op == qmGPC_DIFFERENCE)) ||
           (noClip && op == qmGPC_INTERSECTION);
}

// An empty result; a result that is one of the inputs gives its arrays back first.
void SetEmpty(qmGpcPolygon* result, const qmGpcPolygon* subject, const qmGpcPolygon* clip)
{
    if (result == subject || result == clip)
        qmGpcFreePolygon(result);
    result->m_ContourCount = 0;
    result->m_Hole = nullptr;
    result->m_Contour = nullptr;
}

} // namespace

void qmGpcPolygonClip(qmGpcOp op, qmGpcPolygon* subject, qmGpcPolygon* clip, qmGpcPolygon* result)
{
    if (IsTrivialEmpty(op, subject, clip))
    {
        SetEmpty(result, subject, clip);
        return;
    }
    try
    {
        Arena arena;
        ScanBeamClipper<OutContour> clipper(arena, op);
        if (!clipper.Prepare(subject, clip))
        {
            SetEmpty(result, subject, clip);
            return;
        }
        // The tables hold copies of every vertex now, so the result may be written over an input.
        if (subject == result)
            qmGpcFreePolygon(subject);
        if (clip == result)
            qmGpcFreePolygon(clip);
        ContourEmitter emitter(arena);
        clipper.Run(emitter);
        emitter.Deliver(result);
    }
    catch (const AllocationFailure&)
    {
        SetEmpty(result, subject, clip);
    }
}

void qmGpcTristripClip(qmGpcOp op, qmGpcPolygon* subject, qmGpcPolygon* clip, qmGpcTristrip* result)
{
    result->m_StripCount = 0;
    result->m_Strip = nullptr;
    if (IsTrivialEmpty(op, subject, clip))
        return;
    try
    {
        Arena arena;
        ScanBeamClipper<OutStrip> clipper(arena, op);
        if (!clipper.Prepare(subject, clip))
            return;
        StripEmitter emitter(arena);
        clipper.Run(emitter);
        emitter.Deliver(result);
    }
    catch (const AllocationFailure&)
    {
        result->m_StripCount = 0;
        result->m_Strip = nullptr;
    }
}

void qmGpcPolygonToTristrip(qmGpcPolygon* polygon, qmGpcTristrip* result)
{
    qmGpcPolygon empty = {0, nullptr, nullptr};
    qmGpcTristripClip(qmGPC_DIFFERENCE, polygon, &empty, result);
}

void qmGpcAddContour(qmGpcPolygon* polygon, const qmGpcVertexList* contour, int32_t hole)
{
    const int32_t count = ContourCount(polygon);
    const int32_t vertices = contour->m_Count > 0 ? contour->m_Count : 0;
    int32_t* holes = static_cast<int32_t*>(qkMALLOC(qkMEM_CAT_MATH, uint32_t((count + 1) * sizeof(int32_t))));
    qmGpcVertexList* contours =
        static_cast<qmGpcVertexList*>(qkMALLOC(qkMEM_CAT_MATH, uint32_t((count + 1) * sizeof(qmGpcVertexList))));
    qmGpcVertex* copy =
        vertices > 0 ? static_cast<qmGpcVertex*>(qkMALLOC(qkMEM_CAT_MATH, uint32_t(vertices * sizeof(qmGpcVertex))))
                     : nullptr;
    // Without memory the polygon stays as it was.
    if (!holes || !contours || (vertices > 0 && !copy))
    {
        qkFREE(holes);
        qkFREE(contours);
        qkFREE(copy);
        return;
    }
    for (int32_t c = 0; c < count; ++c)
    {
        holes[c] = polygon->m_Hole[c];
        contours[c] = polygon->m_Contour[c];
    }
    holes[count] = hole;
    contours[count].m_Count = vertices;
    contours[count].m_Vertices = copy;
    if (vertices > 0)
        std::memcpy(copy, contour->m_Vertices, size_t(vertices) * sizeof(qmGpcVertex));
    qkFREE(polygon->m_Hole);
    qkFREE(polygon->m_Contour);
    polygon->m_Hole = holes;
    polygon->m_Contour = contours;
    polygon->m_ContourCount = count + 1;
}

void qmGpcFreePolygon(qmGpcPolygon* polygon)
{
    for (int32_t c = 0; c < ContourCount(polygon); ++c)
    {
        qkFREE(polygon->m_Contour[c].m_Vertices);
        polygon->m_Contour[c].m_Vertices = nullptr;
    }
    qkFREE(polygon->m_Hole);
    polygon->m_Hole = nullptr;
    qkFREE(polygon->m_Contour);
    polygon->m_Contour = nullptr;
    polygon->m_ContourCount = 0;
}

void qmGpcFreeTristrip(qmGpcTristrip* tristrip)
{
    for (int32_t s = 0; s < (tristrip->m_StripCount > 0 ? tristrip->m_StripCount : 0); ++s)
    {
        qkFREE(tristrip->m_Strip[s].m_Vertices);
        tristrip->m_Strip[s].m_Vertices = nullptr;
    }
    qkFREE(tristrip->m_Strip);
    tristrip->m_Strip = nullptr;
    tristrip->m_StripCount = 0;
}
