// benchTreePeer: the plain OpenGL peer of the tree benchmarks: the same runtime geometry in static buffers, one
// call a tree part of a full-detail tree, one a forty billboards of crossed quads placed from a uniform array.
#pragma once

#include "pfTreeRuntime.h"
#include "stTree.h"
#include "vhBenchGL.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace benchTreePeer {

// The `aTree` attribute picks the entry of both arrays, so one call can place forty trees. The
// model point is scaled first and shifted after, which keeps a tree's foot on its place whatever
// its size. The 40 here is tied to the forty copies `Build` makes and to the batches of 40 in
// `Run`.
inline const char* const s_PeerVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in float aTree;
uniform mat4 uViewProj;
uniform vec4 uPlace[40];
uniform vec4 uSize[40];
out vec2 vUV;
void main()
{
    int tree = int(aTree);
    gl_Position = uViewProj * vec4(uPlace[tree].xyz + aPosition * uSize[tree].xyz, 1.0);
    vUV = aUV;
}
)";
// Texels of almost no alpha are dropped rather than drawn, so they leave no depth behind to hide
// what is drawn later. `uTexture` is not set by `Run` and stays at its initial 0, the unit the
// texture is bound to.
inline const char* const s_PeerFragment = R"(#version 330 core
uniform sampler2D uTexture;
in vec2 vUV;
out vec4 oColour;
void main()
{
    vec4 texel = texture(uTexture, vUV);
    if (texel.a < 0.03)
        discard;
    oColour = texel;
}
)";

// One part's vertices (x y z u v tree) and indices, and its buffers once made.
struct Part
{
    // Six floats a vertex, 24 bytes, the stride `bind` gives; the vertex count is the size divided
    // by 6.
    std::vector<float> m_Vertices;
    // Stays empty for the leaves, which are drawn without indices.
    std::vector<uint16_t> m_Indices;
    // Zero until `Run` makes them in its own context, which is also where they are deleted.
    GLuint m_Buffer = 0, m_IndexBuffer = 0;
};

// Per model: branches and fronds (strips), leaves (a list of quads) and billboards (forty trees of three quads);
// the full-detail trees' positions and the billboards' places and sizes.
struct Geometry
{
    // Indexed by model, then by part: 0 branches, 1 fronds, 2 leaves, 3 billboards. `Run` picks
    // the kind of draw call by this number.
    std::vector<std::array<Part, 4>> m_Parts;
    std::vector<std::vector<std::array<float, 3>>> m_Near;
    // Place x y z 0, then size x y z 1: the two halves go to `uPlace` and `uSize`.
    std::vector<std::vector<std::array<float, 8>>> m_Far;
};

