// qgShadowAttribute: the shadow settings of a draw (render attribute of kind 0).
#pragma once

#include "P3f.h"
#include "qgRenderAttribute.h"
#include "qkBoost.h"
#include "qmMatrix.h"

// Whether the drawn object casts (read in shadow passes) and receives (read in the other passes) shadows, with
// the shadow settings' vector and matrices, which start at zero and identity.
class qgShadowAttribute : public qgRenderAttribute
{
public:
    static constexpr int32_t Kind = 0;
    qgShadowAttribute() : qgRenderAttribute(Kind) {}

    void SetCastShadow(bool on) { m_CastShadow = on; }
    bool GetCastShadow() const { return m_CastShadow; }
    void SetReceiveShadow(bool on) { m_ReceiveShadow = on; }
    bool GetReceiveShadow() const { return m_ReceiveShadow; }

    bool m_ShadowsOn = true;
    bool m_CastShadow = true;
    bool m_ReceiveShadow = true;
    bool m_Flag3 = false;
    bool m_Flag4 = false;
    bool m_Flag5 = false;
    P3f m_Vector = P3f(0.0f, 0.0f, 0.0f);
    qmMatrix m_Matrices[3];
    float m_Value = 0.5f;
    boost::shared_ptr<void> m_Shared;
};
