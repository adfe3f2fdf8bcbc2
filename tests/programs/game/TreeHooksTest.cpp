// Tests of the tree hooks of the sector frame on the null device: the day's light and the frame clock reach the
// trees at the start of the main pass, the queued trees are drawn once the graph is drawn and after the
// reflection, and the shadow pass draws the trees its own walk queued.
#include "TreeHooks.h"

#include "pfRenderSystem.h"
#include "pfTreeRuntime.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qkVString.h"
#include "secEnvironmentHooks.h"
#include "shdFXBank.h"
#include "stCtrl.h"
#include "stTree.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sources' lambdas capture nothing and read these two variables when they are called, so a
// test can take the trees away after the hooks were filled.
stCtrl* s_HookTrees = nullptr;
float s_HookMilliseconds = 0.0f;

bool HookDayEffect(secDayEffectValues& out)
{
    // Red, green and blue differ (0x80, 0x40 and 0xC0 are 128, 64 and 192), so swapped channels
    // would fail the colour checks. The ambient's alpha of 0x80 stands apart from its 0x40
    // channels in the same way.
    out.m_Diffuse = 0xFF8040C0u;
    out.m_Ambient = 0x80404040u;
    out.m_Intensity = 2.0f;
    return true;
}

class TreeHooksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // TearDown takes this entry off again with pop_back, so it has to be the last one in the
        // list by then.
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        const stShadowConfig shadow{stEShadowTech_ACCURATE, 128, 128};
        stCtrlInit init;
        init.m_Shadow = &shadow;
        m_Trees = std::make_unique<stCtrl>(init);
        s_HookTrees = m_Trees.get();
        s_HookMilliseconds = 2500.0f;
        TreeHooksSources sources;
        sources.m_Trees = [] { return s_HookTrees; };
        sources.m_Milliseconds = [](float& out) {
            out = s_HookMilliseconds;
            return true;
        };
        FillTreeHooks(sources);
        // Set after FillTreeHooks, so the day's light comes from HookDayEffect whatever that call
        // has put there.
        secGetEnvironmentHooks().m_GetDayEffect = HookDayEffect;
    }
    void TearDown() override
    {
        // The order runs against that of SetUp: the test's tree references go first, then the
        // control, then the bank made on the engine's device, and the engine last. The shared
        // pointer is cleared before the control it points to is destroyed.
        m_Placed.clear();
        s_HookTrees = nullptr;
        m_Trees.reset();
        m_Bank.reset();
        m_Engine->End3D();
        qgEngineDx::Destroy();
        qkGetSearchFolders().pop_back();
        stCtrl::ResetWind();
    }
    // Two oaks at the distance from the eye at the origin, queued as the tree nodes queue them.
    void Queue(float distance)
    {
        // The eye looks along +y and the trees stand at y = distance, so both lie ahead of it, the
        // second one 500 to the side.
        const float eye[3] = {0.0f, 0.0f, 0.0f}, dir[3] = {0.0f, 1.0f, 0.0f};
        pfTreeRuntime::SetCamera(eye, dir);
        const qkString oak((std::string(VH_DATA_DIR) + "/Trees/oak.spt").c_str());
        for (int i = 0; i < 2; ++i)
        {
            boost::shared_ptr<stTree> tree = m_Trees->GetTree(oak, 1400.0f, 11);
            // A failure here returns from Queue but not from the test that called it.
            ASSERT_NE(tree, nullptr);
            tree->SetTreePosition(float(i) * 500.0f, distance, 0.0f);
            // The queue is handed a raw pointer; the reference kept in m_Placed holds the tree
            // alive until TearDown.
            m_Trees->AddVisibleTree(tree.get());
            m_Placed.push_back(tree);
        }
    }
    uint32_t Queued() const
    {
        uint32_t count = 0;
        // Sums over the lists in use, so the count does not depend on how the control spreads the
        // trees among them.
        for (uint32_t i = 0; i < m_Trees->GetListsInUse(); ++i)
            count += uint32_t(m_Trees->GetVisibleList(i).size());
        return count;
    }
    uint32_t Draws() const { return m_Engine->GetDeviceCounters().m_DrawCalls; }

    // Declared first, so it is built before SetUp changes the hooks and destroyed after the other
    // members.
    vhKeptHooks m_Kept;
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<stCtrl> m_Trees;
    std::vector<boost::shared_ptr<stTree>> m_Placed;
};

