// Tests of the debug shapes: the solids the drawer builds, and what its cubes, boxes and spheres draw.
#include "qgShape3D.h"

#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "shdStateSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

// No device is set up here. The shapes add records with their points to the draw list of the
// engine made by Create, and the helpers count in that list. A qgShape3D built locally in a test
// records into the same list as the engine's own.
class qgShape3DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        ASSERT_NE(m_Engine, nullptr);
        m_Engine->ClearDrawList();
    }
    void TearDown() override { qgEngineDx::Destroy(); }

    // The records of one kind, and the triangles of all triangle records.
    uint32_t Count(qgDrawRecord::Kind kind) const
    {
        uint32_t n = 0;
        for (const qgDrawRecord& r : m_Engine->GetDrawList())
            n += r.m_Kind == kind ? 1 : 0;
        return n;
    }
    // Three points make one triangle. The division drops a remainder, so a record with four points
    // counts as one.
    uint32_t Triangles() const
    {
        uint32_t n = 0;
        for (const qgDrawRecord& r : m_Engine->GetDrawList())
            if (r.m_Kind == qgDrawRecord::Kind_Triangles)
                n += uint32_t(r.m_Points.size() / 3);
        return n;
    }
    // The distinct edges that the lines and strips drew, as pairs of rounded points.
    std::set<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>> Edges() const
    {
        // Coordinates are rounded to hundredths and kept as integers, so a corner reached by
        // different sums still compares equal: 1.999999 and 2.0 both become 200.
        auto key = [](const P3f& p) {
            return std::make_tuple(int(std::lround(p.x * 100)), int(std::lround(p.y * 100)),
                                   int(std::lround(p.z * 100)));
        };
        std::set<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>> edges;
        for (const qgDrawRecord& r : m_Engine->GetDrawList())
        {
            // Triangle records are passed over; otherwise the sides and diagonals of the faces
            // would count as edges.
            if (r.m_Kind != qgDrawRecord::Kind_Line && r.m_Kind != qgDrawRecord::Kind_LineStrip)
                continue;
            // A record of n points gives n - 1 segments. Writing i + 1 < size keeps an empty
            // record from wrapping the unsigned size below zero.
            for (size_t i = 0; i + 1 < r.m_Points.size(); ++i)
            {
                auto a = key(r.m_Points[i]);
                auto b = key(r.m_Points[i + 1]);
                // The smaller end goes first, so an edge drawn in either direction, or twice, is
                // held once in the set.
                edges.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
            }
        }
        return edges;
    }

    qgEngineDx* m_Engine = nullptr;
};

TEST_F(qgShape3DTest, WireCubesDrawEdgesAndFacesByTheirColoursAlpha)
{
    struct Case
    {
        const char* m_Name;
        uint32_t m_Line;
        uint32_t m_Fill;
        uint32_t m_Triangles;
        size_t m_Edges;
    };
    // Only a colour's alpha decides whether its part is drawn: 0x00FF0000 draws nothing, while an
    // alpha of 1 in 0x01FF0000 is enough. Six faces of two triangles give 12 triangles, and a cube
    // has 12 edges.
    const Case cases[] = {
        {"both transparent", 0x00FF0000, 0x0000FF00, 0, 0},
        {"fill only", 0x00FF0000, 0xFF00FF00, 12, 0},
        {"line only", 0x80FF0000, 0x00000000, 0, 12},
        {"both", 0x01FF0000, 0x010000FF, 12, 12},
    };
    qgShape3D shapes;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Engine->ClearDrawList();
        shapes.DrawWireCube(P3f(10, 20, 30), 4.0f, c.m_Line, c.m_Fill);
        EXPECT_EQ(Triangles(), c.m_Triangles);
        EXPECT_EQ(Edges().size(), c.m_Edges);
        // The size is the full edge length, so a cube of 4 about x = 10 has its corners at 8 and
        // 12. These values are exact in a float, which allows the comparison without a tolerance.
        for (const qgDrawRecord& r : m_Engine->GetDrawList())
            for (const P3f& p : r.m_Points)
            {
                EXPECT_EQ(std::fabs(p.x - 10.0f), 2.0f);
                EXPECT_EQ(std::fabs(p.z - 30.0f), 2.0f);
            }
    }
    // The cube's faces come before its edges; the box draws its edges first.
    m_Engine->ClearDrawList();
    shapes.DrawWireCube(P3f(0, 0, 0), 1.0f, 0xFFFFFFFF, 0xFFFFFFFF);
    ASSERT_FALSE(m_Engine->GetDrawList().empty());
    EXPECT_EQ(m_Engine->GetDrawList().front().m_Kind, qgDrawRecord::Kind_Triangles);
    // The list is emptied between the two shapes, because front must be the first record of the
    // box and the counts below must hold the box alone.
    m_Engine->ClearDrawList();
    shapes.DrawWireBox(P3f(0, 0, 0), P3f(1, 2, 3), 0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(m_Engine->GetDrawList().front().m_Kind, qgDrawRecord::Kind_LineStrip);
    // Ten points give nine segments and the three single lines add the rest: 9 + 3 = 12 distinct
    // edges, so none is drawn twice.
    EXPECT_EQ(m_Engine->GetDrawList().front().m_Points.size(), 10u);
    EXPECT_EQ(Count(qgDrawRecord::Kind_Line), 3u);
    EXPECT_EQ(Edges().size(), 12u);
    EXPECT_EQ(Triangles(), 12u);
}

