// qkStringStream: the stream forms of the core strings and of the string list, and the text-file writer.
// writer.
#include "qkFile.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"

#include <new>

namespace {

// The count read from a stream decides how much is reserved, so it is checked against what the stream
// still holds before anything is reserved: a damaged or hostile file cannot make the string reserve more
// than the file could fill, nor wrap the reservation of count + 1 characters.
bool CountFits(qkStreamIO& stream, uint32_t count, const char* kind)
{
    const uint32_t remaining = stream.GetRemaining();
    if (count != 0xFFFFFFFFu && count <= remaining)
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "%s::Serialize: count %u larger than the %u bytes left in the stream", kind, count,
             remaining);
    return false;
}

} // namespace

bool qkString::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    if (mode == qkSTREAM_MODE_READ)
    {
        uint32_t count = 0;
        if (stream.Serialize32(&count) != 1)
            return false;
        if (!CountFits(stream, count, "qkString"))
            return false;
        if (!ReserveWide(static_cast<uint64_t>(count) + 1))
            return false;
        const uint32_t got = count != 0 ? stream.Read(m_Data, 1, count) : 0;
        // Whatever arrived is kept as text, ending at its first zero, so the string stays well formed.
        m_Data[got] = 0;
        m_Length = 0;
        while (m_Length < got && m_Data[m_Length] != 0)
            ++m_Length;
        return got == count;
    }
    if (mode == qkSTREAM_MODE_WRITE)
    {
        uint32_t count = m_Length + 1;
        if (stream.Serialize32(&count) != 1)
            return false;
        static const char s_Zero = 0;
        const char* bytes = m_Data != nullptr ? m_Data : &s_Zero;
        return stream.Write(bytes, 1, count) == count;
    }
    return false;
}

bool qkUniString::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    if (mode == qkSTREAM_MODE_READ)
    {
        uint32_t count = 0;
        if (stream.Serialize32(&count) != 1)
            return false;
        if (!CountFits(stream, count, "qkUniString"))
            return false;
        const uint32_t chars = count / 2;
        if (!ReserveWide(static_cast<uint64_t>(chars) + 1))
            return false;
        uint32_t got = 0;
        if (chars != 0)
            got = stream.Read(m_Data, 2, chars);
        // An odd count's last byte belongs to no character; it is read past so that the next field starts
        // where the writer put it.
        bool complete = got == chars;
        if (complete && (count & 1) != 0)
        {
            uint8_t spare = 0;
            complete = stream.Read(&spare, 1, 1) == 1;
        }
        m_Data[got] = 0;
        m_Length = 0;
        while (m_Length < got && m_Data[m_Length] != 0)
            ++m_Length;
        return complete;
    }
    if (mode == qkSTREAM_MODE_WRITE)
    {
        const uint64_t bytes = 2ull * (static_cast<uint64_t>(m_Length) + 1);
        if (bytes > 0xFFFFFFFFu)
            return false;
        uint32_t count = static_cast<uint32_t>(bytes);
        if (stream.Serialize32(&count) != 1)
            return false;
        static const char16_t s_Zero = 0;
        const char16_t* chars = m_Data != nullptr ? m_Data : &s_Zero;
        return stream.Write(chars, 2, m_Length + 1) == m_Length + 1;
    }
    return false;
}

bool qkVString::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    uint32_t count = static_cast<uint32_t>(size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (mode == qkSTREAM_MODE_READ)
    {
        // Every string holds at least one byte in the stream (its zero), beside its count.
        const uint32_t remaining = stream.GetRemaining();
        if (count > remaining)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "qkVString::Serialize: count %u larger than the %u bytes left in the stream",
                     count, remaining);
            return false;
        }
        try
        {
            resize(count);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }
    else if (mode != qkSTREAM_MODE_WRITE)
        return true;
    for (qkString& text : *this)
        if (!text.Serialize(stream))
            return false;
    return true;
}

bool qkString::WriteToTextFile(const char* path) const
{
    qkFile file(path, "wt");
    if (!file.IsOpen())
        return false;
    bool written = true;
    if (m_Length != 0)
        written = file.Write(m_Data, 1, m_Length) == m_Length;
    file.Close();
    return written;
}
