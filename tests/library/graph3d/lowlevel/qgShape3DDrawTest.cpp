// Tests of the debug shapes' drawing on the null device: the line ring, strips, triangle sets with and without
// outline, solid boxes and spheres at their transforms, lit or flat, and textured quads.
#include "qgShape3D.h"

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qmMatrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The fixture works on the one engine that qgEngineDx::Create makes, with the null machine in
// place of a real device, so the tests judge a shape by the calls and states the device holds
// afterwards. A test calls Record, draws, then reads Draws. The device keeps its states from one
// draw to the next within a test.
class qgShape3DDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        // The && keeps Begin3D from running when InitDirect3D fails. A failed assertion here skips
        // the test's body, but GoogleTest still runs TearDown.
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(Shapes().IsInitialised());
    }
    void TearDown() override
    {
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    qgShape3D& Shapes() { return m_Engine->GetShape3D(); }
    pfRenderDevice& Device() { return m_Engine->GetDevice(); }
    void Record()
    {
        Device().RecordCalls(true);
        // The log is not cleared; its present length marks where the test's own calls begin. The
        // length is read after recording is switched on, so it fits whatever that call leaves in
        // the log.
        m_Start = Device().GetCalls().size();
    }
    // The draws the device was given since Record.
    std::vector<pfDeviceCall> Draws() const
    {
        // The result is a copy, so it stays valid while further draws lengthen the device's own
        // list.
        std::vector<pfDeviceCall> draws;
        const std::vector<pfDeviceCall>& calls = m_Engine->GetDevice().GetCalls();
        for (size_t i = m_Start; i < calls.size(); ++i)
            if (calls[i].m_Kind == pfDeviceCall::Draw)
                draws.push_back(calls[i]);
        return draws;
    }
    const qmMatrix& World() const { return m_Engine->GetWorldMatrix(); }

    qgEngineDx* m_Engine = nullptr;
    size_t m_Start = 0;
};

// A shader object as the draws see it: a shared reference whose RenderPass applies a pass.
struct CountingShader
{
    // Noting each index lets a test check both which pass was applied and how often. The true
    // result reports the pass as applied.
    bool RenderPass(uint32_t index)
    {
        m_Passes.push_back(index);
        return true;
    }
    std::vector<uint32_t> m_Passes;
};

constexpr uint32_t LINE_STRIP = 3, TRIANGLE_LIST = 4, TRIANGLE_STRIP = 5;
constexpr uint32_t RS_FILLMODE = 8, RS_SPECULARENABLE = 29, RS_LIGHTING = 137, FILL_WIREFRAME = 2, FILL_SOLID = 3;

} // namespace

TEST_F(qgShape3DDrawTest, LinesFillTheRingAndTheLastThatWouldReachItsEndStartsItAgain)
{
    const qgVBDx& buffer = *Shapes().GetLineBuffer();
    Record();
    for (uint32_t call = 1; call <= 255; ++call)
    {
        // DrawLine returns the write position behind its two vertices: 2 after the first line, 510
        // after the 255th.
        ASSERT_EQ(Shapes().DrawLine(P3f(0, 0, 0), P3f(1, 1, 1), 0xFFFF0000, 0xFF00FF00), 2 * call);
        // The first lock discards; the others write behind the lines drawn.
        ASSERT_EQ(buffer.GetLastLockFlags(), call == 1 ? 0x2800u : 0x1800u) << call;
    }
    // Vertices 0 to 509 are used; the 256th line finds 510 + 2 reaching the end and starts again at 0.
    EXPECT_EQ(Shapes().DrawLine(P3f(0, 0, 0), P3f(1, 1, 1), 0xFFFFFFFF), 2u);
    // 510 + 2 equals the buffer's 512 vertices, and reaching the end already counts as having no
    // room. So 255 lines fit in one round, not 256, and the restart discards as the very first
    // lock did.
    EXPECT_EQ(buffer.GetLastLockFlags(), 0x2800u);
    const std::vector<pfDeviceCall> draws = Draws();
    ASSERT_EQ(draws.size(), 256u);
    // Each line is a draw of its own with one primitive. Line i starts at vertex 2 * i, so the
    // last before the restart starts at 508.
    for (uint32_t i = 0; i < 255; ++i)
        ASSERT_EQ(draws[i], (pfDeviceCall{pfDeviceCall::Draw, LINE_STRIP, 2 * i, 1})) << i;
    EXPECT_EQ(draws[255], (pfDeviceCall{pfDeviceCall::Draw, LINE_STRIP, 0, 1}));
}

