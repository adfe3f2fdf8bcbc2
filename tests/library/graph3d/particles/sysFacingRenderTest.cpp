// Tests of the facing renderer and the particle render slots on the null device: quads written from the
// particles (corners, frames, colours, sort, lighting), batches across vertex buffers, the slots' queue and
// draw loop.
#include "sysFacingRender.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgVBDx.h"
#include "sysCtrl.h"
#include "sysFRShader.h"
#include "sysFRShaderSlot.h"
#include "sysParticle.h"
#include "sysParticleTestMaterial.h"
#include "sysRenderSettings.h"
#include "sysVBSlot.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Shared ground for the tests: a null device, two materials written to a temporary folder, and one
// settings object that each test alters before it writes particles. gtest builds a fresh fixture
// for each test, so a changed setting does not reach the next one.
class sysFacingRenderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The maker is registered before the engine is created, and the control is asked for only
        // after Begin3D. The null machine likewise has to be chosen before InitDirect3D.
        qgEngineDx::SetParticleDrawMaker(&sysCtrl::MakeForEngine);
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Control = sysCtrl::Get();
        ASSERT_NE(m_Control, nullptr);
        ASSERT_TRUE(m_Temp.Make("sysFacingRenderTest"));
        // A 4-frame smoke with a 32-entry colour ramp, and a plain fire of the darkening pass.
        for (uint32_t i = 0; i < 4; ++i)
        {
            char name[32];
            // The first picture has no number and the rest carry three digits: Puff.bmp,
            // Puff001.bmp, Puff002.bmp, Puff003.bmp. The material below names only the first one
            // and the count of 4.
            std::snprintf(name, sizeof name, i == 0 ? "Puff.bmp" : "Puff%03u.bmp", i);
            ASSERT_TRUE(sysWriteTestPicture(m_Temp.Path(), name, 0x303030u * (i + 1), 32));
        }
        std::filesystem::create_directories(m_Temp.Path() / "Textures");
        // The 32 pixels all differ, and the largest, 0x010203 x 217, still fits in 24 bits, so an
        // entry looked up by age can be told from its neighbours.
        ASSERT_TRUE(vhWriteBytes((m_Temp.Path() / "Textures" / "Ramp.bmp").string(),
                                 vhMakeBmp24(32, 1, [](uint32_t x, uint32_t) { return 0x010203u * (x * 7); })));
        ASSERT_TRUE(sysWriteTestMaterial(m_Temp.Path(), "Smoke", {"Puff.bmp", 4, "Ramp.bmp"}, {}, 0));
        ASSERT_TRUE(sysWriteTestMaterial(m_Temp.Path(), "Fire", {}, {}, 1));
        m_Engine->BeginScene();
        // Turning is off by default here, so corners stay aligned with the camera's axes and can
        // be compared with plain numbers.
        m_Settings.m_Rotate = 0;
        // Camera at the origin: right +x, up +z.
        m_Settings.m_CameraMatrix.SetIdentity();
        // The matrix is written as consecutive floats, four to a row. The first row keeps (1, 0,
        // 0) from the identity, the second becomes (0, 0, 1) and the third (0, 1, 0).
        float* m = &m_Settings.m_CameraMatrix.At(0, 0);
        m[4] = 0, m[5] = 0, m[6] = 1;
        m[8] = 0, m[9] = 1, m[10] = 0;
    }
    void TearDown() override
    {
        // The renderers go while the engine still stands, because destroying one also takes its
        // entries out of the slot's queue.
        m_Renderers.clear();
        qgEngineDx::Destroy();
        qgEngineDx::SetParticleDrawMaker(nullptr);
    }
    qkString PathOf(const char* name) const { return qkString((m_Temp.Path() / name).string().c_str()); }
    sysFacingRender& Make(const char* name, bool fireBlend = false)
    {
        // Each renderer is held through its own pointer, so references returned earlier stay valid
        // when the vector grows. Some tests hold three of them at once.
        m_Renderers.push_back(std::make_unique<sysFacingRender>(PathOf(name), fireBlend));
        return *m_Renderers.back();
    }
    // m_Life is an age that runs from 0 at birth to 1, not the time left. A particle of size 1
    // gives a quad reaching 2 units from its centre to each side.
    static sysParticle Particle(P3f position, float life, float size = 1.0f)
    {
        sysParticle p;
        p.m_Position = position;
        p.m_Life = life;
        p.m_Size = size;
        return p;
    }
    // The vertices a record of the last frame holds.
    std::vector<sysParticleVertex> Vertices(const sysDrawRecord& record)
    {
        // The record names the slot, the first vertex and the triangles. Vertices are not shared
        // through indices, so there are three to a triangle and six to a quad.
        const auto& buffer = m_Control->GetVBSlot(record.m_Slot)->GetBuffer();
        const uint32_t count = record.m_TriangleCount * 3;
        const auto* data = static_cast<const sysParticleVertex*>(buffer->Lock(record.m_FirstVertex, count, 0));
        // The data is copied out before the unlock, since the locked pointer must not be used
        // after it.
        std::vector<sysParticleVertex> out(data, data + count);
        buffer->Unlock();
        return out;
    }
    size_t Draws()
    {
        // Counts the draws since the calls were last cleared, which Render does just before it
        // draws.
        size_t draws = 0;
        for (const pfDeviceCall& call : m_Engine->GetDevice().GetCalls())
            draws += call.m_Kind == pfDeviceCall::Draw ? 1 : 0;
        return draws;
    }
    void Render()
    {
        qgRenderContext context;
        // Kind 4 is the pass in which the particles queue and draw; a test below shows that kind 2
        // queues nothing.
        context.m_PassKind = 4;
        m_Engine->GetDevice().RecordCalls(true);
        m_Engine->GetDevice().ClearCalls();
        m_Control->Render(context);
    }

    qgEngineDx* m_Engine = nullptr;
    sysCtrl* m_Control = nullptr;
    vhTempFolder m_Temp;
    sysRenderSettings m_Settings;
    std::vector<std::unique_ptr<sysFacingRender>> m_Renderers;
};

} // namespace

