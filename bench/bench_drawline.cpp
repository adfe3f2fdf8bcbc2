// Benchmark of a frame of 5,000 qgShape3D::DrawLine calls (editor outlines, placement feedback) on the GL
// device (llvmpipe without a GPU), each line streamed through the debug shapes' dynamic buffer and drawn on its
// own, against a plain OpenGL program drawing the same lines in one call through EGL (the physical peer); and
// of a frame of 200 lit qgShape3D::DrawBox calls (bounding volumes) against the plain program drawing each box
// in one call with its matrix and colour, lit by a light at the eye. Both wait for the device at the end of the
// frame.
#include "P3f.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qmMatrix.h"

#include "vhBenchGL.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Lines = 5000;
constexpr uint32_t s_Boxes = 200;

// Short lines spread over the picture.
P3f From(uint32_t i)
{
    return P3f(-0.9f + 1.8f * float(i % 100) / 100.0f, -0.9f + 1.8f * float(i / 100) / 50.0f, 0.5f);
}
P3f To(uint32_t i)
{
    return From(i) + P3f(0.015f, 0.02f, 0.0f);
}

void BM_EngineDrawLines(benchmark::State& state)
{
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, 256, 256);
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        return;
    }
    pfRenderDevice& device = engine->GetDevice();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTransform(pfD3DTS_VIEW, identity);
    device.SetTransform(pfD3DTS_PROJECTION, identity);
    qgShape3D& shapes = engine->GetShape3D();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < s_Lines; ++i)
            shapes.DrawLine(From(i), To(i), 0xFF40C080, 0xFF40C080);
        device.Finish();
        engine->ClearDrawList();
    }
    state.counters["us/line"] = benchmark::Counter(double(state.iterations()) * s_Lines,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    qgEngineDx::Destroy();
    pfWindowShutdown();
}
BENCHMARK(BM_EngineDrawLines)->Unit(benchmark::kMillisecond);

// Box i: a small box on a grid over the picture, seen by a camera before it.
P3f BoxCorner(uint32_t i)
{
    return P3f(-9.0f + 18.0f * float(i % 20) / 20.0f, 0.0f, -9.0f + 18.0f * float(i / 20) / 10.0f);
}

void BM_EngineDrawLitBoxes(benchmark::State& state)
{
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, 256, 256);
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        return;
    }
    qmMatrix view, projection;
    view.LookAtRH(P3f(0, -20, 0), P3f(0, 0, 0), P3f(0, 0, 1));
    projection.PerspectiveFovYRH(1.0f, 1.0f, 1.0f, 100.0f);
    engine->SetViewMatrix(view, true);
    engine->SetProjectionMatrix(projection, true);
    qgShape3D& shapes = engine->GetShape3D();
    const qmMatrix base(true);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < s_Boxes; ++i)
            shapes.DrawBox(base, BoxCorner(i), BoxCorner(i) + P3f(0.6f, 0.6f, 0.6f), 0xFF40C080, true);
        engine->GetDevice().Finish();
        engine->ClearDrawList();
    }
    state.counters["us/box"] = benchmark::Counter(double(state.iterations()) * s_Boxes,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    qgEngineDx::Destroy();
    pfWindowShutdown();
}
BENCHMARK(BM_EngineDrawLitBoxes)->Unit(benchmark::kMillisecond);

const char* const s_Vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
out vec4 vColour;
void main() { gl_Position = vec4(aPosition, 1.0); vColour = aColour; }
)";
const char* const s_Fragment = R"(#version 330 core
in vec4 vColour;
out vec4 oColour;
void main() { oColour = vColour; }
)";

