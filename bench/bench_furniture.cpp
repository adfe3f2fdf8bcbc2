// bench_furniture: the street furniture of a city of 3,000 streets (60 rows of 50 segments 4,000 long, each with
// three buildings): every street's furniture made again by the placement rules, against a plain loop that writes
// the same items' transforms from their along and lateral distances (the physical peer); and the street light
// map of 15,000 lamps redrawn on the GL device (llvmpipe) with the effect of the data folder, against a plain
// OpenGL program that fills and draws the same quads into a target of the same size.
#include "cVirtualTable.h"
#include "entBuilding.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "smoMobilier.h"
#include "smoMobilierLMInfo.h"
#include "smoMobilierLightmap.h"
#include "smoMobilierManager.h"
#include "smoMobilierSet.h"
#include "srdMeshSegment.h"
#include "srdRoadGround.h"
#include "srdTestNetwork.h"

// Must stand before the GL header, which declares the functions themselves only when this is
// defined. The plain GL benchmark calls them by name.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t s_Rows = 60;
constexpr int32_t s_Columns = 50;
constexpr float s_Length = 4000.0f;
// Four vertices a lamp make 60,000, which still fits the 16-bit indices of the plain GL benchmark.
// The limit there is 16,384 lamps.
constexpr int32_t s_Lamps = 15000;
// 257 samples bound 256 cells, so at 800 units a cell the ground is 204,800 units wide.
constexpr int32_t s_Samples = 257;

class BenchBuilding : public entBuilding
{
public:
    void DetachRoad(srdMeshSegment*) override {}
};

// Every model is one node.
bool BuildModel(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(file);
    node->SetFather(parent);
    return true;
}

// Flat ground of 257 × 257 samples 800 apart: a light map target of 512 × 512.
class BenchGround : public srdRoadGround
{
public:
    float GetHeight(float, float) const override { return 0.0f; }
    float GetCellSize() const override { return 800.0f; }
    float GetHeightScale() const override { return 1.0f; }
    int32_t GetSamplesX() const override { return s_Samples; }
    int32_t GetSamplesY() const override { return s_Samples; }
    uint16_t GetRawHeight(int32_t, int32_t) const override { return 0; }
    void SetRawHeight(int32_t, int32_t, uint16_t) override {}
    float GetWaterHeight() const override { return -1000.0f; }
    void OnHeightsChanged(int32_t, int32_t, int32_t, int32_t) override {}
    void GetCarpetPositionsInRect(float, float, float, float, qkVector<P2f>&) const override {}
};