TEST_F(sysFacingRenderTest, NoParticlesWriteNothing)
{
    sysFacingRender& smoke = Make("Smoke.fx");
    const qkVector<sysParticle> none;
    EXPECT_EQ(smoke.Particle_UpdateVB(none, m_Settings), 0u);
    EXPECT_TRUE(smoke.GetDrawRecords().empty());
    EXPECT_EQ(smoke.GetQuadCount(), 0u);
    EXPECT_EQ(m_Control->GetVBSlot(0)->GetUsed(), 0u);
}

// Checks the age limit and both lookups by age. A particle counts as dead from 0.99 on, and an age
// below 0 is treated as 0.
TEST_F(sysFacingRenderTest, TheDeadAreSkippedAndTheLivingTakeTheFrameAndEntryOfTheirAge)
{
    sysFacingRender& smoke = Make("Smoke.fx");
    const qkVector<sysUVRecord>& table = smoke.GetSlot()->GetUVTable();
    ASSERT_EQ(table.size(), 4u);
    ASSERT_EQ(smoke.GetGradient().GetCount(), 32u);
    struct Case
    {
        float life;
        bool drawn;
        uint32_t frame;
    };
    // With 4 frames the frame is the age times 4, truncated: 0.98 gives 3.92 and so frame 3, 0.5
    // gives 2, and 0.26 gives 1.04 and so frame 1. The frame of a dead particle is not looked at.
    const Case cases[] = {{0.99f, false, 0}, {1.0f, false, 0}, {0.98f, true, 3}, {0.5f, true, 2},
                          {0.0f, true, 0},   {-0.5f, true, 0}, {0.26f, true, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.life);
        m_Control->BeginFrame();
        const qkVector<sysParticle> particles{Particle(P3f(0, 5, 0), c.life)};
        EXPECT_EQ(smoke.Particle_UpdateVB(particles, m_Settings), c.drawn ? 1u : 0u);
        // The particle count includes the dead one, while the value returned by the update counts
        // only the quads written.
        EXPECT_EQ(smoke.GetParticleCount(), 1u);
        ASSERT_EQ(smoke.GetDrawRecords().size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        const std::vector<sysParticleVertex> v = Vertices(smoke.GetDrawRecords()[0]);
        ASSERT_EQ(v.size(), 6u);
        // The same truncation over the 32 ramp entries: 0.98 gives 31.36 and so entry 31, 0.5
        // gives entry 16, and -0.5 is raised to entry 0.
        const uint32_t entry = uint32_t(std::fmin(std::fmax(c.life, 0.0f), 0.99f) * 32.0f);
        // A table record holds six pairs, one for each vertex in the order written, with u at 2i
        // and v at 2i + 1. All six vertices share one colour.
        for (uint32_t i = 0; i < 6; ++i)
        {
            EXPECT_EQ(v[i].m_U, table[c.frame].m_UV[2 * i]) << i;
            EXPECT_EQ(v[i].m_V, table[c.frame].m_UV[2 * i + 1]) << i;
            EXPECT_EQ(v[i].m_Colour, smoke.GetGradient().GetColors()[entry]) << i;
        }
    }
}

TEST_F(sysFacingRenderTest, CornersWithPivotFlipAndTurn)
{
    struct Case
    {
        const char* what;
        uint8_t flip, pivot, particleFlip;
        float xSign, lift;
    };
    // A quad is mirrored only when the setting and the particle both ask for it, so each is also
    // tried alone. The base pivot lifts the whole quad by 1 here, from -2..2 to -1..3.
    const Case cases[] = {
        {"plain", 0, 0, 0, 1, 0},
        {"base pivot", 0, 1, 0, 1, 1},
        {"flip asked, particle not flipped", 1, 0, 0, 1, 0},
        {"flipped", 1, 0, 1, -1, 0},
        {"flip off, particle flipped", 0, 0, 1, 1, 0},
        {"flipped on its base", 1, 1, 1, -1, 1},
    };
    sysFacingRender& fire = Make("Fire.fx");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Control->BeginFrame();
        m_Settings.m_Flip = c.flip;
        m_Settings.m_BasePivot = c.pivot;
        sysParticle p = Particle(P3f(0, 0, 0), 0.1f);
        p.m_Flip = c.particleFlip;
        ASSERT_EQ(fire.Particle_UpdateVB(qkVector<sysParticle>{p}, m_Settings), 1u);
        const std::vector<sysParticleVertex> v = Vertices(fire.GetDrawRecords()[0]);
        // The quad is two triangles: top left, top right, bottom left, then bottom left, top
        // right, bottom right. With the camera's right along x and its up along z, y does not
        // change.
        const float expected[6][3] = {{-2, 0, 2}, {2, 0, 2}, {-2, 0, -2}, {-2, 0, -2}, {2, 0, 2}, {2, 0, -2}};
        for (uint32_t i = 0; i < 6; ++i)
        {
            EXPECT_FLOAT_EQ(v[i].m_X, expected[i][0] * c.xSign) << i;
            EXPECT_FLOAT_EQ(v[i].m_Y, 0.0f) << i;
            EXPECT_FLOAT_EQ(v[i].m_Z, expected[i][2] + c.lift) << i;
        }
    }
    // A quarter turn takes V0's offset (-2 S, 2 S) to (2 S, 2 S).
    float xy[8];
    sysFacingRender::CornerOffsets(1.5f, 1.5707964f, true, false, xy);
    // The float nearest a quarter turn has a cosine that is not quite 0, hence the tolerance.
    EXPECT_NEAR(xy[0], 3.0f, 1e-5f);
    EXPECT_NEAR(xy[1], 3.0f, 1e-5f);
    // With turning off the angle has no effect. The flip alone mirrors V0 from (-3, 3) to (3, 3),
    // the same numbers by another way and without any sine, so the check is tighter.
    sysFacingRender::CornerOffsets(1.5f, 1.5707964f, false, true, xy);
    EXPECT_FLOAT_EQ(xy[0], 3.0f);
    EXPECT_FLOAT_EQ(xy[1], 3.0f);
    m_Control->BeginFrame();
    // The last case of the loop left flip and base pivot on. Both are cleared so that only the
    // turn moves the corners.
    m_Settings.m_Flip = 0;
    m_Settings.m_BasePivot = 0;
    m_Settings.m_Rotate = 1;
    sysParticle turned = Particle(P3f(0, 0, 0), 0.1f);
    turned.m_Angle = 1.5707964f;
    ASSERT_EQ(fire.Particle_UpdateVB(qkVector<sysParticle>{turned}, m_Settings), 1u);
    const std::vector<sysParticleVertex> v = Vertices(fire.GetDrawRecords()[0]);
    EXPECT_NEAR(v[0].m_X, 2.0f, 1e-5f);
    EXPECT_NEAR(v[0].m_Z, 2.0f, 1e-5f);
}

