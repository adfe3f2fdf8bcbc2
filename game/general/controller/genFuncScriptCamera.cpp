// genFuncScriptCamera: the script functions of the camera's eye and target and of the placed objects' positions.
#include "genFuncScriptCamera.h"

#include "entBase.h"
#include "entManager.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genFuncScriptArgs.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "uniSelectionModule.h"

#include <cmath>

namespace {

// These natives let scripts read the selected or a named object's position, move an object's
// graphic, and read or set the current camera's eye and target. Objects are found by the name in
// P[-2], so that native's further arguments start at P[-3]. Getters write P[-1] and fall back to
// an empty name or zero, while the setters do nothing when the object or camera is absent or a
// coordinate is not finite.
entBase* Named(qscStackEntry* P)
{
    const entManager* entities = entManager::Get();
    return entities != nullptr ? entities->FindByName(genArgString(P, -2).c_str()) : nullptr;
}

void SetResultF32(qscStackEntry* P, float value)
{
    *static_cast<float*>(P[-1]) = value;
}

P3f SelectedPosition()
{
    const entBase* selected = uniSelectionModule::GetSelectedEntity();
    return selected != nullptr ? selected->GetPosition() : P3f(0.0f, 0.0f, 0.0f);
}

// A missing object gives the origin, which a script cannot tell from an object that really stands
// there. Each axis native calls this anew, so reading x, y and z costs three searches by name.
P3f NamedPosition(qscStackEntry* P)
{
    const entBase* entity = Named(P);
    return entity != nullptr ? entity->GetPosition() : P3f(0.0f, 0.0f, 0.0f);
}

bool Finite(float x, float y, float z)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

} // namespace

void genGetCurInstanceNative(qscStackEntry* P)
{
    const entBase* selected = uniSelectionModule::GetSelectedEntity();
    *static_cast<qkString*>(P[-1]) = selected != nullptr ? selected->GetInstanceName() : qkString();
}

void genGetCurInstancePosxNative(qscStackEntry* P)
{
    SetResultF32(P, SelectedPosition().x);
}

void genGetCurInstancePosyNative(qscStackEntry* P)
{
    SetResultF32(P, SelectedPosition().y);
}

void genGetCurInstancePoszNative(qscStackEntry* P)
{
    SetResultF32(P, SelectedPosition().z);
}

void genGetInstancePosxNative(qscStackEntry* P)
{
    SetResultF32(P, NamedPosition(P).x);
}

void genGetInstancePosyNative(qscStackEntry* P)
{
    SetResultF32(P, NamedPosition(P).y);
}

void genGetInstancePoszNative(qscStackEntry* P)
{
    SetResultF32(P, NamedPosition(P).z);
}

void genSetInstancePositionNative(qscStackEntry* P)
{
    const float x = genArgFloat(P, -3);
    const float y = genArgFloat(P, -4);
    const float z = genArgFloat(P, -5);
    if (entBase* entity = Named(P); entity != nullptr && Finite(x, y, z))
        entity->RefreshGraphic(P3f(x, y, z));
}

void genSetInstancePlanPositionNative(qscStackEntry* P)
{
    const float x = genArgFloat(P, -3);
    const float y = genArgFloat(P, -4);
    entBase* entity = Named(P);
    // The script gives no height here, so 0 stands in for it in the check.
    if (entity == nullptr || !Finite(x, y, 0.0f))
        return;
    const tcTerrainController* terrain = tcTerrainController::Get();
    const tcHeightField* field = terrain != nullptr ? terrain->GetHeightField() : nullptr;
    // Without a terrain or its height field the object is placed at height 0.
    entity->RefreshGraphic(P3f(x, y, field != nullptr ? field->GetHeight(x, y) : 0.0f));
}

void genGetCurCameraDirectionNative(qscStackEntry* P)
{
    const genCameraModule* cameras = genCameraModule::Get();
    const genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    // The six argument cells keep their values when there is no current camera.
    if (camera == nullptr)
        return;
    const P3f& eye = camera->GetPosition();
    const P3f& target = camera->GetTarget();
    const float values[6] = {eye.x, eye.y, eye.z, target.x, target.y, target.z};
    // The results go back through the argument cells instead of P[-1]: the eye fills P[-2] to
    // P[-4] and the target P[-5] to P[-7].
    for (int32_t i = 0; i < 6; ++i)
        *static_cast<float*>(P[-2 - i]) = values[i];
}

void genSetCurCameraDirectionNative(qscStackEntry* P)
{
    const genCameraModule* cameras = genCameraModule::Get();
    genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    float values[6];
    for (int32_t i = 0; i < 6; ++i)
        values[i] = genArgFloat(P, -2 - i);
    // All six numbers are checked before either call, so a bad target cannot leave the camera with
    // only its eye moved.
    if (camera == nullptr || !Finite(values[0], values[1], values[2]) || !Finite(values[3], values[4], values[5]))
        return;
    camera->SetPosition(P3f(values[0], values[1], values[2]), true);
    camera->SetTarget(P3f(values[3], values[4], values[5]), true);
}

void genGetValueInterpolationNative(qscStackEntry* P)
{
    const float a = genArgFloat(P, -2);
    const float b = genArgFloat(P, -3);
    const float t = genArgFloat(P, -4);
    // The weight t belongs to a: 1 gives a and 0 gives b. With a = 10, b = 20 and t = 0.25 the
    // result is 20 - 10 x 0.25 = 17.5. It is not clamped, so t = 2 runs past a to 0.
    SetResultF32(P, b + (a - b) * t);
}
