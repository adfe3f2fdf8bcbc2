// render_city: whole frames of a generated city (sizes S, M and L, with ground carpets under buildings) along a
// camera path of 600 frames through the street, game and overview cameras, drawn at 1024 x 768 on the GL device (EGL,
// llvmpipe without a GPU) and on the null device (the processor's share alone); the city is also written to a folder
// that gl_peer, the plain OpenGL program doing the same draws, reads and draws, and the two are compared. Also the GL
// device's cost of a draw call, a state change and a texture bind.
//
// With --shader, the city's meshes alone (no carpets, no billboards), each drawn through a shader of its own: "base"
// a two-pass shdShader, "fx" an effect shader lit by eight lights through its light array; gl_peer runs the same
// mode. With --fires N, N buildings spread over the city burn (the sector controller's fire and smoke particles
// from the sample data's particle files, stepped and drawn each frame): the null device runs the city without and
// with them, then the GL device with them beside gl_peer, which draws the same live particles frame by frame. With
// --bb, the billboards load their look from the sample ".bb" settings files and face the camera.
// With --meshes bank, the city's meshes alone written as mesh folders, loaded through the mesh bank and drawn by
// mshMesh::Render; gl_peer draws the same meshes with its plain program.
//
// With --perfview MODE, the effect shader mode's meshes under the performance view in that mode (drawcalls,
// optimal, delta, wire, filled); gl_peer runs the effect shader mode beside it.
//
// With --materials, the meshes alone through the fixed-function shaders of the sample materials (in turn); gl_peer
// draws them with one lit, textured program and the same pictures.
//
// render_city [--size S|M|L]... [--frames N] [--write FOLDER] [--no-peer] [--device gl|null] [--trace FILE]
//             [--shader base|fx] [--materials] [--fires N] [--bb] [--meshes bank] [--perfview MODE] [--post]
//
// With --post, the post effects alone (renderCityPost.h): tint, blur and streaks over a frame, then the lens flare
// and its occlusion queries; gl_peer --post draws the same passes.
//
// With --shadows depth|float (renderCityShadows.h), the meshes alone on GL with the sun's shadow map on that path
// each frame and the ground receiving it; gl_peer --shadows draws the same casters depth-only into a map.
//
// With --game-shaders all, the same buildings, the street furniture as lamp posts queued ten to a call, bridges,
// 300 people skinned on the card and 200 cars as one instance list (renderCityGameExtras.h); gl_peer --shader game
// --all draws the same pieces with instanced arrays and the people's bones in a uniform array.
//
// With --game-shaders buildings (renderCityGameShaders.h), the meshes alone through the game's building shader with
// the sample building's materials, and the 256 variants' compile time; with --glow also the frame's glow after the
// scene. gl_peer --shader game (and --glow) draws them with one lit, textured program (and the same copies, blurs and
// add).
#include "pfWindowSystem.h"
#include "renderCityBillboards.h"
#include "renderCityGameShaders.h"
#include "renderCityMaterials.h"
#include "renderCityMeshes.h"
#include "renderCityParticles.h"
#include "renderCityPerfView.h"
#include "renderCityPost.h"
#include "renderCityScene.h"
#include "renderCityShaded.h"
#include "renderCityShadows.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using rcCity::Split;

// With --trace, each frame's line: size, device, frame, milliseconds, draws, the split, allocations, and the
// draws of the graph and of the carpets.
std::FILE* s_Trace = nullptr;
const char* s_TraceSize = "";

struct Figures
{
    double m_P50 = 0, m_P99 = 0, m_Max = 0;
    double m_Draws = 0, m_Triangles = 0, m_States = 0, m_Worlds = 0;
    Split m_Split;
    uint64_t m_LateAllocations = 0;
    uint32_t m_LateFrames = 0;
    bool m_Ran = false;
};

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}

// The sample carpet effect, read from the sources' data folder.
std::string CarpetEffect()
{
#ifdef VH_SOURCE_DIR
    return std::string(VH_SOURCE_DIR) + "/data/Shader/Carpet_2.fx";
#else
    return std::string();
#endif
}

