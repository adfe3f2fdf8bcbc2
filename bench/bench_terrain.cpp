// bench_terrain: the terrain's patches: a brush-sized height change (32 x 32 samples) rebuilding the vertices
// and layer strips of the patches it touches (goal: under 2 ms) and the full rebuild of a 512 x 512 map, on the
// null device; and a splatting frame of a 384 x 384 map on the GL device (llvmpipe) with the sample terrain
// effect, against a plain OpenGL program drawing the same strips with the same stages and textures (the
// physical peer, goal: 1.5 times its time).
#include "pfEffect.h"
#include "pfEffectFile.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkINI.h"
#include "shdFXTerrain.h"
#include "tcTerrainController.h"
#include "tcTerrainDraw.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderModule.h"

// The macro has to stand before glcorearb.h: without it the header declares only function pointer
// types, and direct calls such as glCreateShader would not compile.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sample set's shape: four flat layers and two rock layers (each with its six other mappings).
const char* const s_Set = "[DEFAULT0]\nTransitionPriority=0\n[DEFAULT1]\nTransitionPriority=1\n"
                          "[DEFAULT2]\nTransitionPriority=2\n[DEFAULT3]\nTransitionPriority=1\n"
                          "[ROCK0]\nTexture0=rock\nTransitionPriority=3\n[ROCK1]\nTexture0=cliff\n"
                          "TransitionPriority=4\n";

// A map of the size whose samples carry layers in patches of 8 x 8 samples, a tenth of them steep.
struct Ground
{
    tcTerrainController m_Terrain;

    // Ignite comes first, since the modules used below are fetched from the controller after it.
    // The seed is fixed, so two grounds of the same size get the same layers, and the GL and the
    // engine benchmarks draw the same strips.
    explicit Ground(uint32_t size)
    {
        m_Terrain.Ignite("");
        qkINI set;
        set.Parse(qkString(s_Set), false);
        m_Terrain.GetShaderModule()->LoadTerrainSetFrom(set, true);
        // Only the cell counts are changed in this copy; the cell size and the other dimensions
        // stay as Ignite left them.
        tcMapDimensions d = m_Terrain.GetDimensions();
        d.m_CellsX = d.m_CellsY = size;
        m_Terrain.SetMapDimensions(d);
        // The info map is fetched after SetMapDimensions, so the writes below go to a map of the
        // new size.
        tcTerrainInfoMap& info = *m_Terrain.GetTerrainModule()->GetInfoMap();
        uint32_t state = 4242;
        for (uint32_t by = 0; by < size; by += 8)
            for (uint32_t bx = 0; bx < size; bx += 8)
            {
                // One step of a linear congruential generator per 8 x 8 block, wrapping in 32
                // bits. From 4242 the first state is 910374157 and the first pick 13891.
                state = state * 214013u + 2531011u;
                const uint32_t pick = (state >> 16) & 0x7FFF;
                const bool steep = pick % 10 == 0;
                for (uint32_t y = by; y < by + 8 && y < size; ++y)
                    for (uint32_t x = bx; x < bx + 8 && x < size; ++x)
                    {
                        // The group is 1 on steep blocks and 0 on flat ones. In the splatting
                        // value, the bits above the lowest pick the layer within the group (two
                        // steep, four flat) and the lowest alternates with x. For pick 13891,
                        // 13891 % 10 is 1, so the block is flat, and 1389 % 4 is 1, so its samples
                        // read 2, 3, 2, 3 along a row.
                        info.GetGroupMap().At(x, y) = steep ? 1 : 0;
                        info.GetSplattingMap().At(x, y) = uint8_t(((pick / 10) % (steep ? 2 : 4)) << 1 | (x & 1));
                    }
            }
        // The patches are built once here, after both maps are filled, so the benchmarks start
        // from finished strips.
        m_Terrain.GetShaderModule()->RebuildPatches(nullptr);
    }
    ~Ground() { m_Terrain.Shutdown(); }
};