TEST_F(sysFacingRenderTest, SortedParticlesAreWrittenFarthestFirst)
{
    sysFacingRender& fire = Make("Fire.fx");
    const qkVector<sysParticle> particles{Particle(P3f(2, 0, 0), 0.1f), Particle(P3f(3, 0, 0), 0.1f),
                                          Particle(P3f(1, 0, 0), 0.1f)};
    // The same three particles are written sorted first and then unsorted, so the second round
    // also shows that sorting did not reorder the caller's list.
    for (uint8_t sort : {uint8_t(1), uint8_t(0)})
    {
        SCOPED_TRACE(int(sort));
        m_Control->BeginFrame();
        m_Settings.m_Sort = sort;
        ASSERT_EQ(fire.Particle_UpdateVB(particles, m_Settings), 3u);
        const std::vector<sysParticleVertex> v = Vertices(fire.GetDrawRecords()[0]);
        // The camera is at the origin and the particles lie on the x axis, so x is the distance.
        // Sorted they come out as 3, 2, 1; unsorted they keep the order given, 2, 3, 1.
        const float centres[2][3] = {{3, 2, 1}, {2, 3, 1}};
        // Vertices 0 and 5 of a quad are opposite corners, so their mean is the centre: for the
        // particle at 3, (1 + 5) / 2.
        for (uint32_t q = 0; q < 3; ++q)
            EXPECT_FLOAT_EQ((v[6 * q].m_X + v[6 * q + 5].m_X) / 2.0f, centres[sort == 0][q]) << q;
    }
}

