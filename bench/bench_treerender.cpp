// bench_treerender: a frame of 5,000 visible trees of the sample oak, pine and birch, 500 of them at full detail
// and 4,500 far away as billboards: each tree's level chosen, the full-detail trees drawn part by part through
// the tree shaders and their vertex programs, the billboards forty to a call through the low-detail shader.
// On the null device the frame's processor time and draw calls are measured (goal: at most 3 ms); on the GL
// device (llvmpipe) the frame against the peer, a plain OpenGL program over EGL that draws the same triangles of
// the same runtime geometry with as many calls: per tree its branch and frond strips and its leaf quads, per
// forty billboards one call of crossed quads placed from a uniform array. Both wait for the device at the end.
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfRenderTypes.h"
#include "pfTreeRuntime.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "shdFXBank.h"
#include "shdPass.h"
#include "shdShader.h"
#include "stCtrl.h"
#include "stLowDetailShader.h"
#include "stTree.h"
#include "stTreeInstanceData.h"
#include "vhBenchGL.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Trees = 5000;
constexpr uint32_t s_FullDetail = 500;
constexpr int s_Width = 256;
constexpr int s_Height = 256;
const char* const s_Files[3] = {"oak.spt", "pine.spt", "Birch.spt"};

// The models, their placed trees and the frame that draws them, on whichever device the engine runs.
class TreeScene
{
public:
    bool Build(qgEngineDx& engine)
    {
        const std::string data = VH_DATA_DIR;
        qkGetSearchFolders().push_back(qkString((data + "/..").c_str()));
        m_Bank = std::make_unique<shdFXBank>(&engine.GetDevice());
        engine.SetPixelShaderVersion(0xFFFF0101u);
        m_Ctrl = std::make_unique<stCtrl>();
        m_Ctrl->BuildBranchShader();
        m_Ctrl->BuildLeafShader();
        m_Ctrl->BuildLowDetailShader();
        stTree::SetLodBounds(0.0f, 1.0f);
        const float nearFar[2] = {5.0f, 50.0f};
        for (uint32_t m = 0; m < 3; ++m)
        {
            auto model = std::make_unique<stTree>();
            model->Load((data + "/Trees/" + s_Files[m]).c_str(), m, 1400.0f, nearFar, 11, m_Ctrl.get(), false, nullptr);
            if (!model->GetRuntime())
                return false;
            model->LoadLowDetailTexture(0, (data + "/Trees").c_str(), "Day");
            model->LoadLowDetailTexture(1, (data + "/Trees").c_str(), "Night");
            m_Models.push_back(std::move(model));
        }
        m_Full.resize(3);
        m_Far.resize(3);
        for (uint32_t i = 0; i < s_Trees; ++i)
        {
            const uint32_t m = i % 3;
            float box[6];
            m_Models[m]->GetBoundingBox(box);
            const float h = box[5] - box[2];
            boost::shared_ptr<stTree> tree = m_Models[m]->MakeInstance();
            // The near trees within twice their height of the eye, the far ones beyond sixty times.
            const bool near = i < s_FullDetail;
            const float angle = float(i) * 0.7f;
            const float distance = near ? h * (0.5f + float(i % 10) * 0.15f) : h * (60.0f + float(i % 100));
            tree->SetTreePosition(std::cos(angle) * distance, std::sin(angle) * distance + 1.0f, 0.0f);
            (near ? m_Full : m_Far)[m].push_back(tree.get());
            m_Trees.push_back(tree);
        }
        return true;
    }
    void Release()
    {
        m_Trees.clear();
        m_Models.clear();
        m_Ctrl.reset();
        m_Bank.reset();
        qkGetSearchFolders().pop_back();
    }
    // One frame: levels, the full-detail parts, the billboards.
    void Frame(qgEngineDx& engine)
    {
        pfRenderDevice& device = engine.GetDevice();
        const float eye[3] = {0.0f, 0.0f, 2.0f}, dir[3] = {0.0f, 1.0f, 0.0f};
        pfTreeRuntime::SetCamera(eye, dir);
        // The frame's constants: a view × projection, wind at rest, the light, no fog, unit scale.
        const float viewProj[16] = {0.002f, 0, 0, 0, 0, 0, 0.002f, 0, 0, 0.0005f, 0, 0.5f, 0, 0, 0, 1};
        device.SetShaderConstantF(false, 0, viewProj, 4);
        static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (uint32_t w = 0; w < 4; ++w)
            device.SetShaderConstantF(false, 54 + 4 * w, s_Identity, 4);
        const float light[12] = {0, 0.6f, 0.8f, 0, 0.2f, 0.2f, 0.2f, 1, 0.4f, 0.4f, 0.4f, 1};
        device.SetShaderConstantF(false, 71, light, 3);
        const float fog[4] = {1e6f, 0, 0, 1}, eye4[4] = {eye[0], eye[1], eye[2], 1}, scale[4] = {1, 1, 1, 1};
        device.SetShaderConstantF(false, 85, fog, 1);
        device.SetShaderConstantF(false, 89, eye4, 1);
        device.SetShaderConstantF(false, 90, scale, 1);
        for (auto& list : m_Full)
            for (stTree* tree : list)
                tree->Advance(false);
        for (auto& list : m_Far)
            for (stTree* tree : list)
                tree->Advance(false);
        for (uint32_t m = 0; m < 3; ++m)
        {
            const qkVector<stTree*>& list = m_Full[m];
            if (list.empty())
                continue;
            m_Ctrl->GetBranchShader()->GetPass(0)->Activate();
            list[0]->BeginBranch();
            for (stTree* tree : list)
            {
                tree->SetupVertexShaderWindConstant();
                tree->RenderBranch();
            }
            list[0]->BeginFronds();
            for (stTree* tree : list)
                tree->RenderFronds();
            m_Ctrl->GetLeafShader()->GetPass(0)->Activate();
            list[0]->BeginLeaves();
            for (stTree* tree : list)
                tree->RenderLeaves();
        }
        for (uint32_t m = 0; m < 3; ++m)
            m_Ctrl->RenderLowDetail(m_Far[m], false);
    }
    uint32_t Billboards() const { return m_Ctrl->GetLowDetailShader() ? uint32_t(m_Far[0].size() * 3) : 0u; }
    const std::vector<std::unique_ptr<stTree>>& Models() const { return m_Models; }
    const std::vector<qkVector<stTree*>>& Full() const { return m_Full; }
    const std::vector<qkVector<stTree*>>& Far() const { return m_Far; }

private:
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<stCtrl> m_Ctrl;
    std::vector<std::unique_ptr<stTree>> m_Models;
    std::vector<boost::shared_ptr<stTree>> m_Trees;
    std::vector<qkVector<stTree*>> m_Full, m_Far;
};

