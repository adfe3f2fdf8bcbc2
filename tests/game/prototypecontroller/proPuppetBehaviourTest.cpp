// Tests of the puppet shadow batch, the puppet settings, the behaviour states and the puppet module.
#include "entBase.h"
#include "entBuilding.h"
#include "fwkGlobalSettings.h"
#include "genModuleChrono.h"
#include "proAnimationLists.h"
#include "proPuppetManager.h"
#include "proPuppetMaster.h"
#include "proPuppetModule.h"
#include "proPuppetSettings.h"
#include "proPuppetShadow.h"
#include "proPuppetStateAlarm.h"
#include "proPuppetStateGoIn.h"
#include "proPuppetStateGoOut.h"
#include "proPuppetStateRiot.h"
#include "proPuppetStateWander.h"
#include "proScene.h"
#include "proTestSupport.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkStreamBin.h"
#include "sgNode.h"
#include "shdShader.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The angle atan2 gives for a walker that faces along -x.
constexpr float kPi = 3.14159265f;

// Global settings of the test, published for the readers while the object lives.
class proSettingsScope
{
public:
    explicit proSettingsScope(const std::string& text)
    {
        // The text is parsed before the object is published, so no reader can meet half-filled
        // settings.
        m_Ini.Parse(qkString(text.c_str()), false);
        fwkSetGlobalSettings(&m_Ini);
    }
    // The pointer is cleared before m_Ini is destroyed, because members go after the destructor
    // body. It is set to null and not to an earlier value, so scopes must not be nested: the end
    // of the inner one would leave no settings at all.
    ~proSettingsScope() { fwkSetGlobalSettings(nullptr); }

private:
    qkINI m_Ini;
};

} // namespace

// The shadow batch on the null device, which keeps what it received.
class proPuppetShadowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are one shared object. Assigning a fresh one undoes what an earlier test
        // changed, such as the m_ShadowOn = 0 further down.
        proPuppetSettings::Get() = proPuppetSettings();
        // The engine has to exist before a test makes its shadow batch, because the batch creates
        // its vertex buffer on construction.
        m_Engine = qgEngineDx::Create();
    }
    void TearDown() override
    {
        // The batches are locals of the test bodies, so they and their buffers are already gone
        // when the engine is destroyed here.
        qgEngineDx::Destroy();
        proPuppetSettings::Get() = proPuppetSettings();
    }

    qgEngineDx* m_Engine = nullptr;
};

TEST_F(proPuppetShadowTest, TheBufferHoldsTenThousandVerticesAndOnlyGrows)
{
    proPuppetShadow shadow;
    ASSERT_TRUE(shadow.GetVertexBuffer());
    EXPECT_EQ(shadow.GetCapacity(), 10000u);
    // The address tells whether the buffer was replaced: a request for 4000 must keep this object,
    // and one for 12000 must bring a new one.
    const qgVBDx* first = shadow.GetVertexBuffer().get();
    EXPECT_EQ(first->GetVertexCount(), 10000u);
    EXPECT_EQ(first->GetUsage(), 0x208u);
    EXPECT_EQ(first->GetFormatMask(), 0x10101u);
    EXPECT_EQ(first->GetPrimitiveType(), 4u);
    EXPECT_FALSE(first->IsLocked());
    shadow.EnsureCapacity(4000);
    EXPECT_EQ(shadow.GetVertexBuffer().get(), first);
    shadow.EnsureCapacity(12000);
    EXPECT_EQ(shadow.GetCapacity(), 12000u);
    EXPECT_EQ(shadow.GetVertexBuffer()->GetVertexCount(), 12000u);
    EXPECT_NE(shadow.GetVertexBuffer().get(), first);
    // One buffer comes from the constructor and one from the growth to 12000. The request for 4000
    // made none.
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_VertexBuffers, 2u);
}

TEST_F(proPuppetShadowTest, AFrameLocksTheWholeBufferWithDiscard)
{
    proPuppetShadow shadow;
    shadow.BeginFrame();
    ASSERT_NE(shadow.GetLockedVertices(), nullptr);
    EXPECT_TRUE(shadow.GetVertexBuffer()->IsLocked());
    // A discarding lock does not keep the old contents, so a frame has to write every vertex it
    // wants drawn.
    EXPECT_EQ(shadow.GetVertexBuffer()->GetLastLockFlags(), 0x2000u);
    // The locked memory is the whole buffer: its last vertex can be written.
    std::memset(shadow.GetLockedVertices(), 0, 10000u * qgVBDx::GetVertexSize(0x10101));
    shadow.EndFrame();
    EXPECT_FALSE(shadow.GetVertexBuffer()->IsLocked());
    // The pointer is valid only between BeginFrame and EndFrame and is null again afterwards.
    EXPECT_EQ(shadow.GetLockedVertices(), nullptr);
}

