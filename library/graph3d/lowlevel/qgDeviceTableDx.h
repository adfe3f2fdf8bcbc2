// qgDeviceTableDx: the engine's tables of adapters, devices and display modes, and its device configuration.
#pragma once

#include "pfRenderTypes.h"

#include <cstdint>

// One display mode a device can run in: size, display format, the vertex processing and the depth-stencil
// format it would use, and the refresh rate.
struct qgModeEntryDx
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Format = 0;
    uint32_t m_VertexProcessing = 0;
    uint32_t m_DepthStencilFormat = 0;
    uint32_t m_RefreshRate = 0;
};

// One device type of an adapter, with its capabilities and the modes it can run in.
struct qgDeviceRecordDx
{
    static constexpr uint32_t MaxModes = 1024;
    int32_t m_DeviceType = 0;
    pfD3DCAPS9 m_Caps;
    const char* m_Name = "";
    uint32_t m_WindowedWord = 0;
    uint32_t m_ModeCount = 0;
    qgModeEntryDx m_Modes[MaxModes];
    uint32_t m_CurrentMode = 0;
    uint32_t m_CanDoWindowed = 0;
    uint32_t m_MultiSampleType = 0;
};

// One adapter: what it says of itself, its desktop mode and its devices.
struct qgAdapterRecordDx
{
    static constexpr uint32_t MaxDevices = 5;
    pfD3DADAPTER_IDENTIFIER9 m_Identifier;
    pfD3DDISPLAYMODE m_DesktopMode;
    uint32_t m_DeviceCount = 0;
    qgDeviceRecordDx m_Devices[MaxDevices];
    uint32_t m_CurrentDevice = 0;
};

// The device configuration, copied whole by SetDeviceConfig: which adapter, device type and vertex
// processing, window or full screen, the sizes, and the depth and format wishes.
struct qgDeviceConfigDx
{
    int32_t m_Adapter = 0;
    int32_t m_DeviceType = 2;
    int32_t m_VertexProcessing = 0x20;
    bool m_Windowed = true;
    bool m_VSync = true;
    int32_t m_WindowX = 0;
    int32_t m_WindowY = 0;
    int32_t m_WindowWidth = 640;
    int32_t m_WindowHeight = 480;
    int32_t m_FullScreenWidth = 640;
    int32_t m_FullScreenHeight = 480;
    bool m_AutoDepthStencil = true;
    uint32_t m_MinDepthBits = 16;
    uint32_t m_MinStencilBits = 0;
    uint32_t m_DisplayFormat = 0;
    uint32_t m_MaxRefreshRate = 0;
    uint32_t m_ExtraDepthWidth = 0;
    uint32_t m_ExtraDepthHeight = 0;
};
