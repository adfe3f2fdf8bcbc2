// Tests of the glow chain on the started null device with the sample effects: no target without glow, six
// targets with it, the Poisson offsets by the source's size, the halved weights, the draws, and the two
// singletons going with the post-effect engine.
#include "shdQKGlowPass.h"

#include "fxDynaGlow.h"
#include "fxEngine.h"
#include "fxPoissonBlur.h"
#include "fxRenderTarget.h"
#include "pfEffect.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qkVString.h"
#include "shdFXShader.h"
#include "shdQKLoader.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Drives the glow pass on a null device with a 1024 x 768 screen and checks what it leaves behind:
// the size of the target pool, the targets in use, and the weights, levels and offsets of the glow
// and blur singletons. Start brings up the engine before the loader is made, and the tests change
// the loader's settings before they apply the pass. The teardown runs the other way round: loader,
// engine, search folder.
class shdQKGlowPassTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_WINDOW", "headless", 1);
        // The effects load from Data/Shader beside the program, as the folder above the sample data stands in.
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        Start();
        m_Loader = std::make_unique<shdQKLoader>();
    }
    void TearDown() override
    {
        m_Loader.reset();
        Stop();
        qkGetSearchFolders().pop_back();
    }
    void Start()
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        // The sizes the tests expect follow from this one: 1/2 is 512 x 384, 1/4 is 256 wide and
        // 1/64 is 16 x 12.
        m_Engine->SetFullScreenSize(1024, 768);
        m_Engine->SetDevice3D(0, "HAL", "HW", 32, 0, 16);
        m_Engine->SetWindowed(false);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void Stop()
    {
        if (m_Engine != nullptr)
            m_Engine->End3D();
        qgEngineDx::Destroy();
        // A cleared pointer keeps a further Stop without a Start from calling End3D on a destroyed
        // engine.
        m_Engine = nullptr;
    }
    uint32_t TargetsInUse() const
    {
        uint32_t used = 0;
        for (const auto& target : fxEngine::Get()->GetPool())
            used += target->IsInUse() ? 1 : 0;
        return used;
    }
    static std::vector<float> Values(fxHLSL& effect, const char* name)
    {
        // The buffer starts at -7, so a read that writes nothing shows up as -7 and not as a
        // plausible 0.
        std::vector<float> values(4, -7.0f);
        pfEffect* fx = effect.GetShader()->GetEffect();
        fx->GetFloatArray(fx->GetParameterByName(nullptr, name), values.data(), 4);
        return values;
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdQKLoader> m_Loader;
};

} // namespace

TEST_F(shdQKGlowPassTest, WithoutGlowNoTargetIsTaken)
{
    fxEngine* effects = fxEngine::Get();
    ASSERT_NE(effects, nullptr);
    // The pool is compared with its size before the pass, so targets already in it do not matter.
    const uint32_t before = effects->GetPoolSize();
    m_Loader->GetSettings().m_GlowEnable = false;
    shdQKGlowPass().Apply();
    EXPECT_EQ(effects->GetPoolSize(), before);
}

TEST_F(shdQKGlowPassTest, TheChainBlursSixHalvingTargetsAndAddsFourWithHalvedWeights)
{
    fxEngine* effects = fxEngine::Get();
    shdQKSettings& settings = m_Loader->GetSettings();
    settings.m_GlowEnable = true;
    settings.m_GlowMultiplier0 = 1.0f;
    settings.m_GlowMultiplier1 = 0.5f;
    settings.m_GlowMultiplier2 = 0.25f;
    settings.m_GlowThreshold = 2.0f;
    const uint32_t before = effects->GetPoolSize();
    shdQKGlowPass().Apply();
    EXPECT_EQ(effects->GetPoolSize(), before + shdQKGlowPass::TARGET_COUNT);
    EXPECT_EQ(TargetsInUse(), 0u) << "all six are free again";

    fxDynaGlow* glow = fxDynaGlow::GetInstance();
    fxPoissonBlur* blur = fxPoissonBlur::GetInstance();
    ASSERT_TRUE(glow != nullptr && glow->IsLoaded());
    ASSERT_TRUE(blur != nullptr && blur->IsLoaded());
    // The first column is the value kept in the glow, the second the half of it that the effect
    // receives in all four components. The last row comes from the threshold: 2 is kept, 1 is
    // sent.
    const float weights[4][2] = {{1.0f, 0.5f}, {0.5f, 0.25f}, {0.25f, 0.125f}, {2.0f, 1.0f}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(glow->m_Weights[i], weights[i][0]);
        for (float value : Values(*glow, fxDynaGlow::WEIGHT_NAMES[i]))
            EXPECT_FLOAT_EQ(value, weights[i][1]) << fxDynaGlow::WEIGHT_NAMES[i];
    }
    // Levels A to C are the 1/4, 1/8 and 1/16 targets, D the 1/64 one.
    const float scales[4] = {0.25f, 0.125f, 0.0625f, 0.015625f};
    // The scales are powers of two and exact as floats, so plain equality is enough.
    for (uint32_t i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(glow->m_Levels[i]);
        EXPECT_EQ(glow->m_Levels[i]->GetScale(), scales[i]) << i;
    }
    EXPECT_EQ(glow->m_Levels[0]->GetWidth(), 256u);
    EXPECT_EQ(glow->m_Levels[3]->GetWidth(), 16u);
    EXPECT_FALSE(blur->m_Source) << "the blur lets its last source go";

    // A second frame takes the same six targets again.
    shdQKGlowPass().Apply();
    EXPECT_EQ(effects->GetPoolSize(), before + shdQKGlowPass::TARGET_COUNT);
}

