// bench_lightsets: the engine's light-set pass for 20,000 meshes and 32 lights, against a flat loop that scores
// every sphere against every light by distance alone (the floor).
#include "qkMem.h"
#include "qmSphere.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// 20,000 meshes on a 200 x 100 grid 50 apart, each of radius 10, in groups of 100, and 32 point lights of range
// 300 over the grid (each reaches about a hundred meshes).
struct LightGraph
{
    sgActionCtrl m_Actions{49};
    sgGraphEngine m_Engine{&m_Actions};
    std::vector<qmSphere> m_Spheres;
    std::vector<P3f> m_Lights;

    LightGraph()
    {
        const sgMesh::Vertex corners[4] = {{-7, -7, 0, 0u}, {7, -7, 0, 0u}, {7, 7, 0, 0u}, {-7, 7, 0, 0u}};
        const uint16_t faces[6] = {0, 1, 2, 0, 2, 3};
        sgNode* group = nullptr;
        for (int i = 0; i < 20000; ++i)
        {
            if (i % 100 == 0)
            {
                group = qkNEW(sgNode::s_MemCategory, sgNode);
                group->SetFather(m_Engine.GetRoot());
            }
            sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
            mesh->SetGeometry(corners, 4, faces, 6);
            const P3f at(float(i % 200) * 50.0f, float(i / 200) * 50.0f, 0.0f);
            mesh->SetLocalPosition(at.x, at.y, at.z);
            mesh->SetFather(group);
            // As a frame's walk would have left it before the pass.
            mesh->GetWorldMatrix();
            m_Spheres.push_back(qmSphere(at, mesh->GetBoundingSphere().m_Radius));
        }
        for (int i = 0; i < 32; ++i)
        {
            sgLight* light = qkNEW(sgNode::s_MemCategory, sgLight);
            light->SetType(lgtLightMdl::Point);
            light->SetDiffuse(0xFFFFFFFFu);
            light->SetRange(300.0f);
            light->SetUseAttenuation(true);
            const P3f at(float(i % 8) * 1250.0f + 600.0f, float(i / 8) * 1250.0f + 600.0f, 50.0f);
            light->SetLocalPosition(at.x, at.y, at.z);
            light->SetFather(m_Engine.GetRoot());
            m_Lights.push_back(at);
        }
    }
};

LightGraph& Graph()
{
    static LightGraph* s_Graph = new LightGraph;
    return *s_Graph;
}

void BM_PrepareLightsets20k(benchmark::State& state)
{
    LightGraph& graph = Graph();
    for (auto _ : state)
        graph.m_Engine.PrepareLightsets();
    size_t entries = 0;
    for (uint32_t g = 0; g < graph.m_Engine.GetRoot()->GetNbSons(); ++g)
    {
        const sgNode* group = graph.m_Engine.GetRoot()->GetSon(g);
        for (uint32_t i = 0; i < group->GetNbSons(); ++i)
            if (group->GetSon(i)->IsType(sgNode::Type_Mesh))
                entries += static_cast<const sgMesh*>(group->GetSon(i))->GetLights().size();
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_PrepareLightsets20k)->Unit(benchmark::kMillisecond);

// The floor: every sphere against every light, the distance factor alone, from flat arrays.
void BM_PrepareLightsetsFloor(benchmark::State& state)
{
    LightGraph& graph = Graph();
    size_t entries = 0;
    for (auto _ : state)
    {
        entries = 0;
        for (const qmSphere& sphere : graph.m_Spheres)
            for (const P3f& light : graph.m_Lights)
            {
                const P3f d = sphere.m_Center - light;
                const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) - sphere.m_Radius;
                entries += distance < 300.0f ? 1 : 0;
            }
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_PrepareLightsetsFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
