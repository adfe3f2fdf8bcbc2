// glPeerParticles: gl_peer's burning buildings and billboard settings. When render_city's folder holds them,
// "particles.bin" gives each frame's live fire and smoke particles and "billboards.bin" the billboards that loaded
// their ".bb" settings. Each frame the particles of a shader are turned to face the camera, coloured from a ramp by
// their life and written into one buffer, drawn with one call a pass (the fire twice: darkening, then additive;
// the smoke once, blended); the billboards in view are placed toward the camera, faded by distance and written
// into one buffer a kind, drawn with one call each with the kind's blend.
#pragma once

#include "vhBenchGL.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace glPeerParticles {

// A vertex as the engine's particle and billboard buffers hold it: position, colour word, texture coordinates.
struct QuadVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// A kind of billboard of "billboards.bin".
struct Kind
{
    int32_t m_Blend = 1;
    float m_Size = 1.0f, m_CameraOffset = 0.0f, m_FadeStart = 0.0f, m_FadeEnd = 0.0f, m_Spin = 0.0f;
};

struct Placed
{
    float m_Centre[3];
    uint32_t m_Kind;
};

const char* const s_QuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUV;
uniform mat4 uViewProjection;
out vec4 vColour;
out vec2 vUV;
void main()
{
    vec4 p = uViewProjection * vec4(aPosition, 1.0);
    gl_Position = vec4(p.xy, 2.0 * p.z - p.w, p.w);
    vColour = aColour;
    vUV = aUV;
}
)";
// uMode 0: the darkening pass (black, the texture's alpha by the vertex's); 1: texture by colour twice; 2: texture
// by colour. Fragments under uAlphaRef are dropped, as the passes' alpha tests do.
const char* const s_QuadFragment = R"(#version 330 core
uniform sampler2D uTexture;
uniform int uMode;
uniform float uAlphaRef;
in vec4 vColour;
in vec2 vUV;
out vec4 oColour;
void main()
{
    vec4 t = texture(uTexture, vUV);
    float a = t.a * vColour.a;
    if (a < uAlphaRef)
        discard;
    oColour = uMode == 0 ? vec4(0.0, 0.0, 0.0, a) : vec4(t.rgb * vColour.rgb * (uMode == 1 ? 2.0 : 1.0), a);
}
)";

class Peer
{
public:
    // Reads what the folder holds; true when it holds either file whole (false also when neither is there).
    bool Read(const std::string& folder)
    {
        const bool particles = ReadParticles(folder + "/particles.bin");
        const bool billboards = ReadBillboards(folder + "/billboards.bin");
        return particles || billboards;
    }
    bool HasBillboards() const { return !m_Placed.empty(); }