void RunEngineFrames(benchmark::State& state, bool gl)
{
    setenv("VH_RENDER", gl ? "gl" : "null", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, s_Width, s_Height);
    if (!gl)
        engine->UseNullMachine(pfDefaultNullMachine());
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) ||
        (gl && std::string(engine->GetRenderSystemName()) != "gl"))
    {
        state.SkipWithError("no device");
        qgEngineDx::Destroy();
        return;
    }
    TreeScene scene;
    if (!scene.Build(*engine))
    {
        state.SkipWithError("the sample trees did not compute");
        scene.Release();
        qgEngineDx::Destroy();
        return;
    }
    scene.Frame(*engine);
    const uint32_t draws0 = engine->GetDeviceCounters().m_DrawCalls;
    const uint32_t triangles0 = engine->GetDeviceCounters().m_Primitives;
    scene.Frame(*engine);
    const uint32_t draws = engine->GetDeviceCounters().m_DrawCalls - draws0;
    const uint32_t triangles = engine->GetDeviceCounters().m_Primitives - triangles0;
    for (auto _ : state)
    {
        scene.Frame(*engine);
        if (gl)
            engine->GetDevice().Finish();
    }
    state.counters["draws/frame"] = double(draws);
    state.counters["triangles/frame"] = double(triangles);
    scene.Release();
    qgEngineDx::Destroy();
    if (gl)
        pfWindowShutdown();
}

