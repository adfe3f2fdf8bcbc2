// Tests of the post-effect engine on the started null device: made by the render engine's 3-D start, its pool
// by size and by scale (across a back-buffer resize), the release of a target, the frames that allocate
// nothing, the normal-map call, and the HLSL effects (a missing file renders nothing, the float clear's default
// colour).
#include "fxEngine.h"
#include "fxBlur.h"
#include "fxClearFloatSurface.h"
#include "fxGrayScaleTint.h"
#include "fxGrayscaleToNormalMap.h"
#include "fxHLSL.h"
#include "fxLuminanceBlur.h"
#include "fxMotionBlur.h"
#include "fxRenderTarget.h"
#include "fxStreaks.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgColorType.h"
#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkVString.h"
#include "shdFXDefines.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

qkSHARED_DECLARE(fxRenderTarget);

namespace {

// The tests work on the effect engine that Begin3D makes, not on one of their own, so they also
// cover its start, its end and its reaction to a change of video mode. Each test starts the render
// engine afresh at 1024 x 768, and the sizes expected of scaled targets are derived from that.
class fxEngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        // Machine, screen size, device and full-screen mode are all set before InitDirect3D, as
        // the start reads them.
        pfNullMachine machine = pfDefaultNullMachine();
        m_Engine->UseNullMachine(machine);
        m_Engine->SetFullScreenSize(1024, 768);
        m_Engine->SetDevice3D(0, "HAL", "HW", 32, 0, 16);
        m_Engine->SetWindowed(false);
        // The folder above the sample data is searched, as the program's own folder is: the engine's effects
        // load from Data/Shader.
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        const bool started = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr);
        // Taken off before the assertion: a failing ASSERT_TRUE returns from SetUp at once and
        // would leave the folder in the list for the tests that follow.
        qkGetSearchFolders().pop_back();
        ASSERT_TRUE(started);
        m_Effects = fxEngine::Get();
        ASSERT_NE(m_Effects, nullptr);
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }

    // The device's texture creations since the recording began.
    uint32_t TexturesMade() const
    {
        // Counts over the whole recorded list without emptying it, so two results can be compared
        // to see what was made in between. RecordCalls(true) has to come first.
        const auto& calls = m_Engine->GetDevice().GetCalls();
        return uint32_t(std::count_if(calls.begin(), calls.end(), [](const pfDeviceCall& call) {
            return call.m_Kind == pfDeviceCall::CreateTexture;
        }));
    }

    qgEngineDx* m_Engine = nullptr;
    // Borrowed from the render engine and not deleted here; it is not to be used after End3D or
    // Destroy.
    fxEngine* m_Effects = nullptr;
};

using Size = std::pair<uint32_t, uint32_t>;

} // namespace

TEST_F(fxEngineTest, TheThreeDStartMakesTheEngineAndTheEndDeletesIt)
{
    // The layers and the clear effect exist by now, yet none of them has taken a target from the
    // pool.
    EXPECT_EQ(m_Effects->GetPoolSize(), 0u);
    ASSERT_NE(m_Effects->GetClearFloatSurface(), nullptr);
    m_Engine->End3D();
    EXPECT_EQ(fxEngine::Get(), nullptr);
}

