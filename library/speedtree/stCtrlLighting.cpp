// stCtrl: the tree light, the eye, fog and scale constants, the tree time, the wind and the light settings.
#include "stCtrl.h"

#include "dispDev.h"
#include "lgtLight.h"
#include "pfRenderDevice.h"
#include "pfTreeRuntime.h"
#include "qgEngineDx.h"
#include "qkProbaseScope.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "stShadowSpriteCtrl.h"
#include "stTree.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds the trees' light, time and wind and passes them to the tree runtime and, when an engine
// runs, to the device. The light members are the master copy: each setter stores its values and
// calls SetupLightAttributes, which sends the whole light again. SetTime drives the clock and the
// wind from one time value. The wind phases are shared by the process, while the matrices made
// from them belong to each controller.
constexpr uint32_t LightRS_AMBIENT = 139;
constexpr uint32_t LightPixelShader11 = 0xFFFF0101u;
constexpr uint32_t LightSettingsVersion = 100;
constexpr float DegreesPerRadian = 57.29578f;

// Also false without an engine. The version code has the major number in its second-lowest byte
// and the minor in the lowest, so a plain comparison orders versions.
bool LightHasPixelShaders()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetPixelShaderVersion() >= LightPixelShader11;
}

// A channel from 0 to 1 as a byte: 255 at or above 1, 0 at or below 0, else rounded.
uint32_t ChannelByte(float x)
{
    if (x >= 1.0f)
        return 255;
    if (x <= 0.0f)
        return 0;
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return uint32_t(x * 255.0f + 0.5f);
}

