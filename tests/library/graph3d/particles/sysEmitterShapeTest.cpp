// Tests of the births of the point cloud and the super spray: the cloud's shapes and sizes, speeds, directions,
// the spray's cone, and the placement by the emitter's matrix.
#include "sysPCloud.h"
#include "sysSuperSprayMdl.h"

#include "qkRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Enough draws to come close to both ends of a range. If the values are spread evenly, the chance
// that all 2000 miss the outer 2.5 percent at one end is about 1 in 10 to the power of 22.
constexpr int SAMPLES = 2000;

// An emitter with a pool of one particle, placed by the matrix.
template <class Emitter> void Prepare(Emitter& e, const qmMatrix& world)
{
    // With a rate of 1 and a life of 1 there is a single particle, so the tests can call
    // EmitParticle(0) again and again and read the newest birth from place 0.
    e.m_UseRate = true;
    e.m_Rate = 1;
    e.m_Life = 1;
    e.m_EmitStop = 10;
    e.m_EmitUntil = 10;
    // The rate and the life have to be set before Init, which makes the pool.
    e.Init(qkString(""));
    e.SetMatrix(0.0f, world);
}

TEST(sysPCloudShapes, ABoxOfDim246SpansTwoOneAndThree)
{
    // The generator is shared by all tests. Seeding it at the start of each makes the samples
    // repeatable and independent of the order in which the tests run.
    qkGetRandom().Seed(3);
    sysPCloud cloud;
    cloud.SetDim(P3f(2.0f, 4.0f, 6.0f));
    cloud.m_EmitType = sysEEmitter_BOX;
    // Zero is a valid start for both extremes because the box is centred on the origin.
    P3f low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < SAMPLES; ++i)
    {
        const P3f p = cloud.SampleShape();
        low = P3f(std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z));
        high = P3f(std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z));
    }
    struct Axis
    {
        const char* name;
        float low, high, extent;
    };
    // The extents are half sizes, and x and y are crossed: x reaches 4 / 2 = 2 from the second
    // component, y reaches 2 / 2 = 1 from the first, and z reaches 6 / 2 = 3.
    const Axis axes[] = {{"x", low.x, high.x, 2.0f}, {"y", low.y, high.y, 1.0f}, {"z", low.z, high.z, 3.0f}};
    for (const Axis& a : axes)
    {
        SCOPED_TRACE(a.name);
        EXPECT_GE(a.low, -a.extent);
        EXPECT_LE(a.high, a.extent);
        // The checks above keep the samples inside; these make sure that the box is also filled.
        // On x some sample has to lie below -1.9 and another above 1.9.
        EXPECT_LT(a.low, -0.95f * a.extent);
        EXPECT_GT(a.high, 0.95f * a.extent);
    }
}

