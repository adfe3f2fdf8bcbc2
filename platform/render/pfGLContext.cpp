// pfGLContext: making OpenGL 3.3 core contexts through SDL and through EGL.
#include "pfGLContext.h"

#include "pfWindowHost.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#include <cstring>

namespace {

// Makes OpenGL 3.3 core contexts in three ways, through EGL without a window, through SDL on a
// window or through a host, and moves them on and off the calling thread. Each creator fills in
// its own members, and the later methods tell the kind from these: m_Host first, then m_Window,
// else EGL. A hosted context is tracked in t_CurrentHosted, one per thread, while the other kinds
// are asked of EGL and SDL directly. MakeCurrent lets go of the other kinds before it takes one
// up. A creator that succeeds returns with its context current.
bool HasExtension(const char* list, const char* name)
{
    // eglQueryString gives null when it cannot answer, which counts here as having no extensions.
    if (list == nullptr)
        return false;
    const size_t length = std::strlen(name);
    // A hit counts as a whole word between spaces or the ends of the list. Looking for
    // "EGL_EXT_platform" in "EGL_EXT_platform_base" finds the text, but the next character is '_',
    // so the search goes on one character further.
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == 0))
            return true;
    return false;
}

// A 3.3 core context on the display, with a pbuffer of 16 x 16 when the display cannot go surfaceless.
bool MakeEglContext(EGLDisplay display, bool surfaceless, EGLContext& context, EGLSurface& surface)
{
    // A surface type of 0 accepts a config of any surface type. Leaving the attribute out would
    // not do the same, since EGL's default asks for window support.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match at all, so the count is tested as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return false;
    // eglCreateContext makes a context of the API bound to the thread, which is OpenGL ES until
    // told otherwise, so this must come before it.
    if (!eglBindAPI(EGL_OPENGL_API))
        return false;
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return false;
    // Without a pbuffer this value goes to eglMakeCurrent as both the draw and the read surface,
    // which needs a surfaceless context.
    surface = EGL_NO_SURFACE;
    if (!surfaceless)
    {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE)
        {
            eglDestroyContext(display, context);
            return false;
        }
    }
    // On failure everything made here is destroyed again, so the caller has nothing to clean up
    // and must use the two handles only after a true result.
    if (!eglMakeCurrent(display, surface, surface, context))
    {
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        return false;
    }
    return true;
}

} // namespace

namespace {
// The hosted context last made current on this thread; any other kind made current forgets it.
thread_local pfGLContext* t_CurrentHosted = nullptr;
} // namespace

// Lets the context go before deleting it. The host and the window are not owned and are left
// alone, but a host must still be alive here while its context is the current one.
pfGLContext::~pfGLContext()
{
    if (t_CurrentHosted == this)
    {
        m_Host->HostReleaseCurrent();
        t_CurrentHosted = nullptr;
    }
    if (m_SdlContext != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_SdlContext));
    if (m_Display != nullptr)
    {
        // EGL puts off the destruction of a current context or surface until it is let go, so it
        // is unbound before the two destroy calls.
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_Surface != nullptr)
            eglDestroySurface(m_Display, m_Surface);
        if (m_Context != nullptr)
            eglDestroyContext(m_Display, m_Context);
        // The display stays initialised: EGL counts no references, and another context of the process may
        // still use it.
    }
}

std::unique_ptr<pfGLContext> pfGLContext::CreateHeadless(std::string* why)
{
    // SDL's video part may not be running in a headless process, so that is tested before SDL is
    // asked for its current context.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr)
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    // The constructor is private, so std::make_unique cannot be used. If both ways below fail,
    // this object goes with its members still null and its destructor does nothing.
    std::unique_ptr<pfGLContext> result(new pfGLContext());
    // With no display given, EGL lists the extensions of the client library itself, which tell
    // what platforms can be asked for before any display exists.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Mesa's surfaceless platform needs neither a display server nor a window.
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    {
        // An extension's function need not be exported by the library, so its address is asked for
        // at run time and may be null.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay display = getPlatformDisplay != nullptr
                                 ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr)
                                 : nullptr;
        EGLint major = 0, minor = 0;
        if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor))
        {
            EGLContext context = EGL_NO_CONTEXT;
            EGLSurface surface = EGL_NO_SURFACE;
            // This is an extension of the display, apart from the platform's one above. Without it
            // the same display is still used, but with a pbuffer.
            const bool surfaceless =
                HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
            // A failure here is not final: control falls through to the default display below.
            if (MakeEglContext(display, surfaceless, context, surface))
            {
                result->m_Display = display;
                result->m_Context = context;
                result->m_Surface = surface;
                result->m_Kind = surfaceless ? "surfaceless" : "pbuffer";
                return result;
            }
        }
    }
    // The second way takes the default display and a pbuffer. If it was initialised before,
    // eglInitialize just reports its version again.
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor))
    {
        EGLContext context = EGL_NO_CONTEXT;
        EGLSurface surface = EGL_NO_SURFACE;
        if (MakeEglContext(display, false, context, surface))
        {
            result->m_Display = display;
            result->m_Context = context;
            result->m_Surface = surface;
            result->m_Kind = "pbuffer";
            return result;
        }
    }
    // The reason is appended, so text already in the string stays.
    if (why != nullptr)
        *why += "EGL offers no OpenGL 3.3 core context (surfaceless or pbuffer)";
    return nullptr;
}

