// qgVBDx: a vertex buffer of the render engine, with its vertex format and primitive type.
#pragma once

#include <cstdint>

// A vertex buffer in real memory, as the null device keeps it: locked for writing, unlocked, bound to a
// stream and drawn through the engine's device. Made by qgVBCtrl::CreateVB.
class qgVBDx
{
public:
    // The lock flag that throws the old contents away.
    static constexpr uint32_t LOCK_DISCARD = 0x2000;

    qgVBDx(uint32_t vertices, uint32_t usage, uint32_t formatMask, uint32_t primitiveType);
    ~qgVBDx();
    qgVBDx(const qgVBDx&) = delete;
    qgVBDx& operator=(const qgVBDx&) = delete;

    // The bytes of one vertex of an engine vertex-format mask: position (bit 0, 12 bytes), normal (bit 4,
    // 12), diffuse colour (bit 8, 4), then 8 bytes per texture coordinate set in bits 16 to 19.
    static uint32_t GetVertexSize(uint32_t formatMask);

    // Locks bytes from the offset (a size of 0: to the end); null when already locked or out of range.
    void* Lock(uint32_t offset, uint32_t size, uint32_t flags);
    void Unlock();
    bool IsLocked() const { return m_Locked; }
    uint32_t GetLastLockFlags() const { return m_LastLockFlags; }
    uint32_t GetLockCount() const { return m_LockCount; }
    // Binds the buffer to a stream of the engine's device, and its vertex format when it carries one.
    void Activate(uint32_t stream);
    // Draws primitives of the buffer's type from a start vertex.
    void Draw(uint32_t start, uint32_t primitives);

    uint32_t GetVertexCount() const { return m_Vertices; }
    uint32_t GetUsage() const { return m_Usage; }
    uint32_t GetFormatMask() const { return m_FormatMask; }
    uint32_t GetPrimitiveType() const { return m_PrimitiveType; }
    // The device vertex format (0: none; the engine's own formats carry none).
    uint32_t GetFVF() const { return m_FVF; }
    void SetFVF(uint32_t fvf) { m_FVF = fvf; }

private:
    uint32_t m_Vertices;
    uint32_t m_Usage;
    uint32_t m_FormatMask;
    uint32_t m_PrimitiveType;
    uint32_t m_FVF = 0;
    uint32_t m_Bytes;
    uint8_t* m_Memory = nullptr;
    bool m_Locked = false;
    uint32_t m_LastLockFlags = 0;
    uint32_t m_LockCount = 0;
};