// With --bb, the billboards take their look from the sample data's ".bb" settings files.
bool s_BillboardSettings = false;

// The sample data's billboard folder.
std::string BillboardFolder()
{
#ifdef VH_SOURCE_DIR
    return std::string(VH_SOURCE_DIR) + "/data/Billboard";
#else
    return std::string();
#endif
}

// The sample data's particle folder, which holds the fire and smoke files.
std::string ParticleFolder()
{
#ifdef VH_SOURCE_DIR
    return std::string(VH_SOURCE_DIR) + "/data/Particles";
#else
    return std::string();
#endif
}

// The city drawn along the path on one device, with as many burning buildings as asked; with a folder, the
// carpet draws written to it after the frames.
Figures RunEngine(const rcCity::Scene& scene, const char* device, uint32_t frames, const std::string& folder,
                  uint32_t fires = 0)
{
    Figures figures;
    qgEngineDx* engine = rcCity::StartEngine(device, 1024, 768);
    if (engine == nullptr)
        return figures;
    {
        rcCity::Viewer viewer(scene, CarpetEffect(), fires, ParticleFolder());
        if (s_BillboardSettings)
            std::printf("%s: %u billboards from their settings files\n", device,
                        rcCity::LoadBillboardSettings(BillboardFolder()));
        if (fires != 0)
            std::printf("%s: %u fire and smoke nodes on %u burning buildings\n", device, viewer.GetFireNodes(), fires);
        if (!scene.m_Carpets.empty() && viewer.GetCarpetDraw() == nullptr)
            std::printf("%s: the carpets were not made\n", device);
        pfRenderDevice& dev = engine->GetDevice();
        // With fires and a folder, each frame's live particles are written for the peer, after the frame's time.
        std::FILE* particles =
            fires != 0 && !folder.empty() ? std::fopen((folder + "/particles.bin").c_str(), "wb") : nullptr;
        if (particles != nullptr)
        {
            const uint32_t header[2] = {1, frames};
            std::fwrite("VHPT", 1, 4, particles);
            std::fwrite(header, 4, 2, particles);
        }
        std::vector<uint32_t> queued;
        std::vector<double> times;
        for (uint32_t f = 0; f < frames; ++f)
        {
            const pfDeviceCounters before = dev.GetCounters();
            const uint64_t allocations = rcCity::CountAllocations();
            Split split;
            const Clock::time_point start = Clock::now();
            viewer.Frame(scene.m_Path[f % scene.m_Path.size()], &split);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            const uint64_t made = rcCity::CountAllocations() - allocations;
            if (particles != nullptr)
                rcCity::WriteParticleFrame(particles, viewer.GetFireClouds(), queued);
            const pfDeviceCounters& after = dev.GetCounters();
            figures.m_Draws += after.m_DrawCalls - before.m_DrawCalls;
            figures.m_Triangles += after.m_Primitives - before.m_Primitives;
            figures.m_States += after.m_StateChanges - before.m_StateChanges;
            figures.m_Worlds += after.m_WorldMatrixSets - before.m_WorldMatrixSets;
            figures.m_Split.m_Cull += split.m_Cull;
            figures.m_Split.m_Draw += split.m_Draw;
            figures.m_Split.m_Carpets += split.m_Carpets;
            figures.m_Split.m_Finish += split.m_Finish;
            figures.m_Split.m_Fires += split.m_Fires;
            if (s_Trace != nullptr)
                std::fprintf(s_Trace, "%s %s %u %.3f %llu %.3f %.3f %.3f %.3f %llu %llu %llu\n", s_TraceSize, device, f,
                             times.back(), static_cast<unsigned long long>(after.m_DrawCalls - before.m_DrawCalls),
                             split.m_Cull, split.m_Draw, split.m_Carpets, split.m_Finish,
                             static_cast<unsigned long long>(made), static_cast<unsigned long long>(split.m_GraphDraws),
                             static_cast<unsigned long long>(split.m_CarpetDraws));
            if (f >= 100)
            {
                figures.m_LateAllocations += made;
                ++figures.m_LateFrames;
            }
        }
        const double n = double(frames);
        figures.m_Draws /= n;
        figures.m_Triangles /= n;
        figures.m_States /= n;
        figures.m_Worlds /= n;
        figures.m_Split.m_Cull /= n;
        figures.m_Split.m_Draw /= n;
        figures.m_Split.m_Carpets /= n;
        figures.m_Split.m_Finish /= n;
        figures.m_Split.m_Fires /= n;
        figures.m_P50 = Percentile(times, 0.50);
        figures.m_P99 = Percentile(times, 0.99);
        figures.m_Max = *std::max_element(times.begin(), times.end());
        figures.m_Ran = true;
        if (!folder.empty() && viewer.GetCarpetDraw() != nullptr &&
            !rcCity::WriteCarpets(*viewer.GetCarpetDraw(), folder))
            std::printf("%s: the carpets cannot be written to %s\n", device, folder.c_str());
        if (particles != nullptr && std::fclose(particles) != 0)
            std::printf("%s: the particles cannot be written to %s\n", device, folder.c_str());
        if (!folder.empty() && s_BillboardSettings && !rcCity::WriteBillboards(folder))
            std::printf("%s: the billboards cannot be written to %s\n", device, folder.c_str());
    }
    qgEngineDx::Destroy();
    pfWindowShutdown();
    return figures;
}

