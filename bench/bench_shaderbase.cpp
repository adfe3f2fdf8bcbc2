// Benchmark of the base shader on the null device: 500 meshes of 100 vertices and 150 triangles, each drawn
// through a two-pass shdShader (Begin, RenderPass for each pass, End), against the peer that draws the same
// buffers twice with the device's own calls and no passes. The device calls per pass are reported.
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgTriMeshdata.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "shdShader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The counts are shared by the scene and both benchmarks, so the two sides draw the same amount:
// 500 meshes twice is 1,000 draws an iteration.
constexpr uint32_t s_Meshes = 500, s_Vertices = 100, s_Triangles = 150;

// Owns the engine for the whole run and one mesh that all 500 shaders build their buffers from.
// Both benchmarks draw those same buffers.
struct Scene
{
    Scene()
    {
        qgEngineDx* engine = qgEngineDx::Create();
        // The null machine is chosen before the device is initialised, so no GPU is needed.
        engine->UseNullMachine(pfDefaultNullMachine());
        engine->InitDirect3D();
        engine->Begin3D(nullptr);
        for (uint32_t i = 0; i < s_Vertices; ++i)
        {
            m_Mesh.m_Positions.push_back(P3f(float(i), float(i % 7), 0.0f));
            m_Mesh.m_Normals.push_back(P3f(0.0f, 0.0f, 1.0f));
            m_Mesh.m_TexCoords[0].push_back(P2f(float(i) / s_Vertices, 0.5f));
        }
        // 7 and 100 share no factor, so the indices reach every vertex and no triangle repeats a
        // corner: the first is 0, 7, 14, and index 15 wraps from 105 to 5.
        for (uint32_t t = 0; t < s_Triangles * 3; ++t)
            m_Mesh.m_Indices.push_back(uint16_t((t * 7) % s_Vertices));
        for (uint32_t m = 0; m < s_Meshes; ++m)
        {
            auto shader = std::make_unique<shdShader>();
            shader->GetDeclaration().Add(2, 0);
            shader->GetDeclaration().Add(2, 3);
            shader->GetDeclaration().AddIndexed(1, 5, 0);
            // Each shader gets two passes of its own with differing states, 1,000 pass objects in
            // all.
            boost::shared_ptr<shdPass> opaque = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
            opaque->SetRenderState(22, 1);
            boost::shared_ptr<shdPass> blended = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
            blended->SetBlend(5, 6);
            blended->SetRenderState(27, 1);
            shader->AddPass(opaque);
            shader->AddPass(blended);
            // The vertex range ends at the last vertex, 99, while the index range is given as 450,
            // three for each triangle.
            shader->CreateBuffer(shdMeshPart{&m_Mesh, 0, s_Vertices - 1, 0, s_Triangles * 3}, 1);
            m_Shaders.push_back(std::move(shader));
        }
    }
    ~Scene()
    {
        // Members are destroyed only after this body ends, so the shaders are cleared by hand
        // while the engine still exists.
        m_Shaders.clear();
        qgEngineDx::Destroy();
    }
    qgTriMeshdata m_Mesh;
    std::vector<std::unique_ptr<shdShader>> m_Shaders;
};

// Built on the first call, which both benchmarks make before their timed loop and before they ask
// the engine for its device.
Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

void BM_ShaderBaseTwoPasses(benchmark::State& state)
{
    Scene& scene = GetScene();
    pfRenderDevice& device = qgEngineDx::Get()->GetDevice();
    uint64_t calls = 0, passes = 0;
    for (auto _ : state)
    {
        device.RecordCalls(true);
        for (const auto& shader : scene.m_Shaders)
        {
            // Begin gives the number of passes, which bounds the indices handed to RenderPass
            // before End closes the shader.
            const uint32_t n = shader->Begin(nullptr);
            for (uint32_t p = 0; p < n; ++p)
                shader->RenderPass(p);
            shader->End();
            passes += n;
        }
        // The count is taken before the list is cleared, so each iteration adds only its own
        // calls.
        calls += device.GetCalls().size();
        device.ClearCalls();
        device.RecordCalls(false);
    }
    // The floor of 1 keeps the division defined when no pass was drawn.
    state.counters["calls_per_pass"] = double(calls) / double(std::max<uint64_t>(passes, 1));
    state.SetItemsProcessed(int64_t(state.iterations()) * s_Meshes * 2);
}

// Binds stream, indices and declaration again for every draw, four device calls each, and sets no
// pass states.
void BM_PeerTwoDraws(benchmark::State& state)
{
    Scene& scene = GetScene();
    pfRenderDevice& device = qgEngineDx::Get()->GetDevice();
    for (auto _ : state)
        for (const auto& shader : scene.m_Shaders)
        {
            qgVBDx& vertices = *shader->GetVertexBuffers()[0];
            qgIBDx& indices = *shader->GetIndexBuffers()[0];
            for (int p = 0; p < 2; ++p)
            {
                device.SetStreamSource(0, vertices.GetDeviceBuffer(), 0, vertices.GetStride());
                device.SetIndices(indices.GetDeviceBuffer());
                device.SetVertexDeclaration(shader->GetDeclaration().GetD3DDeclaration());
                device.DrawIndexedPrimitive(4, 0, 0, s_Vertices, 0, s_Triangles);
            }
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_Meshes * 2);
}

} // namespace

BENCHMARK(BM_ShaderBaseTwoPasses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerTwoDraws)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
