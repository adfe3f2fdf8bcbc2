// Tests of the particle simulation: pool sizes, fixed steps and their slices, catch-up, births, growth, spin,
// forces, the live-once cycle, bounds, determinism on the cosmetic stream and the draw with its lights.
#include "sysPCloud.h"

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "sysCtrl.h"
#include "sysFacingRender.h"
#include "sysGravityForce.h"
#include "sysWindForce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A point cloud of no size at the origin that records the slices it is given.
class RecordingCloud : public sysPCloud
{
public:
    // With no extent a birth lands exactly on the origin, so tests can compare positions without
    // allowing for a random offset.
    RecordingCloud() { SetDim(P3f(0.0f, 0.0f, 0.0f)); }
    // The slice is noted before the base class runs it, so the list shows how SetMatrix cut up the
    // elapsed time while the simulation itself behaves as in a plain sysPCloud.
    void Process(float elapsed) override
    {
        m_Slices.push_back(elapsed);
        sysPCloud::Process(elapsed);
    }
    std::vector<float> m_Slices;
};

// The pool keeps its dead particles in place, so its size says nothing about how many are alive;
// this counts the slots that are not dead.
uint32_t LiveCount(const sysSystemMdl& emitter)
{
    uint32_t count = 0;
    for (const sysParticle& p : emitter.GetParticles())
        count += p.IsDead() ? 0 : 1;
    return count;
}

// Gives an emitter a fixed number of births per step and a window of 100000 frames, far longer
// than the tests run. Call it before Init, which sizes the pool from these values; a test that
// needs a shorter window overwrites m_EmitStop after this call and still before Init.
void RateSettings(sysSystemMdl& e, uint32_t rate, uint32_t life, uint32_t lifeVar)
{
    e.m_UseRate = true;
    e.m_Rate = rate;
    e.m_Life = life;
    e.m_LifeVar = lifeVar;
    e.m_EmitStart = 0;
    e.m_EmitStop = 100000;
    e.m_EmitUntil = 100000;
}

// Keeps the emitter at the origin, so what moves in a test is moved by the particles' own speed
// and forces.
const qmMatrix s_Identity(true);