// The sample-free effect of the lit shader mode, beside the benchmark's sources.
std::string LitEffect()
{
#ifdef VH_SOURCE_DIR
    return std::string(VH_SOURCE_DIR) + "/bench/RenderCityLit.fx";
#else
    return std::string();
#endif
}

// The city's meshes through their shaders along the path on one device.
template <class Viewer = rcCity::ShadedViewer>
Figures RunShaded(const rcCity::Scene& scene, const char* device, uint32_t frames, typename Viewer::Mode mode)
{
    Figures figures;
    qgEngineDx* engine = rcCity::StartEngine(device, 1024, 768);
    if (engine == nullptr)
        return figures;
    {
        Viewer viewer(scene, mode, LitEffect());
        if (viewer.IsReady())
        {
            pfRenderDevice& dev = engine->GetDevice();
            std::vector<double> times;
            for (uint32_t f = 0; f < frames; ++f)
            {
                const pfDeviceCounters before = dev.GetCounters();
                const uint64_t allocations = rcCity::CountAllocations();
                const Clock::time_point start = Clock::now();
                viewer.Frame(scene.m_Path[f % scene.m_Path.size()]);
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                const pfDeviceCounters& after = dev.GetCounters();
                figures.m_Draws += after.m_DrawCalls - before.m_DrawCalls;
                figures.m_Triangles += after.m_Primitives - before.m_Primitives;
                figures.m_States += after.m_StateChanges - before.m_StateChanges;
                figures.m_Worlds += after.m_WorldMatrixSets - before.m_WorldMatrixSets;
                if (f >= 100)
                {
                    figures.m_LateAllocations += rcCity::CountAllocations() - allocations;
                    ++figures.m_LateFrames;
                }
            }
            const double n = double(frames);
            figures.m_Draws /= n;
            figures.m_Triangles /= n;
            figures.m_States /= n;
            figures.m_Worlds /= n;
            figures.m_P50 = Percentile(times, 0.50);
            figures.m_P99 = Percentile(times, 0.99);
            figures.m_Max = *std::max_element(times.begin(), times.end());
            figures.m_Ran = true;
        }
        else
            std::printf("%s: the shaders were not made\n", device);
    }
    qgEngineDx::Destroy();
    pfWindowShutdown();
    return figures;
}