TEST_F(sysFacingRenderTest, LightingWithoutLightsIsTheAmbientAndTheGradientsAlpha)
{
    sysFacingRender& fire = Make("Fire.fx");
    // The neutral gradient 0xFF808080 under an ambient of (64, 128, 255, 0): red 0.5 x 0.25, green 0.5 x
    // 0.5, blue 0.5 x 1, alpha 1 x (0 + 1).
    m_Engine->GetDevice().SetRenderState(139, 0x004080FFu);
    m_Settings.m_Lighting = 1;
    ASSERT_EQ(fire.Particle_UpdateVB(qkVector<sysParticle>{Particle(P3f(0, 5, 0), 0.1f)}, m_Settings), 1u);
    const std::vector<sysParticleVertex> v = Vertices(fire.GetDrawRecords()[0]);
    // This comes to 0xFF204080. Red is 128 x 64 / 255 = 32.1, green 128 x 128 / 255 = 64.3 and
    // blue 128; adding 0.5 before the cast rounds to the nearest.
    const uint32_t expected = 0xFFu << 24 | uint32_t(128.0f / 255 * 64 / 255 * 255 + 0.5f) << 16 |
                              uint32_t(128.0f / 255 * 128 / 255 * 255 + 0.5f) << 8 |
                              uint32_t(128.0f / 255 * 255 / 255 * 255 + 0.5f);
    for (const sysParticleVertex& vertex : v)
        EXPECT_EQ(vertex.m_Colour, expected);

    // A white light straight behind the particle, seen from the camera: the corners face it, the ambient
    // part goes.
    m_Control->BeginFrame();
    m_Settings.m_LightCount = 1;
    m_Settings.m_Lights[0].m_Position = P3f(0, -5, 0);
    for (float& c : m_Settings.m_Lights[0].m_Color)
        c = 1.0f;
    ASSERT_EQ(fire.Particle_UpdateVB(qkVector<sysParticle>{Particle(P3f(0, 5, 0), 0.1f)}, m_Settings), 1u);
    for (const sysParticleVertex& vertex : Vertices(fire.GetDrawRecords()[0]))
    {
        EXPECT_EQ(vertex.m_Colour >> 24, 0xFFu);
        // The ambient alone gives a red of 0x20, so a red above 0x40 can only come from the light.
        EXPECT_GT((vertex.m_Colour >> 16) & 0xFF, 0x40u) << std::hex << vertex.m_Colour;
    }
    // Attenuated to nothing beyond its reach: the ambient again.
    m_Control->BeginFrame();
    // The light at y = -5 is 10 units from the particle at y = 5, twice the end distance of 5. Its
    // share must be exactly nothing, as the colours are compared for equality.
    m_Settings.m_Lights[0].m_Attenuate = 1;
    m_Settings.m_Lights[0].m_AttenuationStart = 1.0f;
    m_Settings.m_Lights[0].m_AttenuationEnd = 5.0f;
    ASSERT_EQ(fire.Particle_UpdateVB(qkVector<sysParticle>{Particle(P3f(0, 5, 0), 0.1f)}, m_Settings), 1u);
    for (const sysParticleVertex& vertex : Vertices(fire.GetDrawRecords()[0]))
        EXPECT_EQ(vertex.m_Colour, expected);
}

