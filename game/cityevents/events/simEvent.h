// simEvent: one event of the city: a named list of effects on the layers that a building emits into.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class qkINI;
class simEventEffect;
class simTransmitter;

// An event read from an event file, named by the file's title, at its index in the event table; it owns its
// effects in file order. A building with the event has its emission into a layer scaled by the event's first
// effect on that layer.
class simEvent
{
public:
    simEvent() = default;
    ~simEvent();
    simEvent(const simEvent&) = delete;
    simEvent& operator=(const simEvent&) = delete;

    // The sections EFFECT0, EFFECT1, ... up to the first one that names neither a layer nor a demography.
    void ReadEffects(qkINI& ini);
    // The first effect on the layer, or null.
    const simEventEffect* FindLayerEffect(int32_t layer) const;
    // A building's influence on layer i with the event (null: without one): with P its prototype's emitter,
    // c its workers and G the city's SIM/CoefLayer, intensity = (c x ImpactByWorker[i] + Impact[i]) x (f / G)
    // and radius = r x (c x ImpactRangeMinByWorker[i] + ImpactRangeMin[i]), f and r the intensity and radius
    // of the event's first effect on the layer (1 and 1 without one). False (0 and 0) for a building without
    // an emitter or a layer outside the emitter's kinds.
    static bool GetLayerInfluence(const simEvent* event, const entBase* building, int32_t layer, float& intensity,
                                  float& radius);
    bool GetLayerInfluence(const entBase* building, int32_t layer, float& intensity, float& radius) const
    {
        return GetLayerInfluence(this, building, layer, intensity, radius);
    }
    // The same from the emitter and the number of workers.
    static void ComputeInfluence(const simEvent* event, const simTransmitter& transmitter, float workers, int32_t layer,
                                 float& intensity, float& radius);
    // The first event of a building (its event list's first entry), or null.
    static const simEvent* GetFirstEventOf(const entBase* building);

    uint32_t GetEffectCount() const { return uint32_t(m_Effects.size()); }
    const simEventEffect* GetEffect(uint32_t index) const
    {
        return index < m_Effects.size() ? m_Effects[index] : nullptr;
    }

    qkString m_Name;
    int32_t m_Index = -1;

private:
    void DeleteEffects();

    qkVector<simEventEffect*> m_Effects;
};