TEST_F(proPuppetShadowTest, TheBatchIsOnePassAndOneDrawOfTwoTrianglesAQuad)
{
    proPuppetShadow shadow;
    boost::shared_ptr<qgTextureDx> texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "shadow_puppets.tga");
    shadow.SetTexture(texture);
    // A static can be used in the lambda below without a capture. It keeps its value when the test
    // is repeated in one process, hence the reset on the next line.
    static int s_Lights = 0;
    s_Lights = 0;
    proPuppetShadow::SetLightSetup([] { ++s_Lights; });
    // A matrix that scales by 2 and moves by 5, 6, 7 is set first, so the identity found on the
    // device afterwards must come from Render itself.
    float moved[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    m_Engine->SetWorldMatrix(moved);
    shadow.SetCount(3);
    shadow.Render();
    // The hook belongs to the class, not to this batch. Left in place, it would still be called by
    // the second Render here and by later tests.
    proPuppetShadow::SetLightSetup(nullptr);
    // Render uses up the count, so each frame needs its own SetCount before it.
    EXPECT_EQ(shadow.GetCount(), 0u);
    EXPECT_EQ(s_Lights, 1);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(m_Engine->GetDeviceWorldMatrix(), identity, sizeof identity), 0);
    // The stage activates the texture itself: the device holds its device texture.
    EXPECT_EQ(m_Engine->GetTexture(0), texture->GetD3DTexture());
    EXPECT_EQ(m_Engine->GetStreamSource(), shadow.GetVertexBuffer()->GetDeviceBuffer());
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_FVFSets, 1u);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, 1u);
    EXPECT_EQ(m_Engine->GetLastDraw()[0], 4u);
    EXPECT_EQ(m_Engine->GetLastDraw()[1], 0u);
    // The last value counts triangles: 3 quads at two triangles each give 6.
    EXPECT_EQ(m_Engine->GetLastDraw()[2], 6u);
    // The pass's states as the device has them.
    const uint32_t renderStates[][2] = {{7, 1}, {14, 1}, {27, 1}, {29, 0},  {28, 1},  {140, 3}, {141, 0}, {22, 3},
                                        {8, 3}, {19, 5}, {20, 6}, {137, 1}, {145, 0}, {146, 0}, {148, 0}, {147, 0}};
    // Each pair holds a state number and the value expected for it. The number is added to the
    // message because the loop would not tell which state was wrong.
    for (const auto& state : renderStates)
        EXPECT_EQ(m_Engine->GetRenderState(state[0]), state[1]) << state[0];
    const uint32_t stageStates[][2] = {{1, 4}, {2, 2}, {3, 0}, {4, 4}, {5, 2}, {6, 0}};
    for (const auto& state : stageStates)
        EXPECT_EQ(m_Engine->GetTextureStageState(0, state[0]), state[1]) << state[0];
    const uint32_t samplerStates[][2] = {{1, 1}, {2, 1}, {5, 2}, {6, 2}, {7, 2}};
    for (const auto& state : samplerStates)
        EXPECT_EQ(m_Engine->GetSamplerState(0, state[0]), state[1]) << state[0];
    // Only eight floats of the material are looked at: those at 0 to 3 must be 1 and those at 8 to
    // 11 must be 0.
    const float* material = m_Engine->GetMaterial();
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(material[i], 1.0f);
        EXPECT_FLOAT_EQ(material[8 + i], 0.0f);
    }
    // The buffer hands the device the vertex format of its mask: a position and one set of two floats.
    shadow.SetCount(1);
    shadow.Render();
    EXPECT_EQ(m_Engine->GetFVF(), 0x102u);
    // The counter adds up over both renders, while the last draw describes only the second: one
    // quad, two triangles.
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, 2u);
    EXPECT_EQ(m_Engine->GetLastDraw()[2], 2u);
}

TEST_F(proPuppetShadowTest, AFrameWithoutQuadsLeavesTheDeviceUntouched)
{
    proPuppetShadow shadow;
    // Taken as a copy after the batch is built. A reference to live counters would move along with
    // them, and the comparisons below would prove nothing.
    const qgEngineDx::DeviceCounters before = m_Engine->GetDeviceCounters();
    shadow.Render();
    EXPECT_EQ(shadow.GetCount(), 0u);
    const qgEngineDx::DeviceCounters& after = m_Engine->GetDeviceCounters();
    EXPECT_EQ(after.m_StateChanges, before.m_StateChanges);
    EXPECT_EQ(after.m_WorldMatrixSets, before.m_WorldMatrixSets);
    EXPECT_EQ(after.m_DrawCalls, 0u);
}

TEST_F(proPuppetShadowTest, WithShadowsOffNothingIsMadeOrDrawn)
{
    // Switched off before the batch is made, since the constructor is where the buffer would be
    // created.
    proPuppetSettings::Get().m_ShadowOn = 0;
    proPuppetShadow shadow;
    EXPECT_FALSE(shadow.GetVertexBuffer());
    EXPECT_EQ(shadow.GetCapacity(), 0u);
    shadow.EnsureCapacity(12000);
    EXPECT_FALSE(shadow.GetVertexBuffer());
    shadow.BeginFrame();
    EXPECT_EQ(shadow.GetLockedVertices(), nullptr);
    shadow.SetCount(4);
    shadow.Render();
    // The count of 4 is dropped although nothing was drawn, so it cannot carry over into a later
    // frame.
    EXPECT_EQ(shadow.GetCount(), 0u);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, 0u);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_WorldMatrixSets, 0u);
}

