// qgFontVBRing: the font ring's buffers, made by the engine's bank of vertex buffers, and its quad indices.
#include "qgFontVBRing.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"

namespace {
constexpr uint32_t s_RingTriangleList = 4;
constexpr int32_t s_RingMemCategory = 24;
} // namespace

qgFontVBRing::~qgFontVBRing()
{
    FreeQuadIndices(false);
}

void qgFontVBRing::CreateBuffer(Ref& buffer)
{
    buffer.reset();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    if (m_QuadIndices == nullptr)
    {
        // Quad q is vertices 4q to 4q + 3: its two triangles 4q, 4q + 1, 4q + 2 and 4q + 3, 4q + 2, 4q + 1.
        qgIBDx* indices = qkNEW(s_RingMemCategory, qgIBDx);
        if (indices == nullptr)
            return;
        if (!indices->Create(BUFFER_QUADS * QUAD_INDICES, qgVBDx::USAGE_WRITEONLY, qgIBDx::FORMAT_INDEX16) ||
            indices->GetLockedPointer() == nullptr)
        {
            qkDELETE(indices);
            return;
        }
        uint16_t* out = static_cast<uint16_t*>(indices->GetLockedPointer());
        for (uint32_t q = 0; q < BUFFER_QUADS; ++q)
        {
            const uint16_t first = uint16_t(q * QUAD_VERTICES);
            const uint16_t quad[QUAD_INDICES] = {first,
                                                 uint16_t(first + 1),
                                                 uint16_t(first + 2),
                                                 uint16_t(first + 3),
                                                 uint16_t(first + 2),
                                                 uint16_t(first + 1)};
            for (uint32_t i = 0; i < QUAD_INDICES; ++i)
                out[q * QUAD_INDICES + i] = quad[i];
        }
        indices->Unlock();
        m_QuadIndices = indices;
        m_IndexDevice = &engine->GetDevice();
    }
    buffer = engine->GetVBCtrl().CreateVB(BufferSize(), qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY, FORMAT_MASK,
                                          s_RingTriangleList);
}

void qgFontVBRing::Clear()
{
    FreeQuadIndices(false);
    qgVBRing::Clear();
}

void qgFontVBRing::Forget()
{
    FreeQuadIndices(true);
    qgVBRing::Forget();
}

void qgFontVBRing::FreeQuadIndices(bool forget)
{
    if (m_QuadIndices == nullptr)
        return;
    // Indices of a device that is no longer the engine's were freed with it.
    qgEngineDx* engine = qgEngineDx::Get();
    if (forget || engine == nullptr || &engine->GetDevice() != m_IndexDevice)
        m_QuadIndices->Forget();
    qkDELETE(m_QuadIndices);
    m_QuadIndices = nullptr;
    m_IndexDevice = nullptr;
}
