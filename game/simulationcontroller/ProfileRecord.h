// ProfileRecord: the small per-profile file player.profile: one value from -1 to 2.
#pragma once

#include <cstdint>

// The contents of a profile's player.profile: a tagged section of version 0 holding one i32, clamped to -1 to 2
// on reading; -1 when the file cannot be opened or read.
class ProfileRecord
{
public:
    // Writes the file whole (never half); false when it cannot be written.
    bool Save(const char* path) const;
    // Reads the file; false (and the value -1) when it cannot be opened or read.
    bool Load(const char* path);

    int32_t m_Value = -1;
};
