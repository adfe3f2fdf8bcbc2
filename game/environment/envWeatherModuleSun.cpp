// envWeatherModuleSun: the weather module's sun light, and the device's ambient colour and lights of a frame.
#include "dispDev.h"
#include "envWeatherModule.h"
#include "lgtLightMdl.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "secGraphModule.h"
#include "sgLight.h"

void envWeatherModule::CreateSunLight()
{
    m_SunLight = qkNEW(sgNode::s_MemCategory, sgLight);
    m_SunLight->SetName(qkString("envSunLight"));
    m_SunLight->SetLocalMatrix(qmMatrix(true));
    if (const secGraphModule* graph = secGraphModule::Get(); graph != nullptr && graph->GetGraph() != nullptr)
        m_SunLight->SetFather(graph->GetGraph());
    m_SunLight->SetType(lgtLightMdl::Point);
    m_SunLight->SetUseAttenuation(false);
    m_SunLight->SetAmbient(0xFF000000u);
    m_SunLight->SetDiffuse(0xFFFFFFFFu);
    m_SunLight->SetSpecular(0xFFFFFFFFu);
    m_SunLight->m_Active = 1;
}

// The sun stands at the weather's sun position and shines along its light direction, in the colours of the day
// effect in force. The node's place follows the position, so that the light sets, which take the light's
// position from the node, see the same sun.
void envWeatherModule::UpdateSunLight()
{
    if (m_SunLight == nullptr)
        return;
    const envWeather& weather = *m_ActiveWeather;
    const float x = weather.m_Sun.m_Position[0], y = weather.m_Sun.m_Position[1], z = weather.m_Sun.m_Position[2];
    const P3f at = m_SunLight->GetLocalPosition();
    if (at.x != x || at.y != y || at.z != z)
    {
        qmMatrix place(true);
        place.SetTranslation(P3f(x, y, z));
        m_SunLight->SetLocalMatrix(place);
    }
    lgtLight& light = m_SunLight->GetModel();
    m_SunLight->SetType(lgtLightMdl::Point);
    light.SetPosition(x, y, z);
    light.SetDirection(weather.m_Sun.m_Direction[0], weather.m_Sun.m_Direction[1], weather.m_Sun.m_Direction[2]);
    m_SunLight->SetUseAttenuation(false);
    m_SunLight->SetAmbient(0xFF000000u);
    m_SunLight->SetDiffuse(m_CurrentEffect->GetColorDiffuse().m_Value);
    m_SunLight->SetSpecular(m_CurrentEffect->GetColorSpecular().m_Value);
    m_SunLight->SetMultiplier(m_CurrentEffect->m_Multiplier);
    m_SunLight->m_Active = 1;
}

void envWeatherModule::ApplyAmbientAndSun()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    dispDev& device = engine->GetDispDev();
    // The device wrapper sends the state only when it differs from the value it holds.
    device.SetRenderState(dispDev::RS_AMBIENT, envPackARGB(m_CurrentEffect->m_Ambient));
    device.ResetLights(true);
    if (m_SunLight == nullptr)
        return;
    m_SunLight->SetUseAttenuation(false);
    m_SunLight->m_Active = 1;
    device.AddLight(&m_SunLight->GetModel(), true);
}
