// Benchmark of the machine benchmark: the vertex test's triangles a second on the GL device against a plain GL
// program drawing the same 64 spheres into a 1 x 1 viewport with the same shading (the peer), and the CPU
// pass's bandwidth against a plain read loop over the same arrays. The ratios go in the closing note.
#include "pfPerformanceCounter.h"
#include "qgEngineDx.h"
#include "qgGPUBenchmark.h"
#include "qgGPUBenchmarkShader.h"
#include "qkCpuBenchmark.h"
#include "qkFileSystem.h"
#include "vhBenchGL.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double Seconds()
{
    uint64_t count = 0, frequency = 1;
    pfQueryPerformanceCounter(&count);
    pfQueryPerformanceFrequency(&frequency);
    return double(count) / double(frequency);
}

void EngineVertexTest(benchmark::State& state)
{
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    // "Data/Shader/Benchmark.fx" is found under the data folder's parent, as under the program folder.
    qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, 64, 64);
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        return;
    }
    {
        qgGPUBenchmark gpu;
        if (!gpu.IsReady())
            state.SkipWithError("the benchmark's shader did not load");
        uint32_t best = 0;
        for (auto _ : state)
        {
            const uint32_t score = gpu.RunVertexTest();
            best = std::max(best, score);
        }
        state.counters["Mtri/s"] = double(best);
        state.counters["triangles/frame"] = double(gpu.GetLastFrameTriangles());
    }
    qgEngineDx::Destroy();
}
BENCHMARK(EngineVertexTest)->Unit(benchmark::kMillisecond)->Iterations(3);

const char* const s_PeerVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 worldViewProj;
uniform vec4 eyePos;
out vec4 colour;
void main()
{
    gl_Position = worldViewProj * vec4(position, 1.0);
    vec3 toEye = normalize(eyePos.xyz - position);
    float lit = max(dot(normalize(normal), toEye), 0.0);
    colour = vec4(vec3(0.2 + 0.8 * lit), 1.0);
})";
const char* const s_PeerFragment = R"(#version 330 core
in vec4 colour;
out vec4 result;
void main() { result = colour; })";

// A right-handed look-at from (3.5, -10, 3.5) to (3.5, 0, 3.5), up z, and a perspective of pi/4, aspect 1,
// planes 1 and 100, in column-major order, times the sphere's translation.
void PeerMatrix(float x, float z, float out[16])
{
    // View: the camera looks along +y; right = +x, up = +z.
    const float view[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, -3.5f, -3.5f, -10.0f, 1};
    const float f = 1.0f / std::tan(0.78539816f * 0.5f), n = 1.0f, fa = 100.0f;
    const float projection[16] = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (n - fa), -1, 0, 0, 2 * fa * n / (n - fa),
                                  0};
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, z, 1};
    float viewWorld[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            viewWorld[c * 4 + r] = 0.0f;
            for (int k = 0; k < 4; ++k)
                viewWorld[c * 4 + r] += view[k * 4 + r] * world[c * 4 + k];
        }
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            out[c * 4 + r] = 0.0f;
            for (int k = 0; k < 4; ++k)
                out[c * 4 + r] += projection[k * 4 + r] * viewWorld[c * 4 + k];
        }
}

void PlainGLVertexTest(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(1, 1))
    {
        state.SkipWithError("no EGL context");
        return;
    }
    std::vector<float> positions, normals;
    std::vector<uint16_t> indices;
    qgGPUBenchmarkShader::BuildSphere(0.45f, 128, 255, positions, normals, indices);
    std::vector<float> vertices;
    for (size_t i = 0; i < positions.size() / 3; ++i)
        vertices.insert(vertices.end(), {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2], normals[3 * i],
                                         normals[3 * i + 1], normals[3 * i + 2]});
    const GLuint program = vhBenchGL::Compile(s_PeerVertex, s_PeerFragment);
    GLuint array = 0, buffers[2] = {};
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glUseProgram(program);
    const GLint matrix = glGetUniformLocation(program, "worldViewProj");
    glUniform4f(glGetUniformLocation(program, "eyePos"), 3.5f, -10.0f, 3.5f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, 1, 1);
    const uint32_t triangles = uint32_t(indices.size() / 3) * 64;
    uint32_t best = 0;
    for (auto _ : state)
    {
        // One run as the vertex test makes it: fifteen frames, the first two left out, the ceiling of the mean.
        double sum = 0.0;
        for (int frame = 0; frame < 15; ++frame)
        {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            const double start = Seconds();
            for (int z = 0; z < 8; ++z)
                for (int x = 0; x < 8; ++x)
                {
                    float m[16];
                    PeerMatrix(float(x), float(z), m);
                    glUniformMatrix4fv(matrix, 1, GL_FALSE, m);
                    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
                }
            glFinish();
            const double seconds = Seconds() - start;
            if (frame >= 2 && seconds > 0.0)
                sum += double(triangles) / seconds / 1e6;
        }
        best = std::max(best, uint32_t(std::ceil(sum / 13.0)));
    }
    state.counters["Mtri/s"] = double(best);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &array);
    glDeleteProgram(program);
}
BENCHMARK(PlainGLVertexTest)->Unit(benchmark::kMillisecond)->Iterations(3);

// The CPU pass: 100 timed passes over the first 16 MB of two 64 MB arrays; its score is the bandwidth in MB/s of
// the products' walk (64 MB of the two arrays' quarters a pass).
void CpuPass(benchmark::State& state)
{
    int32_t score = 0;
    for (auto _ : state)
        score = qkRunCpuBenchmark();
    state.counters["MB/s"] = double(score);
}
BENCHMARK(CpuPass)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer: a plain float sum over the same quarters of two arrays, 100 passes, as MB/s of what it read.
void PlainReadLoop(benchmark::State& state)
{
    const size_t elements = size_t(64) * 1024 * 1024 / sizeof(float);
    std::vector<float> a(elements, 0.5f), b(elements, 0.25f);
    double rate = 0.0;
    for (auto _ : state)
    {
        float sum = 0.0f;
        const double start = Seconds();
        for (int pass = 0; pass < 100; ++pass)
            for (size_t i = 0; i < elements / 4; ++i)
                sum += a[i] * b[i];
        const double seconds = Seconds() - start;
        benchmark::DoNotOptimize(sum);
        rate = seconds > 0.0 ? 64.0 / (seconds / 100.0) : 0.0;
    }
    state.counters["MB/s"] = rate;
}
BENCHMARK(PlainReadLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
