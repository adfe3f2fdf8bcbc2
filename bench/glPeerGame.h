// glPeerGame: gl_peer's share of render_city --game-shaders all: the lamp posts, bridges and cars of "game.bin"
// drawn with instanced arrays (each kind's pieces in view in one call), the people skinned in the vertex program
// with their bones in a uniform array, one call a person; the sample meshes read from their text descriptions.
#pragma once

#include "vhBenchGL.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace glPeerGame {

// A sample mesh: positions and normals, each vertex's two bones and weights (people), the triangles.
struct SampleMesh
{
    // Ten floats a vertex, 40 bytes; the stride and the offsets 0, 12 and 24 in Start rely on this
    // order.
    std::vector<float> m_Vertices; // position, normal, bone 0, bone 1, weight 0, weight 1
    std::vector<uint16_t> m_Indices;
    // Buffer 0 holds the vertices, 1 the indices and 2 the instance matrices, which Draw refills.
    GLuint m_Array = 0, m_Buffers[3] = {};
};

// Read fills these straight from the file's bytes, 80 a piece, so the fields and their order are
// part of the file's format.
struct Piece
{
    // Four columns one after the other as GL reads them, with the translation in elements 12 to
    // 14.
    float m_World[16];
    // The centre in the world, then the radius.
    float m_Sphere[4];
};

// Appends to the mesh, so it expects an empty one. Returns false when a needed file does not open
// or when no position or no index was read.
inline bool ReadSample(const std::string& folder, const char* name, bool skinned, SampleMesh& mesh)
{
    std::ifstream file(folder + "/" + name + ".txt");
    if (!file)
        return false;
    std::vector<float> positions, normals;
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string word;
        words >> word;
        float a = 0, b = 0, c = 0;
        if (word == "position" && (words >> a >> b >> c))
            positions.insert(positions.end(), {a, b, c});
        else if (word == "normal" && (words >> a >> b >> c))
            normals.insert(normals.end(), {a, b, c});
        else if (word == "index")
            for (uint32_t i; words >> i;)
                mesh.m_Indices.push_back(uint16_t(i));
    }
    const size_t count = positions.size() / 3;
    // Without skin data each vertex gets bones 0 and 0 with weights 1 and 0, so it follows bone 0
    // entirely.
    std::vector<float> bones(count * 4, 0.0f);
    for (size_t v = 0; v < count; ++v)
        bones[v * 4 + 2] = 1.0f;
    if (skinned)
    {
        std::ifstream skin(folder + "/" + name + "_skin.txt");
        if (!skin)
            return false;
        // Counts only the "vertex" lines: the n-th of them belongs to the n-th position, so both
        // files must keep the same order.
        size_t v = 0;
        while (std::getline(skin, line) && v < count)
        {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word != "vertex")
                continue;
            // The defaults cover short lines: "vertex 7" gives bone 7 with weight 1.
            float b0 = 0, w0 = 1, b1 = 0, w1 = 0;
            words >> b0 >> w0;
            // With no second pair, the first bone is repeated at weight 0, so the shader still
            // indexes a bone that exists and adds nothing from it.
            if (!(words >> b1 >> w1))
                b1 = b0, w1 = 0.0f;
            // The file pairs each bone with its weight, while the shader wants bones first:
            // "vertex 3 0.75 4 0.25" is stored as 3, 4, 0.75, 0.25.
            const float values[4] = {b0, b1, w0, w1};
            std::memcpy(&bones[v * 4], values, sizeof values);
            ++v;
        }
    }
    for (size_t v = 0; v < count; ++v)
    {
        mesh.m_Vertices.insert(mesh.m_Vertices.end(), positions.begin() + long(v * 3),
                               positions.begin() + long(v * 3 + 3));
        // Vertices beyond the last normal get zeros, which keeps every vertex at ten floats.
        for (int k = 0; k < 3; ++k)
            mesh.m_Vertices.push_back(v * 3 + size_t(k) < normals.size() ? normals[v * 3 + size_t(k)] : 0.0f);
        mesh.m_Vertices.insert(mesh.m_Vertices.end(), bones.begin() + long(v * 4), bones.begin() + long(v * 4 + 4));
    }
    return count > 0 && !mesh.m_Indices.empty();
}

