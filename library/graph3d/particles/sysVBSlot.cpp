// sysVBSlot: one pooled dynamic vertex buffer of the particle draw control, filled from its start each frame.
#include "sysVBSlot.h"

#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"

// Creates the buffer through the engine and tracks how much of it is written. A batch locks a
// range, fills it and unlocks with its count, which advances the used mark. Without an engine the
// buffer stays null and the capacity reads 0.
sysVBSlot::sysVBSlot(uint32_t capacity)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
    declaration.Add(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD);
    m_Buffer = engine->GetVBCtrl().CreateVBFromDeclarationStream(capacity, qgVBDx::USAGE_DYNAMIC, declaration, 0, 4);
    if (m_Buffer)
        m_Buffer->Unlock();
}

sysVBSlot::~sysVBSlot()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && m_Buffer)
        engine->GetVBCtrl().Destroy(m_Buffer);
}

uint32_t sysVBSlot::GetCapacity() const
{
    return m_Buffer ? m_Buffer->GetVertexCount() : 0;
}

void* sysVBSlot::Lock(uint32_t firstVertex, uint32_t count)
{
    if (!m_Buffer || count == 0)
        return nullptr;
    // A discard lets the driver supply fresh memory while the GPU reads the old; later locks
    // promise not to touch vertices already written.
    return m_Buffer->Lock(firstVertex, count, firstVertex == 0 ? LOCK_DISCARD_NOSYSLOCK : LOCK_NOOVERWRITE_NOSYSLOCK);
}

void sysVBSlot::Unlock(uint32_t count)
{
    // Comparing with the free count avoids overflowing the sum: with 29990 of 30000 used, a count
    // of 20 stops at 30000.
    m_Used = count < FreeCount() ? m_Used + count : GetCapacity();
    if (m_Buffer)
        m_Buffer->Unlock();
}

void sysVBSlot::SetStream()
{
    if (m_Buffer)
        m_Buffer->Activate(0);
}
