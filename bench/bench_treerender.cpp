// bench_treerender: a frame of 5,000 visible trees of the sample oak, pine and birch, 500 of them at full detail
// and 4,500 far away as billboards: each tree's level chosen, the full-detail trees drawn part by part through
// the tree shaders and their vertex programs, the billboards forty to a call through the low-detail shader.
// On the null device the frame's processor time and draw calls are measured (goal: at most 3 ms); on the GL
// device (llvmpipe) the frame against the peer, a plain OpenGL program over EGL that draws the same triangles of
// the same runtime geometry with as many calls: per tree its branch and frond strips and its leaf quads, per
// forty billboards one call of crossed quads placed from a uniform array. Both wait for the device at the end.
#include "benchTreePeer.h"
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
    std::vector<stTree*> models;
    std::vector<std::vector<stTree*>> full(3), far(3);
    for (uint32_t m = 0; m < 3; ++m)
    {
        models.push_back(scene.Models()[m].get());
        full[m].assign(scene.Full()[m].begin(), scene.Full()[m].end());
        far[m].assign(scene.Far()[m].begin(), scene.Far()[m].end());
    }
    benchTreePeer::Geometry geometry = benchTreePeer::Build(models, full, far);
    scene.Release();
    qgEngineDx::Destroy();
    const float matrix[16] = {0.002f, 0, 0, 0, 0, 0, 0.0005f, 0, 0, 0.002f, 0, 0, 0, 0, 0.5f, 1};
    benchTreePeer::Run(state, geometry, s_Width, s_Height, matrix);
}
BENCHMARK(BM_PlainGLTrees)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
