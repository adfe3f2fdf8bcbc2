// Fuzz target of the road meshes: the input drives road edits on a small map (straight pieces of any type,
// bridges, removals, retyping), then every segment and every crossroads counts and builds its three layers;
// what is written must equal what was counted, indices must stay within the item's vertices and no coordinate
// may be NaN or infinite.
#include "FuzzHarness.h"
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadSubPiece.h"
#include "srdRoadVertex.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// With 48 samples 800 apart, the last sample lies at 47 * 800 = 37600, the far edge that
// Coordinate maps byte 255 to.
constexpr int32_t s_Samples = 48;
constexpr float s_Cell = 800.0f;

// A height field of gentle hills that the roads cut into; published while it lives.
class FuzzGround : public srdRoadGround
{
public:
    // Fills the field with five heights, 4096 to 4896 in steps of 200; column 1 of row 0 gets 7 %
    // 5 = 2 steps, so 4496. Publishing comes last, when the heights can already be read.
    FuzzGround() : m_Raw(static_cast<size_t>(s_Samples * s_Samples))
    {
        for (int32_t row = 0; row < s_Samples; ++row)
            for (int32_t column = 0; column < s_Samples; ++column)
                m_Raw[static_cast<size_t>(column + row * s_Samples)] =
                    static_cast<uint16_t>(4096 + 200 * ((column * 7 + row * 3) % 5));
        Publish(this);
    }
    ~FuzzGround() override { Publish(nullptr); }

    // Takes the sample at or below the position without interpolating: x = 1999 reads column 2.
    // Positions off the map read the nearest edge sample. As the height scale is 1, the raw value
    // is the height.
    float GetHeight(float x, float y) const override
    {
        const auto clampIndex = [](float v) {
            const int32_t i = static_cast<int32_t>(v / s_Cell);
            return i < 0 ? 0 : (i >= s_Samples ? s_Samples - 1 : i);
        };
        return static_cast<float>(GetRawHeight(clampIndex(x), clampIndex(y)));
    }
    float GetCellSize() const override { return s_Cell; }
    float GetHeightScale() const override { return 1.0f; }
    int32_t GetSamplesX() const override { return s_Samples; }
    int32_t GetSamplesY() const override { return s_Samples; }
    uint16_t GetRawHeight(int32_t column, int32_t row) const override
    {
        // Column and row are checked separately because a bad pair can still give an index inside
        // the array: column 48 of row 0 would read column 0 of row 1.
        FUZZ_REQUIRE(column >= 0 && column < s_Samples && row >= 0 && row < s_Samples);
        return m_Raw[static_cast<size_t>(column + row * s_Samples)];
    }
    void SetRawHeight(int32_t column, int32_t row, uint16_t raw) override
    {
        FUZZ_REQUIRE(column >= 0 && column < s_Samples && row >= 0 && row < s_Samples);
        m_Raw[static_cast<size_t>(column + row * s_Samples)] = raw;
    }
    // Below the lowest starting height of 4096, so the map begins dry.
    float GetWaterHeight() const override { return 3750.0f; }
    void OnHeightsChanged(int32_t column0, int32_t row0, int32_t column1, int32_t row1) override
    {
        // Both corners of the changed rectangle are inclusive, so one changed sample has equal
        // corners and the largest column or row is 47.
        FUZZ_REQUIRE(column0 <= column1 && row0 <= row1 && column0 >= 0 && row0 >= 0);
        FUZZ_REQUIRE(column1 < s_Samples && row1 < s_Samples);
    }
    void GetCarpetPositionsInRect(float, float, float, float, qkVector<P2f>&) const override {}

private:
    std::vector<uint16_t> m_Raw;
};

// Builds one layer of one item into exactly sized arrays and checks it against its count.
template <class Count, class Write> void CheckLayer(Count count, Write write)
{
    int32_t indexCount = 0;
    int32_t vertexCount = 0;
    count(indexCount, vertexCount);
    // Indices have 16 bits and start at 3, so the vertex count is limited to keep the highest
    // index, 3 + 65532 - 1 = 65534, representable.
    FUZZ_REQUIRE(indexCount >= 0 && vertexCount >= 0 && vertexCount < 65536 - 3);
    // The spare element gives an empty layer real storage for the cursor to point at; the exact
    // counts are checked through the cursor below.
    std::vector<srdRoadVertex> vertices(static_cast<size_t>(vertexCount) + 1);
    std::vector<uint16_t> indices(static_cast<size_t>(indexCount) + 1);
    // A base other than zero exposes indices written without it. An index left unwritten stays 0
    // and fails the range check for the same reason.
    const int32_t base0 = 3;
    srdRoadMeshCursor cursor{vertices.data(), indices.data(), base0};
    write(cursor);
    FUZZ_REQUIRE(cursor.vertices - vertices.data() == vertexCount);
    FUZZ_REQUIRE(cursor.indices - indices.data() == indexCount);
    FUZZ_REQUIRE(cursor.base == base0 + vertexCount);
    for (int32_t k = 0; k < indexCount; ++k)
        FUZZ_REQUIRE(indices[static_cast<size_t>(k)] >= base0 && indices[static_cast<size_t>(k)] < base0 + vertexCount);
    for (int32_t k = 0; k < vertexCount; ++k)
    {
        const srdRoadVertex& v = vertices[static_cast<size_t>(k)];
        for (float value : {v.x, v.y, v.z, v.u0, v.v0, v.u1, v.v1})
            FUZZ_REQUIRE(std::isfinite(value));
    }
}

