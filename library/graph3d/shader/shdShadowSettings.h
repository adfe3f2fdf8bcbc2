// shdShadowSettings: how an effect shader takes part in shadow mapping, read from the render context.
#pragma once

#include "pfEffect.h"
#include "qmMatrix.h"

#include <cstdint>

class qgRenderContext;
class qgShadowMapCtrl;

// One record per effect shader. Before a draw the shader calls Update with the render context: the record
// reads the context's shadow attribute and decides whether the object is drawn into the shadow map (cast, in
// the shadow pass) or receives the shadow, copying the light matrices and values it needs. Apply then sets
// the shadow map, the shadow matrix and the bias values on the effect. Main thread only.
class shdShadowSettings
{
public:
    // The render context's pass kind during the shadow pass.
    static constexpr uint32_t SHADOW_PASS = 8;

    // The effect's parameters the record sets: the shadow map, the shadow matrix, the shadow values and the
    // cast bias (null handles are skipped by the effect).
    struct Handles
    {
        pfEffectHandle m_ShadowTexture = nullptr;
        pfEffectHandle m_ShadowMatrix = nullptr;
        pfEffectHandle m_ShadowValues = nullptr;
        pfEffectHandle m_CastBias = nullptr;
    };

    shdShadowSettings() = default;
    virtual ~shdShadowSettings() = default;

    // False: the object is not drawn in this pass. The engine's shadow-map controller gives the render path
    // (none: neither path is in use).
    bool Update(qgRenderContext* context);
    void Apply(pfEffect& effect, const Handles& handles, const qmMatrix& world) const;
    // Apply with the parameters found by name, in the order cast bias, shadow values, shadow matrix, map.
    void ApplyByNames(pfEffect& effect, const char* const names[4], const qmMatrix& world) const;
    // The engine's shadow-map render path for the shaders' definitions: 0 or 1, -1 without a controller.
    static int32_t GetRenderPath();

    bool m_Cast = false;
    bool m_Receive = false;
    // The shadow attribute's shared shadow map (not owned), or null.
    const void* m_ShadowTexture = nullptr;
    float m_ShadowValues[3] = {0.0f, 0.0f, 0.0f};
    qmMatrix m_LightMatrix1;
    qmMatrix m_LightMatrix2;
    bool m_Tsm = false;
    qmMatrix m_TsmMatrix;
    // Added to the shadow-map controller's biases.
    float m_ReceiveBias = 0.0f;
    float m_CastBias = 0.0f;

private:
    static qgShadowMapCtrl* Controller();
};