TEST_F(qgShape3DDrawTest, StripsDrawOneSegmentLessThanTheirPointsAndLongOnesInJoiningPieces)
{
    struct Case
    {
        uint32_t points;
        std::vector<uint32_t> segments; // per draw
    };
    // A piece holds at most 512 points, thus 511 segments, and the next piece begins with the last
    // point of the one before. 1200 points are cut into points 0 to 511, 511 to 1022 and 1022 to
    // 1199, which gives 511 + 511 + 177 = 1199 segments. Without the repeated point a gap would
    // show at each cut.
    const Case cases[] = {
        {0, {}}, {1, {}}, {2, {1}}, {3, {2}}, {512, {511}}, {1200, {511, 511, 177}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points);
        std::vector<P3f> points;
        for (uint32_t i = 0; i < c.points; ++i)
            points.push_back(P3f(float(i), 0.0f, 0.0f));
        Record();
        Shapes().DrawLineStrip(points, 0xFF00FF00);
        const std::vector<pfDeviceCall> draws = Draws();
        ASSERT_EQ(draws.size(), c.segments.size());
        // Only the primitive type and the segment count are compared; the vertex a piece starts at
        // is left open.
        for (size_t i = 0; i < draws.size(); ++i)
        {
            EXPECT_EQ(draws[i].m_A, LINE_STRIP);
            EXPECT_EQ(draws[i].m_C, c.segments[i]);
        }
    }
}

TEST_F(qgShape3DDrawTest, TrianglesDrawWithTheShadersPassAndTheirOutlineOnlyWhenItHasAColour)
{
    const std::vector<P3f> points = {P3f(0, 0, 0), P3f(1, 0, 0), P3f(0, 1, 0),
                                     P3f(1, 1, 0), P3f(2, 1, 0), P3f(1, 2, 0)};
    struct Case
    {
        uint32_t outline;
        size_t draws;
    };
    for (const Case& c : {Case{0, 1}, Case{0xFFFFFF00, 2}})
    {
        SCOPED_TRACE(c.outline);
        auto shader = std::make_shared<CountingShader>();
        // An outline leaves the device in wire frame, so the fill mode is set to a known value
        // before each case. The case without an outline then shows that the mode is still solid
        // after the call.
        Device().SetRenderState(RS_FILLMODE, FILL_SOLID);
        Record();
        Shapes().DrawTriangles(shader, points, 0xFF0000FF, c.outline);
        // The pass is applied once even when there is an outline: the second draw changes device
        // states and does not go through the shader again.
        EXPECT_EQ(shader->m_Passes, std::vector<uint32_t>{0});
        const std::vector<pfDeviceCall> draws = Draws();
        ASSERT_EQ(draws.size(), c.draws);
        // The six points are two triangles. The outline draws the same vertices from 0 once more,
        // so both records are equal.
        for (const pfDeviceCall& draw : draws)
            EXPECT_EQ(draw, (pfDeviceCall{pfDeviceCall::Draw, TRIANGLE_LIST, 0, 2}));
        EXPECT_EQ(Device().GetRenderState(pfD3DRS_CULLMODE), uint32_t(pfD3DCULL_NONE));
        // The outline is drawn in wire frame in the texture factor's colour, and those states stay.
        EXPECT_EQ(Device().GetRenderState(RS_FILLMODE), c.outline != 0 ? FILL_WIREFRAME : FILL_SOLID);
        if (c.outline != 0)
        {
            EXPECT_EQ(Device().GetRenderState(60), c.outline);
            EXPECT_EQ(Device().GetTextureStageState(0, 2), 3u);
        }
    }
    // A list through the current world matrix, which it keeps.
    qmMatrix moved(true);
    moved.SetTranslation(P3f(5, 6, 7));
    m_Engine->SetWorldMatrix(moved, true);
    Record();
    Shapes().DrawTriangleList(points, 0xFF00FF00);
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_TRUE(World().IsEqual(moved));
}

