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

    const qkString& GetName() const { return m_Name; }
    int64_t GetLength() const { return m_Length; }

private:
    qkString m_Name;
    int64_t m_Length;
};

qkSHARED_DECLARE(motActorMotion);
