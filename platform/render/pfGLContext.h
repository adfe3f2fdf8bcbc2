// pfGLContext: an OpenGL 3.3 core context on an SDL window, or through EGL without one.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;
class pfWindowHost;

// A current-able OpenGL 3.3 core context. On a window it is SDL's context of that window and Swap shows
// the window's back buffer; without a window it is an EGL context, surfaceless where Mesa offers it, else
// on a small pbuffer, and there is nothing to swap.
class pfGLContext
{
public:
    ~pfGLContext();
    pfGLContext(const pfGLContext&) = delete;
    pfGLContext& operator=(const pfGLContext&) = delete;

    // Null, with the reason, when no context can be made.
    static std::unique_ptr<pfGLContext> CreateHeadless(std::string* why);
    static std::unique_ptr<pfGLContext> CreateOnWindow(SDL_Window* window, std::string* why);
    // The context of a hosted window (another toolkit's GL window, the editor's canvas): made current, swapped
    // and sized through its host.
    static std::unique_ptr<pfGLContext> CreateOnHost(pfWindowHost* host, std::string* why);

    bool MakeCurrent();
    // Lets the context go when it is this thread's current one, so that another kind (SDL's GLX on a window
    // made later) can be made current; MakeCurrent takes it up again.
    void ReleaseCurrent();
    void Swap();
    bool HasWindow() const { return m_Window != nullptr || m_Host != nullptr; }
    // The window's drawable size (0 x 0 without one).
    void GetWindowSize(int& width, int& height) const;
    // "surfaceless", "pbuffer", "window" or "hosted".
    const char* GetKind() const { return m_Kind; }

private:
    pfGLContext() = default;

    SDL_Window* m_Window = nullptr;
    pfWindowHost* m_Host = nullptr;
    void* m_SdlContext = nullptr;
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    void* m_Surface = nullptr;
    const char* m_Kind = "";
};
