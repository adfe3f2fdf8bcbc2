// motTrackList: the stream forms of the motion file's lists: key lists and record lists with checked counts.
#pragma once

#include "qkStreamIO.h"
#include "qkVector.h"

#include <cstdint>

// Reads or writes a list count. Reading, a count that would need more bytes than the stream holds (each
// element taking at least smallestSize bytes) is reported and refused, so that a damaged file cannot make a
// list reserve without bound; false then, and when the count itself does not arrive.
bool motSerializeCount(qkStreamIO& stream, uint32_t& count, uint32_t smallestSize);

// A key list: u32 count, then the keys back to back. Reading resizes the list to the count first; a refused
// count leaves the list as it was. False when the count or a key does not arrive whole.
template <class Key> bool motSerializeKeys(qkStreamIO& stream, qkVector<Key>& keys)
{
    uint32_t count = static_cast<uint32_t>(keys.size());
    if (!motSerializeCount(stream, count, sizeof(Key)))
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_READ)
        keys.resize(count);
    if (count == 0)
        return true;
    return stream.Serialize(keys.data(), sizeof(Key), count) == count;
}

// A record list: u32 count, then each record's own form. Reading resizes the list to the count with default
// records first; the first record that fails ends the list with false, and a list read so keeps only the
// records read whole before it.
template <class Record> bool motSerializeRecords(qkStreamIO& stream, qkVector<Record>& records, uint32_t smallestSize)
{
    uint32_t count = static_cast<uint32_t>(records.size());
    if (!motSerializeCount(stream, count, smallestSize))
        return false;
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (reading)
    {
        records.clear();
        records.resize(count);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!records[i].Serialize(stream))
        {
            if (reading)
                records.resize(i);
            return false;
        }
    }
    return true;
}

// An untagged version word: written as the constant, read into the value.
inline bool motSerializeVersion(qkStreamIO& stream, uint32_t& version, uint32_t written)
{
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        version = written;
    return stream.Serialize32(&version) == 1;
}