void Print(const char* size, const char* who, const Figures& f, bool engine)
{
    std::printf("%-2s %-7s p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms | %7.0f draws %9.0f triangles %7.0f state changes",
                size, who, f.m_P50, f.m_P99, f.m_Max, f.m_Draws, f.m_Triangles, f.m_States);
    // The shader modes time whole frames only: their split stays empty.
    const Split& split = f.m_Split;
    if (engine && split.m_Cull + split.m_Draw + split.m_Carpets + split.m_Finish > 0.0)
        std::printf(" + %.0f world matrices | fires %.2f, cull %.2f, sort and draw %.2f, carpets %.2f, end and wait "
                    "%.2f ms | allocations after frame 100: %llu",
                    f.m_Worlds, split.m_Fires, split.m_Cull, split.m_Draw, split.m_Carpets, split.m_Finish,
                    static_cast<unsigned long long>(f.m_LateAllocations));
    else if (engine)
        std::printf(" + %.0f world matrices | allocations after frame 100: %llu", f.m_Worlds,
                    static_cast<unsigned long long>(f.m_LateAllocations));
    std::printf("\n");
    std::fflush(stdout);
}

// Runs the peer on the folder and reads its figures line ("figures p50 p99 max draws triangles states").
Figures RunPeer(const std::string& folder, uint32_t frames, const std::string& shader)
{
    Figures figures;
#ifdef VH_GL_PEER
    const std::string command = std::string("'") + VH_GL_PEER + "' --frames " + std::to_string(frames) +
                                (shader.empty() ? std::string() : " --shader " + shader) + " '" + folder + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return figures;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        if (std::sscanf(line, "figures %lf %lf %lf %lf %lf %lf", &figures.m_P50, &figures.m_P99, &figures.m_Max,
                        &figures.m_Draws, &figures.m_Triangles, &figures.m_States) == 6)
            figures.m_Ran = true;
    pclose(pipe);
#else
    (void)folder;
    (void)frames;
    (void)shader;
#endif
    return figures;
}

