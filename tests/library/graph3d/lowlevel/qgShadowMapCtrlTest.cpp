// Tests of the shadow-map control on the started null device: the path by the device's formats, the pool of
// maps by size, the shared resource's size, the targets around a shadow's drawing on each path, device loss
// and reset, and the published path and biases.
#include "qgShadowMapCtrl.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgShadowMap.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The default null machine offering R32F textures or not, and D24X8 depth textures or not.
pfNullMachine Machine(bool floatTextures, bool depthTextures)
{
    pfNullMachine machine = pfDefaultNullMachine();
    // A reference into the local copy, so the edits below reach the machine that is returned and
    // leave the default one as it was.
    pfNullAdapter& adapter = machine.m_Adapters[0];
    if (floatTextures)
        adapter.m_TextureFormats.push_back(pfD3DFMT_R32F);
    // Only D24X8 is taken out of the depth formats; others in the list stay.
    if (!depthTextures)
        std::erase(adapter.m_DepthFormats, uint32_t(pfD3DFMT_D24X8));
    return machine;
}

// Starts engines on null machines of chosen formats and reads back what the device has bound, so a
// test can compare the bindings before, during and after a shadow's drawing.
class qgShadowMapCtrlTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // A test may have destroyed the engine itself and set the pointer to null; the window
        // system is shut down in either case.
        if (m_Engine != nullptr)
            qgEngineDx::Destroy();
        pfWindowShutdown();
    }
    // May be called several times in one test: an earlier engine is destroyed first, so each start
    // begins with a fresh control and an empty pool. The machine has to be chosen before
    // InitDirect3D, as the formats it offers decide the path. Returns false if either start-up
    // step fails.
    bool Start(bool floatTextures, bool depthTextures)
    {
        setenv("VH_WINDOW", "headless", 1);
        if (m_Engine != nullptr)
            qgEngineDx::Destroy();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(Machine(floatTextures, depthTextures));
        return m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr);
    }
    // Fetched through m_Engine at each call, because a reference kept across Start would belong to
    // the destroyed engine.
    qgShadowMapCtrl& Control() { return m_Engine->GetShadowMapCtrl(); }
    // The pointer is compared by address with the surfaces of the map and the control; it stays
    // null if the device sets none.
    pfRenderSurface* Target()
    {
        pfRenderSurface* surface = nullptr;
        m_Engine->GetDevice().GetRenderTarget(0, surface);
        return surface;
    }
    pfRenderSurface* Depth()
    {
        pfRenderSurface* surface = nullptr;
        m_Engine->GetDevice().GetDepthStencilSurface(surface);
        return surface;
    }
    pfD3DVIEWPORT9 ViewPort()
    {
        pfD3DVIEWPORT9 v;
        m_Engine->GetDevice().GetViewport(v);
        return v;
    }

    qgEngineDx* m_Engine = nullptr;
};

using Size = std::pair<uint32_t, uint32_t>;

} // namespace

TEST_F(qgShadowMapCtrlTest, ThePathFollowsTheDevicesFormats)
{
    // With both formats on offer the depth buffer wins; the float surface is taken when D24X8 is
    // missing, and with neither the control is disabled.
    const struct
    {
        bool m_Float, m_Depth;
        qgEShadowMapRenderingPath m_Path;
        bool m_Enabled;
    } kCases[] = {
        {false, false, qgEShadowMapRenderingPath_NONE, false},
        {true, false, qgEShadowMapRenderingPath_FLOAT_SURFACE, true},
        {false, true, qgEShadowMapRenderingPath_DEPTH_BUFFER, true},
        {true, true, qgEShadowMapRenderingPath_DEPTH_BUFFER, true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::string("R32F ") + (c.m_Float ? "on" : "off") + ", D24X8 " + (c.m_Depth ? "on" : "off"));
        ASSERT_TRUE(Start(c.m_Float, c.m_Depth));
        EXPECT_EQ(Control().GetRenderingPath(), c.m_Path);
        EXPECT_EQ(Control().IsEnabled(), c.m_Enabled);
        EXPECT_EQ(Control().IsRenderPath0(), c.m_Path == qgEShadowMapRenderingPath_FLOAT_SURFACE);
        EXPECT_EQ(Control().IsRenderPath1(), c.m_Path == qgEShadowMapRenderingPath_DEPTH_BUFFER);
        // Support is asked for each path by itself: in the last row the float surface is supported
        // although the depth buffer is in use.
        EXPECT_EQ(Control().IsPathSupported(qgEShadowMapRenderingPath_FLOAT_SURFACE), c.m_Float);
        EXPECT_EQ(Control().IsPathSupported(qgEShadowMapRenderingPath_DEPTH_BUFFER), c.m_Depth);
        // The shared resources wait for the first map.
        EXPECT_EQ(Control().GetSharedSize(), (Size{0, 0}));
    }
}

