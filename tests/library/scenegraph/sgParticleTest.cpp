// Tests of the particle-cloud node and the force-field nodes: particle files written and read back, damaged and
// missing files, the cloud's box, the catch-up of its updates, the scene time they start at, the time action and
// the wind's force.
#include "sgPCloud.h"
#include "sgWind.h"

#include "qkErrorInfo.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "sgActionContext.h"
#include "sgActionCulling.h"
#include "sgGraphHelper.h"
#include "sgTimeSource.h"
#include "sysPCloud.h"
#include "sysWindForce.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// Serialises the system into a memory stream and copies the bytes out, because the buffer belongs
// to the local stream. A failed write is recorded as a test failure, but the bytes written so far
// are still returned.
std::vector<uint8_t> Written(sysSystemMdl& system)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(system.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Used both for the cloud that is written to disk and for the one its bytes are compared with. The
// tests repeat many of these values in their checks, so a change here has to be made there too.
void Fill(sysPCloud& cloud)
{
    cloud.m_ShaderName = "Fire.fx";
    cloud.m_UseRate = true;
    cloud.m_Total = 40;
    cloud.m_Rate = 3;
    cloud.m_Speed = 60.0f;
    cloud.m_SpeedVar = 20.0f;
    cloud.m_UseDir = true;
    cloud.m_Dir = P3f(0.0f, 0.0f, 1.0f);
    cloud.m_EmitStart = 1;
    cloud.m_EmitStop = 100000;
    cloud.m_EmitUntil = 100000;
    cloud.m_Life = 40;
    cloud.m_LifeVar = 10;
    cloud.m_Size = 900.0f;
    cloud.m_SizeVar = 200.0f;
    cloud.m_SpinTime = 120.0f;
    cloud.m_SpinPhase = 1.5f;
    cloud.m_SizeGrow = 0.2f;
    cloud.m_SizeFade = 0.5f;
    cloud.m_ForceFieldNames.push_back(qkString("Wind01"));
    cloud.m_EmitSize = 2.0f;
    cloud.m_LiveOnce = true;
    cloud.m_ProcessIfNotVisible = true;
    cloud.m_HorizFlip = true;
    cloud.m_FireBlend = true;
    cloud.m_EmitType = sysEEmitter_CYLINDER;
    cloud.m_Sort = true;
    cloud.m_Lighting = true;
    cloud.SetDim(P3f(3.0f, 4.0f, 5.0f));
}

class sgParticleFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("sgParticle")); }
    // Puts the bytes in the fixture's folder and returns the full path for a node to load.
    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (m_Folder.Path() / name).string();
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before a node opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    vhTempFolder m_Folder;
};

} // namespace

TEST_F(sgParticleFiles, ACloudFileReadsBackEverySetting)
{
    sysPCloud source;
    Fill(source);
    const std::string path = Write("Fire.pcloud", Written(source));

    sgPCloud node{qkString(path.c_str())};
    const sysPCloud* read = static_cast<const sysPCloud*>(node.GetSystem());
    // The checks below dereference the system, so a failed load has to stop the test here.
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->m_ShaderName.c_str(), "Fire.fx");
    EXPECT_TRUE(read->m_UseRate);
    EXPECT_EQ(read->m_Total, 40u);
    EXPECT_EQ(read->m_Rate, 3u);
    EXPECT_FLOAT_EQ(read->m_SpeedVar, 20.0f);
    EXPECT_TRUE(read->m_UseDir);
    EXPECT_FLOAT_EQ(read->m_Dir.z, 1.0f);
    EXPECT_EQ(read->m_EmitStop, 100000u);
    EXPECT_EQ(read->m_LifeVar, 10u);
    EXPECT_FLOAT_EQ(node.GetSize(), 900.0f);
    EXPECT_FLOAT_EQ(read->m_SizeFade, 0.5f);
    // The size has to hold before element 0 is read, hence ASSERT and not EXPECT.
    ASSERT_EQ(read->m_ForceFieldNames.size(), 1u);
    EXPECT_STREQ(read->m_ForceFieldNames[0].c_str(), "Wind01");
    EXPECT_FLOAT_EQ(read->m_EmitSize, 2.0f);
    EXPECT_TRUE(read->m_LiveOnce && read->m_ProcessIfNotVisible && read->m_HorizFlip && read->m_FireBlend);
    // The cylinder emitter set by Fill is stored as the number 2.
    EXPECT_EQ(read->m_EmitType, 2u);
    EXPECT_TRUE(read->m_Sort && read->m_Lighting);
    EXPECT_FLOAT_EQ(node.GetDim().y, 4.0f);
    // Named with its file's folder; a "Misc/LiveOnce" cloud waits to be started.
    EXPECT_EQ(std::string(read->m_Name.c_str()), m_Folder.Path().string());
    EXPECT_EQ(read->m_RestartCount, 0u);
    EXPECT_FALSE(node.IsActive());
    // The node gives the system as const here only because the test holds it that way; the cast
    // lets the test start the cloud, which makes the node active.
    const_cast<sysPCloud*>(read)->Start(0.0f);
    EXPECT_TRUE(node.IsActive());
    // What is read writes the same bytes again.
    sysPCloud again;
    Fill(again);
    // The second cloud was filled but never started, so equal bytes also show that the running
    // state set by Start is not part of the file.
    EXPECT_EQ(Written(*const_cast<sysPCloud*>(read)), Written(again));
}