// Returns false when either start step fails. The engine object exists even then, so callers go
// through StopEngine on the failure path too.
bool StartNull()
{
    setenv("VH_RENDER", "null", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    return engine->InitDirect3D() && engine->Begin3D(nullptr);
}

// Tolerates a missing engine. Terrain objects must be gone before this runs, which is why the
// benchmarks keep their Ground in an inner block that closes first.
void StopEngine()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->End3D();
    qgEngineDx::Destroy();
}

void BM_BrushSizedHeightChange(benchmark::State& state)
{
    if (!StartNull())
    {
        state.SkipWithError("no null device");
        StopEngine();
        return;
    }
    {
        Ground ground(384);
        tcHeightField& field = *ground.m_Terrain.GetHeightField();
        // The counter moves the brush between three places and also shifts the heights, so
        // successive passes write different values.
        uint32_t i = 0;
        for (auto _ : state)
        {
            // A 32 x 32 brush across a patch corner: four patches rebuild.
            const int32_t x0 = 48 + int32_t(i % 3) * 64, y0 = 48;
            // With i = 1 the brush covers x 112 to 143 and y 48 to 79, crossing the patch edges at
            // x = 128 and y = 64. Heights stay between 4096 and 4295.
            for (int32_t y = y0; y < y0 + 32; ++y)
                for (int32_t x = x0; x < x0 + 32; ++x)
                    field.GetHeights().At(uint32_t(x), uint32_t(y)) = uint16_t(4096 + (x * y + i) % 200);
            // The corners passed are inclusive, hence + 31 for 32 samples. Writing the heights and
            // this notification are both inside the timed pass.
            ground.m_Terrain.OnHeightsChanged(x0, y0, x0 + 31, y0 + 31, false);
            ++i;
        }
    }
    StopEngine();
}
BENCHMARK(BM_BrushSizedHeightChange)->Unit(benchmark::kMillisecond);

void BM_RebuildPatchesOfA512Map(benchmark::State& state)
{
    if (!StartNull())
    {
        state.SkipWithError("no null device");
        StopEngine();
        return;
    }
    {
        // The constructor has already rebuilt the patches once, outside the timing, so the loop
        // measures repeated rebuilds of an existing map.
        Ground ground(512);
        for (auto _ : state)
            ground.m_Terrain.GetShaderModule()->RebuildPatches(nullptr);
        state.counters["patches"] = double(ground.m_Terrain.GetShaderModule()->GetPatches().size());
    }
    StopEngine();
}
BENCHMARK(BM_RebuildPatchesOfA512Map)->Unit(benchmark::kMillisecond);

// The GL engine with a 384 x 384 map, every patch visible from above, the sample effect and a colour texture
// pair a layer.
struct GLGround
{
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<Ground> m_Ground;
    bool m_Ready = false;