TEST_F(qgShape3DTest, TheSolidsHaveTheirSizesAndUnitOutwardNormals)
{
    // The solids are there as soon as the object is constructed; Init is not needed for them.
    const qgShape3D shapes;
    struct Case
    {
        const char* m_Name;
        const qgShape3D::Mesh* m_Mesh;
        uint32_t m_Triangles;
        float m_MaxExtent;
    };
    // The extent is the largest absolute coordinate on any axis: the radius for the sphere, half
    // the side for the box, and 0.55 + 0.05 = 0.6 for the torus.
    const Case cases[] = {
        {"sphere", &shapes.GetSphere(), 2 * 8 * 7, 1.0f},
        {"torus", &shapes.GetTorus(), 2 * 4 * 16, 0.6f},
        {"box", &shapes.GetBox(), 12, 0.5f},
        {"cylinder", &shapes.GetCylinder(), 2 * 12 + 2 * 12, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const qgShape3D::Mesh& mesh = *c.m_Mesh;
        EXPECT_EQ(mesh.GetTriangleCount(), c.m_Triangles);
        // This has to stop the test when it fails, since the loop below reads the normals with the
        // index of the positions.
        ASSERT_EQ(mesh.m_Normals.size(), mesh.m_Positions.size());
        float extent = 0.0f;
        for (size_t i = 0; i < mesh.m_Positions.size(); ++i)
        {
            EXPECT_NEAR(mesh.m_Normals[i].Length(), 1.0f, 1e-5f);
            extent = std::max({extent, std::fabs(mesh.m_Positions[i].x), std::fabs(mesh.m_Positions[i].y),
                               std::fabs(mesh.m_Positions[i].z)});
        }
        EXPECT_NEAR(extent, c.m_MaxExtent, 1e-5f);
        // Every triangle faces the way its vertices' normals point: outward, counter-clockwise from outside.
        for (size_t t = 0; t < mesh.m_Indices.size(); t += 3)
        {
            ASSERT_LT(mesh.m_Indices[t + 2], mesh.m_Positions.size());
            const P3f& a = mesh.m_Positions[mesh.m_Indices[t]];
            const P3f& b = mesh.m_Positions[mesh.m_Indices[t + 1]];
            const P3f& d = mesh.m_Positions[mesh.m_Indices[t + 2]];
            // The cross product points towards a viewer who sees a, b, d counter-clockwise. For
            // (0,0,0.5), (0.5,0,0.5), (0,0.5,0.5) it is (0,0,0.25), and with three normals of
            // (0,0,1) the dot product is 0.75. Only the sign matters, so the sum of the normals is
            // not scaled. A triangle without area gives 0 and fails as well.
            const P3f face = (b - a).Cross(d - a);
            const P3f n = mesh.m_Normals[mesh.m_Indices[t]] + mesh.m_Normals[mesh.m_Indices[t + 1]] +
                          mesh.m_Normals[mesh.m_Indices[t + 2]];
            EXPECT_GT(face.Dot(n), 0.0f) << "triangle " << t / 3;
        }
    }
    // The sphere's normals are its points; the torus's tube has radius 0.05 about the 0.55 circle.
    for (size_t i = 0; i < shapes.GetSphere().m_Positions.size(); ++i)
        EXPECT_NEAR((shapes.GetSphere().m_Positions[i] - shapes.GetSphere().m_Normals[i]).Length(), 0.0f, 1e-6f);
    for (const P3f& p : shapes.GetTorus().m_Positions)
    {
        // The torus lies around the z axis. The distance from the axis less 0.55 is the offset
        // from the tube's centre circle in the plane, and with z it gives the distance to that
        // circle. The point (0.6, 0, 0) has the offset 0.05 and z = 0, thus 0.05.
        const float ring = std::sqrt(p.x * p.x + p.y * p.y) - 0.55f;
        EXPECT_NEAR(std::sqrt(ring * ring + p.z * p.z), 0.05f, 1e-5f);
    }
}

TEST_F(qgShape3DTest, SpheresAndTrianglesDrawTheirPoints)
{
    qgShape3D shapes;
    shapes.DrawSphere(P3f(5, 0, 0), 2.0f, 0xFF00FF00);
    ASSERT_EQ(Count(qgDrawRecord::Kind_Triangles), 1u);
    EXPECT_EQ(Triangles(), shapes.GetSphere().GetTriangleCount());
    // The recorded points are already placed in the world, so each lies at the radius from the
    // centre given in the call.
    for (const P3f& p : m_Engine->GetDrawList().front().m_Points)
        EXPECT_NEAR((p - P3f(5, 0, 0)).Length(), 2.0f, 1e-5f);
    m_Engine->ClearDrawList();
    // The fourth point starts a triangle that is never completed and adds nothing to the count.
    shapes.DrawTriangles({P3f(0, 0, 0), P3f(1, 0, 0), P3f(0, 1, 0), P3f(1, 1, 1)}, 0x80FFFFFF);
    EXPECT_EQ(Triangles(), 1u);
    shapes.DrawTriangles({P3f(0, 0, 0), P3f(1, 0, 0)}, 0x80FFFFFF);
    // Two points make no triangle and leave no record behind; the one counted here comes from the
    // call before.
    EXPECT_EQ(Count(qgDrawRecord::Kind_Triangles), 1u);
}

} // namespace