TEST_F(qgShape3DDrawTest, BoxesAndSpheresArePlacedByTheirTransformThenTheBase)
{
    struct Case
    {
        const char* name;
        bool sphere;
        P3f translation; // of the base
        P3f scale;       // expected
        P3f position;    // expected
    };
    // The box mesh has sides of length 1 about its centre, so its scale is the box's full size and
    // its position the midpoint: (0,0,0)-(2,4,6) gives scale (2,4,6) at (1,2,3). The sphere mesh
    // has radius 1, so its scale is the radius itself. The base is applied last, which moves x
    // from 1 to 11 without touching the scale.
    const Case cases[] = {
        {"box (0,0,0)-(2,4,6)", false, P3f(0, 0, 0), P3f(2, 4, 6), P3f(1, 2, 3)},
        {"the same box on a moved base", false, P3f(10, 0, 0), P3f(2, 4, 6), P3f(11, 2, 3)},
        {"sphere of radius 3 at (1,1,1)", true, P3f(0, 0, 0), P3f(3, 3, 3), P3f(1, 1, 1)},
        {"the same sphere on a moved base", true, P3f(0, 0, -5), P3f(3, 3, 3), P3f(1, 1, -4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        qmMatrix base(true);
        base.SetTranslation(c.translation);
        Record();
        if (c.sphere)
            Shapes().DrawSphere(base, P3f(1, 1, 1), 3.0f, 0xFF00FF00, false);
        else
            Shapes().DrawBox(base, P3f(0, 0, 0), P3f(2, 4, 6), 0xFF00FF00, false);
        // Neither the base nor the shape is rotated, so the diagonal of the world matrix holds the
        // plain scale.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(World().At(axis, axis), (&c.scale.x)[axis]) << axis;
        EXPECT_FLOAT_EQ(World().GetTranslation().x, c.position.x);
        EXPECT_FLOAT_EQ(World().GetTranslation().y, c.position.y);
        EXPECT_FLOAT_EQ(World().GetTranslation().z, c.position.z);
        // The engine's matrix must also have reached the device. Element 12 is the x translation
        // in Direct3D's row-vector layout.
        float device[16];
        Device().GetTransform(pfD3DTS_WORLD, device);
        EXPECT_FLOAT_EQ(device[12], c.position.x);
        const std::vector<pfDeviceCall> draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        // The whole mesh goes out in a single draw from 0, so the primitive count is that of the
        // mesh.
        const qgShape3D::Mesh& mesh = c.sphere ? Shapes().GetSphere() : Shapes().GetBox();
        EXPECT_EQ(draws[0], (pfDeviceCall{pfDeviceCall::Draw, TRIANGLE_LIST, 0, mesh.GetTriangleCount()}));
    }
}

TEST_F(qgShape3DDrawTest, AFlatSolidTakesItsColourAsEmissiveALitOneTheFactorAndTheCameraLight)
{
    Shapes().DrawBox(qmMatrix(true), P3f(0, 0, 0), P3f(1, 1, 1), 0xFF336699, false);
    pfD3DMATERIAL9 material;
    Device().GetMaterial(material);
    // Values 12 to 15 are the emissive red, green, blue and alpha. The colour is read as alpha,
    // red, green, blue from the top byte down, so 0x33 is red and gives 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(material.Values[12], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(material.Values[13], 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(material.Values[14], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(material.Values[15], 1.0f);
    // Lighting stays on for a flat solid too, because the fixed pipeline adds a material's
    // emissive colour only when it lights.
    EXPECT_EQ(Device().GetRenderState(RS_LIGHTING), 1u);

    // Lit: the camera at (0, -10, 5) looking at the origin; the shape light stands there while the solid draws
    // and the frame's lights are reset after.
    qmMatrix view;
    view.LookAtRH(P3f(0, -10, 5), P3f(0, 0, 0), P3f(0, 0, 1));
    // The view has to be set before the sphere is drawn, since the shape light takes its position
    // from the camera.
    m_Engine->SetViewMatrix(view, true);
    Record();
    Shapes().DrawSphere(P3f(0, 0, 0), 2.0f, 0xFF00FF00, true);
    EXPECT_EQ(Device().GetRenderState(60), 0xFF00FF00u);
    EXPECT_EQ(Device().GetRenderState(RS_SPECULARENABLE), 1u);
    Device().GetMaterial(material);
    // Emissive red is 64 / 255, about a quarter, although the sphere's colour has no red. In the
    // lit case the material is therefore not the carrier of the colour; the texture factor checked
    // above is.
    EXPECT_NEAR(material.Values[12], 0.251f, 0.001f);
    EXPECT_FLOAT_EQ(material.Values[16], 80.0f);
    const float* eye = Shapes().GetShapeLight().GetWorldPosition();
    EXPECT_NEAR(eye[0], 0.0f, 1e-4f);
    EXPECT_NEAR(eye[1], -10.0f, 1e-4f);
    EXPECT_NEAR(eye[2], 5.0f, 1e-4f);
    // Draws keeps draw calls only, so the light switches are looked up in the raw log. The flags
    // do not tell their order; the count of zero lit lights below shows that none stays on.
    bool enabled = false, disabled = false;
    for (size_t i = m_Start; i < Device().GetCalls().size(); ++i)
    {
        const pfDeviceCall& call = Device().GetCalls()[i];
        if (call.m_Kind == pfDeviceCall::LightEnable)
            (call.m_B != 0 ? enabled : disabled) = true;
    }
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(m_Engine->GetDispDev().GetLitLightCount(), 0u);
}

TEST_F(qgShape3DDrawTest, AQuadWithoutTextureDrawsNothingAndTheFirstMakesItsBufferAndShader)
{
    const P3f p0(0, 1, 0), p1(1, 1, 0), p2(0, 0, 0), p3(1, 0, 0);
    Record();
    // A null texture is turned away before anything is made, so buffer and shader are still
    // missing. This has to be checked before the first real quad, which creates both.
    Shapes().DrawTexturedQuad(p0, p1, p2, p3, nullptr);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(Shapes().GetQuadBuffer(), nullptr);
    EXPECT_FALSE(Shapes().IsShaderBuilt(qgShape3D::QUAD_SHADER));

    qgTextureCtrl::Texture texture;
    m_Engine->GetTextureCtrl().CreateColorTexture(texture, 0xFFFF0000);
    ASSERT_TRUE(texture);
    // The first round creates the buffer and the shader, the second finds them there. Both must
    // give the same single draw of two triangles from four vertices, with the buffer unlocked
    // again.
    for (int time = 0; time < 2; ++time)
    {
        SCOPED_TRACE(time);
        Record();
        Shapes().DrawTexturedQuad(p0, p1, p2, p3, texture.get());
        const qgVBDx* quad = Shapes().GetQuadBuffer();
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->GetVertexCount(), 4u);
        EXPECT_EQ(quad->GetFormatMask(), 0x10121u);
        EXPECT_EQ(quad->GetPrimitiveType(), TRIANGLE_STRIP);
        EXPECT_FALSE(quad->IsLocked());
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(Draws()[0], (pfDeviceCall{pfDeviceCall::Draw, TRIANGLE_STRIP, 0, 2}));
        EXPECT_EQ(Device().GetRenderState(pfD3DRS_ZENABLE), 0u);
        EXPECT_EQ(Device().GetSamplerState(0, pfD3DSAMP_ADDRESSU), 3u);
    }
    EXPECT_TRUE(Shapes().IsShaderBuilt(qgShape3D::QUAD_SHADER));
}