// The matrix takes locations 3 to 6. The depth 2z - w turns a projection with depths from 0 to w
// into GL's -w to w: z = 0 becomes -w and z = w stays w. Light is a fixed direction plus 0.25, so
// a face turned away keeps 0.25, and one facing straight up reaches 0.8165 + 0.25 and is clamped
// to 1.
const char* const s_InstancedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 aWorld;
uniform mat4 uViewProjection;
out float vLight;
void main()
{
    vec4 p = uViewProjection * (aWorld * vec4(aPosition, 1.0));
    gl_Position = vec4(p.xy, 2.0 * p.z - p.w, p.w);
    vec3 n = normalize(mat3(aWorld) * aNormal);
    vLight = clamp(max(dot(n, -vec3(0.4082, 0.4082, -0.8165)), 0.0) + 0.25, 0.0, 1.0);
}
)";
// Bone numbers arrive as floats, so 0.5 is added before the cut to an integer. The array's 45
// matrices must cover the largest bone count Draw sends.
const char* const s_SkinnedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aBones;
uniform mat4 uViewProjection;
uniform mat4 uBones[45];
out float vLight;
void main()
{
    mat4 skin = uBones[int(aBones.x + 0.5)] * aBones.z + uBones[int(aBones.y + 0.5)] * aBones.w;
    vec4 p = uViewProjection * (skin * vec4(aPosition, 1.0));
    gl_Position = vec4(p.xy, 2.0 * p.z - p.w, p.w);
    vec3 n = normalize(mat3(skin) * aNormal);
    vLight = clamp(max(dot(n, -vec3(0.4082, 0.4082, -0.8165)), 0.0) + 0.25, 0.0, 1.0);
}
)";
const char* const s_Fragment = R"(#version 330 core
in float vLight;
out vec4 oColour;
void main() { oColour = vec4(vec3(0.8, 0.78, 0.72) * vLight, 1.0); }
)";