TEST_F(proPuppetShadowTest, ACountBeyondTheBufferDrawsOnlyWhatItHolds)
{
    proPuppetShadow shadow;
    shadow.SetCount(5000);
    shadow.Render();
    // At six vertices a quad, 10000 vertices hold 1666 whole quads, so 3332 triangles are drawn
    // instead of the 10000 that 5000 quads would take.
    EXPECT_EQ(m_Engine->GetLastDraw()[2], 2u * (10000u / 6u));
}

TEST(proPuppetSettings, TheSettingsComeFromTheGlobalFileOrTheirDefaults)
{
    proPuppetSettings settings;
    // Null means that there are no global settings. Read has to accept it and give the defaults.
    settings.Read(nullptr);
    EXPECT_EQ(settings.m_ShowPuppet, 1);
    EXPECT_EQ(settings.m_DelayToExit, 10000);
    EXPECT_EQ(settings.m_DelayBetweenTwoEval, 200);
    EXPECT_FLOAT_EQ(settings.m_DistanceOfAnimation, 10000.0f);
    EXPECT_FLOAT_EQ(settings.m_DistanceOfView, 30000.0f);
    EXPECT_FLOAT_EQ(settings.m_ShadowZ, 35.0f);
    EXPECT_FLOAT_EQ(settings.m_ShadowSize, 80.0f);
    EXPECT_EQ(settings.m_ShadowOn, 1);
    EXPECT_EQ(settings.m_SpecialPatchMorwickAnimInEachCharacter, 0);
    qkINI ini;
    ini.Parse(qkString("[PUPPET_DEBUG]\nShowPuppet = 0\nSpecialPatchMorwick_AnimInEachCharacter = 1\n"
                       "[PUPPET_BEHAVIOR]\nDelayToExit = 3000\n[PUPPET_VISU]\nShadowOn = 0\nShadowSize = 12.5\n"
                       "DelayBetweenTwoEval = 50\n"),
              false);
    settings.Read(&ini);
    EXPECT_EQ(settings.m_ShowPuppet, 0);
    EXPECT_EQ(settings.m_SpecialPatchMorwickAnimInEachCharacter, 1);
    EXPECT_EQ(settings.m_DelayToExit, 3000);
    EXPECT_EQ(settings.m_DelayBetweenTwoEval, 50);
    EXPECT_EQ(settings.m_ShadowOn, 0);
    EXPECT_FLOAT_EQ(settings.m_ShadowSize, 12.5f);
    // ShadowZ is not in the text although its section is, so the default is applied key by key.
    EXPECT_FLOAT_EQ(settings.m_ShadowZ, 35.0f);
}

TEST(proPuppetStates, EachStateReadsItsOwnSettings)
{
    proPuppetStateGoIn goIn;
    proPuppetStateGoOut goOut;
    proPuppetStateWander wander;
    proPuppetStateAlarm alarm;
    proPuppetStateRiot riot;
    // The casts give the list one common element type. No settings are published at this point, so
    // LoadSettings has to manage without them and leave the defaults checked below.
    for (proPuppetState* state : {static_cast<proPuppetState*>(&goIn), static_cast<proPuppetState*>(&goOut),
                                  static_cast<proPuppetState*>(&wander), static_cast<proPuppetState*>(&alarm),
                                  static_cast<proPuppetState*>(&riot)})
    {
        state->LoadSettings();
        EXPECT_FALSE(state->IsTemporary());
    }
    EXPECT_FLOAT_EQ(goIn.m_Speed1, 0.5f);
    EXPECT_FLOAT_EQ(wander.m_Speed2, 0.5f);
    EXPECT_EQ(alarm.m_TimeLength, 5000);
    EXPECT_FLOAT_EQ(alarm.m_Speed1, 1.5f);
    // The radius is kept squared: 4000000 is 2000 times 2000, and the RiotRadius of 300 read
    // further down becomes 90000.
    EXPECT_FLOAT_EQ(riot.m_RadiusSquared, 4000000.0f);
    EXPECT_EQ(riot.m_TimeLength, 2000);
    EXPECT_FLOAT_EQ(riot.m_Speed2, 0.5f);
    proSettingsScope scope("[PUPPET_VISU]\nSpeedGoIn_1 = 0.25\nSpeedGoOut_1 = 0.75\nSpeedWander_1 = 2\n"
                           "SpeedWander_2 = 3\nSpeedAlarm_1 = 4\nSpeedRiot_1 = 5\nSpeedRiot_2 = 6\n"
                           "[PUPPET_alarm]\nAlarmTimeLength = 700\n[PUPPET_RIOT]\nRiotRadius = 300\n"
                           "RiotTimeLength = 1234.9\n");
    // The states keep their own copies of the values, so newly published settings reach them only
    // through another LoadSettings.
    goIn.LoadSettings();
    goOut.LoadSettings();
    wander.LoadSettings();
    alarm.LoadSettings();
    riot.LoadSettings();
    EXPECT_FLOAT_EQ(goIn.m_Speed1, 0.25f);
    EXPECT_FLOAT_EQ(goOut.m_Speed1, 0.75f);
    EXPECT_FLOAT_EQ(wander.m_Speed1, 2.0f);
    EXPECT_FLOAT_EQ(wander.m_Speed2, 3.0f);
    EXPECT_FLOAT_EQ(alarm.m_Speed1, 4.0f);
    EXPECT_EQ(alarm.m_TimeLength, 700);
    EXPECT_FLOAT_EQ(riot.m_Speed1, 5.0f);
    EXPECT_FLOAT_EQ(riot.m_Speed2, 6.0f);
    EXPECT_FLOAT_EQ(riot.m_RadiusSquared, 90000.0f);
    // The fraction is cut off, not rounded: 1234.9 gives 1234.
    EXPECT_EQ(riot.m_TimeLength, 1234);
}

