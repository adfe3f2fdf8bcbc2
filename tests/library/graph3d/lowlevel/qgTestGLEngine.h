// qgTestGLEngine: the engine started on the GL device without a window, for the picture tests of this folder.
#pragma once

#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "vhXvfbRerun.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Starts the engine on the GL device through EGL with a back buffer of the size (in the child of the Xvfb rerun,
// in a window of that size on the child's display), and puts the render setting back when it goes. IsReady is
// false where no OpenGL 3.3 core context can be made.
class qgTestGLEngine
{
public:
    qgTestGLEngine(uint32_t width, uint32_t height)
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(width), int32_t(height));
        m_Ready = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                  std::string(m_Engine->GetRenderSystemName()) == "gl";
    }
    ~qgTestGLEngine()
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }
    qgTestGLEngine(const qgTestGLEngine&) = delete;
    qgTestGLEngine& operator=(const qgTestGLEngine&) = delete;

    bool IsReady() const { return m_Ready; }
    qgEngineDx* operator->() const { return m_Engine; }
    qgEngineDx& operator*() const { return *m_Engine; }

private:
    qgEngineDx* m_Engine = nullptr;
    bool m_Ready = false;
    bool m_HadRender = false;
    std::string m_Render;
};
