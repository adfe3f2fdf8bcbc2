// glPeerPost: gl_peer's post mode, the plain OpenGL side of render_city --post: the tint of a 1024 x 768 picture
// into a texture, its four-tap blur into a second, the streaks onto the frame, then 27 textured, blended quads of
// the flare and the two occlusion queries of its disc, every frame, with one program for each kind of pass.
#pragma once

#include "vhBenchGL.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace glPeerPost {

// The same picture render_city's post mode draws from.
inline uint32_t Picture(uint32_t x, uint32_t y)
{
    const uint32_t band = (x / 48 + y / 32) % 5;
    static const uint32_t s_Colours[5] = {0xFF8098B0u, 0xFF605040u, 0xFFC0B090u, 0xFF304020u, 0xFFE0E0F0u};
    return s_Colours[band];
}

// A full-screen pass: the quad's corners in clip space, the four taps' offsets added in the vertex stage.
const char* const s_PassVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
uniform vec2 uTaps[4];
out vec2 vTap[4];
void main()
{
    vec2 uv = aPosition * 0.5 + 0.5;
    for (int i = 0; i < 4; ++i)
        vTap[i] = uv + uTaps[i];
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";
const char* const s_TintFragment = R"(#version 330 core
in vec2 vTap[4];
uniform sampler2D uSource;
uniform vec4 uTint;
out vec4 oColour;
void main()
{
    float l = clamp(dot(texture(uSource, vTap[0]).rgb, vec3(0.651, 0.749, 0.6)), 0.0, 1.0);
    oColour = clamp(vec4(l) * 4.0 * uTint, -1.0, 1.0);
}
)";
// The blur and the streaks: four taps weighted by the uniform weights, then scaled.
const char* const s_TapsFragment = R"(#version 330 core
in vec2 vTap[4];
uniform sampler2D uSource;
uniform vec4 uWeights;
out vec4 oColour;
void main()
{
    vec4 c = texture(uSource, vTap[0]) * uWeights.x + texture(uSource, vTap[1]) * uWeights.y +
             texture(uSource, vTap[2]) * uWeights.z + texture(uSource, vTap[3]) * uWeights.w;
    oColour = clamp(c, -1.0, 1.0);
}
)";
const char* const s_FlareVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
uniform mat2 uRotation;
uniform vec3 uPlace;
out vec2 vUV;
void main()
{
    vUV = (aPosition + 0.25) * 2.0;
    gl_Position = vec4(uRotation * (aPosition * uPlace.z) + uPlace.xy, uPlace.z < 0.0 ? 1.0 : 0.01, 1.0);
}
)";
const char* const s_FlareFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTexture;
uniform float uAlpha;
out vec4 oColour;
void main()
{
    if (vUV.x > 1.0 || vUV.y > 1.0)
        discard;
    vec4 t = texture(uTexture, vUV);
    oColour = vec4(t.rgb, t.a * uAlpha);
}
)";