TEST_F(fxEngineTest, TheStartMakesTheFiveLayersInTheirOrderInitialisedAndTheMotionBlurHoldsTheEngine)
{
    // The order matters as well as the content, since the vectors are compared element by element
    // and positions 1 and 4 are looked up by index below.
    const std::vector<fxLayer*> expected = {m_Effects->GetLayer(), m_Effects->GetBlur(), m_Effects->GetLuminanceBlur(),
                                            m_Effects->GetStreaks(), m_Effects->GetGrayScaleTint()};
    EXPECT_EQ(m_Effects->GetEffects(), expected);
    for (const fxLayer* layer : m_Effects->GetEffects())
    {
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->GetVertexBuffer(), nullptr) << "each layer is initialised at the start";
    }
    // A dynamic_cast gives null for another type, so this checks the real class of the object at
    // that position, not just that two getters agree.
    EXPECT_NE(dynamic_cast<fxBlur*>(m_Effects->GetEffects()[1]), nullptr);
    EXPECT_NE(dynamic_cast<fxGrayScaleTint*>(m_Effects->GetEffects()[4]), nullptr);
    ASSERT_NE(m_Effects->GetMotionBlur(), nullptr);
    // The motion blur and the normal-map effect stand outside the list of five, so the loop above
    // does not reach them.
    EXPECT_EQ(m_Effects->GetMotionBlur()->GetEngine(), m_Effects);
    EXPECT_NE(m_Effects->GetNormalMapEffect()->GetVertexBuffer(), nullptr);
}

TEST_F(fxEngineTest, TwoRequestsInOneFrameGiveTwoTargetsAndTheSameTwoAfterTheyAreFreed)
{
    auto a = m_Effects->GetRenderTarget({256, 128}, 10, true, false);
    auto b = m_Effects->GetRenderTarget({256, 128}, 10, true, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsInUse() && b->IsInUse());
    a->SetFree();
    b->SetFree();
    EXPECT_EQ(m_Effects->GetRenderTarget({256, 128}, 10, true, false), a);
    EXPECT_EQ(m_Effects->GetRenderTarget({256, 128}, 10, true, false), b);
    // Differing only in stencil (D24S8 against D24X8), or in format, matches nothing.
    a->SetFree();
    // Here a is the only free target, as b has been lent again. A match that overlooked the
    // stencil flag, or the format in the later request, would therefore return a.
    auto c = m_Effects->GetRenderTarget({256, 128}, 10, true, true);
    EXPECT_NE(c, a);
    EXPECT_EQ(c->GetTexture()->GetDepthType(), 5u);
    EXPECT_EQ(a->GetTexture()->GetDepthType(), 6u);
    EXPECT_NE(m_Effects->GetRenderTarget({256, 128}, 34, true, false), a);
    // The targets a and b, the one with stencil and the one of format 34.
    EXPECT_EQ(m_Effects->GetPoolSize(), 4u);
    // The made ones are not in use until a Get lends them.
    auto made = m_Effects->CreateRenderTarget({8, 8}, 10, false, false);
    EXPECT_FALSE(made->IsInUse());
    EXPECT_EQ(m_Effects->GetRenderTarget({8, 8}, 10, false, false), made);
}