TEST_F(shdQKGlowPassTest, ThePoissonOffsetsScaleWithTheSource)
{
    fxEngine* effects = fxEngine::Get();
    fxPoissonBlur* blur = fxPoissonBlur::GetInstance();
    ASSERT_NE(blur, nullptr);
    auto half = effects->GetScaledRenderTarget(0.5f, shdQKGlowPass::TARGET_FORMAT, false, false);
    auto smallest = effects->GetScaledRenderTarget(0.015625f, shdQKGlowPass::TARGET_FORMAT, false, false);
    ASSERT_TRUE(half && smallest);
    float atHalf[fxPoissonBlur::TAP_COUNT][4], atSmallest[fxPoissonBlur::TAP_COUNT][4];
    blur->m_Radius = 4.0f;
    blur->m_Source = half;
    // An offset is the tap times the radius over the source's size, for each axis by itself. For
    // the first tap that is -0.326212 * 4 / 512, about -0.00255, in x and -0.40581 * 4 / 384,
    // about -0.00423, in y.
    blur->ComputeOffsets(atHalf);
    blur->m_Source = smallest;
    blur->ComputeOffsets(atSmallest);
    EXPECT_FLOAT_EQ(atHalf[0][0], -0.326212f * 4.0f / 512.0f);
    EXPECT_FLOAT_EQ(atHalf[0][1], -0.40581f * 4.0f / 384.0f);
    // Going from scale 1/2 to 1/64 shrinks both axes by 32 (512 to 16, 384 to 12), so the same tap
    // reaches 32 times as far in texture coordinates.
    for (uint32_t i = 0; i < fxPoissonBlur::TAP_COUNT; ++i)
    {
        EXPECT_FLOAT_EQ(atSmallest[i][0], 32.0f * atHalf[i][0]) << i;
        EXPECT_FLOAT_EQ(atSmallest[i][1], 32.0f * atHalf[i][1]) << i;
        EXPECT_EQ(atSmallest[i][2], 0.0f);
    }
    // The blur's pass sends them as the effect's array.
    smallest->Begin(false, false, false);
    // The larger target is the source again while the smallest is being drawn into, so the values
    // read below belong to a width of 512.
    blur->m_Source = half;
    blur->Render(nullptr);
    smallest->End();
    EXPECT_FLOAT_EQ(Values(*blur, "Poisson[11]")[0], -0.791559f * 4.0f / 512.0f);
    EXPECT_FLOAT_EQ(Values(*blur, "Radius")[0], 4.0f);
    // The blur is a singleton and would go on holding the target after this test's own pointers
    // are gone.
    blur->m_Source.reset();
    effects->ReleaseAll();
}

TEST_F(shdQKGlowPassTest, TheSingletonsGoWithThePostEffectEngine)
{
    fxDynaGlow* glow = fxDynaGlow::GetInstance();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(fxDynaGlow::GetInstance(), glow);
    EXPECT_NE(fxPoissonBlur::GetInstance(), nullptr);
    EXPECT_EQ(fxEngine::Get()->GetHLSLEffects().size() >= 2, true);
    // The loader goes before the engine, as in TearDown. From here on the old glow pointer must
    // not be followed.
    m_Loader.reset();
    Stop();
    EXPECT_EQ(fxDynaGlow::GetInstance(), nullptr) << "no engine, no glow";
    EXPECT_EQ(fxPoissonBlur::GetInstance(), nullptr);
    Start();
    m_Loader = std::make_unique<shdQKLoader>();
    fxDynaGlow* again = fxDynaGlow::GetInstance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsLoaded());
    // The settings belong to the loader, so the new one needs the glow switched on again.
    m_Loader->GetSettings().m_GlowEnable = true;
    shdQKGlowPass().Apply();
    EXPECT_EQ(TargetsInUse(), 0u);
}