namespace {

// A thread holds one current context across EGL and SDL's GLX: the other kind is let go first.
void ReleaseCurrentEgl()
{
    // The display is the one the current context belongs to, which may not be that of the context
    // to be made current next.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT)
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void ReleaseCurrentSdl()
{
    if (SDL_GL_GetCurrentContext() != nullptr)
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

} // namespace

std::unique_ptr<pfGLContext> pfGLContext::CreateOnWindow(SDL_Window* window, std::string* why)
{
    ReleaseCurrentEgl();
    // SDL reads these attributes when it creates a context, so they must be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL also makes the new context current on this thread, so no separate call follows.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
    {
        if (why != nullptr)
            *why += std::string("SDL makes no OpenGL 3.3 core context on the window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<pfGLContext> result(new pfGLContext());
    result->m_Window = window;
    result->m_SdlContext = context;
    result->m_Kind = "window";
    // The device presents as fast as it can; the frame's own pacing decides the rate.
    SDL_GL_SetSwapInterval(0);
    return result;
}

std::unique_ptr<pfGLContext> pfGLContext::CreateOnHost(pfWindowHost* host, std::string* why)
{
    ReleaseCurrentEgl();
    ReleaseCurrentSdl();
    // A null host and a host that fails to make its context current are reported alike. Both other
    // kinds have been let go by then.
    if (host == nullptr || !host->HostMakeCurrent())
    {
        if (why != nullptr)
            *why += "the hosted window gives no OpenGL 3.3 core context";
        return nullptr;
    }
    std::unique_ptr<pfGLContext> result(new pfGLContext());
    result->m_Host = host;
    result->m_Kind = "hosted";
    // Recorded so that the first MakeCurrent on this thread returns at once.
    t_CurrentHosted = result.get();
    return result;
}

// Returns true at once when the context is already current, which makes repeated calls cheap.
// Otherwise it lets go of the other kinds and binds this one; false means that the bind failed.
bool pfGLContext::MakeCurrent()
{
    if (m_Host != nullptr)
    {
        if (t_CurrentHosted == this)
            return true;
        ReleaseCurrentEgl();
        ReleaseCurrentSdl();
        if (!m_Host->HostMakeCurrent())
            return false;
        t_CurrentHosted = this;
        return true;
    }
    // A thread holds one current context across the kinds: a hosted one is let go first.
    if (t_CurrentHosted != nullptr)
    {
        // The release goes through the other context's own host, and the pointer is cleared so
        // that its next MakeCurrent binds again.
        t_CurrentHosted->m_Host->HostReleaseCurrent();
        t_CurrentHosted = nullptr;
    }
    if (m_Window != nullptr)
    {
        if (SDL_GL_GetCurrentContext() == m_SdlContext)
            return true;
        ReleaseCurrentEgl();
        // SDL reports success as 0, unlike EGL below.
        return SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_SdlContext)) == 0;
    }
    if (eglGetCurrentContext() == m_Context)
        return true;
    ReleaseCurrentSdl();
    return eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context) == EGL_TRUE;
}

// Each branch first checks that this context is the current one, so a call on another context
// leaves the current one bound.
void pfGLContext::ReleaseCurrent()
{
    if (m_Host != nullptr)
    {
        if (t_CurrentHosted == this)
        {
            m_Host->HostReleaseCurrent();
            t_CurrentHosted = nullptr;
        }
        return;
    }
    if (m_Window != nullptr)
    {
        if (SDL_GL_GetCurrentContext() == m_SdlContext)
            SDL_GL_MakeCurrent(m_Window, nullptr);
        return;
    }
    if (eglGetCurrentContext() == m_Context)
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void pfGLContext::Swap()
{
    // The creators set m_Host or m_Window, not both, so at most one of the two swaps runs.
    if (m_Host != nullptr)
        m_Host->HostSwap();
    if (m_Window != nullptr)
        SDL_GL_SwapWindow(m_Window);
}

void pfGLContext::GetWindowSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (m_Host != nullptr)
    {
        int32_t w = 0, h = 0;
        m_Host->HostDrawableSize(w, h);
        width = w;
        height = h;
    }
    // This is the size in pixels, which can exceed the window's size on a high-density display:
    // 800 x 600 at a scale of 2 gives 1600 x 1200.
    if (m_Window != nullptr)
        SDL_GL_GetDrawableSize(m_Window, &width, &height);
}
