// qgVBRing: reserving room in the ring's buffers and making them as the frame needs them.
#include "qgVBRing.h"

#include "qgVBDx.h"
#include "qkBoost.h"

// The slot of the ring's buffers (the engine's other holders of buffers share it).
template class qkSharedSlot<qgVBDx>;

qgVBRing::~qgVBRing() = default;

qgVBDx* qgVBRing::Reserve(uint32_t& start, uint32_t count)
{
    const uint32_t size = BufferSize();
    start = 0;
    if (size == 0 || count > size)
        return nullptr;
    const uint32_t d = (m_Cursor + count) / size;
    if (m_Cursor / size < d && d < m_Buffers.size())
        m_Cursor = size * d;
    if (d >= m_Buffers.size())
    {
        // The buffers come in order: a request past the last one always asks for the next.
        Ref buffer;
        CreateBuffer(buffer);
        if (!buffer)
            return nullptr;
        buffer->Unlock();
        m_Buffers.emplace_back();
        m_Buffers.back().Set(buffer);
        m_Cursor = size * uint32_t(m_Buffers.size() - 1);
        start = 0;
        return buffer.get();
    }
    start = m_Cursor % size;
    return m_Buffers[d].Get().get();
}

qgVBDx* qgVBRing::GetBuffer(uint32_t index) const
{
    return index < m_Buffers.size() ? m_Buffers[index].Get().get() : nullptr;
}

void qgVBRing::Clear()
{
    m_Buffers.clear();
    m_Cursor = 0;
}

void qgVBRing::Forget()
{
    for (const qkSharedSlot<qgVBDx>& slot : m_Buffers)
        if (qgVBDx* buffer = slot.Get().get())
            buffer->Forget();
    Clear();
}