TEST_F(sgParticleFiles, AMissingOrDamagedFileLeavesADefaultSystem)
{
    sysPCloud source;
    Fill(source);
    std::vector<uint8_t> bytes = Written(source);
    struct Case
    {
        const char* name;
        size_t keep; // bytes kept of the whole file (0: no file)
        uint32_t code;
    };
    // "cut" loses the last 6 bytes. In the layout written by hand in the version test, the file
    // ends with three floats for the dimensions, so z and half of y are gone. "header" keeps 3
    // bytes, less than the 4-byte version word.
    const Case cases[] = {
        {"missing.pcloud", 0, qkERR_FAILED},
        {"cut.pcloud", bytes.size() - 6, qkERR_CORRUPT_DATA},
        {"header.pcloud", 3, qkERR_CORRUPT_DATA},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = (m_Folder.Path() / c.name).string();
        // With nothing to keep, no file is written and the path names one that does not exist.
        if (c.keep != 0)
            path = Write(c.name, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(c.keep)));
        // The collector must exist before the load so that the report reaches it, and it is made
        // for each case because the expected code differs.
        qkStringTestReports reports(c.code);
        sgPCloud node;
        EXPECT_FALSE(node.Load(qkString(path.c_str())));
        // Even a failed load leaves the node with a system, so callers of GetSystem still have one
        // to work on.
        ASSERT_NE(node.GetSystem(), nullptr);
        // The cut file is intact up to its last bytes, so its shader name and its size of 900
        // could be read. Finding an empty name and a size of 0 shows that a partly read system is
        // not kept.
        EXPECT_EQ(node.GetSystem()->m_ShaderName.GetLength(), 0u);
        EXPECT_FLOAT_EQ(node.GetSize(), 0.0f);
        EXPECT_FLOAT_EQ(node.GetDim().z, 1.0f);
        ASSERT_FALSE(reports.Messages().empty());
        if (c.keep == 0)
        {
            EXPECT_NE(reports.Messages().front().find("failed to open file <"), std::string::npos);
        }
    }
}

