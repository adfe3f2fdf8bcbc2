// qgGPUBenchmarkShader: the benchmark effect's pass, the sphere's buffers and its draw.
#include "qgGPUBenchmarkShader.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "shdPass.h"

#include <cmath>
#include <cstring>

namespace {

// Builds a sphere mesh on the CPU, uploads it with its effect to the device and draws it once per
// effect pass. The constructor fixes the vertex layout, LoadBenchmark fills the buffers from
// BuildSphere's arrays, and DrawSphere reads them, so a successful LoadBenchmark has to come
// first. The buffers and the face count are the shared state: a failed upload zeroes the count and
// drops the index buffer, after which DrawSphere answers 0.
constexpr uint32_t s_WriteOnly = 0x8;
constexpr uint32_t s_TriangleList = 4;
constexpr uint32_t s_DeclFloat3 = 2;
constexpr uint32_t s_UsagePosition = 0;
constexpr uint32_t s_UsageNormal = 3;
constexpr double s_Pi = 3.14159265358979323846;

} // namespace

// The declaration's order is the memory layout LoadBenchmark writes: position, then normal, six
// floats a vertex.
struct qgGPUBenchmarkShader::Buffers
{
    qgVBDeclaration m_Declaration;
    qgVBCtrl::Ref m_Vertices;
    std::unique_ptr<qgIBDx> m_Indices;
};

qgGPUBenchmarkShader::qgGPUBenchmarkShader() : m_Buffers(std::make_unique<Buffers>())
{
    m_Buffers->m_Declaration.Add(s_DeclFloat3, s_UsagePosition);
    m_Buffers->m_Declaration.Add(s_DeclFloat3, s_UsageNormal);
}

// The vertex buffer goes back through the engine's controller, so the engine is looked up again
// and the step skipped once it is gone; the index buffer goes with its unique_ptr.
qgGPUBenchmarkShader::~qgGPUBenchmarkShader()
{
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && m_Buffers->m_Vertices)
        engine->GetVBCtrl().Destroy(m_Buffers->m_Vertices);
}