TEST_F(sysFacingRenderTest, SmallAlphaChangesAreIgnored)
{
    sysFacingRender& fire = Make("Fire.fx");
    const uint32_t alpha = fire.GetGradient().Eval(0.0f) >> 24;
    ASSERT_EQ(alpha, 0xFFu);
    // A change of 0.005 is dropped altogether: neither the stored alpha nor the table moves.
    fire.SetGlobalAlpha(0.995f);
    EXPECT_FLOAT_EQ(fire.GetGlobalAlpha(), 1.0f);
    EXPECT_EQ(fire.GetGradient().Eval(0.0f) >> 24, 0xFFu);
    // The change is measured from the 1.0 still stored, so this step of 0.01 is large enough to be
    // taken. The table's alpha becomes 255 x 0.99 = 252.45, truncated to 252.
    fire.SetGlobalAlpha(0.99f);
    EXPECT_FLOAT_EQ(fire.GetGlobalAlpha(), 0.99f);
    EXPECT_EQ(fire.GetGradient().Eval(0.0f) >> 24, uint32_t(255.0f * 0.99f));
}

TEST_F(sysFacingRenderTest, AFullBufferSendsTheRestToTheNextWithTwoRecords)
{
    sysFacingRender& fire = Make("Fire.fx");
    // Fills the first buffer up to its last 12 vertices, room for exactly two quads of six. The
    // granted vertices are committed so that they count as used.
    const sysCtrl::Allocation taken = m_Control->Allocate(sysVBSlot::CAPACITY - 12);
    m_Control->Commit(taken.m_Slot, taken.m_Granted);
    qkVector<sysParticle> particles;
    for (int i = 0; i < 5; ++i)
        particles.push_back(Particle(P3f(float(i), 5, 0), 0.1f));
    // This particle falls in the second batch, so the skip is tested after the change of buffer.
    // The update returns 4 for the five particles given.
    particles[3].m_Life = 0.995f;
    ASSERT_EQ(fire.Particle_UpdateVB(particles, m_Settings), 4u);
    ASSERT_EQ(fire.GetDrawRecords().size(), 2u);
    const sysDrawRecord& first = fire.GetDrawRecords()[0];
    const sysDrawRecord& second = fire.GetDrawRecords()[1];
    // Two particles fill the first buffer; the other three go to a second one, one of them dead.
    EXPECT_EQ(first.m_Slot, 0u);
    EXPECT_EQ(first.m_FirstVertex, sysVBSlot::CAPACITY - 12);
    EXPECT_EQ(first.m_TriangleCount, 4u);
    EXPECT_EQ(second.m_Slot, 1u);
    EXPECT_EQ(second.m_FirstVertex, 0u);
    EXPECT_EQ(second.m_TriangleCount, 4u);
    EXPECT_EQ(m_Control->GetVBSlot(0)->GetUsed(), sysVBSlot::CAPACITY);
    // Three particles went to this buffer and would need 18 vertices. Only the 12 written are
    // counted, so a dead particle leaves no gap.
    EXPECT_EQ(m_Control->GetVBSlot(1)->GetUsed(), 12u);
}

