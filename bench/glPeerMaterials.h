// glPeerMaterials: gl_peer's materials mode: the city's meshes with one lit, textured program, each mesh with the
// picture (or the colour) of the sample material render_city gave it, read from the folder's "materials.bin".
// gl_peer includes it after its own city types, whose reader and helpers it uses. With the glow (render_city's
// --game-shaders buildings --glow), glPeerGlow's chain after each frame's meshes.
#pragma once

#include "glPeerGame.h"
#include "glPeerGlow.h"

namespace {

// Texture coordinates from the position (one repeat every 400 units of x and z), the sun from above and aside,
// a floor of a quarter for the ambient: the picture by the light.
const char* const s_MaterialVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform vec3 uOffset;
out vec2 vUV;
out float vLight;
void main()
{
    vec4 p = uViewProjection * vec4(aPosition + uOffset, 1.0);
    gl_Position = vec4(p.xy, 2.0 * p.z - p.w, p.w);
    vUV = vec2(aPosition.x, aPosition.z) / 400.0;
    vLight = clamp(max(dot(normalize(aNormal), -vec3(0.4082, 0.4082, -0.8165)), 0.0) + 0.25, 0.0, 1.0);
}
)";
const char* const s_MaterialFragment = R"(#version 330 core
uniform sampler2D uTexture;
in vec2 vUV;
in float vLight;
out vec4 oColour;
void main() { oColour = vec4(texture(uTexture, vUV).rgb * vLight, 1.0); }
)";

// The materials' textures from "materials.bin": a picture each, or a texel of its colour.
bool ReadMaterialTextures(const std::string& folder, std::vector<GLuint>& textures)
{
    std::FILE* file = std::fopen((folder + "/materials.bin").c_str(), "rb");
    if (file == nullptr)
        return false;
    uint32_t count = 0;
    bool ok = std::fread(&count, 4, 1, file) == 1 && count > 0 && count <= 64;
    for (uint32_t m = 0; ok && m < count; ++m)
    {
        uint32_t colour = 0, size[2] = {0, 0};
        ok = std::fread(&colour, 4, 1, file) == 1 && std::fread(size, 4, 2, file) == 2 && size[0] <= 4096 &&
             size[1] <= 4096;
        std::vector<uint32_t> texels(size_t(size[0]) * size[1]);
        ok = ok && (texels.empty() || std::fread(texels.data(), 4, texels.size(), file) == texels.size());
        if (!ok)
            break;
        if (texels.empty())
        {
            texels.push_back(colour);
            size[0] = size[1] = 1;
        }
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(size[0]), GLsizei(size[1]), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     texels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        textures.push_back(texture);
    }
    std::fclose(file);
    return ok;
}

