// qgGPUBenchmark: the timed rendering tests on the engine's device, made for one run of the benchmark.
#pragma once

#include <cstdint>
#include <memory>

class qgGPUBenchmarkShader;
class qgGPUBenchmarkTwoInput;
class sgActionCtrl;
class sgCamera;
class sgGraphEngine;
class sgNode;

// Builds the sphere shader, a scene graph with its actions and the camera "Camera01" (field of view pi/4,
// aspect 1, planes 1 and 100, up z, at (0, -10, 0) looking at the origin). Each test scores 0 on a device that
// cannot run it (no started engine, the effect refused).
class qgGPUBenchmark
{
public:
    qgGPUBenchmark();
    ~qgGPUBenchmark();
    qgGPUBenchmark(const qgGPUBenchmark&) = delete;
    qgGPUBenchmark& operator=(const qgGPUBenchmark&) = delete;

    bool IsReady() const;

    // The largest result of the runs of the vertex test (10): million triangles a second.
    uint32_t MeasureVertexScore();
    // One run: a 1 x 1 viewport, fifteen frames of 64 spheres (8 x 8 at (x, 0, z)), each frame timed from its
    // first draw to the drained pipeline; the first two frames left out; the ceiling of the mean rate.
    uint32_t RunVertexTest();
    // The largest result of the runs of the two-input test (5) divided by 10: 0 without pixel shaders 1.1 or
    // without the two-input effect.
    uint32_t MeasurePixelShader11Score();
    // One run: thirty passes of the two-input effect over the current viewport reading both 512 x 512 targets,
    // swapped after each; the first two left out; the ceiling of the mean passes a second.
    uint32_t RunPixelShader11Test();
    // The largest result of the runs of the Poisson test (5): 0 without pixel shaders 2.0 or the 64-bit float
    // format, or without the post-effect engine's blur.
    uint32_t MeasurePixelShader20Score();
    // One run: thirty passes of the Poisson blur from one 512 x 512 target into the other, the two swapped after
    // each; the first two left out; the ceiling of the mean passes a second.
    uint32_t RunPixelShader20Test();

    const qgGPUBenchmarkShader* GetShader() const { return m_Shader.get(); }
    sgCamera* GetCamera() const { return m_Camera; }
    // The triangles the last frame of the vertex test counted.
    uint32_t GetLastFrameTriangles() const { return m_LastTriangles; }

    // For tests and the benchmark program: the runs MeasureVertexScore takes (0 restores 10).
    static void SetVertexRuns(uint32_t runs);

private:
    std::unique_ptr<qgGPUBenchmarkShader> m_Shader;
    std::unique_ptr<qgGPUBenchmarkTwoInput> m_TwoInput;
    std::unique_ptr<sgActionCtrl> m_Actions;
    std::unique_ptr<sgGraphEngine> m_Graph;
    sgCamera* m_Camera = nullptr;
    sgNode* m_Target = nullptr;
    uint32_t m_LastTriangles = 0;
};

// The GPU tests' trace: printf-style text of at most 2047 characters to the debugger output.
void GpuBenchmarkTrace(const char* format, ...);
