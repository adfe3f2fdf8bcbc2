// pfDesktopGLCanvas: a borderless top-level window holding an OpenGL canvas that shows a window of the window layer.
#pragma once

#include "pfDesktopWindow.h"
#include "pfWindowHost.h"

#include <cstdint>
#include <string>
#include <vector>

// The host of one window of the window layer (the editor's render view): the layer keeps the window's
// messages and input, the canvas shows it and gives the render device its OpenGL 3.3 core context. What a
// person does on the canvas (keys, text, mouse, wheel, focus, size, close) goes to the layer as its input;
// headless there is no canvas and no context (HostMakeCurrent fails), and tests hand the model the events a
// person would make. The layer's window owns the canvas; when it goes the canvas is kept, hidden, until
// DeleteDetached.
class pfDesktopGLCanvas final : public pfDesktopWindow, public pfWindowHost
{
public:
    pfDesktopGLCanvas(pfWnd layerWindow, const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height);
    ~pfDesktopGLCanvas() override;

    pfWnd GetLayerWindow() const { return m_LayerWindow; }
    // The canvas's context was made (the wx form on a display with OpenGL 3.3 core).
    bool HasContext() const;

    // Deletes the canvases whose layer window went (once the render device is gone too); how many.
    static size_t DeleteDetached();

    // A person's acts on the canvas (the view, or a test headless), in client coordinates.
    void ViewKey(const pfDesktopKey& key);
    void ViewMouseMove(int32_t x, int32_t y);
    void ViewMouseButton(pfDesktopButton button, bool down);
    void ViewMouseLeave();
    void ViewWheel(int32_t delta);
    void ViewSized(int32_t width, int32_t height);
    void ViewClose();
    void ViewExposed();

    // pfWindowHost
    void HostShow(bool shown) override;
    void HostMove(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void HostSetTitle(const std::string& title) override;
    bool HostMakeCurrent() override;
    void HostReleaseCurrent() override;
    void HostSwap() override;
    void HostDrawableSize(int32_t& width, int32_t& height) const override;
    void HostDetach() override;

    // Layer use: what the view is asked to do besides the common changes.
    enum : uint32_t
    {
        ChangeRaise = 100,
    };
    // Layer use: the view's GL part, null headless.
    struct GL
    {
        virtual ~GL() = default;
        virtual bool MakeCurrent() = 0;
        virtual void ReleaseCurrent() = 0;
        virtual void Swap() = 0;
        virtual bool IsOk() const = 0;
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;
    bool OnKey(const pfDesktopKey& key) override;
    void OnMoved() override;

private:
    static std::vector<pfDesktopGLCanvas*>& Detached();

    pfWnd m_LayerWindow = nullptr;
    GL* m_GL = nullptr;
    // Set while the layer moves the canvas, so that the move is not told back to it as a person's.
    bool m_LayerMoving = false;
};
