// bench_sectors: the sector quad tree of a large city (20,000 objects on a 24-patch map): inserting the objects,
// the cull and depth sort of a frame and the reflection's cull, against a brute-force sphere test of every object;
// the sector graph of 100,000 nodes (5,000 buildings of 20 nodes) culled and sorted through the graph engine's
// actions, against a brute-force sphere test and sort of every node; and a chain of 200,000 nodes walked and ended.
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "qmOverlayDraw.h"
#include "qmRay.h"
#include "secActionReflectionCulling.h"
#include "secFrustumTest.h"
#include "secGraphEngine.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgActionContext.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "sgPriorityList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The city: 2,000 buildings, 15,000 pieces of street furniture and 3,000 road pieces spread over the map by a
// fixed linear congruential sequence, each a sector graphic with one mesh.
struct City
{
    secSectorController m_Controller;
    secGraphModule* m_Module = nullptr;
    std::vector<secGraphicVH*> m_Objects;
    qmFrustum m_Volume;

    City()
    {
        m_Controller.Ignite("");
        m_Module = GetSecGraphModule();
        uint32_t state = 12345;
        auto next = [&state](float range) {
            state = state * 214013u + 2531011u;
            return float((state >> 16) & 0x7FFF) / 32767.0f * range;
        };
        const sgMesh::Vertex vertices[3] = {{0, 0, 0, 0xFFFFFFFF}, {10, 0, 0, 0xFFFFFFFF}, {0, 10, 0, 0xFFFFFFFF}};
        const uint16_t triangle[3] = {0, 1, 2};
        const struct
        {
            int count;
            float radius;
        } kinds[] = {{2000, 1500.0f}, {15000, 120.0f}, {3000, 800.0f}};
        const float size = 192.0f * 800.0f;
        for (const auto& kind : kinds)
            for (int i = 0; i < kind.count; ++i)
            {
                secGraphicVH* object = qkNEW(sgNode::s_MemCategory, secGraphicVH);
                object->SetLocalPosition(next(size), next(size), 3750.0f);
                object->SetBoundingSphere(0, 0, 0, kind.radius);
                sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
                mesh->SetGeometry(vertices, 3, triangle, 3);
                mesh->SetFather(object);
                m_Module->InsertInQuadTree(object);
                m_Objects.push_back(object);
            }
        // The game camera above the city, looking across a quarter of it.
        qmMatrix view;
        view.LookAtRH(P3f(40000, 40000, 30000), P3f(70000, 70000, 3750), P3f(0, 0, 1));
        qmMatrix projection;
        projection.PerspectiveFovYRH(0.8f, 4.0f / 3.0f, 100.0f, 100000.0f);
        m_Volume.FromMatrices(view, projection, false);
        m_Volume.ComputePlanes();
    }
    ~City() { m_Controller.Shutdown(); }
};

City& TheCity()
{
    static City* s_City = new City;
    return *s_City;
}

// The module's rebuild: a new tree of 341 squares, and every object of the old one inserted into it.
void BM_InsertAll(benchmark::State& state)
{
    City& city = TheCity();
    for (auto _ : state)
        city.m_Module->RebuildQuadTree();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(city.m_Objects.size()));
}
BENCHMARK(BM_InsertAll)->Unit(benchmark::kMillisecond);

