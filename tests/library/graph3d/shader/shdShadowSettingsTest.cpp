// Tests of the shadow settings of an effect shader: cast and receive decided from the render context's shadow
// attribute and the shadow-map controller, and the shadow matrix and biases set on the effect.
#include "shdShadowSettings.h"

#include "dispDev.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgShadowAttribute.h"
#include "qgShadowMapCtrl.h"
#include "qkMem.h"
#include "shdFXShader.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The defaults 9 and 7 act as marks: a test that still reads them back knows that Apply did not
// set the parameter.
const char* const s_ShadowEffect = R"(parameter float4x4 ShadowMatrix;
parameter float4 ShadowValues = 9 9 9 9;
parameter float CastBias = 7;
technique t0 { pass p0 {
    vertex { void main() { gl_Position = ShadowMatrix * vh_Position + ShadowValues * CastBias; } }
    fragment { out vec4 c; void main() { c = vec4(1.0); } } } }
)";

class shdShadowSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(m_Folder.Make("shdShadowSettingsTest"));
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before LoadFile reads it.
        std::ofstream(m_Folder.Path() / "Shadow.fx") << s_ShadowEffect;
        // The cast gives the null a type, so the call takes the form with a pfEffectDefine list.
        ASSERT_TRUE(m_Shader.LoadFile((m_Folder.Path() / "Shadow.fx").string().c_str(),
                                      static_cast<const pfEffectDefine*>(nullptr)));
        m_Effect = m_Shader.GetEffect();
        ASSERT_NE(m_Effect, nullptr);
        m_Handles.m_ShadowMatrix = m_Effect->GetParameterByName(nullptr, "ShadowMatrix");
        m_Handles.m_ShadowValues = m_Effect->GetParameterByName(nullptr, "ShadowValues");
        m_Handles.m_CastBias = m_Effect->GetParameterByName(nullptr, "CastBias");
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
    }
    void TearDown() override
    {
        // The context is a member and outlives TearDown, so its attributes are let go here, while
        // the engine still exists.
        m_Context.SetNbAttributes(0);
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    // Puts a new attribute into the context, which owns it; the reference is good while the
    // context holds it. The deleter pairs qkDELETE with qkNEW.
    qgShadowAttribute& AddAttribute()
    {
        auto* attribute = qkNEW(7, qgShadowAttribute);
        m_Context.SetAttribute(
            boost::shared_ptr<qgRenderAttribute>(attribute, [](qgRenderAttribute* a) { qkDELETE(a); }));
        return *attribute;
    }
    // Fetches count floats and returns the one at index. The array holds 16, so count must not
    // exceed that; floats past count read as 0.
    float Read(pfEffectHandle handle, uint32_t index = 0, uint32_t count = 1) const
    {
        float values[16] = {};
        m_Effect->GetFloatArray(handle, values, count);
        return values[index];
    }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
    shdFXShader m_Shader;
    pfEffect* m_Effect = nullptr;
    shdShadowSettings::Handles m_Handles;
    qgRenderContext m_Context;
};

} // namespace

TEST_F(shdShadowSettingsTest, WithoutAShadowAttributeTheObjectDrawsAndNothingIsSet)
{
    shdShadowSettings settings;
    // The result says whether the object is to be drawn in this pass, not whether it has shadows:
    // without an attribute, or even without a context, it is true.
    EXPECT_TRUE(settings.Update(&m_Context));
    EXPECT_TRUE(settings.Update(nullptr));
    EXPECT_FALSE(settings.m_Cast);
    EXPECT_FALSE(settings.m_Receive);
    settings.Apply(*m_Effect, m_Handles, qmMatrix());
    EXPECT_EQ(Read(m_Handles.m_CastBias), 7.0f);
    EXPECT_EQ(Read(m_Handles.m_ShadowValues), 9.0f);
    // Shadows switched off on the attribute: drawn, neither cast nor received.
    AddAttribute().m_ShadowsOn = false;
    // With shadows off, even the shadow pass lets the object through; it is refused there when
    // shadows are on but casting is off, as the next test shows.
    m_Context.m_PassKind = shdShadowSettings::SHADOW_PASS;
    EXPECT_TRUE(settings.Update(&m_Context));
    EXPECT_FALSE(settings.m_Cast || settings.m_Receive);
}

