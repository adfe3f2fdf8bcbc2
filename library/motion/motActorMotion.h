// motActorMotion: one motion that actors play, known by its name, with its length in milliseconds.
#pragma once

#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>

// A skeletal motion shared by every actor that plays it; the bank and the actors hold it by counted reference.
class motActorMotion
{
public:
    motActorMotion(const qkString& name, int64_t length) : m_Name(name), m_Length(length) {}
    virtual ~motActorMotion() = default;
    motActorMotion(const motActorMotion&) = delete;
    motActorMotion& operator=(const motActorMotion&) = delete;

    // Reads the motion file (mounted archives first, then the disk). A file that does not open is reported
    // ("motion file<%s> not found") and leaves the motion as it was (false). The motion takes the file's
    // title as its name; its channels come with the motion file's record reader, so until then a motion read
    // from a file has none and a length of 0, which the actors treat as nothing to play.
    bool Load(const qkString& path);

    const qkString& GetName() const { return m_Name; }
    int64_t GetLength() const { return m_Length; }

private:
    qkString m_Name;
    int64_t m_Length;
};

qkSHARED_DECLARE(motActorMotion);
