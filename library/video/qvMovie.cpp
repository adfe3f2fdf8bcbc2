// qvMovie: opening, advancing, rewinding and closing a movie through the video runtime.
#include "qvMovie.h"

#include "pfVideo.h"
#include "qvVideoEngine.h"

// Ties one runtime handle to the movie's flag bytes. The constructor leaves the runtime paused,
// and each Update first passes on a changed pause flag, then asks whether a frame is due, decodes
// it and steps forward or handles the end. When the open fails the handle stays null, so Update
// only clears the due flag and the getters return fixed values.
qvMovie::qvMovie(const qkString& file, uint32_t flags) : m_File(file)
{
    m_Handle = pfVideoOpen(file.c_str(), flags);
    if (m_Handle == nullptr)
        return;
    m_Open = 1;
    m_Alpha = (flags & pfVIDEO_ALPHA) != 0 ? 1 : 0;
    pfVideoSetSoundOnOff(m_Handle, qvVideoEngine::IsMovieSoundOn());
    // The movie opens paused: its clock waits until a caller clears the flag.
    pfVideoPause(m_Handle, true);
    m_RuntimePaused = true;
}

qvMovie::~qvMovie()
{
    pfVideoClose(m_Handle);
}

void qvMovie::Update()
{
    // Runs before the early return below, so that a new pause still reaches the runtime; an
    // unchanged flag makes no call.
    if (m_Handle != nullptr && m_RuntimePaused != (m_Paused != 0))
    {
        m_RuntimePaused = m_Paused != 0;
        pfVideoPause(m_Handle, m_RuntimePaused);
    }
    if (m_Paused != 0 || m_Open == 0)
    {
        m_FrameDue = 0;
        return;
    }
    m_FrameDue = pfVideoWait(m_Handle) == 0 ? 1 : 0;
    if (m_FrameDue == 0)
        return;
    pfVideoDoFrame(m_Handle);
    // Frames count from 1, so the last one has the number Frames. Without looping, the end flag
    // stays set until Rewind.
    if (m_Handle->FrameNum == m_Handle->Frames)
    {
        if (m_Loop != 0)
            Rewind();
        else
            m_Finished = 1;
    }
    else
        pfVideoNextFrame(m_Handle);
}

void qvMovie::Rewind()
{
    if (m_Handle != nullptr)
        pfVideoGoto(m_Handle, 1, 0);
    m_Finished = 0;
}

float qvMovie::GetLength() const
{
    // Both divisions below depend on this guard. For example, 300 frames at 30000/1001 give a rate
    // of about 29.97 and a length of about 10010 ms.
    if (m_Handle == nullptr || m_Handle->FrameRate == 0)
        return 0.0f;
    const float rate = float(m_Handle->FrameRate) / float(m_Handle->FrameRateDiv);
    return float(m_Handle->Frames) * 1000.0f / rate;
}

uint32_t qvMovie::GetFrame() const
{
    return m_Handle != nullptr ? m_Handle->FrameNum : 1;
}

uint32_t qvMovie::GetWidth() const
{
    return m_Handle != nullptr ? m_Handle->Width : 0;
}

uint32_t qvMovie::GetHeight() const
{
    return m_Handle != nullptr ? m_Handle->Height : 0;
}
