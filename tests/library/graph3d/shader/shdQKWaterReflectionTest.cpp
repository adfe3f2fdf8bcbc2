// Tests of the water reflection shader over the null device with the sample effect: the fog variants compiled once
// each and reused, the texture matrix of the reflection attribute and its skip flag, and the values of a pass from
// the render settings' water block; then the effect on GL with every fog variant.
#include "shdQKWaterReflection.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgFog.h"
#include "qgMatrixAttribute.h"
#include "qgRenderContext.h"
#include "qkBoost.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qpPropertyManager.h"
#include "shdFXBank.h"
#include "shdQKLoader.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The shader is loaded once in SetUp, but its effect depends on the fog at the time of a draw.
// Tests therefore set fog, matrices or water values first, call Draw, and only then read values
// back.
class shdQKWaterReflectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        shdQKShaderClassRegistration();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        m_Loader = std::make_unique<shdQKLoader>();
        m_Water = std::make_unique<shdQKWaterReflection>();
        // No material is needed: the load takes null.
        ASSERT_TRUE(m_Water->Load(nullptr));
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Context.m_PassKind = 2;
    }
    void TearDown() override
    {
        // The shader goes before the bank that its effects came from, and both go before the
        // device.
        m_Water.reset();
        m_Loader.reset();
        m_Bank.reset();
        m_Engine->End3D();
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
        qkGetSearchFolders().pop_back();
    }
    // The two fogs are switched in different ways: the scene fog is read as a copy and has to be
    // set again, while the effect fog is changed in place through a reference. The other fog
    // values stay as they are.
    void Fog(bool depth, bool height)
    {
        dispDev& device = m_Engine->GetDispDev();
        qgFog scene = device.GetFog();
        scene.m_Enable = depth;
        device.SetFog(scene);
        device.GetEffectFog().m_Enable = height;
    }
    std::vector<float> Values(const char* name, uint32_t count)
    {
        std::vector<float> values(count, 0.0f);
        // GetEffect gives the variant chosen last and is null before the first draw, so this may
        // be called only after a Draw. Another fog state means another effect with its own values.
        pfEffect* effect = m_Water->GetEffect();
        effect->GetFloatArray(effect->GetParameterByName(nullptr, name), values.data(), count);
        return values;
    }
    // One pass as a mesh draws it; the effect it drew with.
    pfEffect* Draw()
    {
        // A Begin without passes is recorded as a failure and gives null, and End is then left
        // out.
        const uint32_t passes = m_Water->Begin(&m_Context);
        EXPECT_EQ(passes, 1u);
        if (passes == 0)
            return nullptr;
        // The parameters are sent without any geometry, which is enough to choose the variant and
        // read its values.
        m_Water->ActivateParameters(0);
        pfEffect* effect = m_Water->GetEffect();
        m_Water->End();
        return effect;
    }
    // The bank's effect of the file with exactly these defines.
    pfEffect* BankEffect(std::initializer_list<const char*> names)
    {
        // A second shader asks the bank for the same file and defines, and the test compares the
        // pointers. Equality therefore means the water shader uses the bank's shared effect. The
        // local shader is gone on return, so the result serves for comparison.
        shdFXShader shader;
        shdFXDefines defines;
        for (const char* name : names)
            defines.Add(name, "1");
        EXPECT_TRUE(shader.LoadFile(shdQKWaterReflection::EFFECT_FILE, defines));
        return shader.GetEffect();
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<shdQKLoader> m_Loader;
    std::unique_ptr<shdQKWaterReflection> m_Water;
    qgRenderContext m_Context;
};

} // namespace

TEST_F(shdQKWaterReflectionTest, EachFogCombinationCompilesItsVariantOnceAndIsReusedAfter)
{
    EXPECT_EQ(m_Water->GetEffect(), nullptr) << "the load compiles nothing";
    // The water belongs to pass kind 2, the one set in the context; in kind 1 it is not drawn.
    EXPECT_TRUE(m_Water->IsInPass(2) && !m_Water->IsInPass(1));
    struct Step
    {
        bool m_Depth;
        bool m_Height;
        uint32_t m_Variants;
        std::initializer_list<const char*> m_Defines;
    };
    // The third step repeats the first, so the count stays at 2 and the earlier effect must come
    // back. The last step has no define at all and still counts as a variant, the third.
    const Step steps[] = {{true, false, 1, {"_FOG_D"}},
                          {true, true, 2, {"_FOG_D", "_FOG_H"}},
                          {true, false, 2, {"_FOG_D"}},
                          {false, false, 3, {}}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "depth fog " << step.m_Depth << ", height fog " << step.m_Height);
        // The fog has to be set before Draw, as the variant is chosen from the device's state
        // during it.
        Fog(step.m_Depth, step.m_Height);
        pfEffect* drawn = Draw();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(m_Water->GetVariantCount(), step.m_Variants);
        EXPECT_EQ(drawn, BankEffect(step.m_Defines)) << "the variant of exactly these defines";
    }
}