TEST_F(qgShadowMapCtrlTest, MapsAreLentBySizeAndTheSameComeBackAfterTheUsageIsReset)
{
    ASSERT_TRUE(Start(true, true));
    auto a = Control().GetShadowMap(1024, 1024);
    // The first map is still in use, so an equal request must get another one.
    auto b = Control().GetShadowMap(1024, 1024);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsInUse() && b->IsInUse());
    Control().ResetUsage();
    EXPECT_FALSE(a->IsInUse());
    // After the reset the maps are handed out in their old order, so a caller that asks in the
    // same order each time gets its own map back. No third map is made.
    EXPECT_EQ(Control().GetShadowMap(1024, 1024), a);
    EXPECT_EQ(Control().GetShadowMap(1024, 1024), b);
    EXPECT_EQ(Control().GetShadowMapCount(), 2u);
    // The depth path's maps are D24X8 depth textures.
    EXPECT_EQ(a->GetDesc().Format, uint32_t(pfD3DFMT_D24X8));
    EXPECT_EQ(a->GetSize(), (Size{1024, 1024}));
}

TEST_F(qgShadowMapCtrlTest, TheSharedResourceKeepsTheLargestSizeOfEachSide)
{
    // The steps build on one another, so their order matters. Each side grows by itself: after
    // 2048 x 2048, a request for 4096 x 256 gives max(2048, 4096) x max(2048, 256) = 4096 x 2048.
    const struct
    {
        Size m_Request;
        Size m_Shared;
    } kSteps[] = {
        {{1024, 1024}, {1024, 1024}},
        {{512, 512}, {1024, 1024}},   // smaller: kept
        {{2048, 2048}, {2048, 2048}}, // larger: remade
        {{4096, 256}, {4096, 2048}},  // wider only: the height stays
    };
    for (bool floatPath : {false, true})
    {
        SCOPED_TRACE(floatPath ? "float surface" : "depth buffer");
        // Exactly one format is offered, which forces the path, and the new engine's shared size
        // starts from nothing again.
        ASSERT_TRUE(Start(floatPath, !floatPath));
        for (const auto& step : kSteps)
        {
            ASSERT_TRUE(Control().GetShadowMap(step.m_Request.first, step.m_Request.second));
            EXPECT_EQ(Control().GetSharedSize(), step.m_Shared);
            // One shared resource of the path, and never the other.
            EXPECT_EQ(Control().GetSharedDepthBuffer() != nullptr, floatPath);
            EXPECT_EQ(Control().GetSharedColourTarget() != nullptr, !floatPath);
        }
        // GetSharedSize is the control's own figure; the description shows that the resource on
        // the device really has that size and the format of its path.
        pfD3DSURFACE_DESC desc;
        if (floatPath)
            Control().GetSharedDepthBuffer()->GetDesc(desc);
        else
            Control().GetSharedColourTarget()->GetLevelDesc(0, desc);
        EXPECT_EQ(desc.Width, 4096u);
        EXPECT_EQ(desc.Height, 2048u);
        EXPECT_EQ(desc.Format, floatPath ? uint32_t(pfD3DFMT_D24X8) : uint32_t(pfD3DFMT_A8R8G8B8));
    }
}

TEST_F(qgShadowMapCtrlTest, AShadowIsDrawnOneTexelInsideTheMapAndTheTargetsComeBack)
{
    for (bool floatPath : {false, true})
    {
        SCOPED_TRACE(floatPath ? "float surface" : "depth buffer");
        ASSERT_TRUE(Start(floatPath, !floatPath));
        // Noted before the map is asked for, so the checks at the end also cover any change made
        // by creating the resources.
        pfRenderSurface* target = Target();
        pfRenderSurface* depth = Depth();
        const pfD3DVIEWPORT9 before = ViewPort();
        auto map = Control().GetShadowMap(1024, 1024);
        ASSERT_TRUE(map && map->IsMade());
        EXPECT_EQ(map->GetDesc().Format, floatPath ? uint32_t(pfD3DFMT_R32F) : uint32_t(pfD3DFMT_D24X8));
        ASSERT_TRUE(map->BeginRender());
        // 1024 less one texel on both sides leaves 1022, starting at 1. Drawing is confined to the
        // viewport, so the outermost texels are not touched by the shadow's geometry.
        const pfD3DVIEWPORT9 inside = ViewPort();
        EXPECT_EQ(inside.X, 1u);
        EXPECT_EQ(inside.Y, 1u);
        EXPECT_EQ(inside.Width, 1022u);
        EXPECT_EQ(inside.Height, 1022u);
        // The two paths swap roles. On the float path the map is the colour target and borrows the
        // shared depth buffer; on the depth path the map is the depth surface and borrows the
        // shared colour target.
        if (floatPath)
        {
            EXPECT_EQ(Target(), map->GetSurface());
            EXPECT_EQ(Depth(), Control().GetSharedDepthBuffer());
        }
        else
        {
            EXPECT_EQ(Target(), Control().GetSharedColourTarget()->GetSurfaceLevel(0));
            EXPECT_EQ(Depth(), map->GetSurface());
        }
        // The refused second begin must not replace the remembered targets with the map's own, or
        // the one EndRender below would bring back the wrong ones.
        EXPECT_FALSE(map->BeginRender()) << "already begun";
        map->EndRender();
        EXPECT_EQ(Target(), target);
        EXPECT_EQ(Depth(), depth);
        EXPECT_EQ(ViewPort().Width, before.Width);
        EXPECT_EQ(ViewPort().Height, before.Height);
    }
}