// The furniture manager with a lamp, a bench, a bin and an avenue tree, and the 3,000 streets.
struct Streets
{
    // Builds the whole network, then furnishes each street once, so the benchmarks start from
    // streets that already have their furniture. The builder is installed before the manager
    // exists, and the fixed seed makes the random choices repeat from run to run.
    Streets()
    {
        secGraphicVH::SetHierarchyBuilder(&BuildModel);
        qkGetRandom().Seed(1234);
        m_Manager = std::make_unique<smoMobilierManager>(nullptr);
        m_Manager->Ignite("");
        proPrototype* lamp = Prototype("lamp");
        lamp->m_MobilierLMInfo = new smoMobilierLMInfo;
        lamp->m_MobilierLMInfo->m_Size = qpP2f{{300.0f, 300.0f}};
        m_Manager->GetPrototypes(smoKIND_LAMPS).push_back(lamp);
        m_Manager->GetPrototypes(smoKIND_STANDARDS).push_back(Prototype("bench"));
        m_Manager->GetPrototypes(smoKIND_STANDARDS).push_back(Prototype("bin"));
        m_Manager->GetPrototypes(smoKIND_TREES).push_back(Prototype("avenue_tree"));
        for (int32_t row = 0; row < s_Rows; ++row)
            for (int32_t column = 0; column < s_Columns; ++column)
            {
                // Streets in a row start 6,000 apart and are 4,000 long, which leaves a gap of
                // 2,000: column 0 runs from 10,000 to 14,000 and column 1 starts at 16,000. No two
                // streets share an end point.
                const float x = 10000.0f + float(column) * (s_Length + 2000.0f), y = 10000.0f + float(row) * 3000.0f;
                srdMeshSegment* segment =
                    m_Network.Segment(m_Network.Point(x, y), m_Network.Point(x + s_Length, y), 1 + (row + column) % 3);
                for (int32_t b = 0; b < 3; ++b)
                {
                    // The segment gets a plain pointer while this vector owns the building. Each
                    // building has its own allocation, so the pointer stays valid when the vector
                    // grows.
                    m_Buildings.push_back(std::make_unique<BenchBuilding>());
                    segment->LinkEntity(m_Buildings.back().get());
                }
            }
        for (auto& segment : m_Network.m_Segments)
            m_Manager->UpdateSegment(segment.get(), false);
    }
    // Each street goes through the manager once more, with true in place of the false used for
    // furnishing, while the manager still exists. The global builder is withdrawn only after the
    // manager has gone.
    ~Streets()
    {
        for (auto& segment : m_Network.m_Segments)
            m_Manager->UpdateSegment(segment.get(), true);
        m_Manager.reset();
        secGraphicVH::SetHierarchyBuilder(nullptr);
    }
    proPrototype* Prototype(const char* name)
    {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        prototype->SetName(qkString(name));
        prototype->m_MeshState[0] = qkString(name) + ".max";
        prototype->m_GabaritWidth = 200.0f;
        prototype->m_GabaritHeight = 200.0f;
        m_Prototypes.AddPrototype(prototype);
        return prototype;
    }
    // A street without a furniture set counts as zero items.
    size_t Items() const
    {
        size_t n = 0;
        for (const auto& segment : m_Network.m_Segments)
            n += segment->m_pFurniture != nullptr ? segment->m_pFurniture->GetItems().size() : 0;
        return n;
    }

    // Destruction runs from the last member to the first: the network goes while the buildings
    // linked to its segments still exist, and the prototypes go last.
    proBuildingManager m_Prototypes;
    std::unique_ptr<smoMobilierManager> m_Manager;
    std::vector<std::unique_ptr<BenchBuilding>> m_Buildings;
    srdTestNetwork m_Network;
};

void BM_FurnishEveryStreet(benchmark::State& state)
{
    Streets streets;
    // The streets were furnished by the constructor, so each pass replaces existing furniture and
    // does not start from bare streets. The items counter is read after the loop and shows what
    // the last pass left.
    for (auto _ : state)
        for (auto& segment : streets.m_Network.m_Segments)
            streets.m_Manager->UpdateSegment(segment.get(), false);
    state.counters["streets"] = double(streets.m_Network.m_Segments.size());
    state.counters["items"] = double(streets.Items());
}
BENCHMARK(BM_FurnishEveryStreet)->Unit(benchmark::kMillisecond);

// The peer: the same items' transforms, written from each street's start, direction, along and lateral distances.
void BM_PlainTransformsOfTheSameItems(benchmark::State& state)
{
    Streets streets;
    struct Item
    {
        P3f m_Start;
        P2f m_Direction;
        float m_Along, m_Lateral;
        int32_t m_Side;
    };
    std::vector<Item> items;
    // Gathered before the timing starts, so the loop below measures arithmetic and memory writes
    // only. It relies on each segment having a furniture set from the Streets constructor.
    for (const auto& segment : streets.m_Network.m_Segments)
        for (const smoMobilier* item : segment->m_pFurniture->GetItems())
            items.push_back(Item{segment->GetStart()->GetPosition(), segment->GetChordDirection(), item->m_fAlong,
                                 item->m_fLateral, item->m_nSide});
    std::vector<qmMatrix> transforms(items.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < items.size(); ++i)
        {
            const Item& it = items[i];
            // The far side turns both axes round, so a positive lateral distance leads away from
            // the street's line on either side. For a street along +x and a lateral distance of
            // 500, side 0 lands at y + 500 and the other at y - 500. The along distance uses the
            // unturned direction, so it counts from the street's start on both sides.
            const float sign = it.m_Side == 0 ? 1.0f : -1.0f;
            const P3f along(it.m_Direction.x * sign, it.m_Direction.y * sign, 0.0f);
            const P3f across(-along.y, along.x, 0.0f);
            const P3f at(it.m_Start.x + it.m_Direction.x * it.m_Along + across.x * it.m_Lateral,
                         it.m_Start.y + it.m_Direction.y * it.m_Along + across.y * it.m_Lateral, it.m_Start.z);
            transforms[i].SetAxes(along, across, P3f(0, 0, 1), at);
        }
        // Together with the memory clobber this forces the matrices to be really written in each
        // iteration. Nothing reads them afterwards.
        benchmark::DoNotOptimize(transforms.data());
        benchmark::ClobberMemory();
    }
    state.counters["items"] = double(items.size());
}
BENCHMARK(BM_PlainTransformsOfTheSameItems)->Unit(benchmark::kMillisecond);