// The geometry of the models at full detail, with the trees of each model drawn in full detail and as
// billboards; read while the models live (on the null engine).
inline Geometry Build(const std::vector<stTree*>& models, const std::vector<std::vector<stTree*>>& full,
                      const std::vector<std::vector<stTree*>>& far)
{
    Geometry geometry;
    const size_t count = models.size();
    geometry.m_Parts.resize(count);
    geometry.m_Near.resize(count);
    geometry.m_Far.resize(count);
    for (size_t m = 0; m < count; ++m)
    {
        std::array<Part, 4>& parts = geometry.m_Parts[m];
        pfTreeRuntime& runtime = *models[m]->GetRuntime();
        // Set before the geometry is asked for, so that what is copied below is the full-detail
        // tree.
        runtime.SetLodLevel(1.0f);
        pfTreeRuntime::SGeometry g;
        runtime.GetGeometry(g, pfTreeRuntime::AllGeometry, 0, 0, 0);
        for (int p = 0; p < 2; ++p)
        {
            const pfTreeRuntime::SIndexed& s = p == 0 ? g.m_Branches : g.m_Fronds;
            // The last float is tree 0 for each vertex: a full-detail tree is drawn alone and
            // reads entry 0 of the uniform arrays.
            for (uint32_t v = 0; v < s.m_VertexCount; ++v)
                parts[size_t(p)].m_Vertices.insert(parts[size_t(p)].m_Vertices.end(),
                                                   {s.m_Coords[3 * v], s.m_Coords[3 * v + 1], s.m_Coords[3 * v + 2],
                                                    s.m_TexCoords0[2 * v], s.m_TexCoords0[2 * v + 1], 0.0f});
            // The first strip is the one taken. Without the test a part with no strips would read
            // a strip that is not there; its indices stay empty instead.
            if (s.m_StripCount != 0)
                parts[size_t(p)].m_Indices.assign(s.m_Strips[0], s.m_Strips[0] + s.m_StripLengths[0]);
        }
        const pfTreeRuntime::SLeaf& leaves = g.m_Leaves0;
        // A leaf's four corners become two triangles, 0 1 2 and 0 2 3, so six vertices a leaf.
        static const int s_Corner[6] = {0, 1, 2, 0, 2, 3};
        for (uint32_t j = 0; leaves.m_IsActive && j < leaves.m_LeafCount; ++j)
            for (int k : s_Corner)
            {
                // Offsets come four floats a corner, of which three are used, and texture
                // coordinates two a corner, eight a leaf. Corner 3 of leaf 2 reads offsets from 12
                // and texture coordinates 22 and 23.
                const float* offset = leaves.CornerOffsets(j) + 4 * k;
                parts[2].m_Vertices.insert(parts[2].m_Vertices.end(), {leaves.m_CenterCoords[3 * j] + offset[0],
                                                                       leaves.m_CenterCoords[3 * j + 1] + offset[1],
                                                                       leaves.m_CenterCoords[3 * j + 2] + offset[2],
                                                                       leaves.m_TexCoords[8 * j + 2 * k],
                                                                       leaves.m_TexCoords[8 * j + 2 * k + 1], 0.0f});
            }
        // Each corner is x y z u v in a box one unit wide and one high, standing on z = 0. Two
        // upright quads cross at the middle and a level one lies at half height; each takes its
        // own quarter of the texture.
        const float quads[3][4][5] = {
            {{-0.5f, 0, 1, 0, 0}, {0.5f, 0, 1, 0.5f, 0}, {0.5f, 0, 0, 0.5f, 0.5f}, {-0.5f, 0, 0, 0, 0.5f}},
            {{0, -0.5f, 1, 0.5f, 0}, {0, 0.5f, 1, 1, 0}, {0, 0.5f, 0, 1, 0.5f}, {0, -0.5f, 0, 0.5f, 0.5f}},
            {{-0.5f, 0.5f, 0.5f, 0, 0.5f},
             {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
             {0.5f, -0.5f, 0.5f, 0.5f, 1},
             {-0.5f, -0.5f, 0.5f, 0, 1}}};
        for (uint32_t tree = 0; tree < 40; ++tree)
            for (uint32_t q = 0; q < 3; ++q)
            {
                // Taken before the quad's corners are added, so it is the number of the first.
                // Tree 1, quad 2 starts at 12 + 8 = 20 and gives indices 20 21 22 20 22 23. Forty
                // trees end at vertex 479, well within 16 bits.
                const uint16_t b = uint16_t(parts[3].m_Vertices.size() / 6);
                for (const auto& c : quads[q])
                    parts[3].m_Vertices.insert(parts[3].m_Vertices.end(), {c[0], c[1], c[2], c[3], c[4], float(tree)});
                for (uint16_t i : {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)})
                    parts[3].m_Indices.push_back(i);
            }
        float box[6];
        models[m]->GetBoundingBox(box);
        // The box's extents scale the unit quads: one reaching from -4 to 4 in x gives 1.25 * 8 =
        // 10, so the quad runs 5 to each side of the tree's position. The height is taken as it
        // is.
        for (stTree* tree : far[m])
        {
            const float* p = tree->GetPosition();
            geometry.m_Far[m].push_back(
                {p[0], p[1], p[2], 0, 1.25f * (box[3] - box[0]), 1.25f * (box[4] - box[1]), box[5] - box[2], 1});
        }
        for (stTree* tree : full[m])
            geometry.m_Near[m].push_back({tree->GetPosition()[0], tree->GetPosition()[1], tree->GetPosition()[2]});
    }
    return geometry;
}

