// Fuzz target of the camera parameter files: reads the input as the Game, Mappy and FPS types' files and checks
// that every set read holds only values the camera's motion can live with, whatever the file said; then the
// module ignited over those files puts its camera in each of the three types, runs a frame, zooms in and out,
// and every camera's eye, look-at point and field of view stay finite.
#include "FuzzHarness.h"
#include "genCameraControllerEx.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genCameraParams.h"
#include "genCameraWorldHooks.h"
#include "qkErrorManager.h"
#include "qpPropertyManager.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void Check(bool sound)
{
    if (!sound)
        std::abort();
}

void CheckSet(const genCameraParams& set, int32_t type)
{
    Check(set.GetType() >= 0 && set.GetType() < GCM_CAMERA_COUNT);
    Check(set.GetFov() >= 0.01f && set.GetFov() <= 3.14159265f - 0.01f);
    Check(std::fabs(set.GetPitch()) <= 1.5607964f);
    Check(type != GCM_CAMERA_MAPPY || set.GetPitch() != 0.0f);
    Check(set.GetRotationDist() > 0.0f && set.GetInertiaFactor() > 0.0f);
    Check(set.m_NearPlane > 0.0f && set.m_FarPlane > 0.0f);
    for (float value :
         {set.GetAltitude(), set.GetStrafeSpeed(), set.GetVerticalStrafeSpeed(), set.GetRotateSpeed(),
          set.GetDragMiddleRotateSpeed(), set.m_ShadowZBias, set.m_RoadDecalZNearBias, set.m_RoadDecalZFarBias,
          set.m_HelicoScale, set.m_RoadCulturalAlarmOpacity, set.m_High.GetTreeLODDistance(),
          set.m_Medium.GetTreeLODDistance(), set.m_Low.GetTreeLODDistance()})
        Check(std::isfinite(value));
    // The map view's placement divides by the pitch's tangent and the field of view's: both stay finite.
    Check(std::isfinite(set.GetRotationDist() / std::tan(set.GetPitch() == 0.0f ? 1.0f : set.GetPitch())));
    Check(std::isfinite(1.0f / std::tan(set.GetFov() * 0.5f)));
}

bool IsFinite(const P3f& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

void CheckCamera(const genCameraEx& camera)
{
    Check(IsFinite(camera.GetPosition()) && IsFinite(camera.GetGoalPosition()));
    Check(IsFinite(camera.GetTarget()) && IsFinite(camera.GetGoalTarget()));
    Check(std::isfinite(camera.GetFov()) && std::isfinite(camera.GetGoalFov()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string s_Folder;
    if (s_Folder.empty())
    {
        // Damaged files and refused values are reported on most inputs; the reports are not what is tested.
        qkErrorManager::Get()->SetDefaultHandler([](const qkErrorInfo&) { return true; });
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        if (manager == nullptr)
            std::abort();
        manager->RegisterValueTypes();
        s_Folder = FuzzProcessFolder("fuzz_cameraparams") + "/";
        genCameraModule::SetParamsFolder(s_Folder.c_str());
        // A flat map of 64000 units in a screen of 1024 x 768, frames of 50 ms.
        genCameraWorldHooks& world = genGetCameraWorldHooks();
        world.m_GetMapSize = [](float& width, float& depth) {
            width = depth = 64000.0f;
            return true;
        };
        world.m_IsInsideMap = [](float x, float y) { return x >= 0 && y >= 0 && x <= 64000 && y <= 64000; };
        world.m_GetViewport = [](int32_t& width, int32_t& height) {
            width = 1024, height = 768;
            return true;
        };
        genCameraControllerEx::SetFrameSecondsReader([] { return 0.05f; });
    }
    genCameraModule cameras(nullptr);
    for (int32_t type : {int32_t(GCM_CAMERA_GAME), int32_t(GCM_CAMERA_MAPPY), int32_t(GCM_CAMERA_FPS)})
    {
        FILE* file = std::fopen(genCameraModule::GetParamsPath(type).c_str(), "wb");
        if (file == nullptr)
            return 0;
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        std::fclose(file);
        if (!written)
            return 0;
    }
    cameras.Ignite("genCameraModule");
    for (int32_t type = 0; type < GCM_CAMERA_COUNT; ++type)
        CheckSet(cameras.GetCameraRecord(E_GCM_CameraParam(type)), type);
    genCameraEx* camera = cameras.GetControlledCamera();
    genCameraControllerEx* controller = cameras.GetControlledController();
    Check(camera != nullptr && controller != nullptr);
    for (int32_t type : {int32_t(GCM_CAMERA_GAME), int32_t(GCM_CAMERA_MAPPY), int32_t(GCM_CAMERA_FPS)})
    {
        cameras.SetCameraType(type, true);
        cameras.Process();
        CheckCamera(*camera);
        genCameraControllerEx::SetZoomCoolDown(0.0f);
        controller->ZoomIn(*camera);
        cameras.Process();
        CheckCamera(*camera);
        genCameraControllerEx::SetZoomCoolDown(0.0f);
        controller->ZoomOut(*camera);
        cameras.Process();
        CheckCamera(*camera);
        camera->Update(genCameraEx::AtOnce);
        CheckCamera(*camera);
    }
    cameras.Shutdown();
    return 0;
}