// A walker at home in a building with a door, on a sector root, with the game clock at 1000 ms.
class proWalkerTest : public testing::Test
{
protected:
    proWalkerTest() : m_Module(nullptr), m_Chrono(nullptr) {}

    void SetUp() override
    {
        m_Chrono.SetSpeed(1, true); // as the game's start does: the clock starts paused
        m_Chrono.SetGameTime(1000);
        proPuppetMaster::SetSectorRoot(&m_Root);
        m_House = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "house");
        m_House->SetLocalPosition(100.0f, 200.0f, 0.0f);
        sgNode* door = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "dum_door");
        // The door is a child of the house, so this position is relative to it: in the world the
        // door stands at (110, 200), where the way out has to end.
        door->SetLocalPosition(10.0f, 0.0f, 0.0f);
        door->SetFather(m_House);
        // The home owns its graphic from here on.
        m_Home.SetGraphic(m_House);
        m_Node = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "puppet");
    }
    void TearDown() override
    {
        // The fixture owns the walker's node. Several tests leave it under the sector root and
        // take it off themselves before they end.
        qkDELETE(m_Node);
        // The root is published as a pointer to a member of this fixture, so it must be withdrawn
        // before the fixture is destroyed.
        proPuppetMaster::SetSectorRoot(nullptr);
        // The alarm draws a random wait from the shared generator. Reseeding keeps the draws of
        // one test from shifting those of the next.
        qkGetRandom().Seed(1);
    }

    // The module holds one object for each state id, and walkers share it. What differs from
    // walker to walker, such as the current step, is kept in the walker, which lets the tests
    // compare states by address.
    proPuppetState* State(proPuppetStateId id) { return proPuppetModule::GetState(id); }

    // Declared first, so it is made before the other members and destroyed after them. GetState
    // gives null once the module is gone.
    proPuppetModule m_Module;
    genModuleChrono m_Chrono;
    sgNode m_Root{"sector root"};
    sgNode* m_House = nullptr;
    entBuilding m_Home;
    sgNode* m_Node = nullptr;
};

TEST_F(proWalkerTest, WalkingAndWaitingAttachAndDetachTheNode)
{
    proPuppetMaster walker(m_Node, &m_Home);
    walker.Walk(2.0f, 10.0f, 3);
    EXPECT_FLOAT_EQ(walker.m_Speed, 2.0f);
    // Walk takes a radius and keeps its square: 10 becomes 100.
    EXPECT_FLOAT_EQ(walker.m_ArrivalRadiusSquared, 100.0f);
    EXPECT_EQ(walker.m_WalkArgument, 3);
    EXPECT_EQ(walker.m_Mode, proWALKER_WALKING);
    EXPECT_EQ(m_Node->GetFather(), &m_Root);
    // Zero keeps the speed and the radius.
    walker.Walk(0.0f, 0.0f, 1);
    EXPECT_FLOAT_EQ(walker.m_Speed, 2.0f);
    EXPECT_FLOAT_EQ(walker.m_ArrivalRadiusSquared, 100.0f);
    // Zero has its special meaning only for the speed and the radius. The third argument is stored
    // as given.
    EXPECT_EQ(walker.m_WalkArgument, 1);
    walker.WaitHidden(500);
    // The wake time is a point on the game clock, not a duration: 1000 now plus a wait of 500.
    EXPECT_EQ(walker.m_WakeTime, 1500);
    EXPECT_EQ(walker.m_Mode, proWALKER_HIDDEN);
    // A hidden walker is both taken off the sector root and marked hidden, and WaitVisible has to
    // undo both.
    EXPECT_FALSE(m_Node->HasFather());
    EXPECT_TRUE(m_Node->IsHidden());
    walker.WaitVisible(250);
    // The new wait replaces the old one even though it ends earlier: 1000 + 250 instead of 1500.
    EXPECT_EQ(walker.m_WakeTime, 1250);
    EXPECT_EQ(walker.m_Mode, proWALKER_VISIBLE);
    EXPECT_EQ(m_Node->GetFather(), &m_Root);
    EXPECT_FALSE(m_Node->IsHidden());
    m_Node->SetFather(nullptr);
}