TEST_F(fxEngineTest, ScaledTargetsFollowTheBackBufferAndAbsoluteOnesKeepTheirSize)
{
    // The sizes are the back buffer's times the scale, cut to whole pixels. For 1/64, 1024 x 768
    // gives 16 x 12, while 800 x 600 gives 12.5 x 9.375 and so 12 x 9. For 1/2048 every product is
    // below 1 and is raised to 1.
    const struct
    {
        float m_Scale;
        Size m_At1024;
        Size m_At800;
    } kCases[] = {
        {0.5f, {512, 384}, {400, 300}},
        {0.25f, {256, 192}, {200, 150}},
        {1.0f / 64.0f, {16, 12}, {12, 9}},
        {1.0f / 2048.0f, {1, 1}, {1, 1}}, // below one pixel: one pixel
    };
    std::vector<boost::shared_ptr<fxRenderTarget>> scaled;
    for (const auto& c : kCases)
    {
        scaled.push_back(m_Effects->GetScaledRenderTarget(c.m_Scale, 10, false, false));
        EXPECT_EQ(scaled.back()->GetSize(), c.m_At1024) << c.m_Scale;
    }
    auto absolute = m_Effects->GetRenderTarget({300, 200}, 10, false, false);
    // A scaled request matches by scale only, an absolute one by the texture's size.
    scaled[0]->SetFree();
    EXPECT_EQ(m_Effects->GetScaledRenderTarget(0.5f, 10, false, false), scaled[0]);
    scaled[1]->SetFree();
    // A quarter of 1024 x 768 is 256 x 192, so an absolute request can be lent a scaled target.
    // That target still follows the back buffer: the loop below expects it at 200 x 150.
    EXPECT_EQ(m_Effects->GetRenderTarget({256, 192}, 10, false, false), scaled[1]);

    ASSERT_TRUE(m_Engine->ChangeVideoMode(800, 600, int32_t(qgColorTypeOfFormat(pfD3DFMT_X8R8G8B8)), 2, 0));
    // Makes sure the resize took place before any size is judged by it.
    ASSERT_EQ(m_Engine->GetPresentParameters().BackBufferWidth, 800u);
    // The same objects are asked again: the reset gives each target a new size in place, so
    // pointers held by callers stay good.
    for (size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(scaled[i]->GetSize(), kCases[i].m_At800) << kCases[i].m_Scale;
    EXPECT_EQ(absolute->GetSize(), (Size{300, 200}));
    // In-use flags stay across the reset.
    EXPECT_TRUE(absolute->IsInUse());
}

TEST_F(fxEngineTest, AScaleWithAFractionIsTruncated)
{
    fxRenderTarget target;
    ASSERT_TRUE(target.Create({1023, 7}, 10, false, false));
    // 1023 x 0.5 and 40 / 64 in single precision, truncated (at least one pixel).
    EXPECT_EQ(uint32_t(1023.0f * 0.5f), 511u);
    const pfD3DPRESENT_PARAMETERS& back = m_Engine->GetPresentParameters();
    // Made a second time on the same object, which takes its size from the back buffer now and no
    // longer from the 1023 x 7 above.
    ASSERT_TRUE(target.CreateScaled(0.4995f, 10, false, false));
    EXPECT_EQ(target.GetWidth(), uint32_t(float(back.BackBufferWidth) * 0.4995f));
    // At 768 rows the product is 383.616, which truncates to 383 where rounding would give 384.
    // The width, 511.488, would be 511 either way.
    EXPECT_EQ(target.GetHeight(), uint32_t(float(back.BackBufferHeight) * 0.4995f));
}

TEST_F(fxEngineTest, ReleasingATargetTakesItOutOfThePoolAndAForeignOneChangesNothing)
{
    auto a = m_Effects->GetRenderTarget({64, 64}, 10, false, false);
    auto b = m_Effects->GetRenderTarget({64, 64}, 10, false, false);
    // Made outside the pool, so releasing it finds no entry and both pooled targets must stay.
    boost::shared_ptr<fxRenderTarget> foreign = qkSHARED_NEW(qkMEM_CAT_DEFAULT, fxRenderTarget);
    m_Effects->ReleaseRenderTarget(foreign);
    EXPECT_EQ(m_Effects->GetPoolSize(), 2u);
    m_Effects->ReleaseRenderTarget(a);
    EXPECT_EQ(m_Effects->GetPoolSize(), 1u);
    EXPECT_EQ(m_Effects->GetPool().front(), b);
    // The holder keeps its target alive.
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_NE(a->GetTexture(), nullptr);
}

TEST_F(fxEngineTest, TwentyRequestsAFrameAllocateNothingAfterTheFirstFrame)
{
    // Recording starts before the first request, so the first frame's creations are counted.
    m_Engine->GetDevice().RecordCalls(true);
    uint32_t afterFirst = 0;
    for (int frame = 0; frame < 4; ++frame)
    {
        std::vector<boost::shared_ptr<fxRenderTarget>> held;
        // Ten absolute requests, five of them with the third argument set, and ten scaled ones of
        // another format. All twenty are held until the frame's end, so none can be served by a
        // target lent earlier in that frame.
        for (int i = 0; i < 20; ++i)
            held.push_back(i % 2 == 0 ? m_Effects->GetRenderTarget({128, 128}, 10, i % 4 == 0, false)
                                      : m_Effects->GetScaledRenderTarget(0.25f, 37, false, false));
        for (const auto& target : held)
            target->SetFree();
        if (frame == 0)
            afterFirst = TexturesMade();
    }
    EXPECT_EQ(afterFirst, 20u);
    // The three later frames make sixty more requests and are served entirely from the pool.
    EXPECT_EQ(TexturesMade(), afterFirst);
    EXPECT_EQ(m_Effects->GetPoolSize(), 20u);
    m_Engine->GetDevice().RecordCalls(false);
}

TEST_F(fxEngineTest, DeviceLossReleasesEveryTextureAndTheResetMakesThemAgain)
{
    auto a = m_Effects->GetRenderTarget({32, 16}, 10, true, true);
    a->SetClearColor(0xFF102030u);
    // The two device callbacks are called directly, without a real loss. In between, the target
    // has no texture and reports 0 x 0, but it keeps its requested size, format, flags and clear
    // colour, from which the reset builds it again.
    m_Effects->OnLostDevice();
    EXPECT_FALSE(a->GetTexture());
    EXPECT_EQ(a->GetSize(), (Size{0, 0}));
    m_Effects->OnResetDevice();
    ASSERT_TRUE(a->GetTexture());
    EXPECT_EQ(a->GetSize(), (Size{32, 16}));
    EXPECT_EQ(a->GetTexture()->GetDepthType(), 5u);
    EXPECT_EQ(a->GetTexture()->GetClearColor(), 0xFF102030u);
}

TEST_F(fxEngineTest, AnEffectWithoutItsFileRendersNothing)
{
    fxClearFloatSurface missing("NoSuchFolder/ClearFloatSurface.fx");
    EXPECT_FALSE(missing.IsLoaded());
    // The default colour is the square root of the largest float, in all four channels.
    uint32_t bits = 0;
    // The bits are compared so that a neighbouring float cannot pass. 0x5F7FFFFF has the exponent
    // 63 and every mantissa bit set, which makes it the last float below 2^64.
    std::memcpy(&bits, missing.GetClearColor(), 4);
    EXPECT_EQ(bits, 0x5F7FFFFFu);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(missing.GetClearColor()[i], 1.8446743e19f);
    // Two cases must leave this count alone: an effect whose file was not found and one that was
    // never given a file. Their calls have to return quietly, with Begin giving 0.
    const uint32_t draws = m_Engine->GetDeviceCounters().m_DrawCalls;
    missing.Render(nullptr);
    fxHLSL empty;
    EXPECT_EQ(empty.Begin(nullptr), 0u);
    empty.Render(nullptr);
    empty.SetFloat("Anything", 1.0f);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, draws);
}