TEST(sgParticleSettings, AnOlderFileLeavesTheLaterFieldsUnread)
{
    // The emitter block of each version, written by hand: header (bit 31 and the version), start tag, fields.
    struct Case
    {
        uint32_t version;
        // Each flag tells whether the fields added by one version are expected: emitSize from 102,
        // dir from 103, flip from 104 and sort from 105.
        bool emitSize, dir, flip, sort;
    };
    const Case cases[] = {
        {101, false, false, false, false}, {102, true, false, false, false}, {103, true, true, false, false},
        {104, true, true, true, false},    {105, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        // These helpers write raw values of 4 or 1 bytes, so the order of the calls below is the
        // file layout itself.
        auto u32 = [&stream](uint32_t v) { stream.Write(&v, 4, 1); };
        auto f32 = [&stream](float v) { stream.Write(&v, 4, 1); };
        auto u8 = [&stream](uint8_t v) { stream.Write(&v, 1, 1); };
        // For version 101 this word is 0x80000065: the top bit set and 101 in the low bits.
        u32(0x80000000u | c.version);
        const uint16_t start = qkSERIALIZE_TAG_START;
        stream.Write(&start, 2, 1);
        u32(1); // the shader name: its length with the zero, then the zero
        u8(0);
        u8(1);      // use rate
        u32(7);     // total
        u32(2);     // rate
        f32(10.0f); // speed
        f32(1.0f);  // speed variation
        // The direction came after the emitter size but sits earlier in the block, so the order of
        // the fields does not follow the order of the versions.
        if (c.version >= 103)
        {
            u8(1);
            f32(0.0f);
            f32(0.0f);
            f32(1.0f);
        }
        for (int i = 0; i < 5; ++i)
            u32(50);
        // All eight floats hold 3, so the check on m_Size holds wherever that field lies among
        // them.
        for (int i = 0; i < 8; ++i)
            f32(3.0f);
        u32(0); // no force-field names
        if (c.version >= 102)
        {
            // These three fields came together: the emitter size and two flags, one of which is
            // m_ProcessIfNotVisible.
            f32(2.0f);
            u8(1);
            u8(1);
        }
        if (c.version >= 104)
        {
            // Two flags and then the emitter type as a 4-byte number, here 1.
            u8(1);
            u8(1);
            u32(1);
        }
        if (c.version >= 105)
        {
            u8(1);
            u8(1);
        }
        const uint16_t end = qkSERIALIZE_TAG_END;
        stream.Write(&end, 2, 1);
        // These values follow the emitter block's end tag: one word, then the three dimensions, of
        // which 8 is z.
        u32(100);
        f32(6.0f);
        f32(7.0f);
        f32(8.0f);

        stream.SetMode(qkSTREAM_MODE_READ);
        // Writing left the position at the end of the buffer, so it goes back to the start before
        // reading.
        stream.Seek(0, 0);
        sysPCloud cloud;
        EXPECT_TRUE(cloud.Serialize(stream));
        EXPECT_EQ(cloud.m_Total, 7u);
        EXPECT_FLOAT_EQ(cloud.m_Size, 3.0f);
        // Comparing with the flag tests both directions: the value must be 2 when the version has
        // the field and must not be 2 when it lacks it. The values written therefore have to
        // differ from the defaults.
        EXPECT_EQ(cloud.m_EmitSize == 2.0f, c.emitSize);
        // This flag arrived in the same version as the emitter size, so it shares that
        // expectation.
        EXPECT_EQ(cloud.m_ProcessIfNotVisible, c.emitSize);
        EXPECT_EQ(cloud.m_UseDir, c.dir);
        EXPECT_EQ(cloud.m_HorizFlip && cloud.m_EmitType == 1, c.flip);
        EXPECT_EQ(cloud.m_Sort && cloud.m_Lighting, c.sort);
        // The dimensions come last. One field too many or too few read from the block would shift
        // them, and z would not be 8.
        EXPECT_FLOAT_EQ(cloud.GetDim().z, 8.0f);
    }
}

TEST(sgPCloud, DimMakesTheBoxAndTheSphere)
{
    qkStringTestReports reports(qkERR_FAILED);
    sgPCloud node;
    node.Load(qkString()); // no file: a default system, reported
    node.SetDim(P3f(3.0f, 4.0f, 0.0f));
    // The dimensions are half extents, so an x of 3 gives a box from -3 to 3.
    EXPECT_FLOAT_EQ(node.GetBoxMin().x, -3.0f);
    EXPECT_FLOAT_EQ(node.GetBoxMax().y, 4.0f);
    // A zero dimension is kept and gives a flat box.
    EXPECT_FLOAT_EQ(node.GetBoxMax().z, 0.0f);
    // The sphere reaches the box's corner: the root of 9 + 16 + 0 is 5.
    EXPECT_FLOAT_EQ(node.GetBoundingSphere().m_Radius, 5.0f);
    EXPECT_FLOAT_EQ(node.GetDim().x, 3.0f);
    EXPECT_TRUE(node.IsType(sgNode::Type_Particle) && node.IsType(sgNode::Type_Graphic));
    EXPECT_EQ(node.GetType(), 13);
}

namespace {

// A cloud whose system records what the node hands it.
class RecordingCloud : public sysPCloud
{
public:
    // Both values are recorded before the base call, so they are what the node handed over,
    // whatever the base does with them afterwards.
    void SetMatrix(float step, const qmMatrix& world) override
    {
        m_Steps.push_back(step);
        m_CatchUps.push_back(m_CatchUpTime);
        sysPCloud::SetMatrix(step, world);
    }
    std::vector<float> m_Steps;
    std::vector<float> m_CatchUps;
};

// A cloud node whose system is a RecordingCloud, so that tests can read the steps and catch-up
// times that UpdateDeltaTime passes on.
class RecordingNode : public sgPCloud
{
public:
    // The load is made from this constructor because virtual calls reach this class's CreateSystem
    // only once the base constructor is done. The empty path is reported as an error, so tests
    // collect reports before making such a node.
    RecordingNode() { Load(qkString()); }
    // The cast holds only because CreateSystem below makes this type.
    RecordingCloud& Cloud() const { return *static_cast<RecordingCloud*>(GetSystem()); }

protected:
    sysSystemMdl* CreateSystem() const override { return qkNEW(s_MemCategory, RecordingCloud); }
};

// A scene time source on the test's own clock.
class TestTimeSource : public sgTimeSource
{
public:
    // Keeps a reference, not a copy: the caller's variable has to outlive the source, and
    // assigning to it moves the scene's clock.
    explicit TestTimeSource(const double& time) : m_Time(time) {}
    double GetTime() const override { return m_Time; }

private:
    const double& m_Time;
};

} // namespace

TEST(sgParticleUpdate, CatchUpAfterAGapAndNoUpdateWhileHidden)
{
    qkStringTestReports reports(qkERR_FAILED);
    const double sceneTime = 1000.0;
    // The helper publishes the time source for as long as it lives. It has to come before the
    // node, which takes its start time from the published source when it is made.
    sgGraphHelper helper(nullptr, qkNEW(sgNode::s_MemCategory, TestTimeSource, sceneTime));
    RecordingNode node;
    node.UpdateDeltaTime(20.0, 1000.0); // first update at the time it was made
    node.Hide();
    // Neither this update nor the one at 4000 reaches the system or moves the last update time,
    // which stays at 1000.
    node.UpdateDeltaTime(20.0, 3000.0);
    node.Show();
    node.SetVisible(false);
    node.UpdateDeltaTime(20.0, 4000.0);
    node.SetVisible(true);
    // The gap is 6000 - 1000 = 5000, far more than the step of 20, so the system gets a step of 0
    // and a catch-up of 5000.
    node.UpdateDeltaTime(20.0, 6000.0); // back in view after 5000
    // Only 10 have passed since the last update, so this is a plain step of 20 with no catch-up.
    node.UpdateDeltaTime(20.0, 6010.0); // within a step
    // 100 lies before the last update at 6010, so there is no gap to measure: the step is 0 and
    // the catch-up is the largest float.
    node.UpdateDeltaTime(20.0, 100.0);  // time went back
    // With a step of 0 there is no catch-up, although 100 have passed, but the last update time
    // still moves to 200.
    node.UpdateDeltaTime(0.0, 200.0);   // no step
    // Five entries for seven updates, because the hidden one and the invisible one are not passed
    // on.
    const std::vector<float> steps = {20.0f, 0.0f, 20.0f, 0.0f, 0.0f};
    const std::vector<float> catchUps = {0.0f, 5000.0f, 0.0f, std::numeric_limits<float>::max(), 0.0f};
    EXPECT_EQ(node.Cloud().m_Steps, steps);
    EXPECT_EQ(node.Cloud().m_CatchUps, catchUps);
    EXPECT_DOUBLE_EQ(node.GetLastUpdateTime(), 200.0);
    // A system that processes out of view advances while not visible.
    node.Cloud().m_ProcessIfNotVisible = true;
    node.SetVisible(false);
    node.UpdateDeltaTime(20.0, 210.0);
    // The sixth entry is the update made while the node was not visible.
    EXPECT_EQ(node.Cloud().m_Steps.size(), 6u);
}

TEST(sgParticleUpdate, RestartClearsAndSetsTheStartTime)
{
    qkStringTestReports reports(qkERR_FAILED);
    RecordingNode node;
    node.UpdateDeltaTime(20.0, 500.0);
    // The negative time is stored as it is and means that the next update supplies the start time.
    node.Restart(false, -1.0);
    EXPECT_DOUBLE_EQ(node.GetLastUpdateTime(), -1.0);
    EXPECT_EQ(node.Cloud().m_RestartCount, 1u);
    node.UpdateDeltaTime(20.0, 9000.0); // takes its own time: no catch-up
    // Counting from the update at 500 would have given a catch-up of 8500.
    EXPECT_FLOAT_EQ(node.Cloud().m_CatchUps.back(), 0.0f);
    node.Restart(true, 8990.0);
    // A time that is not negative becomes the last update time, so the next update measures its
    // gap from there.
    EXPECT_DOUBLE_EQ(node.GetLastUpdateTime(), 8990.0);
}

TEST(sgParticleUpdate, ANodeStartsAtTheSceneTimeSoItsFirstUpdateCatchesUpOnlyWhatPassed)
{
    qkStringTestReports reports(qkERR_FAILED);
    struct Case
    {
        const char* m_Name;
        double m_MadeAt;
        double m_LoadedAt; // negative: not loaded again
        double m_Now;
        float m_Step;
        float m_CatchUp;
    };
    // The gap counts from the latest load, or from the making of the node if it was not loaded
    // again. 5020 - 5000 = 20 equals the step and is a plain update. 10000 - 5000 gives a catch-up
    // of 5000. After the second load, 12000 - 9000 gives 3000, not 7000.
    const Case cases[] = {
        {"updated a frame after it was made", 5000.0, -1.0, 5020.0, 20.0f, 0.0f},
        {"updated at the time it was made", 5000.0, -1.0, 5000.0, 20.0f, 0.0f},
        {"first updated long after it was made", 5000.0, -1.0, 10000.0, 0.0f, 5000.0f},
        {"loaded again later, updated a frame after", 5000.0, 9000.0, 9020.0, 20.0f, 0.0f},
        {"loaded again later, first updated long after", 5000.0, 9000.0, 12000.0, 0.0f, 3000.0f},
    };
    for (const Case& c : cases)
    {
        // Not const, because the source reads this variable by reference and the reload cases move
        // it. It is declared before the helper so that it outlives the source.
        double time = c.m_MadeAt;
        sgGraphHelper helper(nullptr, qkNEW(sgNode::s_MemCategory, TestTimeSource, time));
        ASSERT_EQ(sgTimeSource::GetPublished(), helper.GetTimeSource()) << c.m_Name;
        // This node is never loaded, so its time shows that construction alone sets the start
        // time.
        sgPCloud bare;
        EXPECT_DOUBLE_EQ(bare.GetLastUpdateTime(), c.m_MadeAt) << c.m_Name;
        RecordingNode node;
        EXPECT_DOUBLE_EQ(node.GetLastUpdateTime(), c.m_MadeAt) << c.m_Name;
        if (c.m_LoadedAt >= 0.0)
        {
            // The clock moves before the load, which takes the new scene time as the start.
            time = c.m_LoadedAt;
            node.Load(qkString());
            EXPECT_DOUBLE_EQ(node.GetLastUpdateTime(), c.m_LoadedAt) << c.m_Name;
        }
        node.UpdateDeltaTime(20.0, c.m_Now);
        // Comparing whole vectors also checks that the single update reached the system exactly
        // once.
        EXPECT_EQ(node.Cloud().m_Steps, std::vector<float>{c.m_Step}) << c.m_Name;
        EXPECT_EQ(node.Cloud().m_CatchUps, std::vector<float>{c.m_CatchUp}) << c.m_Name;
        EXPECT_DOUBLE_EQ(node.GetLastUpdateTime(), c.m_Now) << c.m_Name;
    }
    // Each pass destroyed its helper, which must also withdraw the published source. Otherwise
    // later nodes would read a source that is gone.
    EXPECT_EQ(sgTimeSource::GetPublished(), nullptr);
}

TEST(sgParticleUpdate, WithoutAPublishedSourceANodeStartsAtTheEnginesTimer)
{
    qkStringTestReports reports(qkERR_FAILED);
    // A source left published would give the node another clock and make the bounds below
    // meaningless.
    ASSERT_EQ(sgTimeSource::GetPublished(), nullptr);
    // The timer runs on its own, so no exact value can be expected. The node is made between two
    // readings, and its start time must lie between them.
    const double before = sgTimeSource().GetTime();
    RecordingNode node;
    const double after = sgTimeSource().GetTime();
    EXPECT_GE(node.GetLastUpdateTime(), before);
    EXPECT_LE(node.GetLastUpdateTime(), after);
    // A helper made with no source of its own publishes the engine's timer too.
    sgGraphHelper helper(nullptr);
    // The helper's time is read after the second reading, so it cannot be earlier if both use the
    // same timer.
    EXPECT_GE(sgTimeSource::GetSceneTime(), after);
}

TEST(sgParticleUpdate, TheTimeActionAdvancesCloudsAsParticleNodes)
{
    qkStringTestReports reports(qkERR_FAILED);
    // The nodes are made at the scene time the action then brings them to.
    const double sceneTime = 700.0;
    sgGraphHelper helper(nullptr, qkNEW(sgNode::s_MemCategory, TestTimeSource, sceneTime));
    sgNode root;
    RecordingNode* first = qkNEW(sgNode::s_MemCategory, RecordingNode);
    RecordingNode* second = qkNEW(sgNode::s_MemCategory, RecordingNode);
    first->SetFather(&root);
    // The second cloud hangs under the first, so the walk also has to go on below a node that it
    // has advanced.
    second->SetFather(first);
    sgActionTimeCallback action(20);
    // The callback is set for the general particle type, and the cloud type inherits it on the
    // next line. The clouds are thus advanced without a callback of their own.
    action.SetTypeCallback(sgNode::Type_Particle, &sgParticle::ActionTime);
    action.InheritCallback(sgNode::Type_PCloud, sgNode::Type_Particle);
    action.SetFrameStep(16);
    action.SetTime(700);
    action.Traverse(&root);
    // The nodes were made at 700 and are updated at 700, so the gap is 0 and the frame step of 16
    // is passed on unchanged.
    EXPECT_EQ(first->Cloud().m_Steps, std::vector<float>{16.0f});
    EXPECT_EQ(second->Cloud().m_Steps, std::vector<float>{16.0f});
    EXPECT_DOUBLE_EQ(second->GetLastUpdateTime(), 700.0);
}

TEST(sgWind, ItsForceFollowsTheNodeAndReachesLinkedClouds)
{
    qkStringTestReports reports(qkERR_FAILED);
    sgNode root;
    sgWind* wind = qkNEW(sgNode::s_MemCategory, sgWind, true);
    wind->SetFather(&root);
    EXPECT_TRUE(wind->IsType(sgNode::Type_Gravity) && wind->IsType(sgNode::Type_ForceField));
    qmMatrix turned;
    turned.SetIdentity();
    // The quarter turn about X moves the node's Z axis away from its default, so a force that
    // ignored the rotation would fail the checks below.
    turned.RotationAxis(P3f(1.0f, 0.0f, 0.0f), static_cast<float>(M_PI / 2.0));
    turned.SetTranslation(P3f(10.0f, 20.0f, 30.0f));
    wind->SetLocalMatrix(turned);
    RecordingNode* cloud = qkNEW(sgNode::s_MemCategory, RecordingNode);
    cloud->SetFather(&root);
    cloud->AddForceField(wind);
    ASSERT_EQ(cloud->Cloud().GetForces().size(), 1u);
    // The cloud holds the wind's own force object, not a copy, so later changes to the force reach
    // the cloud without a new link.
    EXPECT_EQ(cloud->Cloud().GetForces()[0], wind->GetForce());
    // Nothing updates the wind directly; updating the cloud brings the force in line with the
    // wind's matrix.
    cloud->UpdateDeltaTime(20.0, 100.0);
    // Fetched once and read after the later updates too, so the test relies on the node keeping
    // the same force object.
    const sysWindForce* force = static_cast<const sysWindForce*>(wind->GetForce());
    const P3f axis = turned.GetAxisZ();
    // The expected direction is the node's Z axis times 1.6. The local matrix can stand in for the
    // world one because the root is left unmoved.
    EXPECT_NEAR(force->m_Direction.x, axis.x * 1.6f, 1e-5f);
    EXPECT_NEAR(force->m_Direction.y, axis.y * 1.6f, 1e-5f);
    EXPECT_NEAR(force->m_Direction.z, axis.z * 1.6f, 1e-5f);
    EXPECT_FLOAT_EQ(force->m_Origin.y, 20.0f);
    // A force set by hand stays while the node does not move; moving it refreshes the position.
    wind->GetForce()->m_Direction = P3f(1.0f, 0.0f, 0.0f);
    cloud->UpdateDeltaTime(20.0, 120.0);
    // The node has not moved, so the update must not overwrite the direction with the one taken
    // from its axis.
    EXPECT_FLOAT_EQ(force->m_Direction.x, 1.0f);
    wind->SetLocalPosition(5.0f, 6.0f, 7.0f);
    cloud->UpdateDeltaTime(20.0, 140.0);
    EXPECT_FLOAT_EQ(force->m_Origin.x, 5.0f);
}

TEST_F(sgParticleFiles, WindAndGravityFiles)
{
    // A wind file whose first strength is 2 and second 3.
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    const uint32_t words[9] = {100, 9, 0, 101, 0, 4, 0, 0, 0};
    const float strengths[2] = {2.0f, 3.0f};
    const float tail[3] = {0.5f, 0.25f, 0.75f};
    // The file starts with the gravity part, 100, 9 and the strength 2. The wind part follows:
    // 101, the strength 3, then 4 and the three floats of the tail.
    stream.Write(&words[0], 4, 2);
    stream.Write(&strengths[0], 4, 1);
    stream.Write(&words[3], 4, 1);
    stream.Write(&strengths[1], 4, 1);
    stream.Write(&words[5], 4, 1);
    stream.Write(tail, 4, 3);
    const std::string path =
        Write("storm.wind", std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength()));
    sgWind wind{qkString(path.c_str())};
    const sysWindForce* force = static_cast<const sysWindForce*>(wind.GetForce());
    ASSERT_NE(force, nullptr);
    // The wind part is read after the gravity part and replaces its values, so the strength is 3
    // and not 2, and the extra value is 4 and not 9.
    EXPECT_FLOAT_EQ(force->m_Strength, 3.0f);
    EXPECT_EQ(force->m_Extra, 4u);
    EXPECT_FLOAT_EQ(force->m_Turbulence, 0.5f);
    // The scale is the last of the three tail floats; the turbulence is the first.
    EXPECT_FLOAT_EQ(force->m_Scale, 0.75f);

    struct Case
    {
        bool wind;
        const char* message;
    };
    // The two node types report a missing file in different words, and the test holds each to its
    // own.
    const Case cases[] = {{true, "file to open file <"}, {false, "failed to open file <"}};
    for (const Case& c : cases)
    {
        qkStringTestReports reports(qkERR_FAILED);
        const qkString missing((m_Folder.Path() / "none").string().c_str());
        if (c.wind)
        {
            sgWind node(false);
            EXPECT_FALSE(node.Load(missing));
            // A node made with false has no force after a failed open. A default one is not put in
            // its place, unlike the cloud, which keeps a default system.
            EXPECT_EQ(node.GetForce(), nullptr);
        }
        else
        {
            sgGravity node(false);
            EXPECT_FALSE(node.Load(missing));
            EXPECT_EQ(node.GetForce(), nullptr);
        }
        ASSERT_EQ(reports.Messages().size(), 1u);
        EXPECT_NE(reports.Messages()[0].find(c.message), std::string::npos);
    }
}

