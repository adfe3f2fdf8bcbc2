// qgGPUBenchmarkShader: the benchmark's effect shader and the sphere it draws.
#pragma once

#include "shdFXShader.h"

#include <cstdint>
#include <memory>
#include <vector>

// One pass of "Data/Shader/Benchmark.fx" over a sphere of radius 0.45, 128 slices and 255 stacks (32,514
// vertices, 65,024 faces), made on the engine's device. The effect takes "WorldViewProj" from the engine's
// transforms and "EyePos" from its eye; each draw counts the sphere's faces in the engine's triangles of the frame.
class qgGPUBenchmarkShader : public shdFXShader
{
public:
    static constexpr const char* EFFECT_FILE = "Data/Shader/Benchmark.fx";
    static constexpr float Radius = 0.45f;
    static constexpr uint32_t Slices = 128;
    static constexpr uint32_t Stacks = 255;

    qgGPUBenchmarkShader();
    ~qgGPUBenchmarkShader() override;

    // The effect with its one pass, then the sphere's buffers; false when either is refused.
    bool LoadBenchmark(const char* path = EFFECT_FILE);
    // Every pass of the effect over the sphere at the engine's current world matrix; the faces drawn.
    uint32_t DrawSphere();

    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetFaceCount() const { return m_FaceCount; }

    // The sphere as the device draws it: positions and normals (three floats each), triangle indices. A pole,
    // then the stacks' rings from the top, then the other pole; the same mesh the plain GL peer draws.
    static void BuildSphere(float radius, uint32_t slices, uint32_t stacks, std::vector<float>& positions,
                            std::vector<float>& normals, std::vector<uint16_t>& indices);

private:
    // The declaration and the two buffers on the device (kept out of this header).
    struct Buffers;
    std::unique_ptr<Buffers> m_Buffers;
    uint32_t m_VertexCount = 0;
    uint32_t m_FaceCount = 0;
};
