// envEnvironmentController: the world's environment controller, which owns and drives the weather module.
#pragma once

#include "wdControllerBase.h"

class envWeatherModule;

// One per world: Ignite makes and ignites the weather module, Shutdown shuts it down and destroys it, and the
// frame's Process and PrepareRender go to it; the world's render passes call the module's render steps. The
// situation's block is the module's, through the base's module list. Published through a program-wide pointer
// from construction to destruction.
class envEnvironmentController : public wdControllerBase
{
public:
    envEnvironmentController();
    ~envEnvironmentController() override;

    static envEnvironmentController* Get();
    // The world's maker of its environment controller.
    static void Register();

    bool Ignite(const char* name) override;
    void Shutdown() override;
    void Process() override;
    bool PrepareRender() override;
    void Render() override {}

    // Null outside Ignite .. Shutdown.
    envWeatherModule* GetWeatherModule() const { return m_Weather; }

private:
    envWeatherModule* m_Weather = nullptr;
};
