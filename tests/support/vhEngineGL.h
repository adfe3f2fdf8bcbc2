// vhEngineGL: the engine's GL device for a picture test, headless or in the window of an Xvfb child run.
#pragma once

#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "vhKeptSetting.h"
#include "vhXvfbRerun.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// Starts the engine on the GL device (VH_RENDER "gl", kept and put back at Stop) in a window of the given size,
// headless unless the test runs as the Xvfb child; Stop destroys the engine and closes the window system.
class vhEngineGL
{
public:
    // False when no OpenGL 3.3 core context can be made; the test then fails in a window and skips headless.
    bool Start(uint32_t width, uint32_t height)
    {
        m_Render = std::make_unique<vhKeptSetting>("VH_RENDER");
        setenv("VH_RENDER", "gl", 1);
        m_Windowed = vhXvfbRerun::IsChild();
        if (!m_Windowed)
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(width), int32_t(height));
        return m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
               std::string(m_Engine->GetRenderSystemName()) == "gl";
    }
    // Whether the test draws in a window (the Xvfb child run), where a missing context is a failure.
    bool Windowed() const { return m_Windowed; }
    qgEngineDx* Engine() const { return m_Engine; }
    void Stop()
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
        m_Engine = nullptr;
        m_Render.reset();
    }

private:
    std::unique_ptr<vhKeptSetting> m_Render;
    bool m_Windowed = false;
    qgEngineDx* m_Engine = nullptr;
};
