// Tests of the tri-mesh file, its vertex ranges and its refusals, and of the picking hull's ray tests.
#include "mshTriMesh.h"
#include "mshPickingHull.h"
#include "qgMeshBytes.h"
#include "qgMeshStreams.h"
#include "qgReportCatch.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkFile.h"
#include "qmRay.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

namespace {

// The two-part mesh of the vertex-range case: indices 0 1 2 2 1 3 4 5 6 6 5 7 over eight vertices.
boost::shared_ptr<qgTriMeshdata> TwoPartMeshData()
{
    // Row i / 2 is an integer division made before the cast, so the eight vertices form four rows
    // of two. Vertex 7 becomes (1, 3, 0), which is also the far corner of the box that the load
    // test sets as bounds.
    boost::shared_ptr<qgTriMeshdata> data = qkSHARED_NEW(23, qgTriMeshdata);
    for (int i = 0; i < 8; ++i)
        data->m_Positions.push_back(P3f(float(i % 2), float(i / 2), 0));
    // The first six indices stay within vertices 0 to 3 and the last six within 4 to 7. The two
    // parts share no vertex, so a vertex range taken from the wrong part shows at once.
    data->m_Indices = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    data->m_Name = "QKBuilding";
    return data;
}

template <class Value> bool WriteFile(const std::string& path, Value& value)
{
    qkFile file(path.c_str(), "wb");
    // Serialize both reads and writes and takes nothing but the stream, so the direction has to be
    // set on the file before the call.
    file.SetMode(qkSTREAM_MODE_WRITE);
    // The file object ends with this function, before the caller opens the same path for reading.
    return value.Serialize(file);
}

} // namespace

TEST(mshTriMeshTest, LoadsTwoPartsAndTheirVertexRanges)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("mshTriMesh"));
    boost::shared_ptr<qgTriMeshdata> data = TwoPartMeshData();
    // The mesh data goes beside the mesh under the same bare name that SetFileNames stores below.
    // Load has to find it from the mesh's own folder.
    ASSERT_TRUE(WriteFile((folder.Path() / "two.trdt").string(), *data));
    mshTriMesh written;
    // An index range is a start and an end that is not included: 0 to 6 and 6 to 12 cover the
    // twelve indices without overlap.
    written.AddSubMesh("Walls", 0, 6);
    written.AddSubMesh("Roof", 6, 12);
    written.SetFileNames("two.trdt", "two.skin", "");
    written.SetBounds(qmSphere(P3f(0.5f, 1.5f, 0), 2.0f), qmBox3f(P3f(0, 0, 0), P3f(1, 3, 0)));
    const std::string path = (folder.Path() / "two.tmsh").string();
    ASSERT_TRUE(WriteFile(path, written));

    mshTriMesh mesh;
    EXPECT_TRUE(mesh.Load(path.c_str()));
    ASSERT_EQ(mesh.GetSubMeshCount(), 2u);
    EXPECT_STREQ(mesh.GetShaderName(1).c_str(), "Roof");
    EXPECT_EQ(mesh.GetIndexRange(1), mshTriMesh::Range(6, 12));
    // Vertex ranges include both ends, unlike index ranges. Indices 0 1 2 2 1 3 have 0 as lowest
    // and 3 as highest vertex, hence (0, 3).
    EXPECT_EQ(mesh.GetVertexRange(0), mshTriMesh::Range(0, 3));
    EXPECT_EQ(mesh.GetVertexRange(1), mshTriMesh::Range(4, 7));
    EXPECT_STREQ(mesh.GetMeshDataName().c_str(), "QKBuilding");
    EXPECT_STREQ(mesh.GetSkinFile().c_str(), "two.skin");
    EXPECT_EQ(mesh.GetBoundingSphere().m_Radius, 2.0f);
    EXPECT_EQ(mesh.GetBoundingBox().m_Max, P3f(1, 3, 0));
}

TEST(mshTriMeshTest, WritesTheTaggedLayout)
{
    mshTriMesh mesh;
    mesh.AddSubMesh("A", 0, 3);
    mesh.SetFileNames("m.trdt", "", "morph.mrph");
    qgMeshBytes expected;
    expected.U32(0x8000006Cu).U16(0xBEBE).U32(1).Str("A").U32(1).U32(0).U32(3).Str("m.trdt");
    // SetBounds was not called on this mesh, so its bounds are written as ten zeros: four floats
    // here for the sphere and six from the loop for the box.
    expected.U32(100).F32(0).F32(0).F32(0).F32(0);
    for (int i = 0; i < 6; ++i)
        expected.F32(0);
    // An empty skin name is still written as a string. Leaving it out would make a reader take the
    // morph name for the skin.
    expected.Str("").Str("morph.mrph").U16(0xEDED);
    EXPECT_EQ(qgWrittenBytes([&](qkStreamIO& stream) { mesh.Serialize(stream); }), expected.m_Data);
}

