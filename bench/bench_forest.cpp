// bench_forest: a forest of 30,000 placed tree nodes of 16 models (the four sample trees at four seeds) on a grid,
// placed as the game places them: in the sector scene graph, each under the deepest square of the sector quad tree
// (built for a map the forest covers) that holds it. Seen from a camera moving along a path, each frame is the
// game's: the sector engine culls the graph (the squares out of view skip their trees, the trees in view squares
// are tested by the tree cull callback) into its list sorted near to far, draws the list in its passes, where the
// visible trees queue in the main pass, and the tree controller draws them (near trees in full detail, far ones as
// billboards) and empties its lists. On the null device the frame's processor time (goal: at most 3 ms with some
// 5,000 trees visible); on the GL device (llvmpipe) the frame of the path's first view against the plain OpenGL
// peer drawing the same trees' triangles and quads.
#include "benchTreePeer.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkVString.h"
#include "qmFrustum.h"
#include "secGraphEngine.h"
#include "secGraphModule.h"
#include "secGraphQuadTree.h"
#include "sgGraphEngine.h"
#include "sgNode.h"
#include "shdFXBank.h"
#include "stCtrl.h"
#include "stTree.h"
#include "stTreeNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Nodes = 30000;
constexpr uint32_t s_Side = 174; // 174 x 174 cells hold the 30,000 trees
constexpr float s_Spacing = 2000.0f;
// The map the forest stands on: cells of 800 units in patches of 8 cells, a little wider than the forest.
constexpr uint32_t s_MapCells = 440;
constexpr float s_CellSize = 800.0f;
constexpr uint32_t s_PatchCells = 8;
constexpr uint32_t s_PathSteps = 16;
constexpr int s_Width = 256;
constexpr int s_Height = 256;
const char* const s_Files[4] = {"oak.spt", "pine.spt", "Birch.spt", "Mangrove.spt"};