// Spreads a byte over the whole map, both edges included: 0 gives 0, 255 gives 37600, and one step
// is about 147, so ends can fall anywhere within a cell.
float Coordinate(uint8_t byte)
{
    return static_cast<float>(byte) * (static_cast<float>(s_Samples - 1) * s_Cell / 255.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    // At most 100 edits, which bounds the time of one run.
    if (size > 600)
        return 0;
    // Declared before the roads so that it is destroyed after them and stays published for their
    // whole life.
    FuzzGround ground;
    srdRoadManager roads;
    // Six bytes an edit: the operation, two points and the road type.
    for (size_t at = 0; at + 6 <= size; at += 6)
    {
        const uint8_t* e = data + at;
        // The low two bits of the last byte pick the type, 0 to 3; the upper six raise only the
        // first point, by up to 504. A byte of 13 gives type 1 and a start at 4096 + 3 * 8 = 4120.
        const int32_t type = e[5] & 3;
        const P3f a(Coordinate(e[1]), Coordinate(e[2]), 4096.0f + static_cast<float>(e[5] >> 2) * 8.0f);
        const P3f b(Coordinate(e[3]), Coordinate(e[4]), 4096.0f);
        // Three of the six remainders add a straight road, so maps tend to grow. The flags come
        // from the same byte: 24 leaves remainder 0 and sets the flags of 8 and 16.
        switch (e[0] % 6)
        {
        case 0:
        case 1:
        case 2:
            roads.SetCurrentRoadType(type);
            roads.AddStraightRoad(PosingRoadPiece{a, b}, (e[0] & 8) != 0, (e[0] & 16) != 0, (e[0] & 32) != 0);
            break;
        case 3: {
            srdRoadSubPiece deck;
            // The deck is level at 4600 and ignores the height of the first point; the ground
            // starts both lower and higher than that.
            deck.m_Start = P3f(a.x, a.y, 4600.0f);
            deck.m_End = P3f(b.x, b.y, 4600.0f);
            roads.SetCurrentRoadType(type);
            roads.AddBridge(deck, qkVector<int32_t>{0, (e[0] >> 3) & 1, 0}, qkVector<P2f>{P2f(0.0f, 300.0f)});
            break;
        }
        case 4:
            // The modulo needs at least one segment; on an empty map the edit does nothing.
            if (!roads.GetSegments().empty())
                roads.RemoveSegment(roads.GetSegments()[e[1] % roads.GetSegments().size()]);
            break;
        default:
            if (!roads.GetSegments().empty())
                roads.RetypeSegment(roads.GetSegments()[e[1] % roads.GetSegments().size()], type);
            break;
        }
    }
    // The renderer's sweeps: crossroads corners, the segments' meshes, kerbs, then every layer.
    for (srdRoadMeshPoint* point : roads.GetPoints())
        point->GetCrossroads().ComputeCorners();
    for (srdMeshSegment* segment : roads.GetSegments())
        segment->UpdateCorners();
    for (srdRoadMeshPoint* point : roads.GetPoints())
    {
        point->GetCrossroads().ComputeKerbs();
        point->ClearRebuild();
    }
    for (srdMeshSegment* segment : roads.GetSegments())
    {
        // Every segment is marked, not only those the last edits touched.
        segment->MarkDirty();
        segment->UpdateMesh(0);
        segment->UpdateMesh(2);
    }
    for (int32_t layer = 0; layer < 3; ++layer)
    {
        // Both callbacks hold the same segment and layer, so the count and the build describe the
        // same mesh.
        for (const srdMeshSegment* segment : roads.GetSegments())
            CheckLayer([&](int32_t& i, int32_t& v) { segment->CountLayer(layer, i, v); },
                       [&](srdRoadMeshCursor& c) { segment->BuildMesh(layer, c); });
        // The count is asked of the crossroads but the build of its point, so the two must agree
        // as well.
        for (const srdRoadMeshPoint* point : roads.GetPoints())
            CheckLayer([&](int32_t& i, int32_t& v) { point->GetCrossroads().CountVertices(layer, i, v); },
                       [&](srdRoadMeshCursor& c) { point->BuildVertices(layer, c); });
    }
    return 0;
}