TEST_F(proWalkerTest, TurningFacesThePointUnlessItAlreadyDoes)
{
    proPuppetMaster walker(m_Node, &m_Home);
    // An identity matrix faces -y (its negated second row).
    walker.TurnTowards(P3f(0.0f, -5.0f, 0.0f));
    // The point lies straight ahead, so the matrix must remain the identity.
    EXPECT_FLOAT_EQ(m_Node->GetMatrix().At(1, 1), 1.0f);
    walker.TurnTowards(P3f(5.0f, 0.0f, 0.0f));
    const P3f facing = m_Node->GetMatrix().GetAxisYNegated();
    EXPECT_NEAR(facing.x, 1.0f, 1e-5f);
    EXPECT_NEAR(facing.y, 0.0f, 1e-5f);
    // The walker now faces +x and the point is almost exactly behind it. The small y of 0.001
    // keeps the angle just under pi, away from the jump between pi and -pi where a rounding error
    // could flip the sign.
    walker.TurnTowards(P3f(-5.0f, 0.001f, 0.0f));
    const P3f back = m_Node->GetMatrix().GetAxisYNegated();
    EXPECT_NEAR(std::atan2(back.y, back.x), kPi, 1e-3f);
}

TEST_F(proWalkerTest, ResettingTheStatesLeavesOneStateAtDepthZero)
{
    proPuppetMaster walker(m_Node, &m_Home);
    walker.m_Mode = proWALKER_VISIBLE;
    walker.ResetStates(State(proSTATE_WANDER));
    walker.PushState(State(proSTATE_WANDER));
    walker.PushState(State(proSTATE_WANDER));
    walker.PushState(State(proSTATE_WANDER));
    // The depth counts from 0, so the state set by ResetStates plus three pushes gives 3.
    EXPECT_EQ(walker.GetDepth(), 3);
    EXPECT_EQ(walker.Step(), 2);
    walker.ResetStates(State(proSTATE_RIOT));
    EXPECT_EQ(walker.GetDepth(), 0);
    EXPECT_EQ(walker.GetState(), State(proSTATE_RIOT));
    // Lowering the depth is not enough: the slots above the bottom one must be emptied as well.
    for (int i = 1; i < proPuppetMaster::STACK_SIZE; ++i)
        EXPECT_EQ(walker.m_States[i], nullptr);
    m_Node->SetFather(nullptr);
}

TEST_F(proWalkerTest, AFullStackRefusesAnotherState)
{
    // In place before the pushes, because the reports it counts are made while they run.
    proReportCatch reports;
    proPuppetMaster walker(m_Node, &m_Home);
    walker.ResetStates(State(proSTATE_WANDER));
    for (int i = 0; i < 10; ++i)
        walker.PushState(State(proSTATE_WANDER));
    EXPECT_EQ(walker.GetDepth(), proPuppetMaster::STACK_SIZE - 1);
    // Three of the ten pushes are refused, so seven went on top of the state from the reset. That
    // makes a stack of 8 with its top at depth 7, and this 3 has to change with STACK_SIZE.
    EXPECT_EQ(reports.CountContaining("state stack is full"), 3u);
}

TEST_F(proWalkerTest, GoingOutWalksFromTheHouseToTheDoorAndGoingInBackAndHides)
{
    proPuppetMaster walker(m_Node, &m_Home);
    walker.ResetStates(State(proSTATE_GOOUT));
    // Asserted because the next lines index the path. It runs from the house at (100, 200) to the
    // door at (110, 200).
    ASSERT_EQ(walker.m_Path.size(), 2u);
    EXPECT_FLOAT_EQ(walker.m_Path[0].x, 100.0f);
    EXPECT_FLOAT_EQ(walker.m_Path[1].x, 110.0f);
    EXPECT_FLOAT_EQ(walker.m_Path[1].y, 200.0f);
    EXPECT_EQ(walker.m_Walking, 1);
    EXPECT_FLOAT_EQ(walker.m_ArrivalRadiusSquared, 10000.0f);
    EXPECT_EQ(walker.Step(), 1);
    // Update returns false when the state has nothing more to do and true while it goes on.
    EXPECT_FALSE(State(proSTATE_GOOUT)->Update(walker));

    walker.PushState(State(proSTATE_GOIN));
    EXPECT_EQ(walker.GetDepth(), 1);
    // The same two points as on the way out, in reverse order.
    EXPECT_FLOAT_EQ(walker.m_Path[0].x, 110.0f);
    EXPECT_FLOAT_EQ(walker.m_Path[1].x, 100.0f);
    EXPECT_EQ(walker.Step(), 1);
    EXPECT_TRUE(State(proSTATE_GOIN)->Update(walker));
    EXPECT_EQ(walker.m_Mode, proWALKER_HIDDEN);
    // The hidden wait lasts 1000 ms from the clock's 1000.
    EXPECT_EQ(walker.m_WakeTime, 2000);
    EXPECT_EQ(walker.Step(), 2);
    EXPECT_FALSE(State(proSTATE_GOIN)->Update(walker));
    // Update was called directly here, so the test also takes the finished state off the stack
    // itself and returns to depth 0.
    State(proSTATE_GOIN)->Pop(walker);
    EXPECT_EQ(walker.GetDepth(), 0);
}