inline double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// A texture of the size, RGBA8 or (as the engine loads the flare's pictures) compressed DXT5.
inline GLuint Texture(uint32_t width, uint32_t height, const std::vector<uint32_t>* pixels, bool dxt5 = false)
{
    constexpr GLint compressedDxt5 = 0x83F3; // GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, dxt5 ? compressedDxt5 : GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, pixels != nullptr ? pixels->data() : nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// gl_peer --post: the frames, their figures line as render_city reads it; the exit code.
inline int Run(uint32_t frames)
{
    constexpr uint32_t width = 1024, height = 768;
    vhBenchGL gl;
    if (!gl.Start(width, height))
    {
        std::fprintf(stderr, "gl_peer: no OpenGL 3.3 context\n");
        return 1;
    }
    GLint frameBuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    const GLuint tint = vhBenchGL::Compile(s_PassVertex, s_TintFragment);
    const GLuint taps = vhBenchGL::Compile(s_PassVertex, s_TapsFragment);
    const GLuint flare = vhBenchGL::Compile(s_FlareVertex, s_FlareFragment);
    if (tint == 0 || taps == 0 || flare == 0)
        return 1;
    std::vector<uint32_t> picture(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            picture[size_t(y) * width + x] = Picture(x, y);
    const GLuint source = Texture(width, height, &picture);
    GLuint targets[2], buffers[2];
    glGenFramebuffers(2, buffers);
    for (int i = 0; i < 2; ++i)
    {
        targets[i] = Texture(width, height, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, buffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets[i], 0);
    }
    // The flare's three 128 x 128 textures: a glow and two rings, compressed as the engine's.
    GLuint flareTextures[3];
    for (int t = 0; t < 3; ++t)
    {
        std::vector<uint32_t> round(128 * 128);
        for (uint32_t y = 0; y < 128; ++y)
            for (uint32_t x = 0; x < 128; ++x)
            {
                const float dx = (float(x) + 0.5f) / 64.0f - 1.0f, dy = (float(y) + 0.5f) / 64.0f - 1.0f;
                const float d = std::fmin(std::sqrt(dx * dx + dy * dy), 1.0f);
                const float r = t == 0 ? 0.0f : (t == 1 ? 0.75f : 0.5f);
                const float a = t == 0 ? (1 - d) * (1 - d) : std::exp(-(d - r) * (d - r) * 100.0f);
                round[y * 128 + x] = uint32_t(a * 255.0f) << 24 | 0xFFF0D0u;
            }
        flareTextures[t] = Texture(128, 128, &round, true);
    }
    // The quad, the flare's triangle and the disc's fan.
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    std::vector<float> shapes = {-0.25f, -0.25f, 0.75f, -0.25f, -0.25f, 0.75f, 0.0f, 0.0f};
    for (int k = 0; k <= 8; ++k)
    {
        shapes.push_back(std::cos(float(k) * 0.785398f));
        shapes.push_back(std::sin(float(k) * 0.785398f));
    }
    GLuint arrays[2], vertexBuffers[2];
    glGenVertexArrays(2, arrays);
    glGenBuffers(2, vertexBuffers);
    const float* data[2] = {quad, shapes.data()};
    const size_t bytes[2] = {sizeof quad, shapes.size() * sizeof(float)};
    for (int i = 0; i < 2; ++i)
    {
        glBindVertexArray(arrays[i]);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[i]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes[i]), data[i], GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    }
    GLuint queries[2];
    glGenQueries(2, queries);
    bool pending = false;
    GLuint visible = 0, total = 1;
    // The flare's elements as it builds them: 20 from its own generator (the classic 15-bit one from state 1), then
    // the 7 fixed rings; each frame placed, scaled and faded as its ElementUpdate does.
    struct Element
    {
        float m_Rotation, m_Axis, m_ScaleEdge, m_ScaleCentre, m_AlphaEdge, m_AlphaCentre;
        int m_Texture;
    };
    std::vector<Element> elements;
    uint32_t state = 1;
    auto next = [&state]() {
        state = state * 214013u + 2531011u;
        return (float((state >> 16) & 0x7FFFu) / 32767.0f - 0.5f) * 2.0f;
    };
    float randoms[20][5];
    for (auto& row : randoms)
        for (float& value : row)
            value = next();
    for (const auto& d : randoms)
        elements.push_back(
            {d[0], d[1] * 0.05f + 1.0f, 1.0f, d[2] * 0.5f + 2.0f, d[3] * 0.2f + 0.4f, d[4] * 0.1f + 0.9f, 0});
    const Element fixed[7] = {{1, 0.75f, 0.5f, 1.0f, 0, 1.5f, 2},  {1, 0.5f, 0.5f, 0.75f, 0, 1.5f, 2},
                              {1, 0.25f, 0.5f, 1.0f, 0, 1.5f, 2},  {1, -0.25f, 2.25f, 0.75f, 0, 0.75f, 2},
                              {1, -0.75f, 3.0f, 1.0f, 0, 0.5f, 1}, {1, -1.25f, 3.5f, 1.25f, 0, 0.5f, 1},
                              {1, -2.0f, 5.0f, 2.0f, 0, 0.5f, 1}};
    elements.insert(elements.end(), fixed, fixed + 7);
    std::vector<double> times;
    double drawCalls = 0;
    for (uint32_t f = 0; f < frames; ++f)
    {
        const auto start = std::chrono::steady_clock::now();
        uint32_t draws = 0;
        // The frame cleared, colour and depth, as the engine's frame starts.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frameBuffer));
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBindVertexArray(arrays[0]);
        // The tint into the first target, the blur into the second, the streaks onto the frame.
        const float half[2] = {0.5f / float(width), 0.5f / float(height)};
        const float none[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        const float blur[8] = {-half[0], half[1], half[0], half[1], half[0], -half[1], -half[0], -half[1]};
        const float streak[8] = {0, 0, 0.33f * 8 * half[0], 0, 0.66f * 8 * half[0], 0, 8 * half[0], 0};
        struct Pass
        {
            GLuint m_Program, m_Source;
            GLint m_Target;
            const float* m_Taps;
        } const passes[3] = {{tint, source, GLint(buffers[0]), none},
                             {taps, targets[0], GLint(buffers[1]), blur},
                             {taps, targets[1], frameBuffer, streak}};
        for (int p = 0; p < 3; ++p)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(passes[p].m_Target));
            // The two targets are cleared as the layer's Apply and the blur's target clear them.
            if (p < 2)
                glClear(GL_COLOR_BUFFER_BIT);
            glUseProgram(passes[p].m_Program);
            glUniform2fv(glGetUniformLocation(passes[p].m_Program, "uTaps"), 4, passes[p].m_Taps);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, passes[p].m_Source);
            if (p == 0)
                glUniform4f(glGetUniformLocation(tint, "uTint"), 0.25f, 0.25f, 0.25f, 1.0f);
            else if (p == 1)
                glUniform4f(glGetUniformLocation(taps, "uWeights"), 0.25f, 0.25f, 0.25f, 0.25f);
            else
                glUniform4f(glGetUniformLocation(taps, "uWeights"), 0.5f, 0.25f, 0.1667f, 0.0833f);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            ++draws;
        }
        // The flare's elements, added to the frame.
        const float a = float(f % 600) * 0.0104720f;
        const float sunX = 0.6f * std::cos(a), sunY = 0.4f * std::sin(a);
        const float t = std::max(0.0f, 1.0f - (sunX * sunX + sunY * sunY));
        const float occlusion = total == 0 ? 1.0f : 1.0f - float(visible) / float(total);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glUseProgram(flare);
        glBindVertexArray(arrays[1]);
        const GLint rotation = glGetUniformLocation(flare, "uRotation"), place = glGetUniformLocation(flare, "uPlace"),
                    alpha = glGetUniformLocation(flare, "uAlpha");
        for (const Element& e : elements)
        {
            const float x = e.m_Axis * sunX, y = e.m_Axis * sunY, angle = std::atan2(y, x) * e.m_Rotation;
            const float turn[4] = {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle)};
            glBindTexture(GL_TEXTURE_2D, flareTextures[e.m_Texture]);
            glUniformMatrix2fv(rotation, 1, GL_FALSE, turn);
            glUniform3f(place, x, y, e.m_ScaleEdge + (e.m_ScaleCentre - e.m_ScaleEdge) * t);
            glUniform1f(alpha, (1.0f - occlusion) * (e.m_AlphaEdge + (e.m_AlphaCentre - e.m_AlphaEdge) * t));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++draws;
        }
        glDisable(GL_BLEND);
        // The disc's two queries, one pair in flight: read without waiting, then issued again.
        if (pending)
        {
            GLuint available = 0;
            glGetQueryObjectuiv(queries[1], GL_QUERY_RESULT_AVAILABLE, &available);
            if (available != 0)
            {
                glGetQueryObjectuiv(queries[0], GL_QUERY_RESULT, &visible);
                glGetQueryObjectuiv(queries[1], GL_QUERY_RESULT, &total);
                pending = false;
            }
            else
                glFlush();
        }
        if (!pending)
        {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            const float identity[4] = {1, 0, 0, 1};
            glUniformMatrix2fv(rotation, 1, GL_FALSE, identity);
            for (int q = 0; q < 2; ++q)
            {
                glBeginQuery(GL_SAMPLES_PASSED, queries[q]);
                glUniform3f(place, sunX, sunY, q == 0 ? -0.1f : 0.1f);
                glDrawArrays(GL_TRIANGLE_FAN, 3, 10);
                glEndQuery(GL_SAMPLES_PASSED);
                ++draws;
            }
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            pending = true;
        }
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        drawCalls += draws;
    }
    const double p50 = Percentile(times, 0.5), p99 = Percentile(times, 0.99),
                 max = *std::max_element(times.begin(), times.end());
    std::printf("gl_peer --post: %u frames, p50 %.2f ms, p99 %.2f ms, max %.2f ms, per frame %.0f draws\n", frames, p50,
                p99, max, drawCalls / frames);
    std::printf("figures %f %f %f %f %f %f\n", p50, p99, max, drawCalls / frames, 0.0, 0.0);
    glDeleteQueries(2, queries);
    return 0;
}

} // namespace glPeerPost