TEST_F(shdQKWaterReflectionTest, TheReflectionAttributeGivesTheTextureMatrixOrSkipsTheDraw)
{
    qmMatrix world, view, projection;
    world.SetIdentity();
    // The world shift of 100 and the projection's 0.5 differ from the identity, so leaving either
    // matrix out of the result would show.
    world.GetElements()[14] = 100.0f;
    view.SetIdentity();
    projection.SetIdentity();
    projection.GetElements()[0] = 0.5f;
    m_Engine->SetCameraMatrices(view, projection);
    m_Engine->SetWorldMatrix(world, true);
    // Clip space to texture space: rows (-0.5, 0, 0, 0), (0, -0.5, 0, 0), (0, 0, 1, 0), (0.5, 0.5, 0, 1).
    qmMatrix clipToTexture(false);
    // Both axes are mirrored and moved into 0 to 1: with w = 1, clip x = -1 gives 0.5 + 0.5 = 1
    // and x = 1 gives -0.5 + 0.5 = 0. y behaves the same, while z and w pass through.
    const float s[16] = {-0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
    std::copy(s, s + 16, clipToTexture.GetElements());
    qmMatrix worldViewProjection;
    // The view is the identity here, so it can be left out of the product.
    worldViewProjection.SetProduct(projection, world);
    qmMatrix expected;
    expected.SetProduct(clipToTexture, worldViewProjection);

    // The context has no reflection attribute yet, so this draw gives the matrix without one; the
    // second draw adds it.
    ASSERT_NE(Draw(), nullptr);
    std::vector<float> uv = Values("UVProj", 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(uv[i], expected.GetElements()[i]) << "element " << i << " without an attribute";

    boost::shared_ptr<qgMatrixAttribute> attribute = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgMatrixAttribute);
    attribute->m_Matrix.SetIdentity();
    attribute->m_Matrix.GetElements()[12] = 0.25f;
    ASSERT_TRUE(m_Context.SetAttribute(attribute));
    ASSERT_NE(Draw(), nullptr);
    qmMatrix withAttribute;
    // The attribute's matrix comes on top of the full chain, as the first factor, just as the step
    // to texture space did above. Its 0.25 in element 12 sets the result apart from the one
    // before.
    withAttribute.SetProduct(attribute->m_Matrix, expected);
    uv = Values("UVProj", 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(uv[i], withAttribute.GetElements()[i]) << "element " << i << " with the attribute's matrix";

    // The context shares the attribute, so changing it here needs no second SetAttribute. Begin
    // returns 0 passes, so no End follows.
    attribute->m_Flag0 = true;
    EXPECT_EQ(m_Water->Begin(&m_Context), 0u) << "the skip flag draws nothing";
}

TEST_F(shdQKWaterReflectionTest, APassTakesItsValuesFromTheWaterBlock)
{
    shdQKWaterSettings& water = m_Loader->GetSettings().m_Water;
    // The values differ from one another, so one sent to the wrong parameter would be noticed. The
    // members not set here keep their defaults and are read from the block in the checks below.
    water.m_AnimationTime = 1000.0f;
    water.m_Speed = 0.001f;
    water.m_Scale = 2.0f;
    water.m_Perturbation = 0.03f;
    water.m_SurfaceColor = qgColor(10, 150, 200, 255);
    water.m_DeepColor = qgColor(0x80FF0000u);
    water.m_WaterFresnelBias = 0.3f;
    water.m_ReflFresnelPower = 4.0f;
    water.m_Opacity = 0.7f;
    qmMatrix world;
    world.SetIdentity();
    world.GetElements()[12] = 10.0f;
    m_Engine->SetWorldMatrix(world, true);
    ASSERT_NE(Draw(), nullptr);
    // The scroll is the product of time and speed: 1000 * 0.001 = 1.
    EXPECT_FLOAT_EQ(Values("Scroll0", 1)[0], 1.0f) << "time 1000 at speed 0.001";
    EXPECT_FLOAT_EQ(Values("Scale0", 1)[0], 2.0f);
    EXPECT_FLOAT_EQ(Values("PerturbationScale", 1)[0], 0.03f);
    const std::vector<float> surface = Values("WaterColor", 4);
    // The colour's bytes become fractions of 255: 10 / 255 is about 0.0392, 150 / 255 about 0.5882
    // and 200 / 255 about 0.7843. The tolerance covers the rounding of the literals.
    EXPECT_NEAR(surface[0], 0.039f, 0.0005f);
    EXPECT_NEAR(surface[1], 0.588f, 0.0005f);
    EXPECT_NEAR(surface[2], 0.784f, 0.0005f);
    EXPECT_FLOAT_EQ(surface[3], 1.0f);
    // 0x80FF0000 has its alpha in the top byte, while the effect takes it last: red 255 becomes 1
    // and alpha 128 / 255, about 0.502, moves to the end.
    EXPECT_EQ(Values("WaterDeepColor", 4), (std::vector<float>{1.0f, 0.0f, 0.0f, float(0x80) / 255.0f}));
    // A Fresnel vector is laid out as bias, power, 0, 1. Here the bias is the one set above and
    // the power the default; the next check has it the other way round.
    EXPECT_EQ(Values("WaterFresnel", 4), (std::vector<float>{0.3f, water.m_WaterFresnelPower, 0.0f, 1.0f}));
    EXPECT_EQ(Values("ReflFresnel", 4), (std::vector<float>{water.m_ReflFresnelBias, 4.0f, 0.0f, 1.0f}));
    // The opacity takes the place of the bias, and the power is a fixed 1.
    EXPECT_EQ(Values("OpacityFresnel", 4), (std::vector<float>{0.7f, 1.0f, 0.0f, 1.0f}));
    const std::vector<float> eye = Values("EyePos", 4), eyeObject = Values("EyePosObj", 4);
    // The world matrix only shifts by 10 along x, so its inverse takes 10 off the eye's x. The
    // eye's position itself is read back, so the test does not rest on where the camera stands.
    EXPECT_FLOAT_EQ(eyeObject[0], eye[0] - 10.0f) << "the eye in the surface's own space";
    EXPECT_FLOAT_EQ(eyeObject[3], 1.0f);
    EXPECT_FLOAT_EQ(Values("World", 16)[12], 10.0f);
}

// The sample effect compiles on the GL device (headless through EGL) in its four fog variants.
TEST(shdQKWaterReflectionGLTest, TheFourFogVariantsCompileOnGL)
{
    const vhKeptSetting render("VH_RENDER"), window("VH_WINDOW");
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
    qgEngineDx* engine = qgEngineDx::Create();
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        // Skipping returns from the test at once, so the engine and the search folder have to be
        // undone here as well.
        qgEngineDx::Destroy();
        qkGetSearchFolders().pop_back();
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    {
        // The bank, loader and shader live in this block, so they are released before the device
        // is ended.
        shdFXBank bank(&engine->GetDevice());
        shdQKLoader loader;
        shdQKWaterReflection water;
        ASSERT_TRUE(water.Load(nullptr));
        for (const bool depth : {false, true})
            for (const bool height : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "depth fog " << depth << ", height fog " << height);
                // Chooses the variant directly from the two flags, so neither the device's fog nor
                // a render context is needed.
                water.FindEffect(depth, height);
                pfEffect* effect = water.GetEffect();
                ASSERT_NE(effect, nullptr);
                uint32_t passes = 0;
                EXPECT_EQ(effect->Begin(&passes, 0), pfD3D_OK);
                // Finding an effect does not yet prove that its shaders build on GL; beginning the
                // pass does.
                EXPECT_EQ(effect->BeginPass(0), pfD3D_OK) << "t0 compiles";
                effect->EndPass();
                effect->End();
            }
        // Two flags with two values each give four variants, and each pair must have made its own.
        EXPECT_EQ(water.GetVariantCount(), 4u);
    }
    engine->End3D();
    qgEngineDx::Destroy();
    qkGetSearchFolders().pop_back();
}
