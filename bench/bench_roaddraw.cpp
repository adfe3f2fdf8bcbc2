// bench_roaddraw: the road renderer of a city of 5,100 segments (a lattice of 51 × 51 points 4,000 apart on flat
// ground): every cell rebuilt after a load; and a frame's Render on the GL device (llvmpipe) with the road effect
// of the data folder, against a plain OpenGL program that draws the same batches with the effect's own stages
// (the physical peer, goal: 1.5 times its time). The frame also counts its allocations after a warm-up (goal: 0).
#include "cVirtualTable.h"
#include "genCameraModule.h"
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBDx.h"
#include "qkString.h"
#include "shdFXRoad.h"
#include "srdRoadDraw.h"
#include "srdRoadDrawBatch.h"
#include "srdRoadDrawCell.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"

// It has to stand before glcorearb.h, which declares the GL entry points as ordinary functions
// only when this is defined; the peer below calls glCreateShader and the rest directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
// Constant-initialised, so allocations made by static constructors before main find a valid
// counter. Atomic, as any thread may allocate; the benchmark reads only the difference of two
// loads.
std::atomic<uint64_t> s_Allocations{0};
} // namespace

// The replacements pair malloc with free; inlined into a caller, the compiler sees the replaced operator new's
// pointer reach free and warns, which does not apply to a replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    // Relaxed order is enough for a plain tally that guards no other data. Only requests through
    // these operators are counted; a direct call of malloc doesn't show.
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failure here, so a request of zero
    // bytes asks for one and gets a pointer of its own.
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    // Null goes back to the caller in place of an exception, as the nothrow form demands.
    return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size)
{
    // The array form goes through the single form, which counts it; a count here as well would
    // make two of each array.
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete[](void* p) noexcept
{
    // free accepts null, so deleting a null pointer needs no test. All the delete forms end in
    // free, because all the new forms get their memory from malloc.
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// 301 samples 800 apart span 300 × 800 = 240000, enough for the lattice, whose last point lies at
// 10000 + 50 × 4000 = 210000.
constexpr int32_t s_Samples = 301;
// Points a side. Each of the 51 lines has 50 segments, in two directions: 2 × 51 × 50 = 5100.
constexpr int32_t s_Lattice = 51;
constexpr float s_Spacing = 4000.0f;
constexpr float s_Origin = 10000.0f;

// Flat ground of 301 × 301 samples 800 apart.
class BenchGround : public srdRoadGround
{
public:
    // The raw value 100 times the height scale of 1 agrees with the fixed 100 of GetHeight.
    BenchGround() : m_Raw(size_t(s_Samples) * s_Samples, 100) {}
    float GetHeight(float, float) const override { return 100.0f; }
    float GetCellSize() const override { return 800.0f; }
    float GetHeightScale() const override { return 1.0f; }
    int32_t GetSamplesX() const override { return s_Samples; }
    int32_t GetSamplesY() const override { return s_Samples; }
    uint16_t GetRawHeight(int32_t column, int32_t row) const override
    {
        // Samples lie row after row: column 2 of row 1 is element 303. The caller keeps both
        // between 0 and 300. The cast to size_t comes before the product, so the index is computed
        // in that type.
        return m_Raw[size_t(column) + size_t(row) * s_Samples];
    }
    void SetRawHeight(int32_t column, int32_t row, uint16_t raw) override
    {
        m_Raw[size_t(column) + size_t(row) * s_Samples] = raw;
    }
    float GetWaterHeight() const override { return 0.0f; }
    void OnHeightsChanged(int32_t, int32_t, int32_t, int32_t) override {}
    void GetCarpetPositionsInRect(float, float, float, float, qkVector<P2f>&) const override {}

private:
    std::vector<uint16_t> m_Raw;
};

// The engine (null or GL), the textures and effects of the data folder, and the lattice's roads of mixed types.
struct City
{
    // Published by address in the constructor, so the City has to stay where it was built until
    // its destructor has withdrawn it.
    BenchGround m_Ground;
    qgEngineDx* m_Engine = nullptr;
    // The working directory found at the start, put back by the destructor.
    std::filesystem::path m_Kept;
    std::unique_ptr<genCameraModule> m_Camera;
    std::unique_ptr<srdRoadManager> m_Roads;
    // Stays false when the constructor returns early. The benchmarks test it before they touch
    // m_Roads, which is null in that case.
    bool m_Ready = false;

    explicit City(bool gl)
    {
        // Both variables are set before the engine is created. The last argument overwrites an
        // earlier value, so a null City and a GL City can follow one another in the same process.
        setenv("VH_RENDER", gl ? "gl" : "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        // The ground is published before the road manager exists, so it is in place for the first
        // road.
        srdRoadGround::Publish(&m_Ground);
        // Read before the next line changes it; otherwise the destructor would have nothing to go
        // back to.
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(VH_SOURCE_DIR);
        cVirtualTable* files = cVirtualTable::Create();
        files->AddFolder(qkString(VH_SOURCE_DIR "/data/Shader"));
        files->AddFolder(qkString(VH_SOURCE_DIR "/data/Textures/Roads"));
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 512, 512);
        if (!gl)
            m_Engine->UseNullMachine(pfDefaultNullMachine());
        // The tests run from left to right: Begin3D is tried only after InitDirect3D succeeds. The
        // name is compared for a GL run, so a time measured on another render system can't pass
        // for GL. Leaving here still completes the object, so the destructor runs.
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            (gl && std::string(m_Engine->GetRenderSystemName()) != "gl"))
            return;
        m_Camera = std::make_unique<genCameraModule>(nullptr);
        m_Roads = std::make_unique<srdRoadManager>();
        m_Roads->LateIgnite();
        auto at = [](int32_t i) { return s_Origin + s_Spacing * float(i); };
        // The inner loop stops at column 49, because each segment needs the point after it. One
        // pass lays a segment along x and, with row and column swapped, one along y, so both
        // directions come from the same 51 × 50 steps.
        for (int32_t row = 0; row < s_Lattice; ++row)
            for (int32_t column = 0; column + 1 < s_Lattice; ++column)
            {
                // Types run from 1 to 3. At row 0, column 0 the segment along x gets type 1 and
                // the one along y, whose sum is one higher, type 2; at row 1, column 1 they get 3
                // and 1.
                m_Roads->SetCurrentRoadType(1 + (row + column) % 3);
                m_Roads->AddStraightRoad(PosingRoadPiece{P3f(at(column), at(row), 0), P3f(at(column + 1), at(row), 0)},
                                         false, false, false);
                m_Roads->SetCurrentRoadType(1 + (row + column + 1) % 3);
                m_Roads->AddStraightRoad(PosingRoadPiece{P3f(at(row), at(column), 0), P3f(at(row), at(column + 1), 0)},
                                         false, false, false);
            }
        m_Roads->Process();
        // Tested from the outside in, so no null pointer is followed. The benchmarks later use
        // this whole chain without testing it again.
        m_Ready = m_Roads->GetRoadDraw() != nullptr && m_Roads->GetRoadDraw()->GetEffect() != nullptr &&
                  m_Roads->GetRoadDraw()->GetEffect()->GetEffect() != nullptr;
        // The camera over the whole lattice, looking down.
        const float size = s_Origin * 2.0f + s_Spacing * float(s_Lattice - 1);
        // Translation stands in the last four values, as Direct3D's row vectors want it. With size
        // = 20000 + 4000 × 50 = 220000, it moves the middle of the lattice, 110000, to the origin.
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -size / 2, -size / 2, 0, 1};
        // A parallel projection: x and y are scaled by 2 / 220000, so the first lattice point, at
        // -100000 after the view, lands at about -0.91 and all points fit in the picture. Depth is
        // 0.5 - z / 10000: a height of 100 gives 0.49, and higher things come out nearer.
        const float projection[16] = {2.0f / size, 0, 0, 0,    0, 2.0f / size, 0, 0, 0, 0, -1.0f / 10000.0f,
                                      0,           0, 0, 0.5f, 1};
        m_Engine->GetDevice().SetTransform(pfD3DTS_VIEW, view);
        m_Engine->GetDevice().SetTransform(pfD3DTS_PROJECTION, projection);
    }
    // Takes things down in reverse: roads and camera go while the engine still stands, and the
    // ground is withdrawn only after the roads that use it. After an early return the two resets
    // act on null pointers and do nothing.
    ~City()
    {
        m_Roads.reset();
        m_Camera.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        cVirtualTable::Destroy();
        srdRoadGround::Publish(nullptr);
        std::filesystem::current_path(m_Kept);
    }
};