void qgGPUBenchmarkShader::BuildSphere(float radius, uint32_t slices, uint32_t stacks, std::vector<float>& positions,
                                       std::vector<float>& normals, std::vector<uint16_t>& indices)
{
    positions.clear();
    normals.clear();
    indices.clear();
    // Fewer than 3 slices or 2 stacks enclose no volume; the arrays, already cleared, stay empty.
    if (slices < 3 || stacks < 2)
        return;
    // On a sphere about the origin the unit direction is the normal, and the radius scales it into
    // the position.
    auto add = [&](double x, double y, double z) {
        positions.insert(positions.end(), {float(x * radius), float(y * radius), float(z * radius)});
        normals.insert(normals.end(), {float(x), float(y), float(z)});
    };
    add(0.0, 0.0, 1.0);
    for (uint32_t ring = 1; ring < stacks; ++ring)
    {
        // Rings 1 to stacks - 1 leave out the poles, where a whole ring would fall on one point: 4
        // stacks give rings at pi/4, pi/2 and 3pi/4.
        const double theta = s_Pi * double(ring) / double(stacks);
        for (uint32_t slice = 0; slice < slices; ++slice)
        {
            const double phi = 2.0 * s_Pi * double(slice) / double(slices);
            add(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
        }
    }
    add(0.0, 0.0, -1.0);
    const uint32_t last = 1 + slices * (stacks - 1);
    // The modulo closes the seam without duplicate vertices: with 128 slices, at(1, 128) is vertex
    // 1 again and at(2, 0) is 129. Indices are 16 bits, so 1 + slices * (stacks - 1) must stay
    // within 65535; 128 and 255 give 32513.
    auto at = [slices](uint32_t ring, uint32_t slice) { return uint16_t(1 + (ring - 1) * slices + slice % slices); };
    for (uint32_t slice = 0; slice < slices; ++slice)
        indices.insert(indices.end(), {uint16_t(0), at(1, slice), at(1, slice + 1)});
    // Each cell between two rings splits into two triangles along one diagonal. With 2 stacks
    // there is one ring and the loop does nothing.
    for (uint32_t ring = 1; ring + 1 < stacks; ++ring)
        for (uint32_t slice = 0; slice < slices; ++slice)
        {
            indices.insert(indices.end(), {at(ring, slice), at(ring + 1, slice), at(ring + 1, slice + 1)});
            indices.insert(indices.end(), {at(ring, slice), at(ring + 1, slice + 1), at(ring, slice + 1)});
        }
    // The slice order is reversed against the first cap, which keeps the winding counter-clockwise
    // seen from outside.
    for (uint32_t slice = 0; slice < slices; ++slice)
        indices.insert(indices.end(), {at(stacks - 1, slice + 1), at(stacks - 1, slice), uint16_t(last)});
}

bool qgGPUBenchmarkShader::LoadBenchmark(const char* path)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted())
        return false;
    if (!Load(path, shdFXDefines(), 0) || GetEffect() == nullptr)
    {
        qkREPORT(qkERR_WARNING, "qgGPUBenchmarkShader: the effect %s could not be loaded; the GPU tests score 0",
                 path != nullptr ? path : "");
        return false;
    }
    AddPass(qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass));
    std::vector<float> positions, normals;
    std::vector<uint16_t> indices;
    BuildSphere(Radius, Slices, Stacks, positions, normals, indices);
    m_VertexCount = uint32_t(positions.size() / 3);
    m_FaceCount = uint32_t(indices.size() / 3);
    qgVBCtrl::Ref& vertexBuffer = m_Buffers->m_Vertices;
    std::unique_ptr<qgIBDx>& indexBuffer = m_Buffers->m_Indices;
    vertexBuffer =
        engine->GetVBCtrl().CreateVBFromDeclaration(m_VertexCount, 0, m_Buffers->m_Declaration, s_TriangleList);
    // The new buffer is written through the pointer it already holds locked, so both the failure
    // branch and the normal path have to unlock it.
    auto* vertices = vertexBuffer ? static_cast<float*>(vertexBuffer->GetLockedPointer()) : nullptr;
    indexBuffer = std::make_unique<qgIBDx>();
    if (vertices == nullptr || !indexBuffer->Create(uint32_t(indices.size()), s_WriteOnly, qgIBDx::FORMAT_INDEX16))
    {
        qkREPORT(qkERR_WARNING, "qgGPUBenchmarkShader: the device refused the sphere's buffers; the GPU tests score 0");
        if (vertexBuffer)
            vertexBuffer->Unlock();
        indexBuffer.reset();
        m_FaceCount = 0;
        return false;
    }
    // Interleaves the two arrays: vertex 2 takes positions[6..8] into floats 12 to 14 and its
    // normal into 15 to 17.
    for (uint32_t i = 0; i < m_VertexCount; ++i)
    {
        std::memcpy(vertices + 6 * i, &positions[3 * i], 3 * sizeof(float));
        std::memcpy(vertices + 6 * i + 3, &normals[3 * i], 3 * sizeof(float));
    }
    vertexBuffer->Unlock();
    std::memcpy(indexBuffer->GetLockedPointer(), indices.data(), indices.size() * sizeof(uint16_t));
    indexBuffer->Unlock();
    return true;
}

uint32_t qgGPUBenchmarkShader::DrawSphere()
{
    qgEngineDx* engine = qgEngineDx::Get();
    const qgVBCtrl::Ref& vertices = m_Buffers->m_Vertices;
    const std::unique_ptr<qgIBDx>& indices = m_Buffers->m_Indices;
    if (engine == nullptr || !vertices || !indices || m_FaceCount == 0)
        return 0;
    const uint32_t passes = Begin(nullptr);
    pfRenderDevice& device = engine->GetDevice();
    uint32_t drawn = 0;
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        BeginPass(pass);
        // The eye is set once the first pass has begun, so it needs CommitChanges to reach the
        // device before the draw; later passes keep the value.
        if (pass == 0)
        {
            const float* eye = engine->GetEyePosition();
            SetVector(GetEyePosHandle(), eye[0], eye[1], eye[2], 1.0f);
            if (pfEffect* effect = GetEffect())
                effect->CommitChanges();
        }
        device.SetStreamSource(0, vertices->GetDeviceBuffer(), 0, vertices->GetStride());
        device.SetVertexDeclaration(m_Buffers->m_Declaration.GetD3DDeclaration());
        indices->Activate();
        engine->DrawIndexedPrimitive(0, 0, m_VertexCount, 0, m_FaceCount, s_TriangleList);
        drawn += m_FaceCount;
        EndPass();
    }
    // End pairs with a Begin that reported passes; with none, nothing was drawn and the result is
    // 0.
    if (passes > 0)
        End();
    return drawn;
}
