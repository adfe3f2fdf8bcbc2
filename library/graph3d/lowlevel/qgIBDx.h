// qgIBDx: an index buffer of the render engine, of 16-bit or 32-bit indices.
#pragma once

#include "qgBufferEpoch.h"
#include <cstdint>

class pfRenderBuffer;

// One index buffer on the engine's device, created locked. Index buffers are held by their owners, not
// by a bank: owners of dynamic ones release and restore them around device loss.
class qgIBDx
{
public:
    static constexpr uint32_t FORMAT_INDEX16 = 101;
    static constexpr uint32_t FORMAT_INDEX32 = 102;

    qgIBDx() = default;
    virtual ~qgIBDx();
    qgIBDx(const qgIBDx&) = delete;
    qgIBDx& operator=(const qgIBDx&) = delete;

    // Creates the buffer (managed, or in the default pool when dynamic) and locks it whole; false when the
    // device refuses it.
    bool Create(uint32_t count, uint32_t usage, uint32_t format);
    // A write-only buffer of 16-bit indices drawing quads as triangle lists: quad k is the vertices 4k..4k+3 as
    // (0, 1, 2) and (2, 3, 0), unlocked and ready; null when the device refuses it or the quads pass 16 bits.
    static qgIBDx* CreateQuadList(uint32_t quads);
    void* Lock();
    void Unlock();
    // Writes index i into the locked buffer; an index past the buffer is reported and refused.
    void SetIndex(uint32_t i, uint32_t value);
    void Activate();
    virtual void ReleaseBuffer();
    // Lets go of the device buffer without releasing it, for a buffer whose device has ended (that device
    // freed it).
    void Forget()
    {
        qgBufferEpoch::Change();
        m_Buffer = nullptr;
        m_Locked = nullptr;
    }
    virtual void Restore();
    void Reset();

    uint32_t GetCount() const { return m_Count; }
    uint32_t GetFormat() const { return m_Format; }
    uint32_t GetUsage() const { return m_Usage; }
    uint32_t GetIndexSize() const { return m_Format == FORMAT_INDEX32 ? 4 : 2; }
    bool IsDirty() const { return m_Dirty; }
    void* GetLockedPointer() const { return m_Locked; }
    pfRenderBuffer* GetDeviceBuffer() const { return m_Buffer; }

private:
    void* m_Locked = nullptr;
    uint32_t m_Count = 0;
    uint32_t m_Usage = 0;
    uint32_t m_Format = 0;
    pfRenderBuffer* m_Buffer = nullptr;
    bool m_Dirty = true;
};