// The materials mode along the frames: the objects in view, sorted by mesh, each mesh's vertex array and texture
// bound when it changes; prints the figures line as the other modes do. The exit code.
int RunMaterialsPeer(City& city, const std::string& folder, uint32_t frames, bool glow = false,
                     glPeerGame::Peer* game = nullptr)
{
    glPeerGlow::Glow chain;
    std::vector<GLuint> textures;
    if (!ReadMaterialTextures(folder, textures))
    {
        std::fprintf(stderr, "gl_peer: %s/materials.bin cannot be read\n", folder.c_str());
        return 1;
    }
    const GLuint program = vhBenchGL::Compile(s_MaterialVertex, s_MaterialFragment);
    if (program == 0)
        return 1;
    for (Mesh& mesh : city.m_Meshes)
    {
        glGenVertexArrays(1, &mesh.m_Array);
        glBindVertexArray(mesh.m_Array);
        glGenBuffers(3, mesh.m_Buffers);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.m_Buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.m_Vertices.size() * sizeof(Vertex)), mesh.m_Vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
        const std::vector<float> normals = MakeNormals(mesh.m_Vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.m_Buffers[2]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(normals.size() * 4), normals.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.m_Buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.m_Indices.size() * 2), mesh.m_Indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    if (glow && !chain.Start(city.m_Width, city.m_Height))
        return 1;
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    const GLint viewProjection = glGetUniformLocation(program, "uViewProjection");
    const GLint offset = glGetUniformLocation(program, "uOffset");
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClearColor(0xB0 / 255.0f, 0x98 / 255.0f, 0x80 / 255.0f, 1.0f);
    if (frames == 0)
        frames = uint32_t(city.m_Frames.size());
    std::vector<std::pair<uint32_t, uint32_t>> draws;
    std::vector<double> times;
    double drawCalls = 0, triangles = 0, states = 0;
    for (uint32_t f = 0; f < frames; ++f)
    {
        const Frame& frame = city.m_Frames[f % city.m_Frames.size()];
        const auto start = std::chrono::steady_clock::now();
        float m[16];
        Multiply(frame.m_View, frame.m_Projection, m);
        float planes[6][4];
        for (int a = 0; a < 4; ++a)
        {
            const float c0 = m[a * 4 + 0], c1 = m[a * 4 + 1], c2 = m[a * 4 + 2], c3 = m[a * 4 + 3];
            planes[0][a] = c3 + c0;
            planes[1][a] = c3 - c0;
            planes[2][a] = c3 + c1;
            planes[3][a] = c3 - c1;
            planes[4][a] = c2;
            planes[5][a] = c3 - c2;
        }
        for (auto& p : planes)
        {
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (float& v : p)
                v /= length;
        }
        draws.clear();
        for (uint32_t o = 0; o < city.m_Objects.size(); ++o)
        {
            const Object& object = city.m_Objects[o];
            bool inside = true;
            for (const auto& p : planes)
                inside = inside &&
                         p[0] * object.m_Centre[0] + p[1] * object.m_Centre[1] + p[2] * object.m_Centre[2] + p[3] >=
                             -object.m_Radius;
            if (inside)
                for (uint32_t mesh : object.m_Meshes)
                    draws.emplace_back(mesh, o);
        }
        std::sort(draws.begin(), draws.end());
        glUseProgram(program);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, m);
        uint32_t bound = ~0u;
        for (const auto& [meshIndex, objectIndex] : draws)
        {
            const Mesh& mesh = city.m_Meshes[meshIndex];
            if (meshIndex != bound)
            {
                glBindVertexArray(mesh.m_Array);
                glBindTexture(GL_TEXTURE_2D, textures[meshIndex % textures.size()]);
                bound = meshIndex;
                states += 2;
            }
            glUniform3fv(offset, 1, city.m_Objects[objectIndex].m_Position);
            ++states;
            glDrawElements(GL_TRIANGLES, GLsizei(mesh.m_Indices.size()), GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls;
            triangles += double(mesh.m_Indices.size() / 3);
        }
        if (game != nullptr)
        {
            game->Draw(m, planes, drawCalls, triangles, states);
            glUseProgram(program);
        }
        if (glow)
        {
            uint32_t passes = 0;
            chain.Apply(passes);
            drawCalls += passes;
        }
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double p50 = Percentile(times, 0.5), p99 = Percentile(times, 0.99);
    const double max = *std::max_element(times.begin(), times.end());
    std::printf("gl_peer: %u frames (materials), p50 %.2f ms, p99 %.2f ms, max %.2f ms, per frame %.0f draws, %.0f "
                "triangles, %.0f state changes\n",
                frames, p50, p99, max, drawCalls / frames, triangles / frames, states / frames);
    std::printf("figures %f %f %f %f %f %f\n", p50, p99, max, drawCalls / frames, triangles / frames, states / frames);
    for (Mesh& mesh : city.m_Meshes)
    {
        glDeleteVertexArrays(1, &mesh.m_Array);
        glDeleteBuffers(3, mesh.m_Buffers);
    }
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    glDeleteProgram(program);
    if (glow)
        chain.Stop();
    return 0;
}

} // namespace
