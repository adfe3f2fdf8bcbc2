// CRenderView: the window of the 3-D view, whose input goes to the world or to a special editor that owns the view.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>
#include <functional>

struct pfMsg;

// The engine's device and the world frame run on its window (the render window), whose user data holds the
// world frame. Each input message takes exactly one of three routes: the building customization editor while
// it is active, else the carpet pattern editor while its window is visible, else the world (the impostor
// palette, when visible, also follows the mouse).
class CRenderView
{
public:
    enum : int32_t
    {
        IDD = 147,
    };

    // The carpet pattern editor's input flags, which the view keeps up to date.
    struct CarpetInput
    {
        uint8_t m_Left = 0;
        uint8_t m_Right = 0;
        uint8_t m_Middle = 0;
        uint8_t m_ArrowUp = 0;
        uint8_t m_ArrowDown = 0;
        uint8_t m_ArrowLeft = 0;
        uint8_t m_ArrowRight = 0;
    };
    // The special editors and the impostor palette as the view reaches them; empty entries are not there.
    struct Routes
    {
        std::function<bool()> m_CustomizeActive;
        std::function<void(int32_t x, int32_t y, int32_t previousX, int32_t previousY)> m_CustomizeMouseMove;
        std::function<void(int32_t delta, int32_t x, int32_t y)> m_CustomizeWheel;
        std::function<bool()> m_CarpetVisible;
        CarpetInput* m_CarpetInput = nullptr;
        std::function<void()> m_CarpetLeftClick;
        std::function<void()> m_CarpetRightClick;
        std::function<void(int32_t x, int32_t y, int32_t previousX, int32_t previousY)> m_CarpetMouseMove;
        std::function<void(int32_t delta, int32_t x, int32_t y)> m_CarpetWheel;
        std::function<bool()> m_ImpostorVisible;
        float* m_ImpostorCursor = nullptr; // x and y
        uint8_t* m_ImpostorClick = nullptr;
    };

    CRenderView();
    ~CRenderView();
    CRenderView(const CRenderView&) = delete;
    CRenderView& operator=(const CRenderView&) = delete;

    // The render window the view runs on.
    void Attach(pfWnd window) { m_Window = window; }
    pfWnd GetWindow() const { return m_Window; }
    Routes& GetRoutes() { return m_Routes; }

    // The input routing; true when the message is taken (it is then not dispatched again).
    bool PreTranslateMessage(const pfMsg& msg);
    void OnSize(uint32_t type, int32_t width, int32_t height) { Resize(type, width, height); }
    // A non-empty size becomes the back-buffer size and the engine's video mode; an empty one changes nothing.
    void Resize(uint32_t type, int32_t width, int32_t height);
    // The engine's video mode at that size with the device's current format and depth (when it has a device).
    static void ResizeEngine(int32_t width, int32_t height);

    void Show(bool shown);
    void MoveTo(int32_t x, int32_t y);
    void Focus();
    // The window's client size, its place kept.
    void SetClientSize(int32_t width, int32_t height);

    float GetBackBufferWidth() const { return m_BackBuffer[0]; }
    float GetBackBufferHeight() const { return m_BackBuffer[1]; }
    int32_t GetPreviousX() const { return m_Previous[0]; }
    int32_t GetPreviousY() const { return m_Previous[1]; }

private:
    pfWnd m_Window = nullptr;
    Routes m_Routes;
    float m_BackBuffer[2] = {1024.0f, 768.0f};
    int32_t m_Previous[2] = {-1, -1};
};
