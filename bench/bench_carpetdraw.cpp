// bench_carpetdraw: the carpet drawer of a large city (2,000 surface and 2,000 entity carpets on a 384 x 384
// map): every cell rebuilt after a load, on the null device (the goal: 1 ms a cell at most); and a frame's
// Render on the GL device (llvmpipe) with the sample carpet effect, against a plain OpenGL program that
// draws the same buffers with a program of the same stages (the physical peer, goal: 1.5 times its time).
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBDx.h"
#include "scaCarpetDesc.h"
#include "scaCarpetDraw.h"
#include "scaCarpetDrawCell.h"
#include "scaCarpetEntity.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "scaCarpetTileBuffers.h"
#include "shdFXCarpet.h"
#include "tcTerrainController.h"
#include "wdControllerBase.h"

// Builds a generated city of carpets and times three loops over it: rebuilding the cells,
// rendering through the engine, and drawing copies of the same buffers with bare GL calls.
// Positions come from a fixed seed, so the benchmarks work on the same carpets. In each benchmark
// the engine is created first and outlives the city; GLCity keeps that order for the two GL ones.
// The bare GL benchmark lets the engine render one frame first, because it copies the uniform
// values from the engine's program. Both GL loops finish the device in each iteration, so the time
// covers drawing and not just queueing.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Advances the caller's state by one step, wrapping at 32 bits, and returns a number from 0 to
// range, both ends included. The same start state gives the same sequence.
float Next(uint32_t& state, float range)
{
    state = state * 214013u + 2531011u;
    // Uses bits 16 to 30. From 4242 the state becomes 910374157, these bits hold 13891, and a
    // range of 1000 gives about 423.9.
    return float((state >> 16) & 0x7FFF) / 32767.0f * range;
}

// The city: a 384 x 384 map, 2,000 entity carpets and 2,000 free carpets of 12-point outlines.
struct City
{
    tcTerrainController m_Terrain;
    wdControllerBase m_Sectors;
    // Takes the address of m_Sectors, which is declared earlier and is therefore built before the
    // manager and destroyed after it.
    scaCarpetManager m_Manager{&m_Sectors};

    City()
    {
        // Starts from the controller's own dimensions, so the cell size is kept and only the cell
        // counts change.
        tcMapDimensions dimensions = m_Terrain.GetDimensions();
        dimensions.m_CellsX = dimensions.m_CellsY = 384;
        m_Terrain.SetMapDimensions(dimensions);
        m_Manager.Ignite("");
        m_Manager.PostIgnite();
        uint32_t state = 4242;
        const float size = 384.0f * dimensions.m_CellSize;
        for (int i = 0; i < 2000; ++i)
        {
            // Separate declarators fix the order: x is drawn before y. The margin of 4000 leaves
            // at least 2000 free to the right of a carpet 2000 wide.
            const float x = Next(state, size - 4000.0f), y = Next(state, size - 4000.0f);
            scaCarpetRect rect;
            rect.m_Corners[0] = P3f(x, y, 0.0f);
            rect.m_Corners[1] = P3f(x, y + 1500.0f, 0.0f);
            rect.m_Corners[2] = P3f(x + 2000.0f, y + 1500.0f, 0.0f);
            rect.m_Corners[3] = P3f(x + 2000.0f, y, 0.0f);
            // Cycles through types 0 to 17; with 2,000 carpets, types 0 and 1 get 112 each and the
            // others 111.
            rect.m_Type = int32_t(i % 18);
            m_Manager.AddEntityCarpet(rect, nullptr);
        }
        for (int i = 0; i < 2000; ++i)
        {
            // The centre keeps 3000 from the map's borders, so a radius of 1500 leaves at least
            // 1500 free on each side.
            const float x = Next(state, size - 6000.0f) + 3000.0f, y = Next(state, size - 6000.0f) + 3000.0f;
            scaCarpetDesc desc;
            for (int k = 0; k < 12; ++k)
            {
                // Steps of 30 degrees: k = 3 gives (x, y + 1500). The loop ends at 330 degrees, so
                // the first point is not repeated.
                const float angle = float(k) * 6.2831853f / 12.0f;
                desc.m_Polygon.push_back(P2f(x + 1500.0f * std::cos(angle), y + 1500.0f * std::sin(angle)));
            }
            desc.m_Height = 10.0f;
            desc.m_Type = int32_t(i % 18);
            m_Manager.AddSurfaceCarpet(desc);
        }
    }
    // The destructor's body runs before the members are destroyed, so the manager shuts down while
    // both controllers still exist.
    ~City() { m_Manager.Shutdown(); }
};

