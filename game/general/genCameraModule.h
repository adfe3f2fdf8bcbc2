// genCameraModule: the camera module: the current camera that the game views the world through.
#pragma once

#include "P3f.h"
#include "wdModuleBase.h"

// Holds the current camera; so far only its position, which the puppets measure their distance from. It is
// published through a program-wide pointer while it lives.
class genCameraModule : public wdModuleBase
{
public:
    explicit genCameraModule(wdControllerBase* controller);
    ~genCameraModule() override;

    // The program's camera module, or null.
    static genCameraModule* Get();

    const char* GetName() override { return "genCameraModule"; }

    const P3f& GetCurrentCameraPosition() const { return m_Position; }
    void SetCurrentCameraPosition(const P3f& position) { m_Position = position; }

private:
    P3f m_Position;
};
