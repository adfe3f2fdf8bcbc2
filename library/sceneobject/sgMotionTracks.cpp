// sgMotionTracks: how the node classes take a motion's channels (graphic, camera, light, mesh, gravity, wind).
#include "motCompoundMotion.h"
#include "motFloatMotion.h"
#include "motMultiCurveMotion.h"
#include "mshMesh.h"
#include "qmMatrix.h"
#include "sgCamera.h"
#include "sgGraphic.h"
#include "sgGravity.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgWind.h"
#include "shdShader.h"
#include "sysGravityForce.h"

#include <algorithm>
#include <cmath>

namespace {

float FloatValue(const motMotion& channel)
{
    return static_cast<const motFloatMotion&>(channel).m_Value;
}

// A colour component of a motion: clamped to 0..1, then to 0..255 rounded.
uint32_t ColourByte(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
}

} // namespace

void sgGraphic::ApplyTrack(const motMotion& channel)
{
    if (channel.GetKind() == motKIND_VISIBILITY)
    {
        // NaN compares false: a value that is no number shows the node.
        SetHiddenByMotion(FloatValue(channel) <= 0.01f);
        return;
    }
    sgNode::ApplyTrack(channel);
}

void sgCamera::ApplyTrack(const motMotion& channel)
{
    switch (channel.GetKind())
    {
    case motKIND_CURVE_A:
        m_Camera.m_Roll = FloatValue(channel);
        return;
    case motKIND_CURVE_B:
        m_Camera.m_Fov = FloatValue(channel);
        return;
    default:
        sgNode::ApplyTrack(channel);
    }
}

void sgLight::ApplyTrack(const motMotion& channel)
{
    if (channel.GetKind() == motKIND_CURVE_A)
    {
        m_Model->SetRoll(FloatValue(channel));
        return;
    }
    if (channel.GetKind() != motKIND_COMPOUND)
    {
        sgNode::ApplyTrack(channel);
        return;
    }
    const motCompoundMotion& compound = static_cast<const motCompoundMotion&>(channel);
    const uint32_t produced = compound.m_Produced;
    if ((produced & motCompoundMotion::PRODUCED_A) != 0)
        m_Model->SetRange(compound.m_ValueA);
    if ((produced & motCompoundMotion::PRODUCED_D) != 0)
    {
        const uint32_t colour = 0xFF000000u | (ColourByte(compound.m_ValueD.x) << 16) |
                                (ColourByte(compound.m_ValueD.y) << 8) | ColourByte(compound.m_ValueD.z);
        m_Model->SetDiffuse(colour);
        m_Model->SetSpecular(colour);
    }
    if ((produced & motCompoundMotion::PRODUCED_E) != 0)
        m_Model->SetMultiplier(compound.m_ValueE);
    if ((produced & motCompoundMotion::PRODUCED_B) != 0)
        m_Model->SetTheta(compound.m_ValueB);
    if ((produced & motCompoundMotion::PRODUCED_C) != 0)
        m_Model->SetPhi(compound.m_ValueC);
    if ((produced & (motCompoundMotion::PRODUCED_A | motCompoundMotion::PRODUCED_D | motCompoundMotion::PRODUCED_B |
                     motCompoundMotion::PRODUCED_C)) != 0)
        m_Model->MarkChanged();
}

void sgMesh::ApplyTrack(const motMotion& channel)
{
    sgGraphic::ApplyTrack(channel);
    const boost::shared_ptr<mshMesh>& mesh = GetMesh();
    if (!mesh)
        return;
    // The morph takes the weights of a multi-curve channel. The shaders take no motion value: the kinds that
    // would reach them (the visibility among them) mean other things to their settings records.
    if (channel.GetKind() == motKIND_MULTI_CURVE)
    {
        const motMultiCurveMotion& curves = static_cast<const motMultiCurveMotion&>(channel);
        qkVector<float> weights(curves.GetCount());
        for (uint32_t i = 0; i < curves.GetCount(); ++i)
            weights[i] = curves.GetValue(i);
        shdSettings record;
        record.m_Kind = 4;
        record.m_Weights = &weights;
        mesh->ApplySetting(record);
    }
    if (!IsSkinned())
        return;
    // The skinned mesh's bounds follow its bones: the box around their places in the node's frame, the
    // sphere around the box.
    qmMatrix inverse;
    if (!inverse.Inverse(GetWorldMatrix()))
        return;
    bool first = true;
    P3f low(0.0f, 0.0f, 0.0f);
    P3f high(0.0f, 0.0f, 0.0f);
    for (const sgNode* bone : m_BoneNodes)
    {
        if (bone == nullptr)
            continue;
        const P3f point = qmTransformPoint(bone->GetWorldPosition(), inverse);
        if (first)
        {
            low = point;
            high = point;
            first = false;
            continue;
        }
        low = P3f(std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z));
        high = P3f(std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z));
    }
    if (first)
        return;
    SetLocalBoundingBox(low.x, low.y, low.z, high.x, high.y, high.z);
    const P3f diagonal = high - low;
    const P3f centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
    SetLocalBoundingSphere(qmSphere(centre, diagonal.Length() * 0.5f));
    Invalidate();
}

void sgGravity::ApplyTrack(const motMotion& channel)
{
    if (channel.GetKind() == motKIND_GRAVITY && GetForce() != nullptr)
        GetForce()->m_Strength = FloatValue(channel);
}

void sgWind::ApplyTrack(const motMotion& channel)
{
    if (channel.GetKind() == motKIND_WIND && GetForce() != nullptr)
        GetForce()->m_Strength = FloatValue(channel);
}
