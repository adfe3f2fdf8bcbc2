// genCameraTestWorld: a small world for the camera tests: a map with a ground, water, a road and a carpet.
#pragma once

#include "genCameraControllerEx.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genCameraWorldHooks.h"
#include "qkErrorManager.h"
#include "qpPropertyManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The map is 64000 x 64000; the ground lies at the height the test gives, a hill of 2000 east of x = 40000, a
// road and a carpet on the square 10000..12000 at the heights given, water at the level given (none below 0).
struct genCameraTestWorld
{
    static inline float s_Ground = 0.0f;
    static inline float s_Water = -1.0f;
    static inline float s_Road = -1.0f;
    static inline float s_Carpet = -1.0f;
    static inline float s_Seconds = 0.1f;
    static inline int32_t s_Draws = 0;
    static inline uint32_t s_DrawnAlpha = 0;
    static inline bool s_OverView = false;
    static inline std::vector<std::string> s_Reports;

    static bool OnSquare(float x, float y) { return x >= 10000 && x <= 12000 && y >= 10000 && y <= 12000; }

    static void Fill()
    {
        s_Ground = 0.0f, s_Water = -1.0f, s_Road = -1.0f, s_Carpet = -1.0f, s_Seconds = 0.1f, s_Draws = 0;
        s_OverView = false;
        s_Reports.clear();
        genCameraWorldHooks& w = genGetCameraWorldHooks();
        w.m_GetBaseHeight = [] { return s_Ground; };
        w.m_GetMapSize = [](float& width, float& depth) {
            width = depth = 64000.0f;
            return true;
        };
        w.m_IsInsideMap = [](float x, float y) { return x >= 0 && y >= 0 && x <= 64000 && y <= 64000; };
        w.m_GetTerrainHeight = [](float x, float) { return x > 40000.0f ? s_Ground + 2000.0f : s_Ground; };
        w.m_GetWaterLevel = [](float& level) {
            level = s_Water;
            return s_Water >= 0.0f;
        };
        w.m_GetRoadHeight = [](float x, float y, float& height) {
            height = s_Road;
            return s_Road >= 0.0f && OnSquare(x, y);
        };
        w.m_GetCarpetHeight = [](float x, float y, float& height) {
            height = s_Carpet;
            return s_Carpet >= 0.0f && OnSquare(x, y);
        };
        w.m_GetViewport = [](int32_t& width, int32_t& height) {
            width = 1024, height = 768;
            return true;
        };
        w.m_IsCursorOverView = [] { return s_OverView; };
        w.m_GetCursorPosition = [](int32_t& x, int32_t& y) {
            x = 512, y = 384;
            return true;
        };
        w.m_PickTerrain = [](int32_t, int32_t, P3f& point) {
            point = P3f(30000.0f, 30000.0f, s_Ground);
            return true;
        };
        w.m_DrawFootprint = [](const float*, const uint32_t* colours, const uint16_t*) {
            ++s_Draws;
            s_DrawnAlpha = colours[0] >> 24;
        };
        genCameraControllerEx::SetFrameSecondsReader([] { return s_Seconds; });
        genCameraControllerEx::SetZoomCoolDown(0.0f);
    }
    static void Empty()
    {
        genGetCameraWorldHooks() = genCameraWorldHooks();
        genCameraControllerEx::SetFrameSecondsReader(nullptr);
        genCameraControllerEx::SetZoomCoolDown(0.0f);
    }
    static bool Catch(const qkErrorInfo& info)
    {
        s_Reports.emplace_back(info.m_Message);
        return true;
    }
};

// A camera module ignited over the test world with the parameter sets' defaults (an empty folder).
class genCameraModuleFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        genCameraTestWorld::Fill();
        m_Manager = qpPropertyManager::Start(true);
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->RegisterValueTypes();
        ASSERT_TRUE(m_Folder.Make("genCameraModuleFixture"));
        m_FolderText = m_Folder.Path().string() + "/";
        genCameraModule::SetParamsFolder(m_FolderText.c_str());
        m_Kept = qkErrorManager::Get()->SetDefaultHandler(genCameraTestWorld::Catch);
        m_Module.Ignite("genCameraModule");
        m_Camera = m_Module.GetControlledCamera();
        m_Controller = m_Module.GetControlledController();
        ASSERT_NE(m_Camera, nullptr);
        ASSERT_NE(m_Controller, nullptr);
    }
    void TearDown() override
    {
        m_Module.Shutdown();
        qkErrorManager::Get()->SetDefaultHandler(m_Kept);
        genCameraModule::SetParamsFolder(nullptr);
        qpPropertyManager::Stop();
        genCameraTestWorld::Empty();
    }
    genCameraParams& Set(int32_t type) { return m_Module.GetCameraRecord(E_GCM_CameraParam(type)); }
    // Gives a set an altitude, an orbit distance and a pitch of its own.
    void Shape(int32_t type, float altitude, float distance = 3000.0f, float pitch = 0.7853982f)
    {
        Set(type).m_Altitude = altitude;
        Set(type).m_RotationDist = distance;
        Set(type).m_Pitch = pitch;
    }
    // Installs a type and lets the camera arrive.
    void Arrive(int32_t type)
    {
        m_Controller->SetCameraType(*m_Camera, type, true);
        m_Camera->SetHoldTime(0.0f);
        genCameraControllerEx::SetZoomCoolDown(0.0f);
    }

    qpPropertyManager* m_Manager = nullptr;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    qkErrorHandler m_Kept = nullptr;
    genCameraModule m_Module{nullptr};
    genCameraEx* m_Camera = nullptr;
    genCameraControllerEx* m_Controller = nullptr;
};