TEST_F(proWalkerTest, GoingOutOfAnythingButABuildingKeepsTheStateWithoutWalking)
{
    entBase tree;
    proPuppetMaster walker(m_Node, &tree);
    // Enter is called directly, without ResetStates, so that its own return value can be checked.
    EXPECT_TRUE(State(proSTATE_GOOUT)->Enter(walker));
    EXPECT_TRUE(walker.m_Path.empty());
    EXPECT_EQ(walker.m_Walking, 0);
    // A building without a door has nowhere to go.
    entBuilding shed;
    proPuppetMaster stuck(m_Node, &shed);
    EXPECT_FALSE(State(proSTATE_GOOUT)->Enter(stuck));
}

TEST_F(proWalkerTest, AnAlarmSendsAHiddenWalkerBackIntoHidingAndAVisibleOneHome)
{
    proSettingsScope scope("[PUPPET_alarm]\nAlarmTimeLength = 700\n");
    // The state copies the value, so it has to load again while the scope is alive. Otherwise 700
    // would never reach it.
    State(proSTATE_ALARM)->LoadSettings();
    proPuppetMaster hidden(m_Node, &m_Home);
    hidden.ResetStates(State(proSTATE_ALARM));
    EXPECT_EQ(hidden.Step(), 2);
    // On entry a hidden walker waits twice the alarm length, 2 x 700 = 1400. The update below
    // waits the length only once, which gives 1000 + 700 = 1700.
    EXPECT_EQ(hidden.m_WakeTime, 1000 + 1400);
    // Step 2 waits hidden and stays there, since nothing sets the advance byte.
    EXPECT_TRUE(State(proSTATE_ALARM)->Update(hidden));
    EXPECT_EQ(hidden.m_WakeTime, 1700);
    EXPECT_EQ(hidden.Step(), 2);

    proPuppetMaster visible(m_Node, &m_Home);
    visible.m_Mode = proWALKER_WALKING;
    EXPECT_FALSE(State(proSTATE_ALARM)->Enter(visible));
    EXPECT_EQ(visible.m_Mode, proWALKER_VISIBLE);
    // The wait is drawn at random between 200 and 1200 ms, so only the range can be checked.
    EXPECT_GE(visible.m_WakeTime, 1200);
    EXPECT_LE(visible.m_WakeTime, 2200);
    EXPECT_EQ(visible.m_AnimationRequests, 1u);
    EXPECT_STREQ(visible.m_LastAnimation.c_str(), "Man_Walk_V1");
    // Without a path home the alarm goes in at once.
    visible.ResetStates(State(proSTATE_WANDER));
    visible.PushState(State(proSTATE_ALARM));
    EXPECT_EQ(visible.GetDepth(), 1);
    // The step is put back by hand so that the update starts from the beginning of the visible
    // walker's branch.
    visible.Step() = 0;
    EXPECT_TRUE(State(proSTATE_ALARM)->Update(visible));
    EXPECT_EQ(visible.GetDepth(), 2);
    EXPECT_EQ(visible.GetState(), State(proSTATE_GOIN));
    // This is the alarm's own step at depth 1, below the go-in state it has just pushed. It has
    // already moved on to 2, so the alarm continues there once the go-in state is popped.
    EXPECT_EQ(visible.m_Steps[1], 2);
    m_Node->SetFather(nullptr);
}

TEST_F(proWalkerTest, AWanderingWalkerStartsAtTheStepOfItsMode)
{
    proPuppetMaster walker(m_Node, &m_Home);
    // A new walker has not been made visible yet and begins at step 0. One that is already visible
    // starts at step 2.
    EXPECT_FALSE(State(proSTATE_WANDER)->Enter(walker));
    EXPECT_EQ(walker.Step(), 0);
    walker.m_Mode = proWALKER_VISIBLE;
    EXPECT_FALSE(State(proSTATE_WANDER)->Enter(walker));
    EXPECT_EQ(walker.Step(), 2);
}

// The riot state on its own, with a grid of 11 by 11 cells that are 200 units apart. Around the
// centre (5000, 5000) it reaches from 4000 to 6000 on both axes, and cell (5, 5) lies on the
// centre.
class proRiotTest : public testing::Test
{
protected:
    void SetUp() override { m_Riot.StartRiot(&m_Centre, 1000.0f); }

    P3f m_Centre{5000.0f, 5000.0f, 0.0f};
    proPuppetStateRiot m_Riot;
};

TEST_F(proRiotTest, CellsAndWorldPointsMapBothWays)
{
    int32_t col = 0;
    int32_t row = 0;
    m_Riot.WorldToCell(5000.0f, 5000.0f, col, row);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(row, 5);
    // The y of 6100 is 2100 above the edge, or 10.5 cells, and gives row 11. The result is rounded
    // and not held inside the grid, whose last row is 10, so users of a cell have to check its
    // range.
    m_Riot.WorldToCell(4000.0f, 6100.0f, col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 11);
    float x = 0.0f;
    float y = 0.0f;
    m_Riot.CellToWorld(0, 10, x, y);
    EXPECT_FLOAT_EQ(x, 4000.0f);
    EXPECT_FLOAT_EQ(y, 6000.0f);
}