    // The program, textures and buffers; false when the program does not build.
    bool Start()
    {
        m_Program = vhBenchGL::Compile(s_QuadVertex, s_QuadFragment);
        if (m_Program == 0)
            return false;
        m_Matrix = glGetUniformLocation(m_Program, "uViewProjection");
        m_Mode = glGetUniformLocation(m_Program, "uMode");
        m_AlphaRef = glGetUniformLocation(m_Program, "uAlphaRef");
        const size_t buffers = 2 + m_Kinds.size();
        m_Arrays.resize(buffers);
        m_Buffers.resize(buffers);
        m_Textures.resize(buffers);
        m_Lists.resize(buffers);
        glGenVertexArrays(GLsizei(buffers), m_Arrays.data());
        glGenBuffers(GLsizei(buffers), m_Buffers.data());
        glGenTextures(GLsizei(buffers), m_Textures.data());
        // A soft round 64 x 64 picture for every texture (the smoke's four frames side by side in one).
        std::vector<uint32_t> texels(64 * 64);
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x)
            {
                const float dx = (float(x % 32) - 15.5f) / 16.0f, dy = (float(y % 32) - 15.5f) / 16.0f;
                const float a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                texels[y * 64 + x] = (uint32_t(a * 255.0f) << 24) | 0x00C0A080u;
            }
        for (size_t i = 0; i < buffers; ++i)
        {
            glBindTexture(GL_TEXTURE_2D, m_Textures[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindVertexArray(m_Arrays[i]);
            glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[i]);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                                  reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(16));
        }
        glBindVertexArray(0);
        // The ramps of life: the fire from white-yellow to dark red, the smoke from grey to dark grey, both fading.
        for (uint32_t i = 0; i < 16; ++i)
        {
            const float t = float(i) / 15.0f;
            const uint32_t a = uint32_t(255.0f * (1.0f - t)), r = 255, g = uint32_t(230.0f * (1.0f - t) + 40.0f),
                           b = uint32_t(160.0f * (1.0f - t) + 10.0f), k = uint32_t(140.0f - 80.0f * t);
            m_Ramps[0][i] = (a << 24) | (r << 16) | (g << 8) | b;
            m_Ramps[1][i] = (uint32_t(200.0f * (1.0f - t)) << 24) | (k << 16) | (k << 8) | k;
        }
        for (auto& list : m_Lists)
            list.reserve(6 * 4096);
        return true;
    }

    // One frame's billboards and particles, after the city; `m` the view and projection, `view` the view matrix
    // (row vectors), `planes` the view volume's.
    void Draw(uint32_t frame, const float* m, const float* view, const float* eye, const float (*planes)[4],
              double& draws, double& triangles, double& states)
    {
        glUseProgram(m_Program);
        glUniformMatrix4fv(m_Matrix, 1, GL_FALSE, m);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        states += 3;
        // The camera's right and up in the world (the view matrix's first two columns).
        const float right[3] = {view[0], view[4], view[8]}, up[3] = {view[1], view[5], view[9]};
        if (!m_Placed.empty())
            DrawBillboards(right, up, eye, planes, draws, triangles, states);
        if (!m_Frames.empty())
            DrawParticles(m_Frames[frame % m_Frames.size()], right, up, draws, triangles, states);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        states += 2;
    }

    ~Peer()
    {
        if (m_Program == 0)
            return;
        glDeleteVertexArrays(GLsizei(m_Arrays.size()), m_Arrays.data());
        glDeleteBuffers(GLsizei(m_Buffers.size()), m_Buffers.data());
        glDeleteTextures(GLsizei(m_Textures.size()), m_Textures.data());
        glDeleteProgram(m_Program);
    }

