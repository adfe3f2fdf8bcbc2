// qkStreamBin: the memory stream's buffer, its growth and its reading and writing.
#include "qkStreamBin.h"

#include "qkFile.h"
#include "qkMem.h"
#include "qkReportError.h"

#include <cstring>

// Keeps a byte buffer with a capacity, a size and one position shared by reading and writing;
// position <= size <= capacity holds between calls, and the bounds arithmetic below rests on it.
// Each way of giving the stream a buffer first frees an owned one and resets the fields, then
// fills them in. Reading stops at the size, while writing may pass it and pulls the size along.
qkStreamBin::~qkStreamBin()
{
    FreeOwned();
}

// Clears only the pointer; capacity, position and size still describe the old buffer, so callers
// that go on using the stream call Reset next.
void qkStreamBin::FreeOwned()
{
    if (m_Owner && m_Buffer != nullptr)
        qkFREE(m_Buffer);
    m_Buffer = nullptr;
}

void qkStreamBin::Reset()
{
    m_Buffer = nullptr;
    m_Capacity = 0;
    m_Position = 0;
    m_Size = 0;
    m_Owner = true;
    m_Growable = true;
}

bool qkStreamBin::Create(uint32_t n)
{
    FreeOwned();
    // Reset also restores ownership and growth, so a stream that was attached before owns its new
    // buffer.
    Reset();
    if (n == 0)
        return true;
    void* buffer = qkMALLOC(qkMEM_CAT_DEFAULT, n);
    if (buffer == nullptr)
        return false;
    m_Buffer = static_cast<uint8_t*>(buffer);
    m_Capacity = n;
    // The size covers the whole buffer at once, so a shorter write at the start leaves it at n;
    // Empty() first makes it follow what is written.
    m_Size = n;
    return true;
}

// The source must not lie in this stream's own buffer, because Create frees that before the copy.
// A null source leaves the bytes unfilled.
bool qkStreamBin::CreateCopy(const void* source, uint32_t n, uint32_t size)
{
    if (!Create(n))
        return false;
    if (n != 0 && source != nullptr)
        std::memcpy(m_Buffer, source, n);
    // The size may only name bytes that the buffer holds.
    if (size != 0 && size <= m_Capacity)
        m_Size = size;
    return true;
}

bool qkStreamBin::Attach(void* buffer, uint32_t capacity, uint32_t size)
{
    FreeOwned();
    Reset();
    m_Buffer = static_cast<uint8_t*>(buffer);
    m_Capacity = buffer != nullptr ? capacity : 0;
    m_Owner = false;
    m_Growable = false;
    m_Size = size != 0 && size <= m_Capacity ? size : m_Capacity;
    return true;
}

bool qkStreamBin::Close()
{
    FreeOwned();
    Reset();
    return true;
}

uint32_t qkStreamBin::Read(void* buffer, uint32_t elementSize, uint32_t count)
{
    uint64_t n = static_cast<uint64_t>(elementSize) * count;
    if (n == 0 || m_Position >= m_Size)
        return 0;
    // Cannot wrap, as the position was just found below the size.
    const uint32_t remaining = m_Size - m_Position;
    if (n > remaining)
    {
        // Only whole elements are delivered: with 10 bytes left, 3 elements of 4 bytes become 2,
        // and the last 2 bytes stay unread.
        count = remaining / elementSize;
        if (count == 0)
            return 0;
        n = static_cast<uint64_t>(elementSize) * count;
    }
    std::memcpy(buffer, m_Buffer + m_Position, static_cast<size_t>(n));
    m_Position += static_cast<uint32_t>(n);
    return count;
}

uint32_t qkStreamBin::Write(const void* buffer, uint32_t elementSize, uint32_t count)
{
    uint64_t n = static_cast<uint64_t>(elementSize) * count;
    if (n == 0 || n > 0xFFFFFFFFu)
        return 0;
    if (m_Buffer == nullptr && m_Growable)
    {
        if (!Create(static_cast<uint32_t>(n)))
            return 0;
    }
    // n has 64 bits, so the sum cannot wrap before it is compared.
    if (m_Position + n > m_Capacity)
    {
        if (!m_Growable)
        {
            if (m_Position >= m_Capacity)
                return 0;
            count = (m_Capacity - m_Position) / elementSize;
            if (count == 0)
                return 0;
            n = static_cast<uint64_t>(elementSize) * count;
        }
        else
        {
            // Small writes double the buffer, so that many of them reallocate only a logarithmic number of
            // times; a large write grows it by what it needs. Both round up to a multiple of 16.
            const uint64_t wanted = n < m_Capacity ? (2ull * m_Capacity + 15) & ~15ull : (m_Capacity + n + 15) & ~15ull;
            // With capacity 20 full, writing 4 bytes asks for 48, and writing 100 asks for 128.
            // Doubling suffices for small writes because position and n are both at most the
            // capacity.
            if (wanted > 0xFFFFFFFFu)
                return 0;
            void* grown = qkREALLOC(qkMEM_CAT_DEFAULT, m_Buffer, static_cast<uint32_t>(wanted));
            if (grown == nullptr)
                return 0;
            // The members change only after success, so a failed growth leaves them describing the
            // old buffer.
            m_Buffer = static_cast<uint8_t*>(grown);
            m_Capacity = static_cast<uint32_t>(wanted);
        }
    }
    std::memcpy(m_Buffer + m_Position, buffer, static_cast<size_t>(n));
    m_Position += static_cast<uint32_t>(n);
    if (m_Position > m_Size)
        m_Size = m_Position;
    return count;
}

int32_t qkStreamBin::Seek(int32_t offset, int32_t origin)
{
    int64_t base;
    switch (origin)
    {
    case qkSEEK_SET:
        base = 0;
        break;
    case qkSEEK_CUR:
        base = m_Position;
        break;
    case qkSEEK_END:
        base = m_Size;
        break;
    default:
        return -1;
    }
    // Computed in 64 bits, so a large position plus the offset cannot overflow. A target equal to
    // the size is accepted, which is where appending starts.
    const int64_t target = base + offset;
    if (target < 0)
        return -1;
    if (target > m_Size)
        return 1;
    m_Position = static_cast<uint32_t>(target);
    return 0;
}

bool qkStreamBin::Open(const char* name)
{
    // A failed extraction is not final: the disk is tried next.
    if (qkFileArchivesMounted() && qkFileArchiveContains(name) && qkFileArchiveExtractTo(name, *this, true))
        return true;

    qkFile file(name, "rb");
    if (!file.IsOpen())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", name != nullptr ? name : "");
        return false;
    }
    const uint32_t length = file.GetLength();
    if (!Create(length))
        return false;
    // Asks for the file as one single element, so any result but 1 means it came up short.
    if (length != 0 && file.Read(m_Buffer, length, 1) != 1)
    {
        // A file that shrank while it was read keeps only what arrived.
        file.Seek(0, qkSEEK_SET);
        m_Size = file.Read(m_Buffer, 1, length);
    }
    m_Position = 0;
    return true;
}