// The pieces and their meshes on the device; Draw runs once a frame after the buildings.
class Peer
{
public:
    // Loads everything into memory without touching GL, and must run before Start, which uploads
    // the meshes. Once a step fails, ok stops the later reads from running, and the file is still
    // closed.
    bool Read(const std::string& folder)
    {
        std::FILE* file = std::fopen((folder + "/game.bin").c_str(), "rb");
        if (file == nullptr)
            return false;
        char magic[4] = {};
        uint32_t header[2] = {};
        // After the four magic bytes come a number that must be 1 and the length of the folder
        // name that follows.
        bool ok = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "VHGX", 4) == 0 &&
                  std::fread(header, 4, 2, file) == 2 && header[0] == 1 && header[1] < 4096;
        std::string descriptions(ok ? header[1] : 0, '\0');
        ok = ok && std::fread(descriptions.data(), 1, descriptions.size(), file) == descriptions.size();
        for (std::vector<Piece>& list : m_Pieces)
        {
            uint32_t count = 0;
            // The limit bounds the allocation that a damaged count could ask for: a million pieces
            // are 80 MB.
            ok = ok && std::fread(&count, 4, 1, file) == 1 && count < 1000000;
            // An empty list is valid, as reading zero pieces returns zero and matches its size.
            list.resize(ok ? count : 0);
            ok = ok && std::fread(list.data(), sizeof(Piece), list.size(), file) == list.size();
        }
        std::fclose(file);
        // The order is that of the lists in the file, and Draw picks kinds by the same index: 2
        // and 3 are the skinned people, 4 the car.
        const char* const names[5] = {"game_qklamp", "game_qkbridge", "game_qkpeople45", "game_qkpeople10",
                                      "game_qkcar2"};
        for (int k = 0; ok && k < 5; ++k)
            ok = ReadSample(descriptions, names[k], k == 2 || k == 3, m_Meshes[k]);
        return ok;
    }

    // Needs a current GL context and the meshes from Read. Each vertex array records its layout
    // and index buffer here, so Draw only has to bind it.
    bool Start()
    {
        m_Instanced = vhBenchGL::Compile(s_InstancedVertex, s_Fragment);
        m_Skinned = vhBenchGL::Compile(s_SkinnedVertex, s_Fragment);
        if (m_Instanced == 0 || m_Skinned == 0)
            return false;
        for (SampleMesh& mesh : m_Meshes)
        {
            glGenVertexArrays(1, &mesh.m_Array);
            glBindVertexArray(mesh.m_Array);
            glGenBuffers(3, mesh.m_Buffers);
            // An attribute pointer captures the buffer bound at that moment, so this one must be
            // bound for locations 0 to 2 and the instance buffer only after them.
            glBindBuffer(GL_ARRAY_BUFFER, mesh.m_Buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.m_Vertices.size() * 4), mesh.m_Vertices.data(),
                         GL_STATIC_DRAW);
            const GLsizei stride = 10 * 4;
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
            // The instance matrices: four columns of the transposed world, one matrix an instance.
            glBindBuffer(GL_ARRAY_BUFFER, mesh.m_Buffers[2]);
            for (GLuint c = 0; c < 4; ++c)
            {
                glEnableVertexAttribArray(3 + c);
                glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(uintptr_t(16 * c)));
                // Advances the column once an instance instead of once a vertex.
                glVertexAttribDivisor(3 + c, 1);
            }
            // The vertex array stores this binding, so it has to be made while that array is
            // bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.m_Buffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.m_Indices.size() * 2), mesh.m_Indices.data(),
                         GL_STATIC_DRAW);
        }
        glBindVertexArray(0);
        return true;
    }

    // The pieces whose sphere is inside the planes, after the buildings; adds its draws, triangles and states.
    void Draw(const float* viewProjection, const float (*planes)[4], double& draws, double& triangles, double& states)
    {
        // Drops a sphere only when it lies wholly behind one plane: with radius 2, a distance of
        // -1.5 is kept and -2.5 is dropped. The planes need unit normals pointing inwards for the
        // distance to compare with the radius.
        auto inside = [planes](const Piece& piece) {
            for (int p = 0; p < 6; ++p)
                if (planes[p][0] * piece.m_Sphere[0] + planes[p][1] * piece.m_Sphere[1] +
                        planes[p][2] * piece.m_Sphere[2] + planes[p][3] <
                    -piece.m_Sphere[3])
                    return false;
            return true;
        };
        glUseProgram(m_Instanced);
        glUniformMatrix4fv(glGetUniformLocation(m_Instanced, "uViewProjection"), 1, GL_FALSE, viewProjection);
        states += 2;
        for (int k : {0, 1, 4})
        {
            m_Visible.clear();
            for (const Piece& piece : m_Pieces[k])
                if (inside(piece))
                    m_Visible.insert(m_Visible.end(), piece.m_World, piece.m_World + 16);
            if (m_Visible.empty())
                continue;
            const SampleMesh& mesh = m_Meshes[k];
            const GLsizei count = GLsizei(m_Visible.size() / 16);
            glBindVertexArray(mesh.m_Array);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.m_Buffers[2]);
            // Gives the buffer new storage each time, so the driver need not wait for draws still
            // using the previous matrices.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_Visible.size() * 4), m_Visible.data(), GL_STREAM_DRAW);
            states += 2;
            // The car's first 36 indices are its body, the rest its head lamps, added in.
            const GLsizei body = k == 4 ? 36 : GLsizei(mesh.m_Indices.size());
            glDrawElementsInstanced(GL_TRIANGLES, body, GL_UNSIGNED_SHORT, nullptr, count);
            ++draws;
            triangles += double(body / 3) * count;
            if (k == 4)
            {
                // The lamps add their colour to what is already drawn. Their indices start at byte
                // 72, as the 36 before them take two bytes each.
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE);
                glDrawElementsInstanced(GL_TRIANGLES, GLsizei(mesh.m_Indices.size()) - body, GL_UNSIGNED_SHORT,
                                        reinterpret_cast<void*>(uintptr_t(body * 2)), count);
                // Blending goes off again, or the kinds drawn next would be added to the picture
                // too.
                glDisable(GL_BLEND);
                ++draws;
                states += 2;
                triangles += double((mesh.m_Indices.size() - size_t(body)) / 3) * count;
            }
        }
        // The people: each person's bones (its world for every bone, as the rest pose) sent, then one call.
        glUseProgram(m_Skinned);
        glUniformMatrix4fv(glGetUniformLocation(m_Skinned, "uViewProjection"), 1, GL_FALSE, viewProjection);
        const GLint bones = glGetUniformLocation(m_Skinned, "uBones");
        states += 2;
        for (int k : {2, 3})
        {
            const SampleMesh& mesh = m_Meshes[k];
            const uint32_t boneCount = k == 2 ? 45 : 10;
            glBindVertexArray(mesh.m_Array);
            ++states;
            for (const Piece& piece : m_Pieces[k])
            {
                if (!inside(piece))
                    continue;
                m_Bones.clear();
                // With the same matrix for every bone, weights that sum to 1 blend back to the
                // piece's own world.
                for (uint32_t b = 0; b < boneCount; ++b)
                    m_Bones.insert(m_Bones.end(), piece.m_World, piece.m_World + 16);
                glUniformMatrix4fv(bones, GLsizei(boneCount), GL_FALSE, m_Bones.data());
                glDrawElements(GL_TRIANGLES, GLsizei(mesh.m_Indices.size()), GL_UNSIGNED_SHORT, nullptr);
                ++states;
                ++draws;
                triangles += double(mesh.m_Indices.size() / 3);
            }
        }
        glBindVertexArray(0);
    }

    // Needs the context still current. GL ignores the name 0, so this also works after Start
    // failed to compile a program.
    void Stop()
    {
        for (SampleMesh& mesh : m_Meshes)
        {
            glDeleteVertexArrays(1, &mesh.m_Array);
            glDeleteBuffers(3, mesh.m_Buffers);
        }
        glDeleteProgram(m_Instanced);
        glDeleteProgram(m_Skinned);
    }

private:
    // Pieces and meshes share one index, the kind's place in Read's list of names.
    std::vector<Piece> m_Pieces[5];
    SampleMesh m_Meshes[5];
    GLuint m_Instanced = 0, m_Skinned = 0;
    // Scratch lists kept between frames: clearing them keeps their memory, so they stop allocating
    // once they have grown enough.
    std::vector<float> m_Visible, m_Bones;
};

} // namespace glPeerGame
