// genModuleScript: the one-shot camera hooks the scripts set and the camera actions run.
#include "genGeneralController.h"
#include "genModuleScript.h"

void genModuleScript::SetCameraHook(int32_t group, const qkString& function)
{
    if (group >= 0 && group < 3)
        m_CameraHooks[group] = function;
}

qkString genModuleScript::GetCameraHook(int32_t group) const
{
    return group >= 0 && group < 3 ? m_CameraHooks[group] : qkString();
}

void genModuleScript::RunCameraHook(int32_t group)
{
    if (group < 0 || group >= 3 || m_CameraHooks[group].IsEmpty())
        return;
    // Emptied first, so that a function that sets the hook again waits for the next action.
    const qkString function = m_CameraHooks[group];
    m_CameraHooks[group] = qkString();
    genGeneralController::ExecuteScriptFunction(function.c_str(), qkVString());
}