TEST_F(proRiotTest, HeatAtTheCornerTouchesTheNineCellsInside)
{
    m_Riot.AddHeat(P3f(4000.0f, 4000.0f, 0.0f), 2.0f);
    // Heat reaches two cells each way, a block of 5 by 5. At the corner only the 3 by 3 part with
    // indices 0 to 2 lies inside, and nothing may be written beyond the edge.
    int touched = 0;
    for (int col = 0; col < 11; ++col)
        for (int row = 0; row < 11; ++row)
            if (m_Riot.m_Heat[col][row] != 0.0f)
            {
                ++touched;
                EXPECT_LE(col, 2);
                EXPECT_LE(row, 2);
                // The heat is put on cell (0, 0), so col and row are also the distances from it.
                // Cell (1, 2), for example, gets 2 * exp(-5), about 0.013.
                EXPECT_FLOAT_EQ(m_Riot.m_Heat[col][row], 2.0f * std::exp(-static_cast<float>(col * col + row * row)));
            }
    EXPECT_EQ(touched, 9);
}

TEST_F(proRiotTest, TheHottestNeighbourWinsAndTiesKeepTheCentre)
{
    // With the same heat everywhere no neighbour beats the walker's own cell (6, 6), so the search
    // must return its point (5200, 5200) and not the first cell it looks at.
    for (auto& column : m_Riot.m_Heat)
        for (float& heat : column)
            heat = -3.0f;
    P3f found;
    ASSERT_TRUE(m_Riot.FindHotCell(found, P3f(5200.0f, 5200.0f, 0.0f)));
    EXPECT_FLOAT_EQ(found.x, 5200.0f);
    EXPECT_FLOAT_EQ(found.y, 5200.0f);
    // The score is not the heat itself: the -3 scores 0 here, and the 1 set below scores 3.
    EXPECT_FLOAT_EQ(m_Riot.Score(6, 6), 0.0f);
    // Cell (7, 5) touches (6, 6) only at a corner, so diagonal neighbours count too. Its world
    // point is 4000 + 7 * 200 = 5400 and 4000 + 5 * 200 = 5000.
    m_Riot.m_Heat[7][5] = 1.0f;
    ASSERT_TRUE(m_Riot.FindHotCell(found, P3f(5200.0f, 5200.0f, 0.0f)));
    EXPECT_FLOAT_EQ(found.x, 5400.0f);
    EXPECT_FLOAT_EQ(found.y, 5000.0f);
    EXPECT_FLOAT_EQ(m_Riot.Score(7, 5), 3.0f);
}

TEST_F(proRiotTest, FarOutsideTheGridNoCellIsFound)
{
    P3f found;
    // One cell outside still sees the edge of the grid; two cells outside see nothing.
    EXPECT_TRUE(m_Riot.FindHotCell(found, P3f(3800.0f, 5000.0f, 0.0f)));
    EXPECT_FLOAT_EQ(found.x, 4000.0f);
    // A point at 3500 is 2.5 cells before the edge, so even the nearest neighbour column is still
    // outside. The same holds for the y of 6500, past row 10 at the other end.
    EXPECT_FALSE(m_Riot.FindHotCell(found, P3f(3500.0f, 5000.0f, 0.0f)));
    EXPECT_FALSE(m_Riot.FindHotCell(found, P3f(5000.0f, 6500.0f, 0.0f)));
}

TEST_F(proWalkerTest, ARioterGoesOutThenGathersAndFacesTheCentreUntilTheRiotEnds)
{
    auto* riot = static_cast<proPuppetStateRiot*>(State(proSTATE_RIOT));
    P3f centre(0.0f, 0.0f, 0.0f);
    riot->StartRiot(&centre, 1000.0f);
    // The clock's 1000 plus the riot length of 2000.
    EXPECT_EQ(riot->m_EndTime, 3000);
    proPuppetMaster walker(m_Node, &m_Home);
    // A hidden walker first goes out of its house.
    walker.ResetStates(State(proSTATE_RIOT));
    EXPECT_EQ(walker.GetDepth(), 1);
    EXPECT_EQ(walker.GetState(), State(proSTATE_GOOUT));
    // Takes the go-out state off by hand, which brings the riot state back to the top without
    // walking the path.
    walker.PopState();

    // Placed 400 from the centre along x: (400 + 1000) / 200 is column 7, and y = 0 is row 5. This
    // is the cell whose heat is checked below.
    m_Node->SetLocalPosition(400.0f, 0.0f, 0.0f);
    walker.m_Path.clear();
    walker.Step() = 0;
    EXPECT_TRUE(riot->Update(walker));
    EXPECT_EQ(walker.Step(), 2);
    EXPECT_EQ(walker.m_Mode, proWALKER_VISIBLE);
    // A rioter that has stopped cools the cell it stands on, and the next step has to undo that
    // before it looks for the best cell.
    EXPECT_LT(riot->m_Heat[7][5], 0.0f);
    // Step 2 takes the heat back and walks to the best cell around.
    walker.m_SavedPoint = walker.GetPosition();
    EXPECT_TRUE(riot->Update(walker));
    EXPECT_EQ(walker.Step(), 3);
    // Step 3 faces the centre while the riot lasts, then ends it.
    EXPECT_TRUE(riot->Update(walker));
    // While the riot lasts, step 3 goes back to step 2, so the walker alternates between moving
    // and facing the centre.
    EXPECT_EQ(walker.Step(), 2);
    // One millisecond past the end time of 3000.
    m_Chrono.SetGameTime(3001);
    walker.Step() = 3;
    EXPECT_TRUE(riot->Update(walker));
    // The flag lies in the shared state object, so the walker that notices the end switches the
    // riot off for the others as well.
    EXPECT_EQ(riot->m_Active, 0);
    EXPECT_EQ(walker.Step(), 4);
    EXPECT_TRUE(riot->Update(walker));
    // The riot state is replaced, not covered: wandering is the only state left, at depth 0.
    EXPECT_EQ(walker.GetState(), State(proSTATE_WANDER));
    EXPECT_EQ(walker.GetDepth(), 0);
    m_Node->SetFather(nullptr);
}