TEST_F(sgParticleFiles, AForceFileShorterThanItsLayoutKeepsTheDefaultsForWhatIsMissingAndAnswersFalse)
{
    const uint32_t version = 100, extra = 6;
    const float strength = 2.5f;
    // The whole gravity file is 12 bytes: the version at 0, the extra value at 4 and the strength
    // at 8. The cases cut it between or inside these fields.
    std::vector<uint8_t> whole(12);
    std::memcpy(&whole[0], &version, 4);
    std::memcpy(&whole[4], &extra, 4);
    std::memcpy(&whole[8], &strength, 4);
    struct Case
    {
        bool wind;
        size_t keep;
        bool answer;
        float strength;
        uint32_t extra;
    };
    // With 8 bytes the extra value 6 is read and the strength stays at its default of 1. With 2
    // bytes not even the version is complete, so both stay at their defaults. The wind node reads
    // all 12 bytes as its gravity part and then finds nothing for its own.
    const Case cases[] = {
        {false, 12, true, 2.5f, 6},
        {false, 8, false, 1.0f, 6},
        {false, 2, false, 1.0f, 0},
        {true, 12, false, 2.5f, 6}, // a wind file that holds only the gravity part
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.wind ? "wind " : "gravity ") << c.keep);
        const std::string path = Write(c.wind ? "short.wind" : "short.gravity",
                                       std::vector<uint8_t>(whole.begin(), whole.begin() + long(c.keep)));
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        sgGravity gravity(false);
        sgWind wind(false);
        // Both nodes are made in each pass, and the reference picks one, so the checks below are
        // written once against the gravity base.
        sgGravity& node = c.wind ? wind : gravity;
        EXPECT_EQ(node.Load(qkString(path.c_str())), c.answer);
        // A file that opens but is too short still leaves a force, unlike a file that cannot be
        // opened.
        ASSERT_NE(node.GetForce(), nullptr);
        EXPECT_FLOAT_EQ(node.GetForce()->m_Strength, c.strength);
        EXPECT_EQ(node.GetForce()->m_Extra, c.extra);
        // A short file is reported once, even when several fields are missing.
        EXPECT_EQ(reports.Messages().size(), c.answer ? 0u : 1u);
        if (c.wind)
        {
            // The cast is valid for the wind case only. The turbulence belongs to the missing wind
            // part, so it keeps its default of 0.02.
            EXPECT_FLOAT_EQ(static_cast<const sysWindForce*>(node.GetForce())->m_Turbulence, 0.02f);
        }
    }
}