TEST_F(shdShadowSettingsTest, TheShadowPassRefusesAnObjectThatDoesNotCast)
{
    qgShadowAttribute& shadow = AddAttribute();
    shdShadowSettings settings;
    m_Context.m_PassKind = shdShadowSettings::SHADOW_PASS;
    shadow.SetCastShadow(false);
    // The one refusal here: in the shadow pass an object that does not cast has nothing to add to
    // the map.
    EXPECT_FALSE(settings.Update(&m_Context));
    shadow.SetCastShadow(true);
    EXPECT_TRUE(settings.Update(&m_Context));
    EXPECT_TRUE(settings.m_Cast);
    EXPECT_FALSE(settings.m_Receive) << "a caster never receives in the same pass";
    // On path 1 the cast bias is the programs' own: nothing is set.
    settings.Apply(*m_Effect, m_Handles, qmMatrix());
    EXPECT_EQ(Read(m_Handles.m_CastBias), 7.0f);
    EXPECT_TRUE(m_Engine->GetShadowMapCtrl().IsRenderPath1());
    EXPECT_FALSE(m_Engine->GetShadowMapCtrl().IsRenderPath0());
}

TEST_F(shdShadowSettingsTest, AReceiverTakesTheAttributesLightMatricesAndTheReceiveBias)
{
    qgShadowAttribute& shadow = AddAttribute();
    shdShadowSettings settings;
    // Without its own light data, and with no shadow-casting light this frame, nothing is received.
    ASSERT_EQ(m_Engine->GetDispDev().GetShadowCasterCount(), 0u);
    EXPECT_TRUE(settings.Update(&m_Context));
    EXPECT_FALSE(settings.m_Receive);

    shadow.m_Flag3 = true;
    // Matrix 1 is applied before matrix 0, after the world matrix. The order shows in the result:
    // (1 + 10) x 2 = 22, where the reverse would give 1 x 2 + 10 = 12.
    shadow.m_Matrices[1].SetTranslationMatrix(P3f(10.0f, 0.0f, 0.0f)); // light matrix 1
    shadow.m_Matrices[0].SetScaling(P3f(2.0f, 2.0f, 2.0f));            // light matrix 2
    shadow.m_Vector = P3f(1.0f, 2.0f, 3.0f);
    int map = 0;
    shadow.m_Shared = boost::shared_ptr<void>(&map, [](void*) {});
    ASSERT_TRUE(settings.Update(&m_Context));
    EXPECT_TRUE(settings.m_Receive);
    EXPECT_EQ(settings.m_ShadowTexture, &map);
    EXPECT_EQ(settings.m_ShadowValues[2], 3.0f);
    EXPECT_FALSE(settings.m_Tsm);

    // The first value is a depth bias that adds to the settings' own receive bias: 0.25 + 0.5 =
    // 0.75 in element 14.
    m_Engine->GetShadowMapCtrl().SetValues(0.25f, 0.0f);
    settings.m_ReceiveBias = 0.5f;
    qmMatrix world;
    world.SetTranslationMatrix(P3f(1.0f, 0.0f, 0.0f));
    settings.Apply(*m_Effect, m_Handles, world);
    // x: (1 + 10) x 2 = 22, scaled by 0.5 and moved by 0.5; depth moved by 0.25 + 0.5.
    EXPECT_FLOAT_EQ(Read(m_Handles.m_ShadowMatrix, 0, 16), 1.0f);
    // Elements 12 to 14 are the translation. For x it is 22 x 0.5 + 0.5 = 11.5, which takes the
    // range -1 to 1 into the 0 to 1 of a texture.
    EXPECT_FLOAT_EQ(Read(m_Handles.m_ShadowMatrix, 12, 16), 11.5f);
    // y starts at 0, so just the move by 0.5 is left.
    EXPECT_FLOAT_EQ(Read(m_Handles.m_ShadowMatrix, 13, 16), 0.5f);
    EXPECT_FLOAT_EQ(Read(m_Handles.m_ShadowMatrix, 14, 16), 0.75f);
    // The values go to the effect on path 0 only.
    EXPECT_EQ(Read(m_Handles.m_ShadowValues), 9.0f);
}
