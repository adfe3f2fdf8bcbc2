// gmoCenterCameraOn: the camera move with which the citizen panels bring a place into view.
#include "gmoCenterCameraOn.h"

#include "P3f.h"
#include "genCameraEx.h"
#include "genCameraModule.h"

namespace {

// The Neighbour camera type.
constexpr int32_t s_NeighbourCamera = 1;

} // namespace

void gmoCenterCameraOn(const P3f& point)
{
    genCameraModule* cameras = genCameraModule::Get();
    genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    const P3f eye = camera->GetPosition();
    const P3f target = camera->GetTarget();
    const P3f direction{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    P3f newEye;
    if (direction.z == 0.0f)
        newEye = P3f{eye.x + point.x - target.x, eye.y + point.y - target.y, eye.z + point.z - target.z};
    else
    {
        const float f = (point.z - eye.z) / direction.z;
        newEye = P3f{point.x - f * direction.x, point.y - f * direction.y, point.z - f * direction.z};
    }
    // The switch to the Neighbour camera comes first: its controller places the camera by its own parameters,
    // which would otherwise undo the move.
    cameras->SetCameraType(s_NeighbourCamera, true);
    camera->SetPosition(newEye, true);
    camera->SetTarget(point, true);
    cameras->SetCurrentCameraPosition(newEye);
    cameras->SetCurrentCameraTarget(point);
}