TEST(sgForceFieldLinks, EitherSideGoingFirstUndoesTheLink)
{
    // Made on the heap and without a father, so the test can choose to destroy it before or after
    // a cloud.
    sgGravity* gravity = qkNEW(sgNode::s_MemCategory, sgGravity, true);
    {
        // This cloud ends with the inner scope while the field lives on, and its destructor has to
        // remove it from the field's list. Otherwise the field would keep a pointer to a dead
        // node.
        sgPCloud cloud;
        cloud.AddForceField(gravity);
        ASSERT_EQ(gravity->GetLinkedParticles().size(), 1u);
    }
    EXPECT_TRUE(gravity->GetLinkedParticles().empty()) << "the cloud went first";
    sgPCloud cloud;
    {
        qkStringTestReports reports(qkERR_FAILED);
        // The absent file gives the cloud a default system, which the checks on GetForces need.
        cloud.Load(qkString("absent.pcloud"));
    }
    cloud.AddForceField(gravity);
    // Linking the same field twice is not merged: the system holds two entries, and deleting the
    // field has to remove both.
    cloud.AddForceField(gravity);
    ASSERT_EQ(cloud.GetSystem()->GetForces().size(), 2u);
    qkDELETE(gravity);
    EXPECT_TRUE(cloud.GetForceFields().empty()) << "the field went first";
    // The system's list holds pointers to the field's force, so it must be emptied along with the
    // node's list of fields.
    EXPECT_TRUE(cloud.GetSystem()->GetForces().empty());
}

TEST(sgParticleDraw, ACloudIsListedByTheCullingWalkForTheParticlePassOnly)
{
    sgNode root;
    // The cloud is never loaded, yet it must already count as drawable and be listed.
    sgPCloud* cloud = qkNEW(sgNode::s_MemCategory, sgPCloud);
    cloud->SetFather(&root);
    EXPECT_TRUE(cloud->IsDrawable());
    EXPECT_EQ(cloud->GetPassMask(), 4u) << "the particle shaders' pass";
    sgActionCulling culling(49);
    culling.Traverse(&root, qmFrustum());
    // The root is walked too but is not listed, so the cloud is the only entry.
    ASSERT_EQ(culling.GetCollected().size(), 1u);
    EXPECT_EQ(culling.GetCollected()[0], cloud);
}
