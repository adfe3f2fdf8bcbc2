// Tests of the fire particle controller: lending and pooling fire and smoke clouds, refusing a node it did not
// lend, sizing fires and smokes to a burning building, the wind and the time steps; and the sample particle files.
#include "secFireParticleController.h"

#include "cVirtualTable.h"
#include "qkErrorInfo.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "secEnvironmentHooks.h"
#include "secGraphEngine.h"
#include "sgActionCtrl.h"
#include "sgPCloud.h"
#include "sgWind.h"
#include "sysPCloud.h"
#include "sysWindForce.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kData = VH_DATA_DIR;

// The settings of the sample fire and smoke: a box emitter of flames rising and growing, and a slower, longer
// lived smoke that the wind carries.
void FillSample(sysPCloud& cloud, bool smoke)
{
    // These values end up in the bytes that secFireSampleData compares with the stored files, so
    // changing one means writing the files again.
    cloud.m_ShaderName = smoke ? "Smoke.fx" : "Fire.fx";
    cloud.m_UseRate = true;
    cloud.m_Total = smoke ? 30 : 60;
    cloud.m_Rate = smoke ? 1 : 3;
    cloud.m_Speed = smoke ? 50.0f : 60.0f;
    cloud.m_SpeedVar = smoke ? 0.2f : 0.33f;
    cloud.m_UseDir = true;
    cloud.m_Dir = P3f(0.0f, 0.0f, 1.0f);
    cloud.m_EmitStart = 0;
    // The largest 32-bit value: in practice the emission has no end.
    cloud.m_EmitStop = 4294967295u;
    cloud.m_EmitUntil = 4294967295u;
    cloud.m_Life = smoke ? 180 : 40;
    cloud.m_LifeVar = smoke ? 40 : 10;
    cloud.m_Size = 1000.0f;
    cloud.m_SizeVar = smoke ? 400.0f : 200.0f;
    cloud.m_SpinTime = smoke ? 600.0f : 240.0f;
    cloud.m_SpinTimeVar = 60.0f;
    cloud.m_SpinPhase = 0.0f;
    cloud.m_SpinPhaseVar = 3.1415927f;
    cloud.m_SizeGrow = smoke ? 0.3f : 0.1f;
    cloud.m_SizeFade = smoke ? 0.2f : 0.6f;
    cloud.m_EmitSize = 0.0f;
    cloud.m_LiveOnce = false;
    // A cloud with this setting has to be marked visible before a test can expect it to emit.
    cloud.m_ProcessIfNotVisible = false;
    cloud.m_HorizFlip = true;
    cloud.m_FireBlend = !smoke;
    cloud.m_EmitType = sysEEmitter_BOX;
    cloud.m_Sort = true;
    cloud.m_Lighting = smoke;
    cloud.SetDim(P3f(1000.0f, 1000.0f, 1.0f));
}

// A file that cannot be opened gives an empty vector, so the comparison fails instead of throwing.
// Binary mode and stream buffer iterators keep line ends and blanks as they are stored.
std::vector<char> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the settings through the cloud's own Serialize and copies the buffer out, because the
// stream ends with this function. A failed write is recorded as a test failure, but the bytes are
// still returned.
std::vector<char> SampleBytes(bool smoke)
{
    sysPCloud cloud;
    FillSample(cloud, smoke);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(cloud.Serialize(stream));
    return std::vector<char>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// The controller over a folder holding the sample particle files, found through the virtual table.
class secFireParticles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops a table left by an earlier test, so that the sample folder is the one searched.
        // The particle files are looked up when a particle is requested, so the folder has to be
        // added before the first GetParticle.
        cVirtualTable::Destroy();
        cVirtualTable::Create()->AddFolder(qkString((kData / "Particles").string().c_str()));
        m_Controller = qkNEW(7, secFireParticleController, nullptr);
    }
    void TearDown() override
    {
        // The controller goes first, while the table it finds its files through still exists.
        qkDELETE(m_Controller);
        cVirtualTable::Destroy();
    }
    // The particle limit that UpdateParticle sets from the intensity and, for a fire, the
    // distance.
    static uint32_t Max(const sgPCloud* node) { return node->GetSystem()->m_MaxParticles; }

    vhKeptHooks m_KeptHooks;
    secFireParticleController* m_Controller = nullptr;
};

} // namespace