// The peer's frames over the geometry with the view × projection (column-major), on a context of its own.
inline void Run(benchmark::State& state, Geometry& geometry, int width, int height, const float viewProjection[16])
{
    vhBenchGL gl;
    if (!gl.Start(width, height))
    {
        state.SkipWithError("no GL context");
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    GLuint program = vhBenchGL::Compile(s_PeerVertex, s_PeerFragment);
    // Uniform calls act on the program in use, so this comes before the matrix is set.
    glUseProgram(program);
    const GLint viewProj = glGetUniformLocation(program, "uViewProj");
    const GLint place = glGetUniformLocation(program, "uPlace");
    const GLint size = glGetUniformLocation(program, "uSize");
    glUniformMatrix4fv(viewProj, 1, GL_FALSE, viewProjection);
    GLuint vao = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<uint32_t> texels(64 * 64, 0xFF40A040u);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    // The default filter wants mipmaps; with level 0 alone the texture would be incomplete and
    // sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    for (auto& model : geometry.m_Parts)
        for (Part& part : model)
        {
            glGenBuffers(1, &part.m_Buffer);
            glBindBuffer(GL_ARRAY_BUFFER, part.m_Buffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(part.m_Vertices.size() * 4), part.m_Vertices.data(),
                         GL_STATIC_DRAW);
            glGenBuffers(1, &part.m_IndexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.m_IndexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(part.m_Indices.size() * 2), part.m_Indices.data(),
                         GL_STATIC_DRAW);
        }
    // An attribute pointer remembers the array buffer bound when it is set, so the buffer is bound
    // first and the pointers are set again for each part. Position is at byte 0, texture
    // coordinates at 12, the tree number at 20.
    auto bind = [](const Part& part) {
        glBindBuffer(GL_ARRAY_BUFFER, part.m_Buffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.m_IndexBuffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(20));
    };
    const float unit[4] = {1, 1, 1, 1};
    std::vector<float> placeArray(160), sizeArray(160);
    const size_t models = geometry.m_Parts.size();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Needed every frame: the billboards of the frame before left their own size in entry 0,
        // which the full-detail trees read.
        glUniform4fv(size, 1, unit);
        for (size_t m = 0; m < models; ++m)
            for (int p = 0; p < 3; ++p)
            {
                const Part& part = geometry.m_Parts[m][size_t(p)];
                // A model without active leaves, for one, has nothing to bind or draw here.
                if (part.m_Vertices.empty())
                    continue;
                bind(part);
                for (const auto& at : geometry.m_Near[m])
                {
                    const float here[4] = {at[0], at[1], at[2], 0};
                    glUniform4fv(place, 1, here);
                    // Branches and fronds are indexed strips; leaves are a plain list of
                    // triangles.
                    if (p < 2)
                        glDrawElements(GL_TRIANGLE_STRIP, GLsizei(part.m_Indices.size()), GL_UNSIGNED_SHORT, nullptr);
                    else
                        glDrawArrays(GL_TRIANGLES, 0, GLsizei(part.m_Vertices.size() / 6));
                }
            }
        for (size_t m = 0; m < models; ++m)
        {
            const std::vector<std::array<float, 8>>& places = geometry.m_Far[m];
            bind(geometry.m_Parts[m][3]);
            // A hundred trees go out as batches of 40, 40 and 20.
            for (size_t start = 0; start < places.size(); start += 40)
            {
                const size_t n = std::min<size_t>(40, places.size() - start);
                for (size_t i = 0; i < n; ++i)
                    for (int k = 0; k < 4; ++k)
                    {
                        placeArray[4 * i + size_t(k)] = places[start + i][size_t(k)];
                        sizeArray[4 * i + size_t(k)] = places[start + i][4 + size_t(k)];
                    }
                glUniform4fv(place, GLsizei(n), placeArray.data());
                glUniform4fv(size, GLsizei(n), sizeArray.data());
                // Three quads of six indices a tree: a batch of 20 draws 360 indices, which name
                // trees 0 to 19 only, so what an earlier batch left in the later entries is not
                // used.
                glDrawElements(GL_TRIANGLES, GLsizei(n * 18), GL_UNSIGNED_SHORT, nullptr);
            }
        }
        // Waits for the drawing itself, so that the time is not just that of queueing the calls.
        glFinish();
    }
    // Done while `gl` still holds the context; it goes at the return.
    for (auto& model : geometry.m_Parts)
        for (Part& part : model)
        {
            glDeleteBuffers(1, &part.m_Buffer);
            glDeleteBuffers(1, &part.m_IndexBuffer);
        }
    glDeleteTextures(1, &texture);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

} // namespace benchTreePeer
