// qkStreamBin: a stream over a buffer in memory, owned and growing or lent by the caller.
#pragma once

#include "qkStreamIO.h"

#include <cstdint>

// A memory stream. It owns its buffer (from the memory manager, category "Default") and grows it by
// doubling for small writes, unless the buffer was attached by the caller: an attached buffer is never
// freed nor grown, and writes stop at its capacity.
class qkStreamBin : public qkStreamIO
{
public:
    qkStreamBin() = default;
    ~qkStreamBin() override;
    qkStreamBin(const qkStreamBin&) = delete;
    qkStreamBin& operator=(const qkStreamBin&) = delete;

    uint32_t Read(void* buffer, uint32_t elementSize, uint32_t count) override;
    uint32_t GetLength() override { return m_Size; }
    // Forgets the buffer without freeing it: no buffer, capacity, position and size 0, owning and growable.
    virtual void Reset();
    uint32_t Write(const void* buffer, uint32_t elementSize, uint32_t count) override;
    // 0 on success; -1 for a position below 0 or an unknown origin; 1 beyond the size (position kept).
    int32_t Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return m_Position; }

    // A new owned buffer of n bytes: capacity and size n, position 0. False when it cannot be allocated, with
    // capacity and size 0.
    bool Create(uint32_t n);
    // Create(n) and a copy of n bytes of the source; a non-zero size replaces the size.
    bool CreateCopy(const void* source, uint32_t n, uint32_t size = 0);
    // Uses the caller's buffer, neither owned nor growable; the size is the one given, or the capacity for 0.
    bool Attach(void* buffer, uint32_t capacity, uint32_t size = 0);
    // Frees an owned buffer and forgets it.
    bool Close();
    // Position and size back to 0; the buffer and its capacity are kept (a stream reused record after record).
    void Empty()
    {
        m_Position = 0;
        m_Size = 0;
    }
    // Reads a whole file into the stream: from the mounted archives when they hold it, else from the disk.
    // False, with a report, when it cannot be opened.
    bool Open(const char* name);

    uint8_t* GetBuffer() { return m_Buffer; }
    const uint8_t* GetBuffer() const { return m_Buffer; }
    uint32_t GetCapacity() const { return m_Capacity; }
    bool IsOwner() const { return m_Owner; }
    bool IsGrowable() const { return m_Growable; }

private:
    void FreeOwned();

    uint8_t* m_Buffer = nullptr;
    uint32_t m_Capacity = 0;
    uint32_t m_Position = 0;
    uint32_t m_Size = 0;
    bool m_Owner = true;
    bool m_Growable = true;
};