// The peer: one program and one vertex array, the frame's 10,000 line vertices written into it and drawn
// as lines in one call.
void BM_PlainGLLines(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(256, 256))
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint vao = 0, vbo = 0;
    auto compile = [](GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, s_Vertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, s_Fragment));
    glLinkProgram(program);
    glUseProgram(program);
    struct Vertex
    {
        float x, y, z;
        uint32_t colour;
    };
    std::vector<Vertex> vertices(2 * s_Lines);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 16, reinterpret_cast<void*>(12));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < s_Lines; ++i)
        {
            const P3f from = From(i), to = To(i);
            vertices[2 * i] = {from.x, from.y, from.z, 0xFF40C080};
            vertices[2 * i + 1] = {to.x, to.y, to.z, 0xFF40C080};
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_DYNAMIC_DRAW);
        glDrawArrays(GL_LINES, 0, GLsizei(vertices.size()));
        glFinish();
    }
    state.counters["us/line"] = benchmark::Counter(double(state.iterations()) * s_Lines,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainGLLines)->Unit(benchmark::kMillisecond);

const char* const s_LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uWorldViewProj;
uniform mat4 uWorld;
uniform vec3 uEye;
uniform vec4 uColour;
out vec4 vColour;
void main()
{
    vec4 world = uWorld * vec4(aPosition, 1.0);
    gl_Position = uWorldViewProj * vec4(aPosition, 1.0);
    float lit = max(dot(normalize(mat3(uWorld) * aNormal), normalize(uEye - world.xyz)), 0.0);
    vColour = vec4(clamp(vec3(lit + 0.25), 0.0, 1.0), 1.0) * uColour;
}
)";

// The peer of the boxes: one program, one vertex array of the unit box's 36 vertices with their normals, and
// for each box its two matrices and colour set and one draw call.
void BM_PlainGLLitBoxes(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(256, 256))
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint vao = 0, vbo = 0;
    glEnable(GL_DEPTH_TEST);
    auto compile = [](GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, s_LitVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, s_Fragment));
    glLinkProgram(program);
    glUseProgram(program);
    const GLint worldViewProjAt = glGetUniformLocation(program, "uWorldViewProj");
    const GLint worldAt = glGetUniformLocation(program, "uWorld");
    const GLint eyeAt = glGetUniformLocation(program, "uEye");
    const GLint colourAt = glGetUniformLocation(program, "uColour");
    // The unit box's triangles, as the debug shapes expand them.
    qgShape3D shapes;
    const qgShape3D::Mesh& box = shapes.GetBox();
    std::vector<float> vertices;
    for (uint16_t index : box.m_Indices)
    {
        const P3f& p = box.m_Positions[index];
        const P3f& n = box.m_Normals[index];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    qmMatrix view, projection, viewProjection;
    view.LookAtRH(P3f(0, -20, 0), P3f(0, 0, 0), P3f(0, 0, 1));
    projection.PerspectiveFovYRH(1.0f, 1.0f, 1.0f, 100.0f);
    viewProjection.SetProduct(projection, view);
    glUniform3f(eyeAt, 0.0f, -20.0f, 0.0f);
    const GLsizei boxVertices = GLsizei(box.m_Indices.size());
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (uint32_t i = 0; i < s_Boxes; ++i)
        {
            // Row-vector matrices read column by column are the column-vector ones GL takes.
            qmMatrix world, worldViewProj;
            world.SetScaling(P3f(0.6f, 0.6f, 0.6f));
            world.SetTranslation(BoxCorner(i) + P3f(0.3f, 0.3f, 0.3f));
            worldViewProj.SetProduct(viewProjection, world);
            glUniformMatrix4fv(worldAt, 1, GL_FALSE, world.GetElements());
            glUniformMatrix4fv(worldViewProjAt, 1, GL_FALSE, worldViewProj.GetElements());
            glUniform4f(colourAt, 0.5f, 0.75f, 0.25f, 1.0f);
            glDrawArrays(GL_TRIANGLES, 0, boxVertices);
        }
        glFinish();
    }
    state.counters["us/box"] = benchmark::Counter(double(state.iterations()) * s_Boxes,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainGLLitBoxes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
