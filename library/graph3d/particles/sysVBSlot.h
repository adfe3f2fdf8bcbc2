// sysVBSlot: one pooled dynamic vertex buffer of the particle draw control, filled from its start each frame.
#pragma once

#include "qkBoost.h"

#include <cstdint>

class qgVBDx;

// A dynamic buffer of 30000 vertices (position, colour, texture coordinates 0: 24 bytes) and the count of
// vertices the frame has written into it so far.
class sysVBSlot
{
public:
    static constexpr uint32_t CAPACITY = 30000;
    static constexpr uint32_t LOCK_DISCARD_NOSYSLOCK = 0x2800;
    static constexpr uint32_t LOCK_NOOVERWRITE_NOSYSLOCK = 0x1800;

    explicit sysVBSlot(uint32_t capacity = CAPACITY);
    virtual ~sysVBSlot();
    sysVBSlot(const sysVBSlot&) = delete;
    sysVBSlot& operator=(const sysVBSlot&) = delete;

    uint32_t GetCapacity() const;
    uint32_t GetUsed() const { return m_Used; }
    uint32_t FreeCount() const { return GetCapacity() - m_Used; }
    // Back to an empty buffer for the next frame.
    void Reset() { m_Used = 0; }
    // Locks count vertices from firstVertex, discarding at the start and without overwriting after it; null
    // when the buffer cannot be locked.
    void* Lock(uint32_t firstVertex, uint32_t count);
    // Counts the vertices written (at most up to the capacity) and unlocks.
    void Unlock(uint32_t count);
    // The buffer on stream 0 with its declaration.
    void SetStream();
    const boost::shared_ptr<qgVBDx>& GetBuffer() const { return m_Buffer; }

private:
    uint32_t m_Used = 0;
    boost::shared_ptr<qgVBDx> m_Buffer;
};