// The City is built outside the timed loop. The library may call a benchmark function several
// times to settle the iteration count, and each call builds and destroys a City of its own.
void BM_RebuildEveryCellAfterALoad(benchmark::State& state)
{
    City city(false);
    if (!city.m_Ready)
    {
        state.SkipWithError("no null device or no road effect");
        return;
    }
    srdRoadDraw& draw = *city.m_Roads->GetRoadDraw();
    for (auto _ : state)
    {
        // Marked inside the loop, since every iteration needs all cells dirty again; the cost of
        // marking is part of the time. One Update then serves all the cells together.
        for (int32_t i = 0; i < draw.GetCellCount(); ++i)
            draw.GetCell(i)->m_bDirty = srdRoadDrawCell::DIRTY;
        draw.Update();
    }
    state.counters["cells"] = draw.GetCellCount();
    state.counters["segments"] = double(city.m_Roads->GetSegments().size());
}
BENCHMARK(BM_RebuildEveryCellAfterALoad)->Unit(benchmark::kMillisecond);

void BM_RenderAFrameOfRoads(benchmark::State& state)
{
    City city(true);
    if (!city.m_Ready)
    {
        state.SkipWithError("no GL device or no road effect");
        return;
    }
    srdRoadDraw& draw = *city.m_Roads->GetRoadDraw();
    pfRenderDevice& device = city.m_Engine->GetDevice();
    // Warm-up frames, so that allocations made only by the first frames stay out of the count.
    for (int i = 0; i < 3; ++i)
    {
        draw.Render();
        device.Finish();
    }
    // Taken after the warm-up and just before the loop; building the City has already raised the
    // counter.
    const uint64_t before = s_Allocations.load();
    for (auto _ : state)
    {
        draw.Render();
        // Inside the timing, as glFinish is in the plain peer, so both figures include the wait
        // for the frame.
        device.Finish();
    }
    // The average over all timed frames: 50 allocations in 100 frames give 0.5, so a result of 0
    // means that none of them allocated.
    state.counters["allocs/frame"] = double(s_Allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_RenderAFrameOfRoads)->Unit(benchmark::kMillisecond);

// The peer: the batches' bytes in GL buffers of its own, one vertex array a batch, drawn by a program of the
// same stages (the effect's own sources of t0's first pass) with one glDrawElements each, layer by layer.
void BM_PlainGLDrawsOfTheSameBatches(benchmark::State& state)
{
    // The City also supplies the GL context in which the plain calls below run.
    City city(true);
    if (!city.m_Ready)
    {
        state.SkipWithError("no GL device or no road effect");
        return;
    }
    srdRoadDraw& draw = *city.m_Roads->GetRoadDraw();
    pfEffect* effect = draw.GetEffect()->GetEffect();
    // One engine frame goes first, so the batches, the uniform values and the bound textures taken
    // over below are those of a drawn frame.
    draw.Render();
    city.m_Engine->GetDevice().Finish();
    pfRenderProgram* engineProgram = effect->GetProgram(effect->GetCurrentTechnique(), 0);
    const pfEffectPass& pass = effect->GetFile().GetTechniques()[0].m_Passes[0];
    const std::string vertexSource = effect->GetFile().BuildStage(pass, true, nullptr);
    const std::string fragmentSource = effect->GetFile().BuildStage(pass, false, nullptr);
    // A null length array tells GL that the text ends at its zero, which c_str provides.
    auto compile = [](GLenum kind, const std::string& source) {
        GLuint s = glCreateShader(kind);
        const char* text = source.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentSource));
    glLinkProgram(program);
    struct Draw
    {
        // m_Buffers[0] holds the vertices and m_Buffers[1] the indices; m_Count is the number of
        // indices to draw.
        GLuint m_Vao, m_Buffers[2];
        GLsizei m_Count;
    };
    std::vector<Draw> draws;
    for (int32_t layer = 0; layer < srdRoadDrawCell::LAYERS; ++layer)
        for (int32_t c = 0; c < draw.GetCellCount(); ++c)
            for (const srdRoadDrawBatch* b : draw.GetCell(c)->GetBatches(layer))
            {
                // Batches passed over here are neither copied nor counted in "draws". The rest are
                // drawn with 16-bit indices.
                if (!b->IsDrawn() || b->m_nVertexCount > srdRoadDrawBatch::MAX_VERTICES)
                    continue;
                Draw d{};
                glGenVertexArrays(1, &d.m_Vao);
                glBindVertexArray(d.m_Vao);
                glGenBuffers(2, d.m_Buffers);
                void* bytes = nullptr;
                b->m_VertexBuffer->GetDeviceBuffer()->Lock(0, 0, bytes, 0x10);
                glBindBuffer(GL_ARRAY_BUFFER, d.m_Buffers[0]);
                // glBufferData copies the bytes before it returns, so the locked pointer is needed
                // only up to the Unlock.
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b->m_nVertexCount) * 32, bytes, GL_STATIC_DRAW);
                b->m_VertexBuffer->GetDeviceBuffer()->Unlock();
                // The vertex array records the buffer bound at each glVertexAttribPointer call, so
                // the binding above comes first. The 32 bytes are three floats at 0, two shorts at
                // 12, and two float pairs at 16 and 24. No locations are bound before linking, so
                // 0, 1, 4 and 5 must agree with the vertex stage's source.
                glEnableVertexAttribArray(0);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
                glEnableVertexAttribArray(1);
                // Not normalised: a short of 32767 reaches the shader as 32767.0, not 1.0.
                glVertexAttribPointer(1, 2, GL_SHORT, GL_FALSE, 32, reinterpret_cast<void*>(12));
                glEnableVertexAttribArray(4);
                glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
                glEnableVertexAttribArray(5);
                glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
                b->m_IndexBuffer->GetDeviceBuffer()->Lock(0, 0, bytes, 0x10);
                // This binding is stored in the vertex array that is still bound, so the draw loop
                // needs to bind only that. Six indices take 12 bytes.
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.m_Buffers[1]);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(b->m_nIndexCount) * 2, bytes, GL_STATIC_DRAW);
                b->m_IndexBuffer->GetDeviceBuffer()->Unlock();
                d.m_Count = GLsizei(b->m_nIndexCount);
                draws.push_back(d);
            }
    // Unbound, so that later buffer calls can't alter the last batch's vertex array.
    glBindVertexArray(0);
    // The states of the road pass: depth test and write, alpha blending, no culling.
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, so a later layer at the same depth as an earlier one is still blended
    // over it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // The glUniform calls below act on the program in use, so this must precede them.
    glUseProgram(program);
    // Copies the engine's values by name, once, before the timing. Without an engine program the
    // loop doesn't run.
    for (uint32_t i = 0; engineProgram != nullptr && i < engineProgram->GetUniformCount(); ++i)
    {
        const pfProgramUniform& u = engineProgram->GetUniformDesc(i);
        const GLint location = glGetUniformLocation(program, u.m_Name.c_str());
        const float* v = engineProgram->GetUniform(i);
        // GL gives -1 for a name that isn't an active uniform of this program.
        if (location < 0)
            continue;
        // A uniform without float values gets its stage number as a texture unit: stage 2 is set
        // as the integer 2. This function binds no textures itself, so it samples those the
        // engine's frame left bound.
        if (v == nullptr)
            glUniform1i(location, GLint(u.m_Stage));
        else if (u.m_Floats == 16)
            glUniformMatrix4fv(location, 1, GL_FALSE, v);
        else if (u.m_Floats == 4)
            glUniform4fv(location, 1, v);
        else if (u.m_Floats == 3)
            glUniform3fv(location, 1, v);
        else if (u.m_Floats == 2)
            glUniform2fv(location, 1, v);
        else
            glUniform1fv(location, 1, v);
    }
    for (auto _ : state)
    {
        for (const Draw& d : draws)
        {
            glBindVertexArray(d.m_Vao);
            glDrawElements(GL_TRIANGLES, d.m_Count, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
    state.counters["draws"] = double(draws.size());
    // Deleted while the City, and with it the GL context, still exists; it goes when the function
    // returns.
    for (Draw& d : draws)
    {
        glDeleteVertexArrays(1, &d.m_Vao);
        glDeleteBuffers(2, d.m_Buffers);
    }
    glDeleteProgram(program);
}
BENCHMARK(BM_PlainGLDrawsOfTheSameBatches)->Unit(benchmark::kMillisecond);

} // namespace

// Expands to main, so this file is a program of its own, and the replaced operators above hold for
// the whole of it.
BENCHMARK_MAIN();