// A frame's cull (the culling walk through the quad tree and the objects' sphere tests) and depth sort.
void BM_CullAndSort(benchmark::State& state)
{
    City& city = TheCity();
    sgActionCtrl& actions = *city.m_Module->GetActionController();
    qkVector<sgActionDepthSort::Entry> entries;
    const float eye[3] = {40000, 40000, 30000};
    for (auto _ : state)
    {
        actions.GetCulling().Traverse(city.m_Module->GetGraph(), city.m_Volume);
        actions.GetDepthSort().Run(actions.GetCulling().GetCollected(), eye, entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["drawn"] = double(entries.size());
    state.counters["tested"] = double(actions.GetCulling().GetTestedCount());
    state.counters["collected"] = double(actions.GetCulling().GetCollected().size());
}
BENCHMARK(BM_CullAndSort)->Unit(benchmark::kMillisecond);

// The reflection's cull of the same frame (the water's own callbacks, which leave the street furniture and the
// particles out) through the engine into the graph module's list: the cull, the depth keys and the sort, against
// the older walk and sort above.
void BM_ReflectionCull(benchmark::State& state)
{
    City& city = TheCity();
    secActionReflectionCulling& culling = *city.m_Module->GetReflectionCulling();
    sgPriorityList& list = city.m_Module->GetOtherViewList();
    for (auto _ : state)
    {
        culling.Run(city.m_Volume, list, city.m_Module->GetGraph());
        benchmark::DoNotOptimize(&list);
    }
    state.counters["drawn"] = double(list.GetLength());
}
BENCHMARK(BM_ReflectionCull)->Unit(benchmark::kMillisecond);

// The peer: every object's world sphere tested against the view volume, from a flat list.
void BM_BruteForceSpheres(benchmark::State& state)
{
    City& city = TheCity();
    struct Sphere
    {
        P3f m_Centre;
        float m_Radius;
    };
    std::vector<Sphere> spheres;
    for (const secGraphicVH* object : city.m_Objects)
    {
        const qmSphere sphere = object->GetFatherBoundingSphere();
        spheres.push_back({sphere.m_Center, sphere.m_Radius});
    }
    std::vector<const Sphere*> visible;
    visible.reserve(spheres.size());
    for (auto _ : state)
    {
        visible.clear();
        for (const Sphere& sphere : spheres)
            if (IsSphereInFrustum(city.m_Volume, sphere.m_Centre, sphere.m_Radius))
                visible.push_back(&sphere);
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["drawn"] = double(visible.size());
}
BENCHMARK(BM_BruteForceSpheres)->Unit(benchmark::kMillisecond);

// The sector graph of 5,000 buildings, each a sector graphic with 19 meshes of its own spread over its site:
// 100,000 nodes below the root of an engine drawing through the sector's action set.
struct BuildingGraph
{
    sgActionCtrl m_Actions{secGraphEngine::KIND_COUNT};
    sgGraphEngine m_Engine{&m_Actions};
    qmFrustum m_Volume;
    struct Sphere
    {
        P3f m_Centre;
        float m_Radius;
    };
    std::vector<Sphere> m_Spheres;

    BuildingGraph()
    {
        secGraphEngine::RegisterCallbacks(m_Actions);
        // The graphic nodes' culling callback reaches the sectors' sphere test through the drawing hooks.
        qmGetOverlayDrawHooks().m_IsSphereInFrustum = &IsSphereInFrustum;
        uint32_t state = 4711;
        auto next = [&state](float range) {
            state = state * 214013u + 2531011u;
            return float((state >> 16) & 0x7FFF) / 32767.0f * range;
        };
        const sgMesh::Vertex vertices[3] = {{0, 0, 0, 0xFFFFFFFF}, {10, 0, 0, 0xFFFFFFFF}, {0, 10, 0, 0xFFFFFFFF}};
        const uint16_t triangle[3] = {0, 1, 2};
        const float size = 192.0f * 800.0f;
        for (int i = 0; i < 5000; ++i)
        {
            secGraphicVH* building = qkNEW(sgNode::s_MemCategory, secGraphicVH);
            const P3f site(next(size), next(size), 3750.0f);
            building->SetLocalPosition(site.x, site.y, site.z);
            building->SetBoundingSphere(0, 0, 0, 1500.0f);
            building->SetFather(m_Engine.GetRoot());
            m_Spheres.push_back({site, 1500.0f});
            for (int son = 0; son < 19; ++son)
            {
                sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
                mesh->SetGeometry(vertices, 3, triangle, 3);
                const P3f offset(next(2000.0f) - 1000.0f, next(2000.0f) - 1000.0f, next(300.0f));
                mesh->SetLocalPosition(offset.x, offset.y, offset.z);
                mesh->SetFather(building);
                m_Spheres.push_back({site + offset, 10.0f});
            }
        }
        qmMatrix view;
        view.LookAtRH(P3f(40000, 40000, 30000), P3f(70000, 70000, 3750), P3f(0, 0, 1));
        qmMatrix projection;
        projection.PerspectiveFovYRH(0.8f, 4.0f / 3.0f, 100.0f, 100000.0f);
        m_Volume.FromMatrices(view, projection, false);
        m_Volume.ComputePlanes();
        m_Engine.Reserve(100001);
    }
};

BuildingGraph& TheBuildings()
{
    static BuildingGraph* s_Graph = new BuildingGraph;
    return *s_Graph;
}

// A frame's cull of the 100,000 nodes and the depth sort of what it lists, through the older drawables' walk
// (which the shadow pass took before it culled through the priority list).
void BM_FrustumCullAndSort100k(benchmark::State& state)
{
    BuildingGraph& graph = TheBuildings();
    sgActionCtrl& actions = graph.m_Actions;
    qkVector<sgActionDepthSort::Entry> entries;
    entries.reserve(100001);
    const float eye[3] = {40000, 40000, 30000};
    for (auto _ : state)
    {
        actions.GetCulling().Traverse(graph.m_Engine.GetRoot(), graph.m_Volume);
        actions.GetDepthSort().Run(actions.GetCulling(), eye, entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["nodes"] = 100001;
    state.counters["drawn"] = double(entries.size());
}
BENCHMARK(BM_FrustumCullAndSort100k)->Unit(benchmark::kMillisecond);

// The same frame's cull through the engine's priority list: the culling action evaluated over the graph (each
// mesh tested against its own sphere), its depth-sort keys and the stable sort of the list.
void BM_PriorityCullAndSort100k(benchmark::State& state)
{
    BuildingGraph& graph = TheBuildings();
    for (auto _ : state)
    {
        graph.m_Engine.FrustumCull(graph.m_Volume, nullptr);
        benchmark::DoNotOptimize(&graph.m_Engine.GetPriorityList());
    }
    state.counters["nodes"] = 100001;
    state.counters["drawn"] = double(graph.m_Engine.GetPriorityList().GetLength());
}
BENCHMARK(BM_PriorityCullAndSort100k)->Unit(benchmark::kMillisecond);

// The floor: every node's world sphere tested from a flat list and the visible ones sorted by distance.
void BM_BruteForceCullAndSort100k(benchmark::State& state)
{
    BuildingGraph& graph = TheBuildings();
    const P3f eye(40000, 40000, 30000);
    struct Listed
    {
        float m_Distance;
        const BuildingGraph::Sphere* m_Sphere;
    };
    std::vector<Listed> visible;
    visible.reserve(graph.m_Spheres.size());
    for (auto _ : state)
    {
        visible.clear();
        for (const BuildingGraph::Sphere& sphere : graph.m_Spheres)
            if (IsSphereInFrustum(graph.m_Volume, sphere.m_Centre, sphere.m_Radius))
            {
                const P3f d = sphere.m_Centre - eye;
                visible.push_back({std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), &sphere});
            }
        std::stable_sort(visible.begin(), visible.end(),
                         [](const Listed& a, const Listed& b) { return a.m_Distance < b.m_Distance; });
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["drawn"] = double(visible.size());
}
BENCHMARK(BM_BruteForceCullAndSort100k)->Unit(benchmark::kMillisecond);

bool CountNode(sgNode*, sgActionContext&)
{
    return true;
}

// A chain of 200,000 nodes below a root: walked by an action with a callback on every node.
void BM_DeepChainWalk(benchmark::State& state)
{
    sgNode root;
    sgNode* leaf = &root;
    for (int i = 0; i < 200000; ++i)
    {
        sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
        node->SetFather(leaf);
        leaf = node;
    }
    sgActionContext action(2);
    action.SetTypeCallback(1, &CountNode);
    for (auto _ : state)
    {
        action.Traverse(&root);
        benchmark::DoNotOptimize(action.GetCalledCount());
    }
    state.counters["nodes"] = double(action.GetCalledCount());
}
BENCHMARK(BM_DeepChainWalk)->Unit(benchmark::kMillisecond);

// The same chain's end: destroying its first node destroys the 200,000 (the building is not timed).
void BM_DeepChainEnd(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        sgNode* first = qkNEW(sgNode::s_MemCategory, sgNode);
        sgNode* leaf = first;
        for (int i = 1; i < 200000; ++i)
        {
            sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
            node->SetFather(leaf);
            leaf = node;
        }
        state.ResumeTiming();
        qkDELETE(first);
    }
}
BENCHMARK(BM_DeepChainEnd)->Unit(benchmark::kMillisecond);

// A pick through 100,000 nodes: 2,000 boxes of 12 triangles on a grid, each under 49 plain nodes, and a ray
// from above onto one of them, all hits asked (every mesh's own test runs).
struct PickGraph
{
    sgActionCtrl m_Actions{secGraphEngine::KIND_COUNT};
    sgGraphEngine m_Engine{&m_Actions};
    sgPickQuery m_Query;
    // The floor's world triangles, three corners each.
    std::vector<P3f> m_Triangles;

    PickGraph()
    {
        const sgMesh::Vertex corners[8] = {{0, 0, 0, 0u},  {10, 0, 0, 0u},  {10, 10, 0, 0u},  {0, 10, 0, 0u},
                                           {0, 0, 10, 0u}, {10, 0, 10, 0u}, {10, 10, 10, 0u}, {0, 10, 10, 0u}};
        const uint16_t faces[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                    1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
        for (int i = 0; i < 2000; ++i)
        {
            sgNode* father = m_Engine.GetRoot();
            for (int level = 0; level < 49; ++level)
            {
                sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
                node->SetFather(father);
                // Half of the plain nodes are siblings, half a chain: a walk of depth and breadth.
                if (level % 2 == 0)
                    father = node;
            }
            sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
            mesh->SetGeometry(corners, 8, faces, 36);
            const P3f at(float(i % 50) * 40.0f, float(i / 50) * 40.0f, 0.0f);
            mesh->SetLocalPosition(at.x, at.y, at.z);
            mesh->SetFather(father);
            for (const uint16_t index : faces)
                m_Triangles.push_back(P3f(corners[index].m_X, corners[index].m_Y, corners[index].m_Z) + at);
        }
        m_Query.m_Origin = P3f(845, 805, 100);
        m_Query.m_Direction = P3f(0, 0, -1);
        m_Query.m_AllHits = true;
    }
};

void BM_Pick100k(benchmark::State& state)
{
    static PickGraph* s_Graph = new PickGraph;
    sgPickHitList hits;
    sgNode* picked = nullptr;
    for (auto _ : state)
    {
        hits.clear();
        picked = s_Graph->m_Engine.Pick(hits, s_Graph->m_Query);
        benchmark::DoNotOptimize(picked);
    }
    state.counters["hits"] = double(hits.size());
    state.counters["picked"] = picked != nullptr ? 1.0 : 0.0;
}
BENCHMARK(BM_Pick100k)->Unit(benchmark::kMillisecond);

// The floor: the ray against every triangle of the 2,000 boxes, from a flat list in world space.
void BM_PickFloor(benchmark::State& state)
{
    static PickGraph* s_Graph = new PickGraph;
    qmRay ray;
    ray.m_Origin = s_Graph->m_Query.m_Origin;
    ray.m_Direction = s_Graph->m_Query.m_Direction;
    uint32_t hits = 0;
    for (auto _ : state)
    {
        hits = 0;
        const std::vector<P3f>& t = s_Graph->m_Triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3)
        {
            P3f point;
            hits += qmRayTriangleIntersect(point, t[i], t[i + 1], t[i + 2], ray, nullptr) != 0 ||
                    qmRayTriangleIntersect(point, t[i], t[i + 2], t[i + 1], ray, nullptr) != 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_PickFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
