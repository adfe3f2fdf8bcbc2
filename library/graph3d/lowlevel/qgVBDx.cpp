// qgVBDx: a vertex buffer of the render engine, with its vertex format and primitive type.
#include "qgVBDx.h"

#include "qgEngineDx.h"
#include "qkMem.h"

qgVBDx::qgVBDx(uint32_t vertices, uint32_t usage, uint32_t formatMask, uint32_t primitiveType)
    : m_Vertices(vertices), m_Usage(usage), m_FormatMask(formatMask), m_PrimitiveType(primitiveType),
      m_Bytes(vertices * GetVertexSize(formatMask))
{
    if (m_Bytes != 0)
        m_Memory = qkNEW_ARRAY(qkMEM_CAT_DEFAULT, uint8_t, m_Bytes);
}

qgVBDx::~qgVBDx()
{
    if (m_Memory != nullptr)
        qkDELETE_ARRAY(m_Memory);
}

uint32_t qgVBDx::GetVertexSize(uint32_t formatMask)
{
    uint32_t size = 0;
    if ((formatMask & 0x1u) != 0)
        size += 12;
    if ((formatMask & 0x10u) != 0)
        size += 12;
    if ((formatMask & 0x100u) != 0)
        size += 4;
    for (uint32_t bit = 16; bit < 20; ++bit)
        if ((formatMask & (1u << bit)) != 0)
            size += 8;
    return size;
}

void* qgVBDx::Lock(uint32_t offset, uint32_t size, uint32_t flags)
{
    if (m_Locked || m_Memory == nullptr || offset >= m_Bytes || (size != 0 && size > m_Bytes - offset))
        return nullptr;
    m_Locked = true;
    m_LastLockFlags = flags;
    ++m_LockCount;
    return m_Memory + offset;
}

void qgVBDx::Unlock()
{
    m_Locked = false;
}

void qgVBDx::Activate(uint32_t stream)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    engine->SetStreamSource(stream, this);
    if (m_FVF != 0)
        engine->SetFVF(m_FVF);
}

void qgVBDx::Draw(uint32_t start, uint32_t primitives)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
        engine->DrawPrimitive(m_PrimitiveType, start, primitives);
}