TEST(secFireSampleData, TheParticleFilesAreWhatTheSampleSettingsWrite)
{
    // VH_WRITE_SAMPLE_DATA=1 writes the files into the data folder itself, after a change of the settings.
    const bool regenerate = std::getenv("VH_WRITE_SAMPLE_DATA") != nullptr;
    for (const bool smoke : {false, true})
    {
        const std::filesystem::path stored = kData / "Particles" / (smoke ? "SmokeSystem.pcloud" : "FireSystem.pcloud");
        const std::vector<char> bytes = SampleBytes(smoke);
        if (regenerate)
        {
            std::filesystem::create_directories(stored.parent_path());
            // The temporary stream is closed at the end of this statement, so the file is complete
            // when it is read back below. A regenerating run therefore checks its own write too.
            std::ofstream(stored, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        }
        EXPECT_EQ(Bytes(stored), bytes) << stored;
    }
}

TEST_F(secFireParticles, AFireReleasedIsLentAgainRestartedAndShown)
{
    sgNode building;
    sgPCloud* fire = m_Controller->GetParticle(secEFireSystemType_FIRE);
    ASSERT_NE(fire, nullptr);
    EXPECT_STREQ(fire->GetName().c_str(), "FIRE");
    EXPECT_STREQ(fire->GetSystem()->m_ShaderName.c_str(), "Fire.fx");
    EXPECT_EQ(fire->GetPassVisible(), 1);
    EXPECT_EQ(fire->GetSystem()->m_RestartCount, 0u); // started by its loading, not restarted
    EXPECT_TRUE(fire->IsActive());
    fire->SetFather(&building);
    // From here to the release the node is put into a state unlike a new one: advanced in time,
    // hidden and switched off for its pass. The checks after the second GetParticle show that
    // lending undoes each of these.
    fire->UpdateDeltaTime(20.0, 5000.0);
    fire->Hide();
    fire->SetPassVisible(0);
    m_Controller->ReleaseParticle(fire);
    EXPECT_EQ(fire->GetFather(), nullptr);
    EXPECT_TRUE(m_Controller->GetLent(secEFireSystemType_FIRE).empty());
    ASSERT_EQ(m_Controller->GetPool(secEFireSystemType_FIRE).size(), 1u);

    sgPCloud* again = m_Controller->GetParticle(secEFireSystemType_FIRE);
    EXPECT_EQ(again, fire);
    EXPECT_EQ(again->GetSystem()->m_RestartCount, 1u);
    EXPECT_DOUBLE_EQ(again->GetLastUpdateTime(), -1.0); // starts again at the next time step
    EXPECT_FALSE(again->IsHidden());
    EXPECT_TRUE(again->IsVisible());
    EXPECT_EQ(again->GetPassVisible(), 1);
    // The pool is empty again, so this request has to load another cloud rather than hand out the
    // lent one twice.
    sgPCloud* second = m_Controller->GetParticle(secEFireSystemType_FIRE);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, fire);
    EXPECT_EQ(m_Controller->GetLent(secEFireSystemType_FIRE).size(), 2u);
    EXPECT_TRUE(m_Controller->GetPool(secEFireSystemType_FIRE).empty());
}

