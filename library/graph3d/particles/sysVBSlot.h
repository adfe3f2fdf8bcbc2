// sysVBSlot: one pooled dynamic vertex buffer of the particle draw control, filled from its start each frame.
#pragma once

#include "qkBoost.h"

#include <cstdint>

class qgVBDx;

// A dynamic buffer of 30000 vertices (position, colour, texture coordinates 0) and the count of vertices
// the frame has used so far.
class sysVBSlot
{
public:
    static constexpr uint32_t CAPACITY = 30000;
    static constexpr uint32_t LOCK_DISCARD_NOSYSLOCK = 0x2800;
    static constexpr uint32_t LOCK_NOOVERWRITE_NOSYSLOCK = 0x1800;

    explicit sysVBSlot(uint32_t capacity = CAPACITY);
    ~sysVBSlot();
    sysVBSlot(const sysVBSlot&) = delete;
    sysVBSlot& operator=(const sysVBSlot&) = delete;

    uint32_t GetCapacity() const;
    uint32_t GetFill() const { return m_Fill; }
    uint32_t GetRoomLeft() const { return GetCapacity() - m_Fill; }
    void Rewind() { m_Fill = 0; }
    // Locks count vertices from start, discarding at the start and without overwriting after it; null when
    // the buffer cannot be locked.
    void* Lock(uint32_t start, uint32_t count);
    // Advances the fill position by count (at most to the capacity) and unlocks.
    void Commit(uint32_t count);
    // The buffer on stream 0 with its declaration.
    void Bind();
    const boost::shared_ptr<qgVBDx>& GetBuffer() const { return m_Buffer; }

private:
    boost::shared_ptr<qgVBDx> m_Buffer;
    uint32_t m_Fill = 0;
};