// The GL device over the flat ground, with the data folder's effect and spot texture, and 15,000 lamps spread
// over the terrain.
struct Lamps
{
    BenchGround m_Ground;
    qgEngineDx* m_Engine = nullptr;
    smoMobilierLightmap m_Map;
    qkVector<smoMobilierLight> m_Lights;
    bool m_Ready = false;

    // Returns early when the device does not start, leaving m_Ready false. The object still counts
    // as built, so the destructor runs and must cope with a half-finished start. Users have to
    // test m_Ready before touching the map or the lights.
    Lamps()
    {
        // The environment is set before the engine is created, so the choice is there whenever the
        // engine reads it. The name check further down rejects a start that ended on another
        // renderer.
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        srdRoadGround::Publish(&m_Ground);
        cVirtualTable* files = cVirtualTable::Create();
        files->AddFolder(qkString(VH_SOURCE_DIR "/data/Shader"));
        files->AddFolder(qkString(VH_SOURCE_DIR "/data/Textures"));
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 64, 64);
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
            return;
        m_Map.Init();
        const float extent = float(s_Samples - 1) * 800.0f;
        for (int32_t i = 0; i < s_Lamps; ++i)
        {
            smoMobilierLight light;
            light.m_Matrix = qmMatrix(true);
            // A grid of 123 columns, with each lamp at the centre of its cell. 123 × 123 is
            // 15,129, so the 15,000 lamps fill rows 0 to 121. A cell is about 1,665 wide, which
            // puts lamp 0 near (832, 832).
            const float x = extent * (float(i % 123) + 0.5f) / 123.0f, y = extent * (float(i / 123) + 0.5f) / 123.0f;
            light.m_Matrix.SetAxes(P3f(300, 0, 0), P3f(0, 300, 0), P3f(0, 0, 1), P3f(x, y, 0));
            light.m_Colour = 0xFFFFD696u;
            m_Lights.push_back(light);
        }
        m_Ready = m_Map.GetEffect() != nullptr && m_Map.GetTarget() != nullptr;
    }
    // The map gives up its device resources while the engine still exists, and the window system
    // closes after the engine. The published ground is a member of this object, so the global
    // pointer is cleared before the member dies.
    ~Lamps()
    {
        m_Map.Release();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        cVirtualTable::Destroy();
        srdRoadGround::Publish(nullptr);
    }
};

void BM_RedrawTheLightMapOf15000Lamps(benchmark::State& state)
{
    Lamps lamps;
    if (!lamps.m_Ready)
    {
        state.SkipWithError("no GL device or no light map effect");
        return;
    }
    pfRenderDevice& device = lamps.m_Engine->GetDevice();
    // One untimed redraw, so that work done only on first use stays out of the figure.
    lamps.m_Map.Render(lamps.m_Lights);
    device.Finish();
    for (auto _ : state)
    {
        lamps.m_Map.Render(lamps.m_Lights);
        // GL may only queue the commands, so waiting for them makes the time cover the drawing and
        // not just its submission.
        device.Finish();
    }
    state.counters["lamps"] = double(lamps.m_Lights.size());
    state.counters["draws"] = double(lamps.m_Map.GetLastDrawCount());
}
BENCHMARK(BM_RedrawTheLightMapOf15000Lamps)->Unit(benchmark::kMillisecond);