TEST_F(qgShadowMapCtrlTest, DeviceLossReleasesTheResourcesAndTheResetMakesThemAgain)
{
    ASSERT_TRUE(Start(true, true));
    auto map = Control().GetShadowMap(512, 256);
    // From here the control's GetTexture answers with this map's texture.
    Control().SetLastMap(map);
    EXPECT_EQ(Control().GetTexture(), map->GetTexture());
    // One call covers both halves, the release before the device's reset and the making again
    // after it.
    ASSERT_EQ(m_Engine->ResetDevice(), pfD3D_OK);
    // The pool stays; its maps and the shared target are made again on the reset device.
    EXPECT_EQ(Control().GetShadowMapCount(), 1u);
    // The map held here is the same object as before; its resources were renewed inside it, so
    // holders need not ask for a new one.
    EXPECT_TRUE(map->IsMade());
    EXPECT_NE(Control().GetSharedColourTarget(), nullptr);
    EXPECT_EQ(Control().GetSharedSize(), (Size{512, 256}));
    // Compared with the map's present texture, so the control must not go on handing out one from
    // before the reset.
    EXPECT_EQ(Control().GetTexture(), map->GetTexture());
    // Releases without a reset after it, which shows the state in between: the map object lives on
    // but has no surface, and BeginRender refuses.
    Control().ReleaseResources();
    EXPECT_FALSE(map->IsMade());
    EXPECT_EQ(Control().GetSharedColourTarget(), nullptr);
    EXPECT_FALSE(map->BeginRender()) << "a map not made is not drawn into";
}

TEST_F(qgShadowMapCtrlTest, ThePathIsPublishedAndOnlyASupportedOneCanBeWritten)
{
    // Started, with its value types registered, before the engine whose control publishes the
    // variables, and stopped after that engine is gone.
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    ASSERT_TRUE(Start(true, true));
    auto map = Control().GetShadowMap(256, 256);
    qpVariable* path = Control().FindVariable("Shadow/Rendering Path");
    ASSERT_NE(path, nullptr);
    qkString text;
    ASSERT_TRUE(path->ToString(text));
    EXPECT_STREQ(text.c_str(), "DEPTH_BUFFER");
    {
        // NONE is no path one can ask for.
        qkStringTestReports reports(qkERR_ASSERT);
        // The refusal is reported as an assertion, which the collector above catches for this
        // block, and the path stays as it was.
        path->FromString(qkString("NONE"));
        ASSERT_EQ(reports.Messages().size(), 1u);
        EXPECT_EQ(reports.Messages()[0], "an unknown rendering path was asked.");
        EXPECT_EQ(Control().GetRenderingPath(), qgEShadowMapRenderingPath_DEPTH_BUFFER);
    }
    // The float path: every resource made again for it.
    ASSERT_TRUE(path->FromString(qkString("FLOAT_SURFACE")));
    EXPECT_TRUE(Control().IsRenderPath0());
    // The map was lent out while the depth path was in use. Changing the path remade it in place,
    // from D24X8 to R32F, and swapped the shared colour target for a shared depth buffer.
    EXPECT_EQ(map->GetDesc().Format, uint32_t(pfD3DFMT_R32F));
    EXPECT_NE(Control().GetSharedDepthBuffer(), nullptr);
    EXPECT_EQ(Control().GetSharedColourTarget(), nullptr);
    qpVariable* zBias = Control().FindVariable("Shadow/ZBias (NV)");
    qpVariable* distance = Control().FindVariable("Shadow/Distance Bias (ATI)");
    ASSERT_TRUE(zBias != nullptr && distance != nullptr);
    text = qkString();
    ASSERT_TRUE(zBias->ToString(text));
    EXPECT_STREQ(text.c_str(), "-0.002");
    // 1.25 has an exact binary form, so the value read back can be compared without a tolerance.
    // Writing it leaves the other bias at -0.002.
    ASSERT_TRUE(distance->FromString(qkString("1.25")));
    EXPECT_EQ(Control().GetDistanceBias(), 1.25f);
    EXPECT_EQ(Control().GetDepthBufferBias(), -0.002f);
    // A map held past the engine (as a light holds its map) has let its texture go with it.
    qgEngineDx::Destroy();
    // Keeps TearDown from destroying the engine a second time.
    m_Engine = nullptr;
    EXPECT_FALSE(map->IsMade());
    EXPECT_FALSE(map->BeginRender());
    // With no engine left, Create has no device to make the texture on and leaves the map unmade.
    map->Create();
    EXPECT_FALSE(map->IsMade());
    qpPropertyManager::Stop();
}
