// Fuzz target of the scan-beam clipper: two polygons read from the input go through the four operations in
// both output forms; nothing may crash or hang, every output vertex is finite and within the inputs' bounds,
// and the clipper gives back all the memory it took.
#include "FuzzHarness.h"
#include "qkMem.h"
#include "qmPolygonLibGpc.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Reads the input as: a scale byte, then for each polygon a contour count (up to 4) and, per contour, a
// vertex count (up to 63) and that many pairs of signed 16-bit coordinates. A fine scale packs vertices
// closer than the clipper's grouping tolerance; the coarse one spreads them over thousands of units.
class InputReader
{
public:
    InputReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    int16_t Coordinate()
    {
        const uint8_t low = Byte();
        return int16_t(uint16_t(low) | uint16_t(Byte()) << 8);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

void ReadPolygon(InputReader& in, float scale, qmGpcPolygon* polygon, float bounds[4])
{
    const int contours = in.Byte() % 5;
    for (int c = 0; c < contours; ++c)
    {
        qmGpcVertex vertices[63];
        const int count = in.Byte() % 64;
        for (int i = 0; i < count; ++i)
        {
            vertices[i].x = float(in.Coordinate()) * scale;
            vertices[i].y = float(in.Coordinate()) * scale;
            bounds[0] = std::fmin(bounds[0], vertices[i].x);
            bounds[1] = std::fmin(bounds[1], vertices[i].y);
            bounds[2] = std::fmax(bounds[2], vertices[i].x);
            bounds[3] = std::fmax(bounds[3], vertices[i].y);
        }
        qmGpcVertexList list = {count, vertices};
        qmGpcAddContour(polygon, &list, 0);
    }
}

void CheckVertices(const qmGpcVertexList& list, const float bounds[4])
{
    FUZZ_REQUIRE(list.m_Count >= 3);
    FUZZ_REQUIRE(list.m_Vertices != nullptr);
    const float slack =
        1e-3f * (std::fabs(bounds[0]) + std::fabs(bounds[1]) + std::fabs(bounds[2]) + std::fabs(bounds[3])) + 1e-3f;
    for (int32_t i = 0; i < list.m_Count; ++i)
    {
        const qmGpcVertex& v = list.m_Vertices[i];
        FUZZ_REQUIRE(std::isfinite(v.x) && std::isfinite(v.y));
        FUZZ_REQUIRE(v.x >= bounds[0] - slack && v.x <= bounds[2] + slack);
        FUZZ_REQUIRE(v.y >= bounds[1] - slack && v.y <= bounds[3] + slack);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader in(data, size);
    const uint8_t mode = in.Byte();
    const float scale = (mode & 1) ? 1.0f / 4096.0f : 1.0f / 16.0f;
    const uint64_t before = qkMem::Get()->GetCategoryBytes(qkMEM_CAT_MATH);
    {
        float bounds[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        qmGpcPolygon subject = {0, nullptr, nullptr};
        qmGpcPolygon clip = {0, nullptr, nullptr};
        ReadPolygon(in, scale, &subject, bounds);
        ReadPolygon(in, scale, &clip, bounds);
        for (int op = 0; op < 4; ++op)
        {
            qmGpcPolygon result = {0, nullptr, nullptr};
            qmGpcPolygonClip(qmGpcOp(op), &subject, &clip, &result);
            FUZZ_REQUIRE(result.m_ContourCount >= 0);
            for (int32_t c = 0; c < result.m_ContourCount; ++c)
            {
                FUZZ_REQUIRE(result.m_Hole[c] == 0 || result.m_Hole[c] == 1);
                CheckVertices(result.m_Contour[c], bounds);
            }
            qmGpcFreePolygon(&result);

            qmGpcTristrip strips = {0, nullptr};
            qmGpcTristripClip(qmGpcOp(op), &subject, &clip, &strips);
            for (int32_t s = 0; s < strips.m_StripCount; ++s)
                CheckVertices(strips.m_Strip[s], bounds);
            qmGpcFreeTristrip(&strips);
        }
        // Writing over an input replaces it.
        if (mode & 2)
        {
            qmGpcPolygonClip(qmGpcOp((mode >> 2) & 3), &subject, &clip, &subject);
            for (int32_t c = 0; c < subject.m_ContourCount; ++c)
                CheckVertices(subject.m_Contour[c], bounds);
        }
        qmGpcFreePolygon(&subject);
        qmGpcFreePolygon(&clip);
    }
    FUZZ_REQUIRE(qkMem::Get()->GetCategoryBytes(qkMEM_CAT_MATH) == before);
    return 0;
}
