// simMediaBuildingModule: the media buildings (slot 12 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

// Runs the media buildings of the city; their rules come with the media buildings and gang lords.
// The one instance is published through a global pointer while it lives.
class simMediaBuildingModule : public wdModuleBase
{
public:
    explicit simMediaBuildingModule(wdControllerBase* controller);
    ~simMediaBuildingModule() override;

    // The published instance, or null.
    static simMediaBuildingModule* Get();

    const char* GetName() override { return "simMediaBuildingModule"; }
    // The number of its slots that hold a media building's identifier; the slots come with the media
    // buildings, and until then none is held.
    uint32_t CountFilledSlots() const { return m_FilledSlots; }

private:
    uint32_t m_FilledSlots = 0;
};