TEST_F(qgShape3DTest, TheSolidMaterialIsBlackButItsMagentaDiffuse)
{
    qgShape3D& shapes = m_Engine->GetShape3D();
    // InitDirect3D is not called in this fixture, so the test runs Init itself before it reads the
    // material.
    shapes.Init();
    const float* v = shapes.GetSolidMaterial().Values;
    // Diffuse (red, green, blue, alpha), then ambient, specular, emissive and the power.
    const float expected[17] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 17; ++i)
        EXPECT_FLOAT_EQ(v[i], expected[i]) << i;
}

TEST_F(qgShape3DTest, InitGivesThePassesTheirStates)
{
    qgShape3D& shapes = m_Engine->GetShape3D();
    shapes.Init();
    // The result is wider than a state's value, so -1 can mean that the set has no entry for the
    // state and cannot be mistaken for a value. The row for solid culling expects just that: the
    // pass leaves culling alone.
    auto value = [](const shdStateSet& set, uint32_t state) -> int64_t {
        for (const shdStateSet::RenderEntry& e : set.GetRenderStates())
            if (e.m_State == state)
                return e.m_Value;
        return -1;
    };
    const struct
    {
        const char* m_Name;
        const shdStateSet& m_Set;
        uint32_t m_State;
        int64_t m_Value;
    } cases[] = {
        // Colour writes of red, green and blue; blending by the source's alpha (blending is on by default); unlit.
        {"line colour writes", shapes.GetLinePass(), 168, 7},
        {"line source", shapes.GetLinePass(), 19, 5},
        {"line destination", shapes.GetLinePass(), 20, 6},
        {"line lighting", shapes.GetLinePass(), 137, 0},
        // The solid pass is lit (the default) with vertex colours off, and keeps culling.
        {"solid colour writes", shapes.GetSolidPass(), 168, 7},
        {"solid vertex colours", shapes.GetSolidPass(), 141, 0},
        {"solid culling", shapes.GetSolidPass(), 22, -1},
        // The wire-frame pass: the solid one, unculled, in wire frame.
        {"wire culling", shapes.GetWirePass(), 22, 1},
        {"wire fill", shapes.GetWirePass(), 8, 2},
        {"wire vertex colours", shapes.GetWirePass(), 141, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(c.m_Set, c.m_State), c.m_Value) << c.m_Name;
    // Stage 0 selects the diffuse colour in the line pass (its alpha operation selects by default).
    uint32_t selects = 0;
    // Matching entries are counted instead of looked up, so an entry given twice fails the test as
    // a missing one does.
    for (const shdStateSet::StageEntry& e : shapes.GetLinePass().GetTextureStageStates())
        if (e.m_Stage == 0 && e.m_State == 1 && e.m_Value == 2)
            ++selects;
    EXPECT_EQ(selects, 1u);
}
