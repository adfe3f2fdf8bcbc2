// qvMovie: one open movie of the video engine, with its loop, pause and end flags.
#pragma once

#include "qkString.h"

#include <cstdint>

// A movie opened from its file; the flags are bytes that the video widget and the decoder read and write.
class qvMovie
{
public:
    explicit qvMovie(const qkString& file) : m_File(file) {}
    virtual ~qvMovie() = default;
    qvMovie(const qvMovie&) = delete;
    qvMovie& operator=(const qvMovie&) = delete;

    const qkString& GetFile() const { return m_File; }
    // Back to the first frame; the end flag is cleared.
    void Rewind()
    {
        m_Frame = 1;
        m_End = 0;
    }
    uint32_t GetFrame() const { return m_Frame; }

    uint8_t m_Loop = 0;
    uint8_t m_Pause = 0;
    uint8_t m_End = 0;

private:
    qkString m_File;
    uint32_t m_Frame = 1;
};