TEST(sysSimulation, PoolSizesFollowTheSettings)
{
    struct Case
    {
        const char* name;
        bool useRate;
        uint32_t rate, total, start, stop, until, life, lifeVar;
        uint32_t pool;
    };
    // With a rate the pool is the rate times the longest life: 2 * (30 + 10) = 80. With a total it
    // is the total times the cycles alive at once: a life of 30 outlasts a 20-frame cycle, so two
    // cycles of 10 need 20 slots, while a 100-frame cycle needs its 100 once. A life of 0 still
    // takes one frame, hence 7 * 1 = 7.
    const Case cases[] = {
        {"rate 2 over 40 frames", true, 2, 0, 0, 10, 10, 30, 10, 80},
        {"total 100 over a 50-frame window", false, 0, 100, 0, 50, 100, 30, 0, 100},
        {"two cycles overlap", false, 0, 10, 0, 10, 20, 30, 0, 20},
        {"until 0 emits nothing", false, 0, 100, 0, 50, 0, 30, 0, 0},
        {"until 0 with the rate emits nothing", true, 5, 0, 0, 50, 0, 30, 0, 0},
        {"stop not above start", false, 0, 100, 50, 50, 100, 30, 0, 0},
        {"life 0 counts as one frame", true, 7, 0, 0, 10, 10, 0, 0, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sysPCloud e;
        e.m_UseRate = c.useRate;
        e.m_Rate = c.rate;
        e.m_Total = c.total;
        e.m_EmitStart = c.start;
        e.m_EmitStop = c.stop;
        e.m_EmitUntil = c.until;
        e.m_Life = c.life;
        e.m_LifeVar = c.lifeVar;
        // Asked before Init, the size must already be the one Init then allocates and stores in
        // m_MaxParticles. Init gives birth to nothing, so the new pool is all dead.
        EXPECT_EQ(e.ComputeMaxParticles(), c.pool);
        e.Init(qkString(""));
        EXPECT_EQ(e.GetParticles().size(), c.pool);
        EXPECT_EQ(e.m_MaxParticles, c.pool);
        EXPECT_EQ(LiveCount(e), 0u);
    }
}

TEST(sysSimulation, APoolHoldsAtMostOneHundredThousandReported)
{
    struct Case
    {
        const char* name;
        // The values sit near the top of 32 bits, where rate times life (4000000000 squared) no
        // longer fits. In the second case a one-frame cycle (until 1) and a life of 4000000000
        // frames mean that many overlapping cycles, which a loop over cycles would take far too
        // long to count.
        bool useRate;
        uint32_t rate, total, stop, until, life;
    };
    // Billions asked, and a window cycle of one frame over billions of frames: neither loops nor overflows.
    const Case cases[] = {
        {"rate", true, 4000000000u, 0, 10, 10, 4000000000u},
        {"one-frame cycles", false, 0, 1, 4000000000u, 1, 4000000000u},
        {"big total", false, 0, 4000000000u, 10, 10, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Has to exist before ComputeMaxParticles is called, since that call is what reports the
        // cut to the pool limit.
        qkStringTestReports reports(qkERR_WARNING);
        sysPCloud e;
        e.m_UseRate = c.useRate;
        e.m_Rate = c.rate;
        e.m_Total = c.total;
        e.m_EmitStop = c.stop;
        e.m_EmitUntil = c.until;
        e.m_Life = c.life;
        EXPECT_EQ(e.ComputeMaxParticles(), sysSystemMdl::MAX_POOL);
        ASSERT_FALSE(reports.Messages().empty());
        EXPECT_NE(reports.Messages()[0].find("its pool holds 100000"), std::string::npos) << reports.Messages()[0];
    }
}

TEST(sysSimulation, OneFrameSimulatesAtMostFourStepsOrEightProgressive)
{
    struct Case
    {
        bool progressive;
        float elapsed;
        uint32_t steps;
        float pending;
    };
    // A step is a sixtieth of a second, about 16.67 ms. 1000 ms would be 60 steps, but 4 (or 8)
    // run and the rest is dropped, so nothing stays pending. Below the limit the remainder is
    // kept: 10 ms runs no step and waits whole, 40 ms runs 2 steps and leaves about 6.67 ms.
    const Case cases[] = {{false, 1000.0f, 4, 0.0f},
                          {true, 1000.0f, 8, 0.0f},
                          {false, 10.0f, 0, 10.0f},
                          {false, 40.0f, 2, 40.0f - 2 * sysSystemMdl::STEP}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.elapsed);
        RecordingCloud e;
        RateSettings(e, 1, 100, 0);
        e.m_ProgressiveRate = c.progressive;
        e.Init(qkString(""));
        // One particle alive, of a known age; nothing else is born.
        e.EmitParticle(0);
        // The pool is handed out const, hence the cast. The reference stays good through SetMatrix
        // because the pool is not resized while it is simulated.
        sysParticle& p = const_cast<sysParticle&>(e.GetParticles()[0]);
        // Half a life leaves room for the largest case: 8 steps of 1/100 reach 0.58, so the
        // particle cannot die and have its slot reused.
        p.m_Life = 0.5f;
        // Cleared after Init on purpose: a rate of 0 before it would have given an empty pool with
        // no slot to emit into.
        e.m_Rate = 0;
        e.SetMatrix(c.elapsed, s_Identity);
        // A frame is passed on as one slice even when it is too short for a step, as with 10 ms;
        // the limit on steps applies inside Process.
        ASSERT_EQ(e.m_Slices.size(), 1u);
        EXPECT_NEAR(p.m_Life, 0.5f + 0.01f * float(c.steps), 1e-5f);
        EXPECT_NEAR(e.m_PendingTime, c.pending, 1e-3f);
    }
}

TEST(sysSimulation, CatchUpBeyondTheSpanKillsThenSimulatesTheSpanInSlices)
{
    for (bool liveOnce : {false, true})
    {
        SCOPED_TRACE(liveOnce);
        RecordingCloud e;
        // Span: (60 + 0 + 60) frames = 2000 ms.
        RateSettings(e, 1, 60, 0);
        e.m_EmitStop = 60;
        e.m_LiveOnce = liveOnce;
        e.Init(qkString(""));
        // A live-once emitter stays idle until it is started, so without this call the second
        // round would have nothing to simulate.
        e.Start(0.0f);
        e.SetMatrix(50.0f, s_Identity);
        // Drops the slice of the warm-up frame, leaving the ones made by the catch-up.
        e.m_Slices.clear();
        e.m_CatchUpTime = 5000.0f;
        e.SetMatrix(20.0f, s_Identity);
        EXPECT_FLOAT_EQ(e.m_CatchUpTime, 0.0f);
        // Thirty slices of four steps; what the float subtractions leave over is a last sliver.
        ASSERT_GE(e.m_Slices.size(), 30u);
        ASSERT_LE(e.m_Slices.size(), 31u);
        float sum = 0.0f;
        for (size_t i = 0; i < e.m_Slices.size(); ++i)
        {
            if (i < 30)
                EXPECT_NEAR(e.m_Slices[i], 66.666664f, 1e-3f);
            else
                EXPECT_LT(e.m_Slices[i], 0.01f);
            sum += e.m_Slices[i];
        }
        // The 5000 ms asked are cut to the 2000 ms span, after which nothing born earlier could
        // still be alive.
        EXPECT_NEAR(sum, 2000.0f, 0.1f);
        // The span covers the 60 frames of births and the 60 of the last life, so a live-once
        // emitter has at least stopped emitting by its end.
        if (liveOnce)
        {
            EXPECT_TRUE(e.IsFinished() || !e.m_Emitting);
        }
    }
}

TEST(sysSimulation, ABacklogOfAnEndlessEmitterIsBounded)
{
    RecordingCloud e;
    RateSettings(e, 1, 60, 0);
    // The largest 32-bit frame number: adding the life of 60 to it in 32 bits would wrap round to
    // 59 frames, a span of about a second.
    e.m_EmitStop = 0xFFFFFFFFu;
    e.m_EmitUntil = 0xFFFFFFFFu;
    e.Init(qkString(""));
    // A clock that went back gives the largest catch-up there is.
    e.m_CatchUpTime = 3.4028235e38f;
    e.SetMatrix(20.0f, s_Identity);
    // 900 slices of four steps are 60 seconds, the most that is caught up when the emitter's own
    // span is practically endless.
    EXPECT_EQ(e.m_Slices.size(), 900u);
}

TEST(sysSimulation, ANewbornIsNotMovedInTheStepOfItsBirth)
{
    RecordingCloud e;
    RateSettings(e, 1, 30, 0);
    e.m_UseDir = true;
    e.m_Dir = P3f(0.0f, 0.0f, 1.0f);
    e.m_Speed = 5.0f;
    sysGravityForce gravity;
    e.AddForce(&gravity);
    e.Init(qkString(""));
    // 20 ms holds one step, so one particle is born, and leaves about 3.33 ms pending.
    e.SetMatrix(20.0f, s_Identity);
    ASSERT_EQ(LiveCount(e), 1u);
    const sysParticle& p = e.GetParticles()[0];
    EXPECT_EQ(p.m_Position, P3f(0.0f, 0.0f, 0.0f));
    // The newborn's age is still under one full step, as it counts as born somewhere within the
    // step.
    EXPECT_LT(p.m_Life, p.m_LifeStep);
    // Its first move: 5 up, with a random fraction of one step of the forces given to its previous position at
    // birth, then the pull of the step.
    const P3f birthPrev = p.m_PrevPosition;
    EXPECT_GE(birthPrev.z, -6.0f);
    EXPECT_LE(birthPrev.z, -5.0f);
    // The pending 3.33 ms and these 17 ms make one more step.
    e.SetMatrix(17.0f, s_Identity);
    // A particle's speed is its position less its previous one. From 0 with a previous z of -5.4
    // it moves 5.4 up, less the pull of 1, and ends at 4.4.
    EXPECT_NEAR(p.m_Position.z, -birthPrev.z - 1.0f, 1e-4f);
}

TEST(sysSimulation, GrowthSpinAndFade)
{
    RecordingCloud e;
    RateSettings(e, 1, 40, 0);
    e.m_Size = 8.0f;
    e.m_SizeGrow = 10.0f;
    e.m_SizeFade = 20.0f;
    e.m_SpinTime = 0.5f;
    e.m_SpinTimeVar = 100.0f;
    e.Init(qkString(""));
    e.EmitParticle(0);
    const sysParticle& p = e.GetParticles()[0];
    EXPECT_FLOAT_EQ(p.m_Size, 0.0f);
    // Grow and fade times are kept as fractions of the life: 10 / 40 and 20 / 40.
    EXPECT_FLOAT_EQ(p.m_GrowTime, 0.25f);
    EXPECT_FLOAT_EQ(p.m_FadeTime, 0.5f);
    // "Spin/Time" below 1: no rotation whatever the variation.
    EXPECT_FLOAT_EQ(p.m_SpinStep, 0.0f);
    e.m_Rate = 0;
    // Birth may leave a fraction of a step on the age; from exactly 0 the life after n steps is n
    // / 40, which the sizes below rely on.
    const_cast<sysParticle&>(p).m_Life = 0.0f;
    std::vector<float> sizes;
    for (int i = 0; i < 40; ++i)
    {
        // The extra 0.001 ms keeps rounding from leaving a frame just short of a step. Over 40
        // frames it adds up to 0.04 ms, too little for an additional step.
        e.SetMatrix(sysSystemMdl::STEP + 0.001f, s_Identity);
        sizes.push_back(p.m_Size);
    }
    // Growing over the first quarter, full, then shrinking over the second half.
    EXPECT_NEAR(sizes[4], 0.125f / 0.25f * 8.0f, 1e-3f);
    // Entry i is taken after i + 1 steps. Entry 12 is at life 0.325, between the end of growth at
    // 0.25 and the start of the fade at 0.5. Entry 36 is at 0.925, where 0.075 / 0.5 * 8 gives
    // 1.2, below the 2 allowed.
    EXPECT_FLOAT_EQ(sizes[12], 8.0f);
    EXPECT_LT(sizes[36], 8.0f * 0.25f);
    RecordingCloud spin;
    RateSettings(spin, 1, 40, 0);
    spin.m_SpinTime = 90.0f;
    spin.Init(qkString(""));
    spin.EmitParticle(0);
    // One full turn in 90 steps: 2 pi / 90, about 0.0698 radians a step.
    EXPECT_NEAR(spin.GetParticles()[0].m_SpinStep, 6.2831855f / 90.0f, 1e-6f);
}

TEST(sysSimulation, EachStepBirthsTheRateFromTheLowestDeadSlots)
{
    RecordingCloud e;
    RateSettings(e, 2, 30, 10);
    e.Init(qkString(""));
    ASSERT_EQ(e.GetParticles().size(), 80u);
    e.SetMatrix(sysSystemMdl::STEP + 0.01f, s_Identity);
    EXPECT_EQ(LiveCount(e), 2u);
    EXPECT_FALSE(e.GetParticles()[0].IsDead());
    EXPECT_FALSE(e.GetParticles()[1].IsDead());
    // The 0.01 ms left from the frame before is enough to make an exact step count as a whole one.
    e.SetMatrix(sysSystemMdl::STEP, s_Identity);
    EXPECT_EQ(LiveCount(e), 4u);

    // A total of 100 over frames 0 to 50: 2 a step, and the limit's smaller value when it is on.
    sysPCloud window;
    window.m_Total = 100;
    window.m_EmitStop = 50;
    window.m_EmitUntil = 100;
    window.m_Life = 30;
    window.Init(qkString(""));
    window.SetMatrix(sysSystemMdl::STEP * 4.0f + 0.01f, s_Identity);
    EXPECT_EQ(LiveCount(window), 8u);
    // The eight particles of the first run must be gone here, or the count below would include
    // them.
    window.Restart(true);
    window.m_TotalLimitEnable = true;
    // Init stored the pool size of 100 in this field, so the limit has to be set after it. 50 over
    // 50 frames is one birth a step, 4 in four steps; the pool itself keeps its 100 slots.
    window.m_MaxParticles = 50;
    window.SetMatrix(sysSystemMdl::STEP * 4.0f + 0.01f, s_Identity);
    EXPECT_EQ(LiveCount(window), 4u);
    EXPECT_EQ(window.GetParticles().size(), 100u);
}

TEST(sysSimulation, OnlyTheFirstForceClockRunsAndEveryForcePulls)
{
    RecordingCloud e;
    RateSettings(e, 1, 100, 0);
    sysWindForce first;
    // Turbulence would vary the wind from step to step and spoil the fixed ratio checked at the
    // end.
    first.m_Turbulence = 0.0f;
    first.m_Direction = P3f(1.0f, 0.0f, 0.0f);
    sysGravityForce second;
    second.m_Direction = P3f(0.0f, 0.0f, -1.6f);
    e.AddForce(&first);
    e.AddForce(&second);
    e.Init(qkString(""));
    e.SetMatrix(50.0f, s_Identity);
    e.SetMatrix(50.0f, s_Identity);
    // The order of AddForce matters: the force added first gets the 50 + 50 ms on its clock, the
    // second stays at 0 although it still pulls.
    EXPECT_FLOAT_EQ(first.m_Clock, 100.0f);
    EXPECT_FLOAT_EQ(second.m_Clock, 0.0f);
    const sysParticle& p = e.GetParticles()[0];
    const P3f move = p.m_Position - p.m_PrevPosition;
    EXPECT_GT(move.x, 0.0f);
    EXPECT_LT(move.z, 0.0f);
    // Both pulls build up over the same steps, so the speeds keep the ratio of the directions,
    // -1.6 to 1, whatever the number of steps.
    EXPECT_NEAR(move.z / move.x, -1.6f, 1e-3f);
}

TEST(sysSimulation, ALiveOnceEmitterWaitsForStartAndFinishes)
{
    RecordingCloud e;
    RateSettings(e, 1, 10, 0);
    e.m_EmitStop = 5;
    e.m_LiveOnce = true;
    e.m_ShaderName = "Smoke.fx";
    e.Init(qkString("Particles"));
    ASSERT_NE(e.GetRenderer(), nullptr);
    EXPECT_FALSE(e.m_Emitting);
    for (int i = 0; i < 3; ++i)
        e.SetMatrix(50.0f, s_Identity);
    EXPECT_EQ(LiveCount(e), 0u);
    // An emitter that was never started also reports itself finished, so this state alone does not
    // tell that it has run.
    EXPECT_TRUE(e.IsFinished());
    e.Start(0.0f);
    EXPECT_FALSE(e.IsFinished());
    e.SetMatrix(50.0f, s_Identity);
    EXPECT_GT(LiveCount(e), 0u);
    // Births and the last life take 5 + 10 frames, 250 ms; the bound of 20 frames only keeps a
    // failure from looping for ever.
    for (int i = 0; i < 20 && !e.IsFinished(); ++i)
        e.SetMatrix(50.0f, s_Identity);
    EXPECT_TRUE(e.IsFinished());
    EXPECT_FALSE(e.m_Emitting);
    // Read before the draw, so the comparison shows that a finished emitter queues nothing.
    const uint32_t queued = e.GetRenderer()->GetQueueCount();
    qgRenderContext context;
    e.Draw(context);
    EXPECT_EQ(e.GetRenderer()->GetQueueCount(), queued);
    // A finished emitter ignores its placement too.
    const size_t slices = e.m_Slices.size();
    e.SetMatrix(50.0f, s_Identity);
    EXPECT_EQ(e.m_Slices.size(), slices);
}

TEST(sysSimulation, TheBoxStartsFromTheFirstLiveParticleAndIsKeptWhenAllDie)
{
    RecordingCloud e;
    RateSettings(e, 2, 10, 0);
    e.m_EmitStop = 3;
    e.m_LiveOnce = true;
    e.m_UseDir = true;
    e.m_Dir = P3f(1.0f, 0.0f, 0.0f);
    e.m_Speed = 10.0f;
    e.m_Size = 1.0f;
    e.Init(qkString(""));
    e.Start(0.0f);
    for (int i = 0; i < 4; ++i)
        e.SetMatrix(20.0f, s_Identity);
    // Particles born in different steps have flown different distances along x, which gives the
    // box its length.
    EXPECT_GT(e.m_BoxMax.x, e.m_BoxMin.x);
    // Later particles widen it by the emitter's size, the first does not.
    EXPECT_LE(e.m_BoxMin.y, -1.0f);
    EXPECT_GT(e.m_Bounds.m_Radius, 0.0f);
    for (int i = 0; i < 40 && !e.IsFinished(); ++i)
        e.SetMatrix(50.0f, s_Identity);
    ASSERT_TRUE(e.IsFinished());
    const P3f low = e.m_BoxMin;
    const qmSphere sphere = e.m_Bounds;
    e.Start(0.0f);
    // Start lifts the finished state, but with emission off no birth can refill the pool. The
    // frame below therefore meets only dead particles, and the old box and sphere must survive it.
    e.m_Emitting = false;
    e.SetMatrix(50.0f, s_Identity);
    EXPECT_EQ(e.m_BoxMin, low);
    EXPECT_EQ(e.m_Bounds.m_Radius, sphere.m_Radius);
}

TEST(sysSimulation, MaxBoundsByADryRunLeaveNoLiveParticle)
{
    RecordingCloud e;
    RateSettings(e, 1, 20, 0);
    e.m_UseDir = true;
    e.m_Dir = P3f(0.0f, 0.0f, 1.0f);
    e.m_Speed = 2.0f;
    e.Init(qkString(""));
    e.ComputeMaxBounds();
    // Up 2 a step for at most 20 steps from the origin.
    EXPECT_NEAR(e.GetMaxBounds().m_Center.z, 20.0f, 2.5f);
    EXPECT_NEAR(e.GetMaxBounds().m_Radius, 20.0f, 2.5f);
    EXPECT_EQ(LiveCount(e), 0u);
    EXPECT_EQ(e.GetParticles().size(), 20u);
    sysPCloud empty;
    // An emitter without Init has no pool to run; the odd value 7 shows that its bounds are left
    // alone and not reset to 0.
    empty.m_MaxBounds.m_Radius = 7.0f;
    empty.ComputeMaxBounds();
    EXPECT_FLOAT_EQ(empty.GetMaxBounds().m_Radius, 7.0f);
}

// Copies the chosen fields one by one, as raw struct bytes could bring in padding of no fixed
// value. Dead slots are included, and the comparison is exact to the bit.
std::vector<uint8_t> PoolBytes(const sysSystemMdl& e)
{
    std::vector<uint8_t> bytes;
    for (const sysParticle& p : e.GetParticles())
    {
        const float fields[] = {p.m_Position.x,     p.m_Position.y,     p.m_Position.z,
                                p.m_PrevPosition.x, p.m_PrevPosition.y, p.m_PrevPosition.z,
                                p.m_Life,           p.m_Angle,          p.m_Size};
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(fields);
        bytes.insert(bytes.end(), raw, raw + sizeof(fields));
        bytes.push_back(p.m_Flip);
    }
    return bytes;
}

TEST(sysSimulation, TheSameFileAndStepsGiveTheSameParticlesAndTheSimulationStreamIsUntouched)
{
    sysPCloud source;
    RateSettings(source, 3, 30, 20);
    source.SetDim(P3f(4.0f, 5.0f, 6.0f));
    source.m_Speed = 3.0f;
    source.m_SpeedVar = 0.5f;
    source.m_SizeVar = 2.0f;
    source.m_SpinTime = 20.0f;
    source.m_SpinTimeVar = 5.0f;
    source.m_Interpolate = true;
    qkStreamBin file;
    file.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(source.Serialize(file));
    std::vector<uint8_t> results[2];
    qkRandom simulation(1234);
    // Makes a stream of known state the simulation's current one, so a single number drawn from it
    // by the particles would show in its state at the end.
    qkRandom* previous = qkSetCurrentRandom(&simulation);
    for (std::vector<uint8_t>& result : results)
    {
        // The particles draw from this other stream; the same seed in both rounds is what makes
        // the results comparable.
        qkGetRandom().Seed(99);
        sysPCloud e;
        qkStreamBin in;
        // Each round reads its own copy from the start, so both emitters get the same settings.
        in.CreateCopy(file.GetBuffer(), file.GetLength());
        in.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(e.Serialize(in));
        sysWindForce wind;
        e.AddForce(&wind);
        e.Init(qkString(""));
        qmMatrix m(true);
        for (int i = 0; i < 30; ++i)
        {
            m.SetTranslation(P3f(float(i), 0.5f * float(i), 0.0f));
            // Uneven frames on a moving emitter leave changing remainders between steps, so
            // slicing and interpolated births are covered as well.
            e.SetMatrix(i % 3 == 0 ? 50.0f : 16.0f, m);
        }
        result = PoolBytes(e);
    }
    qkSetCurrentRandom(previous);
    // Two empty pools would also compare equal and prove nothing.
    EXPECT_FALSE(results[0].empty());
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(simulation.GetState(), 1234u);
}

TEST(sysSimulation, AShaderNameOutsideItsFolderGivesNoRenderer)
{
    // Both kinds of slash, a drive prefix, the parent folder and an empty name: each is refused
    // with one warning, and the draw must then cope with having no renderer.
    const char* const refused[] = {"../Fire.fx", "sub/Fire.fx", "sub\\Fire.fx", "C:Fire.fx", "..", ""};
    for (const char* name : refused)
    {
        SCOPED_TRACE(name);
        qkStringTestReports reports(qkERR_WARNING);
        sysPCloud e;
        e.m_ShaderName = name;
        e.Init(qkString("Particles"));
        EXPECT_EQ(e.GetRenderer(), nullptr);
        EXPECT_EQ(reports.Messages().size(), 1u);
        qgRenderContext context;
        e.Draw(context);
    }
    sysPCloud plain;
    plain.m_ShaderName = "Fire.fx";
    plain.Init(qkString("Data/Particles"));
    ASSERT_NE(plain.GetRenderer(), nullptr);
    EXPECT_STREQ(plain.GetRenderer()->GetPath().c_str(), "Data/Particles/Fire.fx");
    sysPCloud unnamed;
    unnamed.m_ShaderName = "Fire.fx";
    unnamed.Init(qkString(""));
    // A good shader name is not enough: without a folder there is no renderer either.
    EXPECT_EQ(unnamed.GetRenderer(), nullptr);
}

class sysSimulationDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        // The maker is set before the engine is created and brought up, and the null machine
        // before InitDirect3D, so the draw tests need no graphics hardware.
        qgEngineDx::SetParticleDrawMaker(&sysCtrl::MakeForEngine);
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        // The maker is static and outlives the engine, so it is cleared for the tests that follow.
        qgEngineDx::SetParticleDrawMaker(nullptr);
    }
    qgEngineDx* m_Engine = nullptr;
};