private:
    bool ReadParticles(const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return false;
        char magic[4] = {};
        uint32_t header[2] = {};
        bool ok = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "VHPT", 4) == 0 &&
                  std::fread(header, 4, 2, file) == 2 && header[0] == 1 && header[1] <= 100000;
        for (uint32_t f = 0; ok && f < header[1]; ++f)
        {
            std::vector<std::vector<float>> shaders(2);
            for (std::vector<float>& records : shaders)
            {
                uint32_t count = 0;
                ok = ok && std::fread(&count, 4, 1, file) == 1 && count < (1u << 20);
                records.resize(ok ? size_t(count) * 6 : 0);
                ok = ok && std::fread(records.data(), 4, records.size(), file) == records.size();
            }
            m_Frames.push_back(std::move(shaders));
        }
        std::fclose(file);
        if (!ok)
            m_Frames.clear();
        return ok;
    }

    bool ReadBillboards(const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return false;
        char magic[4] = {};
        uint32_t version = 0, kinds = 0, count = 0;
        bool ok = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "VHBB", 4) == 0 &&
                  std::fread(&version, 4, 1, file) == 1 && version == 1 && std::fread(&kinds, 4, 1, file) == 1 &&
                  kinds <= 64;
        for (uint32_t k = 0; ok && k < kinds; ++k)
        {
            Kind kind;
            ok = std::fread(&kind.m_Blend, 4, 1, file) == 1 && std::fread(&kind.m_Size, 4, 1, file) == 1 &&
                 std::fread(&kind.m_CameraOffset, 4, 1, file) == 1 && std::fread(&kind.m_FadeStart, 4, 1, file) == 1 &&
                 std::fread(&kind.m_FadeEnd, 4, 1, file) == 1 && std::fread(&kind.m_Spin, 4, 1, file) == 1;
            m_Kinds.push_back(kind);
        }
        ok = ok && std::fread(&count, 4, 1, file) == 1 && count < (1u << 22);
        for (uint32_t i = 0; ok && i < count; ++i)
        {
            Placed placed{};
            ok = std::fread(placed.m_Centre, 4, 3, file) == 3 && std::fread(&placed.m_Kind, 4, 1, file) == 1 &&
                 placed.m_Kind < kinds;
            m_Placed.push_back(placed);
        }
        std::fclose(file);
        if (!ok)
        {
            m_Kinds.clear();
            m_Placed.clear();
        }
        return ok;
    }

    // Each billboard tested against the view volume, placed, faded and written; one draw a kind.
    void DrawBillboards(const float* right, const float* up, const float* eye, const float (*planes)[4], double& draws,
                        double& triangles, double& states)
    {
        // Each kind's half axes: the camera's right and up, turned about Z by the heading times the spin factor
        // and scaled by half the size.
        std::vector<std::array<float, 6>> axes;
        const float heading = Heading(right);
        for (const Kind& kind : m_Kinds)
        {
            const float a = heading * kind.m_Spin, c = std::cos(a), s = std::sin(a), h = 0.5f * kind.m_Size;
            axes.push_back({h * (c * right[0] - s * right[1]), h * (s * right[0] + c * right[1]), h * right[2],
                            h * (c * up[0] - s * up[1]), h * (s * up[0] + c * up[1]), h * up[2]});
        }
        static const float corners[6][4] = {{-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1},
                                            {1, -1, 1, 1},  {-1, 1, 0, 0}, {1, 1, 1, 0}};
        for (const Placed& placed : m_Placed)
        {
            const Kind& kind = m_Kinds[placed.m_Kind];
            const float* c = placed.m_Centre;
            const float radius = 0.75f * kind.m_Size;
            bool inside = true;
            for (int p = 0; p < 6; ++p)
                inside =
                    inside && planes[p][0] * c[0] + planes[p][1] * c[1] + planes[p][2] * c[2] + planes[p][3] >= -radius;
            if (!inside)
                continue;
            const float d[3] = {eye[0] - c[0], eye[1] - c[1], eye[2] - c[2]};
            const float distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            float fade = distance < kind.m_FadeStart ? 1.0f
                         : distance > kind.m_FadeEnd
                             ? 0.0f
                             : 1.0f - (distance - kind.m_FadeStart) / (kind.m_FadeEnd - kind.m_FadeStart);
            fade = fade >= 0.0f ? std::fmin(fade, 1.0f) : 0.0f;
            const uint32_t level = uint32_t(fade * 255.0f), alpha = kind.m_Blend == 2 ? level : 1u;
            const uint32_t colour = (alpha << 24) | (level << 16) | (level << 8) | level;
            const float k = distance > 0.0f ? kind.m_CameraOffset / distance : 0.0f;
            const float centre[3] = {c[0] + d[0] * k, c[1] + d[1] * k, c[2] + d[2] * k};
            const std::array<float, 6>& a = axes[placed.m_Kind];
            std::vector<QuadVertex>& list = m_Lists[2 + placed.m_Kind];
            for (const auto& q : corners)
                list.push_back({centre[0] + q[0] * a[0] + q[1] * a[3], centre[1] + q[0] * a[1] + q[1] * a[4],
                                centre[2] + q[0] * a[2] + q[1] * a[5], colour, q[2], q[3]});
        }
        for (size_t k = 0; k < m_Kinds.size(); ++k)
        {
            // Alpha-blended: source alpha over, alpha above 0 kept; additive: added by source alpha.
            const bool blended = m_Kinds[k].m_Blend == 2;
            glBlendFunc(GL_SRC_ALPHA, blended ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
            glUniform1i(m_Mode, 2);
            glUniform1f(m_AlphaRef, 0.5f / 255.0f);
            states += 3;
            Submit(2 + k, draws, triangles, states);
        }
    }

    // The heading about Z of the camera's right, 0 to 2 pi, as the billboards turn by it.
    static float Heading(const float* right)
    {
        const float length = std::hypot(right[0], right[1]);
        if (!(length > 0.0f))
            return 0.0f;
        const float a = std::acos(std::fmax(-1.0f, std::fmin(1.0f, right[0] / length)));
        return right[1] > 0.0f ? 2.0f * 3.14159265f - a : a;
    }

    // Both shaders' particles written into their buffers, then the fire's two passes and the smoke's one.
    void DrawParticles(const std::vector<std::vector<float>>& shaders, const float* right, const float* up,
                       double& draws, double& triangles, double& states)
    {
        for (uint32_t s = 0; s < 2; ++s)
        {
            const std::vector<float>& records = shaders[s];
            std::vector<QuadVertex>& list = m_Lists[s];
            // The fire's one frame, the smoke's four side by side.
            const uint32_t frames = s == 0 ? 1 : 4;
            for (size_t i = 0; i + 6 <= records.size(); i += 6)
            {
                const float* p = &records[i];
                const float size = 2.0f * p[3], sine = std::sin(p[4]), cosine = std::cos(p[4]), life = p[5];
                const float rx = size * cosine, ry = size * sine;
                float corner[4][3];
                static const float signs[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
                for (int k = 0; k < 4; ++k)
                {
                    const float x = signs[k][0] * rx + signs[k][1] * ry, y = signs[k][1] * rx - signs[k][0] * ry;
                    for (int a = 0; a < 3; ++a)
                        corner[k][a] = p[a] + x * right[a] + y * up[a];
                }
                int32_t frame = int32_t(life * float(frames));
                frame = frame < 0 ? 0 : (frame >= int32_t(frames) ? int32_t(frames) - 1 : frame);
                const float u0 = float(frame) / float(frames), u1 = float(frame + 1) / float(frames);
                const float clamped = life < 0.99f ? (life >= 0.0f ? life : 0.0f) : 0.99f;
                const uint32_t colour = m_Ramps[s][uint32_t(clamped * 16.0f)];
                const uint8_t order[6] = {0, 1, 2, 2, 1, 3};
                const float uv[4][2] = {{u0, 0}, {u1, 0}, {u0, 1}, {u1, 1}};
                for (uint8_t k : order)
                    list.push_back({corner[k][0], corner[k][1], corner[k][2], colour, uv[k][0], uv[k][1]});
            }
        }
        // The fire: its darkening pass, then added with depth written; the smoke blended.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(m_Mode, 0);
        glUniform1f(m_AlphaRef, 4.0f / 255.0f);
        states += 3;
        const bool fire = Submit(0, draws, triangles, states);
        if (fire)
        {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glDepthMask(GL_TRUE);
            glUniform1i(m_Mode, 1);
            glUniform1f(m_AlphaRef, 128.0f / 255.0f);
            glDrawArrays(GL_TRIANGLES, 0, m_Drawn);
            glDepthMask(GL_FALSE);
            states += 5;
            ++draws;
            triangles += double(m_Drawn / 3);
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(m_Mode, 1);
        glUniform1f(m_AlphaRef, 4.0f / 255.0f);
        states += 3;
        Submit(1, draws, triangles, states);
    }

    // The list's vertices into its buffer and one draw; the list emptied. False for an empty list.
    bool Submit(size_t i, double& draws, double& triangles, double& states)
    {
        std::vector<QuadVertex>& list = m_Lists[i];
        m_Drawn = GLsizei(list.size());
        if (list.empty())
            return false;
        glBindVertexArray(m_Arrays[i]);
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[i]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(QuadVertex)), list.data(), GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_2D, m_Textures[i]);
        states += 2;
        glDrawArrays(GL_TRIANGLES, 0, m_Drawn);
        ++draws;
        triangles += double(list.size() / 3);
        list.clear();
        return true;
    }

    std::vector<std::vector<std::vector<float>>> m_Frames;
    std::vector<Kind> m_Kinds;
    std::vector<Placed> m_Placed;
    GLuint m_Program = 0;
    GLint m_Matrix = -1, m_Mode = -1, m_AlphaRef = -1;
    std::vector<GLuint> m_Arrays, m_Buffers, m_Textures;
    std::vector<std::vector<QuadVertex>> m_Lists;
    uint32_t m_Ramps[2][16] = {};
    GLsizei m_Drawn = 0;
};

} // namespace glPeerParticles