TEST(mshTriMeshTest, BadRangesAreDroppedAndBadNamesForgotten)
{
    mshTriMesh mesh;
    // The ranges are judged against twelve indices. Reversed starts after its end and Past ends at
    // 13. Empty holds nothing but starts at a real index, 3, while AtEnd starts at 12, one after
    // the last index, 11.
    mesh.AddSubMesh("Good", 0, 6);
    mesh.AddSubMesh("Reversed", 6, 3);
    mesh.AddSubMesh("Past", 6, 13);
    mesh.AddSubMesh("Empty", 3, 3);
    mesh.AddSubMesh("AtEnd", 12, 12);
    mesh.AddSubMesh("NoRange", 0, 0);
    // Each name leaves the folder in its own way: by a parent step, by a path from the root and by
    // a drive prefix.
    mesh.SetFileNames("..\\up.trdt", "/abs.skin", "c:morph");
    std::string bytes = qgWrittenBytes([&](qkStreamIO& stream) { mesh.Serialize(stream); });
    // The last range's pair is removed and the range count lowered by one: five ranges for six names.
    const size_t rangeCount = bytes.find(std::string("\x06\x00\x00\x00\x00\x00\x00\x00", 8), 10);
    // The pattern is the count 6 in little-endian order followed by the zero start of the first
    // range. The search begins at byte 10, after the tag (4), the marker (2) and the name count
    // (4), which is also 6.
    ASSERT_NE(rangeCount, std::string::npos);
    bytes[rangeCount] = 5;
    // The pairs start 4 bytes after the count and take 8 bytes each, so skipping five of them
    // lands on the sixth, the one of NoRange.
    bytes.erase(rangeCount + 4 + 5 * 8, 8);

    qgReportCatch reports;
    qgReadStream in(bytes);
    mshTriMesh read;
    // A bad file name does not fail the read; the name is emptied and reported.
    EXPECT_TRUE(read.Serialize(in.Get()));
    EXPECT_TRUE(read.GetMeshDataFile().IsEmpty());
    EXPECT_TRUE(read.GetSkinFile().IsEmpty());
    EXPECT_TRUE(read.GetMorphFile().IsEmpty());
    EXPECT_TRUE(reports.Has("leaves the mesh's folder"));
    // Past and AtEnd are wrong only when compared with the real index count, so the mesh data must
    // be set before the ranges are checked.
    read.SetMeshData(TwoPartMeshData());
    read.UpdateAllVertexRange();
    ASSERT_EQ(read.GetSubMeshCount(), 2u);
    EXPECT_STREQ(read.GetShaderName(0).c_str(), "Good");
    EXPECT_STREQ(read.GetShaderName(1).c_str(), "Empty");
    // The range 3 to 3 holds no index, so the vertex at its start stands for both ends: index 3
    // has the value 2.
    EXPECT_EQ(read.GetVertexRange(1), mshTriMesh::Range(2, 2));
    for (const char* dropped : {"<Reversed>", "<Past>", "<AtEnd>", "<NoRange> has no index range"})
        EXPECT_TRUE(reports.Has(dropped)) << dropped;
}

TEST(mshTriMeshTest, CutOrMissingFilesLeaveNoSubMeshes)
{
    mshTriMesh mesh;
    mesh.AddSubMesh("A", 0, 3);
    mesh.SetFileNames("m.trdt", "s.skin", "");
    const std::string bytes = qgWrittenBytes([&](qkStreamIO& stream) { mesh.Serialize(stream); });
    // The loop tries each shorter length, from nothing up to one byte less than the whole, so even
    // a file that lacks half of its closing marker has to be refused.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        qgReportCatch reports;
        qgReadStream in(bytes.substr(0, length));
        mshTriMesh read;
        EXPECT_FALSE(read.Serialize(in.Get()));
        // In the longer cuts the name and range were already read when the data ran out, so a
        // failed read has to drop what it had gathered.
        EXPECT_EQ(read.GetSubMeshCount(), 0u);
        EXPECT_TRUE(read.GetMeshDataFile().IsEmpty());
    }
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("mshTriMesh"));
    const std::string missing = (folder.Path() / "none.tmsh").string();
    qgReportCatch reports;
    mshTriMesh none;
    EXPECT_FALSE(none.Load(missing.c_str())) << "a file that does not open is not read";
    EXPECT_TRUE(reports.Has(("failed to open file <" + missing + ">").c_str()));
    EXPECT_EQ(none.GetSubMeshCount(), 0u);
    // After a failed load the mesh still hands out a mesh data object, an empty one, and not a
    // null pointer.
    ASSERT_TRUE(none.GetMeshData());
    EXPECT_TRUE(none.GetMeshData()->m_Positions.empty());
}