TEST_F(sysFacingRenderTest, TwoRenderersOfAShaderDrawInOneCall)
{
    sysFacingRender& a = Make("Smoke.fx");
    sysFacingRender& b = Make("Smoke.fx");
    // Renderers made from the same shader file share one slot, and this is what lets their quads
    // go out together.
    EXPECT_EQ(a.GetSlot(), b.GetSlot());
    const qkVector<sysParticle> two{Particle(P3f(0, 5, 0), 0.1f), Particle(P3f(1, 5, 0), 0.2f)};
    const qkVector<sysParticle> dead{Particle(P3f(0, 5, 0), 0.995f)};
    const qkVector<sysParticle> three{Particle(P3f(0, 5, 0), 0.1f), Particle(P3f(1, 5, 0), 0.2f),
                                      Particle(P3f(2, 5, 0), 0.3f)};
    qgRenderContext context;
    context.m_PassKind = 4;
    // The third renderer has only a dead particle and is queued between the other two, so it must
    // not split their vertices into two draws.
    sysFacingRender& c = Make("Smoke.fx");
    EXPECT_TRUE(a.Queue(context, two, m_Settings));
    EXPECT_TRUE(c.Queue(context, dead, m_Settings));
    EXPECT_TRUE(b.Queue(context, three, m_Settings));
    // Queueing does not look at ages. The renderer with nothing alive is in the queue too, and is
    // found empty only when the vertices are written.
    EXPECT_EQ(a.GetSlot()->GetQueue().size(), 3u);
    Render();
    ASSERT_EQ(Draws(), 1u);
    for (const pfDeviceCall& call : m_Engine->GetDevice().GetCalls())
    {
        if (call.m_Kind == pfDeviceCall::Draw)
        {
            // Two and three quads make five, which is 10 triangles from vertex 0. The parentheses
            // keep the preprocessor from splitting the braced list at its commas.
            EXPECT_EQ(call, (pfDeviceCall{pfDeviceCall::Draw, 4, 0, 10}));
        }
    }
    EXPECT_TRUE(c.GetDrawRecords().empty()) << "its particles are dead";
    EXPECT_TRUE(a.GetSlot()->GetQueue().empty()) << "emptied after the last pass";

    // Another pass kind queues nothing; an empty queue draws nothing.
    context.m_PassKind = 2;
    EXPECT_FALSE(a.Queue(context, two, m_Settings));
    Render();
    EXPECT_EQ(Draws(), 0u);
    // Particles switched off queue nothing either.
    context.m_PassKind = 4;
    m_Control->m_Enabled = false;
    EXPECT_FALSE(a.Queue(context, two, m_Settings));
    m_Control->m_Enabled = true;
}

TEST_F(sysFacingRenderTest, TheDarkeningPassDrawsTheSameVerticesTwice)
{
    // The fire blend gives the slot a second pass. Both passes must read the vertices already in
    // the buffer: two quads are 12 vertices, and writing them again for each pass would show as
    // 24.
    sysFacingRender& fire = Make("Fire.fx", true);
    ASSERT_EQ(fire.GetSlot()->GetNbPasses(), 2u);
    qgRenderContext context;
    context.m_PassKind = 4;
    const qkVector<sysParticle> two{Particle(P3f(0, 5, 0), 0.1f), Particle(P3f(1, 5, 0), 0.2f)};
    ASSERT_TRUE(fire.Queue(context, two, m_Settings));
    Render();
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(m_Control->GetVBSlot(0)->GetUsed(), 12u) << "written once";
}

