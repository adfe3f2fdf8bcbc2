// envEnvironmentController: the environment controller's lifecycle and its forwarding to the weather module.
#include "envEnvironmentController.h"

#include "envWeatherModule.h"
#include "envWorldHooks.h"
#include "qkMem.h"
#include "wdProgramHooks.h"

namespace {

// Publishes the most recently built controller and passes the world's frame calls to the weather
// module, which exists from Ignite to Shutdown. Outside that span Process and PrepareRender do
// nothing.
envEnvironmentController* s_Controller = nullptr;

} // namespace

envEnvironmentController::envEnvironmentController()
{
    s_Controller = this;
}

envEnvironmentController::~envEnvironmentController()
{
    // A newer controller may have taken the pointer already; destroying an older one must not
    // clear it.
    if (s_Controller == this)
        s_Controller = nullptr;
}

envEnvironmentController* envEnvironmentController::Get()
{
    return s_Controller;
}

void envEnvironmentController::Register()
{
    wdGetProgramHooks().m_CreateController[wdCTRL_ENVIRONMENT] = []() -> wdControllerBase* {
        return new envEnvironmentController();
    };
}

bool envEnvironmentController::Ignite(const char* name)
{
    wdControllerBase::Ignite(name);
    m_Weather = qkNEW(qkMEM_CAT_DEFAULT, envWeatherModule, this);
    m_Weather->Ignite("");
    envFillWorldHooks();
    return true;
}

void envEnvironmentController::Shutdown()
{
    if (m_Weather != nullptr)
    {
        // The reverse of Ignite: the world hooks are emptied while the module still exists, so
        // none is left filled once it is gone.
        envEmptyWorldHooks();
        m_Weather->Shutdown();
        qkDELETE(m_Weather);
        m_Weather = nullptr;
    }
    wdControllerBase::Shutdown();
}

void envEnvironmentController::Process()
{
    if (m_Weather != nullptr)
        m_Weather->Process();
}

bool envEnvironmentController::PrepareRender()
{
    if (m_Weather != nullptr)
        m_Weather->PrepareRender();
    return true;
}