// The GL device's costs: 20,000 draws of one small triangle each from one buffer, once with nothing changed
// between them, once with a render state changed before each, once with the texture changed before each, once
// with the vertex buffer changed before each (two buffers of the same triangles in turn).
void MeasureDeviceCosts()
{
    qgEngineDx* engine = rcCity::StartEngine("gl", 1024, 768);
    if (engine == nullptr)
    {
        std::printf("device costs: no GL device\n");
        return;
    }
    pfRenderDevice& device = engine->GetDevice();
    constexpr uint32_t draws = 20000;
    struct Vertex
    {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    const uint32_t fvf = pfD3DFVF_XYZ | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1;
    std::array<pfRenderBuffer*, 2> buffers{};
    for (pfRenderBuffer*& made : buffers)
    {
        device.CreateVertexBuffer(draws * 3 * sizeof(Vertex), 0x8, fvf, pfD3DPOOL_MANAGED, made);
        void* bytes = nullptr;
        if (made == nullptr || made->Lock(0, 0, bytes, 0) != pfD3D_OK)
        {
            std::printf("device costs: no vertex buffer\n");
            qgEngineDx::Destroy();
            pfWindowShutdown();
            return;
        }
        auto* v = static_cast<Vertex*>(bytes);
        for (uint32_t i = 0; i < draws; ++i)
        {
            const float x = float(i % 200) * 0.01f - 1.0f, y = float(i / 200) * 0.02f - 1.0f;
            v[3 * i + 0] = {x, y, 0.5f, 0xFFFFFFFFu, 0, 0};
            v[3 * i + 1] = {x + 0.004f, y, 0.5f, 0xFFFFFFFFu, 1, 0};
            v[3 * i + 2] = {x, y + 0.004f, 0.5f, 0xFFFFFFFFu, 0, 1};
        }
        made->Unlock();
    }
    pfRenderBuffer* buffer = buffers[0];
    std::array<pfRenderTexture*, 2> textures{};
    for (pfRenderTexture*& texture : textures)
    {
        device.CreateTexture(4, 4, 1, 0, pfD3DFMT_A8R8G8B8, texture);
        pfD3DLOCKED_RECT locked;
        if (texture != nullptr && texture->LockRect(0, locked, nullptr, 0) == pfD3D_OK)
        {
            std::memset(locked.pBits, &texture == &textures[0] ? 0xFF : 0x80, 4 * 4 * 4);
            texture->UnlockRect(0);
        }
    }
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    auto run = [&](int change) {
        double best = 1e30;
        for (int repeat = 0; repeat < 5; ++repeat)
        {
            device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
            device.BeginScene();
            device.SetTransform(pfD3DTS_WORLD, identity);
            device.SetTransform(pfD3DTS_VIEW, identity);
            device.SetTransform(pfD3DTS_PROJECTION, identity);
            device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
            device.SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
            device.SetTexture(0, textures[0]);
            device.SetFVF(fvf);
            device.SetStreamSource(0, buffer, 0, sizeof(Vertex));
            device.Finish();
            const Clock::time_point start = Clock::now();
            for (uint32_t i = 0; i < draws; ++i)
            {
                if (change == 1)
                    device.SetRenderState(pfD3DRS_ALPHABLENDENABLE, i & 1);
                else if (change == 2)
                    device.SetTexture(0, textures[i & 1]);
                else if (change == 3)
                    device.SetStreamSource(0, buffers[i & 1], 0, sizeof(Vertex));
                device.DrawPrimitive(pfD3DPT_TRIANGLELIST, 3 * i, 1);
            }
            device.Finish();
            best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            device.EndScene();
        }
        return best / double(draws);
    };
    const double draw = run(0), state = run(1), bind = run(2), switched = run(3);
    std::printf("GL device costs (llvmpipe, best of 5 runs of %u draws): a draw call %.2f us, a state change "
                "%.2f us more, a texture bind %.2f us more, a vertex buffer change %.2f us more\n",
                draws, draw, state - draw, bind - draw, switched - draw);
    for (pfRenderTexture* texture : textures)
        device.ReleaseTexture(texture);
    for (pfRenderBuffer* made : buffers)
        device.ReleaseBuffer(made);
    qgEngineDx::Destroy();
    pfWindowShutdown();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<const rcCity::Size*> sizes;
    uint32_t frames = rcCity::kFrames;
    std::string written;
    bool peer = true;
    // Both devices unless one is named (the null device alone, for a profile of the processor's share).
    std::string only;
    std::string shader;
    std::string meshes;
    uint32_t fires = 0;
    std::string perfView;
    rcCity::PerfViewer::Mode perfMode = rcCity::PerfViewer::Mode::DrawCalls;
    bool post = false;
    std::string shadows;
    bool glow = false;
    bool gameAll = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc)
        {
            const std::string name = argv[++i];
            for (const rcCity::Size& size : rcCity::kSizes)
                if (name == size.m_Name)
                    sizes.push_back(&size);
        }
        else if (arg == "--frames" && i + 1 < argc)
            frames = uint32_t(std::max(1, std::atoi(argv[++i])));
        else if (arg == "--write" && i + 1 < argc)
            written = argv[++i];
        else if (arg == "--no-peer")
            peer = false;
        else if (arg == "--device" && i + 1 < argc)
            only = argv[++i];
        else if (arg == "--trace" && i + 1 < argc)
            s_Trace = std::fopen(argv[++i], "w");
        else if (arg == "--shader" && i + 1 < argc &&
                 (std::strcmp(argv[i + 1], "base") == 0 || std::strcmp(argv[i + 1], "fx") == 0))
            shader = argv[++i];
        else if (arg == "--materials")
            shader = "materials";
        else if (arg == "--bb")
            s_BillboardSettings = true;
        else if (arg == "--meshes" && i + 1 < argc && std::strcmp(argv[i + 1], "bank") == 0)
            meshes = argv[++i];
        else if (arg == "--fires" && i + 1 < argc)
            fires = uint32_t(std::max(1, std::atoi(argv[++i])));
        else if (arg == "--perfview" && i + 1 < argc && rcCity::PerfViewer::ParseMode(argv[i + 1], perfMode))
            perfView = argv[++i];
        else if (arg == "--post")
            post = true;
        else if (arg == "--game-shaders" && i + 1 < argc &&
                 (std::strcmp(argv[i + 1], "buildings") == 0 || std::strcmp(argv[i + 1], "all") == 0))
        {
            shader = "game";
            gameAll = std::strcmp(argv[++i], "all") == 0;
        }
        else if (arg == "--glow")
            glow = true;
        else if (arg == "--shadows" && i + 1 < argc &&
                 (std::strcmp(argv[i + 1], "depth") == 0 || std::strcmp(argv[i + 1], "float") == 0))
            shadows = argv[++i];
        else
        {
            std::fprintf(stderr,
                         "usage: render_city [--size S|M|L]... [--frames N] [--write FOLDER] [--no-peer] "
                         "[--device gl|null] [--trace FILE] [--shader base|fx] [--materials] [--fires N] [--bb] "
                         "[--meshes bank] [--perfview drawcalls|optimal|delta|wire|filled] [--post] "
                         "[--shadows depth|float] [--game-shaders buildings|all] [--glow]\n");
            return 2;
        }
    }
    if (post)
        return rcCity::RunPost(frames, peer, only);
    // The view draws the effect shaders' city, beside the peer's effect shader mode.
    if (!perfView.empty())
        shader = "fx";
    if (sizes.empty())
        for (const rcCity::Size& size : rcCity::kSizes)
            sizes.push_back(&size);

    std::printf("render_city: %u frames at 1024 x 768; engine on the GL device (llvmpipe) and the null device, "
                "gl_peer the plain OpenGL 3.3 program\n",
                frames);
    if (!shader.empty())
        std::printf(
            "shader mode %s: the meshes alone, each through %s\n", shader.c_str(),
            shader == "fx"          ? "an effect shader lit by 8 lights"
            : shader == "materials" ? "a sample material's fixed-function shader"
            : shader == "game" && gameAll
                ? "the game shaders (buildings; lamp posts and bridges ten to a call; people skinned on the card; "
                  "cars as one instance list)"
            : shader == "game" ? (glow ? "the building shader, then the glow" : "the building shader")
                               : "a two-pass shdShader");
    if (!perfView.empty())
        std::printf("performance view %s over the effect shaders (gl_peer draws the effect shader mode)\n",
                    perfView.c_str());
    for (const rcCity::Size* size : sizes)
    {
        const rcCity::Scene scene = rcCity::MakeScene(*size, shader.empty() && meshes.empty() && shadows.empty());
        if (!shadows.empty())
        {
            rcCity::RunShadowMode<Figures>(size->m_Name, scene, frames, shadows == "float", peer, Print);
            continue;
        }
        if (!meshes.empty())
        {
            const std::string to = (std::filesystem::temp_directory_path() / "render_city_meshes").string();
            rcCity::RunMeshBankMode(size->m_Name, scene, frames, only, to, [&](const std::string& folder) {
                const Figures plain = RunPeer(folder, frames, std::string());
                return std::pair<double, double>(plain.m_Ran ? plain.m_P50 : 0.0, plain.m_P99);
            });
            std::filesystem::remove_all(to);
            continue;
        }
        if (fires != 0)
        {
            rcCity::EnableParticleDraw();
            // The processor's share of the fires: the same city on the null device without and with them.
            if (only != "gl")
            {
                const Figures without = RunEngine(scene, "null", frames, std::string());
                const Figures with = RunEngine(scene, "null", frames, std::string(), fires);
                if (without.m_Ran && with.m_Ran)
                {
                    Print(size->m_Name, "null", without, true);
                    Print(size->m_Name, "null+", with, true);
                    std::printf("%-2s %u burning buildings on the null device: p50 %.2f -> %.2f ms (%+.2f), p99 %.2f "
                                "-> %.2f ms (%+.2f)\n",
                                size->m_Name, fires, without.m_P50, with.m_P50, with.m_P50 - without.m_P50,
                                without.m_P99, with.m_P99, with.m_P99 - without.m_P99);
                }
            }
            // On the GL device beside the peer, which draws the same particles (and with --bb the same
            // billboards) from the folder.
            if (only != "null")
            {
                const std::string folder =
                    (std::filesystem::temp_directory_path() / ("render_city_fires_" + std::string(size->m_Name)))
                        .string();
                std::filesystem::create_directories(folder);
                const Figures gl = RunEngine(scene, "gl", frames, folder, fires);
                if (gl.m_Ran)
                    Print(size->m_Name, "gl+", gl, true);
                const Figures plain = gl.m_Ran && peer && rcCity::WriteFolder(scene, folder, 1024, 768)
                                          ? RunPeer(folder, frames, std::string())
                                          : Figures();
                if (plain.m_Ran)
                {
                    Print(size->m_Name, "gl_peer", plain, false);
                    std::printf("%-2s engine / peer with %u burning buildings%s: %.2f at p50, %.2f at p99 (goal at M: "
                                "1.5 at most)\n",
                                size->m_Name, fires, s_BillboardSettings ? " and the billboards' settings" : "",
                                gl.m_P50 / plain.m_P50, gl.m_P99 / plain.m_P99);
                }
                else if (gl.m_Ran && peer)
                    std::printf("%-2s gl_peer did not run\n", size->m_Name);
                std::filesystem::remove_all(folder);
            }
            continue;
        }
        s_TraceSize = size->m_Name;
        std::printf("city %s: %u buildings, %u pieces of street furniture, %zu carpets, %zu objects\n", size->m_Name,
                    size->m_Buildings, size->m_Furniture, scene.m_Carpets.size(), scene.m_Objects.size());
        std::string folder = written;
        if (folder.empty())
            folder = (std::filesystem::temp_directory_path() / ("render_city_" + std::string(size->m_Name))).string();
        else if (sizes.size() > 1)
            folder += std::string("/") + size->m_Name;
        std::filesystem::create_directories(folder);
        const rcCity::ShadedViewer::Mode mode =
            shader == "fx" ? rcCity::ShadedViewer::Mode::Effect : rcCity::ShadedViewer::Mode::Base;
        auto run = [&](const char* device, const std::string& to) {
            if (shader == "materials")
                return rcCity::RunMaterials<Figures>(scene, device, frames, to);
            if (shader == "game")
                return rcCity::RunGameShaders<Figures>(scene, device, frames, to, glow, gameAll);
            return shader.empty()     ? RunEngine(scene, device, frames, to)
                   : perfView.empty() ? RunShaded(scene, device, frames, mode)
                                      : RunShaded<rcCity::PerfViewer>(scene, device, frames, perfMode);
        };
        const Figures gl = only != "null" ? run("gl", folder) : Figures();
        const Figures null = only != "gl" ? run("null", std::string()) : Figures();
        if (gl.m_Ran)
            Print(size->m_Name, "gl", gl, true);
        else if (only != "null")
            std::printf("%-2s gl      no GL device\n", size->m_Name);
        if (null.m_Ran)
            Print(size->m_Name, "null", null, true);
        if (null.m_Ran && shader == "game" && null.m_Draws > 0.0)
            std::printf("%-2s null device per building draw: %.2f us at p50\n", size->m_Name,
                        null.m_P50 * 1000.0 / null.m_Draws);
        if (!only.empty())
            peer = false;
        if (!rcCity::WriteFolder(scene, folder, 1024, 768) || (shader == "fx" && !rcCity::WriteLights(folder)))
            std::printf("%-2s cannot write %s\n", size->m_Name, folder.c_str());
        else if (peer)
        {
            const Figures plain = RunPeer(folder, frames,
                                          shader + (shader == "game" && glow ? " --glow" : "") +
                                              (shader == "game" && gameAll ? " --all" : ""));
            if (plain.m_Ran)
            {
                Print(size->m_Name, "gl_peer", plain, false);
                if (gl.m_Ran)
                    std::printf("%-2s engine / peer: %.2f at p50, %.2f at p99 (goal at M: 1.5 at most); null device "
                                "p99 %.2f ms (goal at M: 8 ms)\n",
                                size->m_Name, gl.m_P50 / plain.m_P50, gl.m_P99 / plain.m_P99, null.m_P99);
            }
            else
                std::printf("%-2s gl_peer did not run\n", size->m_Name);
        }
        if (written.empty())
            std::filesystem::remove_all(folder);
    }
    if (only != "null" && shader.empty() && fires == 0 && shadows.empty())
        MeasureDeviceCosts();
    if (s_Trace != nullptr)
        std::fclose(s_Trace);
    return 0;
}