TEST_F(sysFacingRenderTest, SixThousandParticlesTakeTwoBuffersAndTwoDraws)
{
    sysFacingRender& fire = Make("Fire.fx");
    qkVector<sysParticle> particles;
    // All 6000 have the age 0.5, so none is skipped and the draw sizes depend on the buffer's
    // capacity alone.
    for (int i = 0; i < 6000; ++i)
        particles.push_back(Particle(P3f(float(i % 100), 5, float(i / 100)), 0.5f));
    qgRenderContext context;
    context.m_PassKind = 4;
    ASSERT_TRUE(fire.Queue(context, particles, m_Settings));
    Render();
    std::vector<pfDeviceCall> draws;
    for (const pfDeviceCall& call : m_Engine->GetDevice().GetCalls())
        if (call.m_Kind == pfDeviceCall::Draw)
            draws.push_back(call);
    // The first buffer takes 5000 quads, which are 10000 triangles, and the remaining 1000 quads
    // give 2000. The second draw starts at vertex 0 again because it reads another buffer.
    EXPECT_EQ(draws, (std::vector<pfDeviceCall>{{pfDeviceCall::Draw, 4, 0, 10000}, {pfDeviceCall::Draw, 4, 0, 2000}}));
    EXPECT_EQ(m_Control->GetVBSlotCount(), 2u);
    // The second draw has to bind its own buffer, so that one is still the stream source
    // afterwards.
    EXPECT_EQ(m_Engine->GetDevice().GetStreamSource(0), m_Control->GetVBSlot(1)->GetBuffer()->GetDeviceBuffer());
    EXPECT_EQ(fire.GetDrawRecords().size(), 2u);
}

TEST_F(sysFacingRenderTest, ARendererGoneBeforeTheDrawLeavesTheQueue)
{
    sysFacingRender& kept = Make("Fire.fx");
    // This renderer is kept out of m_Renderers so that the test can destroy it between queueing
    // and drawing.
    auto gone = std::make_unique<sysFacingRender>(PathOf("Fire.fx"), false);
    qgRenderContext context;
    context.m_PassKind = 4;
    const qkVector<sysParticle> one{Particle(P3f(0, 5, 0), 0.1f)};
    ASSERT_TRUE(gone->Queue(context, one, m_Settings));
    ASSERT_TRUE(kept.Queue(context, one, m_Settings));
    EXPECT_EQ(kept.GetSlot()->GetQueue().size(), 2u);
    gone.reset();
    // The queue refers to its renderers by plain pointer. An entry left behind would make the draw
    // loop use a destroyed object, so the destructor has to remove it and leave the other
    // renderer's entry alone.
    ASSERT_EQ(kept.GetSlot()->GetQueue().size(), 1u);
    EXPECT_EQ(kept.GetSlot()->GetQueue()[0].m_Renderer, &kept);
    Render();
    EXPECT_EQ(Draws(), 1u);
}

// The corner offsets come from a static method that needs no device, so this test does without the
// fixture.
TEST(sysFacingRenderTurns, TheTurnsAreTheDoublePrecisionSinesAndCosinesStoredAsFloats)
{
    // Angles as the emitters spin them (a few turns either way, and far out), each corner's offset against
    // the library's sine and cosine in double precision.
    uint32_t apart = 0;
    for (int i = -20000; i <= 20000; ++i)
    {
        // Up to step 19000 the angles reach about 26 radians either way, some four turns. The
        // outer steps are multiplied by 300 and lie near 7800 to 8200 radians, where a poor
        // reduction of the angle would show.
        const float angle = float(i) * 0.00137f * (std::abs(i) > 19000 ? 300.0f : 1.0f);
        float xy[8];
        sysFacingRender::CornerOffsets(0.5f, angle, true, false, xy);
        const float sine = float(std::sin(double(angle))), cosine = float(std::cos(double(angle)));
        // V0's offset (-1, 1) turned.
        const float x = -1.0f * cosine + 1.0f * sine, y = 1.0f * cosine + 1.0f * sine;
        // Exact differences are counted, so the final check tells how many angles are off by even
        // the last bit. The tolerance checks below stop at the first large error and name its
        // angle.
        if (xy[0] != x || xy[1] != y)
            ++apart;
        ASSERT_NEAR(xy[0], x, 1e-6f) << angle;
        ASSERT_NEAR(xy[1], y, 1e-6f) << angle;
    }
    EXPECT_EQ(apart, 0u);
}