// The forest, its controller and the camera path.
class Forest
{
public:
    bool Build(qgEngineDx& engine)
    {
        const std::string data = VH_DATA_DIR;
        qkGetSearchFolders().push_back(qkString((data + "/..").c_str()));
        m_Bank = std::make_unique<shdFXBank>(&engine.GetDevice());
        engine.SetPixelShaderVersion(0xFFFF0101u);
        const stShadowConfig shadow{stEShadowTech_ACCURATE, 128, 128};
        stCtrlInit init;
        init.m_CompositePath = (data + "/Trees/Composite_city_tree.tga").c_str();
        init.m_Shadow = &shadow;
        m_Ctrl = std::make_unique<stCtrl>(init);
        m_Ctrl->SetLodDistances(2.0f, 25.0f);
        m_Ctrl->SetLowDetailTextureSet(0, qkString("Day"));
        m_Ctrl->SetLowDetailTextureSet(1, qkString("Night"));
        // The sector engine and its quad tree as the graph module prepares them for the map.
        m_Sectors = secGraphEngine::Create();
        m_Quads = qkNEW(sgNode::s_MemCategory, secGraphQuadTree);
        m_Quads->SetFather(m_Sectors->GetGraph());
        const float side = float(s_MapCells) * s_CellSize;
        m_Quads->Build(secGraphModule::ComputeQuadDepth(s_MapCells / s_PatchCells), -3200.0f, -3200.0f, side + 3200.0f,
                       side + 3200.0f, 0.0f, side);
        m_Sectors->GetEngine()->Reserve(s_Nodes + m_Quads->CountNodes());
        for (uint32_t i = 0; i < s_Nodes; ++i)
        {
            const uint32_t model = i % 16;
            const qkString path((data + "/Trees/" + s_Files[model % 4]).c_str());
            stTreeNode* node =
                qkNEW(sgNode::s_MemCategory, stTreeNode, m_Ctrl.get(), path, 1400.0f, int32_t(11 + model / 4));
            // A grid with each tree moved a little inside its cell.
            const float x = (float(i % s_Side) + 0.25f * float((i * 7) % 3)) * s_Spacing;
            const float y = (float(i / s_Side) + 0.25f * float((i * 11) % 3)) * s_Spacing;
            qmMatrix place(true);
            place.SetTranslation(P3f(x, y, 0.0f));
            node->SetLocalMatrix(place);
            if (!m_Quads->Insert(node))
            {
                qkDELETE(node);
                return false;
            }
            node->UpdateWorldMatrix();
        }
        if (m_Ctrl->GetCachedModelCount() != 16)
            return false;
        for (uint32_t m = 0; m < 16; ++m)
            if (m_Ctrl->GetCachedModel(m)->GetRuntime() == nullptr)
                return false;
        m_Camera.SetProjection(60.0f * 3.14159265f / 180.0f, 1.0f, 100.0f, 190000.0f);
        return true;
    }
    void Release()
    {
        // The graph's nodes go with the sector engine, before the controller whose trees they hold.
        secGraphEngine::Destroy();
        m_Sectors = nullptr;
        m_Quads = nullptr;
        m_Ctrl.reset();
        m_Bank.reset();
        qkGetSearchFolders().pop_back();
    }
    // The camera of a step of the path: along the forest's south edge, three thousand units up, looking north.
    void Look(uint32_t step)
    {
        const float x = (0.25f + 0.5f * float(step % s_PathSteps) / float(s_PathSteps)) * float(s_Side) * s_Spacing;
        m_Camera.m_Eye = P3f(x, -2000.0f, 3000.0f);
        m_Camera.m_Target = P3f(x + 20000.0f, 100000.0f, 0.0f);
        m_Camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
        m_Camera.Activate();
        m_Volume.FromMatrices(m_Camera.m_View, m_Camera.m_Projection, false);
        m_Volume.ComputePlanes();
    }
    // The game's walk: the sector engine culls its graph into its list, near to far, and draws the list in its
    // passes (the visible trees queue in the main pass).
    void Walk(qgRenderContext& context)
    {
        sgGraphEngine& engine = *m_Sectors->GetEngine();
        context.m_Eye = m_Volume.m_Eye;
        engine.SetViewVolume(m_Volume);
        engine.FrustumCull(engine.GetViewVolume(), nullptr);
        engine.Render(context, nullptr);
    }
    // One frame: cull, queue in the main pass, draw; the number of trees drawn.
    uint32_t Frame(uint32_t step)
    {
        Look(step);
        qgRenderContext context;
        context.m_PassKind = 1;
        const auto start = std::chrono::steady_clock::now();
        Walk(context);
        const auto walked = std::chrono::steady_clock::now();
        const uint32_t drawn = m_Ctrl->Render(1, false, false);
        m_Ctrl->ClearVisibleLists();
        const auto end = std::chrono::steady_clock::now();
        m_WalkTime += std::chrono::duration<double, std::milli>(walked - start).count();
        m_RenderTime += std::chrono::duration<double, std::milli>(end - walked).count();
        return drawn;
    }
    // The wall-clock milliseconds the frames spent in the culling walk and in the controller's drawing.
    double m_WalkTime = 0.0;
    double m_RenderTime = 0.0;
    // The trees of the step's frame, model by model, in full detail and as billboards (the lists kept queued).
    void Split(uint32_t step, std::vector<std::vector<stTree*>>& full, std::vector<std::vector<stTree*>>& far)
    {
        Look(step);
        qgRenderContext context;
        context.m_PassKind = 1;
        Walk(context);
        m_Ctrl->Render(1, false, false);
        full.assign(16, {});
        far.assign(16, {});
        for (uint32_t m = 0; m < 16; ++m)
            for (stTree* tree : m_Ctrl->GetVisibleList(m))
                (tree->IsBillboard() ? far : full)[m].push_back(tree);
    }
    std::vector<stTree*> Models() const
    {
        std::vector<stTree*> models;
        for (uint32_t m = 0; m < 16; ++m)
            models.push_back(m_Ctrl->GetCachedModel(m).get());
        return models;
    }
    // The step's view × projection as GL takes it (column-major, depth -1 to 1).
    void GLMatrix(uint32_t step, float out[16])
    {
        Look(step);
        qmMatrix product;
        product.SetProduct(m_Camera.m_Projection, m_Camera.m_View);
        const float* e = product.GetElements();
        // Row vectors here are GL's columns; depth 0..1 becomes -1..1.
        for (int c = 0; c < 4; ++c)
        {
            out[4 * c + 0] = e[4 * c + 0];
            out[4 * c + 1] = e[4 * c + 1];
            out[4 * c + 2] = 2.0f * e[4 * c + 2] - e[4 * c + 3];
            out[4 * c + 3] = e[4 * c + 3];
        }
    }

private:
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<stCtrl> m_Ctrl;
    secGraphEngine* m_Sectors = nullptr;
    secGraphQuadTree* m_Quads = nullptr;
    qgCamera m_Camera;
    qmFrustum m_Volume;
};