    // The constructor can return early, leaving m_Ready false and perhaps m_Ground null. The
    // object still counts as constructed, so its destructor runs on that path as well, and users
    // must test m_Ready before touching m_Ground.
    GLGround()
    {
        // Both variables are set before the engine is created, so that its start can see them.
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 512, 512);
        // The name is compared as well, because a start that succeeds on another render system
        // would not give the GL context the peer needs.
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
            return;
        m_Ground = std::make_unique<Ground>(384);
        tcTerrainShaderModule& shader = *m_Ground->m_Terrain.GetShaderModule();
        const std::string effect = std::string(VH_SOURCE_DIR) + "/data/Shader/Terrain.fx";
        m_Ready = shader.GetTerrainEffect()->Load(effect.c_str());
        // 4 x 4 textures of 32-bit pixels, as the peer's; a flat normal map for every layer.
        auto texture = [this](const char* name, uint32_t colour) {
            qgTextureCtrl::Texture t;
            m_Engine->GetTextureCtrl().CreateTexture(t, qkString(name), 4, 4, 10, 1, false);
            void* bits = nullptr;
            int32_t pitch = 0;
            pfD3DSURFACE_DESC desc;
            // When the texture is missing or cannot be locked, it is returned without being
            // filled.
            if (t && t->LockSurface(0, bits, pitch, desc))
            {
                // The pitch is in bytes and the pixels are 32 bits, so the row offset is divided
                // by 4. With a pitch of 16, pixel (1, 2) is element 2 * 4 + 1 = 9; a wider pitch
                // skips the padding at the end of each row.
                for (uint32_t y = 0; y < 4; ++y)
                    for (uint32_t x = 0; x < 4; ++x)
                        static_cast<uint32_t*>(bits)[y * uint32_t(pitch) / 4 + x] = colour;
                t->UnlockSurface();
            }
            return t;
        };
        const qgTextureCtrl::Texture flat = texture("flat", 0xFF8080FFu);
        for (uint32_t i = 0; i < shader.GetTexturedLayerCount(); ++i)
        {
            tcTerrainShaderBase& layer = *shader.GetLayer(i);
            char name[2][16];
            std::snprintf(name[0], sizeof(name[0]), "a%u", i);
            std::snprintf(name[1], sizeof(name[1]), "b%u", i);
            // The colours are derived from the layer number so that the peer can compute the same
            // ones. Layer 2 gets 0xFF1E6622 and 0xFF227E0E; layer 0 is opaque black in both.
            layer.m_Texture[0] = texture(name[0], 0xFF000000u | (i * 0x0F3311u));
            layer.m_Texture[1] = texture(name[1], 0xFF000000u | (i * 0x113F07u));
            layer.m_Bump = flat;
        }
        for (tcTerrainPatch* patch : shader.GetPatches())
            patch->SetVisible(true);
        const float size = 384.0f * 800.0f;
        // Row-vector matrices, with the translation in the last four values. The view moves the
        // middle of the map to the origin, and the projection scales by 2 / size, so x = 0 lands
        // on -1 and x = 307200 on 1. Depth is 0.5 - (z - 100000) / 200000: height 0 gives 1 and
        // height 200000 gives 0, so higher ground is nearer.
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -size / 2, -size / 2, -100000, 1};
        const float projection[16] = {2.0f / size, 0, 0, 0,    0, 2.0f / size, 0, 0, 0, 0, -1.0f / 200000,
                                      0,           0, 0, 0.5f, 1};
        m_Engine->GetDevice().SetTransform(pfD3DTS_VIEW, view);
        m_Engine->GetDevice().SetTransform(pfD3DTS_PROJECTION, projection);
    }
    // The terrain goes first, while the engine it was built on still exists; then the engine, then
    // the window system. Resetting an empty m_Ground does nothing.
    ~GLGround()
    {
        m_Ground.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
};

void BM_SplattingFrameOfA384Map(benchmark::State& state)
{
    GLGround ground;
    if (!ground.m_Ready)
    {
        state.SkipWithError("no GL device or no terrain effect");
        return;
    }
    tcTerrainShaderModule& shader = *ground.m_Ground->m_Terrain.GetShaderModule();
    // Counted before the timing, over patches and layers that have a non-empty strip, so the
    // counter describes one frame and can be set beside the peer's.
    uint32_t draws = 0;
    for (const tcTerrainPatch* patch : shader.GetPatches())
        for (uint32_t slot = 0; slot < shader.GetTexturedLayerCount(); ++slot)
            draws += patch->GetDraw(slot) != nullptr && patch->GetDraw(slot)->GetIndexCount() > 0 ? 1 : 0;
    for (auto _ : state)
    {
        // Render alone may only queue GL work. Finish makes each pass wait for it, so the drawing
        // itself falls inside the measured time.
        shader.Render();
        ground.m_Engine->GetDevice().Finish();
    }
    state.counters["draws"] = double(draws);
}
BENCHMARK(BM_SplattingFrameOfA384Map)->Unit(benchmark::kMillisecond);

