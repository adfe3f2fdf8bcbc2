// simEvent: one event of the city: a named list of effects on the layers that a building emits into.
#include "simEvent.h"

#include "cSimParameters.h"
#include "qkINI.h"
#include "qkMem.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simEventEffect.h"
#include "simEventTable.h"
#include "simMapHooks.h"
#include "simTransmitter.h"

#include <cmath>
#include <cstdio>

// Builds an event's list of effects from its INI sections and uses it to scale what a building
// emits into a layer. ReadEffects fills the list, FindLayerEffect takes the first match from it,
// and ComputeInfluence multiplies the emitter's own figures by that match. GetLayerInfluence wraps
// this for a building, fetching the emitter and the worker count itself. The event owns its
// effects, so they go with it.
simEvent::~simEvent()
{
    DeleteEffects();
}

void simEvent::DeleteEffects()
{
    for (simEventEffect* effect : m_Effects)
        qkDELETE(effect);
    m_Effects.clear();
}

void simEvent::ReadEffects(qkINI& ini)
{
    // A second read replaces the list instead of adding to it, and the old effects are freed
    // first.
    DeleteEffects();
    for (uint32_t n = 0;; ++n)
    {
        char section[32];
        std::snprintf(section, sizeof section, "EFFECT%u", n);
        // The numbers must run without a gap: with EFFECT0, EFFECT1 and EFFECT3, reading ends at
        // EFFECT2 and EFFECT3 is ignored.
        if (!simEventEffect::IsEffectSection(ini, section))
            break;
        simEventEffect* effect = qkNEW(qkMEM_CAT_DEFAULT, simEventEffect);
        effect->Read(ini, section);
        m_Effects.push_back(effect);
    }
}

const simEventEffect* simEvent::FindLayerEffect(int32_t layer) const
{
    for (const simEventEffect* effect : m_Effects)
        if (effect->m_HasLayer == 1 && effect->m_Layer == layer)
            return effect;
    return nullptr;
}

const simEvent* simEvent::GetFirstEventOf(const entBase* building)
{
    const simEventTable* table = simEventTable::Get();
    return table != nullptr && building != nullptr ? table->GetEvent(simGetMapHooks().m_GetFirstEvent(building))
                                                   : nullptr;
}

void simEvent::ComputeInfluence(const simEvent* event, const simTransmitter& t, float workers, int32_t layer,
                                float& intensity, float& radius)
{
    intensity = 0.0f;
    radius = 0.0f;
    if (layer < 0 || layer >= int32_t(simTransmitter::KindCount))
        return;
    const simEventEffect* effect = event != nullptr ? event->FindLayerEffect(layer) : nullptr;
    // No effect on the layer means a factor of 1, but an effect whose intensity was left at its
    // default of 0 silences the layer.
    const float f = effect != nullptr ? effect->m_Intensity : 1.0f;
    const float r = effect != nullptr ? effect->m_Radius : 1.0f;
    const cSimParameters* parameters = cSimParameters::Get();
    float g = parameters != nullptr ? parameters->m_CoefLayer : 1.0f;
    // An unset or broken coefficient would turn every emission into infinities: it counts as 1.
    if (!std::isfinite(g) || g == 0.0f)
        g = 1.0f;
    // With 10 workers, 2 per worker, a base of 5, f = 1.5 and g = 0.5 this gives (20 + 5) x 3 =
    // 75. The radius below is not divided by g.
    intensity = (workers * t.m_ImpactByWorker[layer] + t.m_Impact[layer]) * (f / g);
    radius = r * (workers * t.m_ImpactRangeMinByWorker[layer] + t.m_ImpactRangeMin[layer]);
}

bool simEvent::GetLayerInfluence(const simEvent* event, const entBase* building, int32_t layer, float& intensity,
                                 float& radius)
{
    intensity = 0.0f;
    radius = 0.0f;
    const simTransmitter* t = building != nullptr ? simGetCityHooks().m_GetTransmitter(building) : nullptr;
    if (t == nullptr || layer < 0 || layer >= int32_t(simTransmitter::KindCount))
        return false;
    ComputeInfluence(event, *t, float(simGetWorkerCount(const_cast<entBase*>(building))), layer, intensity, radius);
    return true;
}
