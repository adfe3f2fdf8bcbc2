// sgLightSet: the lights that reach one drawable, ranked, and their hand-over to the device wrapper at each draw.
#include "sgLightSet.h"

#include "dispDev.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkProbaseScope.h"
#include "qmSphere.h"
#include "sgLight.h"

#include <algorithm>

namespace {
// The pass kinds that UpdateRenderDevice singles out; in a pass of another kind the lights are
// still handed over, in whatever order the set then has.
constexpr uint32_t s_MainPass = 1;
constexpr uint32_t s_ShadowCastingPass = 8;
} // namespace

void sgLightSet::Clear()
{
    m_Entries.clear();
    m_Dirty = true;
}

void sgLightSet::Add(float score, sgNode* light)
{
    m_Entries.push_back({light, score});
    m_Dirty = true;
}

// Appends to what the set already holds, so the caller clears first; a second call without Clear
// would enter each light twice.
void sgLightSet::Prepare(const qkVector<sgNode*>& lights, const qmSphere& sphere)
{
    for (sgNode* node : lights)
    {
        if (node == nullptr || !node->IsType(sgNode::Type_Light))
            continue;
        sgLight& light = *static_cast<sgLight*>(node);
        if (light.m_Active == 0)
            continue;
        const float score = light.ComputeInfluence(sphere);
        if (score > 0.0f)
            Add(score, node);
    }
}

void sgLightSet::Sort()
{
    // The comparison must stay strict: with >= two equal scores would each come before the other,
    // which std::sort does not allow.
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const Entry& a, const Entry& b) { return a.m_Weight > b.m_Weight; });
}

void sgLightSet::UpdateRenderDevice(const qgRenderContext& context, bool fixedFunction)
{
    qkPROBASE_SCOPE("sgLightSet:UpdateRenderDevice");
    if (context.m_PassKind == s_ShadowCastingPass)
        return;
    if (m_Dirty && context.m_PassKind == s_MainPass)
    {
        Sort();
        m_Dirty = false;
    }
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    dispDev& device = engine->GetDispDev();
    // Done even for an empty set, so that the lights of the drawable before do not stay on for
    // this one.
    device.ResetLights(fixedFunction);
    // The context's limits: lights without a projector texture, lights with one, shadow casters.
    uint32_t plain = 0, textured = 0, shadow = 0;
    for (const Entry& entry : m_Entries)
    {
        if (entry.m_Light == nullptr || !entry.m_Light->IsType(sgNode::Type_Light))
            continue;
        sgLight& node = *static_cast<sgLight*>(entry.m_Light);
        // Asked again here because a light may have been switched off since Prepare took it.
        if (node.m_Active == 0)
            continue;
        lgtLight& light = node.GetModel();
        bool admitted = true;
        // With m_Value0 at 2, three plain emitting lights compare 0, 1 and 2 against it, so the
        // third is refused; in a ranked set that is the weakest.
        if (light.IsEmitting())
            admitted = light.HasTextureName() ? textured++ < context.m_Value1 : plain++ < context.m_Value0;
        if (light.IsCastingShadow())
            admitted = shadow++ < context.m_Value2;
        if (admitted)
            device.AddLight(&light, fixedFunction);
    }
}