TEST_F(secFireParticles, ANodeThatIsNotLentIsRefused)
{
    sgPCloud* smoke = m_Controller->GetParticle(secEFireSystemType_SMOKE);
    ASSERT_NE(smoke, nullptr);
    m_Controller->ReleaseParticle(smoke);
    {
        // Given back twice, and a node of someone else's: both refused, nothing pooled twice.
        qkStringTestReports reports(qkERR_WARNING);
        m_Controller->ReleaseParticle(smoke);
        sgNode owner;
        sgPCloud* stranger = qkNEW(sgNode::s_MemCategory, sgPCloud);
        // The name is that of a real smoke, so the refusal must come from the node not being lent
        // and not from its name. A refused node also keeps its father, unlike one that is taken
        // back.
        stranger->SetName("SMOKE");
        stranger->SetFather(&owner);
        m_Controller->ReleaseParticle(stranger);
        EXPECT_EQ(stranger->GetFather(), &owner);
        EXPECT_EQ(reports.Messages().size(), 2u);
    }
    EXPECT_EQ(m_Controller->GetPool(secEFireSystemType_SMOKE).size(), 1u);
    m_Controller->ReleaseParticle(nullptr);
    EXPECT_EQ(m_Controller->GetPool(secEFireSystemType_SMOKE).size(), 1u);
}

TEST_F(secFireParticles, UnknownTypesAndMissingFilesGiveNothing)
{
    {
        qkStringTestReports reports(qkERR_ASSERT);
        // MAX has a name like the other types, but it is no kind that can be lent. It is refused
        // with the same report as a number outside the enum.
        EXPECT_EQ(m_Controller->GetParticle(secEFireSystemType_MAX), nullptr);
        EXPECT_EQ(m_Controller->GetParticle(7), nullptr);
        ASSERT_EQ(reports.Messages().size(), 2u);
        EXPECT_EQ(reports.Messages()[0], "request failed : unknown particle type");
    }
    // A data folder without the particle files: nothing lent, nothing reported.
    vhTempFolder empty;
    ASSERT_TRUE(empty.Make("secFire"));
    // The controller made in SetUp stays. Swapping the table under it is enough, because it has
    // loaded nothing yet and looks for the files at each first request.
    cVirtualTable::Destroy();
    cVirtualTable::Create()->AddFolder(qkString(empty.Path().string().c_str()));
    qkStringTestReports reports(qkERR_FAILED);
    EXPECT_EQ(m_Controller->GetParticle(secEFireSystemType_FIRE), nullptr);
    EXPECT_EQ(m_Controller->GetParticle(secEFireSystemType_SMOKE), nullptr);
    // A failed load must not leave a null entry in the list, which the later time steps would walk
    // over.
    EXPECT_TRUE(m_Controller->GetLent(secEFireSystemType_FIRE).empty());
    EXPECT_TRUE(reports.Messages().empty());
}

TEST_F(secFireParticles, SmokeIsSizedToTheBoxAndTheIntensity)
{
    sgPCloud* smoke = m_Controller->GetParticle(secEFireSystemType_SMOKE);
    ASSERT_NE(smoke, nullptr);
    struct Case
    {
        P3f max;
        float intensity;
        float size;
        P3f dim;
        uint32_t total;
        float speed;
    };
    // With intensity f the total is 45 f + 5 rounded down, so 0.5 gives 27.5 and then 27, and the
    // speed is 100 f + 50. The emitter loses twice the particle size on each side, with 500 as the
    // least, and its x comes from the building's y: 9000 - 2 x 1000 = 7000 and 3000 - 2 x 1000 =
    // 1000. In the last case both sides would be negative and become 500. Its height is 100 for
    // tall and flat boxes alike.
    const Case cases[] = {
        {P3f(3000.0f, 9000.0f, 4000.0f), 1.0f, 1000.0f, P3f(7000.0f, 1000.0f, 100.0f), 50, 150.0f},
        {P3f(3000.0f, 9000.0f, 4000.0f), 0.0f, 1000.0f, P3f(7000.0f, 1000.0f, 100.0f), 5, 50.0f},
        {P3f(8000.0f, 12000.0f, 100.0f), 0.5f, 2000.0f, P3f(8000.0f, 4000.0f, 100.0f), 27, 100.0f},
        {P3f(1000.0f, 1500.0f, 100.0f), 0.25f, 1000.0f, P3f(500.0f, 500.0f, 100.0f), 16, 75.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.max.x);
        m_Controller->UpdateParticle(smoke, P3f(0.0f, 0.0f, 0.0f), c.max, P3f(0.0f, 0.0f, 0.0f), c.intensity);
        EXPECT_FLOAT_EQ(smoke->GetSize(), c.size);
        EXPECT_FLOAT_EQ(smoke->GetDim().x, c.dim.x);
        EXPECT_FLOAT_EQ(smoke->GetDim().y, c.dim.y);
        EXPECT_FLOAT_EQ(smoke->GetDim().z, c.dim.z);
        EXPECT_TRUE(smoke->GetSystem()->m_TotalLimitEnable);
        EXPECT_EQ(Max(smoke), c.total);
        EXPECT_FLOAT_EQ(smoke->GetSystem()->m_Speed, c.speed);
    }
}