class proPuppetModuleTest : public proFolderTest
{
protected:
    wdControllerBase m_Controller;
};

TEST_F(proPuppetModuleTest, IgniteReadsTheSettingsAndMakesAndPublishesTheMachinery)
{
    // Written before Ignite, which loads the models. The checks below look for what this text
    // holds.
    Write("Data/Prototype/PuppetModels.ini", "[FARMER]\nWeight = 10\n[OBJECTS]\ntorch = t.sgr\n");
    qgEngineDx::Create();
    proSettingsScope scope("[PUPPET_VISU]\nShadowSize = 99\nSpeedGoIn_1 = 0.125\n");
    {
        proPuppetModule module(&m_Controller);
        EXPECT_EQ(proPuppetModule::Get(), &module);
        EXPECT_STREQ(module.GetName(), "proPuppetModule");
        // The states exist as soon as the module is constructed, while the manager is made only by
        // Ignite.
        for (int id = 0; id < proSTATE_COUNT; ++id)
            EXPECT_NE(proPuppetModule::GetState(static_cast<proPuppetStateId>(id)), nullptr);
        EXPECT_EQ(proPuppetManager::Get(), nullptr);
        EXPECT_TRUE(module.Ignite("puppets"));
        EXPECT_FLOAT_EQ(proPuppetSettings::Get().m_ShadowSize, 99.0f);
        // Ignite also has the states load their settings, so the scope must be published before it
        // is called.
        EXPECT_FLOAT_EQ(static_cast<proPuppetStateGoIn*>(proPuppetModule::GetState(proSTATE_GOIN))->m_Speed1, 0.125f);
        ASSERT_NE(module.GetManager(), nullptr);
        EXPECT_EQ(proPuppetManager::Get(), module.GetManager());
        EXPECT_EQ(proPuppetShadow::Get(), module.GetShadow());
        EXPECT_EQ(proScene::Get(), module.GetScene());
        EXPECT_EQ(proAnimationLists::Get(), module.GetAnimationLists());
        // The file has two sections but only FARMER counts as a model. The entries of [OBJECTS]
        // are found by name through FindObject instead.
        EXPECT_EQ(module.GetManager()->GetModelCount(), 1u);
        EXPECT_NE(module.GetManager()->FindObject(qkString("torch")), nullptr);
        // No situation data: the puppets come back with the entities.
        qkStreamBin stream;
        EXPECT_FALSE(module.Serialize(stream));
        EXPECT_TRUE(module.SerializeLate(stream));
        // A frame: the render brackets the shadow buffer, the controller's slot draws the empty batch.
        module.Render();
        EXPECT_FALSE(module.GetShadow()->GetVertexBuffer()->IsLocked());
        // A frame costs one lock of the buffer, and Render has released it again by the time it
        // returns.
        EXPECT_EQ(module.GetShadow()->GetVertexBuffer()->GetLockCount(), 1u);
        module.RenderShadows();
        EXPECT_EQ(qgEngineDx::Get()->GetDeviceCounters().m_DrawCalls, 0u);
        module.Shutdown();
    }
    // The module has left its scope. The published pointers must be null by now, or later tests
    // would reach destroyed objects through them.
    EXPECT_EQ(proPuppetModule::Get(), nullptr);
    EXPECT_EQ(proPuppetModule::GetState(proSTATE_RIOT), nullptr);
    EXPECT_EQ(proPuppetManager::Get(), nullptr);
    EXPECT_EQ(proPuppetShadow::Get(), nullptr);
    EXPECT_EQ(proScene::Get(), nullptr);
    // Destroyed after the module, whose shadow batch holds a vertex buffer made on this engine.
    qgEngineDx::Destroy();
    // The ShadowSize of 99 went into the shared settings, and this fixture has no TearDown of its
    // own to put them back.
    proPuppetSettings::Get() = proPuppetSettings();
}
