// genCameraModule: the camera module: the current camera that the game views the world through.
#include "genCameraModule.h"

namespace {

genCameraModule* s_Camera = nullptr;

} // namespace

genCameraModule::genCameraModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Camera = this;
}

genCameraModule::~genCameraModule()
{
    if (s_Camera == this)
        s_Camera = nullptr;
}

genCameraModule* genCameraModule::Get()
{
    return s_Camera;
}