TEST(sysPCloudShapes, SphereAndCylinderUseTheSecondComponentAsDiameter)
{
    qkGetRandom().Seed(4);
    struct Case
    {
        sysEEmitter type;
        float radius;
        float height;
    };
    // Dim (100, 8, 2): the first component never counts; the cylinder is 2 high.
    const Case cases[] = {{sysEEmitter_SPHERE, 4.0f, 4.0f}, {sysEEmitter_CYLINDER, 4.0f, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        sysPCloud cloud;
        cloud.SetDim(P3f(100.0f, 8.0f, 2.0f));
        cloud.m_EmitType = c.type;
        for (int i = 0; i < SAMPLES; ++i)
        {
            const P3f p = cloud.SampleShape();
            EXPECT_LE(std::sqrt(p.x * p.x + p.y * p.y), c.radius + 1e-4f);
            EXPECT_LE(std::fabs(p.z), c.height + 1e-4f);
        }
    }
    sysPCloud other;
    // The value 3 selects neither box, sphere nor cylinder, and such a type gives births at the
    // origin.
    other.m_EmitType = static_cast<sysEEmitter>(3);
    EXPECT_EQ(other.SampleShape(), P3f(0.0f, 0.0f, 0.0f));
}

TEST(sysPCloudShapes, ParticlesAreBornThroughTheEmittersMatrix)
{
    qkGetRandom().Seed(5);
    sysPCloud cloud;
    // A cloud without size gives births exactly at the local origin, so the world position must
    // equal the matrix's translation.
    cloud.SetDim(P3f(0.0f, 0.0f, 0.0f));
    qmMatrix world(true);
    world.RotationZ(1.5707964f);
    world.SetTranslation(P3f(10.0f, 20.0f, 30.0f));
    cloud.m_UseDir = true;
    cloud.m_Dir = P3f(1.0f, 0.0f, 0.0f);
    cloud.m_Speed = 2.0f;
    Prepare(cloud, world);
    cloud.EmitParticle(0);
    const sysParticle& p = cloud.GetParticles()[0];
    EXPECT_EQ(p.m_Position, P3f(10.0f, 20.0f, 30.0f));
    // Local x turned a quarter about z is world y.
    const P3f move = p.m_Position - p.m_PrevPosition;
    // The previous position lies one step behind the new one, so their difference is the velocity.
    // The direction (1, 0, 0) at speed 2 is turned to (0, 2, 0), and the translation cancels out.
    EXPECT_NEAR(move.x, 0.0f, 1e-5f);
    EXPECT_NEAR(move.y, 2.0f, 1e-5f);
    EXPECT_NEAR(move.z, 0.0f, 1e-5f);
}

TEST(sysEmitterSpeeds, ACloudsSpreadIsRelativeASpraysAbsolute)
{
    qkGetRandom().Seed(6);
    sysPCloud cloud;
    cloud.SetDim(P3f(0.0f, 0.0f, 0.0f));
    cloud.m_UseDir = true;
    // The cloud is aimed along z, the axis a spray follows by itself, so one set of direction
    // checks serves both emitters.
    cloud.m_Dir = P3f(0.0f, 0.0f, 1.0f);
    cloud.m_Speed = 2.0f;
    cloud.m_SpeedVar = 0.5f;
    sysSuperSprayMdl spray;
    spray.m_Speed = 2.0f;
    spray.m_SpeedVar = 0.5f;
    // "Speed/UseDir" means nothing to a spray.
    spray.m_UseDir = true;
    // If the spray did read this direction, its particles would move along x and fail the checks
    // on move.x and move.z.
    spray.m_Dir = P3f(1.0f, 0.0f, 0.0f);
    const qmMatrix identity(true);
    Prepare(cloud, identity);
    Prepare(spray, identity);
    struct Case
    {
        const char* name;
        sysSystemMdl* emitter;
        float low, high;
    };
    // The spread only adds to the speed. For the cloud it is a share of the speed, 2 + 2 * 0.5 =
    // 3; for the spray it is an amount, 2 + 0.5 = 2.5.
    const Case cases[] = {{"cloud", &cloud, 2.0f, 3.0f}, {"spray", &spray, 2.0f, 2.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The start values lie outside both expected ranges, so the first sample replaces them.
        float slowest = 100.0f, fastest = 0.0f;
        for (int i = 0; i < SAMPLES; ++i)
        {
            c.emitter->EmitParticle(0);
            const sysParticle& p = c.emitter->GetParticles()[0];
            const P3f move = p.m_Position - p.m_PrevPosition;
            const float speed = move.Length();
            slowest = std::fmin(slowest, speed);
            fastest = std::fmax(fastest, speed);
            EXPECT_NEAR(move.x, 0.0f, 1e-5f);
            EXPECT_NEAR(move.y, 0.0f, 1e-5f);
            EXPECT_GT(move.z, 0.0f);
        }
        EXPECT_GE(slowest, c.low - 1e-4f);
        EXPECT_LE(fastest, c.high + 1e-4f);
        // The slowest and the fastest sample must also come within 0.05 of the ends. A spread that
        // was ignored or too small would pass the two bounds above but not these.
        EXPECT_LT(slowest, c.low + 0.05f);
        EXPECT_GT(fastest, c.high - 0.05f);
    }
}

TEST(sysSuperSprayCone, TheConeFollowsTheAnglesAroundTheEmittersAxis)
{
    qkGetRandom().Seed(7);
    sysSuperSprayMdl spray;
    spray.m_Speed = 1.0f;
    qmMatrix world(true);
    // The emitter's z axis turned onto world x.
    world.RotationAxis(P3f(0.0f, 1.0f, 0.0f), 1.5707964f);
    world.SetTranslation(P3f(1.0f, 2.0f, 3.0f));
    Prepare(spray, world);
    spray.EmitParticle(0);
    const sysParticle& p = spray.GetParticles()[0];
    const P3f move = p.m_Position - p.m_PrevPosition;
    // A quarter turn about y carries z onto the x axis, but its sign depends on the matrix's sense
    // of rotation, so only the size is checked.
    EXPECT_NEAR(std::fabs(move.x), 1.0f, 1e-5f);
    EXPECT_NEAR(move.y, 0.0f, 1e-5f);
    EXPECT_NEAR(move.z, 0.0f, 1e-5f);
    // Born somewhere along its first step from the emitter's position.
    const P3f along = p.m_Position - P3f(1.0f, 2.0f, 3.0f);
    // The speed is 1, so one step is 1 long and the birth can lie at most that far from the
    // emitter.
    EXPECT_LE(along.Length(), 1.0f + 1e-5f);

    // Spread 180 degrees about the axis reaches every direction; 90 off the axis lies in the emitter's plane.
    sysSuperSprayMdl wide;
    wide.m_Speed = 1.0f;
    wide.SetAxisSpreadDegrees(180.0f);
    wide.SetPlaneSpreadDegrees(180.0f);
    Prepare(wide, qmMatrix(true));
    float lowestZ = 1.0f, highestZ = -1.0f;
    for (int i = 0; i < SAMPLES; ++i)
    {
        wide.EmitParticle(0);
        const sysParticle& q = wide.GetParticles()[0];
        const P3f d = q.m_Position - q.m_PrevPosition;
        lowestZ = std::fmin(lowestZ, d.z);
        highestZ = std::fmax(highestZ, d.z);
    }
    // The moves have length 1, so z is the cosine of the angle to the axis. Passing 0.99 both ways
    // means coming within about 8 degrees of each pole.
    EXPECT_LT(lowestZ, -0.99f);
    EXPECT_GT(highestZ, 0.99f);
    sysSuperSprayMdl flat;
    flat.m_Speed = 1.0f;
    // At 90 degrees off the axis the z part is the cosine of 90, which is 0. The plane spread then
    // only turns the direction around the axis and leaves z alone.
    flat.SetAxisOffDegrees(90.0f);
    flat.SetPlaneSpreadDegrees(180.0f);
    Prepare(flat, qmMatrix(true));
    for (int i = 0; i < 100; ++i)
    {
        flat.EmitParticle(0);
        const sysParticle& q = flat.GetParticles()[0];
        EXPECT_NEAR((q.m_Position - q.m_PrevPosition).z, 0.0f, 1e-5f);
    }
}

TEST(sysSuperSprayCone, InterpolationSpreadsBirthsAlongTheEmittersMove)
{
    qkGetRandom().Seed(8);
    sysSuperSprayMdl spray;
    spray.m_Interpolate = true;
    Prepare(spray, qmMatrix(true));
    qmMatrix moved(true);
    moved.SetTranslation(P3f(10.0f, 0.0f, 0.0f));
    // Prepare has already set the identity matrix, so this second call gives the emitter a move
    // from x = 0 to x = 10 for the births to spread over.
    spray.SetMatrix(0.0f, moved);
    float lowest = 10.0f, highest = 0.0f;
    for (int i = 0; i < 500; ++i)
    {
        spray.EmitParticle(0);
        const float x = spray.GetParticles()[0].m_Position.x;
        lowest = std::fmin(lowest, x);
        highest = std::fmax(highest, x);
    }
    // A spray with default angles moves its particles along z, so x shows nothing but the place
    // along the emitter's move.
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 10.0f);
    EXPECT_LT(lowest, 1.0f);
    EXPECT_GT(highest, 9.0f);
}

} // namespace
