// qgIBDx: index buffer creation, locks, indices and device loss.
#include "qgIBDx.h"
#include "qgBufferEpoch.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkReportError.h"

#include <cstring>

// Owns one index buffer on the engine's device, from its creation to its release or its handing
// over as lost. Create leaves the buffer locked, so that the owner can fill it at once through the
// locked pointer or SetIndex; Unlock then ends the filling. Count, usage and format outlive
// ReleaseBuffer, and from them Restore makes an equal buffer again, while the indices are not kept
// and must be written anew.
qgIBDx::~qgIBDx()
{
    ReleaseBuffer();
}

bool qgIBDx::Create(uint32_t count, uint32_t usage, uint32_t format)
{
    qgEngineDx* engine = qgEngineDx::Get();
    ReleaseBuffer();
    // Stored before the checks, so after a refusal by the device a later Restore tries again with
    // the same values.
    m_Count = count;
    m_Usage = usage;
    m_Format = format;
    // Counted in 64 bits: 0x40000000 indices of 4 bytes make 0x100000000 bytes, which is refused
    // instead of wrapping to 0.
    const uint64_t length = uint64_t(count) * GetIndexSize();
    if (engine == nullptr || length == 0 || length > 0xFFFFFFFFu)
        return false;
    const uint32_t bits = usage & 0x3F8;
    // Direct3D 9 does not allow dynamic buffers in the managed pool.
    const uint32_t pool = (usage & 0x200) != 0 ? pfD3DPOOL_DEFAULT : pfD3DPOOL_MANAGED;
    pfRenderBuffer* buffer = nullptr;
    engine->GetDispDev().CreateIndexBuffer(uint32_t(length), bits != 0 ? bits : 0x8, format, pool, buffer);
    if (buffer == nullptr)
        return false;
    m_Buffer = buffer;
    Lock();
    return true;
}

void* qgIBDx::Lock()
{
    // A second lock returns the pointer already held, so one Unlock ends it.
    if (m_Buffer == nullptr || m_Locked != nullptr)
        return m_Locked;
    m_Buffer->Lock(0, 0, m_Locked, 0);
    return m_Locked;
}

void qgIBDx::Unlock()
{
    if (m_Buffer != nullptr && m_Locked != nullptr)
        m_Buffer->Unlock();
    m_Locked = nullptr;
}

void qgIBDx::SetIndex(uint32_t i, uint32_t value)
{
    if (m_Locked == nullptr || i >= m_Count)
    {
        qkREPORT(qkERR_FAILED, "qgIBDx: index %u lies outside the locked buffer of %u", i, m_Count);
        return;
    }
    if (m_Format == FORMAT_INDEX16)
    {
        const uint16_t v = uint16_t(value);
        std::memcpy(static_cast<uint8_t*>(m_Locked) + size_t(i) * 2, &v, 2);
    }
    else
        std::memcpy(static_cast<uint8_t*>(m_Locked) + size_t(i) * 4, &value, 4);
}

void qgIBDx::Activate()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetDevice().SetIndices(m_Buffer);
}

void qgIBDx::ReleaseBuffer()
{
    if (m_Buffer == nullptr)
        return;
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetDevice().ReleaseBuffer(m_Buffer);
    qgBufferEpoch::Change();
    m_Buffer = nullptr;
    m_Locked = nullptr;
}

void qgIBDx::Restore()
{
    if (m_Buffer != nullptr || m_Count == 0)
        return;
    // Create returns with the buffer locked; it is unlocked here with nothing written.
    if (Create(m_Count, m_Usage, m_Format))
        Unlock();
    m_Dirty = true;
}

void qgIBDx::Reset()
{
    ReleaseBuffer();
    m_Count = m_Usage = m_Format = 0;
    m_Locked = nullptr;
    m_Dirty = true;
}

qgIBDx* qgIBDx::CreateQuadList(uint32_t quads)
{
    // At most 16384 quads: the last one's highest vertex is 4 * 16383 + 3 = 65535.
    if (quads == 0 || quads > 0x10000u / 4u)
        return nullptr;
    qgIBDx* indices = qkNEW(qkMEM_CAT_DEFAULT, qgIBDx);
    if (indices == nullptr)
        return nullptr;
    if (!indices->Create(quads * 6, qgVBDx::USAGE_WRITEONLY, FORMAT_INDEX16))
    {
        qkDELETE(indices);
        return nullptr;
    }
    uint16_t* index = static_cast<uint16_t*>(indices->GetLockedPointer());
    for (uint32_t k = 0; index != nullptr && k < quads; ++k)
    {
        const uint16_t c = static_cast<uint16_t>(4 * k);
        const uint16_t quad[6] = {c, uint16_t(c + 1), uint16_t(c + 2), uint16_t(c + 2), uint16_t(c + 3), c};
        std::memcpy(index + 6 * k, quad, sizeof(quad));
    }
    indices->Unlock();
    return indices;
}