TEST_F(TreeHooksTest, TheMainPassLightsTimesAndDrawsTheQueuedTrees)
{
    secEnvironmentHooks& environment = secGetEnvironmentHooks();
    Queue(3000.0f);
    ASSERT_EQ(Queued(), 2u);
    environment.m_BeginTreeFrame();
    EXPECT_EQ(Queued(), 0u) << "an earlier walk's trees are not the main pass's";
    const float* diffuse = m_Trees->GetDiffuseColor();
    EXPECT_FLOAT_EQ(diffuse[0], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(diffuse[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(diffuse[2], 192.0f / 255.0f);
    EXPECT_FLOAT_EQ(diffuse[3], 1.0f);
    const float* ambient = m_Trees->GetAmbientColor();
    EXPECT_FLOAT_EQ(ambient[0], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(ambient[3], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(m_Trees->GetLightMultiplier(), 2.0f);
    EXPECT_FLOAT_EQ(m_Trees->GetTime(), 2.5f) << "the frame clock's milliseconds become seconds";

    // The graph's nodes queue their trees; once it is drawn the trees take the sun and draw.
    Queue(3000.0f);
    // The device's counter runs on through the test, so each draw check compares it with a value
    // read just before the hook.
    const uint32_t before = Draws();
    const float sun[3] = {0.0f, 0.6f, -0.8f};
    // This one hook both stores the direction and draws the queue, which is why the trees must be
    // queued before it is called.
    environment.m_SetTreeLightDirection(sun);
    EXPECT_FLOAT_EQ(m_Trees->GetLightDirection()[1], 0.6f);
    EXPECT_FLOAT_EQ(m_Trees->GetLightDirection()[2], -0.8f);
    EXPECT_GT(Draws(), before);
    EXPECT_EQ(Queued(), 0u) << "drawn trees are forgotten";

    // The reflection draws what its own walk queued.
    Queue(3000.0f);
    const uint32_t reflected = Draws();
    environment.m_EndTreeReflection();
    EXPECT_GT(Draws(), reflected);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(TreeHooksTest, TheShadowPassDrawsTheTreesOfItsOwnWalk)
{
    secEnvironmentHooks& environment = secGetEnvironmentHooks();
    Queue(3000.0f);
    environment.m_SetTreeShadowMode(true);
    EXPECT_EQ(Queued(), 0u) << "the main pass's trees are not the shadow walk's";
    float matrix[16] = {};
    // Each element holds its own index, so element 7 reading 7 shows that the values arrived in
    // their order.
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i);
    environment.m_SetTreeShadowMatrix(matrix);
    ASSERT_NE(m_Trees->GetShadowTextureMatrix(), nullptr);
    EXPECT_EQ(m_Trees->GetShadowTextureMatrix()[7], 7.0f);
    // Far trees cast as billboards.
    Queue(1.0e6f);
    const uint32_t before = Draws();
    environment.m_DrawTreeShadows();
    EXPECT_GT(Draws(), before);
    environment.m_EndTreeShadows();
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(TreeHooksTest, WithoutTreesNothingHappens)
{
    Queue(3000.0f);
    // The control itself lives on in m_Trees with its two queued trees; the hooks' source just
    // returns null from here on, so the checks below can still look into the control.
    s_HookTrees = nullptr;
    secEnvironmentHooks& environment = secGetEnvironmentHooks();
    const uint32_t before = Draws();
    const float sun[3] = {0.0f, 0.0f, -1.0f};
    const float matrix[16] = {};
    environment.m_BeginTreeFrame();
    environment.m_SetTreeLightDirection(sun);
    environment.m_EndTreeReflection();
    environment.m_SetTreeShadowMode(true);
    environment.m_SetTreeShadowMatrix(matrix);
    environment.m_DrawTreeShadows();
    environment.m_EndTreeShadows();
    EXPECT_EQ(Draws(), before);
    // Still two: neither the clearing at the start of a pass nor the drawing at its end has
    // touched the queue, and no shadow matrix was stored.
    EXPECT_EQ(Queued(), 2u);
    EXPECT_EQ(m_Trees->GetShadowTextureMatrix(), nullptr);
}

} // namespace
