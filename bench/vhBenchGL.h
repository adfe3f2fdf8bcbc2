// vhBenchGL: the plain OpenGL side of the GL benchmarks: a surfaceless EGL context, a framebuffer object and
// programs compiled from their sources, with nothing of the engine's.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>

#include <cstdint>
#include <cstdio>

// An OpenGL 3.3 core context on Mesa's surfaceless platform (as a plain program without a display takes it),
// current while the object lives, drawing into a framebuffer object of the size with a colour buffer and a
// 24-bit depth and 8-bit stencil buffer.
class vhBenchGL
{
public:
    vhBenchGL() = default;
    vhBenchGL(const vhBenchGL&) = delete;
    vhBenchGL& operator=(const vhBenchGL&) = delete;
    ~vhBenchGL()
    {
        if (m_Context == EGL_NO_CONTEXT)
            return;
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(2, m_Renderbuffers);
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_Surface != EGL_NO_SURFACE)
            eglDestroySurface(m_Display, m_Surface);
        eglDestroyContext(m_Display, m_Context);
    }

    // Makes the context and the framebuffer, bound with a viewport over it; false when either cannot be had.
    bool Start(uint32_t width, uint32_t height)
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        m_Display = getPlatformDisplay != nullptr ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr)
                                                  : eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0, count = 0;
        const EGLint config[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig chosen = nullptr;
        const EGLint attributes[] = {
            EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        if (!eglInitialize(m_Display, &major, &minor) || !eglChooseConfig(m_Display, config, &chosen, 1, &count) ||
            count < 1 || !eglBindAPI(EGL_OPENGL_API))
            return false;
        m_Context = eglCreateContext(m_Display, chosen, EGL_NO_CONTEXT, attributes);
        if (m_Context == EGL_NO_CONTEXT || !eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context))
            return false;
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glGenRenderbuffers(2, m_Renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(width), GLsizei(height));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
        glViewport(0, 0, GLsizei(width), GLsizei(height));
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // A program linked from the two stages' sources; 0, with the log on the error output, when either fails.
    static GLuint Compile(const char* vertex, const char* fragment)
    {
        GLuint program = glCreateProgram();
        for (int stage = 0; stage < 2; ++stage)
        {
            GLuint shader = glCreateShader(stage == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
            const char* source = stage == 0 ? vertex : fragment;
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok)
            {
                char log[1024] = {};
                glGetShaderInfoLog(shader, sizeof log, nullptr, log);
                std::fprintf(stderr, "shader: %s\n", log);
                glDeleteShader(shader);
                glDeleteProgram(program);
                return 0;
            }
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            glDeleteProgram(program);
            return 0;
        }
        return program;
    }

private:
    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLContext m_Context = EGL_NO_CONTEXT;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    GLuint m_Framebuffer = 0;
    GLuint m_Renderbuffers[2] = {};
};