bool StartEngine(benchmark::State& state, bool gl)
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
        return false;
    }
    return true;
}

void RunForest(benchmark::State& state, bool gl, bool path)
{
    if (!StartEngine(state, gl))
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    {
        Forest forest;
        if (!forest.Build(*engine))
        {
            state.SkipWithError("the sample trees did not compute");
            forest.Release();
            qgEngineDx::Destroy();
            return;
        }
        uint64_t frames = 0, drawn = 0;
        // One round of the path first: every model's buffers and levels warm.
        for (uint32_t step = 0; step < s_PathSteps; ++step)
            forest.Frame(step);
        const uint32_t draws0 = engine->GetDeviceCounters().m_DrawCalls;
        const uint32_t triangles0 = engine->GetDeviceCounters().m_Primitives;
        forest.m_WalkTime = forest.m_RenderTime = 0.0;
        for (auto _ : state)
        {
            drawn += forest.Frame(path ? uint32_t(frames % s_PathSteps) : 0u);
            if (gl)
                engine->GetDevice().Finish();
            ++frames;
        }
        state.counters["visible/frame"] = double(drawn) / double(frames);
        state.counters["cull ms/frame"] = forest.m_WalkTime / double(frames);
        state.counters["render ms/frame"] = forest.m_RenderTime / double(frames);
        state.counters["draws/frame"] = double(engine->GetDeviceCounters().m_DrawCalls - draws0) / double(frames);
        state.counters["triangles/frame"] =
            double(engine->GetDeviceCounters().m_Primitives - triangles0) / double(frames);
        forest.Release();
    }
    qgEngineDx::Destroy();
    if (gl)
        pfWindowShutdown();
}

void BM_ForestPathNullDevice(benchmark::State& state)
{
    RunForest(state, false, true);
}
BENCHMARK(BM_ForestPathNullDevice)->Unit(benchmark::kMillisecond);

void BM_ForestFirstViewGL(benchmark::State& state)
{
    RunForest(state, true, false);
}
BENCHMARK(BM_ForestFirstViewGL)->Unit(benchmark::kMillisecond);

// The peer: the first view's trees, split as the controller drew them, in static buffers of a plain program.
void BM_ForestFirstViewPlainGL(benchmark::State& state)
{
    if (!StartEngine(state, false))
        return;
    benchTreePeer::Geometry geometry;
    float matrix[16];
    {
        Forest forest;
        if (!forest.Build(*qgEngineDx::Get()))
        {
            state.SkipWithError("the sample trees did not compute");
            forest.Release();
            qgEngineDx::Destroy();
            return;
        }
        std::vector<std::vector<stTree*>> full, far;
        forest.Split(0, full, far);
        uint32_t near = 0, billboards = 0;
        for (uint32_t m = 0; m < 16; ++m)
        {
            near += uint32_t(full[m].size());
            billboards += uint32_t(far[m].size());
        }
        state.counters["full detail"] = near;
        state.counters["billboards"] = billboards;
        geometry = benchTreePeer::Build(forest.Models(), full, far);
        forest.GLMatrix(0, matrix);
        forest.Release();
    }
    qgEngineDx::Destroy();
    benchTreePeer::Run(state, geometry, s_Width, s_Height, matrix);
}
BENCHMARK(BM_ForestFirstViewPlainGL)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