TEST_F(sysSimulationDraw, TheDrawTakesUpToEightPointLightsAndSkipsTheShadowPass)
{
    ASSERT_NE(m_Engine, nullptr);
    qmMatrix view(true);
    view.SetTranslation(P3f(0.0f, 0.0f, -10.0f));
    m_Engine->SetViewMatrix(view, false);
    std::vector<lgtLightMdl> lights(10);
    dispDev& device = m_Engine->GetDispDev();
    device.ResetLights(false);
    for (size_t i = 0; i < lights.size(); ++i)
    {
        // Ten lights less the spot at index 1 leave nine point lights, one more than the draw
        // takes: 0 and 2 to 8 are used, and 9 is dropped.
        lights[i].SetType(i == 1 ? lgtLightMdl::Spot : lgtLightMdl::Point);
        lights[i].SetPosition(float(i), 0.0f, 0.0f);
        lights[i].SetRange(100.0f + float(i));
        lights[i].SetDiffuse(0xFF336699u);
        lights[i].SetNear(float(i) * 0.5f);
        lights[i].SetUseAttenuation(i == 2);
        lights[i].SetMultiplier(i == 2 ? 2.0f : 1.0f);
        device.AddLight(&lights[i], false);
    }
    sysPCloud e;
    RateSettings(e, 1, 30, 0);
    e.m_ShaderName = "Fire.fx";
    e.m_HorizFlip = true;
    e.m_Sort = true;
    e.m_GlobalAlpha = 0.5f;
    e.Init(qkString("Particles"));
    e.SetMatrix(20.0f, s_Identity);
    qgRenderContext shadow;
    shadow.m_PassKind = 8;
    e.Draw(shadow);
    ASSERT_NE(e.GetRenderer(), nullptr);
    EXPECT_EQ(e.GetRenderer()->GetQueueCount(), 1u);
    // The queue refers to the emitter's own pool and holds no copy, so the pool has to stay alive
    // and in place until the queue is drawn.
    EXPECT_EQ(e.GetRenderer()->GetQueuedParticles(), &e.GetParticles());
    // The shadow pass queues the particles but leaves the settings and this flag alone; clearing
    // it here would make the scene pass keep stale settings.
    EXPECT_TRUE(e.m_MatrixChanged);
    EXPECT_EQ(e.GetRenderSettings().m_Rotate, 0);
    qgRenderContext scene;
    e.Draw(scene);
    EXPECT_FALSE(e.m_MatrixChanged);
    const sysRenderSettings& settings = e.GetRenderSettings();
    EXPECT_EQ(settings.m_Rotate, 1);
    EXPECT_EQ(settings.m_Flip, 1);
    EXPECT_EQ(settings.m_Sort, 1);
    // Lighting is off, yet the lights below are gathered all the same.
    EXPECT_EQ(settings.m_Lighting, 0);
    // The camera's position is the inverse view's translation row.
    EXPECT_FLOAT_EQ(settings.m_CameraMatrix[14], 10.0f);
    ASSERT_EQ(settings.m_LightCount, 8u);
    // The spot light is skipped: the eighth point light is the ninth light.
    EXPECT_EQ(settings.m_Lights[0].m_Position, P3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(settings.m_Lights[1].m_Position, P3f(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(settings.m_Lights[7].m_Position, P3f(8.0f, 0.0f, 0.0f));
    // Light 8 has the range 100 + 8, and its near distance below is 8 * 0.5 = 4.
    EXPECT_FLOAT_EQ(settings.m_Lights[7].m_AttenuationEnd, 108.0f);
    EXPECT_FLOAT_EQ(settings.m_Lights[0].m_Color[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(settings.m_Lights[0].m_Color[3], 1.0f);
    // Near distance, attenuation switch and the colour times the multiplier (alpha too) come from the light.
    EXPECT_FLOAT_EQ(settings.m_Lights[7].m_AttenuationStart, 4.0f);
    EXPECT_EQ(settings.m_Lights[0].m_Attenuate, 0);
    EXPECT_EQ(settings.m_Lights[1].m_Attenuate, 1);
    EXPECT_FLOAT_EQ(settings.m_Lights[1].m_Color[0], 2.0f * 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(settings.m_Lights[1].m_Color[3], 2.0f);
    EXPECT_FLOAT_EQ(e.GetRenderer()->GetGlobalAlpha(), 0.5f);
    EXPECT_EQ(e.GetRenderer()->GetQueueCount(), 2u);
    // The renderer took its slot from the engine's particle control by its shader's title.
    EXPECT_NE(e.GetRenderer()->GetSlot(), nullptr);
    // A draw without a move keeps the settings.
    lights[0].SetPosition(50.0f, 0.0f, 0.0f);
    // SetMatrix has not run since the last scene draw, so the flag is clear and the light's new
    // place at 50 is not picked up.
    e.Draw(scene);
    EXPECT_EQ(e.GetRenderSettings().m_Lights[0].m_Position, P3f(0.0f, 0.0f, 0.0f));
    device.ResetLights(false);
}

} // namespace
