// shdShadowSettings: the shadow record's update from the render context and its effect parameters.
#include "shdShadowSettings.h"

#include "dispDev.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgShadowAttribute.h"
#include "qgShadowMapCtrl.h"

#include <cstring>

// Decides from the context's shadow attribute how an object takes part in shadow mapping, then
// sets the matching parameters on an effect. Update must run before Apply, which reads the flags,
// map pointer and matrices left in the record. Update sets at most one of cast and receive. Both
// methods ask the controller for the render path anew, and a missing engine counts as no path.
qgShadowMapCtrl* shdShadowSettings::Controller()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr ? &engine->GetShadowMapCtrl() : nullptr;
}

bool shdShadowSettings::Update(qgRenderContext* context)
{
    // Clearing both flags first lets the early returns below mean "draw without shadow": Apply
    // then sets nothing, whatever older matrices the record still holds.
    m_Cast = false;
    m_Receive = false;
    qgRenderAttribute* attribute = context != nullptr ? context->GetAttribute(qgShadowAttribute::Kind) : nullptr;
    if (attribute == nullptr || attribute->GetKind() != qgShadowAttribute::Kind)
        return true;
    const qgShadowAttribute& shadow = *static_cast<const qgShadowAttribute*>(attribute);
    if (!shadow.m_ShadowsOn)
        return true;
    const qgShadowMapCtrl* controller = Controller();
    const bool mapped = controller != nullptr && (controller->IsRenderPath1() || controller->IsRenderPath0());
    if (context->m_PassKind == SHADOW_PASS)
    {
        // In the shadow pass an object that casts nothing, or has no path to cast on, is left out
        // of the draw.
        if (!shadow.m_CastShadow || !mapped)
            return false;
        m_Cast = true;
    }
    // In the shadow pass this point is reached only with m_Cast set, so an object never samples
    // the map it is being drawn into.
    if (shadow.m_ReceiveShadow && !m_Cast && mapped)
    {
        if (shadow.m_Flag3)
        {
            // The attribute's fourth flag: it carries its own light data.
            m_Receive = true;
            m_ShadowTexture = shadow.m_Shared.get();
            m_ShadowValues[0] = shadow.m_Vector.x;
            m_ShadowValues[1] = shadow.m_Vector.y;
            m_ShadowValues[2] = shadow.m_Vector.z;
            m_LightMatrix1 = shadow.m_Matrices[1];
            m_LightMatrix2 = shadow.m_Matrices[0];
        }
        else
        {
            qgEngineDx* engine = qgEngineDx::Get();
            // Without its own light data the object receives only if the device counts at least
            // one shadow caster.
            m_Receive = engine != nullptr && engine->GetDispDev().GetShadowCasterCount() != 0;
        }
    }
    // The record takes no share in the map, so the map must stay alive until Apply has used the
    // pointer.
    if (shadow.m_Shared)
        m_ShadowTexture = shadow.m_Shared.get();
    // The second of the two further flags.
    m_Tsm = shadow.m_Flag5;
    if (m_Tsm)
        m_TsmMatrix = shadow.m_Matrices[2];
    return true;
}

void shdShadowSettings::Apply(pfEffect& effect, const Handles& handles, const qmMatrix& world) const
{
    const qgShadowMapCtrl* controller = Controller();
    const bool path0 = controller != nullptr && controller->IsRenderPath0();
    const bool path1 = controller != nullptr && controller->IsRenderPath1();
    if (m_Receive)
    {
        effect.SetTexture(handles.m_ShadowTexture, m_ShadowTexture);
        // Clip space to the map's texture coordinates, the depth moved by the receive bias on path 1. The GL
        // device keeps a render target's rows bottom-up, so there the map's v runs with clip space's y.
        const float z = path1 ? controller->GetReceiveBias() + m_ReceiveBias : 0.0f;
        const qgEngineDx* engine = qgEngineDx::Get();
        const bool bottomUp = engine != nullptr && std::strcmp(engine->GetRenderSystemName(), "gl") == 0;
        qmMatrix adjust;
        // Clip x from -1 to 1 becomes u from 0 to 1. Clip y = 1 gives v = -0.5 + 0.5 = 0, or 0.5 +
        // 0.5 = 1 on the GL device.
        adjust.SetScaling(P3f(0.5f, bottomUp ? 0.5f : -0.5f, 1.0f));
        adjust.SetTranslation(P3f(0.5f, 0.5f, z));
        qmMatrix product;
        // World first, then light matrix 1, light matrix 2 and the adjustment.
        product.SetProduct(m_LightMatrix1, world);
        // Here product is operand and result at once, so this relies on SetProduct allowing that.
        product.SetProduct(m_LightMatrix2, product);
        if (!m_Tsm)
            product.SetProduct(adjust, product);
        effect.SetMatrix(handles.m_ShadowMatrix, product.GetElements());
        // In this case the shadow matrix stops after light matrix 2 and the adjustment travels as
        // its own parameter. Handles has no entry for these two, so they are looked up by name on
        // each call.
        if (m_Tsm)
        {
            effect.SetMatrix(effect.GetParameterByName(nullptr, "TsmViewport"), adjust.GetElements());
            effect.SetMatrix(effect.GetParameterByName(nullptr, "Tsm"), m_TsmMatrix.GetElements());
        }
        if (path0)
        {
            const float values[4] = {m_ShadowValues[0], m_ShadowValues[1], m_ShadowValues[2], 1.0f};
            effect.SetVector(handles.m_ShadowValues, values);
        }
        return;
    }
    if (m_Cast)
    {
        if (m_Tsm)
            effect.SetMatrix(effect.GetParameterByName(nullptr, "Tsm"), m_TsmMatrix.GetElements());
        // Path 0 applies its bias here, while casting; path 1 adds its bias to the depth when
        // receiving. A true path0 also guarantees a controller.
        if (path0)
            effect.SetFloat(handles.m_CastBias, controller->GetCastBias() + m_CastBias);
    }
}

// The array parameter is only a pointer, so the caller must supply four names. The lookups are
// repeated on each call; a shader that keeps its handles can call Apply directly.
void shdShadowSettings::ApplyByNames(pfEffect& effect, const char* const names[4], const qmMatrix& world) const
{
    Handles handles;
    handles.m_CastBias = effect.GetParameterByName(nullptr, names[0]);
    handles.m_ShadowValues = effect.GetParameterByName(nullptr, names[1]);
    handles.m_ShadowMatrix = effect.GetParameterByName(nullptr, names[2]);
    handles.m_ShadowTexture = effect.GetParameterByName(nullptr, names[3]);
    Apply(effect, handles, world);
}

int32_t shdShadowSettings::GetRenderPath()
{
    const qgShadowMapCtrl* controller = Controller();
    if (controller == nullptr)
        return -1;
    // A controller with neither path in use also gives -1.
    return controller->IsRenderPath1() ? 1 : controller->IsRenderPath0() ? 0 : -1;
}