// The peer: a program of the same stages, the same 24-byte vertices written into a GL buffer each frame and drawn
// with one glDrawElements into a 512 × 512 framebuffer with the same blend.
void BM_PlainGLDrawOfTheSameQuads(benchmark::State& state)
{
    // Supplies the current GL context, the ground and the lights. The map's own Render is not
    // called here.
    Lamps lamps;
    if (!lamps.m_Ready)
    {
        state.SkipWithError("no GL device or no light map effect");
        return;
    }
    auto compile = [](GLenum kind, const char* text) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    // The position times size runs from 0 to 1 over the terrain, and doubling it less 1 gives clip
    // space: 0.25 becomes -0.5. Height is dropped, as the map is seen from straight above.
    const char* vertex = "#version 330\nlayout(location=0) in vec3 p; layout(location=1) in vec2 t;"
                         "layout(location=2) in vec4 c; uniform vec2 size; out vec2 uv; out vec4 col;"
                         "void main(){ gl_Position = vec4(p.xy * size * 2.0 - 1.0, 0.0, 1.0); uv = t; col = c; }";
    const char* fragment = "#version 330\nin vec2 uv; in vec4 col; uniform sampler2D spot; out vec4 o;"
                           "void main(){ vec4 s = texture(spot, uv); o = vec4(s.rgb * col.rgb, s.a * col.a); }";
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    // The spot: a white disc whose alpha falls off to the rim, 64 × 64.
    std::vector<uint32_t> spot(64 * 64);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
        {
            // The distance from texel (32, 32) in radii: alpha is 255 at the centre, 127 at half
            // the radius and 0 from the rim outwards. The test on d keeps a negative value from
            // being converted to unsigned.
            const float d = std::sqrt(float((x - 32) * (x - 32) + (y - 32) * (y - 32))) / 32.0f;
            spot[size_t(y * 64 + x)] = 0x00FFFFFFu | (uint32_t(d < 1.0f ? (1.0f - d) * 255.0f : 0.0f) << 24);
        }
    GLuint textures[2], framebuffer = 0, vao = 0, buffers[2];
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, spot.data());
    // Needed because the default minifying filter expects mipmaps and only level 0 is supplied.
    // The second texture is only drawn into, never sampled, so it does without.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    const size_t quads = lamps.m_Lights.size();
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // Reserves the storage only. The vertices are written anew in each iteration.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads * 4 * sizeof(smoMobilierLightmap::Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    std::vector<uint16_t> indices(quads * 6);
    for (size_t q = 0; q < quads; ++q)
    {
        // The last quad starts at 59,996 and ends at 59,999. Past 16,384 quads this cast would
        // wrap and point back at earlier vertices.
        const uint16_t v = uint16_t(q * 4);
        // Two triangles sharing the diagonal from corner 0 to corner 2, which needs the four
        // corners in order round the quad.
        const uint16_t six[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
        for (size_t k = 0; k < 6; ++k)
            indices[q * 6 + k] = six[k];
    }
    // The index buffer binding is stored in the vertex array object, so that object has to be
    // bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Offsets 0, 12 and 20 with a stride of 24 must match smoMobilierLightmap::Vertex: three
    // floats, two floats and four colour bytes, which normalising turns into 0 to 1. Each call
    // also records the array buffer bound at that moment.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(20));
    glUseProgram(program);
    float inverseX = 0.0f, inverseY = 0.0f;
    smoMobilierLightmap::GetInverseExtent(inverseX, inverseY);
    // Uniforms go to the program in use, so glUseProgram has to come first.
    glUniform2f(glGetUniformLocation(program, "size"), inverseX, inverseY);
    glUniform1i(glGetUniformLocation(program, "spot"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    // The engine shares this context and may have left other state behind. Once is enough, as the
    // loop changes none of it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, 512, 512);
    std::vector<smoMobilierLightmap::Vertex> vertices(quads * 4);
    for (auto _ : state)
    {
        // The quads are written on the processor inside the timed loop, so the figure includes
        // filling, upload and drawing.
        for (size_t q = 0; q < quads; ++q)
            smoMobilierLightmap::WriteQuad(lamps.m_Lights[q], vertices.data() + q * 4);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(vertices[0])), vertices.data());
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    state.counters["lamps"] = double(quads);
    // The objects are deleted here because the context ends with lamps, which is destroyed when
    // the function returns.
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(2, textures);
    glDeleteProgram(program);
}
BENCHMARK(BM_PlainGLDrawOfTheSameQuads)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
