// simService: a statistics series of the simulation, with optional coarser levels fed with means.
#include "simService.h"

#include "simBlockReader.h"

template <class T> bool simServiceOf<T>::Serialize(qkStreamIO& stream)
{
    return stream.GetMode() == qkSTREAM_MODE_READ ? Read(stream, 0) : Write(stream);
}

template <class T> bool simServiceOf<T>::Write(qkStreamIO& stream) const
{
    simBlockWriter out(stream);
    out.U32(1);
    out.U32(m_Position);
    out.U32(m_Size);
    // The reserved word goes out twice, before the value count and again after the values. Read
    // skips the first copy and keeps the second.
    out.U32(m_Reserved);
    out.U32(uint32_t(m_Values.size()));
    for (T value : m_Values)
        out.Bytes(&value, 4);
    out.U32(m_Reserved);
    out.U8(m_Level != nullptr ? 1 : 0);
    if (m_Level != nullptr && !m_Level->Write(stream))
        return false;
    return out.Ok();
}

template <class T> bool simServiceOf<T>::Read(qkStreamIO& stream, uint32_t depth)
{
    simBlockReader in(stream);
    const uint32_t version = in.U32();
    const uint32_t position = in.U32();
    const uint32_t size = in.U32();
    in.U32();
    const uint32_t count = in.Count(4);
    // The count must equal the size, so a ring is restored whole. The position may equal the size,
    // because Push leaves it there after filling the last slot and wraps it by the modulo on its
    // next call.
    if (!in.Ok() || version > 1 || count != size || size == 0 || size > MAX_SIZE || position > size)
        return false;
    qkVector<T> values(count, T(0));
    for (T& value : values)
        in.Bytes(&value, 4);
    const uint32_t reserved = in.U32();
    // A version 0 block ends at the reserved word and has no level flag.
    const uint8_t flag = version != 0 ? in.U8() : 0;
    if (!in.Ok() || flag > 1)
        return false;
    simServiceOf* level = nullptr;
    if (flag == 1)
    {
        // The top series has depth 0, so with MAX_LEVELS at 4 a flag found at depth 3 gives 4 >= 4
        // and is refused. This also bounds the recursion on a damaged block.
        if (depth + 1 >= MAX_LEVELS)
            return false;
        level = new simServiceOf();
        if (!level->Read(stream, depth + 1))
        {
            delete level;
            return false;
        }
        ClearLevels();
        m_Level = level;
    }
    m_Position = position;
    m_Size = size;
    m_Reserved = reserved;
    m_Values = values;
    return true;
}

// Both variants are complete in the header; these instantiations check them once in the library.
template class simServiceOf<float>;
template class simServiceOf<int32_t>;