// Alpha comes first here but last in the colour members. For example, (0.5, 1, 0, 0) packs to
// 0x80FF0000.
uint32_t PackArgb(float a, float r, float g, float b)
{
    return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

void SetVertexConstant(uint32_t index, float x, float y, float z, float w)
{
    const float value[4] = {x, y, z, w};
    // The engine is not tested here; callers must return early when there is none.
    qgEngineDx::Get()->GetDevice().SetShaderConstantF(false, index, value, 1);
}

// The wind's state, shared by every controller of the process.
struct WindState
{
    float m_LastTime = 0.0f;
    bool m_Started = false;
    float m_PreviousStrength = 0.0f;
    float m_Phases[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

WindState& Wind()
{
    static WindState s_Wind;
    return s_Wind;
}

} // namespace

void stCtrl::InitLight()
{
    // The light must exist before SetupLightAttributes runs, which adds it to the device when
    // there are no pixel shaders. It stands at the maximum range along the light direction, so its
    // rays reach the trees nearly parallel.
    m_FixedLight = std::make_unique<lgtLight>();
    const float reach = lgtLightMdl::MaxRange;
    m_FixedLight->SetPosition(reach * m_LightDirection[0], reach * m_LightDirection[1], reach * m_LightDirection[2]);
    m_FixedLight->SetDiffuse(
        PackArgb(0.5f * m_Diffuse[3], 0.5f * m_Diffuse[0], 0.5f * m_Diffuse[1], 0.5f * m_Diffuse[2]));
    SetupLightAttributes(false);
    pfTreeRuntime::SetLightState(0, true);
    pfTreeRuntime::SetDropToBillboard(true);
    stTree::SetLodBounds(0.0f, 1.0f);
}

void stCtrl::SetLightDirection(float x, float y, float z)
{
    m_LightDirection[0] = x;
    m_LightDirection[1] = y;
    m_LightDirection[2] = z;
    SetupLightAttributes(false);
}

void stCtrl::SetDiffuseColor(float r, float g, float b, float a)
{
    m_Diffuse[0] = r;
    m_Diffuse[1] = g;
    m_Diffuse[2] = b;
    m_Diffuse[3] = a;
    SetupLightAttributes(false);
}

void stCtrl::SetAmbientColor(float r, float g, float b, float a)
{
    m_Ambient[0] = r;
    m_Ambient[1] = g;
    m_Ambient[2] = b;
    m_Ambient[3] = a;
    SetupLightAttributes(false);
}

void stCtrl::SetLightMultiplier(float multiplier)
{
    m_LightMultiplier = multiplier;
    SetupLightAttributes(false);
}

stTreeLight stCtrl::GetLight() const
{
    stTreeLight light;
    std::copy(m_LightDirection, m_LightDirection + 3, light.m_Direction);
    std::copy(m_Diffuse, m_Diffuse + 3, light.m_Diffuse);
    std::copy(m_Ambient, m_Ambient + 3, light.m_Ambient);
    light.m_Multiplier = m_LightMultiplier;
    return light;
}

void stCtrl::SetupLightAttributes(bool setAmbient)
{
    qkPROBASE_SCOPE("SetupLightAttributes");
    const float m = m_LightMultiplier;
    // Four groups of three (direction, diffuse, ambient, specular) and four closing values. The
    // multiplier scales the diffuse colour alone: 0.6 with a multiplier of 2 gives 0.5 * 2 * 0.6 =
    // 0.6.
    const float attributes[16] = {m_LightDirection[0],
                                  m_LightDirection[1],
                                  m_LightDirection[2],
                                  0.5f * m * m_Diffuse[0],
                                  0.5f * m * m_Diffuse[1],
                                  0.5f * m * m_Diffuse[2],
                                  0.5f * m_Ambient[0],
                                  0.5f * m_Ambient[1],
                                  0.5f * m_Ambient[2],
                                  0.5f * m_Specular[0],
                                  0.5f * m_Specular[1],
                                  0.5f * m_Specular[2],
                                  0.0f,
                                  1.0f,
                                  0.0f,
                                  0.0f};
    pfTreeRuntime::SetLightAttributes(0, attributes);
    qgEngineDx* engine = qgEngineDx::Get();
    // The runtime already has the light at this point; only the device work below needs an engine.
    if (engine == nullptr)
        return;
    const bool pixelShaders = LightHasPixelShaders();
    if (pixelShaders)
    {
        // Twelve floats fill three registers of four, c71 to c73.
        float constants[12];
        GetLight().VertexConstants(constants, constants + 4, constants + 8);
        engine->GetDevice().SetShaderConstantF(false, 71, constants, 3);
    }
    // The setters, InitLight and Serialize pass false, so they leave the device's ambient state
    // alone.
    if (setAmbient)
    {
        const uint32_t ambient =
            PackArgb(0.5f * m_Ambient[3], 0.5f * m_Ambient[0], 0.5f * m_Ambient[1], 0.5f * m_Ambient[2]);
        if (engine->GetRenderState(LightRS_AMBIENT) != ambient)
            engine->SetRenderState(LightRS_AMBIENT, ambient);
    }
    if (!pixelShaders && m_FixedLight != nullptr)
    {
        // The reset comes first so that repeated calls don't add the same light again.
        engine->GetDispDev().ResetLights(true);
        engine->GetDispDev().AddLight(m_FixedLight.get(), true);
    }
}

void stCtrl::ComputeEyePos(float eye[3])
{
    qkPROBASE_SCOPE("ComputeEyePos");
    // The eye stays at the origin when there is no engine or the view matrix has no inverse.
    eye[0] = eye[1] = eye[2] = 0.0f;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qmMatrix inverse;
    if (!inverse.Inverse(engine->GetViewMatrix()))
        return;
    eye[0] = inverse[12];
    eye[1] = inverse[13];
    eye[2] = inverse[14];
}

void stCtrl::SetupFogConstants()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    const qgFog& fog = engine->GetDispDev().GetFog();
    const float range = fog.m_End - fog.m_Start;
    // With start 100, end 500 and density 1 the factor is 1 / 400 = 0.0025. Equal start and end
    // give 0 and avoid a division by zero.
    const float k = fog.m_Enable && range != 0.0f ? fog.m_Density / range : 0.0f;
    SetVertexConstant(85, fog.m_Start, k, 0.0f, 1.0f);
    float eye[3];
    ComputeEyePos(eye);
    SetVertexConstant(89, eye[0], eye[1], eye[2], 1.0f);
}

void stCtrl::SetupScaleConstant(bool followsGlobalScale) const
{
    if (qgEngineDx::Get() == nullptr)
        return;
    const float s = followsGlobalScale ? m_GlobalScale : 1.0f;
    SetVertexConstant(90, s, s, s, 1.0f);
}

void stCtrl::SetTime(float milliseconds)
{
    const float t = milliseconds / 1000.0f;
    m_Time = t;
    pfTreeRuntime::SetTime(t);
    UpdateWind(t);
    if (m_ShadowSprites != nullptr)
        m_ShadowSprites->SetTime(t);
}

void stCtrl::UpdateWind(float seconds)
{
    WindState& wind = Wind();
    const float s = m_WindStrength;
    // A second controller updating at the same time gets dt = 0, so the shared phases don't
    // advance twice. The first update ever counts from time 0.
    const float dt = seconds - wind.m_LastTime;
    wind.m_LastTime = seconds;
    if (!wind.m_Started)
    {
        // Taking the current strength as the previous one makes the first rescaling neutral.
        wind.m_PreviousStrength = s;
        wind.m_Started = true;
    }
    static const float s_Frequencies[4][2] = {{0.15f, 0.17f}, {0.25f, 0.15f}, {0.19f, 0.05f}, {0.15f, 0.22f}};
    for (uint32_t k = 0; k < 4; ++k)
    {
        float& phase = wind.m_Phases[k];
        phase += dt;
        // The sway angle depends on phase * strength, so this keeps it from jumping: phase 10 at
        // strength 0.3 becomes 5 at 0.6, and both products are 3. Zero strength skips the
        // division; the next non-zero strength then multiplies by a previous strength of 0 and
        // restarts the phases at 0.
        if (s != 0.0f)
            phase = phase * wind.m_PreviousStrength / s;
        const float w = 20.0f * s;
        const float sx = std::sin(s_Frequencies[k][0] * phase * w);
        const float cy = std::cos(s_Frequencies[k][1] * phase * w);
        // The sway reaches 35 degrees times the strength, so 10.5 degrees at 0.3, converted to
        // radians.
        const float a = 35.0f * s * sx / DegreesPerRadian;
        const float b = 35.0f * s * cy / DegreesPerRadian;
        float* matrix = m_WindMatrices[k];
        // For row vectors this is a turn by a about x followed by a turn by b about y. The
        // elements not written here keep the zeros of the member's initialiser.
        matrix[0] = std::cos(b);
        matrix[2] = -std::sin(b);
        matrix[4] = std::sin(b) * std::sin(a);
        matrix[5] = std::cos(a);
        matrix[6] = std::sin(a) * std::cos(b);
        matrix[8] = std::sin(b) * std::cos(a);
        matrix[9] = -std::sin(a);
        matrix[10] = std::cos(b) * std::cos(a);
        matrix[15] = 1.0f;
        // Each pass overwrites this, so the fourth phase's angle remains after the loop.
        m_WindAngle = w * sx / DegreesPerRadian;
    }
    // Stored after the loop because all four phases need the old strength for their rescaling.
    wind.m_PreviousStrength = s;
}

float stCtrl::GetWindPhase(uint32_t k)
{
    // The mask wraps the index, so 4 reads phase 0.
    return Wind().m_Phases[k & 3];
}

void stCtrl::ResetWind()
{
    Wind() = WindState();
}

bool stCtrl::Serialize(qkStreamIO& stream)
{
    // Read into a copy, so that a damaged section changes nothing.
    float fields[16];
    // The order is the stored layout: 3 direction, 4 diffuse, 4 ambient, 4 specular and 1
    // multiplier, 16 floats in all. Changing it would misread existing settings. When writing,
    // these copies are what goes out.
    std::copy(m_LightDirection, m_LightDirection + 3, fields);
    std::copy(m_Diffuse, m_Diffuse + 4, fields + 3);
    std::copy(m_Ambient, m_Ambient + 4, fields + 7);
    std::copy(m_Specular, m_Specular + 4, fields + 11);
    fields[15] = m_LightMultiplier;
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    const bool hadError = stream.HasDataError();
    // An earlier error is set aside so that the result judges this section alone; it is put back
    // below.
    stream.ClearDataError();
    bool whole = true;
    {
        // The inner block destroys the tag before the stream's error state is tested.
        qkSerializeTag tag(stream, LightSettingsVersion);
        // After the first failed field the rest are skipped.
        for (float& field : fields)
            whole = whole && stream.Serialize(&field, sizeof(float), 1) == 1;
        // The tag check stands on the left so that it runs even after a failed field.
        whole = tag.CheckSectionTag() && whole;
    }
    whole = whole && !stream.HasDataError();
    if (hadError)
        stream.SetDataError();
    // Writing ends here, as does a damaged read, with the members untouched.
    if (!reading || !whole)
        return whole;
    std::copy(fields, fields + 3, m_LightDirection);
    std::copy(fields + 3, fields + 7, m_Diffuse);
    std::copy(fields + 7, fields + 11, m_Ambient);
    std::copy(fields + 11, fields + 15, m_Specular);
    m_LightMultiplier = fields[15];
    SetupLightAttributes(false);
    return true;
}