namespace {

// Two triangles facing +Z stacked along Z: the first at z = 0, the second at z = 5, then one facing -Z.
qgTriMeshdata StackedTriangles()
{
    qgTriMeshdata data;
    data.m_Positions = {P3f(0, 0, 0), P3f(1, 0, 0), P3f(0, 1, 0), P3f(0, 0, 5), P3f(1, 0, 5),
                        P3f(0, 1, 5), P3f(0, 0, 9), P3f(0, 1, 9), P3f(1, 0, 9)};
    // The winding sets the facing. The first two triangles have edges along +X then +Y, whose
    // cross product is +Z; the third lists its last two corners the other way round, which gives
    // -Z.
    data.m_Indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    return data;
}

} // namespace

TEST(mshPickingHullTest, BuildsWholeTrianglesOnly)
{
    qgTriMeshdata data = StackedTriangles();
    // Seven indices make 7 / 3 = 2 triangles; the leftover index 6 is ignored.
    data.m_Indices = {0, 1, 2, 3, 4, 5, 6};
    const mshPickingHull hull(data.m_Positions, data);
    ASSERT_EQ(hull.GetTriangleCount(), 2u);
    EXPECT_EQ(hull.GetTriangle(1).m_Vertex, P3f(0, 0, 5));
    // A triangle is kept as one corner and two edges from it: (0, 1, 5) minus (0, 0, 5) is (0, 1,
    // 0).
    EXPECT_EQ(hull.GetTriangle(1).m_Edge2, P3f(0, 1, 0));
}

TEST(mshPickingHullTest, RayTestsByOrderDistanceAndFacing)
{
    const qgTriMeshdata data = StackedTriangles();
    const mshPickingHull hull(data.m_Positions, data);
    struct RayCase
    {
        const char* m_Name;
        qmRay m_Ray;
        bool m_Nearest;
        bool m_TwoSided;
        bool m_Hit;
        float m_HitZ;
    };
    // From z = 7 looking down: the facing triangles are at distances 7 and 2; the list order gives z = 0 first.
    const qmRay down(P3f(0.2f, 0.2f, 7), P3f(0, 0, -1));
    const RayCase cases[] = {
        {"first in list order", down, false, false, true, 0.0f},
        {"nearest", down, true, false, true, 5.0f},
        // The back-facing triangle at z = 9 lies as far behind as the one at z = 5 ahead: the earlier stays.
        {"nearest two-sided tie", down, true, true, true, 5.0f},
        // Looking up from below z = 0, only the back of the first two and the front of the third are seen.
        {"back faces one-sided", qmRay(P3f(0.2f, 0.2f, -1), P3f(0, 0, 1)), true, false, true, 9.0f},
        {"beside the triangles", qmRay(P3f(2, 2, 7), P3f(0, 0, -1)), true, true, false, 0.0f},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The start value of -1 matches no expected height, so a hit that leaves the point unset
        // is noticed.
        P3f hit(-1, -1, -1);
        P3f normal;
        EXPECT_EQ(hull.IntersectRay(hit, normal, c.m_Ray, c.m_Nearest, c.m_TwoSided), c.m_Hit);
        if (c.m_Hit)
        {
            EXPECT_FLOAT_EQ(hit.z, c.m_HitZ);
        }
    }
    // A ray that meets only the back of a triangle: two-sided only.
    qgTriMeshdata single;
    single.m_Positions = {P3f(0, 0, 0), P3f(1, 0, 0), P3f(0, 1, 0)};
    single.m_Indices = {0, 1, 2};
    const mshPickingHull one(single.m_Positions, single);
    const qmRay fromBelow(P3f(0.2f, 0.2f, -3), P3f(0, 0, 1));
    P3f hit;
    P3f normal;
    EXPECT_FALSE(one.IntersectRay(hit, normal, fromBelow, true, false));
    EXPECT_FALSE(one.HitTest(fromBelow));
    EXPECT_TRUE(one.IntersectRay(hit, normal, fromBelow, true, true));
    // The normal is the triangle's own and is not turned towards the ray: here it points the same
    // way as the ray travels.
    EXPECT_EQ(normal, P3f(0, 0, 1));
    // HitTest takes no two-sided switch and counts front faces only, so the same triangle is
    // missed from below and hit from above.
    EXPECT_TRUE(one.HitTest(qmRay(P3f(0.2f, 0.2f, 3), P3f(0, 0, -1))));
}