// The peer: the patches' vertex, weight and index bytes in GL buffers of its own, one vertex array a patch and
// layer, drawn with the effect's own stage sources, one glDrawElements each, the layer's two textures (GL
// textures of the same colours) bound once a layer.
void BM_PlainGLSplattingOfTheSameStrips(benchmark::State& state)
{
    GLGround ground;
    if (!ground.m_Ready)
    {
        state.SkipWithError("no GL device or no terrain effect");
        return;
    }
    tcTerrainShaderModule& shader = *ground.m_Ground->m_Terrain.GetShaderModule();
    pfEffect* effect = shader.GetTerrainEffect()->GetEffect();
    // One engine frame is drawn first so that the engine's program holds the uniform values of a
    // real frame; they are copied into the peer's program further down.
    shader.Render();
    ground.m_Engine->GetDevice().Finish();
    pfRenderProgram* engineProgram = effect->GetProgram(effect->GetCurrentTechnique(), 0);
    const pfEffectTechnique* technique = nullptr;
    // The file's technique is matched by name to the effect's current one, because the stage
    // sources are built from the file's description while the program comes from the effect.
    for (const pfEffectTechnique& t : effect->GetFile().GetTechniques())
        if (t.m_Name == effect->GetTechniqueName(effect->GetCurrentTechnique()))
            technique = &t;
    if (technique == nullptr || engineProgram == nullptr)
    {
        state.SkipWithError("no technique");
        return;
    }
    auto compile = [](GLenum kind, const std::string& source) {
        GLuint s = glCreateShader(kind);
        const char* text = source.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    // Both stages are built from pass 0, the pass whose engine program was taken above. The
    // attribute numbers 0, 1, 2 and 4 used below have to agree with the vertex stage's inputs.
    glAttachShader(program,
                   compile(GL_VERTEX_SHADER, effect->GetFile().BuildStage(technique->m_Passes[0], true, nullptr)));
    glAttachShader(program,
                   compile(GL_FRAGMENT_SHADER, effect->GetFile().BuildStage(technique->m_Passes[0], false, nullptr)));
    glLinkProgram(program);
    // One strip of one patch in one layer: its vertex array, its weight buffer and index buffer in
    // that order, and its index count.
    struct Draw
    {
        GLuint m_Vao, m_Buffers[2];
        GLsizei m_Count;
    };
    // Strips are grouped by layer, not by patch, so the draw loop can bind textures once per
    // layer. The vertex buffers are shared by all strips of a patch and are listed apart, so that
    // each is deleted once.
    std::vector<std::vector<Draw>> layers(shader.GetTexturedLayerCount());
    std::vector<GLuint> patchBuffers;
    for (const tcTerrainPatch* patch : shader.GetPatches())
    {
        GLuint vertices = 0;
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(patch->GetVertices().size()), patch->GetVertices().data(),
                     GL_STATIC_DRAW);
        patchBuffers.push_back(vertices);
        for (uint32_t slot = 0; slot < layers.size(); ++slot)
        {
            const tcTerrainDraw* draw = patch->GetDraw(slot);
            // A strip without indices or weights gets no GL objects, so the draw loop needs no
            // test of its own.
            if (draw == nullptr || draw->GetIndexCount() == 0 || !draw->GetWeightStream())
                continue;
            Draw d{};
            glGenVertexArrays(1, &d.m_Vao);
            glBindVertexArray(d.m_Vao);
            glGenBuffers(2, d.m_Buffers);
            // The patch's vertices are bound again for each strip, since the previous strip left
            // its weight buffer bound, and glVertexAttribPointer records whichever array buffer is
            // bound at the call.
            glBindBuffer(GL_ARRAY_BUFFER, vertices);
            glEnableVertexAttribArray(0);
            // A vertex takes 16 bytes: four shorts at 0, read as plain unscaled numbers, then two
            // 4-byte colours at 8 and 12. GL_BGRA matches the byte order of Direct3D colours, and
            // GL requires it to be normalized, so byte 255 arrives as 1.0.
            glVertexAttribPointer(0, 4, GL_SHORT, GL_FALSE, 16, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 16, reinterpret_cast<void*>(8));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 16, reinterpret_cast<void*>(12));
            void* bytes = nullptr;
            pfRenderBuffer* weights = draw->GetWeightStream()->GetDeviceBuffer();
            // The locked pointer is good only until Unlock, so glBufferData copies the weights in
            // between. The bind follows Lock, so the upload does not depend on which buffer Lock
            // leaves bound.
            weights->Lock(0, 0, bytes, 0x10);
            glBindBuffer(GL_ARRAY_BUFFER, d.m_Buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(weights->GetLength()), bytes, GL_STATIC_DRAW);
            weights->Unlock();
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, nullptr);
            // The element buffer binding is stored in the bound vertex array, so the draw loop has
            // only to bind the array. Indices take 2 bytes each, matching GL_UNSIGNED_SHORT in the
            // draw call.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.m_Buffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(draw->GetIndexCount()) * 2, draw->GetIndices().data(),
                         GL_STATIC_DRAW);
            d.m_Count = GLsizei(draw->GetIndexCount());
            layers[slot].push_back(d);
        }
    }
    // Unbinding keeps later buffer calls from altering the last strip's vertex array.
    glBindVertexArray(0);
    // Two 4 x 4 textures a layer, of the layer's colours, and the flat normal map.
    GLuint flat = 0;
    glGenTextures(1, &flat);
    {
        const std::vector<uint32_t> pixels(16, 0xFF8080FFu);
        glBindTexture(GL_TEXTURE_2D, flat);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        // The default minifying filter expects mipmaps. These textures have only level 0 and would
        // be incomplete without a plain filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    std::vector<GLuint> textures(layers.size() * 2);
    glGenTextures(GLsizei(textures.size()), textures.data());
    for (size_t i = 0; i < textures.size(); ++i)
    {
        // Entries 2 * layer and 2 * layer + 1 belong to one layer: i = 5 is the second texture of
        // layer 2, 0xFF227E0E, the colour the engine's texture b2 has.
        const uint32_t colour = 0xFF000000u | uint32_t(i / 2) * (i % 2 == 0 ? 0x0F3311u : 0x113F07u);
        const std::vector<uint32_t> pixels(16, colour);
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // The states of the terrain pass: depth test and write, alpha blending, counter-clockwise culling.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // The program must be in use before the loop below, because glUniform calls write to the
    // current program.
    glUseProgram(program);
    for (uint32_t i = 0; i < engineProgram->GetUniformCount(); ++i)
    {
        const pfProgramUniform& u = engineProgram->GetUniformDesc(i);
        const GLint location = glGetUniformLocation(program, u.m_Name.c_str());
        const float* v = engineProgram->GetUniform(i);
        // The name has no active uniform in the peer's program, so there is nothing to set.
        if (location < 0)
            continue;
        // A uniform without float values gets its stage number as an integer, which for a sampler
        // is the texture unit. The others are chosen by float count, with matrices passed on
        // untransposed. They are set once, as nothing changes them between frames.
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
    uint32_t draws = 0;
    for (auto _ : state)
    {
        // Reset in each pass, so the counter reports one frame and not the sum of all.
        draws = 0;
        // The engine's own layer order is followed, because with alpha blending a later layer is
        // mixed over the earlier ones. Entries beyond the textured layers have no strips here.
        for (uint32_t w : shader.GetDrawOrder())
        {
            if (w >= layers.size())
                continue;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textures[2 * w]);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, textures[2 * w + 1]);
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, flat);
            for (const Draw& d : layers[w])
            {
                glBindVertexArray(d.m_Vao);
                glDrawElements(GL_TRIANGLE_STRIP, d.m_Count, GL_UNSIGNED_SHORT, nullptr);
                ++draws;
            }
        }
        // The counterpart of Finish in the engine's benchmark: each pass waits until its drawing
        // is done.
        glFinish();
    }
    state.counters["draws"] = double(draws);
    // The GL objects are deleted while the context still exists: ground was declared first, so its
    // destructor runs after this.
    for (auto& layer : layers)
        for (Draw& d : layer)
        {
            glDeleteVertexArrays(1, &d.m_Vao);
            glDeleteBuffers(2, d.m_Buffers);
        }
    glDeleteBuffers(GLsizei(patchBuffers.size()), patchBuffers.data());
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    glDeleteTextures(1, &flat);
    glDeleteProgram(program);
}
BENCHMARK(BM_PlainGLSplattingOfTheSameStrips)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
