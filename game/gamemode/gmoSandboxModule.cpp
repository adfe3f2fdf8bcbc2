// gmoSandboxModule: the sandbox screen, so far its root widget.
#include "gmoSandboxModule.h"

gmoSandboxModule::gmoSandboxModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoSandboxModule::~gmoSandboxModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSandboxModule::InitScreen()
{
    FindRoot("SANDBOXSCREEN");
    return true;
}