TEST_F(fxEngineTest, TheNormalMapCallDrawsTheEffectIntoTheDestination)
{
    ASSERT_NE(m_Effects->GetNormalMapEffect(), nullptr);
    ASSERT_NE(m_Effects->GetNormalMapEffect()->GetVertexBuffer(), nullptr) << "the effect is initialised";
    // This effect was loaded during SetUp, while the added search folder was still in the list.
    ASSERT_TRUE(m_Effects->GetClearFloatSurface()->IsLoaded());
    auto source = m_Effects->GetRenderTarget({64, 64}, 10, false, false);
    auto destination = m_Effects->GetRenderTarget({64, 64}, 10, false, false);
    const uint32_t draws = m_Engine->GetDeviceCounters().m_DrawCalls;
    // The destination comes first, the source second.
    m_Effects->ConvertGrayscaleToNormalMap(destination, source);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, draws + 1);
    // The layer keeps no source after its copy.
    EXPECT_EQ(source->GetTexture().use_count(), 1);
}

TEST_F(fxEngineTest, TheFloatClearColourIsStoredInTheClearEffect)
{
    // Four different values, so that a wrong channel order would show in the first or the last.
    m_Effects->SetFloatClearColor(1.0f, 2.0f, 3.0f, 4.0f);
    const float* colour = m_Effects->GetClearFloatSurface()->GetClearColor();
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[3], 4.0f);
}