void BM_RebuildEveryCellAfterALoad(benchmark::State& state)
{
    // The last argument overwrites an earlier value, which matters because the GL benchmarks set
    // the same variable in this process.
    setenv("VH_RENDER", "null", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr))
    {
        state.SkipWithError("no null device");
        qgEngineDx::Destroy();
        return;
    }
    {
        // The inner block ends the city's life before End3D and Destroy; declared outside it, the
        // city would outlive the engine.
        City city;
        scaCarpetDraw& draw = *city.m_Manager.GetDraw();
        for (auto _ : state)
        {
            // Marked again in every iteration, so that each one asks for the whole map. The
            // marking is part of the measured time.
            for (uint32_t i = 0; i < draw.GetCellCount(); ++i)
                draw.GetCell(i)->m_Dirty = true;
            draw.RebuildDirty();
        }
        // The rate divides by the measured seconds and the inversion turns it over: 10 iterations
        // over 100 cells in 2 s give 1 / 2 = 0.5, shown as 2 ms a cell.
        state.counters["ms/cell"] = benchmark::Counter(double(state.iterations()) * draw.GetCellCount() / 1000.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["cells"] = draw.GetCellCount();
    }
    engine->End3D();
    qgEngineDx::Destroy();
}
BENCHMARK(BM_RebuildEveryCellAfterALoad)->Unit(benchmark::kMillisecond);

// The GL engine with the city's carpets rebuilt and the sample effect loaded from the data folder.
struct GLCity
{
    qgEngineDx* m_Engine = nullptr;
    // A pointer, so that the city can be built after the engine has started and released before it
    // ends. It stays null when the start fails.
    std::unique_ptr<City> m_City;
    // The working folder to restore; empty as long as the constructor has not changed it.
    std::filesystem::path m_Kept;
    bool m_Ready = false;

    GLCity()
    {
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 512, 512);
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
            return;
        // The effect's includes are read from "data\shader\" of the current folder: the sources' root.
        m_Kept = std::filesystem::current_path();
        // The effect's relative path below is also resolved against this folder, so the change has
        // to come before LoadEffect.
        std::filesystem::current_path(VH_SOURCE_DIR);
        m_City = std::make_unique<City>();
        scaCarpetDraw& draw = *m_City->m_Manager.GetDraw();
        m_Ready = draw.GetEffect() != nullptr && draw.GetEffect()->LoadEffect("data/Shader/Carpet_2.fx");
        draw.RebuildDirty();
        // The camera over the whole map, looking down.
        const float size = 384.0f * 800.0f;
        // The translation stands in the last row. It moves the map's centre, 153600 on both axes,
        // to the origin; the projection then scales x and y from -153600..153600 to -1..1.
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -size / 2, -size / 2, 100000, 1};
        const float projection[16] = {2.0f / size, 0, 0, 0,    0, 2.0f / size, 0, 0, 0, 0, -1.0f / 200000,
                                      0,           0, 0, 0.5f, 1};
        m_Engine->GetDevice().SetTransform(pfD3DTS_VIEW, view);
        m_Engine->GetDevice().SetTransform(pfD3DTS_PROJECTION, projection);
    }
    ~GLCity()
    {
        // Released by hand because members are destroyed only after this body, which would be
        // after the engine's Destroy.
        m_City.reset();
        if (!m_Kept.empty())
            std::filesystem::current_path(m_Kept);
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
};

void BM_RenderAFrameOfCarpets(benchmark::State& state)
{
    GLCity city;
    if (!city.m_Ready)
    {
        state.SkipWithError("no GL device or no carpet effect");
        return;
    }
    scaCarpetDraw& draw = *city.m_City->m_Manager.GetDraw();
    pfRenderDevice& device = city.m_Engine->GetDevice();
    for (auto _ : state)
    {
        draw.Render(nullptr);
        // Inside the timed loop, as the peer's glFinish is, so both times include the completion
        // of the frame's work.
        device.Finish();
    }
}
BENCHMARK(BM_RenderAFrameOfCarpets)->Unit(benchmark::kMillisecond);

