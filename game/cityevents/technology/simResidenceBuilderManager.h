// simResidenceBuilderManager: the residence builder (slot 6 of the simulation controller).
#pragma once

#include "qkVector.h"
#include "wdModuleBase.h"

// A module without simulation work: it registers with the controller, answers the lifecycle as the base does, and
// draws its list of debug points, which stays empty. The one instance is published through a global pointer while it
// lives.
class simResidenceBuilderManager : public wdModuleBase
{
public:
    struct Point
    {
        float m_X = 0.0f;
        float m_Y = 0.0f;
        float m_Z = 0.0f;
    };

    explicit simResidenceBuilderManager(wdControllerBase* controller);
    ~simResidenceBuilderManager() override;

    // The published instance, or null.
    static simResidenceBuilderManager* Get();

    const char* GetName() override { return "simResidenceBuilderManager"; }
    // Each point as a debug sphere of radius 100, colour bytes 0, 255, 255, 255.
    void Render() override;

    qkVector<Point> m_DebugPoints;
};
