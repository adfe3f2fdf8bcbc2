// simIncendieModule: the fire module (slot 13 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Starts, spreads and puts out the fires of the city; its fires come with the helicopters and fires. It keeps the
// wind-direction display switch of the debug menu. The one instance is published through a global pointer while it
// lives.
class simIncendieModule : public wdModuleBase
{
public:
    explicit simIncendieModule(wdControllerBase* controller);
    ~simIncendieModule() override;

    // The published instance, or null.
    static simIncendieModule* Get();

    const char* GetName() override { return "simIncendieModule"; }

    // The wind-direction display of the debug menu.
    bool IsWindDirectionShown() const { return m_ShowWindDirection; }
    void SetWindDirectionShown(bool shown) { m_ShowWindDirection = shown; }

    // The map factor of the fires, by address for the parameters' property.
    float* GetFireMapFactor() { return &m_FireMapFactor; }

private:
    bool m_ShowWindDirection = false;
    float m_FireMapFactor = 0.0f;
};
