// qvMovie: one movie of the video engine, with its loop, pause, end and frame-due flags.
#pragma once

#include "qkString.h"

#include <cstdint>

struct pfVideo;

// A movie opened from its file by the video runtime; a file the runtime cannot open still gives a movie, whose
// open flag is 0. The flags are bytes that the video widget, the intro and the engine's update read and write:
// callers set loop and paused, the update sets finished and frame due. Update advances one decoded frame
// whenever the runtime says one is due; Draw (the kinds' own) shows the movie.
class qvMovie
{
public:
    // Opens the file (flags of the runtime: preload, alpha); paused.
    qvMovie(const qkString& file, uint32_t flags);
    virtual ~qvMovie();
    qvMovie(const qvMovie&) = delete;
    qvMovie& operator=(const qvMovie&) = delete;

    virtual void Update();
    // 0, or the error of a failed surface lock or unlock.
    virtual int32_t Draw() = 0;

    // Back to the first frame; the end flag is cleared.
    void Rewind();
    // The length in milliseconds: frame count x 1000 / rate; 0 for a movie that did not open or whose length
    // is unknown.
    float GetLength() const;
    const qkString& GetFile() const { return m_File; }
    // The number of the frame the runtime shows next (1 for a movie that did not open).
    uint32_t GetFrame() const;
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    pfVideo* GetHandle() const { return m_Handle; }

    uint8_t m_Open = 0;
    uint8_t m_Alpha = 0;
    uint8_t m_Loop = 0;
    uint8_t m_Paused = 1;
    uint8_t m_Finished = 0;
    uint8_t m_FrameDue = 0;

protected:
    pfVideo* m_Handle = nullptr;

private:
    qkString m_File;
    // The pause the runtime was last given, so that its clock stops exactly while the movie is paused.
    bool m_RuntimePaused = false;
};