// The peer: the same buffers' bytes in GL buffers of its own, one vertex array a tile buffer set, drawn by a
// program of the same stages (the effect's own sources of t0) with one glDrawElements each.
void BM_PlainGLDrawsOfTheSameBuffers(benchmark::State& state)
{
    GLCity city;
    if (!city.m_Ready)
    {
        state.SkipWithError("no GL device or no carpet effect");
        return;
    }
    scaCarpetDraw& draw = *city.m_City->m_Manager.GetDraw();
    pfEffect* effect = draw.GetEffect()->GetEffect();
    // One frame of the engine fills its program's uniforms, which the peer copies; both draw into the engine's
    // back buffer with its viewport.
    draw.Render(nullptr);
    city.m_Engine->GetDevice().Finish();
    // The uniforms are read from pass 0 of the technique that is current after the frame above.
    pfRenderProgram* engineProgram = effect->GetProgram(effect->GetCurrentTechnique(), 0);
    // The peer compiles the same stage sources itself.
    const pfEffectPass& pass = effect->GetFile().GetTechniques()[0].m_Passes[0];
    const std::string vertexSource = effect->GetFile().BuildStage(pass, true, nullptr);
    const std::string fragmentSource = effect->GetFile().BuildStage(pass, false, nullptr);
    auto compile = [](GLenum kind, const std::string& source) {
        GLuint s = glCreateShader(kind);
        const char* text = source.c_str();
        // GL copies the text during this call, so the pointer need not outlive it; the null length
        // means that the text ends at its zero byte.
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
        // The buffers are positions, values and indices, in this order.
        GLuint m_Vao, m_Buffers[3];
        GLsizei m_Count;
        GLenum m_Type;
    };
    std::vector<Draw> draws;
    for (uint32_t tile = 0; tile < scaCARPET_TILE_COUNT; ++tile)
        for (uint32_t c = 0; c < draw.GetCellCount(); ++c)
        {
            const scaCarpetTileBuffers* b = draw.GetCell(c)->GetTile(tile);
            // Only tiles with vertices get a vertex array, so the draws counter can be lower than
            // tiles times cells.
            if (b == nullptr || b->m_VertexCount == 0)
                continue;
            Draw d{};
            glGenVertexArrays(1, &d.m_Vao);
            // Bound before the rest, because the vertex array records the attribute layout and the
            // index buffer set while it is bound.
            glBindVertexArray(d.m_Vao);
            glGenBuffers(3, d.m_Buffers);
            void* bytes = nullptr;
            b->m_Positions->GetDeviceBuffer()->Lock(0, 0, bytes, 0x10);
            glBindBuffer(GL_ARRAY_BUFFER, d.m_Buffers[0]);
            // 24 bytes a vertex: three floats at 0, two shorts at 12 and two floats at 16. GL
            // copies the bytes here, so the engine's buffer can be unlocked right after.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b->m_VertexCount) * 24, bytes, GL_STATIC_DRAW);
            b->m_Positions->GetDeviceBuffer()->Unlock();
            glEnableVertexAttribArray(0);
            // Each attribute keeps the buffer bound at the time of this call, so the position
            // attributes must be set before the values buffer is bound.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_SHORT, GL_FALSE, 24, reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
            b->m_Values->GetDeviceBuffer()->Lock(0, 0, bytes, 0x10);
            glBindBuffer(GL_ARRAY_BUFFER, d.m_Buffers[1]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b->m_VertexCount) * 4, bytes, GL_STATIC_DRAW);
            b->m_Values->GetDeviceBuffer()->Unlock();
            glEnableVertexAttribArray(2);
            // GL_BGRA reads the four bytes as blue, green, red, alpha, and GL requires normalised
            // unsigned bytes with it: 255 arrives as 1.0.
            glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, nullptr);
            const uint32_t size = b->m_Indices->GetIndexSize();
            b->m_Indices->GetDeviceBuffer()->Lock(0, 0, bytes, 0x10);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.m_Buffers[2]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(b->m_IndexCount) * size, bytes, GL_STATIC_DRAW);
            b->m_Indices->GetDeviceBuffer()->Unlock();
            d.m_Count = GLsizei(b->m_IndexCount);
            // Has to agree with the size used for the upload: 4-byte indices are drawn as 32 bits,
            // others as 16 bits.
            d.m_Type = size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
            draws.push_back(d);
        }
    glBindVertexArray(0);
    // The states of the carpet pass: depth test and write, alpha blending, no culling.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // The glUniform calls below write to the program in use, so it is selected first.
    glUseProgram(program);
    for (uint32_t i = 0; i < engineProgram->GetUniformCount(); ++i)
    {
        const pfProgramUniform& u = engineProgram->GetUniformDesc(i);
        // Matched by name, as the two programs may number their uniforms differently. The location
        // is -1 for a name not active in this program, and such a uniform is skipped.
        const GLint location = glGetUniformLocation(program, u.m_Name.c_str());
        const float* v = engineProgram->GetUniform(i);
        if (location < 0)
            continue;
        // A uniform without float values gets its stage number as an integer, the way a GL sampler
        // is given its texture unit. No texture is bound here; the units keep what the engine's
        // frame left in them.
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
    pfRenderDevice& device = city.m_Engine->GetDevice();
    for (auto _ : state)
    {
        for (const Draw& d : draws)
        {
            // Brings back the attributes and the index buffer together; the null pointer below is
            // an offset of 0 into that index buffer.
            glBindVertexArray(d.m_Vao);
            glDrawElements(GL_TRIANGLES, d.m_Count, d.m_Type, nullptr);
        }
        glFinish();
    }
    state.counters["draws"] = double(draws.size());
    for (Draw& d : draws)
    {
        // Done while city, a local of this function, still keeps the engine and its context alive.
        glDeleteVertexArrays(1, &d.m_Vao);
        glDeleteBuffers(3, d.m_Buffers);
    }
    glDeleteProgram(program);
    (void)device;
}
BENCHMARK(BM_PlainGLDrawsOfTheSameBuffers)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
