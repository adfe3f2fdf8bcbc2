// simMapManagerModule: the simulation map manager: the layers of the city over the terrain (slot 0 of the simulation
// controller).
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

// Holds the simulation's map layers; the layers themselves come with the map records. The query point is the terrain
// point whose cell the debug displays read. The one instance is published through a global pointer while it lives.
class simMapManagerModule : public wdModuleBase
{
public:
    explicit simMapManagerModule(wdControllerBase* controller);
    ~simMapManagerModule() override;

    // The published instance, or null.
    static simMapManagerModule* Get();

    const char* GetName() override { return "simMapManagerModule"; }

    // The terrain point whose cell the debug displays read (world units).
    void SetQueryPoint(float x, float y)
    {
        m_QueryX = x;
        m_QueryY = y;
    }
    float GetQueryX() const { return m_QueryX; }
    float GetQueryY() const { return m_QueryY; }
    // The value of a layer (0 to 22) at the query cell, in the layer's range; 0 while no map exists.
    float GetValueAtQueryCell(int32_t layer) const;

private:
    float m_QueryX = 0.0f;
    float m_QueryY = 0.0f;
};
