// qgVBRing: a ring of equal dynamic vertex buffers that the frame's draws fill one after another.
#pragma once

#include "qkSharedRef.h"
#include "qkVector.h"

#include <cstdint>

class qgVBDx;
extern template class qkSharedSlot<qgVBDx>;

// Equal dynamic vertex buffers used in turn within a frame: the cursor counts the vertices written this frame
// over all buffers, and a request that would run past the buffer it falls in moves to the start of the next,
// which is made when the ring has none yet. Setting the cursor back to 0 at the start of a frame lets the
// buffers made in one frame serve the next ones.
class qgVBRing
{
public:
    using Ref = boost::shared_ptr<qgVBDx>;

    qgVBRing() = default;
    virtual ~qgVBRing();
    qgVBRing(const qgVBRing&) = delete;
    qgVBRing& operator=(const qgVBRing&) = delete;

    // A buffer in which count vertices (at most BufferSize) can be written from vertex start; null when no
    // buffer can be made. The caller adds the vertices it drew with Advance.
    virtual qgVBDx* Reserve(uint32_t& start, uint32_t count);
    // Makes one buffer, handed out locked (empty when it cannot be made).
    virtual void CreateBuffer(Ref& buffer) = 0;
    // The vertices of each buffer.
    virtual uint32_t BufferSize() const = 0;

    void Advance(uint32_t count) { m_Cursor += count; }
    uint32_t GetCursor() const { return m_Cursor; }
    void SetCursor(uint32_t cursor) { m_Cursor = cursor; }
    uint32_t GetBufferCount() const { return uint32_t(m_Buffers.size()); }
    qgVBDx* GetBuffer(uint32_t index) const;
    // Drops every buffer (the font's device objects go); the next Reserve makes new ones.
    virtual void Clear();
    // Lets go of every buffer without releasing its device buffer: the device that made them has ended.
    virtual void Forget();

private:
    qkVector<qkSharedSlot<qgVBDx>> m_Buffers;
    uint32_t m_Cursor = 0;
};