TEST_F(secFireParticles, AFireShowsFiveTimesTheParticlesNearAsFar)
{
    sgPCloud* fire = m_Controller->GetParticle(secEFireSystemType_FIRE);
    ASSERT_NE(fire, nullptr);
    // Read before the first update, to show at the end that a fire, unlike a smoke, keeps its
    // speed whatever the intensity.
    const float speed = fire->GetSystem()->m_Speed;
    // A box 1000 x 2000 x 4000 (half height 2000, diagonal about 4583): the eye at the origin sees a fire at the
    // origin as near (k = 0), one 200 km away as far (k = 1), one 15 diagonals / 2 away half way.
    const P3f boxMin(0.0f, 0.0f, 0.0f);
    const P3f boxMax(1000.0f, 2000.0f, 4000.0f);
    const float diagonal = std::sqrt(1000.0f * 1000.0f + 2000.0f * 2000.0f + 4000.0f * 4000.0f);
    struct Case
    {
        float distance;
        float intensity;
        uint32_t total; // ceiling(5c + (c - 5c) k), c = 15 f + 5
        float size;     // b + (a - b) f, a = max(hz / 2, 1500), b = max(hz / 10, 750)
        float k;
    };
    // The last case, traced: f = 0.5 gives c = 12.5, so 62.5 - 50 x 0.5 = 37.5, rounded up to 38.
    // The size is 750 + 750 x 0.5 = 1125, since half of hz (1000) and a tenth of it (200) both
    // fall below their minimums. 200 km is beyond 15 diagonals, about 68.7 km, so k is held at 1.
    const Case cases[] = {
        {0.0f, 1.0f, 100, 1500.0f, 0.0f},   {200000.0f, 1.0f, 20, 1500.0f, 1.0f},       {0.0f, 0.0f, 25, 750.0f, 0.0f},
        {200000.0f, 0.0f, 5, 750.0f, 1.0f}, {7.5f * diagonal, 0.5f, 38, 1125.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        m_Controller->UpdateParticle(fire, boxMin, boxMax, P3f(c.distance, 0.0f, 0.0f), c.intensity);
        EXPECT_EQ(Max(fire), c.total);
        EXPECT_TRUE(fire->GetSystem()->m_TotalLimitEnable);
        EXPECT_FLOAT_EQ(fire->GetSize(), c.size);
        // Half the height of the box, 4000 / 2.
        const float hz = 2000.0f;
        // As with the smoke, the emitter's x is the building's y and the other way round, here
        // without taking the particle size off.
        EXPECT_FLOAT_EQ(fire->GetDim().x, 2000.0f);
        EXPECT_FLOAT_EQ(fire->GetDim().y, 1000.0f);
        EXPECT_FLOAT_EQ(fire->GetDim().z, 1.5f * c.intensity * hz);
        // The last term is half the emitter's height, so the emitter's bottom stays size / 2 x (1
        // + k) above the node's base position at any intensity. In the last case that is 562.5 x
        // 1.5 + 750 = 1593.75.
        EXPECT_NEAR(fire->GetPositionOffset().z, c.size / 2.0f * (1.0f + c.k) + 0.75f * c.intensity * hz, 0.01f);
        EXPECT_FLOAT_EQ(fire->GetPositionOffset().x, 0.0f);
        float x = 0.0f, y = 0.0f, z = 0.0f;
        fire->GetLocalPosition(x, y, z);
        // The offset must also reach the node's local position, not just be stored.
        EXPECT_FLOAT_EQ(z, fire->GetPositionOffset().z);
    }
    // The fire's speed is the file's; a smoke-sized node is not a fire, and null does nothing.
    EXPECT_FLOAT_EQ(fire->GetSystem()->m_Speed, speed);
    m_Controller->UpdateParticle(nullptr, boxMin, boxMax, boxMin, 1.0f);
    sgPCloud other;
    // The name "7" reads back as type 7, neither fire nor smoke, and the node is not lent either.
    // Its box has to stay as it was set.
    other.SetName("7");
    other.SetDim(P3f(1.0f, 2.0f, 3.0f));
    m_Controller->UpdateParticle(&other, boxMin, boxMax, boxMin, 1.0f);
    EXPECT_FLOAT_EQ(other.GetBoxMax().z, 3.0f);
}

TEST_F(secFireParticles, TheSmokeDriftsWithAThirdOfTheWeathersWind)
{
    sgPCloud* fire = m_Controller->GetParticle(secEFireSystemType_FIRE);
    sgPCloud* smoke = m_Controller->GetParticle(secEFireSystemType_SMOKE);
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(fire->GetSystem()->m_Sort);
    EXPECT_FALSE(fire->GetSystem()->GetForces().size());
    EXPECT_TRUE(smoke->GetSystem()->m_Sort && smoke->GetSystem()->m_Lighting);
    sysGravityForce* wind = m_Controller->GetWindNode()->GetForce();
    ASSERT_EQ(smoke->GetSystem()->GetForces().size(), 1u);
    // The smoke holds the wind node's force itself, not a copy, so a change made there reaches the
    // smoke without another call.
    EXPECT_EQ(smoke->GetSystem()->GetForces()[0], wind);

    // The direction has length 1 (0.36 + 0.64), so it compares the same whether or not it is
    // normalised on the way.
    secGetEnvironmentHooks().m_GetWind = [](float& x, float& y, float& strength) {
        x = 0.6f;
        y = -0.8f;
        strength = 3.0f;
        return true;
    };
    m_Controller->Process();
    // The smoke's update leaves the wind as the weather gave it.
    EXPECT_FLOAT_EQ(wind->m_Direction.x, 0.6f);
    EXPECT_FLOAT_EQ(wind->m_Direction.y, -0.8f);
    EXPECT_FLOAT_EQ(wind->m_Direction.z, 0.0f);
    // The factor is 0.33 and not an exact third: 3 x 0.33 = 0.99.
    EXPECT_FLOAT_EQ(wind->m_Strength, 0.99f);
    // Without weather the wind stays.
    secGetEnvironmentHooks().m_GetWind = nullptr;
    qkStringTestReports reports(qkERR_WARNING);
    m_Controller->Process();
    EXPECT_FLOAT_EQ(wind->m_Strength, 0.99f);
}

TEST_F(secFireParticles, EveryLentNodeAdvancesFiresFirst)
{
    sgPCloud* smoke = m_Controller->GetParticle(secEFireSystemType_SMOKE);
    sgPCloud* fire = m_Controller->GetParticle(secEFireSystemType_FIRE);
    sgPCloud* pooled = m_Controller->GetParticle(secEFireSystemType_FIRE);
    ASSERT_TRUE(smoke != nullptr && fire != nullptr && pooled != nullptr);
    // Lent and given back, this cloud shows that neither the graph's traversal nor Advance reaches
    // the pool.
    m_Controller->ReleaseParticle(pooled);
    // The pooled node keeps the time it was loaded at: nothing advances it.
    const double pooledStart = pooled->GetLastUpdateTime();
    // Through the sector graph's time action, as the sector engine registers it, and without a graph.
    sgActionCtrl actions(secGraphEngine::KIND_COUNT);
    secGraphEngine::RegisterCallbacks(actions);
    sgNode root;
    // Just the fire is hung in the graph. The smoke has no father, so it gets its time from
    // Advance alone, which walks the lent nodes and needs no graph.
    fire->SetFather(&root);
    actions.GetTimeAction().SetFrameStep(20);
    // The step and the time are set before the traversal, which hands them to the nodes it meets.
    actions.GetTimeAction().SetTime(400);
    actions.GetTimeAction().Traverse(&root);
    EXPECT_DOUBLE_EQ(fire->GetLastUpdateTime(), 400.0);
    m_Controller->Advance(20, 1000);
    EXPECT_DOUBLE_EQ(fire->GetLastUpdateTime(), 1000.0);
    EXPECT_DOUBLE_EQ(smoke->GetLastUpdateTime(), 1000.0);
    EXPECT_DOUBLE_EQ(pooled->GetLastUpdateTime(), pooledStart);
    // Taken out before root goes out of scope, because a node destroys its sons with it and the
    // controller still has the fire on its lent list.
    fire->SetFather(nullptr);
}

TEST_F(secFireParticles, ANodeDestroyedWithItsFatherLeavesTheLists)
{
    sgPCloud* kept = m_Controller->GetParticle(secEFireSystemType_FIRE);
    {
        // The end of this block destroys the graphic and both clouds with it, while the controller
        // lives on. The fire is then on the lent list and the smoke in the pool, so a destroyed
        // node has to be removed from either.
        sgNode graphic;
        sgPCloud* fire = m_Controller->GetParticle(secEFireSystemType_FIRE);
        sgPCloud* smoke = m_Controller->GetParticle(secEFireSystemType_SMOKE);
        ASSERT_TRUE(fire != nullptr && smoke != nullptr);
        fire->SetFather(&graphic);
        smoke->SetFather(&graphic);
        m_Controller->ReleaseParticle(smoke);
        smoke->SetFather(&graphic); // a pooled node placed again by mistake
    }
    ASSERT_EQ(m_Controller->GetLent(secEFireSystemType_FIRE).size(), 1u);
    // Comparing the pointer shows that the entry taken out was the destroyed fire's and not simply
    // one of the two.
    EXPECT_EQ(m_Controller->GetLent(secEFireSystemType_FIRE)[0], kept);
    EXPECT_TRUE(m_Controller->GetPool(secEFireSystemType_SMOKE).empty());
    m_Controller->Advance(20, 1000); // nothing destroyed is reached
    EXPECT_DOUBLE_EQ(kept->GetLastUpdateTime(), 1000.0);
}

TEST_F(secFireParticles, ABurningBuildingsFireAndSmokeEmitAsTheyAdvance)
{
    sgPCloud* fire = m_Controller->GetParticle(secEFireSystemType_FIRE);
    sgPCloud* smoke = m_Controller->GetParticle(secEFireSystemType_SMOKE);
    ASSERT_TRUE(fire != nullptr && smoke != nullptr);
    // The sample settings do not process a cloud that is not visible, and no culling runs here to
    // mark it, so the test does it by hand.
    for (sgPCloud* node : {fire, smoke})
        node->SetVisible(true);
    m_Controller->UpdateParticle(fire, P3f(0.0f, 0.0f, 0.0f), P3f(2000.0f, 3000.0f, 4000.0f),
                                 P3f(1000.0f, 1500.0f, 0.0f), 0.5f);
    m_Controller->UpdateParticle(smoke, P3f(0.0f, 0.0f, 0.0f), P3f(2000.0f, 3000.0f, 4000.0f),
                                 P3f(1000.0f, 1500.0f, 0.0f), 0.5f);
    // 61 steps of 33, the last at 1980. The time has to grow along with the step, as each cloud
    // remembers when it was last updated.
    for (int64_t time = 0; time <= 2000; time += 33)
        m_Controller->Advance(33, time);
    for (sgPCloud* node : {fire, smoke})
    {
        SCOPED_TRACE(node->GetName().c_str());
        uint32_t live = 0;
        // The array can hold dead particles too, so its length alone would not prove that anything
        // was emitted.
        for (const sysParticle& p : node->GetSystem()->GetParticles())
            live += p.IsDead() ? 0 : 1;
        EXPECT_GT(live, 0u);
        // The live particles must also have given the cloud bounds with some extent.
        EXPECT_GT(node->GetSystem()->m_Bounds.m_Radius, 0.0f);
    }
}
