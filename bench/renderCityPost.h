// renderCityPost: the city frame benchmark's post mode: the image effects over a 1024 x 768 frame (the grayscale
// tint into a target, the four-tap blur into a second, the streaks onto the back buffer), then the sun's lens
// flare, its 27 elements and its two occlusion queries, every frame; the plain GL peer draws the same passes.
#pragma once

#include "fxBlur.h"
#include "fxCopyLayer.h"
#include "fxEngine.h"
#include "fxGrayScaleTint.h"
#include "fxLensFlare.h"
#include "fxRenderTarget.h"
#include "fxStreaks.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qmMatrix.h"
#include "renderCityScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace rcCity {

// The frame's picture: bands of sky, buildings and ground, so that the passes sample changing texels.
inline uint32_t PostPicture(uint32_t x, uint32_t y)
{
    const uint32_t band = (x / 48 + y / 32) % 5;
    static const uint32_t s_Colours[5] = {0xFF8098B0u, 0xFF605040u, 0xFFC0B090u, 0xFF304020u, 0xFFE0E0F0u};
    return s_Colours[band];
}

// The effects and targets of the post mode on the running engine, made once; Frame draws one frame of them.
class PostViewer
{
public:
    // The flare's textures and effect from the sources' data folder.
    explicit PostViewer(const std::string& dataFolder, uint32_t width, uint32_t height)
        : m_Width(width), m_Height(height)
    {
        qgEngineDx& engine = *qgEngineDx::Get();
        qgTextureCtrl::Texture picture;
        engine.GetTextureCtrl().CreateTexture(picture, qkString("postpicture"), width, height,
                                              qgImageClass::PixelFormat_32Alpha, 1, false);
        void* bits = nullptr;
        int32_t pitch = 0;
        pfD3DSURFACE_DESC desc;
        if (!picture || !picture->LockSurface(0, bits, pitch, desc))
            return;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                const uint32_t texel = PostPicture(x, y);
                std::memcpy(static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch) + x * 4, &texel, 4);
            }
        picture->UnlockSurface();
        m_Frame = m_Targets.GetRenderTarget({width, height}, 0, false, false);
        m_Tinted = m_Targets.GetRenderTarget({width, height}, 0, false, false);
        m_Blurred = m_Targets.GetRenderTarget({width, height}, 0, false, false);
        if (!m_Frame || !m_Tinted || !m_Blurred)
            return;
        fxCopyLayer copy;
        copy.Init();
        copy.Copy(*m_Frame, picture);
        m_Tint.Init();
        m_Blur.Init();
        m_Streaks.Init();
        m_Streaks.SetDirection(8.0f, 0.0f);
        m_Flare.SetTexture(0, (dataFolder + "/Textures/LensFlare/SunGlow.tga").c_str());
        m_Flare.SetTexture(1, (dataFolder + "/Textures/LensFlare/FlareRing1.tga").c_str());
        m_Flare.SetTexture(2, (dataFolder + "/Textures/LensFlare/FlareRing2.tga").c_str());
        m_Ready = m_Flare.Init((dataFolder + "/Shader/LensFlare.fx").c_str()) && m_Flare.AreTexturesReady() &&
                  m_Blur.GetShader() != nullptr;
    }

    bool IsReady() const { return m_Ready; }

    // One frame: the tint of the picture, its blur, the streaks onto the back buffer, the flare of a sun moving
    // round the centre with its occlusion test; the end, present and the wait for the device.
    void Frame(uint32_t index)
    {
        qgEngineDx& engine = *qgEngineDx::Get();
        pfRenderDevice& device = engine.GetDevice();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        engine.BeginScene();
        m_Tint.Apply(m_Tinted, m_Frame);
        m_Blur.SetSource(m_Tinted);
        m_Blurred->Begin(true, true, true);
        m_Blur.RenderFullScreen();
        m_Blurred->End();
        const pfD3DVIEWPORT9 viewport{0, 0, m_Width, m_Height, 0.0f, 1.0f};
        device.SetViewport(viewport);
        m_Streaks.SetSource(m_Blurred);
        m_Streaks.SetTarget(m_Blurred);
        m_Streaks.RenderFullScreen();
        const float a = float(index % 600) * 0.0104720f;
        const float sun[3] = {0.6f * std::cos(a), 0.4f * std::sin(a), 0.5f};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        engine.SetViewMatrix(qmMatrix(true));
        m_Flare.Update(sun, false, nullptr, identity);
        m_Flare.Render(true);
        engine.EndScene();
        engine.SwapBuffers();
        engine.FlushPipeline();
    }