void BM_TreeFrameNullDevice(benchmark::State& state)
{
    RunEngineFrames(state, false);
}
BENCHMARK(BM_TreeFrameNullDevice)->Unit(benchmark::kMillisecond);

void BM_TreeFrameGL(benchmark::State& state)
{
    RunEngineFrames(state, true);
}
BENCHMARK(BM_TreeFrameGL)->Unit(benchmark::kMillisecond);

const char* const s_PeerVertex = R"(#version 330 core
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
const char* const s_PeerFragment = R"(#version 330 core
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

// The peer: the same runtime geometry in static buffers, one call a tree part, one a forty billboards.
void BM_PlainGLTrees(benchmark::State& state)
{
    // The geometry comes from the same runtime models, computed on the null engine.
    setenv("VH_RENDER", "null", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr))
    {
        state.SkipWithError("no null device");
        qgEngineDx::Destroy();
        return;
    }
    TreeScene scene;
    if (!scene.Build(*engine))
    {
        state.SkipWithError("the sample trees did not compute");
        scene.Release();
        qgEngineDx::Destroy();
        return;
    }
    scene.Frame(*engine);
    struct Part
    {
        std::vector<float> m_Vertices; // x y z u v tree
        std::vector<uint16_t> m_Indices;
        GLuint m_Buffer = 0, m_IndexBuffer = 0;
    };
    // Per model: branches, fronds (strips), leaves (a list of quads), billboards (forty trees of three quads).
    std::vector<std::array<Part, 4>> parts(3);
    std::vector<std::vector<std::array<float, 8>>> places(3);
    for (uint32_t m = 0; m < 3; ++m)
    {
        pfTreeRuntime& runtime = *scene.Models()[m]->GetRuntime();
        runtime.SetLodLevel(1.0f);
        pfTreeRuntime::SGeometry g;
        runtime.GetGeometry(g, pfTreeRuntime::AllGeometry, 0, 0, 0);
        for (int p = 0; p < 2; ++p)
        {
            const pfTreeRuntime::SIndexed& s = p == 0 ? g.m_Branches : g.m_Fronds;
            for (uint32_t v = 0; v < s.m_VertexCount; ++v)
                parts[m][p].m_Vertices.insert(parts[m][p].m_Vertices.end(),
                                              {s.m_Coords[3 * v], s.m_Coords[3 * v + 1], s.m_Coords[3 * v + 2],
                                               s.m_TexCoords0[2 * v], s.m_TexCoords0[2 * v + 1], 0.0f});
            if (s.m_StripCount != 0)
                parts[m][p].m_Indices.assign(s.m_Strips[0], s.m_Strips[0] + s.m_StripLengths[0]);
        }
        const pfTreeRuntime::SLeaf& leaves = g.m_Leaves0;
        static const int s_Corner[6] = {0, 1, 2, 0, 2, 3};
        for (uint32_t j = 0; leaves.m_IsActive && j < leaves.m_LeafCount; ++j)
            for (int k : s_Corner)
            {
                const float* offset = leaves.CornerOffsets(j) + 4 * k;
                parts[m][2].m_Vertices.insert(
                    parts[m][2].m_Vertices.end(),
                    {leaves.m_CenterCoords[3 * j] + offset[0], leaves.m_CenterCoords[3 * j + 1] + offset[1],
                     leaves.m_CenterCoords[3 * j + 2] + offset[2], leaves.m_TexCoords[8 * j + 2 * k],
                     leaves.m_TexCoords[8 * j + 2 * k + 1], 0.0f});
            }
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
                const uint16_t b = uint16_t(parts[m][3].m_Vertices.size() / 6);
                for (const auto& c : quads[q])
                    parts[m][3].m_Vertices.insert(parts[m][3].m_Vertices.end(),
                                                  {c[0], c[1], c[2], c[3], c[4], float(tree)});
                for (uint16_t i : {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)})
                    parts[m][3].m_Indices.push_back(i);
            }
        float box[6];
        scene.Models()[m]->GetBoundingBox(box);
        for (stTree* tree : scene.Far()[m])
        {
            const float* p = tree->GetPosition();
            places[m].push_back(
                {p[0], p[1], p[2], 0, 1.25f * (box[3] - box[0]), 1.25f * (box[4] - box[1]), box[5] - box[2], 1});
        }
    }
    std::vector<std::vector<std::array<float, 3>>> nearPlaces(3);
    for (uint32_t m = 0; m < 3; ++m)
        for (stTree* tree : scene.Full()[m])
            nearPlaces[m].push_back({tree->GetPosition()[0], tree->GetPosition()[1], tree->GetPosition()[2]});
    scene.Release();
    qgEngineDx::Destroy();

    vhBenchGL gl;
    if (!gl.Start(s_Width, s_Height))
    {
        state.SkipWithError("no GL context");
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    GLuint program = vhBenchGL::Compile(s_PeerVertex, s_PeerFragment);
    glUseProgram(program);
    const GLint viewProj = glGetUniformLocation(program, "uViewProj");
    const GLint place = glGetUniformLocation(program, "uPlace");
    const GLint size = glGetUniformLocation(program, "uSize");
    const float matrix[16] = {0.002f, 0, 0, 0, 0, 0, 0.0005f, 0, 0, 0.002f, 0, 0, 0, 0, 0.5f, 1};
    glUniformMatrix4fv(viewProj, 1, GL_FALSE, matrix);
    GLuint vao = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<uint32_t> texels(64 * 64, 0xFF40A040u);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    for (auto& model : parts)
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
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUniform4fv(size, 1, unit);
        for (uint32_t m = 0; m < 3; ++m)
            for (int p = 0; p < 3; ++p)
            {
                const Part& part = parts[m][size_t(p)];
                if (part.m_Vertices.empty())
                    continue;
                bind(part);
                for (const auto& at : nearPlaces[m])
                {
                    const float here[4] = {at[0], at[1], at[2], 0};
                    glUniform4fv(place, 1, here);
                    if (p < 2)
                        glDrawElements(GL_TRIANGLE_STRIP, GLsizei(part.m_Indices.size()), GL_UNSIGNED_SHORT, nullptr);
                    else
                        glDrawArrays(GL_TRIANGLES, 0, GLsizei(part.m_Vertices.size() / 6));
                }
            }
        for (uint32_t m = 0; m < 3; ++m)
        {
            bind(parts[m][3]);
            for (size_t start = 0; start < places[m].size(); start += 40)
            {
                const size_t n = std::min<size_t>(40, places[m].size() - start);
                for (size_t i = 0; i < n; ++i)
                    for (int k = 0; k < 4; ++k)
                    {
                        placeArray[4 * i + size_t(k)] = places[m][start + i][size_t(k)];
                        sizeArray[4 * i + size_t(k)] = places[m][start + i][4 + size_t(k)];
                    }
                glUniform4fv(place, GLsizei(n), placeArray.data());
                glUniform4fv(size, GLsizei(n), sizeArray.data());
                glDrawElements(GL_TRIANGLES, GLsizei(n * 18), GL_UNSIGNED_SHORT, nullptr);
            }
        }
        glFinish();
    }
    glDeleteTextures(1, &texture);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}
BENCHMARK(BM_PlainGLTrees)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