private:
    uint32_t m_Width, m_Height;
    fxEngine m_Targets;
    boost::shared_ptr<fxRenderTarget> m_Frame, m_Tinted, m_Blurred;
    fxGrayScaleTint m_Tint;
    fxBlur m_Blur;
    fxStreaks m_Streaks;
    fxLensFlare m_Flare;
    bool m_Ready = false;
};

// The frame times' p50, p99 and max, the draws a frame; whether it ran.
struct PostFigures
{
    double m_P50 = 0, m_P99 = 0, m_Max = 0, m_Draws = 0;
    bool m_Ran = false;
};

inline double PostPercentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// The post mode's frames on one device.
inline PostFigures RunPostFrames(const char* device, uint32_t frames, const std::string& dataFolder)
{
    PostFigures figures;
    qgEngineDx* engine = StartEngine(device, 1024, 768);
    if (engine == nullptr)
        return figures;
    {
        PostViewer viewer(dataFolder, 1024, 768);
        if (viewer.IsReady())
        {
            std::vector<double> times;
            const uint64_t draws = engine->GetDevice().GetCounters().m_DrawCalls;
            for (uint32_t f = 0; f < frames; ++f)
            {
                const auto start = std::chrono::steady_clock::now();
                viewer.Frame(f);
                times.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            figures.m_Draws = double(engine->GetDevice().GetCounters().m_DrawCalls - draws) / double(frames);
            figures.m_P50 = PostPercentile(times, 0.50);
            figures.m_P99 = PostPercentile(times, 0.99);
            figures.m_Max = *std::max_element(times.begin(), times.end());
            figures.m_Ran = true;
        }
        else
            std::printf("%s: the post effects or the flare were not made\n", device);
    }
    qgEngineDx::Destroy();
    pfWindowShutdown();
    return figures;
}

// render_city --post: the post mode on the GL and the null device and, unless told not to, gl_peer --post on the
// same passes; their figures and the ratio. The answer is the program's exit code.
inline int RunPost(uint32_t frames, bool peer, const std::string& only)
{
#ifdef VH_SOURCE_DIR
    const std::string data = std::string(VH_SOURCE_DIR) + "/data";
#else
    const std::string data = "data";
#endif
    std::printf("post mode: tint, blur and streaks over a 1024 x 768 frame, then the lens flare's 27 elements and "
                "its two occlusion queries, %u frames\n",
                frames);
    auto print = [](const char* who, const PostFigures& f) {
        std::printf("post %-7s p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms | %5.0f draws\n", who, f.m_P50, f.m_P99,
                    f.m_Max, f.m_Draws);
    };
    const PostFigures gl = only != "null" ? RunPostFrames("gl", frames, data) : PostFigures();
    const PostFigures null = only != "gl" ? RunPostFrames("null", frames, data) : PostFigures();
    if (gl.m_Ran)
        print("gl", gl);
    if (null.m_Ran)
        print("null", null);
    PostFigures plain;
#ifdef VH_GL_PEER
    if (peer && only.empty())
    {
        const std::string command = std::string("'") + VH_GL_PEER + "' --post --frames " + std::to_string(frames);
        if (std::FILE* pipe = popen(command.c_str(), "r"))
        {
            char line[512];
            double triangles = 0, states = 0;
            while (std::fgets(line, sizeof line, pipe) != nullptr)
                if (std::sscanf(line, "figures %lf %lf %lf %lf %lf %lf", &plain.m_P50, &plain.m_P99, &plain.m_Max,
                                &plain.m_Draws, &triangles, &states) == 6)
                    plain.m_Ran = true;
            pclose(pipe);
        }
    }
#else
    (void)peer;
#endif
    if (plain.m_Ran)
    {
        print("gl_peer", plain);
        if (gl.m_Ran)
            std::printf("post engine / peer: %.2f at p50, %.2f at p99 (goal: 1.5 at most)\n", gl.m_P50 / plain.m_P50,
                        gl.m_P99 / plain.m_P99);
    }
    else if (peer && only.empty())
        std::printf("post gl_peer did not run\n");
    return gl.m_Ran || null.m_Ran ? 0 : 1;
}

} // namespace rcCity
